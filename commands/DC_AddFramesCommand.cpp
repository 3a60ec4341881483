/*
 * Inserts empty cells into the selected columns and returns the command that takes them out again.
 * Execute prepares the inverse while it works: the removal of the inserted block before any cell
 * moves, then one padding removal for each drawing column that is too short. The inverse is a
 * single command, or a composite when there was padding.
 */
#include "commands/DC_AddFramesCommand.h"

#include "commands/DC_RemoveCellsCommand.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"

#include "platform/UT_ComplexCommand.h"

DC_AddFramesCommand::DC_AddFramesCommand(CAnimationSetObj* project, bool notify, std::int32_t count,
                                         std::int32_t frame, const AS_CellIterator& selection,
                                         const DS_PasteOptions& options, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_count(count), m_frame(frame), m_selection(selection),
      m_options(options) {}

DC_AddFramesCommand::~DC_AddFramesCommand() = default;

void DC_AddFramesCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

std::unique_ptr<UT_Command> DC_AddFramesCommand::Execute() {
    if (!BindCellIterator(m_selection)) return nullptr;
    // The modes are converted on a copy, so m_options stays as given for a later Execute.
    DS_PasteOptions removal = m_options.ConvertedModes();
    removal.createKeyframe = true;
    auto removeCells = std::make_unique<DC_RemoveCellsCommand>(
        GetProject(), GetNotify(), selectBlock(m_selection, m_selection.GetSelection().FirstFrame(), m_count), removal,
        GetSceneNumber(), -1);
    std::vector<std::unique_ptr<UT_Command>> padding;
    // For a count of zero or less, or a negative frame, no column is touched.
    if (m_count > 0 && m_frame >= 0) {
        // A peg and its clones share their keys: they move once, as the removal does.
        std::vector<std::int32_t> seenPegs;
        for (const SelectedColumn& column : selectedColumns(m_selection)) {
            if (column.cells == nullptr || isPegContentSeen(*column.level, seenPegs)) continue;
            // Inserting past the end first pads the exposures with empty cells up to and
            // including the frame; the undo takes that padding away again.
            const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(column.level);
            // Must be worked out before ClearCells, which changes the exposure count. With 5
            // exposures and frame 8, the removal is given 5 and 8 as its frames; with 8 exposures,
            // frame 8 is directly after the last cell and needs no padding.
            if (drawings != nullptr && drawings->GetExposureCount() < m_frame)
                padding.push_back(std::make_unique<DC_RemoveCellsCommand>(
                    GetProject(), GetNotify(),
                    selectColumnFrames(m_selection, column.column, drawings->GetExposureCount(), m_frame),
                    closeUpOptions(), GetSceneNumber(), -1));
            column.cells->ClearCells(m_frame, true, m_count);
        }
    }
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget()) {
        // The global selection is assigned before the broadcast, so a listener that consults it
        // during the notification finds this command's cells.
        AS_CellIteratorObservable::GetGlobal().AssignSelection(m_selection);
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_selection);
    }
    if (padding.empty()) return removeCells;
    // Wraps the removals in one command, so that a single undo step takes back both the padding
    // and the inserted cells.
    auto inverse = std::make_unique<UT_ComplexCommand>();
    for (std::unique_ptr<UT_Command>& pad : padding) inverse->Add(std::move(pad));
    inverse->Add(std::move(removeCells));
    return inverse;
}
