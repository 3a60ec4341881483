#include "scene/AS_DopeSheetCellIterator.h"

AS_DopeSheetCellIterator::AS_DopeSheetCellIterator(const AS_CellIterator& source) : AS_CellIterator(source) {
    if (source.GetSelectionViewKind() == kDopeSheetViewKind) {
        SetPathPointIndex(source.GetSelectedPathPointIndex());
        return;
    }
    const AS_CellSelection& selection = source.GetSelection();
    AS_CellSelection translated;
    for (std::int32_t i = 0; i < selection.Count(); ++i) {
        const std::int32_t column = TranslateColumn(kGlobalViewKind, selection.GetColumn(i), kDopeSheetViewKind);
        if (column >= 0) translated.Add(column, selection.GetRange(i));
    }
    EditSelection() = translated;
    SetSelectionViewKind(kDopeSheetViewKind);
    const AS_CellRef current = source.GetCurrentCell();
    SetCurrentCellRaw(AS_CellRef{current.frame, kDopeSheetViewKind,
                                 TranslateColumn(current.viewKind, current.column, kDopeSheetViewKind)});
    SetPathPointIndex(-1);
    RecomputeSelectedKinds();
    SetWholeColumnMode(source.IsWholeColumnMode());
}

AS_DopeSheetCellIterator::~AS_DopeSheetCellIterator() = default;
