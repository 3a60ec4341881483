#pragma once
#include "tools/framework/CDrawTool.h"

// Draws brush strokes along the pointer's path.
// Declared with what the tool manager asks of it: capabilities and whether it works on a
// locked drawing; its gestures come with the tool itself.
class CFreehandTool : public CDrawTool {
public:
    explicit CFreehandTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
