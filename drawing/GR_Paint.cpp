// Paint-bucket region search.
//
// A horizontal ray runs from the click point past the drawing's box. Every stroke that it
// crosses (or, with gap closing, nearly meets) is a place where a loop may start: from the
// crossing the trace walks the stroke in the direction that keeps the click point on its
// left, and at each step jumps to the nearest crossing ahead along the stroke being walked:
// the stroke's own end vertex (continuing on the next stroke of the vertex's ring), a stroke
// of another layer that crosses it, or, with gap closing, a stroke within the gap tolerance
// (bridged by a temporary gap stroke in a layer of its own, see GR_Paint_Gaps.cpp). The walk
// ends when it passes a crossing a second time on the same stroke side; the tail before the
// cycle is trimmed and the cycle's pieces, cut at the crossings and snapped to the 1/1024
// grid, form the loop path. The last loop found along the ray that holds the click point is
// the region's outer boundary; the strokes inside it (found through the segment grid in the
// loop's box) that are not yet accounted for are islands, reached by probes from the click
// point, and traced the same way as holes.
//
// Candidate strokes come from the drawing access's segment grid only. Strokes sharing one
// stored path (in several layers) form a group that counts once, represented by its first
// admissible member in creation order. Two scratch bits of each stroke's flag word mark
// strokes that are done with (excluded) and gap strokes; both are cleared at the start of
// every operation. A trace is bounded by kMaxTraceSteps steps; a failed trace fails the whole
// search. The region becomes a contour by copying the loops' strokes into a new layer, which
// the access settles (cutting copies of different layers at their crossings); strokes not
// bounding the region at the click point are removed again. A search that finds no region
// leaves the drawing as it was: the copies' layer and all gap layers are removed.
#include "drawing/GR_Paint.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_StrokePathEntry.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/detail/layerStrokes.h"

#include "geometry/GR_BezierPathIntersection.h"
#include "geometry/GR_NearIntersection.h"

#include "platform/UT_NodePath.h"

#include <algorithm>
#include <cmath>

namespace {

// The click point is snapped to this grid, half the grid of stored geometry.
constexpr double kClickGrid = 2048.0;
// The region's box grows by this much before island strokes are looked up in it.
constexpr double kIslandBoxMargin = 2.0;
// Line style of the region's strokes while they are copied (kept through clean-up) and of
// the final region strokes.
constexpr std::uint8_t kCopyLineKind = 2;
constexpr std::uint8_t kRegionLineKind = 0;
// No ring of stroke ends is longer than this; a damaged ring cannot loop.
constexpr int kPaintMaxRingWalk = 1 << 20;

double roundDown(double v) { return std::floor(v * 1024.0) / 1024.0; }
double roundUp(double v) { return std::ceil(v * 1024.0) / 1024.0; }

struct NextLess {
    bool operator()(const GR_PathIntersection& a, const GR_PathIntersection& b) const { return a.IsBeforeNext(b); }
};
struct PreviousLess {
    bool operator()(const GR_PathIntersection& a, const GR_PathIntersection& b) const {
        return a.IsBeforePrevious(b);
    }
};

bool sameRecord(const GR_PathIntersection& a, const GR_PathIntersection& b, bool forward) {
    return forward ? !a.IsBeforeNext(b) && !b.IsBeforeNext(a) : !a.IsBeforePrevious(b) && !b.IsBeforePrevious(a);
}

bool isLayerOf(const GR_VectorDrawingObj& drawing, const GR_Layer* layer) {
    for (GR_LayerNode* node = drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
        if (node->GetLayer() == layer) return true;
    return false;
}

}  // namespace

bool GR_Paint::HitKeyLess::operator()(const HitKey& a, const HitKey& b) const {
    if (a.first.IsBeforeNext(b.first)) return true;
    if (b.first.IsBeforeNext(a.first)) return false;
    return a.second < b.second;
}

GR_Paint::GR_Paint(GR_DrawingAccess* access, bool closeGaps, double gapLength, double areaAllowance)
    : m_access(access), m_closeGaps(closeGaps), m_gapLength(gapLength), m_areaAllowance(areaAllowance) {}

GR_Paint::~GR_Paint() = default;

// ---- the operation -------------------------------------------------------------------------

GR_Contour* GR_Paint::PaintAt(double x, double y, GR_Layer* restrictionLayer) {
    m_point = {std::floor(x * kClickGrid + 0.5) / kClickGrid, std::floor(y * kClickGrid + 0.5) / kClickGrid};
    m_restrictionLayer = restrictionLayer;
    m_admissibleLayers.clear();
    m_visited.clear();
    if (m_access == nullptr || m_access->GetDrawing() == nullptr || m_access->IsInChange()) return nullptr;
    m_maxLineThickness = ComputeMaxLineThickness();
    GR_Contour* result = FindRegion();
    RemoveGapLayers();
    return result;
}

double GR_Paint::ComputeMaxLineThickness() const {
    double widest = 0.0;
    for (GR_LayerNode* node = m_access->GetDrawing()->GetFirstLayerNode(); node != nullptr;
         node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        if (layer == nullptr) continue;
        for (int i = 0; i < layer->GetStrokeCount(); ++i)
            widest = std::max(widest, static_cast<double>(layer->GetStroke(i)->GetLineStyle().GetThickness()));
    }
    return widest;
}

void GR_Paint::ClearStrokeMarks() {
    constexpr auto keep = static_cast<std::uint16_t>(~(kExcludedMark | kGapMark));
    for (GR_LayerNode* node = m_access->GetDrawing()->GetFirstLayerNode(); node != nullptr;
         node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        if (layer == nullptr) continue;
        for (int i = 0; i < layer->GetStrokeCount(); ++i) {
            GR_VectorStroke* stroke = layer->GetStroke(i);
            stroke->SetFlags(static_cast<std::uint16_t>(stroke->GetFlags() & keep));
        }
    }
}

GR_Contour* GR_Paint::FindRegion() {
    ClearStrokeMarks();
    const GR_BoundingBox drawingBox = m_access->GetDrawing()->GetBoundingBox();
    const double width = drawingBox.IsEmpty() ? 0.0 : drawingBox.GetWidth();
    GR_BezierPath2d ray;
    ray.AppendLine(m_point, {m_point.x + width + 1.0, m_point.y});

    std::vector<GR_PaintLoop> loops;
    const int index = FindLoopsAlong(ray, loops);
    if (index < 0) return nullptr;

    GR_BoundingBox box = loops[static_cast<std::size_t>(index)].m_loopPath.GetBoundingBox();
    if (!box.IsEmpty()) box.Inflate(kIslandBoxMargin);
    GR_SegmentGrid::StrokeSet inBox;
    m_access->UpdateSegmentIndex();
    if (const GR_SegmentGrid* grid = m_access->GetSegmentIndex(); grid != nullptr) grid->QueryBox(box, inBox);

    // Strokes reaching out of the region's box cannot lie inside it.
    for (GR_VectorStroke* stroke : inBox) {
        if (HasMark(stroke, kExcludedMark | kGapMark) || !IsAdmissible(stroke)) continue;
        if (!box.Encloses(stroke->GetPath().GetAnchorBoundingBox())) ExcludeContours(stroke);
    }
    // What is left inside the region is an island: probe it from the click point.
    for (GR_VectorStroke* stroke : inBox) {
        if (HasMark(stroke, kExcludedMark | kGapMark) || !IsAdmissible(stroke)) continue;
        if (IsInsideRegion(stroke, loops)) {
            const GR_BezierPath2d probe = BuildProbe(m_point, stroke, box);
            if (FindLoopsAlong(probe, loops) == -2) return nullptr;
        } else {
            ExcludeContours(stroke);
        }
    }
    return BuildResult(loops);
}

int GR_Paint::FindLoopsAlong(const GR_BezierPath2d& path, std::vector<GR_PaintLoop>& loops) {
    HitMap hits;
    CollectRayHits(path, true, hits);
    int result = -1;
    for (const auto& [key, side] : hits) {
        const GR_PathIntersection& hit = key.first;
        GR_VectorStroke* stroke = side.GetStroke();
        if (HasMark(stroke, kExcludedMark)) continue;
        if (!IsInsideRegion(stroke, loops)) {
            ExcludeContours(stroke);
            continue;
        }
        GR_PaintLoop loop;
        loop.m_startCrossing = hit;
        loop.m_startSide = side;
        std::pair<double, double> interval;
        static_cast<GR_BezierPath2d&>(loop) = path;
        if (hit.HasGap()) {
            loop.KeepBefore(roundUp(hit.a.parameter));
            if (loop.GetPointCount() > 0) loop.SetPoint(loop.GetPointCount() - 1, hit.a.position);
            (void)loop.AddPoint(hit.b.position, true);
            interval = {0.0, static_cast<double>(loop.GetSegmentCount())};
        } else {
            interval = {0.0, roundUp(hit.a.parameter)};
        }
        const GR_BezierPath2d* leadIn = &loop;
        m_visited[leadIn].push_back(interval);
        if (!TraceLoop(loop, true)) {
            m_visited.erase(leadIn);
            return -2;
        }
        for (GR_VectorStroke* member : loop.m_strokes) ExcludeContours(member);
        if (!loop.m_hole) result = static_cast<int>(loops.size());
        m_visited.erase(leadIn);
        loops.push_back(std::move(loop));
    }
    return result;
}

void GR_Paint::CollectRayHits(const GR_BezierPath2d& path, bool gapsAllowed, HitMap& hits) {
    const double radius =
        gapsAllowed ? (m_closeGaps ? m_gapLength + 2.0 * m_maxLineThickness : m_gapLength) : 0.0;
    GR_SegmentGrid::StrokeSet near;
    QueryNear(path, radius, near);
    GR_GapTest acceptAll;
    while (!near.empty()) {
        const Group group = GetGroup(*near.begin());
        GR_VectorStroke* first = *near.begin();
        near.erase(near.begin());
        if (const GR_StrokePathEntry* entry = first->GetPathEntry(); entry != nullptr)
            for (GR_VectorStroke* member : entry->strokes) near.erase(member);
        GR_VectorStroke* representative = group.Representative();
        if (representative == nullptr || HasMark(representative, kExcludedMark)) continue;

        const double tolerance = gapsAllowed && !HasMark(representative, kGapMark)
                                     ? (m_closeGaps ? m_maxLineThickness + group.thickness : 0.0) + m_gapLength
                                     : 0.0;
        const GR_PathIntersection start;
        GR_PathIntersection best;
        best.a.parameter = path.GetSegmentCount() + 1;
        const bool found = tolerance > 0.0
                               ? GR_FindNextNearIntersection(path, representative->GetPath(), start, tolerance,
                                                             acceptAll, best)
                               : GR_FindNextIntersection(path, representative->GetPath(), start, best);
        if (!found) continue;
        if (!best.HasGap()) {
            const GR_StrokeSide side(representative, best.OtherInFollowsIn() ? 0 : 1);
            hits.emplace(HitKey{best, representative->GetSerial()}, side);
            continue;
        }
        // A near miss counts where its bridge first meets a stroke.
        GR_BezierPath2d bridge;
        bridge.AppendLine(best.a.position, best.b.position);
        HitMap bridgeHits;
        CollectRayHits(bridge, false, bridgeHits);
        if (bridgeHits.empty()) continue;
        const auto& [bridgeKey, bridgeSide] = *bridgeHits.begin();
        best.b = bridgeKey.first.b;
        hits.emplace(HitKey{best, bridgeSide.GetStroke()->GetSerial()}, bridgeSide);
    }
}

bool GR_Paint::TraceLoop(GR_PaintLoop& loop, bool gapsAllowed) {
    GR_PathIntersection current = loop.m_startCrossing;
    current.SwapSides();
    GR_StrokeSide side = loop.m_startSide;
    bool gapsThisStep = gapsAllowed;
    bool enteredGap = false;
    int gapEntries = 0;
    std::map<GR_VectorStroke*, std::set<GR_PathIntersection, NextLess>> forwardCrossings;
    std::map<GR_VectorStroke*, std::set<GR_PathIntersection, PreviousLess>> backwardCrossings;
    const GR_VectorStroke* startStroke = loop.m_startSide.GetStroke();

    for (int steps = 0;;) {
        GR_VectorStroke* stroke = side.GetStroke();
        const GR_BezierPath2d& path = stroke->GetPath();
        const bool forward = side.GetSide() == 1;
        const double ownThickness = GetGroupThickness(stroke);
        const bool gapsHere = gapsThisStep && !HasMark(stroke, kGapMark);
        const double reach = gapsHere ? (m_closeGaps ? m_maxLineThickness + ownThickness : 0.0) + m_gapLength : 0.0;
        GR_SegmentGrid::StrokeSet near;
        QueryNear(path, reach, near);

        // The default next crossing: the vertex where this side ends, leaving on the stroke
        // end that follows in the vertex's ring.
        GR_PathIntersection best;
        best.a.position = best.b.position = side.GetStartPoint();
        if (forward) {
            best.a.parameter = path.GetSegmentCount();
            best.a.inDirection = stroke->GetEndDirection();
        } else {
            best.a.parameter = 0.0;
            best.a.outDirection = stroke->GetStartDirection();
        }
        GR_StrokeSide ringNext = side.GetNext();
        if (ringNext.IsClear()) ringNext = side;
        GR_StrokeSide bestSide = ringNext.GetOpposite();
        if (bestSide.GetSide() == 1) {
            best.b.parameter = 0.0;
            best.b.outDirection = bestSide.GetStroke()->GetStartDirection();
        } else {
            best.b.parameter = bestSide.GetStroke()->GetPath().GetSegmentCount();
            best.b.inDirection = bestSide.GetStroke()->GetEndDirection();
        }
        if (GR_VectorStroke* representative = GetGroup(bestSide.GetStroke()).Representative(); representative != nullptr)
            bestSide = GR_StrokeSide(representative, bestSide.GetSide());

        while (!near.empty()) {
            GR_VectorStroke* first = *near.begin();
            near.erase(near.begin());
            if (const GR_StrokePathEntry* entry = first->GetPathEntry(); entry != nullptr && entry->strokes.size() > 1)
                for (GR_VectorStroke* member : entry->strokes) near.erase(member);
            // Without gaps a group with a member in this layer is skipped below: no need to
            // look at the group at all.
            if (!gapsHere && first->GetLayer() == stroke->GetLayer()) continue;
            const Group group = GetGroup(first, stroke->GetLayer());
            GR_VectorStroke* other = group.Representative();
            if (other == nullptr || HasMark(other, kExcludedMark)) continue;
            const double gap = gapsHere && !HasMark(other, kGapMark)
                                   ? (m_closeGaps ? group.thickness + ownThickness : 0.0) + m_gapLength
                                   : 0.0;
            // Strokes of one layer meet only at shared vertices, which the default covers.
            if (group.inLayer && gap == 0.0) continue;
            NextCrossing(loop, current, side, other, gap, best, bestSide);
        }

        if (best.HasGap()) {
            // Bridge the gap and take the same step again: the bridge is now a crossing.
            AddGapStroke(best);
            gapsThisStep = false;
        } else {
            GR_VectorStroke* next = bestSide.GetStroke();
            if (!gapsAllowed) {
                const bool isGap = HasMark(next, kGapMark) && next != startStroke;
                if (enteredGap && isGap && ++gapEntries > m_reentryLimit) return false;
                if (isGap) enteredGap = true;
            }
            loop.m_crossings.emplace_back(best, bestSide);
            const bool closed =
                forward ? !forwardCrossings[stroke].insert(best).second : !backwardCrossings[stroke].insert(best).second;
            if (closed) break;
            const std::pair<double, double> interval =
                forward ? std::pair{roundDown(current.a.parameter), roundUp(best.a.parameter)}
                        : std::pair{roundUp(current.a.parameter), roundDown(best.a.parameter)};
            m_visited[&path].push_back(interval);
            current = best;
            current.SwapSides();
            side = bestSide;
            gapsThisStep = gapsAllowed;
        }
        if (++steps >= kMaxTraceSteps) return false;
    }
    TrimLeadIn(loop);
    BuildLoopPath(loop);
    if (gapsAllowed) ValidateGaps(loop);
    return true;
}

void GR_Paint::NextCrossing(GR_PaintLoop& loop, const GR_PathIntersection& current, const GR_StrokeSide& side,
                            GR_VectorStroke* other, double gap, GR_PathIntersection& best, GR_StrokeSide& bestSide) {
    const GR_BezierPath2d& path = side.GetStroke()->GetPath();
    const GR_BezierPath2d& otherPath = other->GetPath();
    const bool forward = side.GetSide() == 1;
    GR_PathIntersection candidate = best;
    bool found = false;
    if (gap > 0.0) {
        PaintGapTest test(this, &m_visited, &loop, &path, &otherPath);
        found = forward ? GR_FindNextNearIntersection(path, otherPath, current, gap, test, candidate)
                        : GR_FindPreviousNearIntersection(path, otherPath, current, gap, test, candidate);
    } else {
        found = forward ? GR_FindNextIntersection(path, otherPath, current, candidate)
                        : GR_FindPreviousIntersection(path, otherPath, current, candidate);
    }
    if (!found) return;
    best = candidate;
    const bool arrivesFromIn = forward ? best.OtherInFollowsIn() : best.OtherInFollowsOut();
    bestSide = GR_StrokeSide(other, arrivesFromIn ? 0 : 1);
}

void GR_Paint::TrimLeadIn(GR_PaintLoop& loop) {
    auto& queue = loop.m_crossings;
    const std::size_t n = queue.size();
    if (n == 0) return;
    const GR_PathIntersection last = queue.back().first;
    const GR_StrokeSide lastArrival = n >= 2 ? queue[n - 2].second : loop.m_startSide;
    const bool forward = lastArrival.GetSide() == 1;
    GR_StrokeSide arrival = loop.m_startSide;
    while (!queue.empty()) {
        const GR_PaintLoop::Item item = queue.front();
        queue.pop_front();
        const bool stop = arrival == lastArrival && sameRecord(item.first, last, forward);
        arrival = item.second;
        if (stop) break;
    }
}

void GR_Paint::BuildLoopPath(GR_PaintLoop& loop) const {
    loop.m_loopPath.Clear();
    loop.m_strokes.clear();
    loop.m_pieceLengths.clear();
    const std::size_t n = loop.m_crossings.size();
    for (std::size_t g = 0; g < n; ++g) {
        GR_PathIntersection entry = loop.m_crossings[g].first;
        entry.SwapSides();
        const GR_StrokeSide& side = loop.m_crossings[g].second;
        const GR_PathIntersection& exit = loop.m_crossings[(g + 1) % n].first;
        GR_BezierPath2d piece = side.GetStroke()->GetPath();
        if (side.GetSide() == 1) {
            piece.Trim(entry.a.parameter, exit.a.parameter);
            if (piece.GetPointCount() > 0) {
                piece.SetPoint(0, entry.a.position);
                piece.SetPoint(piece.GetPointCount() - 1, exit.b.position);
            }
            piece.Quantize(GR_Point2d::kGridStep);
            loop.m_loopPath.AppendPath(piece);
        } else {
            piece.Trim(exit.a.parameter, entry.a.parameter);
            if (piece.GetPointCount() > 0) {
                piece.SetPoint(0, exit.b.position);
                piece.SetPoint(piece.GetPointCount() - 1, entry.a.position);
            }
            piece.Quantize(GR_Point2d::kGridStep);
            loop.m_loopPath.AppendReversedPath(piece);
        }
        loop.m_pieceLengths.push_back(piece.GetControlPolygonLength());
        loop.m_strokes.insert(side.GetStroke());
    }
    loop.m_hole = !GR_ContainsPoint(loop.m_loopPath, m_point, true);
}

bool GR_Paint::IsInsideRegion(const GR_VectorStroke* stroke, const std::vector<GR_PaintLoop>& loops) {
    if (stroke->GetPath().GetPointCount() == 0) return false;
    const GR_Point2d p = stroke->GetPath().GetFirstPoint();
    return std::all_of(loops.begin(), loops.end(), [&](const GR_PaintLoop& loop) {
        return GR_ContainsPoint(loop.m_loopPath, p, true) != loop.m_hole;
    });
}

void GR_Paint::ExcludeContours(GR_VectorStroke* stroke) {
    if (HasMark(stroke, kExcludedMark)) return;
    std::vector<GR_VectorStroke*> around{stroke};
    for (std::int32_t s = 0; s < 2; ++s) {
        const GR_StrokeSide start(stroke, s);
        GR_StrokeSide at = start.GetNext();
        for (int n = 0; !at.IsClear() && at != start && n < kPaintMaxRingWalk; ++n) {
            if (!HasMark(at.GetStroke(), kExcludedMark)) around.push_back(at.GetStroke());
            at = at.GetNext();
        }
    }
    for (GR_VectorStroke* member : around) {
        if (const GR_StrokePathEntry* entry = member->GetPathEntry(); entry != nullptr) {
            for (GR_VectorStroke* sharing : entry->strokes) SetMark(sharing, kExcludedMark);
        } else {
            SetMark(member, kExcludedMark);
        }
    }
}

GR_BezierPath2d GR_Paint::BuildProbe(GR_Point2d point, const GR_VectorStroke* stroke, const GR_BoundingBox& box) {
    GR_BezierPath2d probe;
    GR_Point2d p = point;
    (void)probe.AddPoint(p, true);
    const GR_Point2d tangent = stroke->GetStartDirection();
    const GR_Point2d q0 = stroke->GetPath().GetFirstPoint();
    GR_Point2d h0 = q0;
    GR_Point2d h1 = q0 + tangent;
    if (tangent.CrossProduct(p - q0) == 0.0) {
        p = {p.x - tangent.y, p.y + tangent.x};
        (void)probe.AddPoint(p, true);
    }
    if ((h1 - h0).CrossProduct(p - h0) > 0.0) std::swap(h0, h1);
    const GR_Point2d h = h0;
    const GR_Point2d across(p.x, h.y);
    GR_Point2d next;
    GR_Point2d far;
    if ((h1 - h0).CrossProduct(across - h0) < 0.0) {
        next = across;
        far = {h.x > p.x ? box.GetXMax() : box.GetXMin(), h.y};
    } else {
        next = {h.x, p.y};
        far = {h.x, p.y < h.y ? box.GetYMax() : box.GetYMin()};
    }
    // A corner that coincides with the point before it would make an empty segment.
    for (const GR_Point2d corner : {next, far})
        if (corner != probe.GetLastPoint()) (void)probe.AddPoint(corner, true);
    return probe;
}

GR_Contour* GR_Paint::BuildResult(const std::vector<GR_PaintLoop>& loops) {
    if (loops.empty()) return nullptr;
    GR_VectorDrawingObj& drawing = *m_access->GetDrawing();
    GR_SegmentGrid::StrokeSet bounding;
    for (const GR_PaintLoop& loop : loops) bounding.insert(loop.m_strokes.begin(), loop.m_strokes.end());

    const GR_LineStyle copyStyle(kCopyLineKind, UT_UniqueId(0), 1.0F);
    const GR_LineStyle regionStyle(kRegionLineKind, UT_UniqueId(0), 1.0F);
    m_access->BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* layer = m_restrictionLayer != nullptr ? m_access->InsertLayerAfter(0, nullptr)
                                                    : m_access->InsertLayerBefore(0, nullptr);
    if (layer != nullptr) {
        for (GR_VectorStroke* stroke : bounding) {
            GR_VectorStroke* copy = m_access->CopyStroke(stroke, layer);
            if (copy == nullptr) continue;
            m_access->SetStrokeFillColor(copy, nullptr, 0);
            m_access->SetStrokeFillColor(copy, nullptr, 1);
            (void)m_access->SetStrokeLineStyle(copy, copyStyle);
        }
    }
    m_access->EndChange();
    if (layer == nullptr || !isLayerOf(drawing, layer)) return nullptr;

    GR_Contour* contour = layer->FindContourAt(m_point);
    if (contour == nullptr) {
        // No region after all: the copies leave again, and with them their layer.
        m_access->RemoveLayerStrokes(layer);
        return nullptr;
    }
    std::set<GR_VectorStroke*> keep;
    contour->CollectStrokesWithNested(keep);
    m_access->BeginChange(GR_DrawingAccess::kOrdinaryChange);
    const UT_SharePtr<GR_Color> placeholder = GR_Color::CreateFromId(GR_Color::NoColorId());
    m_access->SetContourFillColor(contour, placeholder.Get());
    for (GR_VectorStroke* copy : drawing_detail::strokesOf(*layer)) {
        if (!keep.contains(copy))
            m_access->RemoveStroke(copy);
        else if (copy->GetLineStyle().GetKind() == kCopyLineKind)
            (void)m_access->SetStrokeLineStyle(copy, regionStyle);
    }
    m_access->EndChange();
    if (!isLayerOf(drawing, layer)) return nullptr;

    if (m_restrictionLayer == nullptr) return layer->FindContourAt(m_point);
    m_access->MoveLayerStrokes(layer, m_restrictionLayer);
    return m_restrictionLayer->FindContourAt(m_point);
}

void GR_Paint::RemoveGapLayers() {
    if (m_gapLayers.empty()) return;
    GR_VectorDrawingObj& drawing = *m_access->GetDrawing();
    m_access->BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (GR_Layer* layer : m_gapLayers) {
        if (!isLayerOf(drawing, layer)) continue;
        for (GR_VectorStroke* stroke : drawing_detail::strokesOf(*layer)) m_access->RemoveStroke(stroke);
    }
    m_access->EndChange();
    m_gapLayers.clear();
}

// ---- strokes, groups and marks ---------------------------------------------------------------

bool GR_Paint::IsAdmissible(const GR_VectorStroke* stroke) {
    const GR_Layer* layer = stroke->GetLayer();
    if (layer == nullptr) return false;
    if (m_restrictionLayer == nullptr) return true;
    const auto found = m_admissibleLayers.find(layer);
    if (found != m_admissibleLayers.end()) return found->second;
    const bool admissible = !(UT_NodePath(layer->GetNode()) < UT_NodePath(m_restrictionLayer->GetNode()));
    m_admissibleLayers.emplace(layer, admissible);
    return admissible;
}

GR_Paint::Group GR_Paint::GetGroup(const GR_VectorStroke* stroke, const GR_Layer* layer) {
    Group group;
    const GR_StrokePathEntry* entry = stroke->GetPathEntry();
    std::vector<GR_VectorStroke*> members;
    if (entry != nullptr && entry->strokes.size() > 1) {
        members.assign(entry->strokes.begin(), entry->strokes.end());
        std::sort(members.begin(), members.end(), GR_SegmentGrid::StrokeLess());
    } else {
        members.push_back(const_cast<GR_VectorStroke*>(stroke));
    }
    for (GR_VectorStroke* member : members) {
        if (layer != nullptr && member->GetLayer() == layer) group.inLayer = true;
        if (!IsAdmissible(member)) continue;
        group.admissible.push_back(member);
        group.thickness = std::max(group.thickness, static_cast<double>(member->GetLineStyle().GetThickness()));
    }
    return group;
}

double GR_Paint::GetGroupThickness(const GR_VectorStroke* stroke) { return GetGroup(stroke).thickness; }

void GR_Paint::QueryNear(const GR_BezierPath2d& path, double radius, GR_SegmentGrid::StrokeSet& strokes) {
    m_access->UpdateSegmentIndex();
    const GR_SegmentGrid* grid = m_access->GetSegmentIndex();
    if (grid != nullptr) grid->QueryNearPath(path, radius, strokes);
}

bool GR_Paint::HasMark(const GR_VectorStroke* stroke, std::uint16_t mark) { return (stroke->GetFlags() & mark) != 0; }

void GR_Paint::SetMark(GR_VectorStroke* stroke, std::uint16_t mark) {
    stroke->SetFlags(static_cast<std::uint16_t>(stroke->GetFlags() | mark));
}
