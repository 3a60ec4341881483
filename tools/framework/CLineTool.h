#pragma once
#include "tools/framework/CDrawTool.h"

// Draws straight lines.
// Declared with what the tool manager asks of it: capabilities and whether it works on a
// locked drawing; its gestures come with the tool itself.
class CLineTool : public CDrawTool {
public:
    explicit CLineTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
