#pragma once
#include "scene/AS_CopyCellsArgs.h"

#include <cstdint>

class AS_CompositionOrder;
class CAnimationSetObj;
class CPersistentObjBase;
class DD_DragObjectTable;
class DD_SharedCellsBankList;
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
    // Shared by every level of one paste: clone levels receive each dragged drawing once and
    // sound levels share one bank. Null gives the level a list of its own for the call.
    DD_SharedCellsBankList* banks = nullptr;
    // The sounds already placed by this paste (sound levels); null for a list of its own.
    AS_SoundList* sounds = nullptr;
    std::int32_t contextValue = -1;
    AS_CompositionOrder* compositionOrder = nullptr;
    CAnimationSetObj* project = nullptr;
    UT_ComplexCommand* commandGroup = nullptr;  // receives the inverses of commands the paste runs
};
