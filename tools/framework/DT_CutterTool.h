#pragma once
#include "tools/framework/CDrawTool.h"

// Cuts out the graphics inside a lasso or rectangle as a selection of its own.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_CutterTool : public CDrawTool {
public:
    explicit DT_CutterTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(kDeletes | kClipboard | kEditsSelection, mask);
    }
};
