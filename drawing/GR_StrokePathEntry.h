#pragma once
#include "drawing/GR_PathStrokeSet.h"

#include "geometry/GR_BezierPath2d.h"

#include <memory>

class GR_VectorDrawingObj;

// One entry of a vector drawing's shared path store: a path (quantised and normalised,
// never changed once stored) and the strokes that use it. The drawing owns its entries; an
// entry lives exactly as long as one stroke uses it. The path itself is shared, so archives
// and other drawings may keep it after the entry is gone.
struct GR_StrokePathEntry {
    std::shared_ptr<const GR_BezierPath2d> path;
    GR_PathStrokeSet strokes;
    GR_VectorDrawingObj* drawing = nullptr;  // the store holding the entry
};
