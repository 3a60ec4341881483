#pragma once
#include "tools/framework/DT_CanvasTool.h"

// Moves the view (the hand). Declared with what the tool manager asks of it; its gestures come with the
// tool itself.
class DT_CanvasMoveTool : public DT_CanvasTool {
public:
    explicit DT_CanvasMoveTool(DT_ToolContext* context) : DT_CanvasTool(context) {}
};
