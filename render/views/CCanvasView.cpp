/*
 * Connects a Qt widget to a drawn scene: an event filter turns mouse, tablet and key events into
 * calls on the tool manager, while command slots change the view's pan, zoom and rotation or are
 * forwarded to the grid control or, by slot name, to the tool. SetCanvasWidget binds the widget
 * after dropping what belonged to the last one; Activate then sizes the viewport, renders and
 * opens input. Tablet samples gather in two parallel vectors that the mouse handlers send on, so
 * both event streams share the stroke and button flags. Navigation slots end by requesting a
 * repaint and telling the listeners.
 */
#include "render/views/CCanvasView.h"

#include "render/views/CPasteSpecialDialogs.h"
#include "render/views/CViewRecord.h"
#include "render/views/JyxCanvasImplementation.h"

#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "canvas/VL_View.h"
#include "canvas/VS_Canvas.h"

#include "color/CM_ColorEditorObservable.h"
#include "gui/GUT_MainWindow.h"
#include "gui/command/GUT_PasteStrategyManager.h"
#include "gui/command/GUT_SlotInvocation.h"
#include "persistence/PL_Clipboard.h"
#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QResizeEvent>
#include <QTabletEvent>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Only a starting capacity for the sample vectors; a longer run of samples makes them grow.
constexpr std::size_t kReservedSamples = 50;
// Configuration flag that fixes the zoom, rotation and centre of the canvas views.
constexpr std::int32_t kFixedNavigationFlag = 7;

// Without a configuration instance the flag counts as unset, so navigation stays allowed.
bool NavigationFixed() {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(kFixedNavigationFlag);
}

// Falls back to frame 0 when there is no global cell iterator.
double CurrentFrame() {
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    return cell != nullptr ? cell->GetCurrentFrame() : 0.0;
}

// A function-local static is built on first use, so a maker can be set during static
// initialisation of another source file whatever the order.
CCanvasOverlayMaker& OverlayMaker() {
    static CCanvasOverlayMaker maker;
    return maker;
}

// Rounds to the nearest pixel, halves away from zero: 10.5 becomes 11 and -0.5 becomes -1. Tablet
// samples in OnTablet are floored instead.
UT_Point ToPoint(const QPointF& p) {
    return {static_cast<std::int32_t>(std::lround(p.x())), static_cast<std::int32_t>(std::lround(p.y()))};
}

// The modifiers with the buttons held before the event and the event's own button: for
// every mouse event but the press this is what the event holds now plus its button.
std::uint32_t StateBits(const QMouseEvent& event) {
    return PL_KeyModifiers(event.modifiers(), event.buttons() | event.button()).GetBits();
}

}  // namespace

void CCanvasView_SetOverlayMaker(CCanvasOverlayMaker maker) { OverlayMaker() = std::move(maker); }

namespace {

constexpr double kRotationStep = 30.0;
constexpr int kCanvasPasteSpecialMode = 2;

CPasteSpecialDialogMaker& PasteSpecialDialogMaker() {
    static CPasteSpecialDialogMaker maker;
    return maker;
}

// The installed maker is asked first and may decline by returning null. After that only spline
// points have a dialog of their own; for other contents the result is null and the caller gives up
// quietly.
std::unique_ptr<UT_Dialog> MakePasteSpecialDialog(bool splinePoints, QWidget* parent) {
    if (PasteSpecialDialogMaker()) {
        if (std::unique_ptr<UT_Dialog> made = PasteSpecialDialogMaker()(splinePoints, kCanvasPasteSpecialMode, parent))
            return made;
    }
    if (splinePoints) return std::make_unique<CPasteSpecialDlg>(parent);
    return nullptr;
}

}  // namespace

void CCanvasView_SetPasteSpecialDialogMaker(CPasteSpecialDialogMaker maker) {
    PasteSpecialDialogMaker() = std::move(maker);
}

// The registrations made here pass this to longer-lived objects and are undone in the destructor.
// The colour editor is not among them: Attach starts observing it once there is a widget.
CCanvasView::CCanvasView(CAnimationSetObj* project, bool usesSceneBackground, const QString& name)
    : m_project(project),
      m_objects(std::make_unique<GR_CanvasObjList>()),
      m_context(std::make_unique<GR_GraphicOps>(GR_GetDefaultRendererAdaptor())),
      m_usesSceneBackground(usesSceneBackground) {
    setObjectName(name);
    m_samples.reserve(kReservedSamples);
    m_pressures.reserve(kReservedSamples);
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr)
        m_project->GetNotifProxy()->AddObserver(this);
    AS_CellIteratorObservable::GetGlobal().AddObserver(this);
    GUT_PasteStrategyManager::Instance()->Register(this);
}

CCanvasView::~CCanvasView() {
    // Passing nulls removes the event filter, runs Detach and replaces the repaint callback, which
    // captures this, with an empty one.
    SetCanvasWidget(nullptr, nullptr, nullptr);
    m_overlay.reset();
    GUT_PasteStrategyManager::Instance()->Unregister(this);
    if (AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal()) cell->RemoveObserver(this);
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr)
        m_project->GetNotifProxy()->RemoveObserver(this);
    if (m_observingColors) CM_ColorEditorObservable::Instance().RemoveObserver(this);
}

GR_GraphicOps* CCanvasView::GetGraphicOps() {
    // The palette is handed over on the first call that finds a current scene. Calls before that
    // leave the flag unset, so a later call tries again.
    if (!m_paletteGiven && m_project != nullptr && m_project->GetCurrentScene() != nullptr) {
        m_context->SetPaletteList(m_project->GetCurrentScene()->GetPaletteList(), m_project->GetCurrentScene()->GetNumber());
        m_paletteGiven = true;
    }
    return m_context.get();
}

void CCanvasView::Attach() {
    // The flag keeps a repeated Attach from registering the observer twice; Detach clears it.
    if (!m_observingColors) {
        CM_ColorEditorObservable::Instance().AddObserver(this);
        m_observingColors = true;
    }
    ApplyBackgroundColor();
}

void CCanvasView::ApplyBackgroundColor() {
    VS_Canvas* canvas = m_objects->GetCanvas();
    // Needs both the canvas and the widget, which is why SetCanvasWidget stores them before it
    // calls Attach.
    if (canvas == nullptr || m_widget == nullptr) return;
    const PR_Preferences& preferences = PR_Preferences::Instance();
    const std::int32_t type = m_view != nullptr ? m_view->GetViewType() : 0;
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    const bool sceneColor = m_usesSceneBackground && scene != nullptr &&
                            ((type == VL_View::kCameraView && !preferences.GetUseSceneBGColorInSV()) ||
                             (type == VL_View::kDrawingView && !preferences.GetUseSceneBGColor()));
    // Opaque white remains when neither the scene colour applies nor a view is set.
    std::uint32_t color = 0xffffffffU;
    if (sceneColor)
        color = scene->GetBackgroundColor();
    else if (m_view != nullptr)
        color = m_view->GetBackgroundColor() | 0xff000000U;
    // The word is unpacked from its low byte upwards: 0xff336699 gives the arguments 0x99, 0x66,
    // 0x33 and 0xff.
    canvas->SetBackgroundColor(CM_ColorRGBA(static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 8),
                                            static_cast<std::uint8_t>(color >> 16),
                                            static_cast<std::uint8_t>(color >> 24)));
}

void CCanvasView::Update(const CM_ColorUpdateData& /*data*/) { Refresh(); }

bool CCanvasView::UpdatePaste(GUT_CmdUI* ui) {
    if (ui == nullptr) return false;
    auto* manager = dynamic_cast<QObject*>(GetToolManager());
    // The leading 1 is the code Qt's SLOT() macro puts before a slot signature; the text after it
    // must match the declared slot.
    if (manager == nullptr || !GUT_HasSlot(manager, "1updatePaste(GUT_CmdUI*)")) {
        ui->Enable(false);
        return false;
    }
    GUT_InvokeSlotWithPointer(manager, "1updatePaste(GUT_CmdUI*)", ui);
    // Reports the state the tool's slot left in ui, not merely that the slot was found.
    return ui->enabled;
}

void CCanvasView::Paste() {
    auto* manager = dynamic_cast<QObject*>(GetToolManager());
    if (manager != nullptr && GUT_HasSlot(manager, "1paste()")) GUT_InvokeSlot(manager, "1paste()");
}

void CCanvasView::SetCanvasWidget(QWidget* widget, VS_Canvas* canvas, VS_Canvas* pickingCanvas) {
    // The filter has to come off while m_widget still names the old widget; after the assignment
    // below that widget could no longer be reached from here.
    if (m_widget) m_widget->removeEventFilter(this);
    // Runs before the new widget is stored, so an overlay made for the old widget is gone before
    // EnsureOverlay can make one for the new.
    Detach();
    m_widget = widget;
    m_pickingCanvas = pickingCanvas;
    std::function<void()> repaint;
    // With a null widget the function stays empty, so the object list is left with no callback
    // into this view.
    if (widget != nullptr) repaint = [this] { RepaintObjects(); };
    m_objects->Attach(std::move(repaint), canvas);
    if (widget != nullptr) {
        widget->installEventFilter(this);
        // Comes after m_objects->Attach because ApplyBackgroundColor reads the canvas back from
        // the object list.
        Attach();
    }
}

// A widget that is the canvas implementation takes the request itself; for another widget,
// update() lets Qt schedule and merge the paint. With no widget nothing happens.
void CCanvasView::RequestRender() {
    if (auto* backEnd = dynamic_cast<JyxCanvasImplementation*>(m_widget.data()))
        backEnd->RequestRender();
    else if (m_widget)
        m_widget->update();
}

void CCanvasView::RepaintObjects() { RequestRender(); }

// Unlike RepaintObjects, this also hides the overlay, whose contents were made for the picture
// before the change.
void CCanvasView::Refresh() {
    if (m_overlay) m_overlay->Hide();
    RequestRender();
}

PL_WindowRef CCanvasView::GetWindowRef() {
    PL_WindowRef ref;
    if (m_widget) ref.SetWidget(m_widget.data());
    return ref;
}

// The overlay is made on first demand. With no maker installed it stays null, so callers of the
// two getters below must be ready for a null result.
void CCanvasView::EnsureOverlay() {
    if (!m_overlay && OverlayMaker()) m_overlay = OverlayMaker()(m_widget.data());
}

CCanvasOverlay* CCanvasView::GetKeptOverlayWindow() {
    EnsureOverlay();
    // This hold outlasts mouse releases: eventFilter drops the overlay on a release only while the
    // flag is clear.
    m_overlayHeldUntilClosed = true;
    return m_overlay.get();
}

CCanvasOverlay* CCanvasView::GetDragOverlayWindow() {
    EnsureOverlay();
    // This hold ends with the next mouse release that reaches eventFilter.
    m_overlayHeldForDrag = true;
    return m_overlay.get();
}

void CCanvasView::CloseOverlayWindow() {
    m_overlayHeldUntilClosed = false;
    // An overlay still held for a drag survives the close. If both holds are set, closing clears
    // only the first, and the mouse release that ends the drag then deletes the overlay.
    if (!m_overlayHeldForDrag) m_overlay.reset();
}

// ---- Navigation.

void CCanvasView::NavigationDone() {
    Refresh();
    NotifyListeners();
}

void CCanvasView::OnResetCanvasZoom() {
    if (m_view != nullptr) m_view->ResetZoom();
    NavigationDone();
}

void CCanvasView::OnCanvasZoomIn() {
    if (NavigationFixed()) return;
    if (m_view != nullptr) m_view->ZoomIn();
    NavigationDone();
}

void CCanvasView::OnCanvasZoomOut() {
    if (NavigationFixed()) return;
    if (m_view != nullptr) m_view->ZoomOut();
    NavigationDone();
}

void CCanvasView::OnCenterOnMouse() {
    if (NavigationFixed() || m_view == nullptr || !m_widget) return;
    const QPoint at = m_widget->mapFromGlobal(QCursor::pos());
    // A pointer outside the widget gives no point to centre on, so the pan stays as it is.
    if (at.x() < 0 || at.y() < 0 || at.x() > m_widget->width() || at.y() > m_widget->height()) return;
    const double frame = CurrentFrame();
    // ScreenToCamera converts with the transform the context holds, so the view's current one has
    // to be loaded first.
    m_view->SetupRenderContext(*m_context, frame);
    const GR_Point2d point = m_context->ScreenToCamera(GR_Point2d(at.x(), at.y()));
    // The pan is the negated camera point: a pointer over (40, -10) sets the pan to (-40, 10).
    m_view->SetPan(-point.x, -point.y);
    // Loads the context again, since it still holds the transform from before the pan changed.
    m_view->SetupRenderContext(*m_context, frame);
    NavigationDone();
}

// The kind of view is told by its window title, compared with the localized names. A record whose
// title is anything else, or no record at all, leaves rotation unavailable.
bool CCanvasView::IsDrawingOrCameraView() const {
    if (m_record == nullptr) return false;
    return m_record->title == UT_QStringFromWString(UT_GetLocalizedString("IDS_WINDOWNAME_DRAWINGVIEW")) ||
           m_record->title == UT_QStringFromWString(UT_GetLocalizedString("IDS_WINDOWNAME_CAMERAVIEW"));
}

void CCanvasView::Rotate(double degrees) {
    if (NavigationFixed() || !IsDrawingOrCameraView()) return;
    // The sum is passed on without wrapping: a counter-clockwise step from 350 sets 380. Clockwise
    // steps are negative.
    if (m_view != nullptr) m_view->SetRotation(m_view->GetRotation() + degrees);
    NavigationDone();
}

void CCanvasView::OnCanvasRotateClockwise() { Rotate(-kRotationStep); }

void CCanvasView::OnCanvasRotateCounterClockwise() { Rotate(kRotationStep); }

void CCanvasView::OnUpdateCanvasRotateClockwise(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(IsDrawingOrCameraView());
}

void CCanvasView::OnUpdateCanvasRotateCounterClockwise(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(IsDrawingOrCameraView());
}

void CCanvasView::OnResetCanvasRotation() {
    if (m_view != nullptr) m_view->SetRotation(0.0);
    NavigationDone();
}

void CCanvasView::OnResetCanvasCenter() {
    if (m_view != nullptr) m_view->SetPan(0.0, 0.0);
    NavigationDone();
}

void CCanvasView::OnResetCanvasTransform() {
    if (m_view != nullptr) {
        m_view->ClearPan();
        m_view->ResetZoom();
        m_view->SetRotation(0.0);
    }
    NavigationDone();
}

void CCanvasView::OnSceneSwitchviews() {
    if (m_view != nullptr) m_view->SwapState();
    NavigationDone();
}

// ---- Grid.

void CCanvasView::ToGrid(void (CGridControl::*operation)()) {
    // The raw pointer is taken because the standard smart pointers do not define the ->* operator.
    if (m_gridControl) (m_gridControl.get()->*operation)();
}

// Fills the command state through the given member function. Without a grid control the command is
// disabled, in keeping with ToGrid, which then does nothing.
void CCanvasView::UpdateByGrid(void (CGridControl::*filler)(GUT_CmdUI&) const, GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    if (m_gridControl)
        (m_gridControl.get()->*filler)(*ui);
    else
        ui->Enable(false);
}

void CCanvasView::OnShowHideGrid() { ToGrid(&CGridControl::ToggleShown); }
void CCanvasView::OnUpdateShowHideGrid(GUT_CmdUI* ui) { UpdateByGrid(&CGridControl::UpdateShowHide, ui); }
void CCanvasView::OnShowHideGridMenu() { ToGrid(&CGridControl::ToggleShown); }
void CCanvasView::OnUpdateShowHideGridMenu(GUT_CmdUI* ui) { UpdateByGrid(&CGridControl::UpdateShowHideMenu, ui); }
void CCanvasView::OnNormalGrid() { ToGrid(&CGridControl::SetNormalGrid); }
void CCanvasView::OnUpdateNormalGrid(GUT_CmdUI* ui) { UpdateByGrid(&CGridControl::UpdateNormalGrid, ui); }
void CCanvasView::On12FieldGrid() { ToGrid(&CGridControl::Set12FieldChart); }
void CCanvasView::OnUpdate12FieldGrid(GUT_CmdUI* ui) { UpdateByGrid(&CGridControl::Update12FieldChart, ui); }
void CCanvasView::On16FieldGrid() { ToGrid(&CGridControl::Set16FieldChart); }
void CCanvasView::OnUpdate16FieldGrid(GUT_CmdUI* ui) { UpdateByGrid(&CGridControl::Update16FieldChart, ui); }
void CCanvasView::OnOverlayGrid() { ToGrid(&CGridControl::ToggleOverlay); }
void CCanvasView::OnUpdateOverlayGrid(GUT_CmdUI* ui) { UpdateByGrid(&CGridControl::UpdateOverlay, ui); }
void CCanvasView::OnOverlayGridMenu() { ToGrid(&CGridControl::ToggleOverlay); }
void CCanvasView::OnUpdateOverlayGridMenu(GUT_CmdUI* ui) { UpdateByGrid(&CGridControl::UpdateOverlayMenu, ui); }
void CCanvasView::OnTVSafety() { ToGrid(&CGridControl::ToggleTVSafety); }
void CCanvasView::OnUpdateTVSafety(GUT_CmdUI* ui) { UpdateByGrid(&CGridControl::UpdateTVSafety, ui); }
void CCanvasView::OnRatioField() { ToGrid(&CGridControl::ToggleRatioField); }
void CCanvasView::OnUpdateRatioField(GUT_CmdUI* ui) { UpdateByGrid(&CGridControl::UpdateRatioField, ui); }

// ---- Editing.

void CCanvasView::ToTool(const char* slot) {
    // A cast across from the tool manager interface to QObject; it gives null both for no manager
    // and for a manager that is not a QObject, and one test covers the two.
    auto* manager = dynamic_cast<QObject*>(GetToolManager());
    if (manager != nullptr && GUT_HasSlot(manager, slot)) GUT_InvokeSlot(manager, slot);
}

// A tool supports a command by declaring its slot. Where the slot is missing the command is greyed
// out, so nothing has to be listed here for each tool.
void CCanvasView::UpdateByTool(const char* slot, GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    auto* manager = dynamic_cast<QObject*>(GetToolManager());
    if (manager != nullptr && GUT_HasSlot(manager, slot))
        GUT_InvokeSlotWithPointer(manager, slot, ui);
    else
        ui->Enable(false);
}

void CCanvasView::cut() { ToTool("1cut()"); }
void CCanvasView::updateCut(GUT_CmdUI* ui) { UpdateByTool("1updateCut(GUT_CmdUI*)", ui); }
void CCanvasView::copy() { ToTool("1copy()"); }
void CCanvasView::updateCopy(GUT_CmdUI* ui) { UpdateByTool("1updateCopy(GUT_CmdUI*)", ui); }
void CCanvasView::OnClear() { ToTool("1OnClear()"); }
void CCanvasView::OnUpdateClear(GUT_CmdUI* ui) { UpdateByTool("1OnUpdateClear(GUT_CmdUI*)", ui); }
void CCanvasView::selectAll() { ToTool("1selectAll()"); }
void CCanvasView::updateSelectAll(GUT_CmdUI* ui) { UpdateByTool("1updateSelectAll(GUT_CmdUI*)", ui); }
void CCanvasView::deselect() { ToTool("1deselect()"); }
void CCanvasView::updateDeselect(GUT_CmdUI* ui) { UpdateByTool("1updateDeselect(GUT_CmdUI*)", ui); }
// Goes through the paste manager, with which the constructor registered this view, whereas cut,
// copy and the others go straight to the tool.
void CCanvasView::paste() { GUT_PasteStrategyManager::Instance()->PasteCurrent(); }
void CCanvasView::updatePaste(GUT_CmdUI* ui) { GUT_PasteStrategyManager::Instance()->SelectForPaste(ui); }

void CCanvasView::OnEditPasteSpecial() {
    auto* manager = dynamic_cast<QObject*>(GetToolManager());
    static constexpr const char* kSlot = "1OnEditPasteSpecial(UT_Dialog*)";
    // The slot is looked for before the dialog is made, so no dialog is built that the tool could
    // not take.
    if (manager == nullptr || !GUT_HasSlot(manager, kSlot)) return;
    const bool splinePoints = PL_Clipboard::HasFormat(PL_Clipboard::GetSplinePointFormat());
    std::unique_ptr<UT_Dialog> dialog = MakePasteSpecialDialog(splinePoints, GUT_GetMainWindow());
    if (dialog == nullptr) return;
    // The tool only borrows the dialog: it is destroyed when this function returns, so the slot
    // must not keep the pointer.
    GUT_InvokeSlotWithPointer(manager, kSlot, dialog.get());
}

void CCanvasView::OnUpdateEditPasteSpecial(GUT_CmdUI* ui) { UpdateByTool("1OnUpdateEditPasteSpecial(GUT_CmdUI*)", ui); }

void CCanvasView::Detach() {
    m_overlay.reset();
    m_overlayHeldForDrag = false;
    m_overlayHeldUntilClosed = false;
    // Leaves the context without a canvas, so it does not go on pointing at the one being
    // replaced.
    m_context->SetCanvas(nullptr);
    if (m_observingColors) {
        CM_ColorEditorObservable::Instance().RemoveObserver(this);
        m_observingColors = false;
    }
}

// The viewport is set first so that the first picture has the widget's size. Input comes last:
// until then the mouse, tablet and key handlers return at once.
void CCanvasView::Activate() {
    UpdateViewport();
    Render();
    m_inputEnabled = true;
}

void CCanvasView::Render() {
    // Lives until the function ends, so the context is bound to the canvas for the whole of
    // DrawScene.
    GR_CanvasBinding binding(*m_context, m_objects->GetCanvas());
    DrawScene(*m_context);
}

void CCanvasView::AddListener(CCanvasListener* listener) { m_listeners.push_back(listener); }

void CCanvasView::RemoveListener(CCanvasListener* listener) {
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    // Takes out the first match only: a listener added twice needs two removals.
    if (it != m_listeners.end()) m_listeners.erase(it);
}

void CCanvasView::NotifyListeners() {
    // A listener may remove itself while it is told.
    const std::vector<CCanvasListener*> listeners = m_listeners;
    // Walks the copy, so a listener removed by another one during this round is still called and
    // must stay alive until the round ends.
    for (CCanvasListener* listener : listeners) listener->OnCanvasViewChanged();
}

void CCanvasView::UpdateViewport() {
    if (!m_widget) return;
    const QRect geometry = m_widget->geometry();
    const std::int32_t width = geometry.width();
    const std::int32_t height = geometry.height();
    // A widget without area keeps the last viewport; this also keeps the aspect ratio below from
    // dividing by zero.
    if (width <= 0 || height <= 0) return;
    m_objects->SetViewport(0, 0, width, height);
    // QRect's right() is left + width - 1, hence the + 1: left 10 and width 640 give right() 649,
    // passed as 650, so right minus left is the width again.
    m_context->SetViewport(geometry.left(), geometry.top(), geometry.right() + 1, geometry.bottom() + 1);
    if (m_view != nullptr) {
        m_view->SetAspectRatio(static_cast<double>(width) / height);
        m_view->SetReferenceAspect(GetReferenceAspect());
    }
    NotifyListeners();
}

// ---- Events.

bool CCanvasView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget.data() || m_widget == nullptr) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Makes this the tool's view before the press reaches it. The handler does not use its
        // argument, so null will do.
        OnFocusIn(nullptr);
        OnMousePress(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        OnMouseRelease(static_cast<QMouseEvent*>(event));
        // The overlay goes only after the tool has had the release, so the tool can still use it
        // while finishing the drag.
        m_overlayHeldForDrag = false;
        if (!m_overlayHeldUntilClosed) m_overlay.reset();
        return true;
    case QEvent::MouseButtonDblClick:
        OnMouseDoubleClick(static_cast<QMouseEvent*>(event));
        // Also taken as a move, which updates the last position. The double click does not set
        // m_buttonDown, so with no gesture or tablet stroke running this ends as a hover, and the
        // release that follows is ignored.
        OnMouseMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        OnMouseMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::KeyPress:
        OnKeyPress(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::KeyRelease:
        OnKeyRelease(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::FocusIn:
        OnFocusIn(static_cast<QFocusEvent*>(event));
        // False lets the widget handle the event as well; resizing below does the same.
        return false;
    case QEvent::Enter:
    case QEvent::Leave:
        return true;
    case QEvent::Resize:
        OnResize(static_cast<QResizeEvent*>(event));
        return false;
    case QEvent::ShortcutOverride: {
        CToolManagerInterface* manager = GetToolManager();
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering a shortcut, so letters typed into text reach the tool.
        if (manager != nullptr && manager->IsTextEditing()) event->accept();
        return true;
    }
    case QEvent::ContextMenu:
        OnContextMenu(static_cast<QContextMenuEvent*>(event));
        return true;
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        OnTablet(static_cast<QTabletEvent*>(event));
        // The event goes on to the widget. When a tablet event is not accepted, Qt follows it with
        // a mouse event, and the mouse handlers are what send the gathered samples.
        return false;
    case QEvent::TabletPress:
        // No stroke starts while a modal window is open. OnTablet then sees later moves without a
        // stroke and stores nothing from them.
        if (QApplication::activeModalWidget() == nullptr) OnTablet(static_cast<QTabletEvent*>(event));
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

// Passes count points with their pressures, entry by entry, and returns whether the tool handled
// them; without a manager the answer is false.
bool CCanvasView::SendPointer(std::int32_t kind, std::uint32_t bits, const UT_Point* points, const float* pressures,
                              std::int32_t count) {
    CToolManagerInterface* manager = GetToolManager();
    if (manager == nullptr) return false;
    return manager->OnPointerEvent(kind, PL_KeyModifiers::FromBits(bits), points, pressures, count, GetWindowRef());
}

void CCanvasView::ClearSamples() {
    m_samples.clear();
    m_pressures.clear();
}

void CCanvasView::AppendSample(UT_Point point, float pressure) {
    // A sample is dropped only if position and pressure both repeat: the same point at 0.4 and
    // then 0.5 is kept twice. The two vectors grow together, so an index means the same sample in
    // both.
    const bool duplicate = !m_samples.empty() && !m_pressures.empty() && m_samples.back().x == point.x &&
                           m_samples.back().y == point.y && m_pressures.back() == pressure;
    if (duplicate) return;
    m_samples.push_back(point);
    m_pressures.push_back(pressure);
}

void CCanvasView::Hover() {
    CToolManagerInterface* manager = GetToolManager();
    if (manager != nullptr) manager->OnHover(m_lastPosition, GetWindowRef());
}

void CCanvasView::OnMousePress(QMouseEvent* event) {
    if (!m_inputEnabled || event->button() == Qt::RightButton) return;
    if (m_buttonDown) {
        // Another button held: one gesture at a time. None held: the release of the last
        // gesture went elsewhere (to a menu, a message box or another window while it closed
        // or took the pointer), which must not cost the user this press. The tool gets that
        // release first, where the pointer was last seen.
        if ((event->buttons() & ~event->button()) != Qt::NoButton) return;
        const float none = 0.0f;
        (void)SendPointer(CToolManagerInterface::kRelease, 0, &m_lastPosition, &none, 1);
        m_tabletStroke = false;
        m_buttonDown = false;
    }
    const std::uint32_t bits = PL_KeyModifiers(event->modifiers(), event->button()).GetBits();
    const UT_Point at = ToPoint(event->position());
    bool handled = false;
    // A tablet press arrives before the mouse press and is only stored. Here the first sample
    // becomes the press and the rest one drag: five samples give a press of 1 and a drag of 4.
    // Clearing them keeps the next move from sending them again.
    if (m_tabletStroke && !m_samples.empty()) {
        handled = SendPointer(CToolManagerInterface::kPress, bits, m_samples.data(), m_pressures.data(), 1);
        const auto rest = static_cast<std::int32_t>(m_samples.size()) - 1;
        if (rest > 0) SendPointer(CToolManagerInterface::kDrag, bits, m_samples.data() + 1, m_pressures.data() + 1, rest);
        ClearSamples();
    } else {
        const float pressure = 1.0f;
        handled = SendPointer(CToolManagerInterface::kPress, bits, &at, &pressure, 1);
    }
    CToolManagerInterface* manager = GetToolManager();
    if (handled && manager != nullptr) manager->UpdateCursor(at);
    // Set even when the tool declined the press, so later moves still go out as drags and the
    // release is still sent.
    m_buttonDown = true;
    NotifyListeners();
}

void CCanvasView::OnMouseRelease(QMouseEvent* event) {
    // A tablet release has already cleared both flags, so the mouse release Qt may send after it
    // stops here and the tool is not told twice.
    if (!m_inputEnabled || (!m_buttonDown && !m_tabletStroke)) return;
    const UT_Point at = ToPoint(event->position());
    const float pressure = 0.0f;
    CToolManagerInterface* manager = GetToolManager();
    if (SendPointer(CToolManagerInterface::kRelease, StateBits(*event), &at, &pressure, 1) && manager != nullptr)
        manager->UpdateCursor(at);
    m_tabletStroke = false;
    m_buttonDown = false;
    ClearSamples();
}

void CCanvasView::OnMouseDoubleClick(QMouseEvent* event) {
    if (!m_inputEnabled) return;
    const UT_Point at = ToPoint(event->position());
    const float pressure = 1.0f;
    CToolManagerInterface* manager = GetToolManager();
    if (SendPointer(CToolManagerInterface::kDoubleClick, StateBits(*event), &at, &pressure, 1) && manager != nullptr)
        manager->UpdateCursor(at);
    NotifyListeners();
}

void CCanvasView::OnMouseMove(QMouseEvent* event) {
    if (!m_inputEnabled) return;
    // The toolkit cannot say whether more events are waiting, so no copy of the move is ever
    // posted: every move is taken as it comes and updates the last position.
    m_lastPosition = ToPoint(event->position());
    m_syntheticMovePending = false;
    const std::uint32_t bits = StateBits(*event);
    CToolManagerInterface* manager = GetToolManager();
    bool sent = false;
    bool handled = false;
    if (m_tabletStroke) {
        // During a stroke the samples may be used up, for instance when the last tablet moves
        // repeated one point. The tool then gets a hover and no empty drag.
        if (m_samples.empty()) {
            Hover();
            NotifyListeners();
            return;
        }
        // Without the button down the samples stay stored, and OnMousePress sends them when the
        // press arrives.
        if (m_buttonDown && !m_syntheticMovePending) {
            handled = SendPointer(CToolManagerInterface::kDrag, bits, m_samples.data(), m_pressures.data(),
                                  static_cast<std::int32_t>(m_samples.size()));
            sent = true;
            ClearSamples();
        }
    } else if (m_buttonDown) {
        const float pressure = 1.0f;
        handled = SendPointer(CToolManagerInterface::kDrag, bits, &m_lastPosition, &pressure, 1);
        sent = true;
    }
    // A drag the tool declined is treated like a move without a button: it gets the hover and the
    // cursor update.
    if (!sent || !handled) {
        Hover();
        if (manager != nullptr) manager->UpdateCursor(m_lastPosition);
    }
    NotifyListeners();
}

void CCanvasView::OnTablet(QTabletEvent* event) {
    if (!m_inputEnabled || m_widget == nullptr) return;
    const QPointingDevice::PointerType type = event->pointerType();
    const bool pen = type == QPointingDevice::PointerType::Pen;
    const bool eraser = type == QPointingDevice::PointerType::Eraser;
    if (!pen && !eraser) return;
    CToolManagerInterface* manager = GetToolManager();
    // The tool learns which end of the pen is in use before any points of the stroke arrive.
    if (manager != nullptr) manager->OnTabletPointer(pen, eraser);
    const auto mapped = [&] {
        // Floor and not a plain cast, so that positions left of or above the origin round the same
        // way as the others: 100.7 gives 100 and -0.2 gives -1, where a cast would give 0.
        const QPoint global(static_cast<int>(std::floor(event->globalPosition().x())),
                            static_cast<int>(std::floor(event->globalPosition().y())));
        const QPoint local = m_widget->mapFromGlobal(global);
        return UT_Point{local.x(), local.y()};
    };
    const auto pressure = static_cast<float>(event->pressure());
    if (!m_tabletStroke) {
        // Outside a stroke nothing may linger, or old points would lead the next one. Only a press
        // goes on to open a stroke.
        ClearSamples();
        if (event->type() != QEvent::TabletPress) return;
        AppendSample(mapped(), pressure);
        m_tabletStroke = true;
        return;
    }
    if (event->type() == QEvent::TabletMove) {
        // Moves without pressure add no point to the stroke.
        if (pressure != 0.0f) AppendSample(mapped(), pressure);
        return;
    }
    if (event->type() == QEvent::TabletRelease) {
        // Samples not yet sent are dropped, and the release goes out directly from here with
        // pressure 0. Both flags are then cleared, which ends the gesture for the mouse handlers
        // too.
        ClearSamples();
        m_tabletStroke = false;
        const UT_Point at = ToPoint(event->position());
        const float none = 0.0f;
        if (SendPointer(CToolManagerInterface::kRelease, 0, &at, &none, 1) && manager != nullptr) manager->UpdateCursor(at);
        m_buttonDown = false;
    }
}

void CCanvasView::OnKeyPress(QKeyEvent* event) {
    if (!m_inputEnabled) return;
    CToolManagerInterface* manager = GetToolManager();
    if (manager == nullptr) return;
    manager->OnKeyDown(PL_KeyCode(event->key()), event->isAutoRepeat(), event->text().toStdU16String());
    manager->UpdateCursor(m_lastPosition);
}

void CCanvasView::OnKeyRelease(QKeyEvent* event) {
    // Repeated key downs are passed on with their flag, but repeated releases are dropped, so a
    // held key gives several downs and a single up.
    if (!m_inputEnabled || event->isAutoRepeat()) return;
    CToolManagerInterface* manager = GetToolManager();
    if (manager == nullptr) return;
    manager->OnKeyUp(PL_KeyCode(event->key()));
    manager->UpdateCursor(m_lastPosition);
}

void CCanvasView::OnFocusIn(QFocusEvent* /*event*/) {
    CToolManagerInterface* manager = GetToolManager();
    if (manager != nullptr) manager->SetCanvasView(this);
}

void CCanvasView::OnResize(QResizeEvent* event) {
    // Only the picking canvas takes its size from the event; UpdateViewport reads the widget's
    // geometry itself.
    if (m_pickingCanvas != nullptr && event != nullptr)
        m_pickingCanvas->SetSize(event->size().width(), event->size().height(), 32);
    UpdateViewport();
}

void CCanvasView::PageSizesForLongerSide(double longer, std::int32_t& horizontal, std::int32_t& vertical) {
    const std::array<std::int32_t, 4> viewport = GetGraphicOps()->GetViewport();
    // At least 1, so an empty viewport counts as a square and the divisions below stay defined.
    const double width = std::max(1, viewport[2] - viewport[0]);
    const double height = std::max(1, viewport[3] - viewport[1]);
    // The longer side gets the given length and the other follows the viewport's proportions,
    // truncated: for 1000 and a viewport of 1600 by 900, horizontal is 1000 and vertical 562, from
    // 562.5.
    if (width >= height) {
        horizontal = static_cast<std::int32_t>(longer);
        vertical = static_cast<std::int32_t>(longer * height / width);
    } else {
        vertical = static_cast<std::int32_t>(longer);
        horizontal = static_cast<std::int32_t>(longer * width / height);
    }
}
