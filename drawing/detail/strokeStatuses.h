#pragma once
#include "drawing/access/GR_DrawingAccess.h"

namespace drawing_detail {

// Enters a stroke made in this change as added. Its serial is the newest, so the map's last
// entry is the place to try first: building a drawing of many strokes then enters each
// without a descent of the tree, whose every step would read a stroke's serial.
inline void enterNewStroke(GR_StrokeStatusMap& statuses, GR_VectorStroke* stroke) {
    const auto entry = statuses.emplace_hint(statuses.end(), stroke, GR_StrokeStatus::Added);
    entry->second = GR_StrokeStatus::Added;
}

}  // namespace drawing_detail
