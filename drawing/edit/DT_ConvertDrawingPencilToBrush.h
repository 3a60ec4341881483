#pragma once
#include "geometry/GR_BoundingBox.h"
#include "platform/UT_UniqueId.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

class GR_DrawingAccess;
class GR_GraphicOps;
class GR_Layer;
class GR_VectorDrawingObj;
class GR_VectorStroke;
class VS_VectorizationCanvas;

// The pencil lines of a drawing that a conversion to brush shapes takes, borrowed from it.
struct DT_PencilLines {
    // Per source layer (in layer order) its lines by colour id, ascending.
    std::vector<std::pair<GR_Layer*, std::map<UT_UniqueId, std::vector<GR_VectorStroke*>>>> groups;
    // The union of the lines' boxes, each grown by three times its line's thickness.
    GR_BoundingBox box;
};

// Whether the stroke is drawn as a line (line kind 3 or 4).
[[nodiscard]] bool DT_IsPencilLine(const GR_VectorStroke& stroke);

// The lines of the drawing that keep accepts.
[[nodiscard]] DT_PencilLines DT_CollectPencilLines(const GR_VectorDrawingObj& drawing,
                                                   const std::function<bool(const GR_VectorStroke*)>& keep);

// Turns the lines into brush shapes inside a change the caller has begun on the access: the
// lines of one colour of one layer are rasterised on the canvas with their own thickness (one
// drawing unit to one pixel, laid on the 2048-pixel grid, whatever the view of ops) and traced
// back into filled outlines (fitting tolerance: the smoothing), which go into a new layer of
// code 2 directly after the source layer (the highest colour id nearest it); the source lines
// become line kind 0 so that the fills they bound stay. The new layers are appended to
// targets, the ones that stay empty included.
void DT_ConvertPencilLines(const DT_PencilLines& lines, const GR_GraphicOps& ops, VS_VectorizationCanvas& canvas,
                           GR_DrawingAccess& access, double smoothing, std::vector<GR_Layer*>& targets);

// The conversion over every line of the drawing, through the given access (bound to the
// drawing) and rendering context, on a canvas of its own, as one change without undo and
// without selection, at the smallest fitting tolerance. For importers.
void DT_ConvertDrawingPencilToBrush(GR_VectorDrawingObj& drawing, const GR_GraphicOps& ops, GR_DrawingAccess& access);
