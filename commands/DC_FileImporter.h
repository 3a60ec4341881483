#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

class AS_CellIterator;
class UT_ComplexCommand;
class UT_Progress;

// What the scene commands need of the general file importer, which lives above them: the
// extension test by category, element creation at the application's current cell, the
// imports by kind into a command group, and the report of the files that failed. The
// importer installs itself here (DC_InstallFileImporter); the commands find it through
// DC_GetFileImporter and fail cleanly without one.
class DC_FileImporter {
public:
    // Import categories; a mask is their sum.
    static constexpr std::int32_t kFlashCategory = 1;
    static constexpr std::int32_t kImageCategory = 16;
    static constexpr std::int32_t kSoundCategory = 256;
    static constexpr std::int32_t kVectorCategory = 4096;
    static constexpr std::int32_t kMovieCategory = 65536;  // movies of the media libraries (mov, mp4, avi)

    virtual ~DC_FileImporter() = default;

    // Whether a format of a masked category lists the extension (without dot, any case).
    [[nodiscard]] virtual bool IsImportable(const UT_String& extension, std::int32_t categoryMask) = 0;
    // Creates count elements of the kind (level kind codes 0 to 5) named from name at the
    // application's current cell, which then shows the first new element. With a group the
    // creation's undo command goes into it, otherwise into the project's history. False when
    // nothing was created.
    virtual bool CreateElement(std::int32_t count, const UT_String& name, std::int32_t kind, std::int32_t value,
                               bool notify, UT_ComplexCommand* group) = 0;
    // Each imports the files at the cell (the next file one frame further on for images and
    // sounds), appending the undo commands to the group; files that fail join the failed-file
    // list. True when at least one file was imported.
    virtual bool ImportImages(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                              UT_ComplexCommand& group, bool notify, UT_Progress* progress) = 0;
    virtual bool ImportSounds(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                              UT_ComplexCommand& group, bool notify, UT_Progress* progress) = 0;
    virtual bool ImportFlashMovies(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                   UT_ComplexCommand& group, std::int32_t ignored, UT_Progress* progress) = 0;
    // Each movie's pictures into the bitmap element of the cell, one a frame from the cell's
    // frame on at the project's frame rate; undo commands and failures as for images.
    virtual bool ImportMovies(const std::vector<PL_FileSpec>& /*files*/, const AS_CellIterator& /*cell*/,
                              UT_ComplexCommand& /*group*/, UT_Progress* /*progress*/) {
        return false;
    }
    // The open-file filter of the importer plug-ins' formats; false, with the filter empty,
    // when no plug-in is loaded.
    virtual bool GetPluginFileFilter(UT_String& filter) {
        filter.clear();
        return false;
    }
    // The open-file filter of the masked categories' formats (all of them first, then one
    // entry per category); empty when the importer knows no formats.
    virtual void GetFileFilter(UT_String& filter, std::int32_t /*categoryMask*/) { filter.clear(); }
    // Imports vector files at the cell (each drawing into a new cell, one frame on for the
    // next), failures joining the failed-file list. True when at least one file was imported.
    virtual bool ImportVectorFiles(const std::vector<PL_FileSpec>& /*files*/, const AS_CellIterator& /*cell*/,
                                   UT_Progress* /*progress*/) {
        return false;
    }
    // Inserts each vector file as a new vector element at the application's current cell,
    // its drawings from the current frame on, recording through the project's command history
    // (into its open group when there is one); failures join the failed-file list, which is
    // emptied first. True when at least one file was inserted.
    virtual bool InsertVectorFiles(const std::vector<PL_FileSpec>& /*files*/, UT_Progress* /*progress*/) {
        return false;
    }
    // Adds one text to the failed-file list.
    virtual void AddFailedFile(const UT_String& text) = 0;
    // When the list is not empty, shows one warning made of the header and one numbered line
    // per failed file, then empties the list.
    virtual void ReportFailedFiles(const UT_String& header) = 0;
    virtual void ClearFailedFiles() = 0;

protected:
    DC_FileImporter() = default;
    DC_FileImporter(const DC_FileImporter&) = default;
    DC_FileImporter& operator=(const DC_FileImporter&) = default;
};

// The importer the commands use; null when none is installed. Not owned.
[[nodiscard]] DC_FileImporter* DC_GetFileImporter() noexcept;
// Puts an importer in place (null removes it); the caller keeps it alive while installed.
void DC_InstallFileImporter(DC_FileImporter* importer) noexcept;
