#pragma once
#include "tools/framework/CDrawTool.h"

// Takes the fill out of regions.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_UnpaintTool : public CDrawTool {
public:
    explicit DT_UnpaintTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
