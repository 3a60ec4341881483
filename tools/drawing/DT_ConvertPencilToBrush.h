#pragma once

class CPenStyle;
class DT_VectorToolContext;

// Whether the context's drawing may be edited and its selection holds a stroke drawn as a
// line (line kind 3 or 4).
[[nodiscard]] bool DT_CanConvertPencilToBrush(DT_VectorToolContext& context);

// Turns the selected lines (kinds 3 and 4) of the context's current drawing into brush shapes
// (DT_ConvertPencilLines; the conversion of a whole drawing is DT_ConvertDrawingPencilToBrush):
// the lines of one colour of one layer are rasterised with their own thickness (one drawing
// unit to one pixel, laid on the 2048-pixel grid) and traced back into filled outlines, which
// go into a new layer of code 2 directly after the source layer (the highest colour id
// nearest it); the source lines become line kind 0 so that the fills they bound stay. One
// undo step "Convert Pencil Lines to Brush" (fitting tolerance: the pen's smoothing); the
// new layers join the selection. Nothing on a locked drawing or without such a line.
void DT_ConvertPencilToBrush(DT_VectorToolContext& context, const CPenStyle& pen);
