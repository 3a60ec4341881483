#pragma once
#include <cstdint>

class AS_CompositionOrder;
class CAnimationSetObj;
class CPersistentObjBase;
class DD_DragObjectTable;
class UT_ComplexCommand;
struct DS_PasteOptions;

// What a level's cell paste is given. The levels read the fields that concern them; every
// pointer is borrowed for the call.
struct AS_PasteCellsArgs {
    std::int32_t firstFrame = 0;
    std::int32_t count = 0;
    CPersistentObjBase* dragData = nullptr;  // the dragged frames or drag data store of this level
    const DS_PasteOptions* options = nullptr;
    DD_DragObjectTable* dragTable = nullptr;
    std::int32_t contextValue = -1;
    AS_CompositionOrder* compositionOrder = nullptr;
    CAnimationSetObj* project = nullptr;
    UT_ComplexCommand* commandGroup = nullptr;  // receives the inverses of commands the paste runs
};
