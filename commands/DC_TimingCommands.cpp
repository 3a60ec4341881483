#include "commands/DC_TimingCommands.h"

#include "commands/DC_CreateCellsCommand.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_UpdatePegCommand.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_NamedCell.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/DS_PasteOptions.h"

#include <cstdlib>

DC_RestoreTimingCommand::DC_RestoreTimingCommand(CAnimationSetObj* project, bool notify, bool singleRun,
                                                 std::int32_t length, std::vector<std::int32_t> lengths,
                                                 std::int32_t frames, const AS_CellIterator& cells,
                                                 std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_singleRun(singleRun), m_length(length),
      m_lengths(std::move(lengths)), m_frames(frames), m_cells(cells) {}

void DC_RestoreTimingCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_RestoreTimingCommand::Execute() {
    if (!BindCellIterator(m_cells)) return nullptr;
    AS_NamedCellLevelInterface* level = m_cells.GetCurrentNamedCellLevel();
    if (level == nullptr) return nullptr;
    const std::int32_t s = m_cells.GetSelectionStartCell().frame;
    const std::int32_t e = m_singleRun ? s : m_cells.GetSelectionEndCell().frame;
    std::vector<std::int32_t> recorded;
    std::int32_t from = s;
    level->GetRunLengths(from, e, recorded);

    std::int32_t first = -1;
    std::int32_t end = -1;
    if (m_length < 0) {
        // Each recorded run begins where the one before ends, counted from the first run's
        // first frame (the range may begin inside that run).
        std::int32_t f = s;
        bool firstSet = false;
        for (const std::int32_t length : m_lengths) {
            std::int32_t runFirst = -1;
            std::int32_t runEnd = -1;
            level->SetExposureLength(f, 1, length, runFirst, runEnd);
            if (!firstSet) {
                first = runFirst;
                firstSet = true;
            }
            end = runEnd;
            f = (runFirst != -1 ? runFirst : f) + length;
        }
    } else {
        level->SetExposureLength(s, m_frames, m_length, first, end);
    }
    const std::int32_t frames = end - first;
    if (first != -1 && end != -1 && end != 0) {
        if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
            broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_cells);
    }
    // The inverse covers the frames the change processed, from the first run's first frame
    // (the range may begin inside that run) to the end of the last run re-timed, so that it
    // records, and its own inverse restores, every run this change touched.
    AS_CellIterator cells(m_cells);
    if (first != -1 && end > first) {
        const AS_CellRef a = m_cells.GetSelectionStartCell();
        const AS_CellRef b = m_cells.GetSelectionEndCell();
        cells.SetSelection(m_cells.GetSelectionViewKind(), first, a.column, end - 1, b.column);
        cells.SetCurrentCell(first, m_cells.GetCurrentViewKind(), m_cells.GetCurrentColumn());
    }
    return std::make_unique<DC_RestoreTimingCommand>(GetProject(), GetNotify(), false, -1, std::move(recorded), frames,
                                                     cells, GetSceneNumber());
}

std::unique_ptr<UT_Command> DC_ChangeExposureAt(CAnimationSetObj* project, bool notify, std::int32_t count,
                                                const AS_CellIterator& cells, std::int32_t sceneNumber) {
    const std::int32_t frame = cells.GetCurrentFrame();
    AS_CellIterator selection(cells);
    selection.SetSelection(cells.GetCurrentViewKind(), frame, cells.GetCurrentColumn(),
                           frame + std::abs(count) - 1, cells.GetCurrentColumn());
    selection.SetCurrentCell(frame, cells.GetCurrentViewKind(), cells.GetCurrentColumn());

    if (AS_NamedCellLevelInterface* named = selection.GetCurrentNamedCellLevel(); named != nullptr && count >= 1) {
        AS_NamedCell cell;
        named->GetNamedCell(frame, cell);
        if (!cell.itemNames.empty() && !cell.itemNames.front().empty()) {
            std::int32_t runStart = frame;
            const std::int32_t run = named->GetRunAt(runStart);
            DC_RestoreTimingCommand command(project, true, false, count + run, {run}, 1, selection, sceneNumber);
            return command.Execute();
        }
    }
    if (selection.GetCurrentCellLevel() == nullptr) return nullptr;
    if (selection.GetCurrentPegLevel() != nullptr) {
        PegUpdateData data;
        data.frame = frame;
        data.length = count;
        DC_UpdatePegCommand command(project, selection.GetCurrentLevelId(), 37, data, sceneNumber);
        return command.Execute();
    }
    if (count == 0) return nullptr;
    DS_PasteOptions options;
    options.pasteMode = 1;
    options.subMode = 0;
    options.drawingMode = 2;
    if (count < 0) {
        DC_RemoveCellsCommand command(project, notify, selection, options, sceneNumber, -1);
        return command.Execute();
    }
    DC_CreateCellsCommand command(project, notify, 1, false, selection, options, sceneNumber);
    return command.Execute();
}
