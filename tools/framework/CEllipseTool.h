#pragma once
#include "tools/framework/CDrawTool.h"

// Draws ellipses.
// Declared with what the tool manager asks of it: capabilities and whether it works on a
// locked drawing; its gestures come with the tool itself.
class CEllipseTool : public CDrawTool {
public:
    explicit CEllipseTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
