#pragma once
#include "tools/framework/CDrawTool.h"

// Fills only the regions that have no fill yet.
// Declared with what the tool manager asks of it: capabilities and whether it works on a
// locked drawing; its gestures come with the tool itself.
class DT_PaintUnpaintedTool : public CDrawTool {
public:
    explicit DT_PaintUnpaintedTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
