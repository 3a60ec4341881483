#pragma once
#include "tools/drawing/DT_BasePaintTool.h"

// Takes the fill out of the region under the pointer, or hides the line under it.
class DT_UnpaintTool : public DT_BasePaintTool {
public:
    explicit DT_UnpaintTool(DT_ToolContext* context) : DT_BasePaintTool(Mode::kUnpaint, context) {}
};
