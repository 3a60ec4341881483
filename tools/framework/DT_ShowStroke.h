#pragma once

class GR_GraphicOps;

// The overlay that shows the strokes of the current drawing while the drawing tools' show
// strokes switch is on: every stroke as a thin line, with marks where line art leaves gaps.
// The drawing tool manager makes one on the first draw, binds it to the rendering context it
// draws into, and drops it when the cell, the scene or the drawing changes. This one keeps
// its binding and draws nothing yet.
class DT_ShowStroke {
public:
    DT_ShowStroke() = default;
    DT_ShowStroke(const DT_ShowStroke&) = delete;
    DT_ShowStroke& operator=(const DT_ShowStroke&) = delete;
    virtual ~DT_ShowStroke() = default;

    // The rendering context whose drawing the overlay shows (not owned).
    void Bind(GR_GraphicOps* context) noexcept { m_context = context; }
    [[nodiscard]] GR_GraphicOps* GetContext() const noexcept { return m_context; }
    // Draws the overlay into the context: every stroke, or only those not painted on both
    // sides; the marks of every contour, or only of those not fully painted. True when the
    // overlay was drawn.
    virtual bool Draw(GR_GraphicOps& context, bool drawAllStrokes, bool markAllContours);

private:
    GR_GraphicOps* m_context = nullptr;
};
