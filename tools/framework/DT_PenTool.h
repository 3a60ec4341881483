#pragma once
#include "tools/framework/CDrawTool.h"

// Draws Bezier curves point by point.
// Declared with what the tool manager asks of it: capabilities and whether it works on a
// locked drawing; its gestures come with the tool itself.
class DT_PenTool : public CDrawTool {
public:
    explicit DT_PenTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
