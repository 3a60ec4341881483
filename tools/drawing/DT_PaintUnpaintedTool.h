#pragma once
#include "tools/drawing/DT_PaintTool.h"
#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_BezierPathRecorder.h"

#include "geometry/GR_Point2d.h"

#include <cstdint>
#include <memory>

class GR_BezierPath2d;
class GR_Contour;

// Paints, with the current colour, every region of the current drawing that has no fill yet
// and that a rubber rectangle (or, with Alt held at the press, a lasso) touches: the regions
// the gesture crosses or holds, and the region that holds the whole gesture. The regions are
// found on a scratch copy whose one layer holds the strokes of every layer, so a region may be
// bounded by strokes of several layers; each is then painted in the real drawing by the paint
// bucket at a point inside it, never closing gaps. One undo step per gesture.
class DT_PaintUnpaintedTool : public CDrawTool {
public:
    static constexpr std::int32_t kLassoCursor = 48;
    static constexpr std::int32_t kRectangleCursor = 26;

    explicit DT_PaintUnpaintedTool(DT_ToolContext* context) : CDrawTool(context), m_painter(context) {}
    ~DT_PaintUnpaintedTool() override = default;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void Reset() override { m_recorder.reset(); }
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;

    // Paints the unpainted regions that the closed path (drawing coordinates) touches.
    void PaintUnpaintedInPath(const GR_BezierPath2d& path);
    // A point inside the region: the middle of the first two crossings of a line laid across
    // the middle of its box with its strokes and those of its holes; (0, 0) when there are
    // fewer than two.
    [[nodiscard]] static GR_Point2d InteriorPoint(const GR_Contour& contour);

    [[nodiscard]] bool IsRecording() const noexcept { return m_recorder != nullptr; }
    [[nodiscard]] bool IsRecordingLasso() const noexcept { return m_recorder != nullptr && m_lasso; }

private:
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
    bool m_lasso = false;
    DT_PaintTool m_painter;  // paints each region as the paint bucket does
};
