#pragma once
#include "tools/framework/CDrawTool.h"

class DT_OverlayWindow;
class VL_View;

// Common base of the tools that move, zoom and turn the view rather than the drawing: view
// tools, which work on locked drawings and in every tool context and never change a drawing.
// They act on the view projection of the manager's active canvas view (a context without a
// manager: the view of its rendering context).
class DT_CanvasTool : public CDrawTool {
public:
    explicit DT_CanvasTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override { m_pressed = false; }
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] bool Supports(std::uint32_t mask) const override { return HasCapabilities(kViewTool, mask); }
    [[nodiscard]] bool WorksOnLockedDrawing() const override { return true; }

    // The tool's own drawing over a live view (the base draws nothing).
    virtual void DrawViewOverlay(GR_GraphicOps& /*ops*/) {}
    // One frame of every canvas object of the context with this tool's view overlay on top,
    // drawn through the given context; nothing without a canvas object list.
    void DrawView(GR_GraphicOps& ops);

    [[nodiscard]] bool IsPressed() const noexcept { return m_pressed; }
    [[nodiscard]] UT_Point GetPressPoint() const noexcept { return m_pressPoint; }

protected:
    // The view projection the tool acts on; null when there is none.
    [[nodiscard]] VL_View* GetActiveView() const;
    // Has the view's widget repainted (nothing without a canvas object list).
    void Repaint() const;

    bool m_pressed = false;
    UT_Point m_pressPoint;
};
