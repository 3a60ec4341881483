#pragma once
#include "tools/framework/CDrawTool.h"

// Draws straight lines.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class CLineTool : public CDrawTool {
public:
    explicit CLineTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
