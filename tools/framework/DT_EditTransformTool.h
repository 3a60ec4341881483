#pragma once
#include "tools/framework/CDrawTool.h"

// Moves, scales and rotates the texture and gradient mappings of fills; its clipboard
// carries mappings.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_EditTransformTool : public CDrawTool {
public:
    explicit DT_EditTransformTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(kClipboard | kEditsSelection, mask);
    }
    [[nodiscard]] UT_String GetClipboardFormat() const override { return u"Marblequiller Texture Mapping 1.0"; }
};
