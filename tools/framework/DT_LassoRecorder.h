#pragma once
#include "tools/framework/DT_BezierPathRecorder.h"

class GR_BezierPath2d;

// Records a free-hand lasso: the press point and every later point that differs from the one
// before it; End closes it on the start point. Its conversions to drawing-space paths read only
// the recorded points, so they serve a rectangle recorder's points as well.
class DT_LassoRecorder : public DT_BezierPathRecorder {
public:
    // The fitting tolerance of the stroke tool, in screen pixels.
    static constexpr double kStrokeTolerance = 2.0;

    void DrawFeedback(GR_GraphicOps& ops, DT_OverlayWindow* overlay) override;
    void Begin(UT_Point point) override;
    // Appends each point unless it equals the last one; every point of the batch counts as
    // new for the next feedback, skipped ones included.
    void Add(const UT_Point* points, std::int32_t count) override;
    // Closes the lasso on the start point (unless the last point already is it); the point
    // itself is not used.
    void End(UT_Point point) override;

    // The path becomes the polyline of the points in drawing coordinates, every point an anchor.
    static void ToModelPath(const GR_GraphicOps& ops, const std::vector<UT_Point>& points, GR_BezierPath2d& path);
    void ToModelPath(const GR_GraphicOps& ops, GR_BezierPath2d& path) const { ToModelPath(ops, m_points, path); }
    // The polyline fitted with cubic curves; the tolerance is in screen pixels.
    void ToFittedPath(const GR_GraphicOps& ops, double tolerance, GR_BezierPath2d& path) const;

    [[nodiscard]] std::int32_t GetNewPointCount() const noexcept { return m_newPoints; }

private:
    void Append(UT_Point point);

    std::int32_t m_newPoints = 0;  // added since the feedback was last drawn
};
