#pragma once
#include "tools/drawing/DT_BasePaintTool.h"

// The paint bucket: fills the region under the pointer, or recolours the line, with the
// current colour.
class DT_PaintTool : public DT_BasePaintTool {
public:
    explicit DT_PaintTool(DT_ToolContext* context) : DT_BasePaintTool(Mode::kPaint, context) {}
};
