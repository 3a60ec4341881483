// Paint-bucket gap closing.
//
// With gap closing on, a trace may jump from the stroke it walks to a stroke that passes
// within the gap tolerance without touching it. PaintGapTest decides which such near misses
// may be bridged: the bridge must leave the current stroke once (twice when it lands on the
// same stroke), may not jump over a path that a trace of this operation already walked (it
// is cut at the first one), may not cross the lead-in ray or probe more than twice, and may
// not land where a walked path was followed in the same direction. An accepted bridge that
// lands on the smooth middle of a stroke ends just across it on the 1/1024 grid, so that it
// really crosses. The trace then puts a straight gap stroke across it (line kind 2, alone in
// a layer of attribute 8, removed again when the operation ends) and walks on.
//
// After a loop is closed, each bridge in it is looked at again from its far side: the loop
// beyond it is traced without gaps. A loop that is not significant (its area, less the
// strokes' line widths, below T = 2 L^2 + g^2 + A for gap length L, bridge length g and the
// area allowance A, or thinner than 2 L in its smaller principal spread) joins the region and
// the bridge is left out. A significant one keeps the bridge, unless a shorter bridge nearby
// (ShortenGap: the closest pair of the loop's flattened points on either side of the bridge)
// cuts off only an insignificant sliver.
#include "drawing/GR_Paint.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"

#include "geometry/GR_BezierPathIntersection.h"
#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_PathFlattener.h"
#include "geometry/GR_Segment2d.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Line style of every bridge.
constexpr std::uint8_t kGapLineKind = 2;
// Flattening scale of loop paths for the area tests and the search for shorter bridges.
constexpr double kLoopFlattenScale = 0.2;
// Re-entries into gap strokes allowed while a loop beyond a bridge is traced for shortening.
constexpr int kShortenReentryLimit = 20;
// Points looked at on each side of a bridge, and how far along it (in bridge lengths).
constexpr int kShortenMaxPoints = 20;
constexpr double kShortenReach = 1.5;
// A closest point at the very end of a polygon edge is moved this far into the edge.
constexpr double kShortenEndInset = 0.001;
// A shorter bridge is lengthened by this share of its length at each end.
constexpr double kBridgeOverhang = 0.125;

// The loop path flattened into a closed polygon (the closing point not repeated).
std::vector<GR_Point2d> flattenLoop(const GR_BezierPath2d& path) {
    std::vector<GR_Point2d> points;
    const GR_FlattenParams params(kLoopFlattenScale);
    GR_PathFlattener::Flatten(params, path, points);
    if (points.size() > 1 && points.front() == points.back()) points.pop_back();
    return points;
}

}  // namespace

// ---- the gap test ----------------------------------------------------------------------------

GR_Paint::PaintGapTest::PaintGapTest(GR_Paint* paint, const VisitedMap* visited, const GR_BezierPath2d* leadIn,
                                     const GR_BezierPath2d* current, const GR_BezierPath2d* candidate)
    : m_paint(paint), m_visited(visited), m_leadIn(leadIn), m_current(current), m_candidate(candidate) {}

int GR_Paint::PaintGapTest::CountBridgeHits(const GR_BezierPath2d& bridge, const GR_BezierPath2d& path) {
    m_rawHits.clear();
    m_bridgeHits.clear();
    GR_IntersectPath(bridge, path, true, m_rawHits);
    std::map<double, const GR_PathIntersection*> byParameter;
    for (const GR_PathIntersection& hit : m_rawHits) byParameter[hit.b.parameter] = &hit;
    for (const auto& [parameter, hit] : byParameter) {
        GR_PathIntersection counted = *hit;
        // At a corner of the path the record holds one piece's directions: take the path's.
        if (counted.b.inDirection != -counted.b.outDirection) path.GetPathPointAt(parameter, counted.b);
        m_bridgeHits.push_back(counted);
    }
    return static_cast<int>(m_bridgeHits.size());
}

bool GR_Paint::PaintGapTest::IsVisited(const GR_BezierPath2d* path, const GR_PathIntersection& r, int forwardKind,
                                       int backwardKind) const {
    const auto found = m_visited->find(path);
    if (found == m_visited->end()) return false;
    const double p = r.b.parameter;
    const int successor = r.GetNextDistinctDirection(GR_PathIntersection::kAIn);
    return std::any_of(found->second.begin(), found->second.end(), [&](const std::pair<double, double>& interval) {
        const auto [first, second] = interval;
        if (first <= p && p <= second && successor == forwardKind) return true;
        return second <= p && p <= first && successor == backwardKind;
    });
}

bool GR_Paint::PaintGapTest::IsForwardVisited(const GR_BezierPath2d* path, const GR_PathIntersection& r) const {
    return IsVisited(path, r, GR_PathIntersection::kBOut, GR_PathIntersection::kBIn);
}

bool GR_Paint::PaintGapTest::IsBackwardVisited(const GR_BezierPath2d* path, const GR_PathIntersection& r) const {
    return IsVisited(path, r, GR_PathIntersection::kBIn, GR_PathIntersection::kBOut);
}

bool GR_Paint::PaintGapTest::Accept(GR_PathIntersection& record) {
    if (!(record.gap > 0.0)) return true;
    GR_BezierPath2d bridge;
    bridge.AppendLine(record.a.position, record.b.position);

    GR_PathIntersection leave;
    GR_PathIntersection land;
    if (m_current == m_candidate) {
        if (CountBridgeHits(bridge, *m_current) != 2) return false;
        const bool firstNearer = m_bridgeHits[0].a.parameter <= m_bridgeHits[1].a.parameter;
        leave = m_bridgeHits[firstNearer ? 0 : 1];
        land = m_bridgeHits[firstNearer ? 1 : 0];
    } else {
        if (CountBridgeHits(bridge, *m_current) != 1) return false;
        leave = m_bridgeHits[0];
        if (CountBridgeHits(bridge, *m_candidate) != 1) return false;
        land = m_bridgeHits[0];
    }
    m_landing.clear();
    m_landing[m_candidate] = land;

    // The bridge ends at the first walked path it meets.
    for (const auto& [path, intervals] : *m_visited) {
        if (path == m_current || path == m_candidate || path == m_leadIn) continue;
        GR_PathIntersection met;
        met.a.parameter = bridge.GetSegmentCount() + 1;
        if (!GR_FindNextIntersection(bridge, *path, leave, met) || land.IsBeforeNext(met)) continue;
        if (met.IsBeforeNext(land)) {
            m_landing.clear();
            land = met;
        }
        m_landing[path] = met;
    }

    if (m_leadIn != nullptr) {
        if (CountBridgeHits(bridge, *m_leadIn) > 2) return false;
        int balance = 0;
        const GR_PathIntersectionList leadInHits = m_bridgeHits;
        for (const GR_PathIntersection& hit : leadInHits) {
            if (hit.a.parameter != land.a.parameter) {
                if (hit.a.parameter < land.a.parameter) {
                    if (IsForwardVisited(m_leadIn, hit)) ++balance;
                    if (IsBackwardVisited(m_leadIn, hit)) --balance;
                }
            } else if (hit.IsBeforeNext(land)) {
                m_landing.clear();
                m_landing[m_leadIn] = hit;
                land = hit;
            }
        }
        if (balance < -1 || balance > 0) return false;
    }
    for (const auto& [path, met] : m_landing)
        if (IsForwardVisited(path, met)) return false;

    record.b = land.b;
    const GR_Point2d d = land.b.outDirection;
    if (land.b.inDirection == -d && !d.IsZero()) {
        // A smooth landing: end just across the path so that the bridge crosses it.
        const GR_Segment2d along(record.b.position, 1, record.b.position + d, 1);
        const GR_Point2d normal =
            along.IsRightOf(record.a.position) ? GR_Point2d(-d.y, d.x) : GR_Point2d(d.y, -d.x);
        record.b.position = record.b.position.SnapAway(normal, GR_Point2d::kGridStep);
    }
    record.gapDirection = record.b.position - record.a.position;
    return true;
}

// ---- bridges -----------------------------------------------------------------------------------

GR_Layer* GR_Paint::AddBridgeLayer(GR_Point2d a, GR_Point2d z) {
    auto path = std::make_unique<GR_ColoredBezierPath2d>();
    path->AppendLine(a, z);
    path->SetLineStyle(GR_LineStyle(kGapLineKind, UT_UniqueId(0), 1.0F));
    std::vector<GR_ColoredBezierPath2d*> paths{path.release()};
    GR_Layer* layer = m_access->AddLayerWithStrokes(paths, kGapLayerAttribute, nullptr);
    if (layer != nullptr) m_gapLayers.insert(layer);
    return layer;
}

void GR_Paint::AddGapStroke(const GR_PathIntersection& record) {
    GR_Layer* layer = AddBridgeLayer(record.a.position, record.b.position);
    if (layer == nullptr) return;
    for (int i = 0; i < layer->GetStrokeCount(); ++i) SetMark(layer->GetStroke(i), kGapMark);
    ++m_gapStrokesMade;
}

void GR_Paint::ValidateGaps(GR_PaintLoop& loop) {
    if (!m_closeGaps && !(m_gapLength > 0.0)) return;
    const std::deque<GR_PaintLoop::Item> items = loop.m_crossings;
    const std::size_t n = items.size();
    loop.m_strokes.clear();
    for (std::size_t i = 0; i < n; ++i) {
        // Named apart rather than bound: some compilers cannot capture a structured binding.
        const auto& record = items[i].first;
        const auto& side = items[i].second;
        GR_VectorStroke* stroke = side.GetStroke();
        if (!HasMark(stroke, kGapMark)) {
            loop.m_strokes.insert(stroke);
            continue;
        }
        // The loop on the far side of the bridge.
        const auto farLoop = [&] {
            GR_PaintLoop beyond;
            beyond.m_startCrossing = items[(i + 1) % n].first;
            beyond.m_startCrossing.SwapSides();
            beyond.m_startSide = items[i].second.GetOpposite();  // clang 14 cannot capture bindings
            return beyond;
        };
        GR_PaintLoop beyond = farLoop();
        if (!TraceLoop(beyond, false)) {
            GR_PaintLoop shorter = farLoop();
            if (!ShortenGap(shorter)) {
                loop.m_strokes.insert(stroke);
                continue;
            }
            beyond = std::move(shorter);
        }
        const double used = record.a.position.GetDistance(beyond.m_startCrossing.a.position);
        if (IsSignificantLoop(beyond, used)) {
            GR_PaintLoop shorter = farLoop();
            if (!ShortenGap(shorter)) {
                loop.m_strokes.insert(stroke);
                continue;
            }
            beyond = std::move(shorter);
        }
        for (GR_VectorStroke* member : beyond.m_strokes)
            if (member != stroke && !HasMark(member, kGapMark)) loop.m_strokes.insert(member);
    }
}

bool GR_Paint::ShortenGap(GR_PaintLoop& loop) {
    const GR_BezierPath2d& gapPath = loop.m_startSide.GetStroke()->GetPath();
    const GR_Point2d a = gapPath.GetFirstPoint();
    const GR_Point2d z = gapPath.GetLastPoint();
    const GR_PaintLoop saved = loop;
    m_reentryLimit = kShortenReentryLimit;
    const bool traced = TraceLoop(loop, false);
    m_reentryLimit = 0;
    if (!traced) return false;

    const std::vector<GR_Point2d> polygon = flattenLoop(loop.m_loopPath);
    const std::size_t count = polygon.size();
    if (count == 0) return false;
    std::size_t origin = count;
    for (std::size_t i = 0; i < count && origin == count; ++i) {
        const GR_Point2d p = polygon[i];
        const GR_Point2d q = polygon[(i + 1) % count];
        if ((p == a && q == z) || (p == z && q == a)) origin = i;
    }
    for (std::size_t i = 0; i < count && origin == count; ++i)
        if (polygon[i] == a || polygon[i] == z) origin = i;
    if (origin == count) return false;

    const GR_Point2d axis = z - a;
    const double axisLength2 = axis.GetLengthSquared();
    const auto beyondReach = [&](GR_Point2d p) {
        if (axisLength2 == 0.0) return false;
        const double t = (p - a).DotProduct(axis) / axisLength2;
        return t < -kShortenReach || t > kShortenReach;
    };
    const std::size_t limit = std::min<std::size_t>(kShortenMaxPoints, count / 2);
    std::vector<GR_Point2d> after;
    std::vector<GR_Point2d> before;
    for (std::size_t k = 0; k < limit; ++k) {
        const GR_Point2d p = polygon[(origin + 1 + k) % count];
        if (beyondReach(p)) break;
        after.push_back(p);
        const GR_Point2d q = polygon[(2 * count + origin - k - 1) % count];
        if (beyondReach(q)) break;
        before.push_back(q);
    }
    if (after.empty() || before.empty()) return false;

    const GR_Segment2d gap(a, 1, z, 1);
    GR_Segment2d best = gap;
    const auto consider = [&](const GR_Segment2d& candidate) {
        if (candidate.GetLengthSquared() < best.GetLengthSquared() && candidate != gap &&
            !candidate.IntersectsSegment(gap))
            best = candidate;
    };
    if (after.size() == 1 || before.size() == 1) {
        for (const GR_Point2d g : after)
            for (const GR_Point2d h : before) consider(GR_Segment2d(g, 1, h, 1));
    } else {
        const auto inset = [](const GR_Segment2d& s, const GR_PathPoint& p) {
            if (p.parameter == 0.0) return s.GetPointAt(kShortenEndInset);
            if (p.parameter == 1.0) return s.GetPointAt(1.0 - kShortenEndInset);
            return p.position;
        };
        for (std::size_t i = 0; i + 1 < after.size(); ++i) {
            const GR_Segment2d sa(after[i], 1, after[i + 1], 1);
            for (std::size_t j = 0; j + 1 < before.size(); ++j) {
                const GR_Segment2d sb(before[j], 1, before[j + 1], 1);
                GR_PathIntersection pairs[2];
                const int found = sa.GetClosestApproach(sb, best.GetLengthSquared(), pairs[0], pairs[1]);
                for (int k = 0; k < found; ++k) consider(GR_Segment2d(inset(sa, pairs[k].a), 1, inset(sb, pairs[k].b), 1));
            }
        }
    }
    if (best == gap) return false;
    const GR_Point2d s = best.p0;
    const GR_Point2d e = best.p1;
    const GR_Segment2d longer(s + (e - s) * -kBridgeOverhang, 1, s + (e - s) * (1.0 + kBridgeOverhang), 1);
    if (longer.IntersectsSegment(gap) || longer.p0 == longer.p1) return false;
    if (AddBridgeLayer(longer.p0, longer.p1) == nullptr) return false;

    loop = saved;
    m_reentryLimit = kShortenReentryLimit;
    const bool retraced = TraceLoop(loop, false);
    m_reentryLimit = 0;
    if (!retraced) return false;
    return !IsSignificantLoop(loop, axis.GetLength());
}

bool GR_Paint::IsSignificantLoop(const GR_PaintLoop& loop, double bridgeLength) {
    const double threshold = 2.0 * m_gapLength * m_gapLength + bridgeLength * bridgeLength + m_areaAllowance;
    const std::vector<GR_Point2d> flat = flattenLoop(loop.m_loopPath);
    GR_BezierPath2d polygon;
    for (const GR_Point2d p : flat) (void)polygon.AddPoint(p, true);
    const double area = -polygon.GetSignedArea();
    if (area < 0.0) return true;
    if (area < threshold) return false;

    // Population moments of the polygon's (float) points.
    const auto points = polygon.GetStoredPoints();
    const double n = static_cast<double>(points.size());
    double sx = 0.0;
    double sy = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
    for (const auto& p : points) {
        const double x = p.x;
        const double y = p.y;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
    }
    const double mx = sx / n;
    const double my = sy / n;
    const double vx = sxx / n - mx * mx;
    const double vy = syy / n - my * my;
    const double c = sxy / n - mx * my;
    const double root = std::sqrt(std::max(0.0, (vx + vy) * (vx + vy) - 4.0 * (vx * vy - c * c)));
    const double smaller = ((vx + vy) - root) / 2.0;
    const double larger = ((vx + vy) + root) / 2.0;
    const double thinnest = 2.0 * m_gapLength;
    if (std::sqrt(std::abs(smaller)) < thinnest || std::sqrt(std::abs(larger)) < thinnest) return false;

    double line = 0.0;
    double perimeter = 0.0;
    for (std::size_t i = 0; i < loop.m_crossings.size() && i < loop.m_pieceLengths.size(); ++i) {
        line += loop.m_pieceLengths[i] * GetGroupThickness(loop.m_crossings[i].second.GetStroke());
        perimeter += loop.m_pieceLengths[i];
    }
    const double radius = std::sqrt(area * std::numbers::pi);
    if (perimeter > 2.0 * radius) line *= 2.0 * radius / perimeter;
    return area - line >= threshold;
}
