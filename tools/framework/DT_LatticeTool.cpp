/*
 * Turns presses, drags and releases into selections and lattice deformations. A press either picks
 * a lattice handle or goes to the drawing, where it may change the selection or start a recorder
 * for a rectangle or lasso. Drags then feed that recorder or move the lattice corners, and the
 * release selects what the outline encloses or applies the deformation. The snapshot and the kept
 * command carry over from one drag to the next, so a change of selection has to drop them through
 * ForgetDeformation.
 */
#include "tools/framework/DT_LatticeTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_LassoRecorder.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_RectRecorder.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"
#include "tools/framework/DT_UtilUndo.h"

#include "render/views/CCanvasView.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/CCanvasObj.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"

#include "geometry/GR_BezierPathIntersection.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Node.h"

#include <set>

namespace lattice_tool {

constexpr CM_ColorRGBA kPreviewColor{64, 128, 255, 255};
constexpr double kPreviewWidth = 0.0;
constexpr double kPreviewFlattening = 1.0;

// Draws the tool's feedback as the overlay of a drag.
class FeedbackOverlay : public CCanvasObj {
public:
    explicit FeedbackOverlay(CDrawTool* tool) : m_tool(tool) {}
    void Draw(GR_GraphicOps& context) override { m_tool->DrawFeedback(context); }

private:
    CDrawTool* m_tool = nullptr;
};

}  // namespace lattice_tool

DT_LatticeTool::DT_LatticeTool(DT_ToolContext* context) : CDrawTool(context) {}

DT_LatticeTool::~DT_LatticeTool() = default;

// The three go together: with an old snapshot Apply would not extract the new selection, and with
// a left-over command it would undo an apply that belongs to other strokes.
void DT_LatticeTool::ForgetDeformation() {
    m_dragMode = DragMode::kIdle;
    m_snapshot.clear();
    m_kept.reset();
}

// Leaves the drawing alone: strokes already applied stay deformed, and a later drag starts from
// them as they are. It does not repaint, so OnKeyDown does that itself.
void DT_LatticeTool::Reset() {
    m_manipulator.Clear();
    m_selection.Clear();
    m_recorder.reset();
    ForgetDeformation();
}

void DT_LatticeTool::Repaint() {
    if (DT_ToolContext* context = GetToolContext())
        if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->UpdateWidget();
}

void DT_LatticeTool::SetLatticeFromSelection() {
    m_manipulator.InitFromSelection(m_selection, GetCanvasContext());
}

// A handle wins over strokes beneath it, 0 meaning that none was hit. A recorder left from an
// earlier press is dropped first, because the drag and release handlers take a non-null recorder
// as the sign of an outline in progress.
void DT_LatticeTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float /*pressure*/) {
    DT_ToolContext* context = GetToolContext();
    if (context == nullptr) return;
    m_recorder.reset();
    SetLastPoint(point);
    m_manipulator.ClearPicked();
    if (const std::int32_t handle = m_manipulator.PickHandle(point, GetCanvasContext()); handle != 0)
        m_manipulator.SelectHandle(handle);
    else
        PressOnDrawing(modifiers, point);
    // Comes after PressOnDrawing, whose Redraw may have changed the picture to be saved;
    // OnPointerRelease invalidates the saved buffer.
    if (GR_CanvasObjList* list = context->GetCanvasObjList()) (void)list->SaveBackBuffer();
}

// The caller has checked the context. An unselected object pressed without Alt is selected; a
// selected one stays as it is, or is deselected with Shift; empty space, or an unselected object
// pressed with Alt, starts an outline. Alt is read through ReadModifiers, Shift from the argument.
void DT_LatticeTool::PressOnDrawing(PL_KeyModifiers modifiers, UT_Point point) {
    DT_ToolContext& context = *GetToolContext();
    const bool alt = ReadModifiers().IsAltDown();
    bool changed = false;
    bool startRecorder = false;
    const GR_ManipulableObj* picked = m_manipulator.PickAt(point, context, nullptr);
    if (picked != nullptr && !m_selection.IsObjectSelected(*picked) && !alt) {
        if (!modifiers.IsShiftDown()) m_selection.Clear();
        (void)m_selection.SelectObject(*picked);
        SetLatticeFromSelection();
        changed = true;
    } else if (picked != nullptr && !(alt && !m_selection.IsObjectSelected(*picked))) {
        if (modifiers.IsShiftDown()) {
            (void)m_selection.DeselectObject(*picked);
            if (m_selection.IsEmpty()) m_manipulator.Clear();
            else SetLatticeFromSelection();
            changed = true;
        }
    } else {
        // With Shift the old selection stays, so that the outline can add to it; its snapshot and
        // lattice then hold until SelectEnclosed finds something.
        if (!modifiers.IsShiftDown()) {
            m_selection.Clear();
            m_manipulator.Clear();
            changed = true;
        }
        startRecorder = true;
    }
    if (startRecorder) {
        m_lasso = alt;
        if (alt) m_recorder = std::make_unique<DT_LassoRecorder>();
        else m_recorder = std::make_unique<DT_RectRecorder>();
        m_recorder->Begin(point);
    }
    if (changed) {
        ForgetDeformation();
        if (GR_CanvasObjList* list = context.GetCanvasObjList()) list->Redraw(context.GetRenderingContext());
    }
}

void DT_LatticeTool::OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* /*pressures*/,
                                   std::int32_t count) {
    if (points == nullptr || count <= 0) return;
    if (m_recorder != nullptr) {
        m_recorder->Add(points, count);
        const DT_ToolContext* context = GetToolContext();
        const DT_DrawingToolManager* manager = context != nullptr ? context->GetManager() : nullptr;
        CCanvasViewInterface* view = manager != nullptr ? manager->GetCanvasView() : nullptr;
        if (auto* overlay = view != nullptr ? dynamic_cast<DT_OverlayWindow*>(view->GetDragOverlayWindow()) : nullptr)
            m_recorder->DrawFeedback(GetCanvasContext(), overlay);
        return;
    }
    // A handle needs just the newest position, while the recorder takes the whole batch; count is
    // above 0 here, so the index is valid.
    DragHandle(modifiers, points[count - 1]);
}

void DT_LatticeTool::DragHandle(PL_KeyModifiers modifiers, UT_Point point) {
    if (!HasMovedFromLastPoint(point)) return;
    const GR_Point2d delta = GetWorldDelta(point);
    // kIdle and kApplied both mean that this drag has not moved anything yet. The lattice is saved
    // before the first move, since Apply swaps it back in to record the tool as it was before the
    // drag.
    const bool first = m_dragMode != DragMode::kMoving && m_dragMode != DragMode::kSpreading;
    if (first) m_manipulator.SavePrevious();
    // Alt counts at the first successful move; after that the mode decides, so pressing or
    // releasing Alt midway changes nothing.
    const bool spread =
        m_dragMode == DragMode::kSpreading || (modifiers.IsAltDown() && m_dragMode != DragMode::kMoving);
    // A failed first move leaves the mode alone: the next one still counts as first, and a release
    // applies nothing.
    if (!m_manipulator.MoveCorners(delta, spread)) return;
    if (first) m_dragMode = modifiers.IsAltDown() ? DragMode::kSpreading : DragMode::kMoving;
    DT_ToolContext* context = GetToolContext();
    GR_CanvasObjList* list = context != nullptr ? context->GetCanvasObjList() : nullptr;
    if (list == nullptr) return;
    GR_GraphicOps ops = context->GetRenderingContext();
    GR_GraphicOps overlay = ops;
    lattice_tool::FeedbackOverlay drawing(this);
    list->DrawWithOverlay(ops, overlay, &drawing, false);
}

void DT_LatticeTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point point) {
    DT_ToolContext* context = GetToolContext();
    if (context == nullptr) return;
    if (GR_CanvasObjList* list = context->GetCanvasObjList()) (void)list->InvalidateBackBuffer();
    if (m_recorder != nullptr) {
        m_recorder->End(point);
        const std::unique_ptr<DT_BezierPathRecorder> recorder = std::move(m_recorder);
        SelectEnclosed(*recorder);
    } else if (m_dragMode == DragMode::kMoving || m_dragMode == DragMode::kSpreading) {
        if (DT_DrawingToolManager* manager = context->GetManager(); manager != nullptr && !manager->GetSelection().IsEmpty())
            manager->ClearSelection(false);
        // With kApplied the next handle drag counts as a first move again, and a mere click on a
        // handle applies nothing.
        m_dragMode = DragMode::kApplied;
        Apply();
    }
    m_manipulator.ClearPicked();
    Repaint();
}

void DT_LatticeTool::SelectEnclosed(const DT_BezierPathRecorder& recorder) {
    const auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(GetToolContext()->GetCurrentDrawing());
    const std::vector<UT_Point>& points = recorder.GetPoints();
    // Fewer than three points enclose no area, as after a lasso press without a drag.
    if (drawing == nullptr || points.size() < 3) return;
    const GR_GraphicOps& ops = GetCanvasContext();
    GR_BezierPath2d outline;
    // Stroke paths are tested in drawing coordinates, so the screen points are converted; the line
    // after the loop returns to the first point and closes the outline.
    for (const UT_Point p : points) (void)outline.AddPoint(ops.ScreenToModel(GR_Point2d(p.x, p.y)), true);
    (void)outline.AddPoint(ops.ScreenToModel(GR_Point2d(points.front().x, points.front().y)), true);
    std::set<GR_VectorStroke*> enclosed;
    for (int i = 0; i < drawing->GetLayerCount(); ++i) {
        const GR_Layer* layer = drawing->GetLayerAt(i);
        for (int s = 0; layer != nullptr && s < layer->GetStrokeCount(); ++s)
            if (GR_IsInsidePath(layer->GetStroke(s)->GetPath(), outline, false)) enclosed.insert(layer->GetStroke(s));
    }
    if (enclosed.empty()) return;
    m_selection.SelectStrokes(enclosed);
    if (m_selection.IsEmpty()) return;
    // The selection changed: a later drag deforms it from scratch.
    ForgetDeformation();
    SetLatticeFromSelection();
}

bool DT_LatticeTool::OnKeyDown(PL_KeyCode key, bool /*autoRepeat*/) {
    if (!key.IsEscape()) return false;
    Reset();
    Repaint();
    return true;
}

bool DT_LatticeTool::SelectAll() {
    // Reset comes first, so a false return leaves the tool empty rather than with its earlier
    // selection.
    Reset();
    DT_ToolContext* context = GetToolContext();
    const auto* drawing = context != nullptr ? dynamic_cast<GR_VectorDrawingObj*>(context->GetCurrentDrawing()) : nullptr;
    if (drawing == nullptr) return false;
    const UT_Node* layers = drawing->GetLayerRoot();
    const UT_Node* texts = drawing->GetTextRoot();
    const bool hasLayers = layers != nullptr && layers->GetFirstChild() != nullptr;
    // A text root gets past this test, but the loop below selects layers alone, so without layers
    // the result is still false.
    if (!hasLayers && texts == nullptr) return false;
    for (int i = 0; i < drawing->GetLayerCount(); ++i)
        if (GR_Layer* layer = drawing->GetLayerAt(i)) (void)m_selection.SelectNode(*layer);
    if (m_selection.IsEmpty()) return false;
    SetLatticeFromSelection();
    return true;
}

void DT_LatticeTool::DrawFeedback(GR_GraphicOps& ops) {
    // Apply fills the snapshot, so during the first drag it is empty and the preview is taken from
    // the selection. Later the selected strokes are already deformed, and mapping the snapshot
    // shows what the release will write.
    DT_LayerCopyMap preview;
    if (!m_snapshot.empty()) m_manipulator.MapCopies(m_snapshot, preview);
    else m_manipulator.ExtractSelection(m_selection, preview, true);
    GR_LayerRenderer renderer;
    for (const auto& [path, copy] : preview)
        for (const auto& colored : copy.paths)
            renderer.DrawPath(ops, *colored, lattice_tool::kPreviewColor, false, lattice_tool::kPreviewWidth,
                              lattice_tool::kPreviewFlattening);
    m_manipulator.Draw(ops);
}

std::int32_t DT_LatticeTool::GetCursorId(UT_Point point) {
    // What is in progress decides before what lies under the pointer. When hovering with Alt,
    // handle 4 gives 28, handle 3 gives 30 and no handle gives 48.
    if (m_recorder != nullptr) return m_lasso ? kLassoCursor : kLatticeCursor;
    if (m_dragMode == DragMode::kSpreading) return kSpreadCursor;
    if (m_dragMode == DragMode::kMoving) return kMovingCursor;
    const bool alt = ReadModifiers().IsAltDown();
    const std::int32_t handle = m_manipulator.PickHandle(point, GetCanvasContext());
    if (alt && handle != 0 && handle % 2 == 0) return kSpreadCursor;
    if (handle != 0) return kHandleCursor;
    return alt ? kLassoCursor : kLatticeCursor;
}
