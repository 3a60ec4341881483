/*
 * Creates the workspace panels, puts them into named places of the main window's central widget
 * and connects them to the project, the scene tools and one another. Each place is looked up by
 * object name at build time, and a layout without it gets no panel there or keeps the panel
 * hidden. The timeline parts are owned here and taken apart in a fixed order. The sheet and the
 * property dock belong to Qt parents and are only watched through QPointer, which turns null when
 * they are deleted.
 */
#include "app/JyxPanelBuilder.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "commands/SPO_SettingsMgr.h"
#include "dopesheet/DS_StaticLightTableControl.h"
#include "gui/FUI_FontTabDlg.h"
#include "gui/command/GUT_CommandRoute.h"
#include "gui/styled/ZUL_Style.h"
#include "panels/effects/FXUI_ColorTransform.h"
#include "panels/effects/FXUI_DropShadow.h"
#include "panels/palette/CUI_ColorDlg.h"
#include "panels/penstyle/CPenStyleEditorDlg.h"
#include "render/views/CDrawingView.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CellIteratorObservable.h"
#include "sceneplanning/SP_ScenePropertyTabs.h"
#include "timeline/TL_LayersView.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TimelineCommandHandlerQT.h"
#include "timeline/TL_TracksView.h"
#include "timeline/TL_WindowsQT.h"

#include "platform/PR_PrefsGUI.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>

namespace {

// Adds the panel to the place's layout (made when the place has none).
void PlaceInto(QWidget* place, QWidget* panel) {
    // A place that already has a layout keeps it, and the panel is appended to what is there.
    if (place->layout() == nullptr) {
        auto* layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    place->layout()->addWidget(panel);
    panel->show();
}

}  // namespace

// Null covers a missing window, a missing central widget and an unknown name alike, so callers
// need a single test to learn that the layout has no such place.
QWidget* JyxPanelBuilder::FindLayoutWidget(const char* name) const {
    const JyxMainWindow* window = m_application.GetMainWindow();
    QWidget* central = window != nullptr ? window->centralWidget() : nullptr;
    return central != nullptr ? central->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

JyxPanelBuilder::JyxPanelBuilder(JyxApplication& application) : m_application(application) {}

// Only the timeline needs explicit work here, since other objects hold plain pointers to its
// parts. The sheet and the dock are left to their Qt parents.
JyxPanelBuilder::~JyxPanelBuilder() { ReleaseTimeline(); }

void JyxPanelBuilder::BuildTimeline() {
    // The old timeline is detached before anything new is made, so that the scene tools and the
    // project do not keep pointing at the parts being replaced.
    ReleaseTimeline();
    m_timelineHandler = std::make_unique<TL_TimelineCommandHandlerQT>();
    // A widget of this name that is not a QFrame counts as no frame.
    auto* frame = qobject_cast<QFrame*>(FindLayoutWidget("timelineview"));
    // The splitter window and the dock window below take the handler as a plain pointer, so the
    // handler is made before them and has to outlive them.
    m_timeline = std::make_unique<TL_StrivelTimeline>(std::make_unique<TL_SplitterWindowQT>(m_timelineHandler.get()),
                                                      m_application.GetUserLevel());
    m_timelineHandler->SetTimeline(m_timeline.get());
    // The timeline's set-exposure commands are the exposure sheet's.
    m_timelineHandler->SetExposureSetter([this](std::int32_t frames) {
        // Looked up at each call, not captured, because the sheet may be built after the timeline
        // or deleted before it.
        CDopeSheetView* sheet = m_exposureSheet;
        if (sheet == nullptr) return;
        // Only 1, 2 and 3 have commands of their own. Any other number, such as 5, runs the
        // general command, which is not given the number.
        switch (frames) {
            case 1: sheet->OnSetExposureTo1(); break;
            case 2: sheet->OnSetExposureTo2(); break;
            case 3: sheet->OnSetExposureTo3(); break;
            default: sheet->OnSetExposure(); break;
        }
    });
    m_timelineDock = std::make_unique<TL_DockWindow>();
    m_timelineDock->SetImplementation(
        std::make_unique<TL_DockWindowQT>(m_timelineHandler.get(), nullptr, frame != nullptr ? frame->style() : nullptr));
    m_timelineDock->SetContent(*m_timeline);
    m_timelineDock->Create();
    // Without its frame the timeline still follows the project, unseen.
    if (QWidget* dock = m_timelineDock->GetImplementation()->GetWidget()) {
        // Changing the window flags hides a Qt widget, so this comes before PlaceInto, which shows
        // it again.
        dock->setWindowFlags(Qt::Widget);
        if (frame != nullptr) PlaceInto(frame, dock);
        else dock->hide();
    }
    m_timeline->Attach(m_application.GetProject(), &AS_CellIteratorObservable::GetGlobal(),
                       m_application.GetSceneSettings());
    m_timeline->Reload();
    m_timeline->SetSceneToolManager(m_application.GetSceneToolManager());
    // Clear, select all and deselect in the scene views act on the timeline's selection.
    m_sceneToolsUsingHandler = m_application.GetSceneToolManager();
    // The manager is remembered so that ReleaseTimeline can take the handler back from this very
    // object, even if the application has another scene tool manager by then.
    if (m_sceneToolsUsingHandler != nullptr) m_sceneToolsUsingHandler->SetTimelineHandler(m_timelineHandler.get());
}

// Runs at the start of each build and from the destructor, so every step allows for parts that
// were never made; a second call finds nothing left to do.
void JyxPanelBuilder::ReleaseTimeline() {
    if (m_timeline != nullptr) m_timeline->Attach(nullptr, nullptr, nullptr);
    if (m_timelineHandler != nullptr) m_timelineHandler->SetTimeline(nullptr);
    // The handler is taken back only if the tools still hold this one; a handler set since by
    // someone else stays. The QPointer is null if the tools were deleted first.
    if (m_sceneToolsUsingHandler != nullptr && m_sceneToolsUsingHandler->GetTimelineHandler() == m_timelineHandler.get())
        m_sceneToolsUsingHandler->SetTimelineHandler(nullptr);
    m_sceneToolsUsingHandler = nullptr;
    // Users go before what they use: the timeline and its dock were both built around the handler,
    // so the handler is destroyed last.
    m_timeline.reset();
    m_timelineDock.reset();
    m_timelineHandler.reset();
}

void JyxPanelBuilder::BuildFontPanel() {
    const JyxMainWindow* window = m_application.GetMainWindow();
    if (window == nullptr || window->centralWidget() == nullptr) return;
    (void)FUI_FontTabDlg::CreateInFrame(window->centralWidget());
}

void JyxPanelBuilder::BuildPropertyPanels() {
    // The old dock goes before the layout is examined, so a user level whose layout has no place
    // for one ends up without a dock instead of keeping the former one.
    ReleasePropertyPanels();
    JyxMainWindow* window = m_application.GetMainWindow();
    const UT_String layoutFile = JyxApplication::LayoutFile(m_application.GetUserLevel());
    if (window == nullptr || layoutFile.empty()) return;
    const std::optional<JyxDockPlacement> placement = JyxPropertyDock::ReadPlacement(
        UT_QStringFromWString(UT_GetResourcePath(layoutFile)), QString::fromLatin1(JyxPropertyDock::kObjectName));
    if (!placement) return;
    // The main window is the parent and m_propertyDock only watches. Panels are created on the
    // dock's own tabs, and one whose Create returns null is left out without stopping the rest.
    auto* dock = new JyxPropertyDock(window, *placement);
    m_propertyDock = dock;
    if (CUI_ColorDlg* colors = CUI_ColorDlg::Create(dock->GetTabs())) {
        dock->AddPanel(colors, UT_QStringFromWString(UT_GetLocalizedString("IDS_PANEL_COLORS")));
        colors->AttachProject(m_application.GetProject());
    }
    if (CPenStyleEditorDlg* pens = CPenStyleEditorDlg::Create(dock->GetTabs())) {
        dock->AddPanel(pens, UT_QStringFromWString(UT_GetLocalizedString("IDS_PANEL_PEN_STYLE")));
        pens->OnDocumentChanged(m_application.GetDocument());
    }
    // Owned here although it works on the dock's tabs, which is why ReleasePropertyPanels resets
    // it before deleting the dock.
    m_sceneTabs = std::make_unique<SP_ScenePropertyTabs>(dock->GetTabs());
    m_sceneTabs->SetProject(m_application.GetProject());
    if (FXUI_DropShadow* shadow = FXUI_DropShadow::Create(dock->GetTabs())) {
        // The effect panels take the width the other panels give the dock.
        shadow->setSizePolicy(QSizePolicy::Ignored, shadow->sizePolicy().verticalPolicy());
        dock->AddPanel(shadow, UT_QStringFromWString(UT_GetLocalizedString("IDS_PANEL_DROP_SHADOW")));
        shadow->AttachProject(m_application.GetProject());
    }
    if (FXUI_ColorTransform* transform = FXUI_ColorTransform::Create(dock->GetTabs())) {
        transform->setSizePolicy(QSizePolicy::Ignored, transform->sizePolicy().verticalPolicy());
        dock->AddPanel(transform, UT_QStringFromWString(UT_GetLocalizedString("IDS_PANEL_COLOR_TRANSFORM")));
        transform->AttachProject(m_application.GetProject(), m_application.GetSceneSettings());
    }
}

// The panels are found through the dock and let go of the project and document while they still
// exist; deleting the dock comes last. That clears the QPointer, so a repeated call returns at
// once and GetColorPanel gives null.
void JyxPanelBuilder::ReleasePropertyPanels() {
    if (m_propertyDock == nullptr) return;
    if (CUI_ColorDlg* colors = GetColorPanel()) colors->AttachProject(nullptr);
    if (auto* pens = m_propertyDock->findChild<CPenStyleEditorDlg*>()) pens->OnDocumentChanged(nullptr);
    m_sceneTabs.reset();
    if (auto* shadow = m_propertyDock->findChild<FXUI_DropShadow*>()) shadow->AttachProject(nullptr);
    if (auto* transform = m_propertyDock->findChild<FXUI_ColorTransform*>()) transform->AttachProject(nullptr, nullptr);
    delete m_propertyDock.data();
}

CUI_ColorDlg* JyxPanelBuilder::GetColorPanel() const {
    return m_propertyDock != nullptr ? m_propertyDock->findChild<CUI_ColorDlg*>() : nullptr;
}

void JyxPanelBuilder::BuildExposureSheet() {
    // A living sheet is kept as it is, place included; to move it to a new layout,
    // ReleaseExposureSheet has to run first.
    if (!m_exposureSheet.isNull()) return;
    auto* sheet = new CDopeSheetView(m_application.GetMainWindow());
    sheet->hide();
    if (std::unique_ptr<ZUL_Style> style = ZUL_Style::GetStyle(QStringLiteral("xsheet_grid"))) {
        // From here the sheet owns the style as its Qt parent, so release() below hands over the
        // pointer without deleting the style.
        style->setParent(sheet);  // the window's child
        sheet->SetGridStyle(style.release());
    }
    JyxApplication& application = m_application;
    // The function captures the application, not this builder, so a sheet that outlives the
    // builder can still ask for the user level.
    sheet->SetUserLevelFunction([&application] { return application.GetUserLevel(); });
    const CViewHolder* holder = m_application.GetViewHolder(JyxApplication::kDrawingView);
    // Without a drawing view the sheet gets no light table control; it is still built and placed.
    if (auto* drawing = holder != nullptr ? dynamic_cast<CDrawingView*>(holder->canvasView) : nullptr)
        sheet->SetLightTableControl(dynamic_cast<DS_StaticLightTableControl*>(drawing->GetStaticLightTable()));
    // A sub-window in a place of the layout, not a window of its own.
    sheet->setWindowFlags(Qt::Widget);
    // If there is no such place, the sheet remains a hidden child of the main window and can still
    // serve the timeline's exposure commands.
    if (QWidget* place = FindLayoutWidget("xsheet")) {
        PlaceInto(place, sheet);
        // The scene's commands that no view nearer the focus takes act on the sheet the user
        // sees; a layout without one leaves them to the focus.
        GUT_SetSceneCommandTarget(sheet);
    }
    m_exposureSheet = sheet;
}

// Deleting null does nothing, and the QPointer clears itself, so the next BuildExposureSheet makes
// a new sheet.
void JyxPanelBuilder::ReleaseExposureSheet() { delete m_exposureSheet.data(); }

void JyxPanelBuilder::ApplyAppearance() {
    const PR_PrefsGUI& prefs = PR_PrefsGUI::Instance();
    if (QFrame* frame = m_application.GetBackgroundFrame()) {
        QPalette palette = frame->palette();
        QPixmap picture;
        if (prefs.GetUseBackgroundImage() && prefs.GetBackgroundImage().IsSet())
            (void)picture.load(UT_QStringFromWString(prefs.GetBackgroundImage().GetString()));
        // The pixmap stays null when the picture is switched off, unset or cannot be loaded, and
        // each of these falls back to the plain background colour.
        if (!picture.isNull()) {
            palette.setBrush(QPalette::Window, QBrush(picture));
        } else {
            const CM_ColorRGBA color = prefs.GetBackgroundColor();
            palette.setBrush(QPalette::Window, QBrush(QColor(color.r, color.g, color.b)));
        }
        frame->setPalette(palette);
        // A child widget does not paint its palette's window brush by itself; without this the
        // brush set above would not show.
        frame->setAutoFillBackground(true);
    }
    const JyxMainWindow* window = m_application.GetMainWindow();
    if (window == nullptr || window->centralWidget() == nullptr) return;
    const bool advanced = prefs.GetAdvancedOptionsEnabled();
    // Buttons are looked up by name, and those the current layout lacks are skipped.
    for (const char* name : {"sendSelToFront", "sendSelToBack", "drawBehindLayer"}) {
        auto* button = window->centralWidget()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (button != nullptr) button->setVisible(advanced);
    }
}

QWidget* JyxPanelBuilder::GetTimelineDockWidget() const {
    const TL_DockWindow* dock = m_timelineDock.get();
    return dock != nullptr && dock->GetImplementation() != nullptr ? dock->GetImplementation()->GetWidget() : nullptr;
}
