#pragma once
#include <cstdint>

// One element of a scene's hierarchy: a level by id, its depth (top-level entries have depth
// 1) and the display flags that the views and the compositor consult. Only level id, shown,
// depth, expanded, layer flag and visible are stored.
struct AS_CompositionEntry {
    std::int32_t levelId = -1;
    bool shown = false;                  // a column of the exposure sheet and a row of the layer list
    bool layerListFlag = false;          // the timeline layer list's own state
    std::int32_t depth = 1;
    bool expanded = false;               // children unfolded in the lists
    bool layerFlag = true;               // second display flag of the layer list
    bool spareFlag = false;
    bool visible = true;                 // rendered, and counted for the frame range
    bool rendered = true;                // second render condition of the compositor
    bool effectParametersShown = true;   // an effect's parameters unfolded in the timeline

    bool operator==(const AS_CompositionEntry&) const = default;
};
