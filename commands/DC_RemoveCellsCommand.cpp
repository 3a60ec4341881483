/*
 * Takes the selected frames out of each selected column. Execute asks the columns how much they
 * will lose, builds the pasting inverse for the largest answer, and then removes and broadcasts.
 * Columns without cells are passed over in both loops.
 */
#include "commands/DC_RemoveCellsCommand.h"

#include "commands/DC_AddCellsCommand.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"

#include <algorithm>

namespace {

// Fixed part of the command's memory estimate.
constexpr std::uint32_t kSize = 168;

// Works on a by-value copy, so the caller's options keep their own drawing mode.
[[nodiscard]] DS_PasteOptions withDrawingMode2(DS_PasteOptions options) {
    options.drawingMode = 2;
    return options;
}

}  // namespace

DC_RemoveCellsCommand::DC_RemoveCellsCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                                             const DS_PasteOptions& options, std::int32_t sceneNumber,
                                             std::int32_t cellValue)
    : DC_Command(project, notify, sceneNumber), m_selection(selection), m_options(withDrawingMode2(options)),
      m_cellValue(cellValue) {}

DC_RemoveCellsCommand::~DC_RemoveCellsCommand() = default;

void DC_RemoveCellsCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

std::uint32_t DC_RemoveCellsCommand::GetSize() const { return kSize; }

std::unique_ptr<UT_Command> DC_RemoveCellsCommand::Execute() {
    if (!BindCellIterator(m_selection)) return nullptr;
    const std::int32_t first = m_selection.GetSelection().FirstFrame();
    // Both ends of the selection count: frames 5 to 8 give 8 - 5 + 1 = 4.
    const std::int32_t length = m_selection.GetSelection().LastFrame() - first + 1;
    const std::vector<SelectedColumn> columns = selectedColumns(m_selection);
    std::int32_t removed = 0;
    // The inverse covers one block for all columns, so the largest answer wins: 3 and 5 give 5.
    // With no cells in any column it stays 0.
    for (const SelectedColumn& column : columns)
        if (column.cells != nullptr)
            removed = std::max(removed, column.cells->AdjustRemoveLength(column.range.start, length, m_options, m_cellValue));
    DS_CellCopyOptions copyOptions;
    copyOptions.fromCommand = true;
    // Must be built before the loop below, while the cells it is to paste back are still there.
    auto inverse = std::make_unique<DC_AddCellsCommand>(GetProject(), GetNotify(), selectBlock(m_selection, first, removed),
                                                        m_options.ConvertedModes(), copyOptions, GetSceneNumber());
    // When this test fails no cell is removed, yet the broadcast and the inverse still follow.
    if (m_options.subMode != DS_PasteOptions::kSubModeCellsUnchanged && first >= 0) {
        std::vector<std::int32_t> seenPegs;
        for (const SelectedColumn& column : columns) {
            // seenPegs lasts for the whole loop, so that keys shared by a peg and its clones are
            // removed only at the first of them.
            if (column.cells == nullptr || isPegContentSeen(*column.level, seenPegs)) continue;
            column.cells->RemoveCells(column.range.start, length, m_options, m_cellValue);
        }
    }
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsRemoved, m_selection);
    return inverse;
}
