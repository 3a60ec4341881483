// The contour editor's commit, shared by every edit, and the two edits of the whole
// selection: deleting the selected anchors and smoothing the selected components.
//
// A commit never changes a stroke in place: it removes strokes and creates new ones from
// paths, per layer, in one change of the drawing access recorded as one undo step. A new
// path equal to a stroke that stays in its layer is dropped; a new path equal to a stroke
// that the same commit removes keeps that stroke instead, so an edit that changes nothing
// records nothing. Where strokes of several layers shared a path, every one of those layers
// receives a stroke on each new path (an invisible one where it gets none of its own), so
// that line and fill layers keep their common boundaries.
//
// Deleting walks each contour of the selected components; every run of deleted anchors
// between two kept ones is bridged by one segment that keeps the outer tangent handles of the
// kept anchors, and the strokes cut by the removed segments keep their other pieces.
#include "tools/framework/DT_ContourEditingTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/DT_DrawingSelection.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BezierPath2dFitter.h"
#include "geometry/GR_SmoothAndRefit.h"

#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <functional>
#include <span>

namespace contour_commit {

// A walk around an anchor or a contour never passes more segment ends than this.
constexpr int kMaxWalk = 1 << 22;
// Smoothing: the fitter's tolerance and corner angle, and the averaging passes per piece.
constexpr double kSmoothTolerance = 5.0;
constexpr double kSmoothCornerAngle = 100.0;
constexpr int kSmoothPasses = 50;

struct LayerGroup {
    std::set<GR_VectorStroke*> removed;
    std::vector<std::unique_ptr<GR_ColoredBezierPath2d>> queue;
    // Layers whose strokes shared a path with a stroke this layer loses.
    std::set<GR_Layer*> linked;
};

// Line kinds: 0 draws no line, 2 is an invisible gap-closing line, 3 and 4 draw lines.
constexpr std::uint8_t kNoLine = 0;
constexpr std::uint8_t kGapLine = 2;

bool isLineKind(std::uint8_t kind) {
    return kind == kGapLine || kind == GR_LineStyle::kThinLine || kind == GR_LineStyle::kThickLine;
}

}  // namespace contour_commit

void DT_ContourEditingTool::Commit(RemovedStrokes& removed, AddedPaths& added) {
    using contour_commit::LayerGroup;
    if (removed.empty() && added.empty()) return;
    DT_ToolContext* context = GetToolContext();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(context);
    if (vector == nullptr || CurrentDrawing() == nullptr) return;

    std::map<GR_Layer*, LayerGroup> groups;
    for (const auto& [layer, stroke] : removed) {
        LayerGroup& group = groups[layer];
        group.removed.insert(stroke);
        std::set<GR_VectorStroke*> sharing;
        stroke->GetStrokesSharingPath(sharing);
        for (const GR_VectorStroke* other : sharing)
            if (other->GetLayer() != nullptr && other->GetLayer() != layer) group.linked.insert(other->GetLayer());
    }
    for (auto& [layer, path] : added) {
        if (path == nullptr || layer == nullptr) continue;
        LayerGroup& group = groups[layer];
        const GR_BezierPath2d& wanted = *path;  // a lambda may not name a structured binding in clang 14
        const bool queued = std::any_of(group.queue.begin(), group.queue.end(), [&wanted](const auto& q) {
            return static_cast<const GR_BezierPath2d&>(*q) == wanted;
        });
        if (queued) continue;
        bool present = false;
        for (int i = 0; i < layer->GetStrokeCount() && !present; ++i) {
            GR_VectorStroke* stroke = layer->GetStroke(i);
            if (stroke->GetPath() != static_cast<const GR_BezierPath2d&>(*path)) continue;
            present = true;
            // The stroke already has the new geometry: it stays rather than being remade.
            group.removed.erase(stroke);
        }
        if (!present) group.queue.push_back(std::move(path));
    }
    const bool changes = std::any_of(groups.begin(), groups.end(),
                                     [](const auto& g) { return !g.second.removed.empty() || !g.second.queue.empty(); });
    if (!changes) return;

    if (DT_DrawingToolManager* manager = context->GetManager())
        if (!manager->GetSelection().GetDrawingSelection().IsEmpty()) manager->ClearSelection(false);
    DT_UndoRecorder* recorder = vector->GetUndoRecorder();
    if (recorder != nullptr) recorder->Begin(UT_GetLocalizedString("IDS_DT_CONTOUR_EDITING", "DT_Strings"));
    ClearState(true, true, true, true);

    GR_DrawingAccess& access = vector->GetDrawingAccess();
    access.BeginChange(GR_DrawingAccess::kContourEditChange);
    for (auto& [layer, group] : groups) {
        for (GR_VectorStroke* stroke : group.removed) access.RemoveStroke(stroke);
        for (const auto& path : group.queue) {
            GR_VectorStroke* made = access.CreateStroke(path.get(), layer);
            if (made == nullptr) continue;
            std::set<GR_VectorStroke*> sharing;
            made->GetStrokesSharingPath(sharing);
            std::set<GR_Layer*> present;
            for (const GR_VectorStroke* s : sharing) present.insert(s->GetLayer());
            present.insert(layer);
            GR_ColoredBezierPath2d invisible(static_cast<const GR_BezierPath2d&>(*path));
            invisible.SetLineStyle(GR_LineStyle(contour_commit::kNoLine, UT_UniqueId(0), 1.0F));
            for (const auto& [other, otherGroup] : groups) {
                if (group.linked.count(other) == 0 || present.count(other) != 0) continue;
                // A layer that receives a stroke of its own on this path needs no invisible one.
                const bool own = std::any_of(otherGroup.queue.begin(), otherGroup.queue.end(), [&](const auto& q) {
                    return static_cast<const GR_BezierPath2d&>(*q) == static_cast<const GR_BezierPath2d&>(*path);
                });
                if (!own) (void)access.CreateStroke(&invisible, other);
            }
        }
    }
    access.EndChange();
    if (recorder != nullptr) recorder->End();
    RememberDrawing();
}

// --- deleting anchors -----------------------------------------------------------------------

void DT_ContourEditingTool::DeleteSelection(const UT_String& /*undoLabel*/) {
    SyncWithDrawing();
    const std::vector<GR_Point2d> positions = CollectSelectedAnchorPositions();
    if (positions.empty()) return;
    const std::set<GR_Point2d, PointLess> deleted(positions.begin(), positions.end());
    AddedPaths added;
    RemovedEnds removedEnds;
    for (const SelectedComponentCanvasObj& item : m_components) {
        if (item.component == nullptr) continue;
        const std::span<GR_Contour* const> inner = item.component->GetInnerContours();
        std::vector<GR_Contour*> contours(inner.begin(), inner.end());
        if (GR_Contour* outer = item.component->GetOuterContour()) contours.push_back(outer);
        for (GR_Contour* contour : contours) DeleteInContour(contour, deleted, added, removedEnds);
    }
    RemovedStrokes removed;
    CollectRemovedSegments(removed, added, removedEnds);
    CommitAndRestore(removed, added);
    RedrawList();
}

void DT_ContourEditingTool::DeleteInContour(GR_Contour* contour, const std::set<GR_Point2d, PointLess>& deleted,
                                            AddedPaths& added, RemovedEnds& removedEnds) {
    using contour_commit::kMaxWalk;
    if (contour == nullptr || contour->GetFirstSide().IsClear()) return;
    const auto next = [](const GR_BezierAccess& b) { return b.GetNextAtAnchor().GetReversed(); };
    const auto isDeleted = [&](const GR_BezierAccess& b) { return deleted.count(b.GetPoint()) != 0; };
    const bool outer = contour->IsOuterContour();

    const GR_BezierAccess start = GR_BezierAccessFromSide(contour->GetFirstSide());
    GR_BezierAccess keptStart = start;
    for (int n = 0; n < kMaxWalk && isDeleted(keptStart); ++n) {
        keptStart = next(keptStart);
        if (keptStart.GetStroke() == nullptr) return;
        if (keptStart == start) break;
    }

    std::optional<GR_BezierAccess> runStart;
    bool previousDeleted = false;
    int junction = 0;
    GR_BezierAccess b = keptStart;
    for (int n = 0; n < kMaxWalk; ++n) {
        const bool kept = !isDeleted(b);
        if (runStart && kept && previousDeleted) {
            BridgeStroke(*runStart, b, outer, junction > 2, added);
            junction = 0;
        }
        const GR_BezierAccess a = b.GetNextAtAnchor();
        if (kept) {
            runStart = a;
        } else {
            int count = 0;
            GR_BezierAccess around = a;
            for (int m = 0; m < kMaxWalk; ++m) {
                removedEnds.insert(around);
                ++count;
                around = around.GetNextAtAnchor();
                if (around.IsSameSegment(a) || around.GetStroke() == nullptr) break;
            }
            junction = std::max(junction, count);
        }
        previousDeleted = !kept;
        b = a.GetReversed();
        if (b == keptStart || b.GetStroke() == nullptr) break;
    }
    if (previousDeleted && runStart) BridgeStroke(*runStart, keptStart, outer, junction > 2, added);
}

namespace contour_commit {

// The one-segment path between the kept anchors a (before the run) and b (after it), made
// from a's stroke: see the file comment.
std::unique_ptr<GR_ColoredBezierPath2d> bridgePath(const GR_BezierAccess& a, const GR_BezierAccess& b) {
    const bool aFirst = a.GetStroke() != b.GetStroke()
                            ? std::less<const GR_VectorStroke*>()(a.GetStroke(), b.GetStroke())
                            : a.GetStrokeSide().GetSide() <= b.GetStrokeSide().GetSide();
    const GR_BezierAccess& f = aFirst ? a : b;
    const GR_BezierAccess& g = aFirst ? b : a;
    const bool swapped = !aFirst;
    const bool fStraight = f.GetSegmentDegree() <= 1;
    const bool gStraight = g.GetSegmentDegree() <= 1;
    GR_Bezier2d segment(fStraight && gStraight ? 1 : 3);
    segment.SetControlPoint(0, f.GetPoint());
    if (fStraight && gStraight) {
        segment.SetControlPoint(1, g.GetPoint());
    } else {
        segment.SetControlPoint(1, fStraight ? f.GetReversed().GetPoint() : f.GetHandlePoint());
        segment.SetControlPoint(2, gStraight ? g.GetReversed().GetPoint() : g.GetHandlePoint());
        segment.SetControlPoint(3, g.GetPoint());
    }
    auto path = std::make_unique<GR_ColoredBezierPath2d>(a.GetStroke()->MakeColoredPath());
    static_cast<GR_BezierPath2d&>(*path) = GR_BezierPath2d();
    path->AppendSegment(segment);
    const int h = a.GetStrokeSide().GetSide();
    const UT_SharePtr<GR_Color> side0(path->GetSideColor(0));
    const UT_SharePtr<GR_Color> side1(path->GetSideColor(1));
    if ((!swapped && h == 1) || (swapped && h == 0)) {
        path->SetSideColor(0, side1.Get());
        path->SetSideColor(1, side0.Get());
    }
    path->SetSideColor(swapped ? 1 : 0, nullptr);
    return path;
}

}  // namespace contour_commit

void DT_ContourEditingTool::BridgeStroke(const GR_BezierAccess& a, const GR_BezierAccess& b, bool outer,
                                         bool junction, AddedPaths& added) {
    std::unique_ptr<GR_ColoredBezierPath2d> path = contour_commit::bridgePath(a, b);
    const GR_Point2d p = path->GetStartDirection();
    const GR_Point2d q = path->GetEndDirection();
    const bool spike = q.x * p.y - q.y * p.x == 0.0 && p.DotProduct(q) <= 0.0 && a.GetPoint() == b.GetPoint();
    if ((spike || (outer && junction)) && contour_commit::isLineKind(path->GetLineStyle().GetKind())) {
        GR_LineStyle style = path->GetLineStyle();
        style.SetKind(contour_commit::kNoLine);
        path->SetLineStyle(style);
    }
    added.emplace_back(b.GetLayer(), std::move(path));
}

void DT_ContourEditingTool::CollectRemovedSegments(RemovedStrokes& removed, AddedPaths& added,
                                                   const RemovedEnds& removedEnds) {
    const auto keepRemainders = [&](GR_VectorStroke* stroke, const std::vector<std::uint32_t>& indices) {
        const std::uint32_t count = static_cast<std::uint32_t>(stroke->GetPath().GetSegmentCount());
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
        std::uint32_t start = 0;
        for (const std::uint32_t i : indices) {
            if (start != i) ranges.emplace_back(start, i);
            start = i + 1;
        }
        if (start < count) ranges.emplace_back(start, count);
        for (const auto& [u, v] : ranges) {
            auto piece = std::make_unique<GR_ColoredBezierPath2d>(stroke->MakeColoredPath());
            piece->Trim(static_cast<double>(u), static_cast<double>(v));
            if (piece->GetSegmentCount() < 1) continue;
            added.emplace_back(stroke->GetLayer(), std::move(piece));
        }
    };
    GR_VectorStroke* current = nullptr;
    std::vector<std::uint32_t> indices;
    for (const GR_BezierAccess& end : removedEnds) {
        if (end.GetStroke() != current) {
            if (current != nullptr) keepRemainders(current, indices);
            current = end.GetStroke();
            indices.clear();
            removed.emplace(current->GetLayer(), current);
        }
        indices.push_back(end.GetIndex());
    }
    if (current != nullptr) keepRemainders(current, indices);
}

// --- smoothing ------------------------------------------------------------------------------

// Each stroke of the loaded components is split at its corners; every piece between two
// corners is smoothed and fitted again on its own, its ends on the 1/1024 grid so that
// neighbours still meet. A stroke with fewer than two corners stays as it is.
void DT_ContourEditingTool::SmoothSelection() {
    using namespace contour_commit;
    SyncWithDrawing();
    std::set<GR_VectorStroke*> strokes;
    for (const auto& [key, entry] : m_anchors)
        for (const auto& [end, record] : entry.m_ends) strokes.insert(end.GetStroke());
    if (strokes.empty()) return;
    RemovedStrokes removed;
    AddedPaths added;
    AnchorRecords restore;
    GR_BezierPath2dFitter fitter(kSmoothTolerance, 3, 0, 1, 1, 1, 0, 3, kSmoothCornerAngle);
    for (GR_VectorStroke* stroke : strokes) {
        GR_BezierPath2d points;
        std::vector<std::int32_t> corners;
        fitter.FindCorners(stroke->GetPath(), points, corners);
        if (corners.size() < 2) continue;
        std::vector<std::unique_ptr<GR_ColoredBezierPath2d>> pieces;
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            GR_BezierPath2d piece;
            for (int k = corners[i]; k <= corners[i + 1]; ++k) {
                GR_Point2d p = points.GetPoint(k);
                if (k == corners[i] || k == corners[i + 1]) p = Round(p);
                (void)piece.AddPoint(p, true);
            }
            auto out = std::make_unique<GR_ColoredBezierPath2d>(stroke->MakeColoredPath());
            GR_SmoothAndRefit(*out, piece, kSmoothPasses, kSmoothTolerance);
            if (out->GetSegmentCount() < 1 || !GR_VectorStroke::CanBuildFrom(*out)) {
                pieces.clear();
                break;
            }
            pieces.push_back(std::move(out));
        }
        if (pieces.empty()) continue;
        removed.emplace(stroke->GetLayer(), stroke);
        for (auto& piece : pieces) {
            for (int k = 0; k < piece->GetPointCount(); ++k)
                if (piece->IsAnchorPoint(k)) restore.emplace(piece->GetPoint(k), false);
            added.emplace_back(stroke->GetLayer(), std::move(piece));
        }
    }
    if (removed.empty()) return;
    Commit(removed, added);
    RestoreAnchorPoints(restore);
    DeselectAllAnchors();
    RememberDrawing();
    RedrawList();
}
