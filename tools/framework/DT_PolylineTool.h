#pragma once
#include "tools/framework/CDrawTool.h"

// Draws lines through clicked points.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_PolylineTool : public CDrawTool {
public:
    explicit DT_PolylineTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
