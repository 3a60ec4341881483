/*
 * Turns pointer and key input into text editing on the canvas, driven by one state variable. A
 * press picks the state (new box, selecting, moving or width drag), drags update the box corners
 * or the selection, and the release commits the result through the text access and enters editing
 * with a blinking caret. Changes to the text itself go through the DT_TextAccess of the vector
 * tool context. The tool holds just a copy of the box corners in model coordinates, used for hit
 * tests and outlines, which has to be read again after an edit.
 */
#include "tools/framework/DT_TextTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_TextAccess.h"
#include "tools/framework/DT_ToolContext.h"

#include "canvas/VS_Canvas.h"
#include "render/views/CCanvasView.h"
#include "render/views/VS_OverlayShapes.h"

#include "drawing/GR_PenStyleManager.h"
#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "geometry/GR_BoundingBox.h"
#include "drawing/text/FUI_FontPropObservable.h"
#include "drawing/text/GR_TextLayer.h"
#include "persistence/DB_Archive.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_NodePath.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <vector>

namespace {

constexpr CM_ColorRGBA kEditingOutline{0, 200, 255, 255};
constexpr CM_ColorRGBA kDragOutline{64, 128, 255, 255};
constexpr CM_ColorRGBA kHandleOutline{64, 128, 255, 255};
constexpr CM_ColorRGBA kHandleFill{255, 255, 255, 255};
// The alpha of 96 lets the text show through; DrawTextSelection switches blending on for it.
constexpr CM_ColorRGBA kSelectionFill{64, 128, 255, 96};
constexpr std::int32_t kFixedHandlePixels = 7;
constexpr std::int32_t kAutomaticHandlePixels = 8;
// Paths of more levels than this are not ours.
constexpr std::size_t kLongestTextPath = 64;

double textToolDot(GR_Point2d a, GR_Point2d b) { return a.x * b.x + a.y * b.y; }

double textToolDistance(GR_Point2d a, GR_Point2d b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Projects the point on the segment and clamps the foot to its ends. With a = (0, 0), b = (10, 0)
// and p = (13, 4), t is 1.3, clamped to 1, and the distance to b is 5. A segment of no length
// gives t = 0, so the distance to a.
double textToolSegmentDistance(GR_Point2d p, GR_Point2d a, GR_Point2d b) {
    const GR_Point2d ab = b - a;
    const double length2 = textToolDot(ab, ab);
    double t = length2 > 0.0 ? textToolDot(p - a, ab) / length2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return textToolDistance(p, a + ab * t);
}

// lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
UT_Point textToolPixel(GR_Point2d p) {
    return {static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y))};
}

}  // namespace

// The timer is a Qt child of the tool and is deleted with it.
DT_TextTool::DT_TextTool(DT_ToolContext* context) : CDrawTool(context), m_caretTimer(new QTimer(this)) {
    connect(m_caretTimer, &QTimer::timeout, this, &DT_TextTool::OnBlinkTimeout);
}

DT_TextTool::~DT_TextTool() = default;

DT_DrawingToolManager* DT_TextTool::Manager() const {
    return GetToolContext() != nullptr ? GetToolContext()->GetManager() : nullptr;
}

// Finds the access on first need and keeps the pointer. Stays null in a context that is not a
// vector tool context, so callers test the result.
DT_TextAccess* DT_TextTool::EnsureAccess() {
    if (m_access == nullptr && dynamic_cast<DT_VectorToolContext*>(GetToolContext()) != nullptr)
        m_access = &BindAccess();
    return m_access;
}

// The caller must have checked that the context exists and is a vector tool context: the cast to a
// reference throws on a wrong type.
DT_TextAccess& DT_TextTool::BindAccess() const {
    return dynamic_cast<DT_VectorToolContext&>(*GetToolContext()).GetTextAccess();
}

GR_Point2d DT_TextTool::ToModel(UT_Point point) const {
    return GetCanvasContext().ScreenToModel(GR_Point2d{static_cast<double>(point.x), static_cast<double>(point.y)});
}

QWidget* DT_TextTool::ViewWidget() const {
    DT_DrawingToolManager* manager = Manager();
    auto* view = manager != nullptr ? dynamic_cast<CCanvasView*>(manager->GetCanvasView()) : nullptr;
    return view != nullptr ? view->GetCanvasWidget() : nullptr;
}

void DT_TextTool::RequestViewRender() const {
    DT_DrawingToolManager* manager = Manager();
    if (auto* view = manager != nullptr ? dynamic_cast<CCanvasView*>(manager->GetCanvasView()) : nullptr)
        view->RequestRender();
}

// Without an access the old corners stay. With an access but no current text object they become
// all zero.
void DT_TextTool::ReadCorners() {
    if (m_access != nullptr) m_corners = m_access->GetCorners();
}

// The width handle sits on corner 2, the same corner where DrawFeedback draws it. The reach is
// measured in model units, as the point is.
bool DT_TextTool::NearHandle(GR_Point2d p) const { return textToolDistance(p, m_corners[2]) <= kHandleReach; }

bool DT_TextTool::NearBorder(GR_Point2d p) const {
    // The remainder closes the ring: the last edge runs from corner 3 back to corner 0.
    for (std::size_t i = 0; i < m_corners.size(); ++i) {
        if (textToolSegmentDistance(p, m_corners[i], m_corners[(i + 1) % m_corners.size()]) <= kBorderReach)
            return true;
    }
    return false;
}

// ---- Caret ---------------------------------------------------------------------------------

void DT_TextTool::StartCaret() {
    m_state = State::kEditing;
    if (DT_DrawingToolManager* manager = Manager()) manager->SetTextEditing(true);
    // A period of zero or less means a caret that does not blink. The timer is then stopped, and
    // OnBlinkTimeout takes an inactive timer as the sign to show the caret steadily.
    const int period = CaretPeriod(QApplication::cursorFlashTime());
    if (period > 0) {
        m_caretTimer->start(period);
    } else {
        m_caretTimer->stop();
        m_caretPhase = true;
    }
}

void DT_TextTool::StopCaret() {
    m_caretTimer->stop();
    if (DT_DrawingToolManager* manager = Manager()) manager->SetTextEditing(false);
    // Once the state is idle, OnBlinkTimeout returns early and OnTextKey no longer passes keys to
    // the text.
    m_state = State::kIdle;
    DT_DrawingToolManager* manager = Manager();
    CCanvasViewInterface* view = manager != nullptr ? manager->GetCanvasView() : nullptr;
    if (view != nullptr) {
        if (auto* overlay = dynamic_cast<DT_OverlayWindow*>(view->GetCurrentOverlayWindow())) overlay->Hide();
    }
}

// Runs from the timer and also directly from ShowChange, so it has to work with the timer stopped.
void DT_TextTool::OnBlinkTimeout() {
    DT_DrawingToolManager* manager = Manager();
    CCanvasViewInterface* view = manager != nullptr ? manager->GetCanvasView() : nullptr;
    if (view == nullptr || m_state != State::kEditing || m_access == nullptr) return;
    GR_GraphicOps& ops = GetCanvasContext();
    // The binding lives until the method returns, so the coordinate conversions and the caret
    // drawing below both happen under it.
    const GR_CanvasBinding binding(ops, GetToolContext()->GetCanvas());
    auto* overlay = dynamic_cast<DT_OverlayWindow*>(view->GetKeptOverlayWindow());
    GR_Point2d top;
    GR_Point2d bottom;
    if (overlay == nullptr || !m_access->GetCaretLine(top, bottom)) return;
    const UT_Point a = textToolPixel(ops.ModelToScreen(top));
    const UT_Point b = textToolPixel(ops.ModelToScreen(bottom));
    // While the timer runs, the phase flips on each call that gets this far, giving show, hide,
    // show. With the timer stopped the phase is set back to true, so the caret is not hidden.
    const bool steady = !m_caretTimer->isActive();
    if (m_caretPhase || steady) {
        overlay->ShowCaret(ops, a, b);
        m_caretPhase = steady;
    } else {
        overlay->HideCaret(ops, a, b);
        m_caretPhase = true;
    }
}

void DT_TextTool::RedrawCanvasObjects() {
    GR_CanvasObjList* list = GetToolContext() != nullptr ? GetToolContext()->GetCanvasObjList() : nullptr;
    if (list == nullptr) return;
    GR_GraphicOps& ops = GetCanvasContext();
    const GR_CanvasBinding binding(ops, list->GetCanvas());
    list->Redraw(ops);
}

void DT_TextTool::ShowChange() {
    RedrawCanvasObjects();
    DT_DrawingToolManager* manager = Manager();
    if (manager == nullptr || manager->GetCanvasView() == nullptr || GetToolContext()->GetCanvasObjList() == nullptr)
        return;
    // Forces the next blink step to show the caret, after the objects have been redrawn.
    // Restarting the running timer then leaves the caret visible for a full period, so it does not
    // vanish while the user types.
    m_caretPhase = true;
    OnBlinkTimeout();
    if (m_caretTimer->isActive()) m_caretTimer->start();
}

// ---- Pointer -------------------------------------------------------------------------------

void DT_TextTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) {
    const GR_Point2d p = ToModel(point);
    if (m_state == State::kEditing)
        PressWhileEditing(p);
    else
        PressWhileIdle(p);
    // The press point is also handled as a first drag step, so the new state takes effect and is
    // redrawn before the pointer moves.
    OnPointerDrag(modifiers, &point, &pressure, 1);
}

void DT_TextTool::PressWhileEditing(GR_Point2d p) {
    // The handle is tested before the border because its corner lies on the border too; in the
    // other order a press on it would start a move.
    if (NearHandle(p)) {
        m_state = State::kWidthDrag;
        ReadCorners();
        m_anchor = m_corners[0];
        m_dragPoint = m_corners[2];
        // The drag is measured from the corner and not from the press point, so the first step
        // brings the edge level with the pointer. A press 3 units beyond the corner along the
        // width widens the box by 3.
        m_lastModelPoint = m_corners[2];
    } else if (NearBorder(p)) {
        m_state = State::kMoving;
        m_lastModelPoint = p;
        ReadCorners();
        m_anchor = m_corners[0];
        m_dragPoint = m_corners[2];
        // Has to come before the first Translate, since CommitMove records the move from this
        // snapshot.
        if (m_access != nullptr) m_access->TakeSnapshot();
    } else if (m_access != nullptr && m_access->HitText(p, false)) {
        m_access->PlaceCaret(p);
        m_state = State::kSelecting;
        ReadCorners();
    } else {
        // EndEditing must precede Reset: it deletes an object whose text is empty, and Reset drops
        // the current layer it needs for that. The press ends here with the tool idle; a new box
        // takes another press.
        StopCaret();
        if (m_access != nullptr) m_access->EndEditing();
        Reset();
    }
}

void DT_TextTool::PressWhileIdle(GR_Point2d p) {
    if (EnsureAccess() != nullptr && m_access->HitText(p, false)) {
        m_access->PlaceCaret(p);
        m_state = State::kSelecting;
        ReadCorners();
        return;
    }
    StartNewBox(p);
}

// Creates the text object at once, on the press; dragging afterwards only sets its width.
void DT_TextTool::StartNewBox(GR_Point2d p) {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr) return;
    m_state = State::kNewBox;
    m_anchor = p;
    UT_CommandHistory* history = context->GetCommandHistory();
    // Creating the drawing and the text object form one undo group. EndGroup below runs even when
    // no drawing could be had, so the group does not stay open.
    if (history != nullptr) history->BeginGroup();
    bool existed = false;
    const bool haveDrawing = context->GetOrCreateDrawing(existed) != nullptr;
    m_access = &context->GetTextAccess();
    // The text object asks for an undo record of its own only in a drawing that existed before;
    // otherwise the group is labelled as the creation of the drawing.
    if (haveDrawing) (void)m_access->NewTextObject(p, existed);
    if (history != nullptr)
        history->EndGroup(UT_GetLocalizedString(existed ? "IDS_DT_NEW_TEXT_OBJECT" : "IDS_DT_CREATE_DRAWING",
                                                "DT_Strings"));
    if (!haveDrawing) {
        m_state = State::kIdle;
        return;
    }
    ReadCorners();
    // The anchor moves from the press point to the real corner of the new object, so the width is
    // measured from the box itself.
    m_anchor = m_corners[0];
    m_dragPoint = m_corners[2];
}

void DT_TextTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points, const float* /*pressures*/,
                                std::int32_t count) {
    if (points == nullptr || count <= 0) return;
    // Only the newest point of a batch counts; the states below need no intermediate positions.
    const GR_Point2d p = ToModel(points[count - 1]);
    switch (m_state) {
    case State::kWidthDrag:
        DragWidth(p);
        break;
    case State::kNewBox:
        // The box grows to the right only. A pointer left of the anchor, or less than
        // kMinimumWidth beyond it, holds the box at the minimum. The height is left alone, as only
        // x changes.
        m_dragPoint.x = p.x < m_anchor.x + kMinimumWidth ? m_anchor.x + kMinimumWidth : p.x;
        m_corners[1].x = m_dragPoint.x;
        m_corners[2].x = m_dragPoint.x;
        break;
    case State::kSelecting:
        if (m_access != nullptr) m_access->ExtendSelection(p);
        break;
    case State::kMoving: {
        const GR_Point2d delta = p - m_lastModelPoint;
        m_lastModelPoint = p;
        // The corners move by the same delta as the text, so the outline keeps up without a new
        // read.
        for (GR_Point2d& corner : m_corners) corner += delta;
        if (m_access != nullptr) m_access->Translate(delta);
        break;
    }
    default:
        break;
    }
    RedrawCanvasObjects();
}

// Takes only the part of the pointer's movement along the width, so rotated text works as well.
// With corners 0 and 1 at (0, 0) and (100, 0) and a movement of (30, 30), the factor is 3000 /
// 10000 = 0.3, d is (30, 0) and the width becomes 130. The text object itself is not changed until
// the release.
void DT_TextTool::DragWidth(GR_Point2d p) {
    const GR_Point2d v = p - m_lastModelPoint;
    const GR_Point2d u = m_corners[1] - m_corners[0];
    const double length2 = textToolDot(u, u);
    const GR_Point2d d = length2 > 0.0 ? u * (textToolDot(v, u) / length2) : GR_Point2d{};
    const GR_Point2d edge = m_corners[1] + d - m_corners[0];
    // Refuses a width below the minimum or an edge pulled past corner 0. m_lastModelPoint is left
    // as it was, so the next step is measured from the last accepted point and the edge catches up
    // with the pointer.
    if (textToolDistance(edge, {}) < kMinimumWidth || textToolDot(edge, u) < 0.0) return;
    m_corners[1] += d;
    m_corners[2] += d;
    m_dragPoint = m_corners[2];
    m_lastModelPoint = p;
}

void DT_TextTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point point) {
    const GR_Point2d p = ToModel(point);
    switch (m_state) {
    case State::kWidthDrag:
        if (m_access != nullptr) m_access->SetTextWidth(textToolDistance(m_corners[0], m_corners[1]));
        StartCaret();
        break;
    case State::kNewBox:
        // A click without a real drag leaves the drag point at the minimum, and the strict
        // comparison then sets no width, so the object keeps the width mode it was created with.
        if (m_access != nullptr && m_dragPoint.x - m_anchor.x > kMinimumWidth)
            m_access->SetTextWidth(m_dragPoint.x - m_anchor.x);
        StartCaret();
        break;
    case State::kSelecting:
        if (m_access != nullptr) m_access->FinishSelection(p);
        StartCaret();
        break;
    case State::kMoving:
        StartCaret();
        if (m_access != nullptr) m_access->CommitMove();
        break;
    default:
        StopCaret();
        break;
    }
    // The corners worked out during the drag give way to those of the text object as it is after
    // the commit.
    ReadCorners();
    ShowChange();
}

void DT_TextTool::OnPointerDoubleClick(PL_KeyModifiers /*modifiers*/, const UT_Point* points) {
    if (points == nullptr || m_access == nullptr) return;
    const GR_Point2d p = ToModel(points[0]);
    // A double click on the handle of a fixed-width text returns it to automatic width.
    if (m_state == State::kEditing && NearHandle(p) && m_access->IsFixedWidth()) {
        m_access->SetTextWidthMode(0);
        ReadCorners();
    }
    // Tested after the handle as well, so a double click on the handle that also hits a text box
    // selects its whole text.
    if (m_access->HitText(p, true)) {
        m_access->SelectAll();
        if (m_state == State::kIdle) StartCaret();
        ReadCorners();
    }
    RequestViewRender();
}

// ---- Tool operations -----------------------------------------------------------------------

void DT_TextTool::Reset() {
    // The access bound so far lets go of its object before another may be bound below.
    if (m_access != nullptr) m_access->SetTextLayer(nullptr);
    DT_ToolContext* context = GetToolContext();
    if (context != nullptr && context->GetCanvasObjList() != nullptr &&
        dynamic_cast<DT_VectorToolContext*>(context) != nullptr) {
        m_access = &BindAccess();
        m_access->SetFocusWidget(ViewWidget());
    }
    StopCaret();
    DT_DrawingToolManager* manager = Manager();
    if (manager != nullptr && manager->GetCanvasView() != nullptr) manager->SetCanvasView(manager->GetCanvasView());
    m_caretPhase = true;
}

// Passes no text, so a character key types nothing here; keys such as Backspace, the arrows and
// Control shortcuts still work.
bool DT_TextTool::OnKeyDown(PL_KeyCode key, bool autoRepeat) { return OnTextKey(key, autoRepeat, {}); }

// The result is false on every path, even for a key that was used, so it does not tell the caller
// whether the text changed.
bool DT_TextTool::OnTextKey(PL_KeyCode key, bool /*autoRepeat*/, const UT_String& text) {
    if (m_state == State::kIdle) {
        RedrawCanvasObjects();
        return false;
    }
    if (m_state != State::kEditing || m_access == nullptr) return false;
    if (key.IsEscape()) {
        StopCaret();
        m_access->EndEditing();
        Reset();
        RedrawCanvasObjects();
        return false;
    }
    m_access->TypeKey(key, text);
    // The key may have changed the size of the box, or undone a step, so the corners are read
    // before the redraw.
    ReadCorners();
    ShowChange();
    return false;
}

std::int32_t DT_TextTool::GetCursorId(UT_Point point) {
    const GR_Point2d p = ToModel(point);
    switch (m_state) {
    case State::kWidthDrag: return kWidthCursor;
    case State::kMoving: return kMoveCursor;
    case State::kSelecting: return kTextCursor;
    case State::kEditing:
        // Same order as in PressWhileEditing, so the cursor announces what a press at this point
        // would do.
        if (NearHandle(p)) return kWidthCursor;
        if (NearBorder(p)) return kMoveCursor;
        break;
    default: break;
    }
    DT_TextAccess* access = EnsureAccess();
    return access != nullptr && access->HitText(p, false) ? kTextCursor : kAddTextCursor;
}

void DT_TextTool::SetColorHook(const CPenStyle& penStyle, const OB_PenStyleUpdateData& update) {
    constexpr std::int32_t kColourChange = 2;
    if (update.code != kColourChange) return;
    // Stored in the shared properties first because ApplyProperty takes its value from there. It
    // prefers the current pen's colour when there is one.
    FUI_FontPropObservable::instance().GetProperties().format.colorId =
        static_cast<std::uint64_t>(penStyle.GetLineColorId().GetValue());
    if (m_access != nullptr) {
        (void)m_access->ApplyFontProperty(OB_FontPropUpdateData{OB_FontPropUpdateData::kColor, true}, true);
    }
    RedrawCanvasObjects();
}

void DT_TextTool::OnFontPropertiesChanged(const OB_FontPropUpdateData& update) {
    if (m_access == nullptr) return;
    (void)m_access->ApplyFontProperty(update, true);
    RequestViewRender();
}

bool DT_TextTool::HasSelection() {
    // The layer is resolved before it is asked for its selection, because undo may have replaced
    // the node and left the old pointer stale.
    return m_state == State::kEditing && m_access != nullptr && m_access->ResolveTextLayer() != nullptr &&
           !m_access->GetTextLayer()->GetSelectedText().empty();
}

bool DT_TextTool::SelectAll() {
    if (m_access == nullptr) return false;
    m_access->SelectAll();
    return true;
}

bool DT_TextTool::WriteSelection(DB_Archive& archive) {
    // Writes the state and, only while editing, the path length followed by its indexes.
    // ReadSelection must read in the same order. Without an access the length is 0.
    archive.WriteInt32(static_cast<std::int32_t>(m_state));
    if (m_state != State::kEditing) return true;
    const UT_NodePath path = m_access != nullptr ? m_access->GetNodePath() : UT_NodePath();
    archive.WriteInt32(static_cast<std::int32_t>(path.GetLength()));
    for (const std::uint32_t index : path.GetIndexes()) archive.WriteInt32(static_cast<std::int32_t>(index));
    return true;
}

bool DT_TextTool::ReadSelection(DB_Archive& archive) {
    const auto state = static_cast<State>(archive.ReadInt32());
    UT_NodePath path;
    if (state == State::kEditing) {
        const std::size_t length = archive.ReadCount(4);
        // Fails before the tool or its access is changed.
        if (length > kLongestTextPath) return false;
        for (std::size_t i = 0; i < length; ++i) path.Append(static_cast<std::uint32_t>(archive.ReadInt32()));
    }
    (void)EnsureAccess();
    // Only editing with a usable path is resumed. A saved drag state or an empty path ends in
    // Reset, with no current text object.
    if (state == State::kEditing && !path.IsEmpty() && m_access != nullptr) {
        StartCaret();
        m_access->SetNodePath(path);
        ReadCorners();
        return true;
    }
    if (m_access != nullptr) m_access->SetTextLayer(nullptr);
    Reset();
    return true;
}

// ---- Feedback ------------------------------------------------------------------------------

void DT_TextTool::DrawOutline(GR_GraphicOps& ops, CM_ColorRGBA color) const {
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr) return;
    canvas->BeginLineStrip();
    canvas->AddColor(color);
    // Runs to size inclusive, so the strip visits corners 0, 1, 2, 3 and 0 again and closes the
    // outline.
    for (std::size_t i = 0; i <= m_corners.size(); ++i) {
        const GR_Point2d& c = m_corners[i % m_corners.size()];
        canvas->AddVertex(VS_Vec3{static_cast<float>(c.x), static_cast<float>(c.y), 0.0F});
    }
    canvas->EndPrimitive();
}

void DT_TextTool::DrawTextSelection(GR_GraphicOps& ops) const {
    VS_Canvas* canvas = ops.GetCanvas();
    const GR_TextLayer* layer = m_access != nullptr ? m_access->GetTextLayer() : nullptr;
    if (canvas == nullptr || layer == nullptr || layer->GetSelectionExtent() == 0) return;
    std::vector<GR_BoundingBox> boxes;
    if (layer->ConvertSelectionToDrawing(&boxes, nullptr) == nullptr) return;
    const GR_Matrix2d& placement = layer->GetPlacement();
    // The previous blending setting is kept and put back after the loop, so later drawing on the
    // canvas is not affected.
    const bool blending = canvas->IsBlendingEnabled();
    canvas->SetBlendingEnabled(true);
    for (const GR_BoundingBox& box : boxes) {
        // The corners go round the box in order, as the fan needs. Each is transformed by the
        // placement, so the highlight follows text that is moved or rotated.
        const GR_Point2d corners[] = {{box.GetXMin(), box.GetYMin()},
                                      {box.GetXMax(), box.GetYMin()},
                                      {box.GetXMax(), box.GetYMax()},
                                      {box.GetXMin(), box.GetYMax()}};
        canvas->BeginTriangleFan();
        canvas->AddColor(kSelectionFill);
        for (const GR_Point2d& corner : corners) {
            const GR_Point2d p = placement.TransformPoint(corner);
            canvas->AddVertex(VS_Vec3{static_cast<float>(p.x), static_cast<float>(p.y), 0.0F});
        }
        canvas->EndPrimitive();
    }
    canvas->SetBlendingEnabled(blending);
}

void DT_TextTool::DrawFeedback(GR_GraphicOps& ops) {
    switch (m_state) {
    case State::kEditing: {
        DrawTextSelection(ops);
        DrawOutline(ops, kEditingOutline);
        const VS_Vec3 handle{static_cast<float>(m_corners[2].x), static_cast<float>(m_corners[2].y), 0.0F};
        // The shape of the handle shows the width mode: the rotated handle for a fixed width, the
        // square one for automatic.
        if (m_access != nullptr && m_access->IsFixedWidth())
            VS_DrawRotatedHandle(ops, handle, 0.0, kHandleOutline, kHandleFill, kFixedHandlePixels);
        else
            VS_DrawSquareHandle(ops, handle, kHandleOutline, kHandleFill, kAutomaticHandlePixels);
        break;
    }
    case State::kSelecting:
        DrawTextSelection(ops);
        DrawOutline(ops, kDragOutline);
        break;
    case State::kWidthDrag:
    case State::kNewBox:
    case State::kMoving:
        DrawOutline(ops, kDragOutline);
        break;
    default:
        break;
    }
}
