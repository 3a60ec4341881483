#pragma once
#include "import/IM_FormatTable.h"

#include "platform/UT_String.h"

#include <memory>

class CAnimationSetObj;
class CDopeSheetObj;
class PL_FileSpec;
class UT_Command;
class UT_Progress;

// What the general importer needs of the Flash import, which lives above it: the Flash
// category's formats and the import of one movie file. The Flash library installs its
// implementation at start-up (IM_InstallFlashMovieImporter); without one the importer has no
// Flash category and lists every movie as failed.
class IM_FlashMovieImporter {
public:
    virtual ~IM_FlashMovieImporter() = default;

    // Empties the table and enters the Flash format; false leaves the category out.
    virtual bool AddFlashExtensions(IM_FormatTable& table) = 0;
    // Imports the movie file into the scene, showing no message of its own; the command that
    // takes the import back, or null when nothing was imported (unreadable, protected or
    // empty movie). name is the file name without its extension.
    [[nodiscard]] virtual std::unique_ptr<UT_Command> ImportFlashMovie(const PL_FileSpec& path, const UT_String& name,
                                                                       CDopeSheetObj& scene, CAnimationSetObj& project,
                                                                       UT_Progress* progress) = 0;
    // Why the last ImportFlashMovie imported nothing, when it knows better than "not valid or
    // protected": a localized text with %S for the file name. Empty otherwise.
    [[nodiscard]] virtual UT_String GetLastRefusal() const { return {}; }

protected:
    IM_FlashMovieImporter() = default;
    IM_FlashMovieImporter(const IM_FlashMovieImporter&) = default;
    IM_FlashMovieImporter& operator=(const IM_FlashMovieImporter&) = default;
};

// The installed Flash import; null when none is. Not owned.
[[nodiscard]] IM_FlashMovieImporter* IM_GetFlashMovieImporter() noexcept;
// Puts a Flash import in place (null removes it); the caller keeps it alive while installed.
void IM_InstallFlashMovieImporter(IM_FlashMovieImporter* importer) noexcept;
