#pragma once
#include "tools/framework/CDrawTool.h"

// Deforms a selection through a lattice of control points.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_LatticeTool : public CDrawTool {
public:
    explicit DT_LatticeTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(kEditsSelection, mask);
    }
};
