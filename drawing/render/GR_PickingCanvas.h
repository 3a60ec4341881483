#pragma once
#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_PickingColorTransform.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>

class GR_GraphicOps;
class VS_Canvas;

// Runs a picking pass on a canvas: between Begin and End the context draws every pickable
// object in its own flat colour (through the owned picking transform) with antialiasing and
// blending off on a black background; PickAt then reads the colour under a pixel back and
// answers its object, searching outward in square rings when the pixel shows nothing.
// Objects answered stay valid until the next pass (or destruction).
class GR_PickingCanvas {
public:
    GR_PickingCanvas() = default;
    GR_PickingCanvas(const GR_PickingCanvas&) = delete;
    GR_PickingCanvas& operator=(const GR_PickingCanvas&) = delete;
    virtual ~GR_PickingCanvas();

    // False (canvas state restored, nothing kept) when the canvas cannot begin a frame.
    bool Begin(VS_Canvas* canvas, GR_GraphicOps* context);
    void End();
    // Picks on the image already on the canvas, without drawing.
    bool BeginOnCurrentImage(VS_Canvas* canvas, GR_GraphicOps* context);
    // The object at (x, y) or, within the radius, the nearest ring's first; null for none.
    // Row 0 is never read.
    [[nodiscard]] GR_PickableObj* PickAt(std::int32_t x, std::int32_t y, std::int32_t radius) const;
    // Forgets the image, the canvas and the context (which gets its previous canvas back).
    void Reset();
    // True when no frame was drawn on the canvas since the last End.
    [[nodiscard]] bool IsUpToDate(const VS_Canvas* canvas) const;

    [[nodiscard]] GR_PickingColorTransform& GetColorTransform() noexcept { return m_transform; }
    [[nodiscard]] bool IsPassOpen() const noexcept { return m_passOpen; }
    [[nodiscard]] bool IsImageValid() const noexcept { return m_imageValid; }

private:
    void RestoreCanvasOptions();
    [[nodiscard]] GR_PickableObj* PickPixel(std::int32_t x, std::int32_t y) const;

    GR_PickingColorTransform m_transform;
    GR_GraphicOpsColorTransform* m_previousTransform = nullptr;
    VS_Canvas* m_canvas = nullptr;
    GR_GraphicOps* m_context = nullptr;
    GR_CanvasBinding m_binding;
    CM_ColorRGBA m_clearColor{0, 0, 0, 255};
    bool m_antialiasing = false;
    bool m_blending = false;
    std::int32_t m_height = 0;
    std::int32_t m_width = 0;
    std::int32_t m_frameCount = -1;
    bool m_imageValid = false;
    bool m_passOpen = false;
};
