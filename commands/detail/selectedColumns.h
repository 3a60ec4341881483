#pragma once
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellLevelInterface.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/DS_PasteOptions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// One selected column of a cell selection, resolved through its composition order.
struct SelectedColumn {
    std::int32_t column = -1;  // in the selection's view kind
    AS_FrameRange range;
    AS_DopeSheetLevelObj* level = nullptr;  // null for a column the order does not have
    AS_CellLevelInterface* cells = nullptr;  // null for a level without cells
};

// The selected columns in the order they were selected.
[[nodiscard]] inline std::vector<SelectedColumn> selectedColumns(const AS_CellIterator& selection) {
    std::vector<SelectedColumn> columns;
    const AS_CompositionOrder* order = selection.GetCompositionOrder();
    const AS_CellSelection& cells = selection.GetSelection();
    for (std::int32_t i = 0; i < cells.Count(); ++i) {
        SelectedColumn column{cells.GetColumn(i), cells.GetRange(i)};
        if (order != nullptr)
            column.level = order->GetViewLevel(AS_ViewPosition{selection.GetSelectionViewKind(), column.column});
        column.cells = dynamic_cast<AS_CellLevelInterface*>(column.level);
        columns.push_back(column);
    }
    return columns;
}

// Whether the cells of this level are the shared keys of a peg whose content was met
// before in the walk; records the content otherwise. A peg and its clones change once.
[[nodiscard]] inline bool isPegContentSeen(const AS_DopeSheetLevelObj& level, std::vector<std::int32_t>& seen) {
    if (dynamic_cast<const AS_PegLevelObj*>(&level) == nullptr) return false;
    if (std::ranges::find(seen, level.GetCommonId()) != seen.end()) return true;
    seen.push_back(level.GetCommonId());
    return false;
}

// A copy of the selection over frames first..first + count - 1 of its first to its last
// selected column, the current cell at (first, first selected column). An empty range
// for count 0.
[[nodiscard]] inline AS_CellIterator selectBlock(const AS_CellIterator& selection, std::int32_t first,
                                                 std::int32_t count) {
    AS_CellIterator block(selection);
    const std::int32_t kind = selection.GetSelectionViewKind();
    const std::int32_t firstColumn = selection.GetSelection().MinColumn();
    const std::int32_t lastColumn = selection.GetSelection().MaxColumn();
    if (firstColumn < 0) return block;
    block.SetSelection(kind, first, firstColumn, first + count - 1, lastColumn);
    block.SetCurrentCell(first, kind, firstColumn);
    return block;
}

// Removal options that erase cells and close the gap, leaving transformation keys alone.
[[nodiscard]] inline DS_PasteOptions closeUpOptions() {
    DS_PasteOptions options;
    options.subMode = DS_PasteOptions::kSubModeCloseUp;
    options.velocity = options.motion = options.scaling = options.rotation = options.skew = options.pivotPath = false;
    return options;
}

// A copy of the selection over frames first..last of one column, current cell at its start.
[[nodiscard]] inline AS_CellIterator selectColumnFrames(const AS_CellIterator& selection, std::int32_t column,
                                                        std::int32_t first, std::int32_t last) {
    AS_CellIterator block(selection);
    const std::int32_t kind = selection.GetSelectionViewKind();
    block.SetSelection(kind, first, column, last, column);
    block.SetCurrentCell(first, kind, column);
    return block;
}
