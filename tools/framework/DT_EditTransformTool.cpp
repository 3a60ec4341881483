/*
 * Lets the user edit a fill's texture or gradient mapping by dragging handles. A press picks
 * either a handle, which starts a drag, or a region, which attaches a pair of manipulators to its
 * fill. Drag events recompute the working matrix from the unchanged reference matrix and show it
 * as an overlay. Release and paste both go through Commit, which writes the working matrix to the
 * contour, and only then bring the reference up to date.
 */
#include "tools/framework/DT_EditTransformTool.h"

#include "tools/framework/DT_LinearGradientManipulator.h"
#include "tools/framework/DT_RadialGradientManipulator.h"
#include "tools/framework/DT_TextureManipulator.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"
#include "editing/RM_CursorManager.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/CCanvasObj.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_SolidContourData.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"
#include "persistence/DB_Archive.h"
#include "platform/UT_LocalizedString.h"

#include <cmath>

namespace edit_transform_tool {

// Draws a manipulator as the overlay of a drag.
class ManipulatorOverlay : public CCanvasObj {
public:
    // Borrows the manipulator, which must outlive the overlay.
    explicit ManipulatorOverlay(DT_TransformManipulator* manipulator) : m_manipulator(manipulator) {}
    void Draw(GR_GraphicOps& context) override {
        if (m_manipulator != nullptr) m_manipulator->Draw(context);
    }

private:
    DT_TransformManipulator* m_manipulator = nullptr;
};

// Every kind other than the two gradients gets a texture manipulator.
std::unique_ptr<DT_TransformManipulator> makeManipulator(DT_EditTransformTool::Kind kind, const GR_Matrix2d& matrix) {
    using Kind = DT_EditTransformTool::Kind;
    if (kind == Kind::kLinearGradient) return std::make_unique<DT_LinearGradientManipulator>(matrix);
    if (kind == Kind::kRadialGradient) return std::make_unique<DT_RadialGradientManipulator>(matrix);
    return std::make_unique<DT_TextureManipulator>(matrix);
}

}  // namespace edit_transform_tool

DT_EditTransformTool::DT_EditTransformTool(DT_ToolContext* context) : CDrawTool(context) {}

DT_EditTransformTool::~DT_EditTransformTool() = default;

// Renders the drawing and then the handles into the picking pass, so handles are drawn over the
// regions beneath them. The result belongs to m_picking, so the caller must finish with it before
// resetting that.
GR_ManipulableObj* DT_EditTransformTool::PickAt(UT_Point point) {
    DT_ToolContext* context = GetToolContext();
    if (context == nullptr || !m_picking.Begin(*context)) return nullptr;
    m_picking.RenderDrawing(*context);
    if (m_reference != nullptr) m_reference->Draw(m_picking.GetRenderingContext());
    m_picking.End();
    return m_picking.PickAt(point.x, point.y);
}

void DT_EditTransformTool::OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) {
    GR_ManipulableObj* picked = PickAt(point);
    bool attached = false;
    if (const auto* handle = dynamic_cast<const DT_TransformManipulator::Pickable*>(picked)) {
        // The handle's id is copied because the picked object does not outlast the picking reset
        // below.
        m_handle.SetHandle(handle->GetHandle());
        SetLastPoint(point);
        m_dragging = true;
        attached = true;
    } else if (picked != nullptr) {
        // The old selection and manipulators go before the new object is examined. A solid region
        // stays selected even if AttachToContour finds no texture or gradient in its fill and
        // detaches.
        Reset();
        if (const auto* region = dynamic_cast<const GR_SolidContourData*>(picked)) {
            (void)m_selection.SelectObject(*picked);
            AttachToContour(region->GetContour());
            attached = true;
        }
    }
    // Has to wait until here, since the picked object is used up to this point.
    m_picking.Reset();
    if (!attached) Detach();
    if (DT_ToolContext* context = GetToolContext())
        if (GR_CanvasObjList* list = context->GetCanvasObjList()) (void)list->SaveBackBuffer();
}

// Works from the press point and the reference matrix, neither of which a drag event changes, so
// rounding errors do not pile up. Pressed at x 10 and moved through 15 to 20, the second event
// computes from 10 to 20, not from 15 to 20.
bool DT_EditTransformTool::DragTo(UT_Point point) {
    if (m_working == nullptr || m_reference == nullptr || !m_dragging || !HasMovedFromLastPoint(point)) return false;
    const GR_GraphicOps& ops = GetCanvasContext();
    const UT_Point last = GetLastPoint();
    const GR_Point2d press = ops.ScreenToModel(GR_Point2d(last.x, last.y));
    const GR_Point2d current = ops.ScreenToModel(GR_Point2d(point.x, point.y));
    m_working->SetMatrix(
        m_reference->ComputeMatrix(m_handle.GetHandle(), press, current, ReadModifiers().IsShiftDown()));
    return true;
}

void DT_EditTransformTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points,
                                         const float* /*pressures*/, std::int32_t count) {
    // Only the newest point of the batch counts, because the matrix depends on the press and the
    // current point and not on the path between.
    if (points == nullptr || count <= 0 || !DragTo(points[count - 1])) return;
    DT_ToolContext* context = GetToolContext();
    GR_CanvasObjList* list = context != nullptr ? context->GetCanvasObjList() : nullptr;
    if (list == nullptr) return;
    GR_GraphicOps ops = context->GetRenderingContext();
    GR_GraphicOps overlay = ops;
    edit_transform_tool::ManipulatorOverlay drawing(m_working.get());
    list->DrawWithOverlay(ops, overlay, &drawing, false);
}

void DT_EditTransformTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point point) {
    if (DT_ToolContext* context = GetToolContext())
        if (GR_CanvasObjList* list = context->GetCanvasObjList()) (void)list->InvalidateBackBuffer();
    // Commit compares the working matrix with the reference one, so the reference may only follow
    // afterwards; set earlier, the two would be equal and nothing would be written. The dragging
    // flag is cleared later still because DragTo requires it.
    if (DragTo(point)) {
        Commit();
        m_reference->SetMatrix(m_working->GetMatrix());
    }
    m_dragging = false;
    Repaint();
}

void DT_EditTransformTool::Repaint() {
    if (DT_ToolContext* context = GetToolContext())
        if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->UpdateWidget();
}

// Releases both manipulators together, which keeps them a pair. The selection and the dragging
// flag are left to Reset.
void DT_EditTransformTool::Detach() {
    m_working.reset();
    m_reference.reset();
    m_contour = nullptr;
}

void DT_EditTransformTool::Reset() {
    Detach();
    m_dragging = false;
    m_selection.Clear();
}

// Escape during a drag abandons it: with the manipulators gone, DragTo returns false for later
// drag and release events, so nothing is committed.
bool DT_EditTransformTool::OnKeyDown(PL_KeyCode key, bool /*autoRepeat*/) {
    if (!key.IsEscape()) return false;
    Reset();
    Repaint();
    return true;
}

void DT_EditTransformTool::DrawFeedback(GR_GraphicOps& ops) {
    if (!m_selection.IsEmpty()) m_selection.DrawHighlight(ops);
    if (m_reference != nullptr) m_reference->Draw(ops);
}

// Each way out without a usable mapping detaches: no contour, no fill, an unknown colour id, or a
// colour that is neither a texture nor a linear or radial gradient.
void DT_EditTransformTool::AttachToContour(GR_Contour* contour) {
    const UT_SharePtr<GR_Color> fill = contour != nullptr ? contour->GetFillColor() : UT_SharePtr<GR_Color>();
    if (fill == nullptr) return Detach();
    const CM_FoundColor found = GetCanvasContext().LookupColor(fill->GetColorId());
    if (found.color == nullptr) return Detach();
    Kind kind = Kind::kTexture;
    if (!found.color->IsTexture()) {
        const auto* color = dynamic_cast<const CM_Color*>(found.color);
        if (color == nullptr) return Detach();
        if (color->GetGradientType() == CM_Color::kLinear) kind = Kind::kLinearGradient;
        else if (color->GetGradientType() == CM_Color::kRadial) kind = Kind::kRadialGradient;
        else return Detach();
    }
    AttachManipulators(kind, fill->GetTextureMatrix());
    // Must follow AttachManipulators, which clears the contour.
    m_contour = contour;
}

void DT_EditTransformTool::AttachManipulators(Kind kind, const GR_Matrix2d& matrix) {
    if (m_reference == nullptr || m_working == nullptr || m_kind != kind) {
        m_reference = edit_transform_tool::makeManipulator(kind, matrix);
        m_working = edit_transform_tool::makeManipulator(kind, matrix);
        m_kind = kind;
    }
    m_contour = nullptr;
    // Both start from the same matrix, so Commit has nothing to write until a drag or a paste
    // changes the working one.
    m_reference->SetMatrix(matrix);
    m_working->SetMatrix(matrix);
}

// Leaves the reference matrix alone; the callers update it afterwards.
void DT_EditTransformTool::Commit() {
    if (m_working == nullptr || m_reference == nullptr || m_contour == nullptr) return;
    if (m_working->GetMatrix() == m_reference->GetMatrix()) return;
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    const UT_SharePtr<GR_Color> fill = m_contour->GetFillColor();
    if (context == nullptr || fill == nullptr) return;
    // The fill is replaced by a new colour with the same colour id and the new matrix, rather than
    // altered in place.
    const UT_SharePtr<GR_Color> mapped = GR_Color::CreateMapped(fill->GetColorId(), m_working->GetMatrix());
    const UT_String label = UT_GetLocalizedString("IDS_DT_EDIT_TRANSFORM_TOOL", "DT_Strings");
    DT_UndoRecorder* recorder = context->GetUndoRecorder();
    // The recorder's step encloses the whole change, so Begin comes before BeginChange and End
    // after EndChange. Without a recorder the fill still changes, but no step is recorded here.
    if (recorder != nullptr) recorder->Begin(label);
    GR_DrawingAccess& access = GetDrawingAccess();
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    access.SetContourFillColor(m_contour, mapped.Get());
    access.EndChange();
    if (recorder != nullptr) recorder->End();
}

// During a drag the pressed handle decides the cursor, even when the pointer is no longer over it;
// otherwise the handle under the pointer does.
std::int32_t DT_EditTransformTool::GetCursorId(UT_Point point) {
    std::int32_t handle = m_handle.GetHandle();
    if (!m_dragging) {
        if (m_reference == nullptr) return kArrowCursor;
        handle = m_reference->PickHandle(point, GetCanvasContext());
    }
    switch (handle) {
    case DT_TransformManipulator::kNoHandle: return kArrowCursor;
    case DT_TransformManipulator::kTranslateHandle: return kMoveCursor;
    case DT_TransformManipulator::kRotateHandle: return kRotateCursor;
    case DT_TextureManipulator::kXAxisHandle:
    case DT_TextureManipulator::kYAxisHandle:
    case DT_TextureManipulator::kCornerHandle:
        // The angle comes from the working manipulator, so the resize cursor turns with the
        // mapping being dragged.
        return RM_ResizeCursorForAngle(m_working != nullptr ? m_working->GetHandleAngle(handle, GetCanvasContext())
                                                            : 0.0);
    case DT_TextureManipulator::kTopHandle:
    case DT_TextureManipulator::kSideHandle: return kSkewCursor;
    default: return 0;
    }
}

void DT_EditTransformTool::CopySelection(DB_Archive& archive) {
    archive.WriteString(kPayloadTag);
    archive.WriteUInt32(m_reference != nullptr ? 1U : 0U);
    if (m_reference == nullptr) return;
    const GR_Matrix2d& m = m_reference->GetMatrix();
    // The order is that of the constructor arguments in ReadPayload; both must change together.
    for (const double value : {m.GetA(), m.GetB(), m.GetC(), m.GetD(), m.GetTx(), m.GetTy()})
        archive.WriteDouble(value);
}

std::optional<GR_Matrix2d> DT_EditTransformTool::ReadPayload(DB_Archive& archive) {
    if (archive.ReadString() != kPayloadTag) return std::nullopt;
    if (archive.ReadInt32() == 0) return std::nullopt;
    double values[6] = {};
    for (double& value : values) value = archive.ReadDouble();
    for (const double value : values)
        if (!std::isfinite(value)) return std::nullopt;
    const GR_Matrix2d matrix(values[0], values[1], values[2], values[3], values[4], values[5]);
    // Another process may send anything: a mapping that cannot be inverted (or whose
    // determinant overflows) would leave a fill nobody can draw or drag back.
    const double determinant = matrix.Determinant();
    // The values 2, 4, 1, 2 for a to d give 4 - 4 = 0 and are refused. With a and d at 1e200 and b
    // and c at 0 each value is finite, yet the product exceeds the range of a double and becomes
    // infinite.
    if (determinant == 0.0 || !std::isfinite(determinant)) return std::nullopt;
    return matrix;
}

// Leaves the archive unread; RestoreToolState ignores the false returned here.
bool DT_EditTransformTool::ReadSelection(DB_Archive& /*archive*/) {
    Reset();
    return false;
}

// Needs attached manipulators to receive the matrix. The payload names no kind, so a mapping
// copied from a texture can be pasted onto a gradient.
bool DT_EditTransformTool::PasteSelection(DB_Archive& archive) {
    if (m_working == nullptr || m_reference == nullptr) return false;
    const std::optional<GR_Matrix2d> matrix = ReadPayload(archive);
    if (!matrix) return false;
    m_working->SetMatrix(*matrix);
    Commit();
    m_reference->SetMatrix(m_working->GetMatrix());
    Repaint();
    return true;
}
