// Outer contour of a component. A probe line crosses the component just off one edge of its
// anchor bounds (off the 1/1024 grid, so it never passes through a stroke point) and runs
// from beyond the control bounds inward. The first stroke it meets belongs to the outside of
// the component; the side of that stroke facing the probe's start lies on the outer contour.
// Strokes leaving the same vertex in the same direction are resolved by the ring's tie order.
// Each stroke is intersected once, and only when its box meets the probe and does not begin
// beyond the best crossing found so far.
#include "drawing/GR_Component.h"

#include "drawing/GR_Contour.h"
#include "drawing/GR_VectorStroke.h"

#include "geometry/GR_BezierPathIntersection.h"

#include <algorithm>

namespace {

// Half the 1/1024 grid of stroke points: a probe this far off a grid line meets no point.
constexpr double kComponentHalfGrid = 1.0 / 2048.0;

}  // namespace

void GR_Component::AddContour(GR_Contour* contour) {
    if (contour != m_outer) {
        if (m_inner == nullptr) m_ownContours = std::make_unique<std::vector<GR_Contour*>>();
        if (m_ownContours != nullptr) {
            m_ownContours->push_back(contour);
            m_inner = m_ownContours->data();
        }
        m_inner[m_innerCount++] = contour;
    }
    m_controlBounds.Unite(contour->GetBoundingBox());
    m_anchorBounds.Unite(contour->GetKnotBoundingBox());
}

bool GR_Component::GetProbeLine(GR_Segment2d& segment, bool& vertical) const {
    const GR_BoundingBox& a = m_controlBounds;
    const GR_BoundingBox& b = m_anchorBounds;
    if (b.IsEmpty()) return false;
    const double w = b.GetWidth();
    const double h = b.GetHeight();
    if (w != 0.0 || h != 0.0) {
        vertical = w > h;
        if (vertical) {
            const double x = b.GetXMin() + kComponentHalfGrid;
            segment = GR_Segment2d({x, a.GetYMin() - 1.0}, 1, {x, a.GetYMax() + 1.0}, 1);
        } else {
            const double y = b.GetYMin() + kComponentHalfGrid;
            segment = GR_Segment2d({a.GetXMin() - 1.0, y}, 1, {a.GetXMax() + 1.0, y}, 1);
        }
        return true;
    }
    const double wc = a.GetWidth();
    const double hc = a.GetHeight();
    if (wc == 0.0 && hc == 0.0) return false;
    const GR_Point2d p = b.GetMin();
    vertical = hc < wc;
    if (vertical) {
        const double x = a.GetXMax() - p.x < p.x - a.GetXMin() ? p.x - kComponentHalfGrid : p.x + kComponentHalfGrid;
        segment = GR_Segment2d({x, a.GetYMin() - 1.0}, 1, {x, a.GetYMax() + 1.0}, 1);
    } else {
        const double y = a.GetYMax() - p.y < p.y - a.GetYMin() ? p.y - kComponentHalfGrid : p.y + kComponentHalfGrid;
        segment = GR_Segment2d({a.GetXMin() - 1.0, y}, 1, {a.GetXMax() + 1.0, y}, 1);
    }
    return true;
}

void GR_Component::ChooseOuterContour() {
    if (m_innerCount == 0) return;
    if (m_innerCount == 1) {
        m_outer = m_inner[0];
        RemoveInnerContour(m_outer);
        return;
    }
    GR_Segment2d probe;
    bool vertical = false;
    if (!GetProbeLine(probe, vertical)) return;
    const GR_BoundingBox probeBox = probe.GetBoundingBox();
    const GR_Point2d probeDirection = probe.GetDirection();
    double best = vertical ? m_controlBounds.GetYMax() + 1.0 : m_controlBounds.GetXMax() + 1.0;
    GR_StrokeSide chosen;
    GR_Contour* winner = nullptr;
    // Each stroke is examined once, on the first of its sides met: the marks of both sides
    // are cleared first, and the first meeting sets both (so all are set afterwards).
    // A contour whose box misses the probe has no stroke that meets it, nor the side chosen:
    // it is passed over whole.
    // The lists are kept per thread: choosing allocates nothing once they have grown.
    thread_local std::vector<GR_Contour*> crossed;
    thread_local GR_PathIntersectionList records;
    crossed.clear();
    for (GR_Contour* contour : GetInnerContours())
        if (contour->GetBoundingBox().Intersects(probeBox)) crossed.push_back(contour);
    for (GR_Contour* contour : crossed) contour->ForEachSide([](const GR_StrokeSide& s) { s.ClearVisited(); });
    for (GR_Contour* contour : crossed) {
        contour->ForEachSide([&](const GR_StrokeSide& s) {
            GR_VectorStroke* stroke = s.GetStroke();
            if (!s.IsVisited()) {
                s.SetVisited();
                s.GetOpposite().SetVisited();
                const GR_BezierPath2d& path = stroke->GetPath();
                const GR_BoundingBox box = stroke->GetPathBoundingBox();
                const double start = vertical ? box.GetYMin() : box.GetXMin();
                if (box.Intersects(probeBox) && start <= best) {
                    records.clear();
                    (void)GR_IntersectSegment(path, probe, records);
                    for (const GR_PathIntersection& r : records) {
                        const double along = vertical ? r.b.position.y : r.b.position.x;
                        if (!(along < best)) continue;
                        best = along;
                        const GR_Point2d j = r.a.inDirection.IsZero() ? r.a.outDirection : -r.a.inDirection;
                        chosen = GR_StrokeSide(stroke, probeDirection.CrossProduct(j) < 0.0 ? 1 : 0);
                        // Among strokes leaving together, the last in ring order faces the probe.
                        for (int guard = 0; guard < (1 << 20); ++guard) {
                            const GR_StrokeSide next = chosen.GetNext();
                            if (next.IsClear() || !GR_StrokeSide::PrecedesInSameDirection(chosen, next)) break;
                            chosen = next;
                        }
                    }
                }
            }
            if (s == chosen) winner = contour;
        });
    }
    if (winner == nullptr) winner = m_inner[0];
    m_outer = winner;
    RemoveInnerContour(winner);
}

void GR_Component::RemoveInnerContour(const GR_Contour* contour) {
    GR_Contour** end = m_inner + m_innerCount;
    GR_Contour** found = std::find(m_inner, end, contour);
    if (found == end) return;
    std::copy(found + 1, end, found);
    --m_innerCount;
    if (m_ownContours != nullptr) m_ownContours->pop_back();
}

bool GR_Component::GetProbePoint(GR_Point2d& point) const {
    const GR_Contour* contour = m_outer != nullptr ? m_outer : (m_innerCount == 0 ? nullptr : m_inner[0]);
    if (contour == nullptr || contour->GetFirstSide().IsClear()) return false;
    point = contour->GetFirstSide().GetStroke()->GetPath().GetFirstPoint();
    return true;
}

bool GR_Component::IsInsideContour(const GR_Contour& contour) const {
    if (!contour.GetBoundingBox().Encloses(m_anchorBounds)) return false;
    GR_Point2d p;
    return GetProbePoint(p) && contour.Contains(p, true);
}

void GR_Component::CollectStrokes(std::set<GR_VectorStroke*>& strokes) const {
    if (m_outer != nullptr) m_outer->CollectStrokes(strokes);
    for (const GR_Contour* contour : GetInnerContours()) contour->CollectStrokes(strokes);
}
