#pragma once
#include "tools/framework/CDrawTool.h"

// Takes the fill out of regions.
// Declared with what the tool manager asks of it: capabilities and whether it works on a
// locked drawing; its gestures come with the tool itself.
class DT_UnpaintTool : public CDrawTool {
public:
    explicit DT_UnpaintTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
