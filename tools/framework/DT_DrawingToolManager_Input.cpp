// Input routing of the drawing tool manager: pointer and key events to the current tool,
// the lock, the temporary tools and suspension during playback.
#include "tools/framework/DT_DrawingToolManager.h"

#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_TextTool.h"
#include "tools/framework/DT_ToolContext.h"
#include "editing/RM_CursorManager.h"

#include "render/views/CCanvasView.h"
#include "render/views/JyxAppServices.h"

#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "gui/command/GUT_KeyPressValidator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_Config.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <span>

namespace {

// A missing configuration reads as every flag being off. Features that need a flag then stay
// disabled, while the space-bar tools, which a flag turns off, stay available.
bool configFlag(std::int32_t flag) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(flag);
}

using T = DT_ToolId;

// The chosen tools that a modifier swaps for a temporary one: shift for the unpaint tool, for
// the paint tool, alt for the dropper, the stylus eraser for the eraser. Control makes the
// select tool of every chosen tool but those that take control themselves.
constexpr std::array kShiftUnpaints{T::kPaint, T::kPaintUnpainted};
// These lists are matched against the chosen tool's id, not against the temporary tool now in use,
// so a held modifier gives the same answer each time it is polled.
constexpr std::array kShiftPaints{T::kCloseGap, T::kDropper, T::kStroke, T::kUnpaint};
constexpr std::array kAltPicks{T::kCloseGap, T::kBrush, T::kPaint, T::kPencil, T::kStroke, T::kUnpaint};
constexpr std::array kStylusErases{T::kEllipse, T::kBrush,     T::kLine,   T::kPaint,
                                   T::kPencil,  T::kRectangle, T::kStroke, T::kZoom};
constexpr std::array kOwnControl{T::kContourEditing, T::kEditTexture, T::kPerspective, T::kRepositionAll,
                                 T::kScissor};

bool isOneOf(std::int32_t id, std::span<const DT_ToolId> tools) {
    return std::find(tools.begin(), tools.end(), static_cast<DT_ToolId>(id)) != tools.end();
}

void revalidateCommands() {
    if (GUT_KeyPressValidator* validator = GUT_KeyPressValidator::Instance()) validator->OnValidate();
}

}  // namespace

// Passes the view's object list, rendering context and canvas to each tool table that has a
// context. With a null view the list and canvas become null, but the rendering context is left as
// it was, because its setter takes a reference.
void DT_DrawingToolManager::SetCanvasView(CCanvasViewInterface* view) {
    m_canvasView = view;
    for (ToolTable& table : m_tables) {
        if (table.context == nullptr) continue;
        GR_GraphicOps* ops = view != nullptr ? view->GetGraphicOps() : nullptr;
        GR_CanvasObjList* list = view != nullptr ? view->GetCanvasObjList() : nullptr;
        table.context->SetCanvasObjList(list);
        if (ops != nullptr) table.context->SetRenderingContext(*ops);
        // A hosted view binds its canvas to its rendering context only while it draws; its
        // canvas object list holds the canvas all the time.
        VS_Canvas* canvas = ops != nullptr ? ops->GetCanvas() : nullptr;
        if (canvas == nullptr && list != nullptr) canvas = list->GetCanvas();
        table.context->SetCanvas(canvas);
    }
}

void DT_DrawingToolManager::SetDropPoint(double x, double y, double z) { m_dropPoint = {x, y, z}; }

// Having no current drawing counts as unlocked.
bool DT_DrawingToolManager::IsDrawingLocked() const { return m_currentDrawing != nullptr && m_currentDrawing->IsLocked(); }

// While a temporary tool stands in for the text tool, the cast fails and only m_textEditing can
// still report editing.
bool DT_DrawingToolManager::IsTextEditing() const {
    if (m_textEditing) return true;
    const auto* text = dynamic_cast<const DT_TextTool*>(m_currentTool);
    return m_currentToolId == kTextTool && text != nullptr && text->IsEditingText();
}

PL_KeyModifiers DT_DrawingToolManager::ReadModifiers() const {
    PL_KeyModifiers modifiers;
    bool spaceDown = false;
    ReadKeyboard(modifiers, spaceDown);
    return modifiers;
}

void DT_DrawingToolManager::ReadKeyboard(PL_KeyModifiers& modifiers, bool& spaceDown) const {
    modifiers = PL_KeyModifiers(true);
    spaceDown = PL_IsSpaceKeyDown();
}

// Settles the temporary tool and the current drawing first, then hands the event to the current
// tool and returns that tool's answer. While suspended it returns before touching any gesture
// state.
bool DT_DrawingToolManager::OnPointerEvent(std::int32_t kind, PL_KeyModifiers modifiers, const UT_Point* points,
                                           const float* pressures, std::int32_t count,
                                           const PL_WindowRef& /*window*/) {
    if (m_suspended) return false;
    if (DT_ToolContext* context = GetCurrentToolContext()) context->GetRenderingContext().SetRenderPass(1);
    (void)UpdateTemporaryTool();
    // A gesture starts on the drawing the current cell shows, also when the cell moved
    // without telling the manager: its lock and its selection are that drawing's.
    if (kind == kPress && !m_buttonDown &&
        AS_CellIteratorObservable::GetGlobal().GetCurrentDrawing() != m_currentDrawing)
        TakeCurrentCellDrawing();
    // Set only after UpdateTemporaryTool has run: a press still picks up a modifier changed just
    // before it, and from then on the tool is frozen until the release or double click.
    if (kind == kPress || kind == kDrag) m_buttonDown = true;

    bool handled = false;
    // The count test protects points[0] and points[count - 1] below. When this condition fails the
    // tool sees nothing, but the release handling further down still runs.
    if (m_currentTool != nullptr && m_canvasView != nullptr && count > 0 &&
        (m_currentTool->WorksOnLockedDrawing() || !IsDrawingLocked())) {
        RestoreSelection();
        ResetOverriddenTool();
        // The pointer is held locally so that the cursor is asked of the same tool that received
        // the event, even if handling it changes m_currentTool.
        CDrawTool* tool = m_currentTool;
        m_cursor.EraseShown(nullptr);
        handled = CallTool([&] {
            switch (kind) {
            case kPress:
                revalidateCommands();
                tool->OnPointerPress(modifiers, points[0], pressures[0]);
                SetCursor(tool->GetCursor(points[0]), false);
                m_cursor.ShowAt(nullptr, points[0]);
                break;
            case kRelease:
                tool->OnPointerRelease(modifiers, points[0]);
                SetCursor(tool->GetCursor(points[0]), false);
                m_cursor.ShowAt(nullptr, points[0]);
                break;
            case kDrag:
                tool->OnPointerDrag(modifiers, points, pressures, count);
                // A drag may carry several points, and the cursor follows the newest. With count 4
                // the tool gets all four, and points[3] places the cursor.
                SetCursor(tool->GetCursor(points[count - 1]), false);
                m_cursor.ShowAt(nullptr, points[count - 1]);
                break;
            case kDoubleClick:
                tool->OnPointerDoubleClick(modifiers, points);
                break;
            default:
                break;
            }
        });
    }
    // The flags must be cleared before the update, which does nothing while the button is down and
    // would keep the dropper while the one-shot flag is set. With the brush chosen and the
    // one-shot dropper active, the release therefore brings the brush back.
    if (kind == kRelease || kind == kDoubleClick) {
        m_buttonDown = false;
        m_oneShotDropper = false;
        (void)UpdateTemporaryTool();
        revalidateCommands();
    }
    return handled;
}

// A key release that swaps the tool is not passed on and is reported as unhandled, whereas a
// swapping key press is reported as handled.
bool DT_DrawingToolManager::HandleKeyUp(PL_KeyCode key) {
    if (UpdateTemporaryTool() || m_currentTool == nullptr) return false;
    if (IsDrawingLocked() && m_currentToolId != kZoomTool) return false;
    RestoreSelection();
    return m_currentTool->OnKeyUp(key);
}

bool DT_DrawingToolManager::HandleKeyDown(PL_KeyCode key, bool autoRepeat, const std::u16string& text) {
    if (UpdateTemporaryTool()) return true;
    if (m_currentTool == nullptr) return false;
    // The text tool is served before the lock test and also receives the typed characters. A
    // temporary tool in its place takes the ordinary key path instead.
    if (m_currentToolId == kTextTool && !m_temporaryTool) {
        if (auto* textTool = dynamic_cast<DT_TextTool*>(m_currentTool)) {
            RestoreSelection();
            return textTool->OnTextKey(key, autoRepeat, UT_String(text.begin(), text.end()));
        }
    }
    if (IsDrawingLocked() && m_currentToolId != kZoomTool) return false;
    RestoreSelection();
    return m_currentTool->OnKeyDown(key, autoRepeat);
}

// Polls the keyboard and the override flags, swaps m_currentTool to match, and returns true only
// when the current tool changed. Key, pointer and cursor handling all call it, so a modifier
// change is noticed even without its own key event.
bool DT_DrawingToolManager::UpdateTemporaryTool() {
    if (m_buttonDown || m_suspended) return false;
    // During text editing, space and shift belong to the text, so no swap takes place.
    if (m_currentToolId == kTextTool && IsTextEditing()) return false;

    PL_KeyModifiers keys;
    bool space = false;
    ReadKeyboard(keys, space);
    const bool shift = keys.IsShiftDown();
    const bool control = keys.IsControlDown();
    const bool alt = keys.IsAltDown();
    const std::int32_t id = m_currentToolId;

    std::int32_t temporary = 0;
    // The first matching branch wins, so the order sets the priority. With paint chosen, shift
    // gives unpaint even if the one-shot dropper is on.
    if (shift && !control && !alt && !space && isOneOf(id, kShiftUnpaints)) {
        temporary = kUnpaintTool;
    } else if (shift && !control && !alt && !space && isOneOf(id, kShiftPaints)) {
        temporary = kPaintTool;
    } else if (((alt && !shift && !control && !space && configFlag(kFlagAltDropper)) || m_oneShotDropper) &&
               (configFlag(kFlagDropperEverywhere) || isOneOf(id, kAltPicks))) {
        // Alt needs its own flag, the one-shot request does not, and both need either the
        // everywhere flag or a listed tool. With the ellipse chosen and that flag off, alt gives
        // no dropper.
        temporary = kDropperTool;
    } else if (control && space && !shift && !configFlag(kFlagNoSpaceTools)) {
        // Alt is not tested here, so control, alt and space together also give zoom. The rotate
        // branch below needs space to be up.
        temporary = kZoomTool;
    } else if (control && alt && !shift && !space && configFlag(kFlagControlAltRotate)) {
        temporary = kRotateTool;
    } else if (space && !shift && !control && !alt && !configFlag(kFlagNoSpaceTools)) {
        temporary = kHandTool;
    } else if (control && !alt && !space) {
        // Shift is not tested, so control with shift selects as well.
        if (!isOneOf(id, kOwnControl)) temporary = kSelectTool;
    } else if (m_eraserOverride && !shift && !control && !alt && !space && isOneOf(id, kStylusErases)) {
        temporary = kEraserTool;
    }

    // Zero stands for no temporary tool. An unavailable tool is treated the same way, which also
    // ends a temporary tool already in use.
    CDrawTool* tool = temporary != 0 && IsToolAvailable(temporary) ? GetTool(GetCurrentTableIndex(), temporary) : nullptr;
    if (tool != nullptr) {
        if (tool == m_currentTool) return false;
        // m_currentToolId keeps naming the chosen tool, which is how the way back is found once
        // the keys are released.
        m_currentTool = tool;
        m_temporaryTool = true;
        tool->OnActivate();
        tool->ReloadPenStyle();
        RedrawView();
        return true;
    }
    if (m_temporaryTool) {
        // Must run while m_currentTool is still the temporary tool, so that this is the tool being
        // reset. It also clears a non-empty selection.
        Reset();
        m_temporaryTool = false;
        SetCurrentTool(m_currentToolId);
        if (m_currentTool != nullptr) RedrawView();
        return m_currentTool != nullptr;
    }
    return false;
}

// Before a temporary tool handles a pointer event, the chosen tool's unfinished state is reset.
// View tools are exempt, so work in progress survives them.
void DT_DrawingToolManager::ResetOverriddenTool() {
    if (!m_temporaryTool || m_currentTool == nullptr || m_currentTool->Supports(CDrawTool::kViewTool)) return;
    CDrawTool* real = GetTool(GetCurrentTableIndex(), m_currentToolId);
    if (real != nullptr && real != m_currentTool) real->Reset();
}

// Each eraser event restarts the single-shot timer, so the override lasts until kEraserOverrideMs
// after the latest one. A pen event ends it at once, and a timer still running then only clears
// the flag again.
void DT_DrawingToolManager::OnTabletPointer(bool isPen, bool isEraser) {
    m_eraserOverride = !isPen && isEraser;
    if (!m_eraserOverride) return;
    if (m_eraserTimer == nullptr) {
        // Created on first use and owned by this object as its Qt parent.
        m_eraserTimer = new QTimer(this);
        m_eraserTimer->setSingleShot(true);
        connect(m_eraserTimer, &QTimer::timeout, this, &DT_DrawingToolManager::OnEndOverrideEraser);
    }
    m_eraserTimer->start(kEraserOverrideMs);
}

// Only the flag changes here; the chosen tool returns at the next UpdateTemporaryTool call.
void DT_DrawingToolManager::OnEndOverrideEraser() { m_eraserOverride = false; }

// Works as a toggle, so a second call cancels the request. If the button is down, no swap happens,
// and the release then drops the request.
void DT_DrawingToolManager::OnOneShotDropperTool() {
    m_oneShotDropper = !m_oneShotDropper;
    (void)UpdateTemporaryTool();
}

void DT_DrawingToolManager::OnUpdateOneShotDropperTool(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    ui->Enable(!(m_currentToolId == kTextTool && IsTextEditing()));
    (void)ui->SetCheck(m_oneShotDropper, true);
}

void DT_DrawingToolManager::UpdateCursor(UT_Point point) {
    (void)UpdateTemporaryTool();
    if (m_canvasView == nullptr) return;
    // The same test as for pointer events, so the arrow shows where the tool would not be given a
    // press.
    if (!m_suspended && m_currentTool != nullptr && (m_currentTool->WorksOnLockedDrawing() || !IsDrawingLocked())) {
        SetCursor(m_currentTool->GetCursor(point), true);
    } else if (RM_CursorManagerInterface* cursors = RM_CursorManagerInterface::Get()) {
        cursors->SetCursorForView(RM_CursorManager::kArrow, m_canvasView);
    }
}

// Pointer events pass false and draw the cursor themselves through m_cursor; UpdateCursor passes
// true to set it on the view too.
void DT_DrawingToolManager::SetCursor(UT_SharePtr<DT_Cursor> cursor, bool onWidget) {
    m_cursor.SetCursor(std::move(cursor));
    if (!onWidget || m_canvasView == nullptr) return;
    if (RM_CursorManagerInterface* cursors = RM_CursorManagerInterface::Get())
        cursors->SetCursorForView(m_cursor.GetCursorId(), m_canvasView);
}

// The selection and the shown cursor are cleared even when there is no current tool.
void DT_DrawingToolManager::Reset() {
    if (!m_selection.IsEmpty()) m_selection.Clear();
    m_cursor.ForgetShown();
    if (m_currentTool == nullptr) return;
    m_currentTool->Reset();
    RedrawView();
}

void DT_DrawingToolManager::Suspend() {
    // Set before the tool is chosen again, so that SetCurrentTool already runs in the suspended
    // state.
    m_suspended = true;
    SetCurrentTool(m_currentToolId);
}

void DT_DrawingToolManager::Resume() {
    const bool wasSuspended = m_suspended;
    m_suspended = false;
    // Without a preceding Suspend nothing more happens, so a stray call does not break off a
    // gesture in progress.
    if (!wasSuspended) return;
    // A release that came while suspended was dropped with the button still down: the
    // gesture ended with playback, and the cell changes since then must be followed again.
    m_buttonDown = false;
    TakeCurrentCellDrawing();
    SetCurrentTool(m_currentToolId);
}

void DT_DrawingToolManager::DrawToolFeedback(GR_GraphicOps& ops) {
    if (g_AppCommandInterface->IsPlaying()) return;
    if (m_currentTool != nullptr) {
        RestoreSelection();
        // The highlight is drawn before the tool's feedback, which therefore lies on top. Tools
        // that edit the selection get no highlight from here.
        if (!m_currentTool->Supports(CDrawTool::kEditsSelection)) m_selection.GetDrawingSelection().DrawHighlight(ops);
        m_currentTool->DrawFeedback(ops);
    }
}

// Unlike the feedback, the overlay is also drawn during playback. Without a current tool the
// result is false.
bool DT_DrawingToolManager::DrawToolOverlay(GR_GraphicOps& ops) {
    return m_currentTool != nullptr && m_currentTool->DrawOverlay(ops);
}
