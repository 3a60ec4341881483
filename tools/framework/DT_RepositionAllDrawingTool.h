#pragma once
#include "tools/framework/CDrawTool.h"

// Moves the whole drawing, every layer and text layer together.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_RepositionAllDrawingTool : public CDrawTool {
public:
    explicit DT_RepositionAllDrawingTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};
