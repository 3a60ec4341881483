/*
 * Connects two importer interfaces to the Flash import. Movie files go through a command that
 * stays silent, and its refusal is kept for GetLastRefusal. Bytes go either straight to the
 * converter, without undo, or through a command that reports its own failures. The byte routes do
 * not touch the stored refusal.
 */
#include "swf/import/FL_FlashMovieImporter.h"

#include "swf/import/FL_FlashImport.h"
#include "swf/import/FL_FlashImportCommand.h"

#include <limits>

// Built on the first call and kept until the program ends.
FL_FlashMovieImporter& FL_FlashMovieImporter::Instance() {
    static FL_FlashMovieImporter importer;
    return importer;
}

bool FL_FlashMovieImporter::AddFlashExtensions(IM_FormatTable& table) { return FL_AddFlashExtensions(table); }

std::unique_ptr<UT_Command> FL_FlashMovieImporter::ImportFlashMovie(const PL_FileSpec& path, const UT_String& name,
                                                                    CDopeSheetObj& scene, CAnimationSetObj& project,
                                                                    UT_Progress* progress) {
    FL_FlashImportCommand command(path, name, scene, project, progress, false);
    std::unique_ptr<UT_Command> undo = command.Execute();
    // Copied before the local command is destroyed. A successful import stores an empty text,
    // which replaces the refusal of the file before.
    m_lastRefusal = command.GetRefusal();
    return undo;
}

bool FL_FlashMovieImporter::ImportIntoScene(std::span<const std::uint8_t> bytes, const UT_String& name,
                                            CDopeSheetObj& scene) {
    // An empty span may have a null pointer, which ReadMovie would take as a request to read a
    // file. The upper bound keeps the cast to 32 bits from cutting the size: 4294967296 bytes
    // would become 0.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    FL_FlashImport import(name, scene, nullptr);
    return import.ImportFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::unique_ptr<UT_Command> FL_FlashMovieImporter::ImportAsCommand(std::span<const std::uint8_t> bytes,
                                                                   const UT_String& name, CDopeSheetObj& scene,
                                                                   CAnimationSetObj& project, UT_Progress* progress) {
    // The same bounds as in ImportIntoScene, here answered with null, which callers also get when
    // the import fails.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
    FL_FlashImportCommand command(bytes.data(), static_cast<std::uint32_t>(bytes.size()), name, scene, project,
                                  progress);
    return command.Execute();
}
