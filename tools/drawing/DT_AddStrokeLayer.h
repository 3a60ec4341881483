#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

class CDrawTool;
class GR_ColoredBezierPath2d;
class GR_Layer;

// What committing a shape tool's strokes did: the new layer (null when none was made) and
// whether a selection was cleared for it, so that the caller redraws the canvas objects.
struct DT_StrokeLayerResult {
    GR_Layer* layer = nullptr;
    bool selectionCleared = false;
};

// Adds the paths, one stroke each, as a new top layer of the given code to the current vector
// drawing of the tool's vector context, made in an empty cell, and shows it with the context's
// new-layer options applied. One undo step: under the label, or under "IDS_DT_CREATE_DRAWING"
// when the drawing was made for it; it brings back the
// selection that the commit cleared. The paths are deleted whatever happens and the list is
// emptied. Without a vector context, or when no layer results, nothing is recorded.
DT_StrokeLayerResult DT_AddStrokeLayer(CDrawTool& tool, std::vector<GR_ColoredBezierPath2d*>& paths,
                                       std::int16_t layerCode, const UT_String& label);
