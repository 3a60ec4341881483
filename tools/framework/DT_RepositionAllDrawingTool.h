#pragma once
#include "tools/framework/CDrawTool.h"

// Moves the whole drawing, every layer and text layer together.
// Declared with what the tool manager asks of it: capabilities and whether it works on a
// locked drawing; its gestures come with the tool itself.
class DT_RepositionAllDrawingTool : public CDrawTool {
public:
    explicit DT_RepositionAllDrawingTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
