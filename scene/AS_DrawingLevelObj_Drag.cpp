/*
 * Writes and reads a drawing level's drag data, and hands cell copy and paste to
 * AS_DrawingLevelDrag. Both directions deal with the store as a whole first and with the element's
 * part in its archive second, so a change to the order on one side needs the same change on the
 * other. A paste uses the caller's bank list when there is one.
 */
#include "scene/AS_DrawingLevelObj.h"

#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_DrawingLevelDrag.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragSequence.h"
#include "scene/DD_SharedCellsBankList.h"

std::unique_ptr<DD_DragDataStore> AS_DrawingLevelObj::CreateDragData() {
    auto store = std::make_unique<DD_DragDataStore>();
    StoreDragData(*store);
    StoreElementDragData(store->GetArchive());
    return store;
}

void AS_DrawingLevelObj::LoadFromDragData(DD_DragDataStore& store, bool takeNote) {
    AS_BaseLevelElement::LoadFromDragData(store, takeNote);
    LoadElementDragData(store.GetArchive(), takeNote);
}

std::unique_ptr<CPersistentObjBase> AS_DrawingLevelObj::CopyCells(const AS_CopyCellsArgs& args) {
    return AS_DrawingLevelDrag::CopyCells(*this, args, args.fileNames);
}

bool AS_DrawingLevelObj::PasteCells(const AS_PasteCellsArgs& args) {
    if (args.banks != nullptr) return AS_DrawingLevelDrag::PasteCells(*this, args, *args.banks);
    // A paste into this level alone: its banks live for the call.
    DD_SharedCellsBankList banks;
    return AS_DrawingLevelDrag::PasteCells(*this, args, banks);
}
