/*
 * Keeps a dragged rectangle as five outline points, rebuilt from the fixed start and the newest
 * corner whenever the pointer moves.
 */
#include "tools/framework/DT_RectRecorder.h"

#include "tools/framework/DT_OverlayWindow.h"

void DT_RectRecorder::SetCorner(UT_Point corner) {
    const UT_Point s = m_start;
    // With the start at (2, 3) and the corner at (10, 8) this gives (2, 3), (2, 8), (10, 8), (10,
    // 3), (2, 3).
    m_points = {s, UT_Point{s.x, corner.y}, corner, UT_Point{corner.x, s.y}, s};
}

void DT_RectRecorder::Begin(UT_Point point) {
    m_start = point;
    SetCorner(point);
}

void DT_RectRecorder::Add(const UT_Point* points, std::int32_t count) {
    if (points == nullptr || count <= 0) return;
    SetCorner(points[count - 1]);
}

void DT_RectRecorder::SetRectangle(UT_Point first, UT_Point second) {
    m_start = first;
    SetCorner(second);
}

void DT_RectRecorder::DrawFeedback(GR_GraphicOps& ops, DT_OverlayWindow* overlay) {
    if (m_points.empty()) return;
    if (overlay != nullptr) overlay->DrawRectangle(ops, m_points[0].x, m_points[0].y, m_points[2].x, m_points[1].y);
    m_drawn = m_points;
}
