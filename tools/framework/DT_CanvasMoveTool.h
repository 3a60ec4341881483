#pragma once
#include "tools/framework/DT_CanvasTool.h"

// The hand: a drag pans the view. While dragging the panned view is only drawn; the view's
// pan changes at the release, by the camera-plane distance from the press to the release point.
class DT_CanvasMoveTool : public DT_CanvasTool {
public:
    // Cursors: the closed hand while pressed, the open one otherwise.
    static constexpr std::int32_t kClosedHandCursor = 11;
    static constexpr std::int32_t kOpenHandCursor = 12;

    explicit DT_CanvasMoveTool(DT_ToolContext* context) : DT_CanvasTool(context) {}

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;
};
