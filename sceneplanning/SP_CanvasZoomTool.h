#pragma once
#include "sceneplanning/SP_CanvasTool.h"

#include <cstdint>

class VL_View;

// The zoom tool of the scene views (tool 9): a click zooms in one step about the pointer (out
// with Alt, at once on an Alt press), a drag of more than 24 pixels zooms to the dragged
// rectangle. It changes the view only.
class SP_CanvasZoomTool : public SP_CanvasTool {
public:
    static constexpr int kZoomOutCursor = 43;
    static constexpr int kZoomInCursor = 44;
    // A release farther than this from the press (either direction, pixels) zooms to the rectangle.
    static constexpr std::int32_t kClickSlop = 24;
    // Below this in both directions the rubber band is grey: a release there zooms one step.
    static constexpr std::int32_t kRectangleSide = 25;
    // Rubber band colours, packed with red in the low byte.
    static constexpr std::uint32_t kRectangleColor = 0x000000;
    static constexpr std::uint32_t kStepColor = 0xA0A0A0;

    [[nodiscard]] int GetCursorId(SP_ToolContext& ctx, UT_Point position) override;
    void OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position, float pressure) override;
    void OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) override;
    void OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions, const float* pressures,
                       std::int32_t count) override;
    void OnPointerDoubleClick(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) override;
    void OnPointerKind4(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    bool OnKeyPress(SP_ToolContext& ctx, int key, bool autoRepeat) override;
    void DrawOverlay(GR_GraphicOps& context) override;
    [[nodiscard]] bool IsBusy() override { return m_pressed; }
    void CancelGesture(SP_ToolContext& ctx) override { OnPointerRelease(ctx, m_lastButtons, m_lastPosition); }

    // The rubber band's colour for the rectangle dragged so far.
    [[nodiscard]] std::uint32_t GetRubberBandColor() const noexcept;
    [[nodiscard]] bool IsPressed() const noexcept { return m_pressed; }

protected:
    // Whether Alt is held now.
    [[nodiscard]] virtual bool IsAltHeld() const;

private:
    int m_cursorId = kZoomInCursor;
    bool m_pressed = false;
    bool m_done = false;
    UT_Point m_pressPosition{0, 0};
    UT_Point m_corner{0, 0};
    UT_Point m_lastPosition{0, 0};
    VL_View* m_view = nullptr;
    PL_KeyModifiers m_lastButtons;
};
