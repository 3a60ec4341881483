#pragma once
#include "tools/framework/CDrawTool.h"

#include "drawing/GR_LineStyle.h"
#include "geometry/GR_BezierPath2d.h"

#include <cstdint>

class GR_GraphicOps;

// The pencil: a line of constant width in the pen style. A drag records the pointer path as
// a polyline in drawing coordinates and paints each new piece at once over the picture on
// screen; the release fits cubic curves through it and adds them as one stroke in a new top
// layer of the current drawing, as one undo step. Idle while the captured path is empty.
class DT_PenTool : public CDrawTool {
public:
    // The layer code of a pencil layer.
    static constexpr std::int16_t kPencilLayerKind = 3;
    // The pencil cursor of the tool cursor table.
    static constexpr std::int32_t kPencilCursor = 18;
    // The fitting tolerance never falls below this, in drawing units.
    static constexpr double kMinimumTolerance = 1.0;

    explicit DT_PenTool(DT_ToolContext* context) : CDrawTool(context) {}
    ~DT_PenTool() override { Reset(); }

    // Starts the path at the press point and takes the pen's line style.
    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    // Appends the points that differ from the last one and paints the new piece.
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    // Commits a path of two points or more; the release point itself is not added.
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    // Drops the gesture: empty path, default line style.
    void Reset() override;
    // The whole captured path, during a gesture.
    void DrawFeedback(GR_GraphicOps& ops) override;
    [[nodiscard]] std::int32_t GetCursorId(UT_Point /*point*/) override { return kPencilCursor; }

    // The fitting tolerance in drawing units: max(1, smoothing / tessellation scale).
    [[nodiscard]] static double FitTolerance(std::int32_t smoothing, const GR_GraphicOps& ops);

    [[nodiscard]] const GR_BezierPath2d& GetCapturedPath() const noexcept { return m_path; }
    [[nodiscard]] const GR_LineStyle& GetLineStyle() const noexcept { return m_lineStyle; }

private:
    // Draws the piece on the front image: a frame begun from a copy of it, then presented.
    void DrawPiece(const GR_BezierPath2d& piece);
    void Commit();

    GR_BezierPath2d m_path;
    GR_LineStyle m_lineStyle;
};
