/*
 * Builds a chain of cubic segments from press, drag and release gestures. The first press sets a
 * start anchor and its release leaves the tool waiting; the next press sets the end anchor, the
 * drag shapes the handles there, and the release adds the segment and commits it. m_state tracks
 * these steps, m_curve holds the segment in progress and m_nextHandle the handle leaving its end.
 * Snapping, cursor choice and feedback also read m_paths, the tool's own paths. Reset drops all
 * this progress without committing.
 */
#include "tools/drawing/DT_PolylineTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_Util.h"

#include "canvas/VS_Canvas.h"
#include "render/views/CCanvasView.h"

#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_ComplexCanvasObj.h"
#include "drawing/render/GR_GraphicOps.h"

#include "geometry/GR_BezierPathIntersection.h"
#include "persistence/DB_MemFile.h"
#include "platform/PL_WindowRef.h"
#include "platform/UT_Command.h"

#include <cmath>
#include <numbers>

namespace {

// The anchor's control points in the current segment.
constexpr unsigned kP0 = 0;
// P0 and P3 are the anchors at the two ends; P1 is the handle leaving P0 and P2 the handle
// arriving at P3.
constexpr unsigned kP1 = 1;
constexpr unsigned kP2 = 2;
constexpr unsigned kP3 = 3;
// Slack of the handle-follow test, in degrees.
constexpr double kFollowSlackDegrees = 5.0;
// The stored grid: 1024 steps per drawing unit.
constexpr double kPolylineGrid = 1024.0;

GR_Point2d polylineScreenToModel(const GR_GraphicOps& ops, UT_Point point) {
    return ops.ScreenToModel(GR_Point2d{static_cast<double>(point.x), static_cast<double>(point.y)});
}

// The direction of the vector in degrees; 0 for a zero vector.
double polylineAngle(GR_Point2d v) {
    if (v.x == 0.0 && v.y == 0.0) return 0.0;
    return std::atan2(v.y, v.x) * 180.0 / std::numbers::pi;
}

// An angle brought into -180 to 180 degrees.
double polylineWrap(double degrees) {
    while (degrees > 180.0) degrees -= 360.0;
    while (degrees < -180.0) degrees += 360.0;
    return degrees;
}

}  // namespace

DT_PolylineTool::DT_PolylineTool(DT_ToolContext* context) : CDrawTool(context) {}

DT_PolylineTool::~DT_PolylineTool() = default;

GR_Point2d DT_PolylineTool::RoundToGrid(GR_Point2d p) noexcept {
    // Halves go up on both sides of zero: 1.5 steps becomes 2 and -1.5 steps becomes -1.
    return {std::floor(p.x * kPolylineGrid + 0.5) / kPolylineGrid, std::floor(p.y * kPolylineGrid + 0.5) / kPolylineGrid};
}

// Tells whether direction v lies in the sweep from the old leaving handle to the dragged direction
// d, widened by the slack at both ends. TrackPointer uses it to decide whether the arriving handle
// turns along.
bool DT_PolylineTool::HandleFollowsDrag(GR_Point2d oldLeaving, GR_Point2d d, GR_Point2d v) noexcept {
    const double a0 = polylineAngle(oldLeaving);
    // Both angles are taken relative to the old handle and wrapped, so a sweep across 180 degrees
    // stays short: from 170 to -170 is -340, wrapped to 20.
    const double f = polylineWrap(polylineAngle(d) - a0);
    const double g = polylineWrap(polylineAngle(v) - a0);
    // Old handle at 10 degrees, d at 40 and v at 12 give f = 30 and g = 2, inside -5 to 35, so v
    // follows; v at 60 gives g = 50 and does not. A negative f mirrors the range.
    if (f >= 0.0) return -kFollowSlackDegrees <= g && g <= f + kFollowSlackDegrees;
    return f - kFollowSlackDegrees <= g && g <= kFollowSlackDegrees;
}

// ---- Snapping -------------------------------------------------------------------------------

double DT_PolylineTool::ScreenDistance(GR_Point2d a, GR_Point2d b) const {
    // Measuring on screen keeps the snap radius the same in pixels at every zoom.
    const GR_GraphicOps& ops = GetCanvasContext();
    const GR_Point2d sa = ops.ModelToScreen(a);
    const GR_Point2d sb = ops.ModelToScreen(b);
    return std::hypot(sa.x - sb.x, sa.y - sb.y);
}

double DT_PolylineTool::PixelsToModel(double pixels) const { return GetCanvasContext().ScreenLengthToModel(pixels); }

bool DT_PolylineTool::SnapsToContour() const {
    const DT_DrawingToolOptions* options = GetToolContext()->GetOptions();
    return options != nullptr && options->GetSnapToContour();
}

std::optional<GR_Point2d> DT_PolylineTool::SnapToOwnAnchors(GR_Point2d point) const {
    const GR_Point2d p0 = m_curve.GetControlPoint(kP0);
    // Before there are own paths, the start anchor is the only candidate, and only while waiting;
    // in other states P0 may be left over or still being placed.
    if (m_paths.empty()) {
        if (m_state == State::kWaiting && ScreenDistance(point, p0) < kOwnSnapPixels) return p0;
        return std::nullopt;
    }
    // Starts at the snap radius and shrinks with each hit. The comparison is strict, so an anchor
    // exactly at the radius does not snap.
    double best = kOwnSnapPixels;
    std::optional<GR_Point2d> found;
    for (const PolylinePath& entry : m_paths) {
        for (int k = 0; k < entry.path.GetAnchorCount(); ++k) {
            // A path's points include handles, so the anchor number must be mapped to a point
            // index.
            const GR_Point2d anchor = entry.path.GetPoint(static_cast<int>(entry.path.GetAnchorIndex(k)));
            const double distance = ScreenDistance(point, anchor);
            if (distance < best) {
                best = distance;
                found = anchor;
                break;
            }
        }
    }
    return found;
}

std::optional<DT_PolylineTool::OwnCurveHit> DT_PolylineTool::FindOwnCurve(GR_Point2d point) const {
    // The pixel radius is converted to drawing units and squared, because the nearest-point search
    // works with squared distances.
    const double radius = PixelsToModel(kOwnSnapPixels);
    double best = radius * radius;
    std::optional<OwnCurveHit> hit;
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        // The search takes limit as its bound and returns the squared distance found in it. A
        // fresh copy for each path keeps best unchanged on a miss.
        double limit = best;
        double parameter = 0.0;
        if (GR_FindNearestPoint(m_paths[i].path, point, limit, parameter) && limit < best) {
            best = limit;
            // The hit stores an index into m_paths, so it is valid only until that list changes.
            hit = OwnCurveHit{i, parameter};
        }
    }
    return hit;
}

std::optional<GR_Point2d> DT_PolylineTool::SnapToStrokes(GR_Point2d point) const {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr || context->GetVectorDrawing() == nullptr) return std::nullopt;
    const double radius = PixelsToModel(kStrokeSnapPixels);
    GR_VectorStroke* stroke = nullptr;
    double parameter = 0.0;
    if (!context->GetDrawingAccess().FindNearestStroke(point, radius * radius, stroke, parameter)) return std::nullopt;
    // The nearest point on a curve is rarely on the grid, so it is rounded like any other anchor
    // position.
    return RoundToGrid(stroke->GetPath().GetPointAt(parameter));
}

// Tries own anchors, then own curves, then strokes of the drawing. The first kind within reach
// wins even if a later kind is closer, and without a hit the point stays unchanged.
bool DT_PolylineTool::SnapPoint(GR_Point2d& point, bool setsOwnCurveFlag) {
    if (const std::optional<GR_Point2d> anchor = SnapToOwnAnchors(point)) {
        point = *anchor;
        return true;
    }
    if (const std::optional<OwnCurveHit> hit = FindOwnCurve(point)) {
        point = RoundToGrid(m_paths[hit->path].path.GetPointAt(hit->parameter));
        // The bit outlasts this call: it stays set until the release or Reset clears m_flags.
        if (setsOwnCurveFlag) m_flags |= 1;
        return true;
    }
    if (const std::optional<GR_Point2d> onStroke = SnapToStrokes(point)) {
        point = *onStroke;
        return true;
    }
    return false;
}

// ---- Gesture --------------------------------------------------------------------------------

void DT_PolylineTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float /*pressure*/) {
    // The reference for TrackPointer: both its movement test and its Shift angle snapping measure
    // from this point.
    SetLastPoint(point);
    // Taken before any branch below can change the tool, and held until the gesture ends.
    m_snapshot = DT_SaveToolState(GetToolContext()->GetManager());
    GR_Point2d p = RoundToGrid(polylineScreenToModel(GetCanvasContext(), point));
    const bool snap = SnapsToContour();
    // Snapping is worked out even with the option off, because anchor deletion needs the snapped
    // point. A new anchor takes it only with the option on, and so does the own-curve flag.
    GR_Point2d snapped = p;
    (void)SnapPoint(snapped, snap);
    if (snap) p = snapped;
    GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList();

    // Deletion is tried first, in any state. When it deletes nothing, a Shift press goes on as an
    // ordinary press.
    if (modifiers.IsShiftDown() && DeleteAnchor(snapped)) {
        Commit(CommitMode::kFull);
        if (list != nullptr) list->Redraw(GetCanvasContext());
    } else if (m_state == State::kIdle) {
        // P1 starts on P0, so a click without a drag leaves a handle of zero length.
        m_curve.SetControlPoint(kP0, p);
        m_curve.SetControlPoint(kP1, p);
        m_state = State::kFirstPressed;
        if (list != nullptr) list->Redraw(GetCanvasContext());
    } else if (m_state == State::kWaiting) {
        // A press back on the start anchor makes no segment. The tool goes idle, the release finds
        // nothing to add, and the next press sets a new start anchor.
        if (ScreenDistance(p, m_curve.GetControlPoint(kP0)) < kOwnSnapPixels) {
            m_state = State::kIdle;
        } else {
            // Both handles at the new anchor start with zero length; the drag pulls them out.
            m_curve.SetControlPoint(kP2, p);
            m_curve.SetControlPoint(kP3, p);
            m_nextHandle = p;
            m_state = State::kNextPressed;
        }
    }
    // Saved after the redraws above, so the buffer holds the current picture.
    if (list != nullptr) (void)list->SaveBackBuffer();
    if (m_state == State::kNextPressed) DrawGestureOverlay();
}

// Moves the handle or handles of the pressed anchor to the pointer and tells whether the feedback
// needs drawing again.
bool DT_PolylineTool::TrackPointer(UT_Point point) {
    if (!HasMovedFromLastPoint(point)) return false;
    const PL_KeyModifiers keys = ReadModifiers();
    // Shift constrains the direction as seen from the press point, not from the stored anchor,
    // which may have snapped elsewhere.
    if (keys.IsShiftDown()) point = SnapAngle(GetLastPoint(), point);
    const GR_Point2d m = polylineScreenToModel(GetCanvasContext(), point);
    const GR_Point2d p3 = m_curve.GetControlPoint(kP3);
    const GR_Point2d d{m.x - p3.x, m.y - p3.y};
    if (m_state == State::kFirstPressed) {
        m_curve.SetControlPoint(kP1, RoundToGrid(m));
        return true;
    }
    if (m_state != State::kNextPressed) return false;
    // Must be read before the next line overwrites m_nextHandle, since the follow test compares
    // against the previous direction.
    const GR_Point2d oldLeaving{m_nextHandle.x - p3.x, m_nextHandle.y - p3.y};
    m_nextHandle = RoundToGrid({p3.x + d.x, p3.y + d.y});
    const GR_Point2d p2 = m_curve.GetControlPoint(kP2);
    // The arriving handle mirrored through the anchor, so that it can be compared with the leaving
    // direction.
    GR_Point2d v{p3.x - p2.x, p3.y - p2.y};
    const bool zero = v.x == 0.0 && v.y == 0.0;
    // With P3 at (10, 10), P2 on it and the pointer at (14, 12), v becomes (4, 2) and P2 goes to
    // (6, 8), a smooth join. Alt keeps an existing arriving handle still, which makes a corner; a
    // zero-length one is mirrored even with Alt.
    if (zero || (!keys.IsAltDown() && HandleFollowsDrag(oldLeaving, d, v))) v = d;
    m_curve.SetControlPoint(kP2, RoundToGrid({p3.x - v.x, p3.y - v.y}));
    return true;
}

void DT_PolylineTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points, const float* /*pressures*/,
                                    std::int32_t count) {
    if (points == nullptr || count <= 0) return;
    // Only the newest point of the batch is tracked; the handles need the current position, not
    // the route to it.
    if (TrackPointer(points[count - 1])) DrawGestureOverlay();
}

void DT_PolylineTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point point) {
    GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList();
    if (list != nullptr) (void)list->InvalidateBackBuffer();
    (void)TrackPointer(point);
    // The release point has just been tracked, so the handles are final here.
    if (m_state == State::kFirstPressed) {
        m_state = State::kWaiting;
    } else if (m_state == State::kNextPressed) {
        // BuildFeedback treats kAdding like kNextPressed, so the segment still counts as being
        // placed while it is added.
        m_state = State::kAdding;
        const bool onOwnCurve = AddSegment();
        // A segment that ends on an own curve gets the full commit, as an anchor deletion does; an
        // ordinary one is committed incrementally.
        Commit(onOwnCurve ? CommitMode::kFull : CommitMode::kIncremental);
    }
    m_snapshot.reset();
    if (list != nullptr) list->UpdateWidget();
    // Cleared last, so the own-curve bit set at the press is kept through AddSegment and Commit.
    m_flags = 0;
}

void DT_PolylineTool::OnPointerDoubleClick(PL_KeyModifiers /*modifiers*/, const UT_Point* /*points*/) {
    // The double-click's first click has placed the last anchor and committed its segment.
    Reset();
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) list->UpdateWidget();
}

void DT_PolylineTool::DrawGestureOverlay() {
    GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList();
    VS_Canvas* canvas = list != nullptr ? list->GetCanvas() : nullptr;
    if (canvas == nullptr) return;
    std::unique_ptr<GR_ComplexCanvasObj> feedback = BuildFeedback();
    if (feedback == nullptr) return;
    GR_GraphicOps& ops = GetCanvasContext();
    canvas->PushState();
    list->DrawWithOverlay(ops, ops, feedback.get(), false);
    canvas->PopState();
}

std::unique_ptr<GR_ComplexCanvasObj> DT_PolylineTool::BuildFeedback() const {
    if (m_state == State::kIdle) return nullptr;
    auto feedback = std::make_unique<GR_ComplexCanvasObj>();
    // While an end anchor is being placed, the feedback holds the segment and both anchors;
    // otherwise only the start anchor.
    const bool placing = m_state == State::kNextPressed || m_state == State::kAdding;
    if (placing) {
        GR_BezierPath2d segment;
        segment.AppendSegment(m_curve);
        feedback->Add(std::make_unique<DT_Util::DT_DrawBezierPath>(segment));
    }
    const GR_Point2d p0 = m_curve.GetControlPoint(kP0);
    // The start anchor has no arriving handle, so its own position is passed instead. The last
    // argument is 1 for the anchor being worked on: the start until there is an end anchor.
    feedback->Add(std::make_unique<DT_Util::DT_DrawAnchorPoint>(p0, p0, m_curve.GetControlPoint(kP1), placing ? 0 : 1));
    if (placing)
        feedback->Add(std::make_unique<DT_Util::DT_DrawAnchorPoint>(m_curve.GetControlPoint(kP3),
                                                                    m_curve.GetControlPoint(kP2), m_nextHandle, 1));
    return feedback;
}

void DT_PolylineTool::DrawFeedback(GR_GraphicOps& ops) {
    for (const PolylinePath& entry : m_paths) DT_Util::DT_DrawBezierPath(entry.path).Draw(ops);
    for (const PolylinePath& entry : m_paths)
        for (int k = 0; k < entry.path.GetAnchorCount(); ++k)
            DT_Util::DT_DrawPoint(entry.path.GetPoint(static_cast<int>(entry.path.GetAnchorIndex(k))),
                                  DT_Util::DT_DrawPoint::kOpen, false)
                .Draw(ops);
    // During these states DrawGestureOverlay shows the segment, so only the own paths are drawn
    // here.
    if (m_state == State::kNextPressed || m_state == State::kAdding) return;
    if (std::unique_ptr<GR_ComplexCanvasObj> feedback = BuildFeedback()) feedback->Draw(ops);
}

std::int32_t DT_PolylineTool::GetCursorId(UT_Point point) {
    if (m_state == State::kFirstPressed || m_state == State::kNextPressed) return kDraggingCursor;
    const GR_Point2d p = RoundToGrid(polylineScreenToModel(GetCanvasContext(), point));
    const GR_Point2d p0 = m_curve.GetControlPoint(kP0);
    // The checks follow the order of SnapPoint, so the cursor announces the kind of target that
    // wins there.
    if (const std::optional<GR_Point2d> anchor = SnapToOwnAnchors(p)) {
        if (ReadModifiers().IsShiftDown()) return kDeleteAnchorCursor;
        return m_state == State::kWaiting && *anchor == p0 ? kCloseChainCursor : kOnAnchorCursor;
    }
    // Once there are own paths, SnapToOwnAnchors looks only at their anchors, so the start anchor
    // needs this test of its own.
    if (m_state == State::kWaiting && ScreenDistance(p, p0) < kOwnSnapPixels) return kCloseChainCursor;
    if (FindOwnCurve(p) || SnapToStrokes(p)) return kSnapCursor;
    return kPlainCursor;
}

// ---- Keys and reset -------------------------------------------------------------------------

void DT_PolylineTool::RefreshAtCursor() {
    GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList();
    const DT_DrawingToolManager* manager = GetToolContext()->GetManager();
    CCanvasViewInterface* view = manager != nullptr ? manager->GetCanvasView() : nullptr;
    if (list == nullptr || list->GetCanvas() == nullptr || view == nullptr) return;
    // Shift and Alt change where the handles go, so a modifier key has to run the tracking again
    // at the cursor without waiting for a drag event.
    if (TrackPointer(view->GetWindowRef().GetCursorPosition())) DrawGestureOverlay();
}

bool DT_PolylineTool::OnKeyDown(PL_KeyCode key, bool /*autoRepeat*/) {
    if (key.IsModifierKey()) {
        RefreshAtCursor();
    } else if (key.IsEscape()) {
        Reset();
        if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) list->UpdateWidget();
    }
    // False is returned for every key, even for Escape after it has reset the tool.
    return false;
}

bool DT_PolylineTool::OnKeyUp(PL_KeyCode key) {
    if (key.IsModifierKey()) RefreshAtCursor();
    return false;
}

void DT_PolylineTool::Reset() {
    m_accumulated.reset();
    m_paths.clear();
    // m_curve and m_nextHandle keep their old values; the idle state keeps them out of snapping
    // and feedback until the next presses overwrite them.
    m_state = State::kIdle;
    m_flags = 0;
    m_snapshot.reset();
    m_recordedNodes.clear();
}
