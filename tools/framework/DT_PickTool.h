#pragma once
#include "tools/framework/CDrawTool.h"

#include <cstdint>

// The dropper: a press takes the colour of the filled region or the line under the pointer
// and makes it the current pen's colour, telling every pen-style observer (also when the
// colour was the pen's already). A texture, a text or empty canvas changes nothing. It only
// reads the drawing, so it works on locked drawings too.
class DT_PickTool : public CDrawTool {
public:
    // Cursor id of the tool cursor table.
    static constexpr std::int32_t kPickCursor = 25;

    explicit DT_PickTool(DT_ToolContext* context) : CDrawTool(context) {}

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] std::int32_t GetCursorId(UT_Point /*point*/) override { return kPickCursor; }
    [[nodiscard]] bool WorksOnLockedDrawing() const override { return true; }
};
