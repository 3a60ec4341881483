#pragma once
#include "tools/framework/CDrawTool.h"

// Edits the points and curves of strokes and the contours they bound.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_ContourEditingTool : public CDrawTool {
public:
    explicit DT_ContourEditingTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(kDeletes | kSmooths | kEditsSelection, mask);
    }
};
