/*
 * Swaps the note of one cell and hands the old text back in a command of the same type. The cell
 * is bound first, then its frame is checked, and only then is a note read or written.
 */
#include "commands/DC_ModifyCellNoteCommand.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"

DC_ModifyCellNoteCommand::DC_ModifyCellNoteCommand(CAnimationSetObj* project, UT_String note,
                                                   const AS_CellIterator& cell, std::int32_t sceneNumber)
    : DC_Command(project, true, sceneNumber), m_note(std::move(note)), m_cell(cell) {}

DC_ModifyCellNoteCommand::~DC_ModifyCellNoteCommand() = default;

void DC_ModifyCellNoteCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

std::unique_ptr<UT_Command> DC_ModifyCellNoteCommand::Execute() {
    if (!BindCellIterator(m_cell)) return nullptr;
    UT_String previous;
    if (AS_DrawingLevelObj* level = m_cell.GetCurrentDrawingLevel()) {
        const std::int32_t frame = m_cell.GetCurrentFrame();
        // Valid frames run from 0 to the count less one: with 10 exposures frame 9 passes, while
        // frame 10 is refused before the note is touched.
        if (frame < 0 || frame >= level->GetExposureCount()) return nullptr;
        previous = level->GetCellNote(frame);
        level->SetCellNote(frame, m_note);
        // The application's current cell takes the edited cell before the change is broadcast.
        AS_CellIteratorObservable::GetGlobal().AssignSelection(m_cell);
        if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
            broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellNoteChanged, m_cell);
    }
    return std::make_unique<DC_ModifyCellNoteCommand>(GetProject(), std::move(previous), m_cell, GetSceneNumber());
}
