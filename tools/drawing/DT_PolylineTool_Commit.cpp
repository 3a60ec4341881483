// The polyline's edits and commits: adding a finished segment, deleting anchors, joining path
// ends into strokes of the drawing (splitting those strokes there), and writing the paths as
// strokes. Every commit is one undo step; beside it the tool keeps, as one flat group, the
// commands that take back every commit since the last reset, so that deleting an anchor can
// take the polyline back and write it again as a single step.
#include "tools/drawing/DT_PolylineTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"
#include "tools/framework/DT_UtilUndo.h"
#include "tools/framework/DT_VectorDrawingCommandInterface.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"

#include "persistence/DB_MemFile.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Node.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

UT_String polylineLabel() { return UT_GetLocalizedString("IDS_DT_POLYLINE_TOOL", "DT_Strings"); }

// The index of the first anchor of the path exactly at the point; -1 when none is.
int polylineAnchorAt(const GR_BezierPath2d& path, GR_Point2d point) {
    // The comparison is exact and can be, because stored coordinates lie on the 1/1024 grid. On a
    // closed path, whose first and last anchors coincide, the search stops at 0, so the caller
    // treats the hit as the path's start.
    for (int k = 0; k < path.GetAnchorCount(); ++k)
        if (path.GetPoint(static_cast<int>(path.GetAnchorIndex(k))) == point) return k;
    return -1;
}

// The part of the path from anchor a to anchor b.
GR_BezierPath2d polylinePathBetween(const GR_BezierPath2d& path, int a, int b) {
    GR_BezierPath2d part;
    const int last = static_cast<int>(path.GetAnchorIndex(b));
    // Both end anchors are copied together with the handles between them, so two neighbouring
    // parts each carry their common anchor.
    for (int i = static_cast<int>(path.GetAnchorIndex(a)); i <= last; ++i)
        (void)part.AddPoint(path.GetPoint(i), path.IsAnchorPoint(i));
    return part;
}

// Passes the drawing's changes on to the commit's own listener, except content changes of layer
// nodes the accumulated command has recorded already. Insertions and content changes add their
// node to the set; a removal or move shifts paths, so the set is emptied then and everything is
// recorded again.
class PolylineChainListener : public GR_DrawingAccess::GR_Listener {
public:
    using NodeSet = std::set<std::pair<const GR_VectorDrawingObj*, UT_NodePath>>;
    // Keeps references to both arguments, so the listener has to be taken off the drawing access
    // before either of them goes out of scope.
    PolylineChainListener(GR_DrawingAccess::GR_Listener& target, NodeSet& recorded)
        : m_target(target), m_recorded(recorded) {}
    void OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) override {
        if (change.kind == GR_NodeChange::kRemoved || change.kind == GR_NodeChange::kMoved) {
            // Emptying the set does not swallow the change itself: it still goes on to the target
            // below.
            m_recorded.clear();
        } else {
            // Lookup and recording are one step, since insert reports false for a pair already in
            // the set. A first content change of layer {0, 2} is noted and passed on, a second one
            // is dropped, while an insertion at {0, 2} is passed on even if the pair is known.
            const bool known = !m_recorded.insert({drawing, change.firstPath}).second;
            if (known && change.kind == GR_NodeChange::kContentChanged) return;
        }
        m_target.OnChange(drawing, node, change);
    }

private:
    GR_DrawingAccess::GR_Listener& m_target;
    NodeSet& m_recorded;
};

}  // namespace

// Turns the finished m_curve into an entry of m_paths, or into an extension of the last entry, and
// then makes m_curve the open start of the next segment. The drawing is not touched here; Commit
// writes the paths.
bool DT_PolylineTool::AddSegment() {
    const bool snap = SnapsToContour();
    const bool endOnOwnCurve = snap && !m_paths.empty() && (m_flags & 1) != 0;
    const bool continues = !m_paths.empty() && m_curve.GetControlPoint(0) == m_paths.back().path.GetLastPoint();
    if (endOnOwnCurve) {
        if (const std::optional<OwnCurveHit> hit = FindOwnCurve(m_curve.GetControlPoint(3))) {
            // The curve that was hit gets an anchor of its own there, so that the new segment ends
            // on an anchor and not somewhere along a curve.
            GR_BezierPath2d& path = m_paths[hit->path].path;
            (void)path.InsertAnchor(hit->parameter);
            // After the insertion the new anchor's index is the parameter rounded up: a hit at 1.4
            // lies between anchors 1 and 2, and the inserted anchor becomes number 2. A whole
            // parameter already names an anchor and stays as it is. The rounded point goes into
            // both the path and the segment, because later searches compare anchors for exact
            // equality.
            const GR_Point2d end = RoundToGrid(path.GetPointAt(std::ceil(hit->parameter)));
            path.SetPoint(static_cast<int>(path.GetAnchorIndex(static_cast<int>(std::ceil(hit->parameter)))), end);
            m_curve.SetControlPoint(3, end);
        }
    }
    const GR_LineStyle lineStyle = GetToolContext()->GetPenStyle().ToLineStyle();
    GR_Bezier2d segment = m_curve;
    // The copy is reduced to a line, not m_curve, whose control point 3 is still read below as the
    // start of the next segment.
    if (segment.IsStraight()) (void)segment.ReduceToLine();

    // Extending the last path needs the same pen style and a start exactly at its end. Otherwise
    // the segment gets its own entry at the back of the list, which is the one entry an
    // incremental commit writes.
    if (endOnOwnCurve && continues && m_paths.back().lineStyle == lineStyle) {
        m_paths.back().path.AppendSegment(segment);
        m_paths.back().endOnStroke = true;
    } else {
        PolylinePath entry;
        entry.path.AppendSegment(segment);
        entry.lineStyle = lineStyle;
        // A continuing segment starts at the point where the previous path ended, so it takes over
        // that path's end flag. The start of a new chain is marked for joining whenever snapping
        // is on.
        entry.startOnStroke = continues ? m_paths.back().endOnStroke : snap;
        entry.endOnStroke = snap && !endOnOwnCurve;
        m_paths.push_back(std::move(entry));
    }
    // The order matters: control point 3 and m_nextHandle are read into the new start before they
    // are cleared.
    m_curve.SetControlPoint(0, m_curve.GetControlPoint(3));
    m_curve.SetControlPoint(1, m_nextHandle);
    m_curve.SetControlPoint(2, {});
    m_curve.SetControlPoint(3, {});
    m_nextHandle = {};
    m_flags &= ~1;
    m_state = State::kWaiting;
    return endOnOwnCurve;
}

// ---- Deleting anchors -----------------------------------------------------------------------

bool DT_PolylineTool::DeleteAnchor(GR_Point2d point) {
    bool changed = false;
    // The search does not stop at the first hit, since several paths can have an anchor at the
    // point. Where two paths of different styles meet, the first loses its last segment and the
    // second its first.
    for (std::size_t i = 0; i < m_paths.size();) {
        bool removed = false;
        if (DeleteAnchorOfPath(i, point, removed)) changed = true;
        if (!removed) ++i;  // a removed path leaves its successor at this index
    }
    return changed;
}

// Merges the two segments around the anchor into one, and needs a neighbour on both sides. The end
// of RemovePoints is exclusive, and a distance of 3 marks a segment with two handles. From A h1 h2
// K h3 h4 B it takes h2, K and h3, leaving the curve A h1 h4 B; from the lines A K B it takes K
// alone. With a line before K and a curve after it, A h4 B remains.
void DT_PolylineTool::RemoveInnerAnchor(GR_BezierPath2d& path, int anchor) const {
    const int at = static_cast<int>(path.GetAnchorIndex(anchor));
    const int before = at - static_cast<int>(path.GetAnchorIndex(anchor - 1));
    const int after = static_cast<int>(path.GetAnchorIndex(anchor + 1)) - at;
    path.RemovePoints(before == 3 ? at - 1 : at, after == 3 ? at + 2 : at + 1);
}

bool DT_PolylineTool::DeleteAnchorOfPath(std::size_t index, GR_Point2d point, bool& removed) {
    GR_BezierPath2d& path = m_paths[index].path;
    const int anchors = path.GetAnchorCount();
    const int k = polylineAnchorAt(path, point);
    if (k < 0) return false;
    const auto erase = [this](std::size_t i) { m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(i)); };
    // Once this has run, the reference path no longer stands for the erased entry, so the branches
    // return without using it again.
    const auto eraseThis = [&] {
        erase(index);
        removed = true;
    };
    if (k > 0 && k < anchors - 1) {
        RemoveInnerAnchor(path, k);
        return true;
    }
    if (k == 0) {
        // A path of one segment has nothing left once an end goes.
        if (anchors <= 2) eraseThis();
        else path.RemovePoints(0, static_cast<int>(path.GetAnchorIndex(1)));
        return true;
    }
    // The last anchor may also be the first of the next path. With equal styles the two are merged
    // and the joint is removed as an inner anchor: A-B and B-C become A-C when B goes. This has to
    // come before the test for a single segment, which would erase A-B and break the chain.
    if (index + 1 < m_paths.size() && m_paths[index + 1].path.GetFirstPoint() == point &&
        m_paths[index + 1].lineStyle == m_paths[index].lineStyle) {
        path.AppendPath(m_paths[index + 1].path);
        m_paths[index].endOnStroke = m_paths[index + 1].endOnStroke;
        // Erasing the later element leaves the reference path valid.
        erase(index + 1);
        RemoveInnerAnchor(path, k);
        return true;
    }
    const int previous = static_cast<int>(path.GetAnchorIndex(k - 1));
    // When the deleted anchor is the one the chain waits at, the chain steps back to the anchor
    // before it. The next segment then leaves along the handle the deleted segment had there, or
    // starts without one if that segment was a line. The points are read before the path is
    // trimmed or erased.
    if (m_state == State::kWaiting && point == m_curve.GetControlPoint(0)) {
        const GR_Point2d anchor = path.GetPoint(previous);
        const bool straight = static_cast<int>(path.GetAnchorIndex(k)) - previous == 1;
        m_curve.SetControlPoint(0, anchor);
        m_curve.SetControlPoint(1, straight ? anchor : path.GetPoint(previous + 1));
    }
    if (anchors <= 2) eraseThis();
    else path.RemovePoints(previous + 1, path.GetPointCount());
    return true;
}

// ---- Joining ends into strokes ----------------------------------------------------------------

bool DT_PolylineTool::JoinEndToStroke(GR_Point2d& point, SplitTable& splits) {
    // Moves the point onto the nearest stroke within the snapping radius and notes where that
    // stroke must be split. The result tells whether the point moved, not whether a stroke was
    // found: a point already on the stroke gives false, yet its split is recorded.
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr) return false;
    const double radius = PixelsToModel(kStrokeSnapPixels);
    GR_VectorStroke* stroke = nullptr;
    double parameter = 0.0;
    // The search takes the squared radius, in drawing units. With no stroke in reach the point and
    // the split table stay unchanged.
    if (!context->GetDrawingAccess().FindNearestStroke(point, radius * radius, stroke, parameter)) return false;
    const GR_BezierPath2d& path = stroke->GetPath();
    const GR_Point2d joined = RoundToGrid(path.GetPointAt(parameter));
    // At either end of the stroke there is an anchor already, so no split is needed. Inside it,
    // the strokes sharing the path are all split at the same parameter.
    if (parameter > 0.0 && parameter < path.GetSegmentCount()) {
        std::set<GR_VectorStroke*> sharing;
        stroke->GetStrokesSharingPath(sharing);
        sharing.insert(stroke);
        for (GR_VectorStroke* each : sharing) splits[each].push_back(parameter);
    }
    const bool moved = joined != point;
    point = joined;
    return moved;
}

void DT_PolylineTool::JoinPathEnds(std::size_t index, bool lookAtStart, SplitTable& splits) {
    PolylinePath& entry = m_paths[index];
    if (lookAtStart && entry.startOnStroke) {
        // The old position is kept because the neighbouring path is recognised by it. If that path
        // ended exactly here, its end moves along and the chain stays connected.
        const GR_Point2d old = entry.path.GetFirstPoint();
        GR_Point2d point = old;
        if (JoinEndToStroke(point, splits)) {
            entry.path.SetPoint(0, point);
            if (index > 0 && m_paths[index - 1].path.GetLastPoint() == old) {
                GR_BezierPath2d& previous = m_paths[index - 1].path;
                previous.SetPoint(previous.GetPointCount() - 1, point);
            }
        }
    }
    if (!entry.endOnStroke) return;
    const GR_Point2d old = entry.path.GetLastPoint();
    GR_Point2d point = old;
    if (!JoinEndToStroke(point, splits)) return;
    entry.path.SetPoint(entry.path.GetPointCount() - 1, point);
    if (index + 1 < m_paths.size() && m_paths[index + 1].path.GetFirstPoint() == old)
        m_paths[index + 1].path.SetPoint(0, point);
}

void DT_PolylineTool::SplitStrokes(const SplitTable& splits, CommitList& list) const {
    for (const auto& [stroke, parameters] : splits) {
        std::vector<double> cuts = parameters;
        // Several ends can join the same stroke at one parameter. Sorting brings equal cuts
        // together for unique and puts the bounds below in ascending order.
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        GR_ColoredBezierPath2d copy = stroke->MakeColoredPath();
        (void)copy.InsertAnchors(cuts);
        std::vector<int> bounds{0};
        for (const double cut : cuts) {
            const int anchor = static_cast<int>(std::lround(cut));
            const int at = static_cast<int>(copy.GetAnchorIndex(anchor));
            // Rounded as JoinEndToStroke rounds the joined point, so that pieces and path end meet
            // on the grid.
            copy.SetPoint(at, RoundToGrid(copy.GetPoint(at)));
            // Skipping an anchor that is not beyond the last bound avoids empty pieces. Bounds 0,
            // 2, 3 give one piece from anchor 0 to 2 and one from 2 to 3.
            if (anchor > bounds.back()) bounds.push_back(anchor);
        }
        if (copy.GetAnchorCount() - 1 > bounds.back()) bounds.push_back(copy.GetAnchorCount() - 1);
        for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
            auto piece = std::make_unique<GR_ColoredBezierPath2d>(copy);
            // The piece starts as a copy of the whole coloured path, and just its geometry is
            // replaced through the base class, so line style and colours stay.
            static_cast<GR_BezierPath2d&>(*piece) = polylinePathBetween(copy, bounds[i], bounds[i + 1]);
            list.pieces.emplace_back(stroke->GetLayer(), std::move(piece));
        }
        list.removed.push_back(stroke);
    }
}

// ---- Committing -------------------------------------------------------------------------------

std::uint32_t DT_PolylineTool::GetTopLayerPosition() const {
    const GR_VectorDrawingObj* drawing = GetToolContext()->GetCurrentVectorDrawing();
    const UT_Node* root = drawing != nullptr ? drawing->GetLayerRoot() : nullptr;
    // The child count is the first free position above the top layer.
    return root != nullptr ? static_cast<std::uint32_t>(root->GetChildCount()) : 0U;
}

void DT_PolylineTool::ListPaths(CommitMode mode, CommitList& list) const {
    std::uint32_t position = GetTopLayerPosition();
    const auto add = [&list](const PolylinePath& entry, std::uint32_t at) {
        auto path = std::make_unique<GR_ColoredBezierPath2d>(entry.path);
        path->SetLineStyle(entry.lineStyle);
        list.byPosition[at].push_back(std::move(path));
    };
    if (mode == CommitMode::kFull) {
        for (std::size_t i = 0; i < m_paths.size(); ++i) {
            // A change of style opens the next layer. With two layers in the drawing, paths in
            // styles A, A, B go to positions 2, 2 and 3.
            if (i > 0 && m_paths[i].lineStyle != m_paths[i - 1].lineStyle) ++position;
            add(m_paths[i], position);
        }
        return;
    }
    // The incremental mode needs at least one path, which Commit checks; n - 1 would wrap around
    // otherwise. With three layers a new chain goes to position 3, and a continuing segment to
    // position 2, the existing top layer.
    const std::size_t n = m_paths.size();
    if (n >= 2 && m_paths[n - 1].path.GetFirstPoint() == m_paths[n - 2].path.GetLastPoint() &&
        m_paths[n - 1].lineStyle == m_paths[n - 2].lineStyle && position != 0)
        --position;  // the segment joins its chain's layer
    add(m_paths[n - 1], position);
}

void DT_PolylineTool::Commit(CommitMode mode) {
    const bool full = mode == CommitMode::kFull;
    // A full commit without paths still has work to do: after the last anchor is deleted, the
    // strokes written earlier must be taken back.
    if (m_paths.empty() && !(full && m_accumulated != nullptr)) return;
    DT_DrawingToolManager* manager = GetToolContext()->GetManager();
    if (manager != nullptr && !manager->GetSelection().IsEmpty()) manager->ClearSelection(false);
    UT_CommandHistory* history = GetToolContext()->GetCommandHistory();
    bool groupOpen = false;
    if (full && m_accumulated != nullptr && history != nullptr) {
        // Taking the polyline back and writing it again share one group, which RecordCommit
        // closes. The layer positions are read after this, when the old strokes are gone.
        history->BeginGroup();
        groupOpen = true;
        m_recordedNodes.clear();  // the new command alone will take the polyline back
        (void)history->Execute(*m_accumulated, polylineLabel());
    }
    CommitList list;
    if (GetToolContext()->GetCurrentVectorDrawing() != nullptr && !m_paths.empty()) {
        SplitTable splits;
        if (!full) {
            JoinPathEnds(m_paths.size() - 1, true, splits);
        } else {
            for (std::size_t i = 0; i < m_paths.size(); ++i) {
                if (!m_paths[i].startOnStroke && !m_paths[i].endOnStroke) continue;
                // A previous end joined into a stroke has moved the shared point already.
                JoinPathEnds(i, i == 0 || !m_paths[i - 1].endOnStroke, splits);
            }
        }
        // Joining comes before ListPaths, which copies the paths and so must see the moved ends.
        SplitStrokes(splits, list);
    }
    if (!m_paths.empty()) ListPaths(mode, list);
    RecordCommit(groupOpen, CommitPaths(list));
}

std::unique_ptr<UT_Command> DT_PolylineTool::CommitPaths(CommitList& list) {
    if (list.byPosition.empty() && list.pieces.empty()) return nullptr;
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr) return nullptr;
    bool existed = false;
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(context->GetOrCreateDrawing(existed));
    if (drawing == nullptr) return nullptr;

    GR_DrawingAccess& access = GetDrawingAccess();
    DT_Util::UndoListener local;
    PolylineChainListener chain(local, m_recordedNodes);
    access.AddListener(&chain);
    // The recorder makes the undo step, while the local listener collects the command for
    // m_accumulated. The recorder is used just for a drawing that already existed, and the
    // snapshot is handed over to it.
    DT_UndoRecorder* recorder = existed ? context->GetUndoRecorder() : nullptr;
    if (recorder != nullptr) recorder->Begin(polylineLabel(), std::move(m_snapshot));
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (auto& [position, paths] : list.byPosition) {
        // Positions come in ascending order from the map, so a lower missing layer is inserted
        // before a higher one.
        const UT_NodePath at{0, position};
        GR_Layer* layer = drawing->GetLayerAtPath(at);
        if (layer == nullptr) {
            GR_LayerNode* node = access.InsertLayer(kPolylineLayerCode, at);
            layer = node != nullptr ? node->GetLayer() : nullptr;
        }
        if (layer == nullptr) continue;
        for (const auto& path : paths) (void)access.CreateStroke(path.get(), layer);
    }
    // The pieces go in before the split strokes are removed, so a layer holding just such a stroke
    // is not empty in between.
    for (const auto& [layer, piece] : list.pieces) (void)access.CreateStroke(piece.get(), layer);
    for (GR_VectorStroke* stroke : list.removed) access.RemoveStroke(stroke);
    access.EndChange();
    if (recorder != nullptr) recorder->End();
    // The listener stays until the change has ended, and must go before this function returns,
    // because it lives on the stack.
    access.RemoveListener(&chain);
    return local.TakeCommand();
}

void DT_PolylineTool::RecordCommit(bool groupOpen, std::unique_ptr<UT_Command> command) {
    // The group is closed even when no command came back. The old accumulated command has been
    // executed by then, so it is dropped, and the new one takes its place.
    if (groupOpen) {
        if (UT_CommandHistory* history = GetToolContext()->GetCommandHistory()) history->EndGroup(polylineLabel());
        m_accumulated.reset();
    }
    if (command == nullptr) return;
    if (m_accumulated == nullptr) {
        m_accumulated = std::move(command);
    } else if (auto* group = dynamic_cast<UT_ComplexCommand*>(m_accumulated.get())) {
        // Kept flat: the tool-state stream has a form for one group of drawing commands only.
        group->Add(std::move(command));
    } else {
        // The second plain command wraps the first in a group; later ones are added to that group
        // above.
        auto flat = std::make_unique<UT_ComplexCommand>();
        flat->Add(std::move(m_accumulated));
        flat->Add(std::move(command));
        m_accumulated = std::move(flat);
    }
}
