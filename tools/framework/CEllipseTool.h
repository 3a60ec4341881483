#pragma once
#include "tools/framework/CDrawTool.h"

// Draws ellipses.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class CEllipseTool : public CDrawTool {
public:
    explicit CEllipseTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
