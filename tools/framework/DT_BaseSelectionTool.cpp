/*
 * Runs the drag, the arrow key nudge, the cursor choice and the commit for tools that transform a
 * selection. The manipulator's mode steers all of it: idle lets handles be picked and nudges
 * start, other modes let a drag proceed. A drag updates the manipulator and redraws the selection
 * in an overlay, leaving the drawing as it is. The drawing changes through ApplyTransform, which a
 * concrete tool can build on CommitTransform.
 */
#include "tools/framework/DT_BaseSelectionTool.h"

#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"

namespace base_selection_tool {

using Mode = DT_SelectableObjectManipulator::Mode;

// Draws one of the tool's operations into the overlay of a drag.
class ToolOverlay : public CCanvasObj {
public:
    using Operation = void (DT_BaseSelectionTool::*)(GR_GraphicOps&);
    // Holds a member function pointer, so a private drawing operation of the tool can be passed to
    // the object list. The tool is not owned and must outlive the draw call.
    ToolOverlay(DT_BaseSelectionTool* tool, Operation operation) : m_tool(tool), m_operation(operation) {}
    void Draw(GR_GraphicOps& context) override {
        if (m_tool != nullptr) (m_tool->*m_operation)(context);
    }

private:
    DT_BaseSelectionTool* m_tool = nullptr;
    Operation m_operation = nullptr;
};

}  // namespace base_selection_tool

bool DT_BaseSelectionTool::HasGesture() const noexcept {
    const auto mode = m_manipulator.GetMode();
    // A rubber band selects and transforms nothing, so it does not count, and modifier keys do not
    // replay it.
    return mode != base_selection_tool::Mode::kIdle && mode != base_selection_tool::Mode::kRubberBand;
}

void DT_BaseSelectionTool::OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* /*pressures*/,
                                         std::int32_t count) {
    if (count <= 0 || points == nullptr) return;
    // Only the newest point of the batch matters. It is stored before the checks below, so the
    // last point stays current even while idle or locked.
    SetLastPoint(points[count - 1]);
    DT_ToolContext* context = GetToolContext();
    if (m_manipulator.GetMode() == base_selection_tool::Mode::kIdle || context == nullptr ||
        context->IsDrawingLocked())
        return;
    GR_GraphicOps ops = context->GetRenderingContext();
    GR_GraphicOps overlay = ops;
    // The flag is read on each drag, so a changed setting takes effect with the next pointer move;
    // clamping is on when the flag has no value.
    m_manipulator.SetClamp(UT_Config::FlagOr(kClampMoveFlag, true));
    m_manipulator.SetSnapRotation(modifiers.IsShiftDown());
    // DragTo must run before the drawing below, which uses the same overlay context and the state
    // the manipulator has just reached.
    m_manipulator.DragTo(GetLastPoint(), ops, GetSelectionBox(), overlay, ReadModifiers());
    // Snapping holds for this one call; the next drag takes it from Shift again.
    m_manipulator.SetSnapRotation(false);
    if (GR_CanvasObjList* list = context->GetCanvasObjList()) {
        base_selection_tool::ToolOverlay drawing(this, &DT_BaseSelectionTool::DrawDragOverlay);
        list->DrawWithOverlay(ops, overlay, &drawing, false);
    }
}

void DT_BaseSelectionTool::DrawDragOverlay(GR_GraphicOps& ops) {
    if (m_manipulator.GetMode() == base_selection_tool::Mode::kMovePivot)
        m_manipulator.DrawPivot(ops, GetSelectionBox());
    DrawSelection(ops);
}

void DT_BaseSelectionTool::Reset() {
    m_manipulator.Reset();
    m_cursorId = kNoCursor;
}

bool DT_BaseSelectionTool::OnKeyUp(PL_KeyCode key) {
    if (!key.IsModifierKey() || !HasGesture()) return false;
    const UT_Point last = GetLastPoint();
    // Replays the drag at the last point, so pressing or releasing Shift or Control changes the
    // picture without a pointer move.
    OnPointerDrag(ReadModifiers(), &last, nullptr, 1);
    return true;
}

bool DT_BaseSelectionTool::OnKeyDown(PL_KeyCode key, bool /*autoRepeat*/) {
    if (key.IsModifierKey()) return OnKeyUp(key);
    GR_Point2d step;
    // Screen y grows downward, so the up arrow steps by -1.
    if (key.IsLeftArrow()) step = {-1, 0};
    else if (key.IsRightArrow()) step = {1, 0};
    else if (key.IsUpArrow()) step = {0, -1};
    else if (key.IsDownArrow()) step = {0, 1};
    else return false;
    // During a gesture a nudge is refused, because Nudge leaves the manipulator idle and would end
    // the gesture.
    if (IsSelectionEmpty() || m_manipulator.GetMode() != base_selection_tool::Mode::kIdle) return false;
    const double pixels = ReadModifiers().IsShiftDown() ? kShiftNudgePixels : kNudgePixels;
    Nudge({step.x * pixels, step.y * pixels});
    return true;
}

void DT_BaseSelectionTool::Nudge(GR_Point2d screenStep) {
    DT_ToolContext* context = GetToolContext();
    if (context == nullptr) return;
    // The step is converted as a vector, not a position, so a nudge covers the same number of
    // screen pixels at any zoom.
    const GR_Point2d step = context->GetRenderingContext().ScreenVectorToModel(screenStep);
    m_manipulator.SetMode(base_selection_tool::Mode::kMove);
    ApplyTransform(GR_Matrix2d::Translation(step), true);
    // Without the return to idle, the next arrow key would be refused and a pointer move would be
    // taken for a drag.
    m_manipulator.SetMode(base_selection_tool::Mode::kIdle);
    if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->UpdateWidget();
}

void DT_BaseSelectionTool::DrawFeedback(GR_GraphicOps& ops) {
    if (IsSelectionEmpty()) return;
    DrawSelection(ops);
    m_manipulator.DrawHandles(ops, GetSelectionBox());
}

std::int32_t DT_BaseSelectionTool::CursorOfHandle(std::int32_t handle) noexcept {
    // The two handle numbers that share a size cursor add up to 9, such as 1 and 8.
    switch (handle) {
    case 1: case 8: return kSizeFallingDiagonalCursor;
    case 2: case 7: return kSizeHorizontalCursor;
    case 3: case 6: return kSizeRisingDiagonalCursor;
    case 4: case 5: return kSizeVerticalCursor;
    case DT_SelectableObjectManipulator::kRotationHandle: return kRotateCursor;
    case DT_SelectableObjectManipulator::kPivotHandle: return kMoveCursor;
    default: return kNoCursor;
    }
}

std::int32_t DT_BaseSelectionTool::GetCursorId(UT_Point point) {
    using Mode = base_selection_tool::Mode;
    const DT_ToolContext* context = GetToolContext();
    std::int32_t id = m_cursorId;
    const Mode mode = m_manipulator.GetMode();
    if (context != nullptr && context->IsDrawingLocked()) {
        id = kSelectCursor;
    } else if (mode == Mode::kIdle) {
        // While idle the cursor is worked out afresh for each point, so it goes back to none once
        // the pointer leaves a handle.
        id = kNoCursor;
        if (!IsSelectionEmpty()) {
            const GR_BoundingBox box = GetSelectionBox();
            // The pivot is stored as an offset from the box centre, so it follows the selection;
            // an empty box counts as centred on the origin.
            const GR_Point2d pivot = (box.IsEmpty() ? GR_Point2d{0, 0} : box.GetCenter()) + m_manipulator.GetPivotOffset();
            id = CursorOfHandle(DT_SelectableObjectManipulator::PickHandle(point, GetCanvasContext(), box, pivot));
        }
    } else if (mode == Mode::kMove || mode == Mode::kCopy) {
        // While the manager is suspended Control is ignored and the move cursor shows.
        const bool suspended = context != nullptr && context->IsManagerSuspended();
        id = !suspended && ReadModifiers().IsControlDown() ? kCopyCursor : kMoveCursor;
    } else if (mode == Mode::kMovePivot) {
        id = kMoveCursor;
    } else if (id == kNoCursor || mode == Mode::kRubberBand) {
        // In the remaining modes an id found earlier over a handle stays, so a gesture begun on
        // handle 4 keeps the vertical size cursor however far the pointer strays. The select
        // cursor stands in when there was none, and for a rubber band.
        id = kSelectCursor;
    }
    m_cursorId = id;
    return id;
}

void DT_BaseSelectionTool::CommitTransform(const GR_Matrix2d& matrix, bool move) {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr || context->GetSelection() == nullptr || IsSelectionEmpty() || context->IsDrawingLocked())
        return;
    const UT_String label = m_manipulator.GetUndoLabel();
    UT_CommandHistory* history = context->GetCommandHistory();
    // The group gathers whatever the transform records into one undo step. Both ends depend on the
    // same history pointer, so they stay paired.
    if (history != nullptr) history->BeginGroup();
    context->TransformSelection(context->GetSelection()->GetDrawingSelection(), matrix, move, label);
    if (history != nullptr) history->EndGroup(label);
}
