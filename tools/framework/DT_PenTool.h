#pragma once
#include "tools/framework/CDrawTool.h"

// Draws Bezier curves point by point.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_PenTool : public CDrawTool {
public:
    explicit DT_PenTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
