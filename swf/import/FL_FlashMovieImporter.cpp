#include "swf/import/FL_FlashMovieImporter.h"

#include "swf/import/FL_FlashImportCommand.h"

FL_FlashMovieImporter& FL_FlashMovieImporter::Instance() {
    static FL_FlashMovieImporter importer;
    return importer;
}

bool FL_FlashMovieImporter::AddFlashExtensions(IM_FormatTable& table) { return FL_AddFlashExtensions(table); }

std::unique_ptr<UT_Command> FL_FlashMovieImporter::ImportFlashMovie(const PL_FileSpec& path, const UT_String& name,
                                                                    CDopeSheetObj& scene, CAnimationSetObj& project,
                                                                    UT_Progress* progress) {
    FL_FlashImportCommand command(path, name, scene, project, progress, false);
    return command.Execute();
}
