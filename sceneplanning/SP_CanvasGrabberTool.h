#pragma once
#include "sceneplanning/SP_CanvasTool.h"

#include "geometry/GR_Point2d.h"

// The hand tool of the scene views (tool 8): a drag pans the view so that the grabbed point
// stays under the pointer, the arrow keys pan by a fixed step. It changes the view only.
class SP_CanvasGrabberTool : public SP_CanvasTool {
public:
    static constexpr int kOpenHandCursor = 12;
    static constexpr int kClosedHandCursor = 11;
    // The arrow keys' pan, in camera-plane units.
    static constexpr double kArrowStep = 0.25;

    [[nodiscard]] int GetCursorId(SP_ToolContext& /*ctx*/, UT_Point /*position*/) override { return m_cursorId; }
    void OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position, float pressure) override;
    void OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) override;
    void OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions, const float* pressures,
                       std::int32_t count) override;
    void OnPointerDoubleClick(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    void OnPointerKind4(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    bool OnKeyPress(SP_ToolContext& ctx, int key, bool autoRepeat) override;
    [[nodiscard]] bool IsBusy() override { return m_pressed; }
    void CancelGesture(SP_ToolContext& ctx) override { OnPointerRelease(ctx, m_lastButtons, m_lastPosition); }

private:
    int m_cursorId = kOpenHandCursor;
    GR_Point2d m_pressPoint;
    bool m_pressed = false;
    UT_Point m_lastPosition{0, 0};
    PL_KeyModifiers m_lastButtons;
};
