/*
 * Swaps the name of one drawing, found afresh on each run by scene number, level id and drawing
 * id. The drawing's scene number is kept apart from the one given to the base class, so the two
 * may differ. The cell plays no part in finding the drawing; Execute uses it for the selection and
 * passes it on to the inverse.
 */
#include "commands/DC_RenameDrawingCommand.h"

#include "commands/detail/sceneLevels.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

DC_RenameDrawingCommand::DC_RenameDrawingCommand(CAnimationSetObj* project, bool notify,
                                                 std::int32_t drawingSceneNumber, std::int32_t levelId,
                                                 std::int32_t drawingId, UT_String name, const AS_CellIterator& cell,
                                                 std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_drawingSceneNumber(drawingSceneNumber), m_levelId(levelId),
      m_drawingId(drawingId), m_name(std::move(name)), m_cell(cell) {}

DC_RenameDrawingCommand::~DC_RenameDrawingCommand() = default;

void DC_RenameDrawingCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

std::unique_ptr<UT_Command> DC_RenameDrawingCommand::Execute() {
    CDopeSheetObj* scene = GetProject() != nullptr ? GetProject()->GetScene(m_drawingSceneNumber) : nullptr;
    if (scene == nullptr || !isLiveLevel(*scene, m_levelId)) return nullptr;
    // The cast gives null for a level of another type; that makes the drawing null too, so one
    // test below refuses both cases.
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevel(m_levelId));
    AS_DopeSheetDrawingObj* drawing = level != nullptr ? level->GetDrawingById(m_drawingId) : nullptr;
    if (drawing == nullptr) return nullptr;
    // Reads the old name, so it must come before SetName.
    auto inverse = std::make_unique<DC_RenameDrawingCommand>(GetProject(), GetNotify(), m_drawingSceneNumber, m_levelId,
                                                             m_drawingId, drawing->GetName(), m_cell, GetSceneNumber());
    drawing->SetName(m_name);
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget()) {
        (void)BindCellIterator(m_cell);
        AS_CellIteratorObservable& current = AS_CellIteratorObservable::GetGlobal();
        // The null test matters: two cells without a scene would otherwise compare equal and the
        // selection would be assigned.
        if (current.GetScene() != nullptr && current.GetScene() == m_cell.GetScene()) current.AssignSelection(m_cell);
        // The reference names the level by its common id, not by m_levelId.
        broadcaster->NotifyDrawingChange(nullptr, AS_DopeSheetUpdateData::kCodeDrawingRenamed,
                                         {m_drawingSceneNumber, level->GetCommonId(), m_drawingId}, scene, level, drawing);
    }
    return inverse;
}
