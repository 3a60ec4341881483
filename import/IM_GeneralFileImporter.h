#pragma once
#include "import/IM_FormatTable.h"

#include "commands/DC_FileImporter.h"

#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class BM_UncompressedBitmap;
class DS_ImportImageOps;

// The one place that knows which files can be imported and how each kind becomes part of the
// current scene: the table of import categories (1 Flash movies, 16 images, 256 sounds, 4096
// the vector formats of the importer plug-ins, 65536 movies), the open-file filter and the extension test
// over it, element creation at the application's current cell, the imports by kind (their
// undo commands go into the caller's group) and the list of files that failed, shown at the
// end as one numbered warning. The category table is filled on first need and kept: formats
// registered later are not listed.
class IM_GeneralFileImporter : public DC_FileImporter {
public:
    IM_GeneralFileImporter();
    ~IM_GeneralFileImporter() override;
    IM_GeneralFileImporter(const IM_GeneralFileImporter&) = delete;
    IM_GeneralFileImporter& operator=(const IM_GeneralFileImporter&) = delete;

    // The process-wide importer, made on first use.
    [[nodiscard]] static IM_GeneralFileImporter& Instance();

    // The open-file filter of the masked categories, in the syntax of Qt's file dialogs: the
    // all-supported entry with every pattern, one group entry per category of several
    // formats, one entry per format. Each "*.ext " pattern appears once, under the first
    // format that lists it. Empty when the category table is.
    void GetFileFilter(UT_String& filter, std::int32_t categoryMask) override;
    // Whether a format of a masked category lists the extension (without dot, any case).
    [[nodiscard]] bool IsImportable(const UT_String& extension, std::int32_t categoryMask) override;
    // Kinds 0 to 5 (vector, bitmap, sound, peg, camera, media link) through the create-level
    // command, kinds 6 to 8 through the create-effect command of that effect kind, at the
    // application's current cell (column 0 when nothing is selected). Without a group the
    // creation goes to the history, labelled "IDS_TL_ADD_ELEMENT" or "IDS_TL_CREATE_EFFECT".
    // False when nothing was created.
    bool CreateElement(std::int32_t count, const UT_String& name, std::int32_t kind, std::int32_t value, bool notify,
                       UT_ComplexCommand* group) override;
    // The first image imported in the importer's life is followed by the image options'
    // apply command, which goes into the group before that import's undo command.
    bool ImportImages(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell, UT_ComplexCommand& group,
                      bool notify, UT_Progress* progress) override;
    bool ImportSounds(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell, UT_ComplexCommand& group,
                      bool notify, UT_Progress* progress) override;
    // Each movie through the installed Flash import, all at the cell's scene; a movie that
    // gives nothing is listed as "IDS_IM_FILE_INVALID_FLASH_OR_PROTECTED".
    bool ImportFlashMovies(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                           UT_ComplexCommand& group, std::int32_t ignored, UT_Progress* progress) override;
    // Each movie opened by the movie reader; its pictures go into the cell's bitmap element,
    // one a frame from the cell's frame on at the project's frame rate (at most
    // kMaxMovieFrames of them and kMaxMoviePixelBytes of pixels; the cut is named in the
    // failure list). The first picture is
    // preceded by the image options' apply command, as for images. A movie the reader cannot
    // open is listed as "IDS_IM_MOVIE_UNREADABLE". The movie's sound track is not read.
    bool ImportMovies(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell, UT_ComplexCommand& group,
                      UT_Progress* progress) override;
    // The whole list through the vector-file dispatch; its report, when not empty, becomes one
    // failure entry. The dispatch's result.
    bool ImportVectorFiles(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                           UT_Progress* progress) override;
    // The process's plug-in framework's filter (loading the plug-ins on the first call).
    bool GetPluginFileFilter(UT_String& filter) override;
    // One new vector element per file of the vector category, named after the file (cut to
    // 16 units, made unique), each recorded as its own step "IDS_TL_ADD_ELEMENT"; a file whose
    // import fails has its element removed again as a second step. Empties the failure list
    // first. True when at least one file was imported.
    bool InsertVectorFiles(const std::vector<PL_FileSpec>& files, UT_Progress* progress) override;
    // The pixel map as the image of the cell, recorded as "Camera Capture Import"; a failure
    // is listed as "Camera Capture Import Failed". Always true.
    bool ImportCapturedImage(std::unique_ptr<BM_UncompressedBitmap> pixelMap, const AS_CellIterator& cell,
                             bool notify, UT_Progress* progress);
    void AddFailedFile(const UT_String& text) override { m_failedFiles.push_back(text); }
    // The header, then "\n%d- %S" per failed file (numbered from 1), as one warning.
    void ReportFailedFiles(const UT_String& header) override;
    void ClearFailedFiles() override { m_failedFiles.clear(); }

    [[nodiscard]] const std::vector<UT_String>& GetFailedFiles() const noexcept { return m_failedFiles; }
    // The text of the report; empty when no file failed.
    [[nodiscard]] UT_String FormatFailedFiles(const UT_String& header) const;

    // Longest element name that InsertVectorFiles takes from a file name, in UTF-16 units.
    static constexpr std::size_t kMaxElementNameLength = 16;
    // Pictures taken from one movie: two minutes at 25 frames a second, and no more than
    // kMaxMoviePixelBytes of pixels at 4 bytes a pixel, so that a long or large movie cannot fill
    // the memory with its pictures.
    static constexpr std::int32_t kMaxMovieFrames = 3000;
    static constexpr std::int64_t kMaxMoviePixelBytes = std::int64_t{1} << 30;
    // Bytes of a movie file read for import (the reader keeps the whole file in memory).
    static constexpr std::int64_t kMaxMovieBytes = std::int64_t{1} << 30;

protected:
    // The image options of the first imported image; the base makes options without a dialog.
    [[nodiscard]] virtual std::unique_ptr<DS_ImportImageOps> CreateImportImageOps();
    // The one-file step of ImportImages and ImportSounds: the undo command, or null.
    [[nodiscard]] virtual std::unique_ptr<UT_Command> ImportImageAt(const PL_FileSpec& file,
                                                                    const AS_CellIterator& cell, bool notify);
    [[nodiscard]] virtual std::unique_ptr<UT_Command> ImportSoundAt(const PL_FileSpec& file,
                                                                    const AS_CellIterator& cell, bool notify);
    // The one-movie step of ImportMovies: true when at least one picture was imported.
    bool ImportMovieAt(const PL_FileSpec& file, const AS_CellIterator& cell, UT_ComplexCommand& group,
                       bool& optionsApplied);
    // The providers of the vector category and of its import (the plug-ins' formats and the
    // vector-file dispatch).
    virtual bool AddVectorExtensions(IM_FormatTable& table);
    [[nodiscard]] virtual bool DispatchVectorFiles(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                                   UT_String& report, UT_Progress* progress);

private:
    // Fills the category table from the providers, in the order images, sounds, Flash,
    // vector files; a provider that fails leaves its category out.
    void BuildCategoryTable();
    [[nodiscard]] UT_String ComposeFileFilter(std::int32_t categoryMask) const;
    // ImportImages and ImportSounds: one file a frame, failures listed.
    bool ImportEach(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell, UT_ComplexCommand& group,
                    bool notify, UT_Progress* progress, bool images);
    // InsertVectorFiles for one file of the vector category: true when it was imported.
    bool InsertVectorFile(const PL_FileSpec& file, std::int32_t frame, UT_Progress* progress);

    std::unique_ptr<DS_ImportImageOps> m_imageOps;  // made at the first imported image
    std::map<std::int32_t, IM_FormatTable> m_categories;
    bool m_tableBuilt = false;
    std::vector<UT_String> m_failedFiles;
};
