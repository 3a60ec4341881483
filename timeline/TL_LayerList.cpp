#include "timeline/TL_LayerList.h"

#include "timeline/TL_Selection.h"

void TL_LayerList::GetSelection(TL_Selection& selection) const { selection = TL_Selection(); }

std::int32_t TL_LayerList::GetRowPosition(const TL_Layer* row) const {
    for (std::int32_t position = 0; position < GetRowCount(); ++position)
        if (GetRow(position) == row) return position;
    return -1;
}
