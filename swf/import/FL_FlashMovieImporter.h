#pragma once
#include "import/IM_FlashMovieImporter.h"
#include "commands/DD_LibraryItemDrop.h"

// The Flash import as the general importer and the library drops see it: the Flash
// category's format, the import of a movie file through FL_FlashImportCommand without
// messages of its own, and the import of a library movie's bytes with or without an undo
// step. One process-wide object holding only the last file's refusal; the start-up installs it.
class FL_FlashMovieImporter : public IM_FlashMovieImporter, public DD_FlashItemImporter {
public:
    [[nodiscard]] static FL_FlashMovieImporter& Instance();

    bool AddFlashExtensions(IM_FormatTable& table) override;
    [[nodiscard]] std::unique_ptr<UT_Command> ImportFlashMovie(const PL_FileSpec& path, const UT_String& name,
                                                               CDopeSheetObj& scene, CAnimationSetObj& project,
                                                               UT_Progress* progress) override;
    [[nodiscard]] UT_String GetLastRefusal() const override { return m_lastRefusal; }
    [[nodiscard]] bool ImportIntoScene(std::span<const std::uint8_t> bytes, const UT_String& name,
                                       CDopeSheetObj& scene) override;
    [[nodiscard]] std::unique_ptr<UT_Command> ImportAsCommand(std::span<const std::uint8_t> bytes,
                                                              const UT_String& name, CDopeSheetObj& scene,
                                                              CAnimationSetObj& project, UT_Progress* progress) override;

private:
    UT_String m_lastRefusal;  // of the last movie file imported
};
