#pragma once
#include "import/IM_FlashMovieImporter.h"

// The Flash import as the general importer sees it: the Flash category's format and the
// import of a movie file through FL_FlashImportCommand, without messages of its own. One
// process-wide object without data; the start-up installs it.
class FL_FlashMovieImporter : public IM_FlashMovieImporter {
public:
    [[nodiscard]] static FL_FlashMovieImporter& Instance();

    bool AddFlashExtensions(IM_FormatTable& table) override;
    [[nodiscard]] std::unique_ptr<UT_Command> ImportFlashMovie(const PL_FileSpec& path, const UT_String& name,
                                                               CDopeSheetObj& scene, CAnimationSetObj& project,
                                                               UT_Progress* progress) override;
};
