// The contour editor's pointer gestures. A press decides what is grabbed (an anchor, a
// tangent handle, a segment of a selected component, a component to move, or empty space for
// a rectangle or lasso); a drag changes only pending data (entry positions, pending handles,
// the drag matrices, the working segment) and draws it as feedback; the release commits the
// edit as one undo step and restores the selection from its positions.
#include "tools/framework/DT_ContourEditingTool.h"

#include "tools/framework/DT_LassoRecorder.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_RectRecorder.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "canvas/VS_Matrix4.h"
#include "render/views/CCanvasView.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/CCanvasObj.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"

#include "geometry/GR_BezierPath2d.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace contour_gesture {

constexpr double kTwoPi = 6.283185307179586;

// Draws the tool's feedback as the drag overlay.
class FeedbackAdapter : public CCanvasObj {
public:
    explicit FeedbackAdapter(CDrawTool& tool) : m_tool(tool) {}
    void Draw(GR_GraphicOps& context) override { m_tool.DrawFeedback(context); }

private:
    CDrawTool& m_tool;
};

// The zero check matters for a handle lying on its own anchor: with a -0.0 component atan2 could
// give pi, while here a zero vector has direction 0.
double angleOf(GR_Point2d v) { return v.x == 0.0 && v.y == 0.0 ? 0.0 : std::atan2(v.y, v.x); }

double lengthOf(GR_Point2d v) { return std::hypot(v.x, v.y); }

// A zero vector becomes the +x axis instead of a division by zero, so a rotation whose pointer
// sits exactly on the pivot still has two directions to compare.
GR_Point2d unitOr(GR_Point2d v) {
    const double length = lengthOf(v);
    return length == 0.0 ? GR_Point2d{1.0, 0.0} : v / length;
}

// An angle turned by half a turn, kept in (-pi, pi].
double opposite(double angle) {
    double a = angle + std::numbers::pi;
    // One subtraction is enough because the input comes from angleOf and is at most pi: pi/2
    // becomes 3pi/2 and then -pi/2, while 0 becomes pi and stays.
    if (a > std::numbers::pi) a -= kTwoPi;
    return a;
}

// The whole part of a path parameter names the segment and the fraction is the place on it. The
// result is clamped to a valid index: with 3 segments, 1.4 gives 1, the path's end 3.0 gives 2,
// and a negative parameter gives 0. An empty path also gives 0, so the caller must not take the
// index as proof that a segment exists.
std::uint32_t segmentIndexOf(double parameter, int segmentCount) {
    if (segmentCount <= 0 || parameter < 0.0) return 0;
    const double i = std::floor(parameter);
    if (i >= segmentCount) return static_cast<std::uint32_t>(segmentCount - 1);
    return static_cast<std::uint32_t>(i);
}

void drawOverlay(CDrawTool& tool) {
    DT_ToolContext* context = tool.GetToolContext();
    GR_CanvasObjList* list = context != nullptr ? context->GetCanvasObjList() : nullptr;
    if (list == nullptr) return;
    GR_GraphicOps ops = context->GetRenderingContext();
    GR_GraphicOps overlay = ops;
    // The adapter lives on the stack and holds a reference to the tool, so its pointer must not be
    // kept beyond the DrawWithOverlay call.
    FeedbackAdapter adapter(tool);
    list->DrawWithOverlay(ops, overlay, &adapter, false);
}

}  // namespace contour_gesture

// --- press ----------------------------------------------------------------------------------

void DT_ContourEditingTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float /*pressure*/) {
    SyncWithDrawing();
    // UpdateDragTransform builds each working matrix on top of the base matrix, so both must start
    // from identity or the previous gesture's transform would be applied again.
    m_baseMatrix.SetIdentity();
    m_workingMatrix.SetIdentity();
    m_transformKind = 0;
    m_pressPoint = point;
    SetLastPoint(point);
    m_moved = false;
    m_currentPoint = SnapScreenPoint(point);
    m_mode = Mode::kIdle;

    const std::optional<GR_AnchorData> picked = Pick(point);
    // Only a press on empty space without Shift asks for the selection to be dropped; a press on
    // something leaves that decision to the PressOn methods.
    const bool clear = !picked && !modifiers.IsShiftDown();
    ClearState(clear, clear, true, true);
    m_grabbedStroke = nullptr;
    m_segmentDrag = false;
    // Pending positions go back to the anchors in the drawing. BuildEditedSegments also reads the
    // position of far ends that are not being moved, so a leftover value there would shift an
    // unselected point.
    for (auto& [key, entry] : m_anchors) entry.m_position = entry.GetAnchorPoint();

    if (picked) {
        switch (picked->kind) {
        case GR_AnchorData::Kind::kComponent: PressOnComponent(modifiers, ReadModifiers(), *picked); break;
        case GR_AnchorData::Kind::kAnchor: PressOnAnchor(modifiers, picked->anchor); break;
        case GR_AnchorData::Kind::kHandle: PressOnHandle(*picked); break;
        }
        RedrawList();
    } else {
        // Shift on empty space sets the pivot about which UpdateDragTransform later rotates and
        // scales.
        if (modifiers.IsShiftDown()) m_pivot = ScreenToModel(point);
        m_recorder.reset();
        if (ReadModifiers().IsAltDown()) {
            m_recorder = std::make_unique<DT_LassoRecorder>();
            m_mode = Mode::kLasso;
        } else {
            m_recorder = std::make_unique<DT_RectRecorder>();
            m_mode = Mode::kRectangle;
        }
        m_recorder->Begin(point);
    }
    DT_ToolContext* context = GetToolContext();
    // The buffer is saved after the redraw above and is given up again in OnPointerRelease.
    if (GR_CanvasObjList* list = context != nullptr ? context->GetCanvasObjList() : nullptr)
        (void)list->SaveBackBuffer();
}

// Control on a selected component inserts a point and ends the press. Otherwise the press first
// settles the component selection, then arms a component move if Alt is held. Only an unmodified
// press on a component that is selected by then goes on to grab a knot or a segment of the nearest
// stroke, so one press can both select a component and start bending it.
void DT_ContourEditingTool::PressOnComponent(PL_KeyModifiers modifiers, PL_KeyModifiers keyboard,
                                             const GR_AnchorData& picked) {
    GR_Layer* layer = picked.layer;
    GR_Component* component = picked.component;
    // The pixel radius is converted to model units and passed squared. A hit counts only if the
    // nearest stroke belongs to the pressed component, so a closer stroke of a neighbouring
    // component makes this return false rather than fall back to the next one.
    const auto strokeOfComponent = [&](GR_VectorStroke*& stroke, double& parameter) {
        const double r = PixelsToModel(kSnapPixels);
        return GetDrawingAccess().FindNearestStroke(ScreenToModel(GetLastPoint()), r * r, stroke, parameter) &&
               stroke != nullptr && stroke->GetLayer() != nullptr &&
               stroke->GetLayer()->FindComponentOfStroke(stroke) == component;
    };
    GR_VectorStroke* stroke = nullptr;
    double parameter = 0.0;
    if (modifiers.IsControlDown() && IsComponentSelected(layer, component)) {
        if (strokeOfComponent(stroke, parameter)) InsertPoint(stroke, parameter);
        return;
    }
    // Shift toggles the component, except that Shift with Alt on a selected one keeps it selected,
    // as Alt is about to move it.
    if (IsComponentSelected(layer, component)) {
        if (modifiers.IsShiftDown() && !keyboard.IsAltDown()) DeselectComponent(layer, component);
    } else {
        ClickComponent(layer, component, modifiers.IsShiftDown());
    }
    m_componentMove = keyboard.IsAltDown();
    if (modifiers.IsShiftDown() || keyboard.IsAltDown() || m_anchors.empty() || !IsComponentSelected(layer, component))
        return;
    if (!strokeOfComponent(stroke, parameter)) return;
    // Parameter 2.4 is fraction 0.4 of segment 2. A fraction near 0 or near 1 lies beside a knot,
    // and there the press grabs the anchor instead of bending a segment.
    const double fraction = std::fmod(parameter, 1.0);
    if (fraction < kKnotFraction || fraction > 1.0 - kKnotFraction) {
        DeselectAllAnchors();
        const GR_Point2d m = ScreenToModel(GetLastPoint());
        // Linear search over the known anchors for the one closest to the pointer. On a tie the
        // first in map order wins.
        std::optional<GR_Point2d> nearest;
        double best = 0.0;
        for (const auto& [key, entry] : m_anchors) {
            const double d = std::hypot(key.x - m.x, key.y - m.y);
            if (!nearest || d < best) {
                nearest = key;
                best = d;
            }
        }
        if (!nearest) return;
        SelectAtPoint(*nearest);
        m_selectedPoints.insert(*nearest);
        m_anchorGrab = std::make_unique<GR_Point2d>(*nearest);
        return;
    }
    m_grabbedStroke = stroke;
    m_segmentParameter = parameter;
    m_segmentDrag = true;
    // Degree 0 means that nothing has been bent yet: DrawFeedback and CommitSegmentDrag both skip
    // the working segment until DragSegment has filled it.
    m_workingSegment.SetDegree(0);
}

void DT_ContourEditingTool::PressOnAnchor(PL_KeyModifiers modifiers, GR_Point2d key) {
    if (m_anchors.count(key) == 0) return;
    // Whether the point was selected before the press must survive SelectAtPoint, because a Shift
    // click is decided on release: a point missing from the set is added and a present one is
    // removed. If the key stayed in the set here, the first Shift click on an unselected anchor
    // would deselect it.
    const bool wasSelected = m_selectedPoints.count(key) != 0;
    SelectAtPoint(key);
    if (!wasSelected) m_selectedPoints.erase(key);
    // The entry is looked up only after SelectAtPoint, so this code does not rely on that call
    // leaving the map unchanged.
    const auto found = m_anchors.find(key);
    if (found == m_anchors.end()) return;
    AnchorPointsCanvasObj& entry = found->second;
    SetAnchorSelected(entry, true);
    const GR_Point2d anchor = entry.GetAnchorPoint();
    // Alt starts a pull-out: the grabbed handle is recorded as lying on the anchor itself, and
    // m_pullOut makes DragHandle place all handle groups of the anchor, not just one.
    if (modifiers.IsAltDown()) {
        DeselectAllAnchors();
        m_selectedPoints.insert(anchor);
        m_handleGrab = std::make_unique<HandleGrab>(HandleGrab{anchor, anchor});
        m_pullOut = true;
        m_mode = Mode::kPullOut;
        return;
    }
    // A plain press on an unselected anchor replaces the selection, but on a selected one it keeps
    // the set, so that a drag moves all selected points together. Narrowing the set to one point
    // waits for the release.
    if (!modifiers.IsShiftDown()) {
        if (m_selectedPoints.count(anchor) == 0) DeselectAllAnchors();
        m_selectedPoints.insert(anchor);
    }
    m_anchorGrab = std::make_unique<GR_Point2d>(anchor);
}

// The selection is reduced to the handle's anchor. If that anchor has no entry, the grab is still
// recorded, but DragHandle then finds nothing to change.
void DT_ContourEditingTool::PressOnHandle(const GR_AnchorData& picked) {
    m_handleGrab = std::make_unique<HandleGrab>(HandleGrab{picked.anchor, picked.handle});
    m_pullOut = false;
    if (m_anchors.count(picked.anchor) == 0) return;
    SelectAtPoint(picked.anchor);
    m_selectedPoints.clear();
    const auto found = m_anchors.find(picked.anchor);
    if (found == m_anchors.end()) return;
    m_selectedPoints.insert(found->second.GetAnchorPoint());
    SetAnchorSelected(found->second, true);
}

// --- drag -----------------------------------------------------------------------------------

void DT_ContourEditingTool::OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points,
                                          const float* /*pressures*/, std::int32_t count) {
    if (points == nullptr || count <= 0) return;
    SyncWithDrawing();
    const UT_Point q = points[count - 1];
    // The threshold is tested only until it is first passed on either axis. After that m_moved
    // stays set for the gesture, so dragging back close to the press point still follows the
    // pointer.
    if (!m_moved) {
        if (std::abs(q.x - m_pressPoint.x) < kDragThreshold && std::abs(q.y - m_pressPoint.y) < kDragThreshold) return;
        m_moved = true;
    }
    // Bending works from its own offset and not from the drag matrices, so it returns before the
    // transform is updated.
    if (m_segmentDrag) {
        DragSegment(q);
        contour_gesture::drawOverlay(*this);
        return;
    }
    // UpdateDragTransform reads both the last point and the snapped current point, so they must be
    // set before it is called.
    SetLastPoint(q);
    m_currentPoint = SnapScreenPoint(q);
    UpdateDragTransform(modifiers.IsShiftDown(), modifiers.IsAltDown());
    if (m_recorder != nullptr) {
        // The recorder takes the whole batch of points, not only the last one, so that a lasso
        // keeps the shape of a fast movement.
        m_recorder->Add(points, count);
        DT_ToolContext* context = GetToolContext();
        DT_DrawingToolManager* manager = context != nullptr ? context->GetManager() : nullptr;
        CCanvasViewInterface* view = manager != nullptr ? manager->GetCanvasView() : nullptr;
        if (auto* overlay = view != nullptr ? dynamic_cast<DT_OverlayWindow*>(view->GetDragOverlayWindow()) : nullptr)
            m_recorder->DrawFeedback(GetCanvasContext(), overlay);
        return;
    }
    // When a modifier has just changed, UpdateDragTransform has moved the press point to this very
    // point. There is no offset yet, and nothing is redrawn until the next move.
    if (q.x == m_pressPoint.x && q.y == m_pressPoint.y) return;
    bool redraw = false;
    if (m_handleGrab != nullptr) {
        DragHandle(ScreenToModel(points[0]));
        redraw = true;
    } else if (m_anchorGrab != nullptr) {
        // A Shift press can grab an anchor without selecting it. It joins the selection once it is
        // dragged, because ApplyWorkingMatrix moves only selected points.
        m_selectedPoints.insert(*m_anchorGrab);
        redraw = true;
    } else if (m_componentMove) {
        redraw = true;
    }
    m_mode = Mode::kDragging;
    if (redraw) contour_gesture::drawOverlay(*this);
}

// Each call starts again from the stroke's unchanged path and takes the offset from the grabbed
// curve point to the pointer, so the bend does not build up from one drag event to the next.
void DT_ContourEditingTool::DragSegment(UT_Point point) {
    if (m_grabbedStroke == nullptr) return;
    const GR_BezierPath2d& path = m_grabbedStroke->GetPath();
    const GR_Point2d grabbed = Round(path.GetPointAt(m_segmentParameter));
    const std::uint32_t index = contour_gesture::segmentIndexOf(m_segmentParameter, path.GetSegmentCount());
    path.GetSegment(static_cast<int>(index), m_workingSegment);
    SetLastPoint(point);
    m_currentPoint = SnapScreenPoint(point);
    const GR_Point2d d = ScreenToModel(point) - grabbed;
    // Lines and quadratics are raised to cubics (1 + 2 and 2 + 1) so that there are two inner
    // control points to move.
    switch (m_workingSegment.GetDegree()) {
    case 1: m_workingSegment.ElevateDegree(2); break;
    case 2: m_workingSegment.ElevateDegree(1); break;
    case 3: break;
    default: m_workingSegment.SetDegree(3); break;
    }
    // The end points stay put and both inner points take the same shift. At the middle of a cubic
    // these two weigh 3/8 each, so the curve there moves by 0.75 * kBendFactor of the offset.
    for (unsigned i : {1U, 2U})
        m_workingSegment.SetControlPoint(i, m_workingSegment.GetControlPoint(i) + d * kBendFactor);
}

void DT_ContourEditingTool::UpdateDragTransform(bool shift, bool alt) {
    // Kind 0 moves, 1 rotates about the pivot and 2 scales about it. Alt wins when Shift is held
    // as well.
    const std::int32_t kind = alt ? 2 : (shift ? 1 : 0);
    if (kind != m_transformKind) {
        m_transformKind = kind;
        // A modifier change in mid-drag freezes what has been done so far into the base and
        // restarts measuring from the current pointer. After a move of 10 units, pressing Shift
        // keeps those 10 units and starts turning from angle 0.
        m_baseMatrix = m_workingMatrix;
        m_pressPoint = GetLastPoint();
        m_currentPoint = SnapScreenPoint(GetLastPoint());
    }
    m_workingMatrix = m_baseMatrix;
    const GR_Point2d s = ScreenToModel(m_pressPoint);
    const GR_Point2d c = m_currentPoint;
    const GR_Point2d z = m_pivot;
    switch (kind) {
    case 0: {
        const UT_Point last = GetLastPoint();
        // The current point is snapped but the press point is not, so their difference can be
        // non-zero although the pointer has not moved. A still pointer must give no translation.
        const bool still = last.x == m_pressPoint.x && last.y == m_pressPoint.y;
        m_workingMatrix.Compose(GR_Matrix2d::Translation(still ? GR_Point2d{} : c - s));
        break;
    }
    case 1: {
        const GR_Point2d u = contour_gesture::unitOr(s - z);
        const GR_Point2d v = contour_gesture::unitOr(c - z);
        // Cross and dot product together give the signed angle from the press direction to the
        // pointer direction. With the pivot at the origin, a press at (1, 0) and a pointer at (0,
        // 1) give atan2(1, 0), a quarter turn.
        const double angle = std::atan2(u.CrossProduct(v), u.DotProduct(v));
        m_workingMatrix.Compose(GR_Matrix2d::Translation(-z));
        m_workingMatrix.Compose(GR_Matrix2d::Rotation(angle));
        m_workingMatrix.Compose(GR_Matrix2d::Translation(z));
        break;
    }
    default: {
        // The scale is the ratio of the distances from the pivot: pressed at 10 units and dragged
        // to 15 gives 1.5, as long as 10 is above kMinScaleDistance. That minimum keeps a press on
        // or near the pivot from dividing by almost nothing.
        const double scale =
            contour_gesture::lengthOf(c - z) / std::max(contour_gesture::lengthOf(s - z), kMinScaleDistance);
        m_workingMatrix.Compose(GR_Matrix2d::Translation(-z));
        m_workingMatrix.Compose(GR_Matrix2d::Scaling(scale, scale));
        m_workingMatrix.Compose(GR_Matrix2d::Translation(z));
        break;
    }
    }
}

// A handle drag: a pull-out spreads the anchor's handle groups evenly around it; otherwise the
// grabbed handle group follows the pointer, and the group opposite it (within 4 degrees) turns
// to stay opposite unless Alt is held. The dragged group itself never counts as its own
// opposite, so that a handle swung past the half turn still ends under the pointer.
void DT_ContourEditingTool::DragHandle(GR_Point2d point) {
    using namespace contour_gesture;
    if (m_handleGrab == nullptr) return;
    const GR_Point2d anchor = m_handleGrab->anchor;
    const auto found = m_anchors.find(anchor);
    if (found == m_anchors.end()) return;
    AnchorPointsCanvasObj& entry = found->second;
    if (m_pullOut) {
        const std::vector<std::vector<GR_BezierAccess>> groups = entry.GroupByDirection();
        if (groups.empty()) return;
        const double base = angleOf(point - anchor);
        const double radius = lengthOf(point - anchor);
        // Group 0 points at the pointer and the others follow at equal steps. With two groups and
        // the pointer 10 units right of the anchor, the handles land at 10 units right and 10
        // units left. A radius of 0 puts every handle on the anchor.
        const double step = kTwoPi / static_cast<double>(groups.size());
        for (std::size_t k = 0; k < groups.size(); ++k) {
            const double a = base + static_cast<double>(k) * step;
            const GR_Point2d position = anchor + GR_Point2d{std::cos(a), std::sin(a)} * radius;
            for (const GR_BezierAccess& end : groups[k]) entry.m_ends[end].pendingHandle = position;
        }
        return;
    }
    const auto groups = entry.GroupByHandlePoint();
    const auto grabbed = groups.find(m_handleGrab->handle);
    GR_Point2d previous = m_handleGrab->handle;
    if (grabbed != groups.end()) {
        // The old pending handle must be read before the loop overwrites it. The opposite group is
        // judged against where the handle was before this move; measured against the new
        // direction, a quick swing would lose its partner.
        previous = entry.m_ends[grabbed->second.front()].pendingHandle;
        for (const GR_BezierAccess& end : grabbed->second) entry.m_ends[end].pendingHandle = point;
    }
    if (!ReadModifiers().IsAltDown()) {
        const double wanted = opposite(angleOf(previous - anchor));
        const std::vector<GR_BezierAccess>* best = nullptr;
        double bestDelta = std::numbers::pi;
        for (auto it = groups.begin(); it != groups.end(); ++it) {
            if (it == grabbed) continue;
            const double alpha = angleOf(entry.m_ends[it->second.front()].pendingHandle - anchor);
            double delta = std::abs(wanted - alpha);
            // Angles on both sides of the half turn are close although their numbers are far
            // apart: 3.1 and -3.1 differ by 6.2, which becomes about 0.083 here.
            if (delta > std::numbers::pi) delta = std::abs(delta - kTwoPi);
            if (delta < bestDelta) {
                bestDelta = delta;
                best = &it->second;
            }
        }
        if (best != nullptr && bestDelta < kSmoothAngle) {
            // The opposite group only turns and keeps its own length. With the anchor at the
            // origin, a pointer at (0, 5) and a partner of length 3, the partner goes to (0, -3).
            const double length = lengthOf(entry.m_ends[best->front()].pendingHandle - anchor);
            const double a = opposite(angleOf(point - anchor));
            const GR_Point2d position = anchor + GR_Point2d{std::cos(a), std::sin(a)} * length;
            for (const GR_BezierAccess& end : *best) entry.m_ends[end].pendingHandle = position;
        }
    }
    m_pullOut = false;
}

// --- release --------------------------------------------------------------------------------

void DT_ContourEditingTool::OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) {
    SyncWithDrawing();
    DT_ToolContext* context = GetToolContext();
    if (GR_CanvasObjList* list = context != nullptr ? context->GetCanvasObjList() : nullptr)
        (void)list->InvalidateBackBuffer();
    SetLastPoint(point);
    m_currentPoint = SnapScreenPoint(point);
    const bool atPress = point.x == m_pressPoint.x && point.y == m_pressPoint.y;
    // A segment that was pressed but not moved has no bent shape to commit, so it must not enter
    // this branch.
    if (m_segmentDrag && m_grabbedStroke != nullptr && m_moved) {
        CommitSegmentDrag();
        RedrawList();
    } else if (m_recorder != nullptr) {
        FinishRegion(modifiers, point);
    } else if (!m_componentMove) {
        // An Alt click without a drag passes the anchor as the pointer position, so the pull-out
        // radius is 0 and all handles of the anchor collapse onto it.
        if (m_pullOut && !m_moved && m_handleGrab != nullptr) DragHandle(m_handleGrab->anchor);
        if (m_handleGrab != nullptr) {
            CommitPointEdit();
            RedrawList();
        } else if (m_anchorGrab != nullptr) {
            const GR_Point2d grabbed = *m_anchorGrab;
            if (m_moved) {
                CommitPointEdit();
            } else if (modifiers.IsShiftDown()) {
                if (m_selectedPoints.count(grabbed) == 0) {
                    SelectAtPoint(grabbed);
                    m_selectedPoints.insert(grabbed);
                    if (const auto found = m_anchors.find(grabbed); found != m_anchors.end())
                        SetAnchorSelected(found->second, true);
                } else {
                    m_selectedPoints.erase(grabbed);
                    if (const auto found = m_anchors.find(grabbed); found != m_anchors.end())
                        SetAnchorSelected(found->second, false);
                }
            } else {
                // A plain click narrows the selection to the grabbed anchor. It happens here
                // because the press could not yet tell a click from the start of a drag of the
                // whole selection.
                m_selectedPoints.clear();
                for (auto& [key, entry] : m_anchors) SetAnchorSelected(entry, false);
                SelectAtPoint(grabbed);
            }
            RedrawList();
        }
    } else if (!atPress) {
        CommitComponentMove(DragOffset());
        RedrawList();
    }
    m_handleGrab.reset();
    m_anchorGrab.reset();
    m_mode = Mode::kIdle;
    m_componentMove = false;
    m_pressPoint = GetLastPoint();
}

void DT_ContourEditingTool::FinishRegion(PL_KeyModifiers modifiers, UT_Point point) {
    // The lambda returns whether the selection is to be cleared. A click without movement clears
    // it unless Shift is held; a region that touches no stroke clears it even with Shift, and so
    // does having no current drawing.
    const bool clear = [&] {
        if (point.x == m_pressPoint.x && point.y == m_pressPoint.y) return !modifiers.IsShiftDown();
        m_recorder->End(point);
        GR_BezierPath2d region;
        DT_LassoRecorder::ToModelPath(GetCanvasContext(), m_recorder->GetPoints(), region);
        std::set<GR_VectorStroke*> strokes;
        if (CurrentDrawing() != nullptr) GetDrawingAccess().FindStrokesTouchingPath(region, strokes, false);
        if (strokes.empty()) return true;
        SelectInRegion(strokes, region);
        return false;
    }();
    if (clear) ClearState(true, true, true, true);
    RedrawList();
    // The recorder is dropped last, since the lambda above still reads its points.
    m_recorder.reset();
}

// The offset runs from the raw press point to the snapped pointer, in model units.
GR_Point2d DT_ContourEditingTool::DragOffset() const {
    const GR_Point2d press = ScreenToModel(m_pressPoint);
    return m_currentPoint == press ? GR_Point2d{} : m_currentPoint - press;
}

// --- pending geometry -----------------------------------------------------------------------

// With an anchor grab, the selected entries take the working matrix: their positions and
// pending handles become the transformed anchor and handle reference points, rounded.
void DT_ContourEditingTool::ApplyWorkingMatrix() {
    // Without an anchor grab nothing is touched, so the handles placed by DragHandle reach the
    // commit unchanged.
    if (m_anchorGrab == nullptr) return;
    for (const GR_Point2d& p : m_selectedPoints) {
        const auto found = m_anchors.find(p);
        if (found == m_anchors.end()) continue;
        AnchorPointsCanvasObj& entry = found->second;
        // The matrix is applied to the anchor in the drawing and not to the pending position, so a
        // repeated call gives the same result instead of moving the point twice.
        entry.m_position = Round(m_workingMatrix.TransformPoint(entry.GetAnchorPoint()));
        for (auto& [end, record] : entry.m_ends) {
            // A straight segment has no inner control point, so its far end serves as the
            // reference for the handle.
            const GR_Point2d reference = end.GetSegmentDegree() <= 1 ? end.GetReversed().GetPoint() : end.GetHandlePoint();
            record.pendingHandle = Round(m_workingMatrix.TransformPoint(reference));
        }
    }
}

// A handle grab also adds the far ends of the anchor's segments, so the segments around those
// neighbours are rebuilt too. A point may appear twice in the list; the later result just replaces
// the earlier one.
std::vector<GR_Point2d> DT_ContourEditingTool::MovingPoints() const {
    std::vector<GR_Point2d> moving(m_selectedPoints.begin(), m_selectedPoints.end());
    if (m_handleGrab != nullptr)
        if (const auto found = m_anchors.find(m_handleGrab->anchor); found != m_anchors.end())
            for (const auto& [end, record] : found->second.m_ends) moving.push_back(end.GetReversed().GetPoint());
    return moving;
}

// Rebuilds each segment that leaves a moving point from the pending data at both of its ends. When
// both ends move, the segment is entered once from each side, and either entry must describe the
// same curve, because CommitPointEdit writes both into the path.
DT_ContourEditingTool::EditedSegments DT_ContourEditingTool::BuildEditedSegments(const std::vector<GR_Point2d>& moving,
                                                                                 bool force) {
    EditedSegments result;
    for (const GR_Point2d& p : moving) {
        const auto found = m_anchors.find(p);
        if (found == m_anchors.end()) continue;
        const AnchorPointsCanvasObj& entry = found->second;
        for (const auto& [end, record] : entry.m_ends) {
            GR_Bezier2d curve(3);
            end.GetSegment(curve);
            const unsigned degree = curve.GetDegree();
            const GR_BezierAccess farEnd = end.GetReversed();
            const GR_Point2d farPoint = farEnd.GetPoint();
            GR_Point2d farPosition = farPoint;
            GR_Point2d farHandle = farEnd.GetHandlePoint();
            // A far end without an entry keeps the point and handle it has in the drawing.
            if (const auto far = m_anchors.find(farPoint); far != m_anchors.end()) {
                farPosition = far->second.m_position;
                if (const auto farRecord = far->second.m_ends.find(farEnd); farRecord != far->second.m_ends.end())
                    farHandle = farRecord->second.pendingHandle;
            }
            const bool backward = end.IsBackward();
            // A line stays a line and only its end points move. A pull-out passes force, which
            // raises the line to a cubic so that it can take handles.
            if (force || degree != 1) {
                if (degree < 3) curve.ElevateDegree(3 - degree);
                // Control points are numbered in path order. An end that runs backward has its
                // anchor at the segment's finish, so the near anchor and handle go to 3 and 2
                // instead of 0 and 1.
                curve.SetControlPoint(backward ? 3 : 0, entry.m_position);
                curve.SetControlPoint(backward ? 2 : 1, record.pendingHandle);
                curve.SetControlPoint(backward ? 1 : 2, farHandle);
                curve.SetControlPoint(backward ? 0 : 3, farPosition);
            } else {
                curve.SetControlPoint(backward ? 1 : 0, entry.m_position);
                curve.SetControlPoint(backward ? 0 : 1, farPosition);
            }
            result.insert_or_assign(end, EditedSegment{p, curve});
        }
    }
    return result;
}

// --- commits of the gestures --------------------------------------------------------------

namespace contour_gesture {

// Adds the replacement of the stroke by the geometry, unless the geometry is the stroke's own
// or cannot make a stroke: then the stroke stays as it is.
void addReplacement(DT_ContourEditingTool::RemovedStrokes& removed, DT_ContourEditingTool::AddedPaths& added,
                    GR_VectorStroke* stroke, const GR_BezierPath2d& geometry) {
    if (geometry.GetSegmentCount() < 1 || geometry == stroke->GetPath() || !GR_VectorStroke::CanBuildFrom(geometry))
        return;
    auto path = std::make_unique<GR_ColoredBezierPath2d>(stroke->MakeColoredPath());
    // Only the geometry part of the coloured path is overwritten; whatever else it took from the
    // stroke is kept.
    static_cast<GR_BezierPath2d&>(*path) = geometry;
    removed.emplace(stroke->GetLayer(), stroke);
    added.emplace_back(stroke->GetLayer(), std::move(path));
}

}  // namespace contour_gesture

// The records must be collected before Commit, which replaces the strokes that the anchor entries
// refer to. This also runs when no stroke changed, with both containers empty.
void DT_ContourEditingTool::CommitAndRestore(RemovedStrokes& removed, AddedPaths& added) {
    AnchorRecords records;
    CollectAnchorPoints(records);
    Commit(removed, added);
    RestoreAnchorPoints(records);
    RememberDrawing();
}

void DT_ContourEditingTool::CommitPointEdit() {
    ApplyWorkingMatrix();
    const EditedSegments segments = BuildEditedSegments(MovingPoints(), m_pullOut);
    std::map<GR_VectorStroke*, GR_BezierPath2d> paths;
    for (const auto& [end, segment] : segments) {
        GR_VectorStroke* stroke = end.GetStroke();
        // All edited segments of a stroke gather in one copy of its path, so a stroke with several
        // moved segments is replaced once and not once per segment.
        auto [it, inserted] = paths.try_emplace(stroke, stroke->GetPath());
        it->second.SetSegment(static_cast<int>(end.GetIndex()), segment.curve);
    }
    RemovedStrokes removed;
    AddedPaths added;
    for (const auto& [stroke, path] : paths) contour_gesture::addReplacement(removed, added, stroke, path);
    CommitAndRestore(removed, added);
}

void DT_ContourEditingTool::CommitSegmentDrag() {
    if (m_grabbedStroke == nullptr || m_workingSegment.GetDegree() == 0) return;
    std::set<GR_VectorStroke*> sharing;
    m_grabbedStroke->GetStrokesSharingPath(sharing);
    RemovedStrokes removed;
    AddedPaths added;
    // Each sharing stroke gets the same working segment at the same parameter, which keeps them
    // together. This relies on their paths having the same segments in the same direction.
    for (GR_VectorStroke* stroke : sharing) {
        GR_BezierPath2d path = stroke->GetPath();
        const std::uint32_t index = contour_gesture::segmentIndexOf(m_segmentParameter, path.GetSegmentCount());
        path.SetSegment(static_cast<int>(index), m_workingSegment);
        contour_gesture::addReplacement(removed, added, stroke, path);
    }
    // The grabbed stroke may be among those replaced, so the pointer is dropped before the commit.
    m_grabbedStroke = nullptr;
    m_segmentDrag = false;
    CommitAndRestore(removed, added);
}

// Splits each sharing stroke at the parameter and joins the halves again, which leaves the shape
// but adds a point. Splitting a path of 3 segments at 1.5 gives two halves of 2 segments and a
// joined path of 4.
void DT_ContourEditingTool::InsertPoint(GR_VectorStroke* stroke, double parameter) {
    std::set<GR_VectorStroke*> sharing;
    stroke->GetStrokesSharingPath(sharing);
    RemovedStrokes removed;
    AddedPaths added;
    for (GR_VectorStroke* s : sharing) {
        GR_BezierPath2d head;
        GR_BezierPath2d tail;
        s->GetPath().Split(parameter, head, tail);
        if (head.GetPointCount() == 0 || tail.GetPointCount() == 0) continue;
        // Both halves get the same rounded point at the cut, so they still meet exactly when
        // joined.
        head.SetPoint(head.GetPointCount() - 1, Round(head.GetLastPoint()));
        tail.SetPoint(0, Round(tail.GetPoint(0)));
        head.AppendPath(tail);
        contour_gesture::addReplacement(removed, added, s, head);
    }
    CommitAndRestore(removed, added);
}

void DT_ContourEditingTool::CommitComponentMove(GR_Point2d offset) {
    std::set<GR_VectorStroke*> strokes;
    for (auto& [key, entry] : m_anchors) {
        // The pending positions take the offset before CommitAndRestore collects its records, so
        // the selection is looked for where the component has gone.
        entry.m_position = key + offset;
        for (const auto& [end, record] : entry.m_ends) {
            GR_BezierAccess b = end;
            // Walks from end to end around the anchor to collect every stroke that meets there,
            // until it returns to the start or finds an end without a stroke. The cap of 4194304
            // steps stops the walk if the links never lead back, and the set absorbs strokes met
            // more than once.
            for (int n = 0; n < (1 << 22); ++n) {
                strokes.insert(b.GetStroke());
                b = b.GetNextAtAnchor();
                if (b == end || b.GetStroke() == nullptr) break;
            }
        }
    }
    RemovedStrokes removed;
    AddedPaths added;
    for (GR_VectorStroke* stroke : strokes) {
        GR_BezierPath2d path = stroke->GetPath();
        // Anchors and handles take the same offset, so the curve keeps its shape apart from
        // rounding.
        for (int i = 0; i < path.GetPointCount(); ++i) path.SetPoint(i, Round(path.GetPoint(i) + offset));
        contour_gesture::addReplacement(removed, added, stroke, path);
    }
    CommitAndRestore(removed, added);
}

// --- feedback -------------------------------------------------------------------------------

void DT_ContourEditingTool::DrawFeedback(GR_GraphicOps& ops) {
    SyncWithDrawing();
    const UT_Point last = GetLastPoint();
    // A component being moved is shown through a shifted model matrix alone; its points change
    // only on release. The matrix is put back afterwards so that the segment drawn below is not
    // shifted.
    if (m_componentMove && (last.x != m_pressPoint.x || last.y != m_pressPoint.y)) {
        const VS_Matrix4 model = ops.GetModelMatrix();
        const GR_Point2d offset = DragOffset();
        VS_Matrix4 moved;
        moved.SetTranslation(static_cast<float>(offset.x), static_cast<float>(offset.y), 0.0F);
        moved.SetProduct(moved, model);
        ops.SetModelMatrix(moved);
        DrawSelection(ops);
        ops.SetModelMatrix(model);
    } else {
        DrawSelection(ops);
    }
    if (m_segmentDrag && m_grabbedStroke != nullptr && m_workingSegment.GetDegree() != 0) {
        GR_BezierPath2d path;
        path.AppendSegment(m_workingSegment);
        GR_LayerRenderer renderer;
        renderer.DrawPath(ops, path, CM_ColorRGBA{64, 128, 255, 255}, true, 0.0, 1.0);
    }
}
