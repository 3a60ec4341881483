#pragma once
#include "tools/framework/CDrawTool.h"

// Draws rectangles.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_RectTool : public CDrawTool {
public:
    explicit DT_RectTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
