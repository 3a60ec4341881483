#pragma once
#include "tools/framework/CDrawTool.h"

#include "platform/UT_Point.h"

#include <vector>

// The brush: a drag becomes one stroke of the pen style in a new top layer of the current
// drawing (made in an empty cell), recorded as one undo step.
class CFreehandTool : public CDrawTool {
public:
    // The layer kind of a brush layer.
    static constexpr std::int16_t kBrushLayerKind = 0;
    // The line kind the stroke is drawn with.
    static constexpr std::uint8_t kLineKind = 4;

    explicit CFreehandTool(DT_ToolContext* context) : CDrawTool(context) {}

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void Reset() override { m_points.clear(); }
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    // The cross.
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;

    // The points of the drag under way, canvas pixels.
    [[nodiscard]] const std::vector<UT_Point>& GetPoints() const noexcept { return m_points; }

private:
    void Commit();

    std::vector<UT_Point> m_points;
};
