#pragma once
#include "tools/framework/CDrawTool.h"

// Draws brush strokes along the pointer's path.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class CFreehandTool : public CDrawTool {
public:
    explicit CFreehandTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
