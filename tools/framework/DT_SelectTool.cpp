/*
 * Turns pointer and key input into changes of a selection of strokes, fills and text layers. A
 * press tries the handles, then the object under the pointer, then the selection box, and failing
 * those opens a rectangle or lasso frame. The manipulator's mode, the recorder, the press point
 * and the click flag carry that choice through the drag to the release, which selects what was
 * framed, picks the clicked object or commits the transform, and then clears that state. Selection
 * changes are followed by a snapshot into the shared selection, from which activation can restore
 * them.
 */
#include "tools/framework/DT_SelectTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_LassoRecorder.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_Picking.h"
#include "tools/framework/DT_RectRecorder.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/text/GR_TextLayer.h"

#include "render/views/CCanvasView.h"

#include "persistence/DB_Archive.h"

namespace select_tool {

using Mode = DT_SelectableObjectManipulator::Mode;

// Even-odd rule over the closed polygon of the path's points.
bool polygonContains(const GR_BezierPath2d& polygon, GR_Point2d point) {
    // Casts a ray from the point towards larger x and flips the result at each edge it crosses. In
    // the square (0,0), (10,0), (10,10), (0,10) the point (5,5) has the edge at x = 10 to its
    // right and the one at x = 0 to its left: one flip, so it is inside. With no points the loop
    // does not run and the answer is false.
    const int count = polygon.GetPointCount();
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const GR_Point2d a = polygon.GetPoint(i);
        const GR_Point2d b = polygon.GetPoint(j);
        // The y test takes one end as strictly above and the other as not, so a vertex shared by
        // two edges is not counted twice on the way through. It also drops horizontal edges before
        // the division, where b.y - a.y would be zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool pathInside(const GR_BezierPath2d& polygon, const GR_BezierPath2d& path) {
    // Without this an empty path would pass the loop below untested and count as inside.
    if (path.GetPointCount() == 0) return false;
    // Tests the stored points, not the curve between them: a path whose points are inside is taken
    // even if a segment bulges out of the polygon.
    for (int i = 0; i < path.GetPointCount(); ++i)
        if (!polygonContains(polygon, path.GetPoint(i))) return false;
    return true;
}

// The strokes of the drawing whose every point lies inside the polygon.
void collectStrokesInside(const GR_VectorDrawingObj& drawing, const GR_BezierPath2d& polygon,
                          std::set<GR_VectorStroke*>& strokes) {
    for (GR_LayerNode* node = drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        // A node may carry no layer; it is passed over and the walk goes on to the next one.
        if (layer == nullptr) continue;
        for (int i = 0; i < layer->GetStrokeCount(); ++i)
            if (pathInside(polygon, layer->GetStroke(i)->GetPath())) strokes.insert(layer->GetStroke(i));
    }
}

bool farFrom(UT_Point a, UT_Point b) {
    // Measured on each axis by itself, with the threshold included: a move one pixel short of it
    // on both axes is still a click, while reaching it on one axis is a drag. Drag and release
    // both use this test, so they agree on what a click is.
    return std::abs(a.x - b.x) >= CDrawTool::kDragThreshold || std::abs(a.y - b.y) >= CDrawTool::kDragThreshold;
}

}  // namespace select_tool

DT_SelectTool::DT_SelectTool(DT_DrawingSelection* selection, DT_ToolContext* context)
    : DT_BaseSelectionTool(context), m_selection(selection) {}

// Defined here and not in the header, where the recorder type is just declared: the unique_ptr
// needs the complete type to destroy it.
DT_SelectTool::~DT_SelectTool() = default;

DT_VectorToolContext* DT_SelectTool::GetVectorContext() const {
    // Gives null both for a missing context and for one that is not a vector context, so callers
    // need a single test.
    return dynamic_cast<DT_VectorToolContext*>(GetToolContext());
}

DT_Selection* DT_SelectTool::GetSharedSelection() const {
    const DT_VectorToolContext* context = GetVectorContext();
    return context != nullptr ? context->GetSelection() : nullptr;
}

void DT_SelectTool::StoreSnapshot() {
    // Does nothing outside a vector context. Call it after the selection has its final content,
    // since OnActivate and RecolorSelection restore from what was saved here.
    if (DT_Selection* shared = GetSharedSelection()) shared->Save(*GetToolContext());
}

bool DT_SelectTool::IsSelectionEmpty() { return m_selection == nullptr || m_selection->IsEmpty(); }

GR_BoundingBox DT_SelectTool::GetSelectionBox() {
    return m_selection != nullptr ? m_selection->GetBoundingBox() : GR_BoundingBox();
}

void DT_SelectTool::DrawSelection(GR_GraphicOps& ops) {
    if (m_selection != nullptr) m_selection->DrawHighlight(ops);
}

void DT_SelectTool::ApplyTransform(const GR_Matrix2d& matrix, bool move) { CommitTransform(matrix, move); }

bool DT_SelectTool::HasSelection() { return !IsSelectionEmpty(); }

void DT_SelectTool::Deselect() {
    // Cleared before the snapshot, so that the saved copy follows the live selection and a later
    // OnActivate does not work from the old one.
    if (m_selection != nullptr) m_selection->Clear();
    StoreSnapshot();
}

void DT_SelectTool::Reset() {
    DT_BaseSelectionTool::Reset();
    // A pen-panel series cut short by a change of tool still ends as one step.
    if (m_penSeriesOpen) {
        // SetColorHook sets this flag when it begins a series and clears it at the last phase.
        // Clearing it here keeps a second Reset from ending a step that is no longer open.
        m_penSeriesOpen = false;
        if (DT_VectorToolContext* context = GetVectorContext())
            if (DT_UndoRecorder* recorder = context->GetUndoRecorder()) recorder->End();
    }
    SyncPenStyle();
    m_recorder.reset();
}

void DT_SelectTool::OnActivate() {
    // Restores just when the live selection is empty; one that still holds something is kept as it
    // is.
    if (DT_Selection* shared = GetSharedSelection(); shared != nullptr && shared->IsEmpty())
        shared->Restore(*GetToolContext());
    SyncPenStyle();
}

bool DT_SelectTool::OnKeyDown(PL_KeyCode key, bool autoRepeat) {
    DT_ToolContext* context = GetToolContext();
    DT_DrawingToolManager* manager = context != nullptr ? context->GetManager() : nullptr;
    if (key.IsEscape() && manager != nullptr && !manager->GetSelection().IsEmpty()) {
        manager->ClearSelection(false);
        // The snapshot must follow the clearing, or the saved copy would still hold what Escape
        // dropped.
        StoreSnapshot();
        if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->UpdateWidget();
    }
    // Escape is passed on as well, so the base class sees the key whether or not there was a
    // selection to clear.
    return DT_BaseSelectionTool::OnKeyDown(key, autoRepeat);
}

void DT_SelectTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float /*pressure*/) {
    SetLastPoint(point);
    // The press point and both flags are set before the early return below, so the drag and
    // release that follow do not work with values left from the previous gesture.
    m_pressPoint = point;
    m_moved = false;
    m_pickOnClick = false;
    DT_ToolContext* context = GetToolContext();
    if (context == nullptr || m_selection == nullptr) return;
    const bool lasso = ReadModifiers().IsAltDown() && !context->IsManagerSuspended();
    DT_SelectableObjectManipulator& manipulator = GetManipulator();
    // GrabsSelection is asked first: when it says yes, PressHandle is not called and the pivot
    // mark does not take the press.
    const bool onHandle = !GrabsSelection(modifiers, point) &&
                          manipulator.PressHandle(point, GetCanvasContext(), GetSelectionBox(), ReadModifiers());
    // A press on nothing inside the box drags the selection; with Shift or Alt it frames.
    const bool inBox = !modifiers.IsShiftDown() && !lasso && InsideSelectionBox(point);
    // The order of the tests matters because PickAtPress may change the selection: it must not run
    // once a handle has the press. When it returns false it has changed nothing, so inBox, worked
    // out before it, still holds.
    if (!onHandle && !PickAtPress(modifiers, point, lasso) && !inBox) {
        BeginRubberBand(point, lasso);
        return;
    }
    // The emptiness is read here, after the pick, because a Shift press may just have taken the
    // last object out of the selection.
    manipulator.BeginDrag(point, GetCanvasContext(), IsSelectionEmpty());
    // On a locked drawing the press may still select, but idle mode makes OnPointerRelease skip
    // FinishDrag, so no transform is committed.
    if (context->IsDrawingLocked()) manipulator.SetMode(select_tool::Mode::kIdle);
    GR_CanvasObjList* list = context->GetCanvasObjList();
    if (list != nullptr) list->Redraw(GetCanvasContext());
    // The picked object is no longer needed from here on; PickAtPress has finished with it.
    m_picker.ReleasePicking();
    if (list != nullptr) (void)list->SaveBackBuffer();
}

// The pivot mark sits at the middle of the box until it is moved, just where a hand grabs a
// shape to drag it: there a press without Shift takes the selection, and Shift takes the mark.
// A mark moved off the middle takes a plain press again.
bool DT_SelectTool::GrabsSelection(PL_KeyModifiers modifiers, UT_Point point) {
    if (IsSelectionEmpty() || modifiers.IsShiftDown()) return false;
    const GR_Point2d offset = GetManipulator().GetPivotOffset();
    // An exact comparison with zero, as the unmoved mark has an offset of exactly zero; the
    // slightest shift on either axis turns the rule off.
    if (offset.x != 0.0 || offset.y != 0.0) return false;
    const GR_BoundingBox box = GetSelectionBox();
    const GR_Point2d pivot = box.IsEmpty() ? GR_Point2d{0, 0} : box.GetCenter();
    return DT_SelectableObjectManipulator::PickHandle(point, GetCanvasContext(), box, pivot) ==
           DT_SelectableObjectManipulator::kPivotHandle;
}

bool DT_SelectTool::InsideSelectionBox(UT_Point point, double slack) {
    if (IsSelectionEmpty()) return false;
    const GR_GraphicOps& ops = GetCanvasContext();
    // The comparison is made in screen space, so the slack means the same number of pixels at any
    // zoom. With a left edge at 100 and a slack of 4, x = 96 is still inside and 95 is not.
    const GR_BoundingBox onScreen =
        ops.ModelBoxToScreenBox(DT_SelectableObjectManipulator::GrowBoxToMinimum(ops, GetSelectionBox()));
    const auto x = static_cast<double>(point.x);
    const auto y = static_cast<double>(point.y);
    return x >= onScreen.GetXMin() - slack && x <= onScreen.GetXMax() + slack && y >= onScreen.GetYMin() - slack &&
           y <= onScreen.GetYMax() + slack;
}

bool DT_SelectTool::PickAtPress(PL_KeyModifiers modifiers, UT_Point point, bool lasso) {
    DrawManipulator handles(&GetManipulator(), GetSelectionBox());
    const GR_ManipulableObj* picked = m_picker.PickAt(point, *GetToolContext(), &handles);
    if (picked == nullptr) return false;
    // A scratch selection used as a test of kind: SelectObject tells whether the object can be
    // selected at all, without touching the real selection.
    DT_DrawingSelection probe;
    if (!probe.SelectObject(*picked)) return true;  // another kind of object: drags the selection
    if (!m_selection->IsObjectSelected(*picked)) {
        // With the lasso an unselected object does not stop the frame: false sends the press on to
        // BeginRubberBand. An object already selected still starts a drag.
        if (lasso) return false;
        // Inside the box the selection is what a hand grabs, be it by a fill or an edge that
        // was not picked itself: the drag moves the selection, a click picks the object. The
        // box holds the lines' paths, not their width: a line's outer half counts too.
        if (!modifiers.IsShiftDown() && InsideSelectionBox(point, DT_Picking::kRadius)) {
            // The selection stays as it is for now. OnPointerRelease reads this flag and calls
            // PickAfterClick if the pointer ends near the press point.
            m_pickOnClick = true;
            return true;
        }
        SelectPicked(modifiers, *picked);
        return true;
    }
    if (modifiers.IsShiftDown()) {
        (void)m_selection->DeselectObject(*picked);
    } else {
        // A plain press on an object already selected changes nothing, so it needs no snapshot;
        // the code below is reached just after a Shift press has taken an object out.
        return true;
    }
    if (m_selection->HasTextLayers()) PublishTextProperties();
    StoreSnapshot();
    return true;
}

void DT_SelectTool::SelectPicked(PL_KeyModifiers modifiers, const GR_ManipulableObj& picked) {
    // Shift adds to what is there. Without it the manipulator is reset together with the
    // selection, as its state belongs to the old one.
    if (!modifiers.IsShiftDown()) {
        GetManipulator().Reset();
        m_selection->Clear();
    }
    (void)m_selection->SelectObject(picked);
    if (m_selection->HasTextLayers()) PublishTextProperties();
    StoreSnapshot();
}

void DT_SelectTool::PickAfterClick(PL_KeyModifiers modifiers) {
    DrawManipulator handles(&GetManipulator(), GetSelectionBox());
    // Picks at the press point, not at the release point, so a small drift during the click cannot
    // land on a neighbour.
    if (const GR_ManipulableObj* picked = m_picker.PickAt(m_pressPoint, *GetToolContext(), &handles)) {
        DT_DrawingSelection probe;
        if (probe.SelectObject(*picked)) SelectPicked(modifiers, *picked);
    }
    m_picker.ReleasePicking();
}

void DT_SelectTool::BeginRubberBand(UT_Point point, bool lasso) {
    // Mode and recorder go together: OnPointerDrag and OnPointerRelease treat the gesture as a
    // frame when the mode is kRubberBand and a recorder exists.
    GetManipulator().SetMode(select_tool::Mode::kRubberBand);
    if (lasso) m_recorder = std::make_unique<DT_LassoRecorder>();
    else m_recorder = std::make_unique<DT_RectRecorder>();
    m_recorder->Begin(point);
    m_picker.ReleasePicking();
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) (void)list->SaveBackBuffer();
}

void DT_SelectTool::OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                                  std::int32_t count) {
    // Also guards the read of the last point just below, which needs at least one entry.
    if (count <= 0 || points == nullptr) return;
    const UT_Point last = points[count - 1];
    // Once the threshold is reached, m_moved stays set until the next press, so the drag goes on
    // even when the pointer comes back near its start.
    if (!m_moved && !select_tool::farFrom(last, m_pressPoint)) return;
    m_moved = true;
    if (GetManipulator().GetMode() != select_tool::Mode::kRubberBand || m_recorder == nullptr) {
        DT_BaseSelectionTool::OnPointerDrag(modifiers, points, pressures, count);
        return;
    }
    SetLastPoint(last);
    // Points are recorded before the overlay is looked up, so the frame still selects when there
    // is no overlay to draw on.
    m_recorder->Add(points, count);
    DT_ToolContext* context = GetToolContext();
    CCanvasViewInterface* view = context->GetManager() != nullptr ? context->GetManager()->GetCanvasView() : nullptr;
    if (auto* overlay = view != nullptr ? dynamic_cast<DT_OverlayWindow*>(view->GetDragOverlayWindow()) : nullptr)
        m_recorder->DrawFeedback(GetCanvasContext(), overlay);
}

void DT_SelectTool::OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) {
    SetLastPoint(point);
    DT_ToolContext* context = GetToolContext();
    if (context != nullptr) {
        if (GR_CanvasObjList* list = context->GetCanvasObjList()) {
            (void)list->InvalidateBackBuffer();
            list->UpdateWidget();
        }
        if (context->GetCurrentVectorDrawing() != nullptr && m_selection != nullptr) {
            // Read before the Finish calls, because FinishDrag may itself change the mode.
            const select_tool::Mode mode = GetManipulator().GetMode();
            // The click case is tested before the drag case and does not look at the mode, so it
            // also works on a locked drawing, where the press left the mode idle. It judges by
            // where the pointer ends: a drag brought back to its start counts as a click.
            if (mode == select_tool::Mode::kRubberBand && m_recorder != nullptr) FinishRubberBand(modifiers, point);
            else if (m_pickOnClick && !select_tool::farFrom(point, m_pressPoint))
                PickAfterClick(modifiers);
            else if (mode != select_tool::Mode::kIdle && mode != select_tool::Mode::kRubberBand)
                FinishDrag(modifiers, point);
        }
    }
    // The gesture is cleared last, since the calls above read the mode and the recorder, and on
    // every path, so a release without a drawing leaves nothing open.
    GetManipulator().SetMode(select_tool::Mode::kIdle);
    m_recorder.reset();
    m_pickOnClick = false;
    SyncPenStyle();
}

void DT_SelectTool::FinishRubberBand(PL_KeyModifiers modifiers, UT_Point point) {
    m_recorder->End(point);
    GR_BezierPath2d polygon;
    // The frame was recorded in screen points while strokes are held in drawing coordinates;
    // rectangle and lasso both go through this conversion and are then tested alike.
    DT_LassoRecorder::ToModelPath(GetCanvasContext(), m_recorder->GetPoints(), polygon);
    DT_ToolContext* context = GetToolContext();
    std::set<GR_VectorStroke*> strokes;
    select_tool::collectStrokesInside(*context->GetCurrentVectorDrawing(), polygon, strokes);
    std::vector<GR_TextLayer*> texts;
    if (DT_VectorToolContext* vector = GetVectorContext()) vector->GetTextAccess().FindTextObjectsInPath(polygon, texts);
    // Without Shift the old selection goes even if the frame caught nothing, which is how a click
    // on empty ground deselects.
    if (!modifiers.IsShiftDown()) {
        GetManipulator().Reset();
        m_selection->Clear();
    }
    m_selection->SelectStrokes(strokes);
    for (GR_TextLayer* text : texts) (void)m_selection->SelectTextLayer(*text);
    if (m_selection->HasTextLayers()) PublishTextProperties();
    StoreSnapshot();
}

void DT_SelectTool::FinishDrag(PL_KeyModifiers modifiers, UT_Point point) {
    if (!select_tool::farFrom(point, m_pressPoint)) return;  // a click commits nothing
    DT_SelectableObjectManipulator& manipulator = GetManipulator();
    const DT_ToolContext* context = GetToolContext();
    bool move = true;
    // Control is read at release, so pressing or letting go of it during the drag decides between
    // copy and move up to the last moment. Scaling and other modes are not affected.
    if (!context->IsManagerSuspended() && modifiers.IsControlDown() &&
        manipulator.GetMode() == select_tool::Mode::kMove) {
        manipulator.SetMode(select_tool::Mode::kCopy);
        move = false;
    }
    if (!manipulator.GetMatrix().IsIdentity()) ApplyTransform(manipulator.GetMatrix(), move);
    // The box is asked for again here, after the transform, so the manipulator ends on the
    // selection's present bounds.
    manipulator.EndTransform(GetSelectionBox());
}

void DT_SelectTool::OnPointerDoubleClick(PL_KeyModifiers modifiers, const UT_Point* points) {
    if (points == nullptr || m_selection == nullptr || !m_selection->HasTextLayers()) return;
    DT_ToolContext* context = GetToolContext();
    DT_DrawingToolManager* manager = context->GetManager();
    // The handles are built before the selection is cleared, while the box still encloses it.
    DrawManipulator handles(&GetManipulator(), GetSelectionBox());
    m_selection->Clear();
    // The picked object belongs to the picking pass: it is looked at before the pass goes.
    const GR_ManipulableObj* picked = m_picker.PickAt(points[0], *context, &handles);
    DT_DrawingSelection probe;
    const bool onText = picked != nullptr && probe.SelectObject(*picked) && probe.HasTextLayers();
    m_picker.ReleasePicking();
    if (!onText || manager == nullptr) return;
    manager->OnTextTool();
    // The change of tool may not have taken place; comparing with this keeps the replayed click
    // from coming back to the select tool. The press and release pair gives the new tool the click
    // at the same point.
    if (CDrawTool* text = manager->GetCurrentTool(); text != nullptr && text != this) {
        text->OnPointerPress(modifiers, points[0], 0.0F);
        text->OnPointerRelease(modifiers, points[0]);
    }
}

std::int32_t DT_SelectTool::GetCursorId(UT_Point point) {
    std::int32_t id = DT_BaseSelectionTool::GetCursorId(point);
    // Another cursor chosen by the base class is kept; the lasso or select cursor replaces just
    // the two neutral answers.
    if (id == kNoCursor || id == kSelectCursor) {
        const DT_ToolContext* context = GetToolContext();
        // During a frame the recorder's type decides, so letting go of Alt halfway does not change
        // the cursor. Before a press the Alt key decides, under the same conditions as in
        // OnPointerPress.
        const bool lasso = dynamic_cast<DT_LassoRecorder*>(m_recorder.get()) != nullptr ||
                           (m_recorder == nullptr && ReadModifiers().IsAltDown() && context != nullptr &&
                            !context->IsManagerSuspended());
        id = lasso ? kLassoCursor : kSelectCursor;
    }
    SetCurrentCursorId(id);
    return id;
}

bool DT_SelectTool::WriteSelection(DB_Archive& archive) {
    // The pivot goes first, x then y, ahead of the base class data; ReadSelection must take them
    // in the same order. Narrowing to float keeps a zero offset exactly zero, which GrabsSelection
    // depends on.
    const GR_Point2d pivot = GetManipulator().GetPivotOffset();
    archive.WriteFloat(static_cast<float>(pivot.x));
    archive.WriteFloat(static_cast<float>(pivot.y));
    return CDrawTool::WriteSelection(archive);
}

bool DT_SelectTool::ReadSelection(DB_Archive& archive) {
    const float x = archive.ReadFloat();
    const float y = archive.ReadFloat();
    GetManipulator().SetPivotOffset({x, y});
    SyncPenStyle();
    return CDrawTool::ReadSelection(archive);
}

bool DT_SelectTool::SelectAll() {
    const GR_VectorDrawingObj* drawing = GetToolContext() != nullptr ? GetToolContext()->GetCurrentVectorDrawing() : nullptr;
    if (drawing == nullptr || m_selection == nullptr) return false;
    UT_Node* layers = drawing->GetLayerRoot();
    UT_Node* texts = drawing->GetTextRoot();
    // The checks come before Clear, so a false result leaves the selection as it was.
    if (layers == nullptr && texts == nullptr) return false;
    m_selection->Clear();
    if (layers != nullptr) {
        // Selects the children of the root, not the root itself, each with its subtree.
        for (UT_Node* child = layers->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            (void)m_selection->SelectSubtree(*child);
        SyncPenStyle();
    }
    if (texts != nullptr) {
        for (UT_Node* child = texts->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            (void)m_selection->SelectSubtree(*child);
        PublishTextProperties();
    }
    StoreSnapshot();
    return true;
}
