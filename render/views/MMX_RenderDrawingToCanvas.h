#pragma once
#include "platform/CM_ColorRGBA.h"

class CDopeSheetObj;
class GR_DrawingObj;
class GR_RendererAdaptor;
class VS_Canvas;

// Renders one drawing of a scene into the whole viewport of a canvas, centred, through a
// drawing view: on the background colour as given, with the scene's palettes. With camera
// framing the field shown is the width of the scene's current camera (the drawing field
// without one); the margin widens it by a tenth. A null drawing leaves the background only.
// Answers false when the canvas frame cannot begin.
bool MMX_RenderDrawingToCanvas(const GR_DrawingObj* drawing, const CDopeSheetObj* scene, VS_Canvas& canvas,
                               CM_ColorRGBA background, GR_RendererAdaptor* renderer, bool cameraFraming,
                               bool margin);
