// How a dragged path becomes connectors. The path, in drawing coordinates, is flattened; each
// flattened point asks the drawing access for the nearest stroke within 20 pixels, giving a
// list of hits (stroke, path parameter) in the order of the drag. Consecutive hits on one
// stroke within one segment of each other form a run; a hit on another stroke, or a jump of a
// whole segment along the same stroke (the two sides of a C-shaped opening), starts the next
// one, except across the closing point of a closed path. Between each two consecutive runs
// the closest pair of hits is a gap; its ends become anchors of their strokes (every stroke
// sharing the path is replaced by one with the anchored path) and a straight connector of the
// invisible gap-closing kind joins them. The anchoring and the new layer of connectors are one
// undo step.
#include "tools/drawing/DT_CloseGapTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"

#include "render/views/CCanvasView.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"

#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_PathFlattener.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace {

// The message key and its string table, as the silenceable message takes them.
constexpr char kHiddenConnectorMessage[] = "IDS_DT_ADDED_STROKE_NOT_VISIBLE_WITHOUT_SHOW_STROKE\0DT_Strings";
constexpr double kCloseGapGrid = 1024.0;

GR_Point2d closeGapRound(GR_Point2d p) {
    return {std::floor(p.x * kCloseGapGrid + 0.5) / kCloseGapGrid, std::floor(p.y * kCloseGapGrid + 0.5) / kCloseGapGrid};
}

double closeGapDistanceSquared(const DT_CloseGapTool::Hit& a, const DT_CloseGapTool::Hit& b) {
    const GR_Point2d pa = a.stroke->GetPath().GetPointAt(a.parameter);
    const GR_Point2d pb = b.stroke->GetPath().GetPointAt(b.parameter);
    return (pa.x - pb.x) * (pa.x - pb.x) + (pa.y - pb.y) * (pa.y - pb.y);
}

}  // namespace

void DT_CloseGapTool::OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) {
    m_recorder = std::make_unique<DT_LassoRecorder>();
    m_recorder->Begin(point);
}

void DT_CloseGapTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points, const float* /*pressures*/,
                                    std::int32_t count) {
    if (m_recorder == nullptr || points == nullptr || count <= 0) return;
    m_recorder->Add(points, count);
    if (DT_OverlayWindow* overlay = GetFeedbackOverlay()) m_recorder->DrawFeedback(GetCanvasContext(), overlay);
}

bool DT_CloseGapTool::IsBreak(const Hit& a, const Hit& b) {
    if (a.stroke != b.stroke) return true;
    const double jump = std::abs(a.parameter - b.parameter);
    if (jump < 1.0) return false;
    const GR_BezierPath2d& path = a.stroke->GetPath();
    const bool closed = path.GetPointCount() > 1 && path.GetFirstPoint() == path.GetLastPoint();
    return !(closed && path.GetSegmentCount() - 1 < jump);
}

std::vector<DT_CloseGapTool::Run> DT_CloseGapTool::GroupRuns(const std::vector<Hit>& hits) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (i == 0 || IsBreak(hits[i - 1], hits[i])) runs.emplace_back();
        runs.back().push_back(hits[i]);
    }
    return runs;
}

std::pair<DT_CloseGapTool::Hit, DT_CloseGapTool::Hit> DT_CloseGapTool::FindClosestPair(const Run& a, const Run& b) {
    std::pair<Hit, Hit> best{a.front(), b.front()};
    double bestDistance = std::numeric_limits<double>::max();
    for (const Hit& ha : a) {
        const double before = bestDistance;
        for (const Hit& hb : b) {
            const double d = closeGapDistanceSquared(ha, hb);
            if (d < bestDistance) {
                bestDistance = d;
                best = {ha, hb};
            }
        }
        if (!(bestDistance < before)) break;
    }
    return best;
}

std::vector<DT_CloseGapTool::Hit> DT_CloseGapTool::CollectHits(const GR_BezierPath2d& path, double radius) {
    std::vector<Hit> hits;
    GR_FlattenParams params(GetCanvasContext().GetTessellationScale());
    std::vector<GR_Point2d> points;
    (void)GR_PathFlattener::Flatten(params, path, points);
    GR_DrawingAccess& access = GetDrawingAccess();
    for (const GR_Point2d& point : points) {
        Hit hit;
        if (access.FindNearestStroke(point, radius * radius, hit.stroke, hit.parameter)) hits.push_back(hit);
    }
    return hits;
}

void DT_CloseGapTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point /*point*/) {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (m_recorder == nullptr || context == nullptr || context->GetVectorDrawing() == nullptr) {
        EndRelease();
        return;
    }
    GR_BezierPath2d path;
    m_recorder->ToModelPath(GetCanvasContext(), path);
    const std::vector<Hit> hits = CollectHits(path, GetCanvasContext().ScreenLengthToModel(kPickPixels));
    if (hits.size() < 2) {
        EndRelease();
        return;
    }
    DT_DrawingToolManager* manager = context->GetManager();
    if (manager != nullptr && !manager->GetSelection().IsEmpty()) manager->ClearSelection(false);
    const std::vector<Run> runs = GroupRuns(hits);
    std::vector<std::pair<Hit, Hit>> gaps;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) gaps.push_back(FindClosestPair(runs[i], runs[i + 1]));

    bool existed = false;
    (void)context->GetOrCreateDrawing(existed);
    DT_UndoRecorder* recorder = existed ? context->GetUndoRecorder() : nullptr;
    if (recorder != nullptr) recorder->Begin(UT_GetLocalizedString("IDS_DT_CLOSE_GAP_TOOL", "DT_Strings"));
    (void)CloseGaps(gaps);
    if (recorder != nullptr) recorder->End();
    if (manager != nullptr && !manager->IsShowStrokesOn()) UT_ShowSilenceableNotice(kHiddenConnectorMessage);
    EndRelease();
}

bool DT_CloseGapTool::CloseGaps(const std::vector<std::pair<Hit, Hit>>& gaps) {
    if (gaps.empty()) return false;
    GR_DrawingAccess& access = GetDrawingAccess();
    // The parameters each stroke is anchored at, then (after anchoring) their anchor indices.
    std::map<GR_VectorStroke*, std::vector<double>> anchorsOf;
    for (const auto& [a, b] : gaps) {
        anchorsOf[a.stroke].push_back(a.parameter);
        anchorsOf[b.stroke].push_back(b.parameter);
    }
    std::map<GR_VectorStroke*, GR_BezierPath2d> anchored;
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (auto& [stroke, parameters] : anchorsOf) {
        GR_BezierPath2d path = stroke->GetPath();
        (void)path.InsertAnchors(parameters);
        anchored[stroke] = path;
        std::set<GR_VectorStroke*> sharing;
        stroke->GetStrokesSharingPath(sharing);
        sharing.insert(stroke);
        for (GR_VectorStroke* each : sharing) {
            GR_ColoredBezierPath2d replacement = each->MakeColoredPath();
            static_cast<GR_BezierPath2d&>(replacement) = path;
            (void)access.CreateStroke(&replacement, each->GetLayer());
            access.RemoveStroke(each);
        }
    }
    access.EndChange();

    std::vector<GR_ColoredBezierPath2d*> connectors;
    for (auto gap = gaps.rbegin(); gap != gaps.rend(); ++gap) {
        const Hit& a = gap->first;
        const Hit& b = gap->second;
        std::vector<double>& listA = anchorsOf[a.stroke];
        std::vector<double>& listB = anchorsOf[b.stroke];
        double ta = 0.0;
        double tb = 0.0;
        // On one stroke the two come off one list: the later-listed end is taken first.
        if (a.stroke == b.stroke) {
            tb = listA.back();
            listA.pop_back();
            ta = listA.back();
            listA.pop_back();
        } else {
            ta = listA.back();
            listA.pop_back();
            tb = listB.back();
            listB.pop_back();
        }
        auto connector = std::make_unique<GR_ColoredBezierPath2d>();
        connector->AppendLine(closeGapRound(anchored[a.stroke].GetPointAt(ta)),
                              closeGapRound(anchored[b.stroke].GetPointAt(tb)));
        connector->SetLineStyle(GR_LineStyle(kGapLineKind, UT_UniqueId(0), 1.0F));
        connectors.push_back(connector.release());
    }
    return access.AddLayerWithStrokes(connectors, kGapLayerCode, nullptr) != nullptr;
}

void DT_CloseGapTool::EndRelease() {
    Reset();
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) list->UpdateWidget();
}
