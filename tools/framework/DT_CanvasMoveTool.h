#pragma once
#include "tools/framework/DT_CanvasTool.h"

// Moves the view (the hand).
class DT_CanvasMoveTool : public DT_CanvasTool {
public:
    explicit DT_CanvasMoveTool(DT_ToolContext* context) : DT_CanvasTool(context) {}
};
