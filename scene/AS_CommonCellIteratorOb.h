#pragma once
#include "scene/AS_CellIterator.h"
#include "scene/AS_DopeSheetObserverInterface.h"

// A cell iterator that listens to scene changes: when levels change (record kind 1) it
// clamps itself to the columns that are left (ClampToViewColumns); other records are ignored.
// Register it with the project's broadcaster for as long as it lives.
class AS_CommonCellIteratorOb : public AS_CellIterator, public AS_DopeSheetObserverInterface {
public:
    AS_CommonCellIteratorOb() = default;
    AS_CommonCellIteratorOb(CDopeSheetObj* scene, AS_CompositionOrder* order) : AS_CellIterator(scene, order) {}
    explicit AS_CommonCellIteratorOb(const AS_CellIterator& iterator) : AS_CellIterator(iterator) {}
    AS_CommonCellIteratorOb(const AS_CommonCellIteratorOb&) = default;
    AS_CommonCellIteratorOb& operator=(const AS_CommonCellIteratorOb&) = default;
    ~AS_CommonCellIteratorOb() override;

    void Update(const AS_DopeSheetUpdateData& data) override;
};
