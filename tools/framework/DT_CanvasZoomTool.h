#pragma once
#include "tools/framework/DT_CanvasTool.h"

// Zooms the view. Declared with what the tool manager asks of it; its gestures come with the
// tool itself.
class DT_CanvasZoomTool : public DT_CanvasTool {
public:
    explicit DT_CanvasZoomTool(DT_ToolContext* context) : DT_CanvasTool(context) {}
};
