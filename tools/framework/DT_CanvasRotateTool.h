#pragma once
#include "tools/framework/DT_CanvasTool.h"

// Turns the view.
class DT_CanvasRotateTool : public DT_CanvasTool {
public:
    explicit DT_CanvasRotateTool(DT_ToolContext* context) : DT_CanvasTool(context) {}
};
