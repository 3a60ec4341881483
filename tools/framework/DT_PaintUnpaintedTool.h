#pragma once
#include "tools/framework/CDrawTool.h"

// Fills only the regions that have no fill yet.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_PaintUnpaintedTool : public CDrawTool {
public:
    explicit DT_PaintUnpaintedTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
