#pragma once
#include "tools/framework/CDrawTool.h"

// Closes gaps between strokes with invisible lines.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_CloseGapTool : public CDrawTool {
public:
    explicit DT_CloseGapTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
