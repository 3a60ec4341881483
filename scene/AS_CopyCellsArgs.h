#pragma once
#include <cstdint>

class DD_DragObjectTable;
struct DS_PasteOptions;

// What a level's cell copy is asked for. The levels read the fields that concern them:
// drawing levels the drag table, the three flags and the context value; media-link levels
// the options' selection flags.
struct AS_CopyCellsArgs {
    std::int32_t firstFrame = 0;
    std::int32_t count = 0;
    DD_DragObjectTable* dragTable = nullptr;  // the drag-wide object table, not owned
    bool withoutContent = false;
    bool withAllDrawings = false;
    bool keepOffset = false;
    std::int32_t contextValue = -1;
    const DS_PasteOptions* options = nullptr;  // not owned
};
