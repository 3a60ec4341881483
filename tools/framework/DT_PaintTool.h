#pragma once
#include "tools/framework/CDrawTool.h"

// Fills regions and colours lines with the current colour.
// Declared with what the tool manager asks of it: capabilities and whether it works on a
// locked drawing; its gestures come with the tool itself.
class DT_PaintTool : public CDrawTool {
public:
    explicit DT_PaintTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
