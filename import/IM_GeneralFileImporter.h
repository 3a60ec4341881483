#pragma once
#include "commands/DC_FileImporter.h"

#include "sound/MMX_SoundFormatTable.h"

#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

// The one place that knows which files can be imported and how each kind becomes part of the
// current scene: the extension test by category, element creation at the application's
// current cell, the imports of images and sounds (one file a frame, each an undoable scene
// command whose undo goes into the caller's group) and the list of files that failed, shown
// at the end as one numbered warning. Flash movies are refused (listed as failed) until the
// Flash import is available; no vector-file importer is registered.
class IM_GeneralFileImporter : public DC_FileImporter {
public:
    IM_GeneralFileImporter();
    ~IM_GeneralFileImporter() override;

    // The process-wide importer, made on first use.
    [[nodiscard]] static IM_GeneralFileImporter& Instance();

    // The open-file filter of the masked categories: for images the readers' filter (every
    // pattern, then one entry per format); the other categories add nothing yet. Empty when
    // no masked category has a format.
    void GetFileFilter(UT_String& filter, std::int32_t categoryMask);
    // Images: the formats of the installed image readers; sounds: the extensions of the sound
    // format table; Flash movies: swf. Case is ignored.
    [[nodiscard]] bool IsImportable(const UT_String& extension, std::int32_t categoryMask) override;
    // Kinds 0 to 5 (vector, bitmap, sound, peg, camera, media link) through the create-level
    // command at the application's current cell (column 0 when nothing is selected), labelled
    // "IDS_TL_ADD_ELEMENT" when it goes to the history. False when nothing was created.
    bool CreateElement(std::int32_t count, const UT_String& name, std::int32_t kind, std::int32_t value, bool notify,
                       UT_ComplexCommand* group) override;
    bool ImportImages(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell, UT_ComplexCommand& group,
                      bool notify, UT_Progress* progress) override;
    bool ImportSounds(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell, UT_ComplexCommand& group,
                      bool notify, UT_Progress* progress) override;
    // Every movie is listed as failed ("IDS_IM_FILE_INVALID_FLASH_OR_PROTECTED").
    bool ImportFlashMovies(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                           UT_ComplexCommand& group, std::int32_t ignored, UT_Progress* progress) override;
    void AddFailedFile(const UT_String& text) override { m_failedFiles.push_back(text); }
    // The header, then "\n%d- %S" per failed file (numbered from 1), as one warning.
    void ReportFailedFiles(const UT_String& header) override;
    void ClearFailedFiles() override { m_failedFiles.clear(); }

    [[nodiscard]] const std::vector<UT_String>& GetFailedFiles() const noexcept { return m_failedFiles; }
    // The text of the report; empty when no file failed.
    [[nodiscard]] UT_String FormatFailedFiles(const UT_String& header) const;

protected:
    // The one-file step of ImportImages and ImportSounds: the undo command, or null.
    [[nodiscard]] virtual std::unique_ptr<UT_Command> ImportImageAt(const PL_FileSpec& file,
                                                                    const AS_CellIterator& cell, bool notify);
    [[nodiscard]] virtual std::unique_ptr<UT_Command> ImportSoundAt(const PL_FileSpec& file,
                                                                    const AS_CellIterator& cell, bool notify);

private:
    // ImportImages and ImportSounds: one file a frame, failures listed.
    bool ImportEach(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell, UT_ComplexCommand& group,
                    bool notify, UT_Progress* progress, bool images);

    std::vector<UT_String> m_failedFiles;
    MMX_SoundFormatTable m_soundFormats;  // the sound category's formats and extensions
};
