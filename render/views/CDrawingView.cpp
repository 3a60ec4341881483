/*
 * Draws the drawing view's picture from a fixed list of canvas objects and translates the
 * projection's zoom and pan into whole-number scroll figures. The constructor makes the controls
 * that the canvas objects draw. Attach hands them the view and builds the list the first time;
 * Detach takes the view away from them but keeps the list for the next Attach. At a redraw,
 * DrawScene prepares the canvas and projection and then lets the list draw itself. The zoom and
 * key-release handlers run the base first and then rewrite the status coordinates, since a changed
 * projection puts another world point under a pointer that has not moved.
 */
#include "render/views/CDrawingView.h"

#include "render/views/CCanvasObjAdapter.h"
#include "render/views/GlobalCellIteratorCanvasAdapter.h"
#include "render/views/JyxAppServices.h"
#include "render/views/VL_Views.h"
#include "render/views/detail/currentFrame.h"

#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "gui/command/GUT_PopupMenu.h"
#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "canvas/VS_Canvas.h"
#include "canvas/VS_Matrix4.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr const char16_t* kMenuFile = u"canvas_popup_menus.xml";
constexpr const char16_t* kDrawingMenu = u"drawing";

// One of the drawing tool manager's drawing passes as a canvas object.
class ToolManagerCanvasObj : public CCanvasObj {
public:
    enum class Pass { StrokesOverlay, ToolFeedback };
    ToolManagerCanvasObj(CToolManagerInterface* manager, Pass pass) noexcept : m_manager(manager), m_pass(pass) {}
    void Draw(GR_GraphicOps& context) override {
        // Without a manager the object draws nothing but still takes its place in the list, so the
        // overlay index stays right.
        if (m_manager == nullptr) return;
        if (m_pass == Pass::StrokesOverlay)
            static_cast<void>(m_manager->DrawStrokesOverlay(context));
        else
            m_manager->DrawToolFeedback(context);
    }

private:
    // Not owned.
    CToolManagerInterface* m_manager;
    Pass m_pass;
};

}  // namespace

CDrawingView::CDrawingView(CAnimationSetObj* project)
    : Kwy_BaseDrawingView(project, true, QStringLiteral("DrawingView")),
      m_staticLightTable(DS_StaticLightTableInterface::Make()) {
    GetGraphicOps()->SetHighQuality(true);
    CreateGridControl();
    CreateOnionSkinControl();
    m_autoLightTableControl = std::make_unique<CAutoLightTableControl>();
    UI_MenuMap menus;
    g_AppCommandInterface->LoadMenus(kMenuFile, nullptr, menus);
    // The loaded menus are the constructor's to dispose of: the first one titled like kDrawingMenu
    // is kept, all others, later duplicates included, are deleted here.
    for (auto& [title, entry] : menus) {
        if (title == kDrawingMenu && m_menu == nullptr)
            m_menu = entry.second;
        else
            delete entry.second;
    }
}

// The QPointer does not own the menu, so it is deleted by hand; if something else destroyed the
// menu earlier, the pointer reads null and the delete does nothing.
CDrawingView::~CDrawingView() { delete m_menu.data(); }

void CDrawingView::Attach() {
    Kwy_BaseDrawingView::Attach();
    m_autoLightTableControl->SetView(this);
    m_onionSkinControl->SetView(this);
    m_gridControl->SetView(this);
    if (m_staticLightTable) m_staticLightTable->SetWidget(GetCanvasWidget());
    ResetCanvasState();
    // The list outlives a Detach, so a second build would append every object again and draw each
    // twice.
    if (!m_built) BuildCanvasObjects();
}

void CDrawingView::Detach() {
    // The controls let go of the view before the base detaches, the reverse of the order in
    // Attach.
    m_autoLightTableControl->SetView(nullptr);
    m_onionSkinControl->SetView(nullptr);
    m_gridControl->SetView(nullptr);
    if (m_staticLightTable) m_staticLightTable->SetWidget(nullptr);
    Kwy_BaseDrawingView::Detach();
}

void CDrawingView::RepaintObjects() {
    Kwy_BaseDrawingView::RepaintObjects();
    g_AppCommandInterface->RefreshAllEditorsLater(this);
}

void CDrawingView::BuildCanvasObjects() {
    GR_CanvasObjList& list = *GetCanvasObjList();
    // Both tool passes keep the manager found at the first Attach; later calls to Attach do not
    // look it up again.
    CToolManagerInterface* manager = GetDrawingToolManager();
    // The adapters receive raw pointers to controls that the view's members own, so replacing a
    // control after the build would leave its adapter pointing at the old one.
    list.Add(std::make_unique<CCanvasObjFunctionAdapter<CGridControl>>(m_gridControl.get(), &CGridControl::DrawUnderlay));
    list.Add(std::make_unique<CCanvasObjFunctionAdapter<DS_StaticLightTableInterface>>(
        m_staticLightTable.get(), &DS_StaticLightTableInterface::DrawUnderlay));
    list.Add(std::make_unique<CCanvasObjAdapter<CAutoLightTableControl>>(m_autoLightTableControl.get()));
    list.Add(std::make_unique<CCanvasObjAdapter<COnionSkinControl>>(m_onionSkinControl.get()));
    list.Add(CreateCurrentDrawingObj());
    list.Add(std::make_unique<ToolManagerCanvasObj>(manager, ToolManagerCanvasObj::Pass::StrokesOverlay));
    list.Add(std::make_unique<CCanvasObjFunctionAdapter<DS_StaticLightTableInterface>>(
        m_staticLightTable.get(), &DS_StaticLightTableInterface::DrawOverlay));
    list.Add(std::make_unique<CCanvasObjFunctionAdapter<CGridControl>>(m_gridControl.get(), &CGridControl::DrawOverlay));
    list.Add(std::make_unique<ToolManagerCanvasObj>(manager, ToolManagerCanvasObj::Pass::ToolFeedback));
    // The order of the Add calls sets the index: the strokes overlay is object 5, and objects 6 to
    // 8 (pinned drawings over, grid over, tool feedback) form the drag overlay. Adding or moving
    // an object means adjusting kOverlayIndex and kCanvasObjectCount too.
    list.SetOverlayIndex(kOverlayIndex);
    m_built = true;
}

// ---- Scroll figures.

double CDrawingView::GetExtent() const {
    // GetView is not const, hence the const_cast. No projection, one of another type, or a field
    // size of zero or less all fall back to kDrawingFieldSize.
    const auto* projection = dynamic_cast<const VL_DrawingView*>(const_cast<CDrawingView*>(this)->GetView());
    const std::int32_t size = projection != nullptr ? projection->GetFieldSize() : 0;
    return size > 0 ? size : kDrawingFieldSize;
}

void CDrawingView::GetHScrollRange(std::int32_t& min, std::int32_t& max) {
    const auto extent = static_cast<std::int32_t>(GetExtent());
    min = -extent;
    max = extent;
}

void CDrawingView::GetVScrollRange(std::int32_t& min, std::int32_t& max) { GetHScrollRange(min, max); }

void CDrawingView::GetPageSizes(std::int32_t& horizontal, std::int32_t& vertical) {
    VL_View* view = GetView();
    const double zoom = view != nullptr ? view->GetZoomFactor() : 1.0;
    // Zooming in shrinks the page: with an extent of 2000 and a zoom of 2 the longer side covers
    // 1000 units. A zoom that is not positive counts as 1.
    const double longer = GetExtent() / (zoom > 0.0 ? zoom : 1.0);
    PageSizesForLongerSide(longer, horizontal, vertical);
}

void CDrawingView::GetScrollPosition(std::int32_t& x, std::int32_t& y) {
    double panX = 0.0;
    double panY = 0.0;
    if (VL_View* view = GetView()) view->GetPan(panX, panY);
    // The pan is a fraction of the extent: 0.25 of an extent of 2000 gives position 500, and
    // SetScrollPosition turns 500 back into 0.25.
    x = static_cast<std::int32_t>(std::lround(panX * GetExtent()));
    y = static_cast<std::int32_t>(std::lround(panY * GetExtent()));
}

void CDrawingView::SetScrollPosition(std::int32_t x, std::int32_t y) {
    if (VL_View* view = GetView()) view->SetPan(x / GetExtent(), y / GetExtent());
}

void CDrawingView::SetVScrollPosition(std::int32_t y) {
    // The other axis is read back and set again unchanged, which also rounds its pan to a whole
    // scroll unit.
    std::int32_t x = 0;
    std::int32_t ignored = 0;
    GetScrollPosition(x, ignored);
    SetScrollPosition(x, y);
}

void CDrawingView::SetHScrollPosition(std::int32_t x) {
    std::int32_t ignored = 0;
    std::int32_t y = 0;
    GetScrollPosition(ignored, y);
    SetScrollPosition(x, y);
}

std::int32_t CDrawingView::GetHScrollStep() {
    VL_View* view = GetView();
    const double zoom = view != nullptr ? view->GetZoomFactor() : 1.0;
    // Written as a negation so that a NaN zoom is caught too.
    if (!(zoom > 0.0)) return 1;
    // A zoom of 4 gives a step of 50; a zoom of 400 gives 0.5, raised to 1 so that scrolling still
    // moves. The upper cap keeps a tiny zoom's quotient within the integer range of the cast.
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::min(200.0 / zoom, 1.0e9)));
}

std::int32_t CDrawingView::GetVScrollStep() { return GetHScrollStep(); }

double CDrawingView::GetReferenceAspect() const {
    return m_gridControl != nullptr ? m_gridControl->GetAspectCorrection() : Kwy_BaseDrawingView::GetReferenceAspect();
}

// ---- Status-bar coordinates.

std::int32_t CDrawingView::StatusCoordinate(double value) noexcept {
    if (!std::isfinite(value)) return 0;
    // Rounding first keeps a value just below a whole number from losing a unit: 2.9997 becomes 3
    // and shows 3, while 2.9 becomes about 2.9004 and shows 2. The cast truncates towards zero, so
    // -2.9 shows -2.
    const double rounded = std::floor(value * 1024.0 + 0.5) / 1024.0;
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    // Clamped because casting a double outside the integer range is undefined.
    return static_cast<std::int32_t>(std::clamp(rounded, kLow, kHigh));
}

void CDrawingView::ShowCursorCoordinates(UT_Point pixel) {
    if (!IsInputEnabled()) return;
    const GR_Point2d world = GetGraphicOps()->ScreenToWorld(GR_Point2d(pixel.x, pixel.y));
    g_AppCommandInterface->SetCoordinateFields(QStringLiteral("X = %1").arg(StatusCoordinate(world.x)),
                                               QStringLiteral("Y = %1").arg(StatusCoordinate(world.y)));
}

// ---- Events.

void CDrawingView::OnMouseMove(QMouseEvent* event) {
    Kwy_BaseDrawingView::OnMouseMove(event);
    const QPointF at = event->position();
    ShowCursorCoordinates(UT_Point{static_cast<std::int32_t>(std::lround(at.x())),
                                   static_cast<std::int32_t>(std::lround(at.y()))});
}

void CDrawingView::OnContextMenu(QContextMenuEvent* event) {
    // Accepted even when there is no menu, so the event counts as handled either way.
    event->accept();
    if (m_menu != nullptr) m_menu->exec(event->globalPos());
}

void CDrawingView::OnKeyRelease(QKeyEvent* event) {
    Kwy_BaseDrawingView::OnKeyRelease(event);
    // A key event carries no pointer position, so the last known one is used.
    ShowCursorCoordinates(GetLastPointerPosition());
}

void CDrawingView::DrawScene(GR_GraphicOps& context) {
    GR_CanvasObjList& list = *GetCanvasObjList();
    if (VS_Canvas* canvas = list.GetCanvas()) {
        // The preference is read at every redraw, so a change shows at the next paint.
        canvas->SetAntialiasingRecordable(PR_Preferences::Instance().IsSmoothDrawings());
        canvas->SetBlending(true);
    }
    if (VL_View* view = GetView()) view->SetupRenderContext(context, views_detail::CurrentFrame());
    // Objects start from an identity model matrix, so none left in the context by earlier drawing
    // shifts them.
    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
    list.Redraw(context);
}

// ---- Navigation.

void CDrawingView::OnResetCanvasZoom() {
    Kwy_BaseDrawingView::OnResetCanvasZoom();
    ShowCursorCoordinates(GetLastPointerPosition());
}

void CDrawingView::OnCanvasZoomIn() {
    Kwy_BaseDrawingView::OnCanvasZoomIn();
    ShowCursorCoordinates(GetLastPointerPosition());
}

void CDrawingView::OnCanvasZoomOut() {
    Kwy_BaseDrawingView::OnCanvasZoomOut();
    ShowCursorCoordinates(GetLastPointerPosition());
}

void CDrawingView::OnCenterOnMouse() {
    CToolManagerInterface* manager = GetDrawingToolManager();
    // Centring now would move the picture under the pointer in the middle of a tool's gesture.
    if (manager != nullptr && manager->IsButtonDown()) return;
    Kwy_BaseDrawingView::OnCenterOnMouse();
}

// ---- Background colour.

void CDrawingView::OnShowSceneBGColor() {
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.SetUseSceneBGColor(!preferences.GetUseSceneBGColor());
    CAnimationSetObj* project = GetProject();
    // The canvas is not recoloured here; the background is applied again in Update, on a display
    // change. Without a project only the preference flips.
    if (project != nullptr && project->GetNotifProxy() != nullptr) project->GetNotifProxy()->NotifyDisplayChange(nullptr);
}

void CDrawingView::OnUpdateShowSceneBGColor(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    const bool on = PR_Preferences::Instance().GetUseSceneBGColor();
    ui->Enable(true);
    // The check is inverted because a set preference means the scene's colour is not used here, as
    // ApplyBackgroundColor describes. With it set the item is unchecked and offers to show the
    // colour; otherwise it is checked and offers to hide it.
    ui->SetCheck(!on, false);
    ui->text = UT_FormatWString(UT_GetLocalizedString(on ? "IDS_COMMON_SHOWHIDE_SHOW" : "IDS_COMMON_SHOWHIDE_HIDE"),
                                UT_GetLocalizedString("IDS_VIEWOPTIONS_BGCOLOR_SHOWHIDE"));
}

// ---- Observers.

void CDrawingView::Update(const AS_CellIteratorObserverData& /*data*/) { Refresh(); }

void CDrawingView::Update(const AS_DopeSheetUpdateData& data) {
    // Tested before the kind, so a notice sent ahead of the switch never redraws, whatever its
    // kind.
    if (data.code == AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent) return;
    const bool display = data.kind == AS_DopeSheetUpdateData::kDisplayChanged;
    const bool sceneSwitch = data.kind == AS_DopeSheetUpdateData::kSceneChanged &&
                             (data.code == AS_DopeSheetUpdateData::kCodeTemplateNodeRenamed || data.code == AS_DopeSheetUpdateData::kCodeSceneMadeCurrent);
    if (!display && !sceneSwitch) return;
    // The colour is set before the refresh so that the repaint already uses it.
    ApplyBackgroundColor();
    Refresh();
}
