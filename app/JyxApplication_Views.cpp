// The views a layout build makes for the current document, their canvas hosts and the tool
// managers they share; the layout's widgets are the main window's.
#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"

#include "app/CViewHolder.h"
#include "app/JyxPanelWiring.h"
#include "app/JyxViewSwitcher.h"
#include "app/JyxWindowCommands.h"
#include "app/JyxArtLibraryCommands.h"
#include "app/JyxMenuBar.h"
#include "app/JyxModelObservers.h"
#include "app/JyxOnionCounts.h"
#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "commands/SPO_SettingsMgr.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_IconLoaders.h"
#include "gui/RUX_ViewParser.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "gui/command/GUT_CommandRoute.h"
#include "gui/command/GUT_SlotInvocation.h"
#include "gui/styled/ZUL_Style.h"
#include "render/views/CCanvasView.h"
#include "render/views/CDrawingView.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CSceneView.h"
#include "render/views/CScrollDrawView.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VL_Views.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/CDrawTool.h"
#include "timeline/TL_StrivelTimeline.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"

#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QTimer>
#include <QtGui/QMovie>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kFixedLayoutFlag = 30;       // configuration: the layout keeps the first-start size
constexpr std::int32_t kMiddleBackgroundFlag = 18;  // configuration: the background shows in the middle frame
constexpr char16_t kLayoutMovie[] = u"2_computers.gif";

QString Localized(const UT_String& key) { return UT_QStringFromWString(UT_GetLocalizedString(key)); }

// A pen whose colour is none of the project's draws what no view can show: it takes the first
// solid colour of the project's first palette (black in a new project's default palette).
void GivePenAColorOfTheProject(CPenStyle& pen, const CAnimationSetObj* project) {
    const CM_PaletteList* palettes = project != nullptr ? project->GetPaletteList() : nullptr;
    if (palettes == nullptr || palettes->GetPaletteCount() == 0) return;
    if (palettes->FindPaletteOfColor(pen.GetLineColorId()) != nullptr) return;
    const CM_Palette* first = palettes->GetPalette(0);
    for (std::size_t i = 0; i < first->GetColorCount(); ++i) {
        if (dynamic_cast<const CM_Color*>(first->GetColor(i)) == nullptr) continue;
        pen.SetLineColorId(first->GetColor(i)->GetId());
        return;
    }
}

}  // namespace

void JyxApplication::BuildLayout() {
    // A build always follows the tear-down of the previous document's views.
    TearDownViewObjects();
    ZUL_Style::ClearStyles();
    GUT_SetCommandDocument(m_document.get());
    m_windowCommands->UpdateWindowTitle();

    // Three nested frames: the outer one is the central area, the inner one takes the layout,
    // and the background shows in the inner or the middle one.
    auto* outer = new QFrame;
    auto* middle = new QFrame(outer);
    auto* inner = new QFrame(middle);
    inner->setObjectName(QStringLiteral("layoutFrame"));
    if (UT_Config::FlagOr(kFixedLayoutFlag, false)) inner->setFixedSize(kMainWindowWidth, kMainWindowHeight);
    m_backgroundFrame = UT_Config::FlagOr(kMiddleBackgroundFlag, false) ? middle : inner;
    for (QFrame* frame : {outer, middle}) {
        frame->setMinimumSize(0, 0);
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    outer->layout()->addWidget(middle);
    middle->layout()->addWidget(inner);
    // The previous central area goes, with every widget of its layout.
    m_mainWindow->setCentralWidget(outer);
    m_layoutFrame = inner;

    const UT_String layoutFile = LayoutFile(m_userLevel);
    if (!layoutFile.empty())
        (void)RUX_ViewParser(m_mainWindow.get(), inner).Load(UT_QStringFromWString(UT_GetResourcePath(layoutFile)));
    // A layout may hold a frame that plays the animated picture of the program.
    if (auto* movieFrame = outer->findChild<QFrame*>(QStringLiteral("dummySVGTest"))) {
        auto* label = new QLabel(movieFrame);
        if (movieFrame->layout() == nullptr) new QVBoxLayout(movieFrame);
        movieFrame->layout()->addWidget(label);
        auto* movie = new QMovie(UT_QStringFromWString(UT_GetResourcePath(kLayoutMovie)), QByteArray(), label);
        label->setMovie(movie);
        movie->start();
    }

    CAnimationSetObj* project = m_document != nullptr ? m_document->GetAnimationSet() : nullptr;
    m_sceneSettings = std::make_unique<SPO_SettingsMgr>(project);
    m_playback = std::make_unique<CInteractivePlaybackControl>(nullptr, m_sceneSettings.get());
    // The end of playback may come from inside a current-cell notification: the application
    // takes it up once that is over.
    m_playback->SetHooks({[this] {
                              m_modelObservers->OnPlaybackToggled();
                              m_panelWiring->UpdateTitleStacks();
                              if (TL_StrivelTimeline* timeline = m_panelBuilder->GetTimeline())
                                  timeline->PrepareFrameSound();
                          },
                          [this] {
                              m_modelObservers->OnPlaybackToggled();
                              if (TL_StrivelTimeline* timeline = m_panelBuilder->GetTimeline())
                                  timeline->ReleaseFrameSound();
                              // A restart (a new rate) plays on by then.
                              QTimer::singleShot(0, this, [this] {
                                  if (!IsPlaying()) m_modelObservers->OnPlaybackStopped();
                              });
                          },
                          [this] { m_panelWiring->UpdateTitleStacks(); }, [this] { return m_userLevel; },
                          // Playback keeps with the sound the timeline plays beside it.
                          [this]() -> std::optional<double> {
                              const TL_StrivelTimeline* timeline = m_panelBuilder->GetTimeline();
                              return timeline != nullptr ? timeline->GetFrameSoundPosition() : std::nullopt;
                          }});
    AS_CellIteratorObservable::GetGlobal().AddObserver(m_modelObservers.get());
    if (project != nullptr && project->GetNotifProxy() != nullptr) project->GetNotifProxy()->AddObserver(m_modelObservers.get());

    // The drawing and scene-planning tool managers, for the project, shared by the view records.
    const CViewHolder::ToolManagerHandle drawingTools(new DT_DrawingToolManager(project));
    auto* drawingManager = static_cast<DT_DrawingToolManager*>(drawingTools.Get());
    const CViewHolder::ToolManagerHandle sceneTools(new SP_ScenePlanningToolManager(project, m_sceneSettings.get()));
    auto* sceneManager = static_cast<SP_ScenePlanningToolManager*>(sceneTools.Get());

    auto drawingView = std::make_unique<CDrawingView>(project);
    auto cameraView = std::make_unique<CMainSceneView>(project, m_sceneSettings.get());
    auto topView = std::make_unique<CSceneView>(project, m_sceneSettings.get(), false, QStringLiteral("TopView"));
    auto sideView = std::make_unique<CSceneView>(project, m_sceneSettings.get(), false, QStringLiteral("SideView"));
    // The drawing view shows the drawing field, in drawing units.
    auto drawingProjection = std::make_unique<VL_DrawingView>();
    drawingProjection->SetFieldSize(CDrawingView::kDrawingFieldSize);
    CDrawingView* const drawing = drawingView.get();
    CMainSceneView* const camera = cameraView.get();
    // The scene tools redraw the three scene views, and choosing one makes the drawing tools inactive.
    sceneManager->SetCameraView(camera);
    sceneManager->SetTopView(topView.get());
    sceneManager->SetSideView(sideView.get());
    sceneManager->SetActivationPartner([drawingTools = QPointer<DT_DrawingToolManager>(drawingManager)](bool active) {
        if (drawingTools != nullptr) drawingTools->SetActive(active);
    });
    // Choosing a drawing tool makes the scene tools inactive in turn, so that a scene tool
    // chosen afterwards takes the views' input back.
    drawingManager->SetActivationPartner([sceneTools = QPointer<SP_ScenePlanningToolManager>(sceneManager)](bool active) {
        if (sceneTools != nullptr) sceneTools->SetActive(active);
    });
    m_viewHolders[kDrawingView] = std::make_unique<CViewHolder>(Localized(u"IDS_WINDOWNAME_DRAWINGVIEW"), drawingTools,
                                                                std::move(drawingProjection), std::move(drawingView));
    m_viewHolders[kCameraView] =
        std::make_unique<CViewHolder>(Localized(u"IDS_WINDOWNAME_CAMERAVIEW"), drawingTools, sceneTools,
                                      std::make_unique<VL_CameraView>(), std::move(cameraView));
    m_viewHolders[kTopView] =
        std::make_unique<CViewHolder>(Localized(u"IDS_WINDOWNAME_TOPVIEW"), drawingTools, sceneTools,
                                      std::make_unique<VL_TopView>(), std::move(topView));
    m_viewHolders[kSideView] =
        std::make_unique<CViewHolder>(Localized(u"IDS_WINDOWNAME_SIDEVIEW"), drawingTools, sceneTools,
                                      std::make_unique<VL_SideView>(), std::move(sideView));
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    for (const ViewWindow view : {kCameraView, kTopView, kSideView})
        m_viewHolders[view]->projection->SetCameraElement(scene != nullptr ? scene->GetCurrentCamera() : nullptr);
    // Each view knows its record.
    for (const std::unique_ptr<CViewHolder>& holder : m_viewHolders) holder->canvasView->SetViewRecord(holder.get());
    // The drawing and camera views take the commands named after them, and the drawing tool
    // manager the drawing view's input.
    GUT_ActionTargetList::Instance()->AddTarget(drawing);
    GUT_ActionTargetList::Instance()->AddTarget(camera);
    drawingManager->SetCanvasView(drawing);
    for (int view = kDrawingView; view < kViewWindowCount; ++view) CreateCanvasHost(static_cast<ViewWindow>(view));
    drawingManager->SetActive(true);
    sceneManager->SetCameraList(m_windowCommands->GetCameraListWidget());

    // The panels go into their places of the layout.
    m_panelBuilder->BuildFontPanel();
    m_panelBuilder->BuildTimeline();
    m_panelBuilder->BuildExposureSheet();
    m_panelBuilder->BuildPropertyPanels();

    // The other observers of the current cell learn of the new views: first a refresh of
    // everything but the views, then a move.
    AS_CellIteratorObservable::GetGlobal().NotifyObservers(m_modelObservers.get(), {AS_CellIteratorObserverData::kRefreshOther, -1});
    AS_CellIteratorObservable::GetGlobal().NotifyObservers(m_modelObservers.get(), {AS_CellIteratorObserverData::kMoved, -1});

    // The drawing tools start with the current pen and close large gaps, whatever was stored.
    if (CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle()) {
        GivePenAColorOfTheProject(*pen, project);
        for (int table = DT_DrawingToolManager::kVectorTable; table < DT_DrawingToolManager::kTableCount; ++table)
            if (DT_ToolContext* context = drawingManager->GetToolContext(table)) context->SetPenStyle(*pen);
        if (CDrawTool* tool = drawingManager->GetCurrentTool()) tool->ReloadPenStyle();
    }
    drawingManager->OnAutoGapLarge();

    // The first level plays in a loop.
    m_loopSetByLayout = false;
    if (m_userLevel == 1 && !m_playback->IsPlaying() && !m_playback->IsLooping()) {
        m_playback->OnLoop();
        m_loopSetByLayout = true;
    }
    m_onionCounts->ReloadOnionSkinSettings();
    m_artLibraryCommands->CreateArtLibraryPanel();
    m_panelWiring->WirePanels();
    m_panelBuilder->ApplyAppearance();
    m_menuBar->BuildMenuBar();
    m_mainWindow->show();
    setStyleSheet(GUT_LoadStyleSheet());
}

void JyxApplication::TearDownViews() {
    if (!m_document) return;
    TearDownViewObjects();
}

void JyxApplication::TearDownViewObjects() {
    if (m_playback == nullptr && m_viewHolders[kDrawingView] == nullptr) return;
    // The dope sheet shows the drawing view's light table and observes the project: it goes first.
    m_panelBuilder->ReleaseExposureSheet();
    m_panelBuilder->ReleasePropertyPanels();
    for (int view = kDrawingView; view < kViewWindowCount; ++view) RemoveCanvasHosts(static_cast<ViewWindow>(view));
    m_refreshPending = false;
    m_refreshRequester = nullptr;
    // The tool manager may outlive the drawing view's record (the other records share it): it
    // lets go of the view before the view goes.
    if (DT_DrawingToolManager* tools = GetDrawingToolManager()) tools->SetCanvasView(nullptr);
    for (const ViewWindow view : {kDrawingView, kCameraView})
        if (m_viewHolders[view] != nullptr && m_viewHolders[view]->canvasView != nullptr)
            GUT_ActionTargetList::Instance()->RemoveTarget(m_viewHolders[view]->canvasView);
    for (std::unique_ptr<CViewHolder>& holder : m_viewHolders) holder.reset();
    if (AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal()) cell->RemoveObserver(m_modelObservers.get());
    const CAnimationSetObj* project = m_sceneSettings != nullptr ? m_sceneSettings->GetProject() : nullptr;
    if (project != nullptr && project->GetNotifProxy() != nullptr) project->GetNotifProxy()->RemoveObserver(m_modelObservers.get());
    GUT_SetCommandDocument(nullptr);
    m_panelBuilder->ReleaseTimeline();  // it follows the project's settings
    // The next document's views get a camera chooser of their own.
    m_windowCommands->ReleaseCameraListWidget();
    m_playback.reset();
    m_sceneSettings.reset();
    m_loopSetByLayout = false;
    // The next document's layout makes a brush preview of its own.
    m_panelWiring->ReleaseBrushPreview();
}

void JyxApplication::RemoveCanvasHosts(ViewWindow view) {
    CViewHolder* holder = m_viewHolders[view].get();
    std::erase_if(m_canvasHosts, [holder](const QPointer<CScrollDrawView>& host) {
        if (host.isNull()) return true;
        if (holder == nullptr || host->GetViewRecord() != holder) return false;
        host->SetView(nullptr);
        delete host.data();
        return true;
    });
}

std::vector<CScrollDrawView*> JyxApplication::GetCanvasHosts() const {
    std::vector<CScrollDrawView*> hosts;
    for (const QPointer<CScrollDrawView>& host : m_canvasHosts)
        if (!host.isNull()) hosts.push_back(host.data());
    return hosts;
}

DT_DrawingToolManager* JyxApplication::GetDrawingToolManager() const {
    const CViewHolder* holder = m_viewHolders[kDrawingView].get();
    return holder != nullptr ? dynamic_cast<DT_DrawingToolManager*>(holder->drawingToolManager) : nullptr;
}

bool JyxApplication::IsDrawingViewActive() const {
    const CViewHolder* drawing = m_viewHolders[kDrawingView].get();
    if (drawing == nullptr || drawing->host.isNull()) return false;
    const QWidget* active = activeWindow();
    if (active == nullptr) return false;
    for (const QPointer<CScrollDrawView>& host : m_canvasHosts)
        if (!host.isNull() && host->window() == active) return host.data() == drawing->host.data();
    return false;
}

DT_ToolManager* JyxApplication::GetCurrentToolManager() const {
    if (IsDrawingViewActive()) return dynamic_cast<DT_ToolManager*>(m_viewHolders[kDrawingView]->drawingToolManager);
    const CViewHolder* camera = m_viewHolders[kCameraView].get();
    if (camera == nullptr) return nullptr;
    auto* cameraTools = dynamic_cast<DT_DrawingToolManager*>(camera->drawingToolManager);
    if (cameraTools != nullptr && cameraTools->IsActive() && cameraTools->GetCurrentToolId() != 0) return cameraTools;
    return dynamic_cast<DT_ToolManager*>(camera->sceneToolManager);
}

void JyxApplication::RefreshAllEditorsLater(CCanvasView* view) {
    // A second view asking while a redraw is pending has every view redrawn.
    if (m_refreshPending) {
        if (view != m_refreshRequester) m_refreshRequester = nullptr;
        return;
    }
    m_refreshPending = true;
    m_refreshRequester = view;
    // Posted, not timed: it runs as soon as the events in hand are handled, so the other views
    // repaint in the same frame as the view that changed.
    QMetaObject::invokeMethod(this, &JyxApplication::RefreshAllEditorsDelayed, Qt::QueuedConnection);
}

void JyxApplication::RefreshAllEditorsDelayed() {
    if (!std::exchange(m_refreshPending, false)) return;  // the views went meanwhile
    const CCanvasView* skip = std::exchange(m_refreshRequester, nullptr);
    // A view with a gesture running is drawn by its tool, which repaints it as the gesture ends.
    for (const std::unique_ptr<CViewHolder>& holder : m_viewHolders)
        if (holder != nullptr && holder->canvasView != nullptr && holder->canvasView != skip && !holder->host.isNull() &&
            !holder->canvasView->IsPointerGestureRunning())
            holder->canvasView->Refresh();
}

void JyxApplication::CreateCanvasHost(ViewWindow view) {
    if (!m_document || m_viewHolders[view] == nullptr || m_mainWindow->centralWidget() == nullptr) return;
    const char* frameName = nullptr;
    const char* placeName = nullptr;
    const char* windowName = nullptr;
    if (view == kDrawingView) {
        frameName = "drawingViewFrame";
        placeName = "drawingView";
        windowName = "DrawingViewWindow";
    } else if (view == kCameraView) {
        frameName = "cameraViewFrame";
        placeName = "cameraView";
        windowName = "CameraViewWindow";
    } else {
        return;
    }
    auto* frame = m_mainWindow->centralWidget()->findChild<QFrame*>(QString::fromLatin1(frameName));
    // The place takes the view's title with its first host; a further host joins it there.
    QFrame* place = nullptr;
    if (frame != nullptr) {
        place = frame->findChild<QFrame*>(QString::fromLatin1(placeName));
        if (place == nullptr) place = frame->findChild<QFrame*>(m_viewHolders[view]->title);
    }
    if (place == nullptr) return;
    auto* host = new CScrollDrawView(m_mainWindow.get(), QString::fromLatin1(windowName));
    host->SetView(m_viewHolders[view].get());
    if (place->layout() == nullptr) {
        auto* layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    place->layout()->addWidget(host);
    place->setObjectName(m_viewHolders[view]->title);
    m_canvasHosts.emplace_back(host);
}

SP_ScenePlanningToolManager* JyxApplication::GetSceneToolManager() const {
    const CViewHolder* camera = m_viewHolders[kCameraView].get();
    return camera != nullptr ? dynamic_cast<SP_ScenePlanningToolManager*>(camera->sceneToolManager) : nullptr;
}

bool JyxApplication::IsPlaying() const { return m_playback != nullptr && m_playback->IsPlaying(); }

void JyxApplication::RedrawView(ViewWindow view) {
    const CViewHolder* holder = m_viewHolders[view].get();
    if (holder != nullptr && !holder->host.isNull() && holder->canvasView != nullptr) holder->canvasView->Refresh();
}

void JyxApplication::RepaintDrawingAndCameraViews() {
    RedrawView(kDrawingView);
    RedrawView(kCameraView);
}

void JyxApplication::NotifyCanvasHosts(bool active) {
    for (CScrollDrawView* host : GetCanvasHosts()) host->NotifyModal(active);
}

bool JyxApplication::IsKeyboardBusy() const {
    // A text being typed with the text tool.
    if (const auto* tools = dynamic_cast<const DT_DrawingToolManager*>(GetCurrentToolManager());
        tools != nullptr && tools->IsTextEditing())
        return true;
    if (const QWidget* focus = focusWidget()) {
        for (const char* kind : {"QLineEdit", "QSpinBox", "QTextEdit"})
            if (focus->inherits(kind)) return true;
    }
    return activeModalWidget() != nullptr || GUT_FileDialogOpen || activePopupWidget() != nullptr;
}

bool JyxApplication::ForwardToCanvasHosts(const char* slot) {
    for (CScrollDrawView* host : GetCanvasHosts()) {
        const CViewRecord* record = host->GetViewRecord();
        CCanvasView* view = record != nullptr ? record->canvasView : nullptr;
        if (view != nullptr && GUT_HasSlot(view, slot)) {
            GUT_InvokeSlot(view, slot);
            return true;
        }
    }
    return false;
}

void JyxApplication::OnCanvasZoomIn() { (void)m_viewSwitcher->Forward("1OnCanvasZoomIn()"); }
void JyxApplication::OnCanvasZoomOut() { (void)m_viewSwitcher->Forward("1OnCanvasZoomOut()"); }
void JyxApplication::OnResetCanvasZoom() { (void)m_viewSwitcher->Forward("1OnResetCanvasZoom()"); }
void JyxApplication::OnResetCanvasTransform() { (void)m_viewSwitcher->Forward("1OnResetCanvasTransform()"); }
void JyxApplication::OnCanvasRotateClockwise() { (void)m_viewSwitcher->Forward("1OnCanvasRotateClockwise()"); }
void JyxApplication::OnUpdateCanvasRotateClockwise(GUT_CmdUI* ui) { m_viewSwitcher->ForwardUpdate("1OnCanvasRotateClockwise()", ui); }
void JyxApplication::OnCanvasRotateCounterClockwise() { (void)m_viewSwitcher->Forward("1OnCanvasRotateCounterClockwise()"); }
void JyxApplication::OnUpdateCanvasRotateCounterClockwise(GUT_CmdUI* ui) {
    m_viewSwitcher->ForwardUpdate("1OnCanvasRotateCounterClockwise()", ui);
}
void JyxApplication::OnResetCanvasRotation() { (void)m_viewSwitcher->Forward("1OnResetCanvasRotation()"); }
void JyxApplication::OnResetCanvasCenter() { (void)m_viewSwitcher->Forward("1OnResetCanvasCenter()"); }
void JyxApplication::OnCenterOnMouse() { (void)m_viewSwitcher->Forward("1OnCenterOnMouse()"); }
void JyxApplication::OnShowSceneBGColor() { (void)m_viewSwitcher->Forward("1OnShowSceneBGColor()"); }
void JyxApplication::OnUpdateShowSceneBGColor(GUT_CmdUI* ui) { m_viewSwitcher->ForwardUpdate("1OnShowSceneBGColor()", ui); }
void JyxApplication::OnShowHideGridMenu() { (void)m_viewSwitcher->Forward("1OnShowHideGridMenu()"); }
void JyxApplication::OnUpdateShowHideGridMenu(GUT_CmdUI* ui) { m_viewSwitcher->ForwardUpdate("1OnShowHideGridMenu()", ui); }
void JyxApplication::OnNormalGrid() { (void)m_viewSwitcher->Forward("1OnNormalGrid()"); }
void JyxApplication::OnUpdateNormalGrid(GUT_CmdUI* ui) { m_viewSwitcher->ForwardUpdate("1OnNormalGrid()", ui); }
void JyxApplication::On12FieldGrid() { (void)m_viewSwitcher->Forward("1On12FieldGrid()"); }
void JyxApplication::OnUpdate12FieldGrid(GUT_CmdUI* ui) { m_viewSwitcher->ForwardUpdate("1On12FieldGrid()", ui); }
void JyxApplication::On16FieldGrid() { (void)m_viewSwitcher->Forward("1On16FieldGrid()"); }
void JyxApplication::OnUpdate16FieldGrid(GUT_CmdUI* ui) { m_viewSwitcher->ForwardUpdate("1On16FieldGrid()", ui); }
void JyxApplication::OnOverlayGridMenu() { (void)m_viewSwitcher->Forward("1OnOverlayGridMenu()"); }
void JyxApplication::OnUpdateOverlayGridMenu(GUT_CmdUI* ui) { m_viewSwitcher->ForwardUpdate("1OnOverlayGridMenu()", ui); }
void JyxApplication::OnTVSafety() { (void)m_viewSwitcher->Forward("1OnTVSafety()"); }
void JyxApplication::OnUpdateTVSafety(GUT_CmdUI* ui) { m_viewSwitcher->ForwardUpdate("1OnTVSafety()", ui); }
void JyxApplication::OnRatioField() { (void)m_viewSwitcher->Forward("1OnRatioField()"); }
void JyxApplication::OnUpdateRatioField(GUT_CmdUI* ui) { m_viewSwitcher->ForwardUpdate("1OnRatioField()", ui); }
void JyxApplication::OnSceneSwitchviews() { (void)m_viewSwitcher->ShowNextSceneView(); }
void JyxApplication::OnUpdateSceneSwitchviews(GUT_CmdUI* ui) { m_viewSwitcher->UpdateNextSceneView(ui); }
void JyxApplication::switchToDrawing() { (void)m_viewSwitcher->ShowView(JyxViewSwitcher::View::Drawing); }
void JyxApplication::updateSwitchToDrawing(GUT_CmdUI* ui) { m_viewSwitcher->UpdateShowView(JyxViewSwitcher::View::Drawing, ui); }
void JyxApplication::switchToCamera() { (void)m_viewSwitcher->ShowView(JyxViewSwitcher::View::Camera); }
void JyxApplication::updateSwitchToCamera(GUT_CmdUI* ui) { m_viewSwitcher->UpdateShowView(JyxViewSwitcher::View::Camera, ui); }
void JyxApplication::switchToTop() { (void)m_viewSwitcher->ShowView(JyxViewSwitcher::View::Top); }
void JyxApplication::updateSwitchToTop(GUT_CmdUI* ui) { m_viewSwitcher->UpdateShowView(JyxViewSwitcher::View::Top, ui); }
void JyxApplication::switchToSide() { (void)m_viewSwitcher->ShowView(JyxViewSwitcher::View::Side); }
void JyxApplication::updateSwitchToSide(GUT_CmdUI* ui) { m_viewSwitcher->UpdateShowView(JyxViewSwitcher::View::Side, ui); }
