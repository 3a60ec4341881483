#pragma once
#include "timeline/TL_PaintContext.h"

#include "platform/UT_String.h"

#include <cstdint>

// What a timeline row shows of its element when the row is made: its header (name, nesting,
// visibility box, collapse control, annotation mark, name style) and its track (the first frame
// from 0, the frame count and the bar colours). A plain value; the layer list fills one per
// element when it rebuilds its rows.
struct TL_RowState {
    UT_String name;
    std::int32_t depth = 1;  // 1 for the top level
    bool visible = true;
    bool hasChildren = false;
    bool collapsed = false;
    std::int32_t start = 0;
    std::int32_t length = 0;
    TL_Colour colour = 0;
    bool hasBackgroundColour = false;
    TL_Colour backgroundColour = 0;
    UT_String annotation;  // empty: no annotation mark
    bool italic = false;
    bool inactive = false;  // drawn dimmed (the selected-only mode leaves it out)
    bool locked = false;

    bool operator==(const TL_RowState&) const = default;
};
