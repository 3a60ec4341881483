#pragma once
#include "geometry/GR_BoundingBox.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>

class AS_DopeSheetDrawingObj;
class CDopeSheetObj;
class GR_DrawingObj;
class GR_RendererAdaptor;
class VS_Canvas;

// What a drawing picture shows: the box of scene units framed and the drawing view's field.
struct MMX_DrawingFraming {
    GR_BoundingBox box;
    std::int32_t field = 0;
};

// The framing of a drawing picture. With camera framing (and the configuration's camera
// framing flag on): a box of 5000 units across the longer side of the scene's current camera
// (else its default camera; a 5000-unit square without either), shaped like the camera, the
// field its height. Otherwise the drawing's own bounds, grown by 100 units on every side with
// the margin, the field their larger side (0 for an empty box). The field is rounded up.
[[nodiscard]] MMX_DrawingFraming MMX_FrameDrawing(const GR_DrawingObj* drawing, const CDopeSheetObj* scene,
                                                  bool cameraFraming, bool margin);

// Renders one drawing of a scene into the whole viewport of a canvas through a drawing view
// framed by MMX_FrameDrawing, centred on the box, on the background colour as given, with the
// scene's palettes. A null drawing leaves the background only. Answers false when the canvas
// frame cannot begin.
bool MMX_RenderDrawingToCanvas(const GR_DrawingObj* drawing, const CDopeSheetObj* scene, VS_Canvas& canvas,
                               CM_ColorRGBA background, GR_RendererAdaptor* renderer, bool cameraFraming,
                               bool margin);

// The same for a drawing of a drawing level, read from its file on first use. Without a
// drawing object, or when it yields no drawing, the canvas is only cleared to the background
// colour it already has; the given background is not taken then.
bool MMX_RenderDrawingToCanvas(AS_DopeSheetDrawingObj* drawing, const CDopeSheetObj* scene, VS_Canvas& canvas,
                               CM_ColorRGBA background, GR_RendererAdaptor* renderer, bool cameraFraming,
                               bool margin);
