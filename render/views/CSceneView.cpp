/*
 * Shows the scene on a canvas, lets the current drawing be edited in place above it, and finds
 * scene objects under the mouse by rendering them into a separate picking canvas. The first Attach
 * fills the canvas object list once; DrawScene and PreparePicking then both draw from that list
 * after the same context setup. Observer notifications mark the picking image stale and mostly ask
 * for a redraw, so the next pick renders anew. Scroll positions are not stored but converted from
 * the view's pan and rotation. The camera view at the end adds the grid, the onion skin, two
 * context menus and two display switches.
 */
#include "render/views/CSceneView.h"

#include "render/views/CCanvasObjAdapter.h"
#include "render/views/CViewRecord.h"
#include "render/views/GlobalCellIteratorCanvasAdapter.h"
#include "render/views/JyxAppServices.h"
#include "render/views/SP_SceneCanvasMaker.h"
#include "render/views/SP_PickableObj.h"
#include "render/views/SP_SceneToolManagerInterface.h"
#include "render/views/detail/currentFrame.h"

#include "commands/SPO_SettingsMgr.h"
#include "functions/C3DFunction.h"
#include "commands/SPO_SettingsUpdateData.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "gui/command/GUT_PopupMenu.h"
#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "canvas/VL_View.h"
#include "canvas/VS_Canvas.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr const char16_t* kMenuFile = u"canvas_popup_menus.xml";
// A transform change that moved, added or removed keys of a peg's motion path.
constexpr std::int32_t kCodePegKeysChanged = 32;
constexpr const char16_t* kCameraMenu = u"camera";
constexpr const char16_t* kDrawingMenu = u"drawing";
// About 56.12, the longer page side at zoom 1.
const double kPageScale = std::pow(4.0 / 3.0, 14.0);

// A canvas object drawn only while the view shows the current drawing, where the current
// element sits.
class OverSceneObj : public CCanvasObj {
public:
    OverSceneObj(CSceneView* view, std::unique_ptr<CCanvasObj> inner) : m_view(view), m_inner(std::move(inner)) {}
    void Draw(GR_GraphicOps& context) override {
        if (!m_view->IsCurrentDrawingShown() || m_view->GetSceneCanvasObj() == nullptr) return;
        // Saved and put back so that objects drawn later in the list do not inherit the element's
        // placement.
        const VS_Matrix4 saved = context.GetModelMatrix();
        context.SetModelMatrix(m_view->GetSceneCanvasObj()->GetElementMatrix());
        m_inner->Draw(context);
        context.SetModelMatrix(saved);
    }

private:
    CSceneView* m_view;
    std::unique_ptr<CCanvasObj> m_inner;
};

// One pass of the drawing tool manager.
class ToolPassObj : public CCanvasObj {
public:
    // The manager is borrowed and may be null, in which case the pass draws nothing. Two passes
    // exist so that the grid overlay can be drawn between the strokes and the tool feedback.
    ToolPassObj(CToolManagerInterface* manager, bool strokes) noexcept : m_manager(manager), m_strokes(strokes) {}
    void Draw(GR_GraphicOps& context) override {
        if (m_manager == nullptr) return;
        if (m_strokes)
            static_cast<void>(m_manager->DrawStrokesOverlay(context));
        else
            m_manager->DrawToolFeedback(context);
    }

private:
    CToolManagerInterface* m_manager;
    bool m_strokes;
};

}  // namespace

// Scroll units for one unit of pan, about 2244.93.
const double CSceneView::kScrollScale = 40.0 * std::pow(4.0 / 3.0, 14.0);

// The 5 by 5 block of pixels around a point without its centre: the 8 adjacent pixels first, then
// the 16 around them. The order matters to Pick, which keeps the earlier of two hits of equal
// rank.
const std::array<UT_Point, 24> CSceneView::kPickNeighbours = {{
    {0, -1}, {1, 0},  {0, 1},  {-1, 0}, {1, 1},   {-1, 1}, {-1, -1}, {1, -1},
    {2, 0},  {0, -2}, {-2, 0}, {0, 2},  {2, 1},   {2, -1}, {-2, 1},  {-2, -1},
    {1, -2}, {-1, -2}, {1, 2}, {-1, 2}, {2, 2},   {2, -2}, {-2, 2},  {-2, -2},
}};

CSceneView::CSceneView(CAnimationSetObj* project, SPO_SettingsMgr* settings, bool usesSceneBackground,
                       const QString& name)
    : Kwy_BaseDrawingView(project, usesSceneBackground, name), m_settings(settings) {
    GetGraphicOps()->SetHighQuality(false);
    // The settings manager must outlive this view, since the destructor unregisters from it.
    if (m_settings != nullptr) m_settings->AddObserver(this);
}

CSceneView::~CSceneView() {
    if (m_settings != nullptr) m_settings->RemoveObserver(this);
}

bool CSceneView::IsCameraView() const {
    const VL_View* view = const_cast<CSceneView*>(this)->CCanvasView::GetView();
    return view != nullptr && view->GetViewType() == VL_View::kCameraView;
}

SP_SceneToolManagerInterface* CSceneView::GetSceneToolManager() const {
    const CViewRecord* record = GetViewRecord();
    // Null when the record is absent or its manager is of another type, so callers must test the
    // result.
    return record != nullptr ? dynamic_cast<SP_SceneToolManagerInterface*>(record->sceneToolManager) : nullptr;
}

void CSceneView::Attach() {
    // The controls learn their view before the base class attaches, and Detach clears them only
    // after the base class has detached, so they have a view during both base calls.
    if (m_onionSkinControl) m_onionSkinControl->SetView(this);
    if (m_gridControl) m_gridControl->SetView(this);
    Kwy_BaseDrawingView::Attach();
    ResetCanvasState();
    // The list survives a detach, so a second attach must not add the same objects again.
    if (!m_built) BuildCanvasObjects();
}

void CSceneView::Detach() {
    Kwy_BaseDrawingView::Detach();
    if (m_gridControl) m_gridControl->SetView(nullptr);
    if (m_onionSkinControl) m_onionSkinControl->SetView(nullptr);
}

// The order of the Add calls is the drawing order: scene, grid underlay, current drawing, strokes,
// grid overlay, tool feedback. The objects above the scene are wrapped in OverSceneObj, so they
// stay in the list permanently and decide at each draw whether to appear.
void CSceneView::BuildCanvasObjects() {
    GR_CanvasObjList& list = *GetCanvasObjList();
    CToolManagerInterface* drawing = GetDrawingToolManager();
    SP_SceneCanvasParts parts;
    parts.project = GetProject();
    parts.sceneTools = GetSceneToolManager();
    parts.drawingTools = drawing;
    parts.settings = m_settings;
    parts.view = CCanvasView::GetView();
    parts.onionFlag = m_onionSkinControl ? 1 : 0;
    std::unique_ptr<SP_SceneCanvasObj> scene = SP_MakeSceneCanvas(parts);
    // The raw pointer is taken before the move; the list owns the object from then on.
    m_sceneObj = scene.get();
    list.Add(std::move(scene));
    const auto over = [this, &list](std::unique_ptr<CCanvasObj> inner) {
        list.Add(std::make_unique<OverSceneObj>(this, std::move(inner)));
    };
    if (m_gridControl)
        over(std::make_unique<CCanvasObjFunctionAdapter<CGridControl>>(m_gridControl.get(), &CGridControl::DrawUnderlay));
    over(CreateCurrentDrawingObj());
    over(std::make_unique<ToolPassObj>(drawing, true));
    if (m_gridControl)
        over(std::make_unique<CCanvasObjFunctionAdapter<CGridControl>>(m_gridControl.get(), &CGridControl::DrawOverlay));
    over(std::make_unique<ToolPassObj>(drawing, false));
    // The overlay starts at the tool feedback, the last object: index 5 of six objects with a
    // grid, index 3 of four without one.
    list.SetOverlayIndex(static_cast<std::int32_t>(list.GetCount()) - 1);
    m_built = true;
}

// The drawing is shown over the scene only when every test here passes. OverSceneObj asks this at
// each draw and the camera view asks it to choose the context menu, so both follow the same
// answer.
bool CSceneView::IsCurrentDrawingShown() const {
    if (!m_drawingOverScene || !IsCameraView()) return false;
    // Playback shows the scene as its movie, the current drawing among the rest.
    if (g_AppRenderInterface != nullptr && g_AppRenderInterface->IsPlaying()) return false;
    const CToolManagerInterface* drawing = GetDrawingToolManager();
    if (drawing == nullptr || !drawing->IsActiveWithTool()) return false;
    // Uses the lookup that may return null, so the question can be asked while no global iterator
    // exists.
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    const AS_DopeSheetLevelObj* level = cell != nullptr ? cell->GetCurrentLevel() : nullptr;
    return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing;
}

// An active drawing tool takes precedence in the camera view. Otherwise the record's manager is
// returned, and a scene tool manager is first told that this view is the current one, so the call
// has a side effect.
CToolManagerInterface* CSceneView::GetToolManager() {
    CToolManagerInterface* drawing = GetDrawingToolManager();
    if (IsCameraView() && drawing != nullptr && drawing->IsActiveWithTool()) return drawing;
    CViewRecord* record = GetViewRecord();
    if (record == nullptr) return nullptr;
    if (auto* scene = dynamic_cast<SP_SceneToolManagerInterface*>(record->sceneToolManager))
        scene->SetCurrentView(this);
    return record->sceneToolManager;
}

double CSceneView::GetReferenceAspect() const {
    const VL_View* view = const_cast<CSceneView*>(this)->CCanvasView::GetView();
    const AS_CameraLevelObj* camera = view != nullptr ? view->GetCameraElement() : nullptr;
    // The negated comparison also rejects a height that is not a number, so the division below has
    // a positive divisor. A camera 16 wide and 9 high gives about 1.78.
    if (camera == nullptr || !(camera->GetHeight() > 0.0)) return 1.0;
    return camera->GetWidth() / camera->GetHeight();
}

// ---- Scroll figures.

double CSceneView::ZoomFactor() {
    VL_View* view = CCanvasView::GetView();
    const double zoom = view != nullptr ? view->GetZoomFactor() : 1.0;
    // Callers divide by this result, so a missing view or a zoom of zero or less counts as 1.
    return zoom > 0.0 ? zoom : 1.0;
}

void CSceneView::GetHScrollRange(std::int32_t& min, std::int32_t& max) {
    min = -kScrollRange;
    max = kScrollRange;
}

void CSceneView::GetVScrollRange(std::int32_t& min, std::int32_t& max) { GetHScrollRange(min, max); }

void CSceneView::GetPageSizes(std::int32_t& horizontal, std::int32_t& vertical) {
    // The page shrinks as the zoom grows: about 56 at zoom 1 and 28 at zoom 2.
    const double longer = kPageScale / ZoomFactor();
    PageSizesForLongerSide(longer, horizontal, vertical);
}

// Rotates the pan by the view's angle, so the scroll bars follow the screen axes rather than those
// of the scene, and negates x. A pan of (1, 0) at 90 degrees gives x 0 and y 2244, because the
// conversion drops the fraction.
void CSceneView::GetScrollPosition(std::int32_t& x, std::int32_t& y) {
    double panX = 0.0;
    double panY = 0.0;
    VL_View* view = CCanvasView::GetView();
    if (view != nullptr) view->GetPan(panX, panY);
    const double angle = (view != nullptr ? view->GetRotation() : 0.0) * std::numbers::pi / 180.0;
    const double fx = panX * kScrollScale;
    const double fy = panY * kScrollScale;
    x = static_cast<std::int32_t>(-(std::cos(angle) * fx - std::sin(angle) * fy));
    y = static_cast<std::int32_t>(fx * std::sin(angle) + fy * std::cos(angle));
}

// The inverse of GetScrollPosition: undoes the sign of x, rotates by the opposite angle and
// divides by the scale. Position (0, 2244) at 90 degrees gives back a pan of about (0.9996, 0), so
// a round trip can lose a fraction of a unit.
void CSceneView::SetScrollPosition(std::int32_t x, std::int32_t y) {
    VL_View* view = CCanvasView::GetView();
    if (view == nullptr) return;
    const double angle = -view->GetRotation() * std::numbers::pi / 180.0;
    const double rx = -static_cast<double>(x);
    const double ry = y;
    view->SetPan((std::cos(angle) * rx - std::sin(angle) * ry) / kScrollScale,
                 (std::sin(angle) * rx + std::cos(angle) * ry) / kScrollScale);
}

// In a rotated view one scroll axis affects both pan axes, so the other position is read first and
// passed along unchanged.
void CSceneView::SetVScrollPosition(std::int32_t y) {
    std::int32_t x = 0;
    std::int32_t ignored = 0;
    GetScrollPosition(x, ignored);
    SetScrollPosition(x, y);
}

void CSceneView::SetHScrollPosition(std::int32_t x) {
    std::int32_t ignored = 0;
    std::int32_t y = 0;
    GetScrollPosition(ignored, y);
    SetScrollPosition(x, y);
}

std::int32_t CSceneView::GetHScrollStep() {
    // The cap is applied before the conversion, since a tiny zoom would otherwise exceed the
    // integer range. Zoom 1 gives 200; zoom 400 gives 0.5, which truncates to 0 and is raised to 1
    // so that a step still moves.
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::min(200.0 / ZoomFactor(), 1.0e9)));
}

std::int32_t CSceneView::GetVScrollStep() { return GetHScrollStep(); }

void CSceneView::ClampScrollPosition() {
    std::int32_t x = 0;
    std::int32_t y = 0;
    GetScrollPosition(x, y);
    std::int32_t hMin = 0, hMax = 0, vMin = 0, vMax = 0, hPage = 0, vPage = 0;
    GetHScrollRange(hMin, hMax);
    GetVScrollRange(vMin, vMax);
    GetPageSizes(hPage, vPage);
    // The upper limit leaves room for one page. The lower limit is applied last, so it wins when
    // the page is larger than the range.
    const std::int32_t clampedX = std::max(hMin, std::min(x, hMax - hPage));
    const std::int32_t clampedY = std::max(vMin, std::min(y, vMax - vPage));
    // Writing only a changed position keeps a pan that is already in range from drifting by the
    // truncated fraction.
    if (clampedX != x || clampedY != y) SetScrollPosition(clampedX, clampedY);
}

void CSceneView::UpdateWidget() {
    // No stored frame counter matches any more, so the next pick renders its image again.
    m_pickedScreenFrame = -1;
    RequestRender();
}

// ---- Picking.

bool CSceneView::PreparePicking() {
    // Returns true when the picking image can be read. It is reused only for the same picking
    // canvas and the same screen frame counter; otherwise the scene is rendered again. False means
    // that a canvas is absent or the pass could not begin.
    GR_CanvasObjList& list = *GetCanvasObjList();
    const VS_Canvas* screen = list.GetCanvas();
    VS_Canvas* picking = CCanvasView::GetPickingCanvas();
    if (screen == nullptr || picking == nullptr) return false;
    // The picking image stays good until a frame is drawn on screen.
    if (m_picking.IsImageValid() && m_pickedCanvas == picking && m_pickedScreenFrame == screen->GetFrameCounter())
        return true;
    GR_GraphicOps& context = *GetGraphicOps();
    // Nothing in the context has been changed by this method yet, so returning here needs no
    // clean-up.
    if (!m_picking.Begin(picking, &context)) return false;
    // The pass draws the objects straight onto the picking canvas the pass has bound: drawn
    // through the list, they would go to the screen canvas and leave the picking image empty.
    CAnimationSetObj* project = GetProject();
    if (project != nullptr && project->GetCurrentScene() != nullptr)
        context.SetPaletteList(project->GetCurrentScene()->GetPaletteList(), project->GetCurrentScene()->GetNumber());
    // Uses the same view setup and frame as DrawScene, so a pixel in the picking image corresponds
    // to the one on screen.
    if (VL_View* view = CCanvasView::GetView()) view->SetupRenderContext(context, views_detail::CurrentFrame());
    const bool saved = context.GetSceneRenderFlag(1);
    context.SetSceneRenderFlag(1, true);
    context.SetPickingMode(1);
    const SP_SceneToolManagerInterface* scene = GetSceneToolManager();
    if (scene == nullptr || scene->HasScene()) list.DrawFrom(context, 0);
    m_picking.End();
    // The context is shared with normal drawing, so picking mode and the saved flag must be reset
    // before the next redraw.
    context.SetPickingMode(0);
    context.SetSceneRenderFlag(1, saved);
    m_pickedCanvas = picking;
    // Recorded after the pass and compared on the next call; a newly drawn screen frame changes
    // the counter and ends the reuse.
    m_pickedScreenFrame = screen->GetFrameCounter();
    return true;
}

SP_PickableObj* CSceneView::PickPixel(std::int32_t x, std::int32_t y) const {
    // A hit on an object that is not an SP_PickableObj becomes null, as if nothing were there.
    return dynamic_cast<SP_PickableObj*>(m_picking.PickAt(x, y, 0));
}

// The plain form reads one pixel. The extended form lets a small object of higher rank win from up
// to two pixels away: with rank 2 under the point, a neighbour of rank 2 is ignored and one of
// rank 3 replaces it. With nothing under the point the search starts at 0, so a neighbour needs a
// rank above 0.
SP_PickableObj* CSceneView::Pick(UT_Point point, bool extended) {
    if (!PreparePicking()) return nullptr;
    SP_PickableObj* best = PickPixel(point.x, point.y);
    if (!extended) return best;
    int priority = best != nullptr ? best->GetRank() : 0;
    for (const UT_Point& step : kPickNeighbours) {
        SP_PickableObj* found = PickPixel(point.x + step.x, point.y + step.y);
        if (found != nullptr && found->GetRank() > priority) {
            best = found;
            priority = found->GetRank();
        }
    }
    return best;
}

// ---- Drawing.

void CSceneView::DrawScene(GR_GraphicOps& context) {
    GR_CanvasObjList& list = *GetCanvasObjList();
    CToolManagerInterface* drawing = GetDrawingToolManager();
    // The switch lives in the drawing tool manager, so it is handed to the scene object before
    // each redraw and a toggle needs only a refresh.
    if (m_sceneObj != nullptr && drawing != nullptr) m_sceneObj->SetShowCurrentDrawingOnTop(drawing->IsDrawOnTop());
    if (VS_Canvas* canvas = list.GetCanvas()) {
        // The preference is read at each draw, so a change takes effect with the next redraw.
        canvas->SetAntialiasingRecordable(PR_Preferences::Instance().IsSmoothDrawings());
        canvas->SetBlending(true);
    }
    CAnimationSetObj* project = GetProject();
    if (project != nullptr && project->GetCurrentScene() != nullptr)
        context.SetPaletteList(project->GetCurrentScene()->GetPaletteList(), project->GetCurrentScene()->GetNumber());
    if (VL_View* view = CCanvasView::GetView()) view->SetupRenderContext(context, views_detail::CurrentFrame());
    const bool saved = context.GetSceneRenderFlag(1);
    context.SetSceneRenderFlag(1, true);
    const SP_SceneToolManagerInterface* scene = GetSceneToolManager();
    // Without a scene the list is not redrawn, but the flag is still restored below.
    if (scene != nullptr && scene->HasScene()) list.Redraw(context);
    context.SetSceneRenderFlag(1, saved);
}

void CSceneView::OnCenterOnMouse() {
    CToolManagerInterface* drawing = GetDrawingToolManager();
    // The view is not recentred while a button is held, so the scene does not move under a running
    // drag.
    if (drawing == nullptr || drawing->IsButtonDown()) return;
    Kwy_BaseDrawingView::OnCenterOnMouse();
}

// ---- Observers.

void CSceneView::Update(const AS_CellIteratorObserverData& data) {
    m_pickedScreenFrame = -1;  // what the picking image shows may have changed
    // Other codes leave the screen alone, but the picking image has already been marked stale.
    if (data.code >= 0 && data.code <= 5) Refresh();
}

void CSceneView::Update(const SPO_SettingsUpdateData& data) {
    m_pickedScreenFrame = -1;  // what the picking image shows may have changed
    // Codes 6, 7 and 8 cause no redraw; the rest do.
    if (data.code < 6 || data.code > 8) Refresh();
}

void CSceneView::Update(const AS_DopeSheetUpdateData& data) {
    m_pickedScreenFrame = -1;  // what the picking image shows may have changed
    using Data = AS_DopeSheetUpdateData;
    // The camera is not touched at this stage; the notification that the scene has been made
    // current sets it and refreshes.
    if (data.code == Data::kCodeBeforeSceneMadeCurrent) return;
    VL_View* view = CCanvasView::GetView();
    if (data.kind == Data::kTransformChanged && data.code == kCodePegKeysChanged) {
        // The keys may have moved in place: the sampled path is rebuilt when next read.
        const auto* peg = dynamic_cast<const AS_PegLevelBase*>(data.object);
        // The cast gives null for a null object or one that is not a peg, so such a notification
        // only leads to the refresh at the end.
        if (peg != nullptr && peg->GetSharedPeg() != nullptr)
            if (C3DFunction* path = peg->GetMotionPath()) path->Invalidate();
    } else if (data.kind == Data::kDisplayChanged) {
        ApplyBackgroundColor();
    } else if (data.kind == Data::kSceneChanged) {
        CAnimationSetObj* project = GetProject();
        CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
        // Code 1 leaves the view without a camera element. The codes in the next branch take the
        // camera from the project's current scene, or null when there is none.
        if (data.code == 1 && view != nullptr) {
            view->SetCameraElement(nullptr);
        } else if (data.code == 2 || data.code == Data::kCodeSceneMadeCurrent) {
            if (view != nullptr) view->SetCameraElement(scene != nullptr ? scene->GetCurrentCamera() : nullptr);
            ApplyBackgroundColor();
        } else if (data.code == Data::kCodeTemplateNodeRenamed) {
            ApplyBackgroundColor();
        }
    }
    Refresh();
}

// ---- The camera view.

CMainSceneView::CMainSceneView(CAnimationSetObj* project, SPO_SettingsMgr* settings)
    : CSceneView(project, settings, true, QStringLiteral("CameraView")) {
    // Both controls must exist before the first Attach, because BuildCanvasObjects adds the grid
    // objects and the onion flag only if it finds them.
    CreateGridControl();
    CreateOnionSkinControl();
    UI_MenuMap menus;
    g_AppCommandInterface->LoadMenus(kMenuFile, nullptr, menus);
    // This view takes ownership of the loaded menus. The first camera menu and the first drawing
    // menu are kept; duplicates and menus with other titles are deleted at once so that they do
    // not leak.
    for (auto& [title, entry] : menus) {
        if (title == kCameraMenu && m_cameraMenu == nullptr)
            m_cameraMenu = entry.second;
        else if (title == kDrawingMenu && m_drawingMenu == nullptr)
            m_drawingMenu = entry.second;
        else
            delete entry.second;
    }
}

CMainSceneView::~CMainSceneView() {
    // The guarded pointers become null if a menu was destroyed elsewhere, and deleting null does
    // nothing.
    delete m_cameraMenu.data();
    delete m_drawingMenu.data();
}

void CMainSceneView::OnContextMenu(QContextMenuEvent* event) {
    // Accepted even when there is no menu to show, so the event does not go on to the parent
    // widget.
    event->accept();
    QMenu* menu = IsCurrentDrawingShown() ? m_drawingMenu.data() : m_cameraMenu.data();
    if (menu != nullptr) menu->exec(event->globalPos());
}

void CMainSceneView::OnShowSceneBGColor() {
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.SetUseSceneBGColorInSV(!preferences.GetUseSceneBGColorInSV());
    CAnimationSetObj* project = GetProject();
    // The colour is not applied here: the change is announced through the project, and Update
    // applies the background when it receives a display change.
    if (project != nullptr && project->GetNotifProxy() != nullptr) project->GetNotifProxy()->NotifyDisplayChange(nullptr);
}

void CMainSceneView::OnUpdateShowSceneBGColor(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    const bool on = PR_Preferences::Instance().GetUseSceneBGColorInSV();
    ui->Enable(true);
    ui->SetCheck(!on, false);
    ui->text = UT_FormatWString(UT_GetLocalizedString(on ? "IDS_COMMON_SHOWHIDE_SHOW" : "IDS_COMMON_SHOWHIDE_HIDE"),
                                UT_GetLocalizedString("IDS_VIEWOPTIONS_BGCOLOR_SHOWHIDE"));
}

void CMainSceneView::OnShowCurrentDrawingOnTop() {
    // Only the manager's switch changes here; DrawScene passes it to the scene object at the
    // redraw requested below.
    if (CToolManagerInterface* drawing = GetDrawingToolManager()) drawing->SetDrawOnTop(!drawing->IsDrawOnTop());
    Refresh();
}

void CMainSceneView::OnUpdateShowCurrentDrawingOnTop(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    // Without a drawing tool manager the command's state is left as it came in.
    if (CToolManagerInterface* drawing = GetDrawingToolManager()) {
        ui->SetCheck(drawing->IsDrawOnTop(), false);
        ui->SetCheck(drawing->IsDrawOnTop(), true);
    }
}
