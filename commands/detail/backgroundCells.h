#pragma once
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/CAnimationSetObj.h"

#include <cstdint>

// The cell moves the background import and its undo share.

inline constexpr std::int32_t kBkgDrawingViewKind = 2;
// The cells-change codes the views get after the import and after its undo.
inline constexpr std::int32_t kBkgImportedCellsCode = 14;
inline constexpr std::int32_t kBkgUndoneCellsCode = 25;

// The level's column among the drawing columns; the first column when it has none there.
[[nodiscard]] inline std::int32_t drawingColumnOf(const AS_CompositionOrder* order, std::int32_t levelId) {
    if (order == nullptr) return 0;
    const AS_ViewPosition position = order->GetViewPosition(kBkgDrawingViewKind, levelId);
    return position.index >= 0 ? position.index : 0;
}

// The single cell at the frame of the level's drawing column, as a copy of the cell.
[[nodiscard]] inline AS_CellIterator cellOfLevel(const AS_CellIterator& cell, std::int32_t levelId,
                                                 std::int32_t frame) {
    AS_CellIterator result(cell);
    result.SetCurrentCell(frame, kBkgDrawingViewKind, drawingColumnOf(cell.GetCompositionOrder(), levelId));
    result.SelectCurrentCell();
    return result;
}

// Makes the cell the application's current cell and tells the views.
inline void moveApplicationCell(CAnimationSetObj* project, const AS_CellIterator& cell, std::int32_t code) {
    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    if (global.GetScene() != cell.GetScene()) global.SetScene(cell.GetScene(), cell.GetCompositionOrder());
    global.AssignSelection(cell);
    global.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kRefresh, -1});
    if (project != nullptr && project->GetNotifProxy() != nullptr)
        project->GetNotifProxy()->NotifyCellsChange(nullptr, code, AS_CellIterator(cell));
}
