// Poly-lines as polygons: each visible segment becomes a rectangle along the segment with a
// round cap on the first and last segment and, at every inner point, the outer corner of the
// turn rounded by an arc. Overlapping segment polygons are united in coverage, never painted twice.
#include "render/software/SR_PolyLine.h"

#include "render/software/SR_RowMask.h"

#include <algorithm>
#include <cmath>

namespace {

using Point = SR_Polygon::Point;

// pi rounded to single precision the way the arc steps have always been computed
constexpr float kPi = 3.1415925f;

// A segment's outline: its four corners, the inner corner of a turn, and up to one arc at
// either end.
constexpr std::size_t kSegmentCorners = 5;
// The most room a segment's outline is given at once; a wider line's arcs grow it as they go.
constexpr std::size_t kMaxSegmentReserve = 1024;

// The arena's first block for each visible segment: a polygon with the lists of an outline of
// about a dozen points. More blocks follow when the segments need more.
constexpr std::size_t kArenaBytesPerSegment = 2048;

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point Neg(Point a) { return {-a.x, -a.y}; }
Point Scale(Point a, float s) { return {a.x * s, a.y * s}; }
float Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
Point Normalise(Point a) {
    const float len = std::sqrt(Dot(a, a));
    return len > 0.0f ? Scale(a, 1.0f / len) : a;
}
Point Side(Point from, Point to, float w) {
    const Point d = Normalise(Sub(to, from));
    return Scale(Point{-d.y, d.x}, w);
}

}  // namespace

SR_ArcStepper::SR_ArcStepper(float r) : radius(r) {
    const auto n = static_cast<std::int32_t>(r);
    if (n > 0) {
        steps = n;
        const float angle = kPi / static_cast<float>(n + 1);
        cosine = std::cos(angle);
        sine = std::sin(angle);
    } else {
        steps = 1;
        cosine = 0.0f;
        sine = 1.0f;
    }
}

void SR_ArcStepper::AddArc(SR_Polygon& polygon, Point centre, Point a, Point b) const {
    const float twoR = 2.0f * radius;
    if (!(twoR > 0.0f)) return;
    const float limit = Dot(a, b) / twoR;
    Point v = a;
    for (std::int32_t s = 0; s < steps; ++s) {
        v = {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
        if (Dot(v, a) / twoR > limit) polygon.AddPoint(centre.x + v.x, centre.y + v.y);
        else break;
    }
}

SR_PolyLine::SR_PolyLine(float halfWidth, std::unique_ptr<SR_Shader> shader)
    : SR_ShadedObject(std::move(shader)), m_halfWidth(halfWidth) {}

SR_PolyLine::~SR_PolyLine() { ReleasePrepared(); }

void SR_PolyLine::ReservePoints(std::size_t count) { m_points.reserve(count); }

void SR_PolyLine::AddPoint(Point point) {
    WidenRowsAt(point.y - m_halfWidth);
    WidenRowsAt(point.y + m_halfWidth);
    m_points.push_back(point);
}

bool SR_PolyLine::IsSegmentVisible(Point p, Point q, float height, float width) const {
    const float w = m_halfWidth;
    const float left = -w;
    const float right = width + w;
    const float top = -w;
    const float bottom = height + w;
    auto inside = [&](Point a) { return a.x >= left && a.x <= right && a.y >= top && a.y <= bottom; };
    if (inside(p) || inside(q)) return true;
    if ((p.x < left && q.x < left) || (p.x > right && q.x > right) || (p.y < top && q.y < top) ||
        (p.y > bottom && q.y > bottom)) {
        return false;
    }
    if (p.x == q.x || p.y == q.y) return true;
    const float slope = (q.y - p.y) / (q.x - p.x);
    const float intercept = p.y - slope * p.x;
    for (float x : {left, right}) {
        const float y = slope * x + intercept;
        if (y > top && y < bottom) return true;
    }
    for (float y : {top, bottom}) {
        const float x = (y - intercept) / slope;
        if (x >= left && x <= right) return true;
    }
    return false;
}

bool SR_PolyLine::Prepare(std::int32_t height, std::int32_t width, const SR_RenderOptions& options) {
    ReleasePrepared();
    if (m_minRow > m_maxRow || m_minRow >= height || m_maxRow < 0) return false;
    const SR_ArcStepper arc(m_halfWidth);
    const float w = m_halfWidth;
    const std::size_t count = m_points.size();
    const std::size_t segmentPoints =
        std::min(kSegmentCorners + 2 * static_cast<std::size_t>(arc.steps), kMaxSegmentReserve);
    const auto visible = [&](std::size_t k) {
        return IsSegmentVisible(m_points[k], m_points[k + 1], static_cast<float>(height), static_cast<float>(width));
    };
    std::size_t visibleCount = 0;
    for (std::size_t k = 0; k + 1 < count; ++k) visibleCount += visible(k) ? 1 : 0;
    if (visibleCount == 0) return false;
    // each segment's polygon and lists side by side, in the order the rows visit them
    m_arena.emplace(visibleCount * kArenaBytesPerSegment);
    std::pmr::polymorphic_allocator<SR_Polygon> allocator(&*m_arena);
    m_segments.reserve(visibleCount);
    m_polygons.reserve(visibleCount);
    m_polygonRows.reserve(visibleCount);
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const Point p0 = m_points[k];
        const Point p1 = m_points[k + 1];
        if (!visible(k)) continue;
        const Point l = Side(p0, p1, w);
        m_segments.push_back(allocator.new_object<SR_Polygon>(false, nullptr, &*m_arena));
        SR_Polygon* const polygon = m_segments.back();
        polygon->BeginContour(segmentPoints);
        if (k == 0) arc.AddArc(*polygon, p0, l, Neg(l));
        const Point a = Sub(p0, l);
        const Point b = Sub(p1, l);
        polygon->AddPoint(a.x, a.y);
        polygon->AddPoint(b.x, b.y);
        if (k + 2 < count) {
            const Point p2 = m_points[k + 2];
            const Point K = Side(p1, p2, w);
            const Point d1 = Sub(p1, p0);
            const Point d2 = Sub(p2, p0);
            if (d1.x * d2.y - d1.y * d2.x < 0.0f) {
                const Point j = Add(p1, K);
                polygon->AddPoint(j.x, j.y);
                arc.AddArc(*polygon, p1, K, l);
            } else {
                arc.AddArc(*polygon, p1, Neg(l), Neg(K));
                const Point j = Sub(p1, K);
                polygon->AddPoint(j.x, j.y);
            }
        } else {
            arc.AddArc(*polygon, p1, Neg(l), l);
        }
        const Point c = Add(p1, l);
        const Point d = Add(p0, l);
        polygon->AddPoint(c.x, c.y);
        polygon->AddPoint(d.x, d.y);
        polygon->EndContour();
        if (!polygon->Prepare(height, width, options)) continue;
        m_polygonRows.push_back({polygon->GetMinRow(), polygon->GetMaxRow()});
        m_polygons.push_back(polygon);
    }
    return !m_polygons.empty();
}

void SR_PolyLine::ReleasePrepared() {
    m_polygons.clear();
    m_polygonRows.clear();
    // the arena frees the memory all at once
    for (SR_Polygon* polygon : m_segments) std::destroy_at(polygon);
    m_segments.clear();
    m_arena.reset();
}

void SR_PolyLine::RenderRowCoverage(SR_ScanlineContext& context, SR_RowMask& target) {
    const std::int32_t row = target.GetRow();
    const std::size_t count = m_polygonRows.size();
    for (std::size_t i = 0; i < count; ++i) {
        const PolygonRows rows = m_polygonRows[i];
        if (rows.minRow <= row && row <= rows.maxRow) m_polygons[i]->RenderRowCoverage(context, target);
    }
}
