#pragma once
#include "tools/framework/CDrawTool.h"

class DT_DrawingSelection;

// Picks, frames and drags selections of the current drawing's contours, strokes and text
// layers. The selection it edits is the manager's (not owned).
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_SelectTool : public CDrawTool {
public:
    DT_SelectTool(DT_DrawingSelection* selection, DT_ToolContext* context) : CDrawTool(context), m_selection(selection) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(kDeletes | kSmooths | kClipboard | kEditsSelection | kArranges, mask);
    }
    [[nodiscard]] bool WorksOnLockedDrawing() const override { return true; }
    [[nodiscard]] DT_DrawingSelection* GetSelection() const noexcept { return m_selection; }

private:
    DT_DrawingSelection* m_selection = nullptr;
};
