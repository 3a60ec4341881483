#pragma once
#include "tools/framework/DT_CanvasTool.h"

// Turns the view. Declared with what the tool manager asks of it; its gestures come with the
// tool itself.
class DT_CanvasRotateTool : public DT_CanvasTool {
public:
    explicit DT_CanvasRotateTool(DT_ToolContext* context) : DT_CanvasTool(context) {}
};
