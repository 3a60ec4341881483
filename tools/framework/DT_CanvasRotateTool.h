#pragma once
#include "tools/framework/DT_CanvasTool.h"

#include <optional>

// Turns the view about the viewport centre: a drag previews the turn, the release makes it.
// The angle is the press point's direction from the centre minus the pointer's, in degrees; a
// point exactly at the centre has no direction, so such a gesture changes nothing. Shows an
// orientation indicator that turns with the view.
class DT_CanvasRotateTool : public DT_CanvasTool {
public:
    static constexpr std::int32_t kRotateCursor = 45;

    explicit DT_CanvasRotateTool(DT_ToolContext* context) : DT_CanvasTool(context) {}

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void DrawFeedback(GR_GraphicOps& ops) override { DrawViewOverlay(ops); }
    [[nodiscard]] std::int32_t GetCursorId(UT_Point /*point*/) override { return kRotateCursor; }
    // The orientation indicator, turned by the view's rotation.
    void DrawViewOverlay(GR_GraphicOps& ops) override;

    [[nodiscard]] UT_Point GetCentre() const noexcept { return m_centre; }

private:
    // The turn from the press point to the point, in degrees; none when either is the centre.
    [[nodiscard]] std::optional<double> AngleTo(UT_Point point) const;

    UT_Point m_centre;
};
