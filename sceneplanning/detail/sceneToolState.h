#pragma once
#include <cstdint>
#include <memory>

class AS_CellIteratorObservable;
class AS_DopeSheetLevelObj;
class DC_InteractiveRotateCommand;
class SPO_SettingsMgr;

// What the scene tools read of the current cell, and the rotate command the rotate and skew
// tools keep for the current level.
namespace sp_scene_tool {

// The program's current cell.
[[nodiscard]] AS_CellIteratorObservable& cell();

// The current frame, 0 before there is a current cell.
[[nodiscard]] std::int32_t currentFrame();

// The current level, null when nothing is selected.
[[nodiscard]] AS_DopeSheetLevelObj* currentLevel();

// Keeps `command` the rotate command of the current level: none unless exactly one column is
// selected; the one it is when it already targets that level; otherwise a new one (a peg
// command for a level with a peg side, dropped when the level refuses it).
void ensureRotateCommand(std::unique_ptr<DC_InteractiveRotateCommand>& command, SPO_SettingsMgr* settings);

}  // namespace sp_scene_tool
