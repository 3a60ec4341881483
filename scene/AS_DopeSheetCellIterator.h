#pragma once
#include "scene/AS_CellIterator.h"

// The dope sheet's copy of a cell iterator, kept in the exposure-sheet columns (view kind 3).
// Selected columns that have no exposure column (pegs, cameras) are dropped; so is the
// current column when it has none (column -1).
class AS_DopeSheetCellIterator : public AS_CellIterator {
public:
    AS_DopeSheetCellIterator() = default;
    explicit AS_DopeSheetCellIterator(const AS_CellIterator& source);
    AS_DopeSheetCellIterator(const AS_DopeSheetCellIterator&) = default;
    AS_DopeSheetCellIterator& operator=(const AS_DopeSheetCellIterator&) = default;
    ~AS_DopeSheetCellIterator() override;
};
