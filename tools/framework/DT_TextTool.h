#pragma once
#include "tools/framework/CDrawTool.h"

// Creates and edits the text layers of the drawing.
// The tool manager asks it what it takes part in and whether it works on a locked drawing.
class DT_TextTool : public CDrawTool {
public:
    explicit DT_TextTool(DT_ToolContext* context) : CDrawTool(context) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(kEditsSelection, mask);
    }
    // Whether a text is being typed; the manager then gives it the keyboard.
    [[nodiscard]] bool IsEditingText() const noexcept { return false; }
    // Whether the key was used.
    bool OnTextKey(PL_KeyCode /*key*/, bool /*autoRepeat*/, const UT_String& /*text*/) { return false; }
};
