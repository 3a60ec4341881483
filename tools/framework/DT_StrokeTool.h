#pragma once
#include "tools/framework/CDrawTool.h"

#include <cstdint>

// Draws pencil lines (mode 0) or invisible lines (mode 1).
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_StrokeTool : public CDrawTool {
public:
    DT_StrokeTool(std::int32_t mode, DT_ToolContext* context) : CDrawTool(context), m_mode(mode) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] std::int32_t GetMode() const noexcept { return m_mode; }

private:
    std::int32_t m_mode = 0;
};
