#pragma once
#include "tools/framework/CDrawTool.h"

// Closes gaps between strokes with invisible lines.
// Declared with what the tool manager asks of it: capabilities and whether it works on a
// locked drawing; its gestures come with the tool itself.
class DT_CloseGapTool : public CDrawTool {
public:
    explicit DT_CloseGapTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
