/*
 * Inserts a block of cells at the current frame of the selected columns, optionally with new
 * drawings, and returns an undo that matches what was added. Execute goes column by column and
 * collects what has to be undone on the way: padding cells, drawing id counters and new drawings.
 * It then broadcasts and joins these with the removal of the block, in an order the undo depends
 * on. CreateCellForPaste runs the same path for a single cell.
 */
#include "commands/DC_CreateCellsCommand.h"

#include "commands/DC_DrawingRefList.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_RemoveDrawingCommand.h"
#include "commands/detail/DrawingIdCounterCommand.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_ComplexCommand.h"

DC_CreateCellsCommand::DC_CreateCellsCommand(CAnimationSetObj* project, bool notify, std::int32_t count,
                                             bool withDrawings, const AS_CellIterator& selection,
                                             const DS_PasteOptions& options, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_result(selection), m_source(selection), m_count(count),
      m_withDrawings(withDrawings), m_options(options) {}

DC_CreateCellsCommand::~DC_CreateCellsCommand() = default;

void DC_CreateCellsCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_result);
    (void)BindCellIterator(m_source);
}

std::unique_ptr<UT_Command> DC_CreateCellsCommand::Execute() {
    if (!BindCellIterator(m_source)) return nullptr;
    const std::int32_t start = m_source.GetCurrentFrame();
    // The new cells lie at the current frame, which the undo must remove even when the
    // selection starts elsewhere.
    m_result = selectBlock(m_source, start, m_count);
    DC_DrawingRefList created;
    std::vector<std::unique_ptr<UT_Command>> counters;
    std::vector<std::unique_ptr<UT_Command>> padding;
    const std::int32_t sceneNumber = m_source.GetScene()->GetNumber();
    if (m_count > 0 && start >= 0) {
        std::vector<std::int32_t> seenPegs;
        for (const SelectedColumn& column : selectedColumns(m_source)) {
            // Columns without cells are passed over, and so are pegs whose content this run has
            // already met, which would otherwise be shifted twice.
            if (column.cells == nullptr || isPegContentSeen(*column.level, seenPegs)) continue;
            // The exposure count has to be read before ClearCells changes it. With 3 exposures and
            // start 5, the padding is frames 3 to 5; the undo removes the inserted block first,
            // then these three.
            auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(column.level);
            // Inserting past the end first pads the exposures with empty cells up to and
            // including the frame; the undo takes that padding away again.
            if (drawings != nullptr && drawings->GetExposureCount() < start)
                padding.push_back(std::make_unique<DC_RemoveCellsCommand>(
                    GetProject(), GetNotify(),
                    selectColumnFrames(m_source, column.column, drawings->GetExposureCount(), start),
                    closeUpOptions(), GetSceneNumber(), -1));
            // With these arguments ClearCells inserts m_count empty cells at start.
            column.cells->ClearCells(start, true, m_count);
            if (!m_withDrawings || drawings == nullptr || drawings->GetBank() == nullptr) continue;
            // The counter value is recorded before CreateDrawingAuto can advance it.
            counters.push_back(std::make_unique<DrawingIdCounterCommand>(
                GetProject(), sceneNumber, drawings->GetCommonId(), drawings->GetBank()->GetNextDrawingId()));
            for (std::int32_t i = 0; i < m_count; ++i) {
                const std::int32_t id = drawings->CreateDrawingAuto();
                // A negative id means that no drawing was made: the cell stays empty and the loop
                // goes on to the next.
                if (id < 0) continue;
                drawings->SetCell(id, start + i);
                created.AddRef(sceneNumber, drawings->GetCommonId(), id);
            }
        }
    }
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_result);

    // The flags are changed on a copy, so m_options keeps them as given for a later run.
    DS_PasteOptions removal = m_options.ConvertedModes();
    removal.velocity = removal.motion = removal.scaling = removal.rotation = removal.skew = removal.pivotPath = false;
    removal.createKeyframe = true;
    auto removeCells =
        std::make_unique<DC_RemoveCellsCommand>(GetProject(), GetNotify(), m_result, removal, GetSceneNumber(), -1);
    if (created.IsEmpty() && padding.empty()) return removeCells;
    // Undo runs the members last to first: the cells go, then the drawings, then the banks'
    // id counters step back and the padding goes.
    auto inverse = std::make_unique<UT_ComplexCommand>();
    // The padding removal goes in first so that it runs last: its frames were worked out before
    // the insert and fit again only once the block is gone.
    for (std::unique_ptr<UT_Command>& pad : padding) inverse->Add(std::move(pad));
    for (std::unique_ptr<UT_Command>& counter : counters) inverse->Add(std::move(counter));
    if (!created.IsEmpty())
        inverse->Add(std::make_unique<DC_RemoveDrawingCommand>(GetProject(), std::move(created), GetNotify(), m_result,
                                                               GetSceneNumber()));
    inverse->Add(std::move(removeCells));
    return inverse;
}

std::unique_ptr<UT_Command> DC_CreateCellsCommand::CreateCellForPaste(CAnimationSetObj* project,
                                                                      const AS_CellIterator& cell) {
    if (cell.GetScene() == nullptr) return nullptr;
    // With notify off the inverse stays silent as well, since it is built with the same flag. The
    // creating command ends with this call and only its inverse lives on.
    DC_CreateCellsCommand create(project, false, 1, true, cell, DS_PasteOptions(), cell.GetScene()->GetNumber());
    return create.Execute();
}
