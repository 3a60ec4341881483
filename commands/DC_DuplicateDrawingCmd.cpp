/*
 * Splits the run of cells at the current frame in each listed column, so that the cells from that
 * frame on show a deep copy of the drawing. Execute binds the stored selection to its scene, then
 * takes one column at a time: it records undo commands, creates the new drawing, spreads it over
 * the rest of the run and copies the content in. The undo commands that need the old cells and the
 * old id counter are built before the first change to the column.
 */
#include "commands/DC_DuplicateDrawingCmd.h"

#include "commands/DC_AddCellsCommand.h"
#include "commands/DC_RemoveDrawingCommand.h"
#include "commands/detail/DrawingIdCounterCommand.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DeepCopyDrawing.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_DrawingObj.h"

#include "platform/UT_ComplexCommand.h"

DC_DuplicateDrawingCmd::DC_DuplicateDrawingCmd(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                                               std::int32_t sceneNumber, std::vector<AS_ViewPosition> columns)
    : DC_Command(project, notify, sceneNumber), m_columns(std::move(columns)), m_selection(selection) {}

DC_DuplicateDrawingCmd::~DC_DuplicateDrawingCmd() = default;

void DC_DuplicateDrawingCmd::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

std::unique_ptr<UT_Command> DC_DuplicateDrawingCmd::Execute() {
    if (m_columns.empty() || !BindCellIterator(m_selection)) return nullptr;
    auto inverse = std::make_unique<UT_ComplexCommand>();
    const std::int32_t frame = m_selection.GetCurrentFrame();
    AS_CompositionOrder* order = m_selection.GetCompositionOrder();
    AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget();
    for (const AS_ViewPosition column : m_columns) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(order->GetViewLevel(column));
        AS_DopeSheetDrawingObj* old = level != nullptr ? level->GetDrawingAtFrame(frame) : nullptr;
        if (old == nullptr) continue;
        std::int32_t start = frame;
        // GetRunAt moves start back to the first frame of the run: with frame 6 in a run over
        // frames 4 to 9, start becomes 4 and length 6.
        const std::int32_t length = level->GetRunAt(start);
        AS_CellIterator run(m_selection);
        run.SetSelection(column.kind, start, column.index, start + length - 1, column.index);
        run.SetCurrentCell(start, column.kind, column.index);
        DS_PasteOptions overwrite;
        overwrite.pasteMode = DS_PasteOptions::kOverwrite;
        DS_CellCopyOptions copyOptions;
        copyOptions.fromCommand = true;
        inverse->Add(std::make_unique<DC_AddCellsCommand>(GetProject(), GetNotify(), run, overwrite, copyOptions,
                                                          GetSceneNumber()));

        // The counter is read before CreateDrawingAtCurrentCell, so the inverse holds the next id
        // as it stood before the copy.
        if (level->GetBank() != nullptr)
            inverse->Add(std::make_unique<DrawingIdCounterCommand>(GetProject(), GetSceneNumber(), level->GetCommonId(),
                                                                   level->GetBank()->GetNextDrawingId()));
        // Narrows the run to the current cell, where the copy is created and which the remove
        // command is given.
        run.SetSelection(column.kind, frame, column.index, frame, column.index);
        run.SetCurrentCell(frame, column.kind, column.index);
        AS_DopeSheetDrawingObj* copy = run.CreateDrawingAtCurrentCell();
        if (copy == nullptr) continue;
        // In a run over frames 4 to 9 with frame 6, 4 + 6 - 6 = 4 cells take the copy, frames 6 to
        // 9.
        level->SetCells(copy->GetId(), frame, start + length - frame);
        if (GR_DrawingObj* content = old->GetDrawing())
            copy->SetDrawing(AS_DeepCopyDrawing(*content, level->GetPaletteList(), GetSceneNumber()));
        inverse->Add(std::make_unique<DC_RemoveDrawingCommand>(GetProject(), GetNotify(), run, GetSceneNumber()));
        if (broadcaster != nullptr) {
            AS_CellIteratorObservable::GetGlobal().AssignSelection(m_selection);
            broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_selection);
            broadcaster->NotifyDrawingChange(nullptr, AS_DopeSheetUpdateData::kCodeDrawingRestored,
                                             {GetSceneNumber(), level->GetCommonId(), copy->GetId()},
                                             m_selection.GetScene(), level, copy);
        }
    }
    // Not null even when every column was skipped; the group is then empty.
    return inverse;
}
