#pragma once
#include "drawing/render/GR_GraphicOps.h"

#include <cstdint>
#include <memory>

class DT_ToolContext;
class GR_ManipulableObj;
class GR_PickingCanvas;

// The tools' picking: a picking canvas made on first use and a copy of the rendering context
// it draws with. One pass: Begin, RenderDrawing (and whatever else is pickable), End, then
// PickAt; Reset forgets the pass. GUI thread only.
class DT_Picking {
public:
    // Pick radius in pixels.
    static constexpr std::int32_t kRadius = 5;

    DT_Picking();
    DT_Picking(const DT_Picking&) = delete;
    DT_Picking& operator=(const DT_Picking&) = delete;
    virtual ~DT_Picking();

    // Copies the context's rendering context and begins a pass on its canvas, drawing in the
    // part-picking mode (strokes, contours and text each pickable); false when the context has
    // no canvas or the pass cannot begin.
    bool Begin(DT_ToolContext& context);
    // Draws the context's current drawing, if any, in picking colours.
    virtual void RenderDrawing(DT_ToolContext& context);
    void End();
    // The manipulable object drawn within the radius (in pixels) of the point; none otherwise.
    [[nodiscard]] GR_ManipulableObj* PickAt(std::int32_t x, std::int32_t y, std::int32_t radius = kRadius) const;
    void Reset();
    void ReleaseCanvas();

    [[nodiscard]] GR_GraphicOps& GetRenderingContext() noexcept { return m_ops; }

private:
    // Declared before the canvas, so it outlives it: the canvas's binding and an open pass
    // give the context its own canvas and colour transform back when they are destroyed.
    GR_GraphicOps m_ops;
    std::unique_ptr<GR_PickingCanvas> m_canvas;
};
