#pragma once
#include "tools/framework/CDrawTool.h"

// Common base of the tools that move, zoom and turn the view rather than the drawing: view
// tools, which work on locked drawings too.
class DT_CanvasTool : public CDrawTool {
public:
    explicit DT_CanvasTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] bool Supports(std::uint32_t mask) const override { return HasCapabilities(kViewTool, mask); }
    [[nodiscard]] bool WorksOnLockedDrawing() const override { return true; }
};
