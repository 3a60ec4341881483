/*
 * Keeps an iterator that outlives a change of levels within the columns that remain.
 */
#include "scene/AS_CommonCellIteratorOb.h"

#include "scene/AS_DopeSheetUpdateData.h"

AS_CommonCellIteratorOb::~AS_CommonCellIteratorOb() = default;

void AS_CommonCellIteratorOb::Update(const AS_DopeSheetUpdateData& data) {
    if (data.kind == AS_DopeSheetUpdateData::kLevelsChanged) ClampToViewColumns();
}
