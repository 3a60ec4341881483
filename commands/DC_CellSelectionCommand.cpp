/*
 * Puts a remembered cell selection back on the global current cell as a step in the command
 * history. RecordBefore and RecordAfter each store a command with one of its two selections set,
 * and Execute returns a command with the two swapped, so the first acts on undo and the second on
 * redo.
 */
#include "commands/DC_CellSelectionCommand.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"

namespace {

// The number of the project's scene the global cell is on; -1 when it is on none.
std::int32_t globalSceneNumber(CAnimationSetObj* project) {
    const CDopeSheetObj* scene = AS_CellIteratorObservable::GetGlobal().GetScene();
    if (project == nullptr || scene == nullptr) return -1;
    const std::int32_t number = scene->GetNumber();
    // A scene of another project could carry the same number, so the pointers are compared as
    // well.
    return project->GetScene(number) == scene ? number : -1;
}

}  // namespace

DC_CellSelectionCommand::DC_CellSelectionCommand(CAnimationSetObj* project, std::int32_t sceneNumber,
                                                 std::optional<AS_CellIterator> apply,
                                                 std::optional<AS_CellIterator> inverse)
    : DC_Command(project, true, sceneNumber), m_apply(std::move(apply)), m_inverse(std::move(inverse)) {}

DC_CellSelectionCommand::~DC_CellSelectionCommand() = default;

void DC_CellSelectionCommand::RecordBefore(UT_CommandHistory& history, CAnimationSetObj* project) {
    const std::int32_t scene = globalSceneNumber(project);
    if (scene < 0) return;
    const AS_CellIterator now(AS_CellIteratorObservable::GetGlobal());
    // The undo applies `now`; the command it returns has nothing to apply, so the redo leaves the
    // selection alone here.
    history.Record(std::make_unique<DC_CellSelectionCommand>(project, scene, now, std::nullopt), UT_String());
}

void DC_CellSelectionCommand::RecordAfter(UT_CommandHistory& history, CAnimationSetObj* project) {
    const std::int32_t scene = globalSceneNumber(project);
    if (scene < 0) return;
    const AS_CellIterator now(AS_CellIteratorObservable::GetGlobal());
    history.Record(std::make_unique<DC_CellSelectionCommand>(project, scene, std::nullopt, now), UT_String());
}

std::unique_ptr<UT_Command> DC_CellSelectionCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    if (scene == nullptr) return nullptr;
    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    // When the global cell is on another scene it is left there, but the inverse is still
    // returned.
    if (m_apply && global.GetScene() == scene) {
        global.AssignSelection(*m_apply);
        global.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    }
    return std::make_unique<DC_CellSelectionCommand>(GetProject(), GetSceneNumber(), m_inverse, m_apply);
}
