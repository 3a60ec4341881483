#pragma once
#include "tools/framework/CDrawTool.h"

// Takes the colour, line style or pen of what lies under the pointer.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_PickTool : public CDrawTool {
public:
    explicit DT_PickTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] bool WorksOnLockedDrawing() const override { return true; }
};
