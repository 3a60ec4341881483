#pragma once
#include "import/IM_FormatTable.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class CAnimationSetObj;
class CDopeSheetObj;
class UT_Progress;

// Brings one Flash movie, from a file or from bytes in memory, into a scene. Executing it
// reads the movie, refuses an unreadable or protected one, converts it while a collecting
// message handler gathers every message into one warning (with the unsupported-feature
// report), announces the new levels (code 14) and returns the FL_UndoImport that takes the
// import back; null when nothing was imported. The caller executes it once and records the
// result; the command itself never enters the history. Project, scene, progress and the
// memory bytes are not owned and must outlive the execution.
class FL_FlashImportCommand : public UT_Command {
public:
    // showMessages: whether the command itself reports an unreadable or protected movie.
    FL_FlashImportCommand(const PL_FileSpec& path, const UT_String& name, CDopeSheetObj& scene,
                          CAnimationSetObj& project, UT_Progress* progress, bool showMessages);
    // Reports its own failures.
    FL_FlashImportCommand(const std::uint8_t* data, std::uint32_t size, const UT_String& name, CDopeSheetObj& scene,
                          CAnimationSetObj& project, UT_Progress* progress);

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return 0; }
    // Why the last execution imported nothing when the movie was read but held nothing the
    // import takes: "IDS_FL_SCRIPT_ONLY_MOVIE" (with %S for the file name) for a movie of
    // ActionScript 3 code and no drawing, sound or frame content. Empty otherwise.
    [[nodiscard]] const UT_String& GetRefusal() const noexcept { return m_refusal; }

private:
    UT_String m_name;
    UT_Progress* m_progress = nullptr;
    CAnimationSetObj& m_project;
    CDopeSheetObj& m_scene;
    PL_FileSpec m_path;                     // empty for the memory source
    const std::uint8_t* m_data = nullptr;   // the memory source; not owned
    std::uint32_t m_size = 0;
    bool m_showMessages = false;
    UT_String m_refusal;
};

// "Flash (*.swf);;" and "IDS_IM_ALL_FILES (*)": the open-file filter of Flash movies.
[[nodiscard]] UT_String FL_GetFlashImportFilter();
// Whether the extension (without the dot) is "swf", case ignored like every extension test.
[[nodiscard]] bool FL_IsFlashExtension(const UT_String& extension);
// True when the path's extension is not a Flash one, or the movie cannot be read, or it is
// protected. The movie is read without progress and dropped.
[[nodiscard]] bool FL_IsUnusableFlashMovie(const PL_FileSpec& path);
// Empties the table and enters the format "Flash" with the extension "swf"; true.
bool FL_AddFlashExtensions(IM_FormatTable& table);
