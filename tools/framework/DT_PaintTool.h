#pragma once
#include "tools/framework/CDrawTool.h"

// Fills regions and colours lines with the current colour.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_PaintTool : public CDrawTool {
public:
    explicit DT_PaintTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
