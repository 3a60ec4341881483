#pragma once
#include "platform/UT_Point.h"

#include <cstdint>
#include <vector>

class DT_OverlayWindow;
class GR_GraphicOps;

// Collects the screen points of one press-drag-release gesture and draws its feedback over
// the canvas while it grows; the tool that made it reads the points after End. Lives from the
// tool's press to its release or reset. Points are canvas-widget pixels.
class DT_BezierPathRecorder {
public:
    DT_BezierPathRecorder() = default;
    DT_BezierPathRecorder(const DT_BezierPathRecorder&) = delete;
    DT_BezierPathRecorder& operator=(const DT_BezierPathRecorder&) = delete;
    virtual ~DT_BezierPathRecorder() = default;

    // Draws the gesture through the overlay (nothing without one).
    virtual void DrawFeedback(GR_GraphicOps& ops, DT_OverlayWindow* overlay) = 0;
    virtual void Begin(UT_Point /*point*/) {}
    // One drag batch of count points.
    virtual void Add(const UT_Point* /*points*/, std::int32_t /*count*/) {}
    virtual void End(UT_Point /*point*/) {}

    [[nodiscard]] UT_Point GetStartPoint() const noexcept { return m_start; }
    [[nodiscard]] const std::vector<UT_Point>& GetPoints() const noexcept { return m_points; }

protected:
    UT_Point m_start;
    std::vector<UT_Point> m_points;
};
