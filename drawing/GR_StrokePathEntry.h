#pragma once
#include "geometry/GR_BezierPath2d.h"

#include <memory>
#include <set>

class GR_VectorDrawingObj;
class GR_VectorStroke;

// One entry of a vector drawing's shared path store: a path (quantised and normalised,
// never changed once stored) and the strokes that use it. The drawing owns its entries; an
// entry lives exactly as long as one stroke uses it. The path itself is shared, so archives
// and other drawings may keep it after the entry is gone.
struct GR_StrokePathEntry {
    std::shared_ptr<const GR_BezierPath2d> path;
    std::set<GR_VectorStroke*> strokes;      // not owned
    GR_VectorDrawingObj* drawing = nullptr;  // the store holding the entry
};
