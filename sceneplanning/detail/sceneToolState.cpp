/*
 * Gives the scene tools a shared reading of the global cell iterator and keeps their rotate
 * command matched to the current level.
 */
#include "sceneplanning/detail/sceneToolState.h"

#include "commands/DC_InteractiveRotatePegCommand.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_LevelMatrix.h"

namespace sp_scene_tool {

AS_CellIteratorObservable& cell() { return AS_CellIteratorObservable::GetGlobal(); }

std::int32_t currentFrame() {
    // FindGlobal can return null where cell() could not report a missing iterator.
    const AS_CellIteratorObservable* found = AS_CellIteratorObservable::FindGlobal();
    return found != nullptr ? found->GetCurrentFrame() : 0;
}

AS_DopeSheetLevelObj* currentLevel() {
    const AS_CellIteratorObservable& c = cell();
    return c.IsSelectionEmpty() ? nullptr : c.GetCurrentLevel();
}

void ensureRotateCommand(std::unique_ptr<DC_InteractiveRotateCommand>& command, SPO_SettingsMgr* settings) {
    const AS_CellIteratorObservable& c = cell();
    if (!c.HasOneSelectedColumn()) {
        command.reset();
        return;
    }
    AS_DopeSheetLevelObj* level = c.GetCurrentLevel();
    // Keeping the command for an unchanged target preserves whatever state it holds between calls.
    if (command != nullptr && level != nullptr && command->GetTarget() == level) return;
    command.reset();
    if (AS_GetPegSide(level) != nullptr) {
        command = std::make_unique<DC_InteractiveRotatePegCommand>(settings);
        // A refused target leaves the command null, so callers have to test it before use.
        if (!command->SetTarget(level)) command.reset();
    } else {
        command = std::make_unique<DC_InteractiveRotateCommand>(settings);
    }
}

}  // namespace sp_scene_tool
