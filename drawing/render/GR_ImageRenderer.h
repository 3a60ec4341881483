#pragma once
#include "platform/CM_ColorRGBA.h"

class BM_KwyBitmap;
class GR_GraphicOps;

// Draws bitmap drawings: a bitmap of w by h pixels is a textured rectangle 5000 model units
// wide centred on the origin, (-2500, -2500 h / w) to (2500, 2500 h / w) at z 0 (a width of 0
// counts as 1). Its texture is kept in the texture registry under the key of the bitmap's
// canvas hook, which the first rendering gives the bitmap. Draws into the canvas of the
// context it is given, nothing without one. Holds no state.
class GR_ImageRenderer {
public:
    static constexpr float kDrawingWidth = 5000.0f;

    void Render(GR_GraphicOps& ops, BM_KwyBitmap* bitmap);
    // The outline of the rectangle in the colour: a closed line strip of five points.
    void RenderFrame(GR_GraphicOps& ops, BM_KwyBitmap* bitmap, CM_ColorRGBA color);
};
