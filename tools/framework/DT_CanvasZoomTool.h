#pragma once
#include "tools/framework/DT_CanvasTool.h"

// Zooms the view.
class DT_CanvasZoomTool : public DT_CanvasTool {
public:
    explicit DT_CanvasZoomTool(DT_ToolContext* context) : DT_CanvasTool(context) {}
};
