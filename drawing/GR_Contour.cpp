/*
 * Walks a cycle of stroke sides to answer questions about the region it bounds. The constructor
 * caches two boxes, which later tests use to reject cheaply before any path is intersected.
 * Containment adds up signed ray crossings, and the path tests combine one point test with a
 * search for meetings. Nearly everything goes through ForEachSide, which cannot be stopped early,
 * so callbacks turn idle through a captured flag.
 */
#include "drawing/GR_Contour.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_VectorStroke.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BezierPathIntersection.h"

#include <algorithm>
#include <cmath>

namespace {

// Stroke points lie on a grid of 1/1024; probes run half a step off it.
constexpr double kGrid = 1.0 / 1024.0;
constexpr double kHalfGrid = 1.0 / 2048.0;

// Rounds to the nearest multiple of 1/1024, halves upward: 2.3 becomes 2355/1024.
double roundToGrid(double v) { return std::floor(v / kGrid + 0.5) * kGrid; }

}  // namespace

// The side ring must already be linked, since the walk follows it here; the boxes are not updated
// afterwards.
GR_Contour::GR_Contour(const GR_StrokeSide& firstSide) : m_firstSide(firstSide) {
    ForEachSide([this](const GR_StrokeSide& s) {
        const GR_BezierPath2d& path = s.GetStroke()->GetPath();
        const GR_BoundingBox box = s.GetStroke()->GetPathBoundingBox();
        m_box.Unite(box);
        // A path of straight pieces has only knots: every point is one.
        m_knotBox.Unite(path.IsPolyline() ? box : path.GetKnotBoundingBox());
    });
}

void GR_Contour::RemoveNestedComponent(const GR_Component* component) {
    const auto found = std::find(m_nested.begin(), m_nested.end(), component);
    if (found != m_nested.end()) m_nested.erase(found);
}

bool GR_Contour::IsOuterContour() const noexcept {
    return m_component != nullptr && m_component->GetOuterContour() == this;
}

std::vector<GR_StrokeSide> GR_Contour::GetSides() const {
    std::vector<GR_StrokeSide> sides;
    ForEachSide([&sides](const GR_StrokeSide& s) { sides.push_back(s); });
    return sides;
}

UT_SharePtr<GR_Color> GR_Contour::GetFillColor() const { return UT_SharePtr<GR_Color>(m_firstSide.GetFillColor()); }

void GR_Contour::SetFillColor(GR_Color* color) const {
    ForEachSide([color](const GR_StrokeSide& s) { s.SetFillColor(color); });
}

// Goes one level deep: components nested inside the nested ones keep their colours.
void GR_Contour::SetFillColorWithNested(GR_Color* color) const {
    SetFillColor(color);
    for (const GR_Component* nested : m_nested)
        if (nested->GetOuterContour() != nullptr) nested->GetOuterContour()->SetFillColor(color);
}

bool GR_Contour::Contains(GR_Point2d p, bool winding, double* crossingX) const {
    if (!m_box.Contains(p)) return false;
    const double width = m_box.IsEmpty() ? 0.0 : m_box.GetWidth();
    // p lies within the box, so the ray ends at least 1 past its right edge: for x from 0 to 10
    // and p.x = 4 it ends at 15.
    const GR_Segment2d ray(p, 1, {p.x + width + 1.0, p.y}, 1);
    int sum = 0;
    double nearest = 1.0;
    bool touched = false;
    ForEachSide([&](const GR_StrokeSide& s) {
        if (touched) return;
        bool touches = false;
        const int n = GR_GetCrossingNumber(s.GetStroke()->GetPath(), ray, touches, nearest);
        if (touches) touched = true;
        // The two sides count with opposite signs, so a stroke with both sides on this contour
        // cancels out.
        sum += s.GetSide() == 1 ? n : -n;
    });
    // Leaves before crossingX is written, so the caller's value stays as it was.
    if (touched) return false;
    if (crossingX != nullptr) *crossingX = p.x + (ray.p1.x - p.x) * nearest;
    if (winding) return sum != 0 && sum % 4 == 0;
    // The remainder keeps the sign of sum, hence both tests: -12 gives -4 and is inside, while 8
    // gives 0 and is outside, though winding accepts it.
    const int r = sum % 8;
    return r == 4 || r == -4;
}

bool GR_Contour::ContainsPath(const GR_BezierPath2d& path, bool winding) const {
    if (path.GetPointCount() == 0) return false;
    if (!m_box.ContainsBox(path.GetKnotBoundingBox())) return false;
    if (!Contains(path.GetFirstPoint(), winding)) return false;
    bool meets = false;
    ForEachSide([&](const GR_StrokeSide& s) {
        if (!meets && GR_IntersectsPath(s.GetStroke()->GetPath(), path, true)) meets = true;
    });
    // With its first point inside and no stroke met, the path cannot leave the region.
    return !meets;
}

// Also true when the contour surrounds the closed path without meeting it.
bool GR_Contour::LiesOutsidePath(const GR_BezierPath2d& closedPath, bool winding) const {
    if (closedPath.GetPointCount() == 0) return false;
    if (!m_box.Intersects(closedPath.GetBoundingBox())) return true;
    bool outside = true;
    ForEachSide([&](const GR_StrokeSide& s) {
        if (!outside) return;
        const GR_BezierPath2d& own = s.GetStroke()->GetPath();
        if (GR_ContainsPoint(closedPath, own.GetFirstPoint(), winding) || GR_IntersectsPath(own, closedPath, true))
            outside = false;
    });
    return outside;
}

bool GR_Contour::GetProbeLine(GR_Segment2d& segment, bool& vertical) const {
    const GR_BoundingBox& knots = m_knotBox;
    if (knots.IsEmpty() || (knots.GetWidth() == 0.0 && knots.GetHeight() == 0.0)) return false;
    vertical = knots.GetWidth() > knots.GetHeight();
    const GR_Point2d mid = knots.GetCenter();
    GR_Point2d a;
    GR_Point2d b;
    if (vertical) {
        // Half a step off the rounded middle keeps the line between grid columns: a middle of 2.3
        // gives x = 4709/2048.
        a = {roundToGrid(mid.x) - kHalfGrid, roundToGrid(m_box.GetYMin() - 1.0)};
        b = {roundToGrid(mid.x) - kHalfGrid, roundToGrid(m_box.GetYMax() + 1.0)};
    } else {
        a = {roundToGrid(m_box.GetXMin() - 1.0), roundToGrid(mid.y) - kHalfGrid};
        b = {roundToGrid(m_box.GetXMax() + 1.0), roundToGrid(mid.y) - kHalfGrid};
    }
    segment = GR_Segment2d(a, 1, b, 1);
    return true;
}

int GR_Contour::CountProbeCrossings(const GR_Segment2d& segment, GR_PathIntersectionList& records) const {
    int count = 0;
    // A stroke with both sides on the contour is intersected twice, and both results count.
    ForEachSide([&](const GR_StrokeSide& s) { count += GR_IntersectSegment(s.GetStroke()->GetPath(), segment, records); });
    return count;
}

void GR_Contour::CollectStrokes(std::set<GR_VectorStroke*>& strokes) const {
    ForEachSide([&strokes](const GR_StrokeSide& s) { strokes.insert(s.GetStroke()); });
}

void GR_Contour::CollectStrokesWithNested(std::set<GR_VectorStroke*>& strokes) const {
    CollectStrokes(strokes);
    for (const GR_Component* nested : m_nested)
        if (nested->GetOuterContour() != nullptr) nested->GetOuterContour()->CollectStrokes(strokes);
}
