/*
 * Turns changes of the scene model into updates of the window, and handles application events and
 * window commands. The two Update overloads drop notices while no document is open;
 * FollowSceneSwitch relies on that check, as it uses the document untested. Context help works in
 * two steps: the command stores the focused widget in m_whatsThisFocus, and the event filter gives
 * the focus back when the help bubble hides.
 */
#include "app/JyxApplication.h"

#include "app/CViewHolder.h"
#include "app/JyxWorkspacePanels.h"
#include "app/PR_AnimationSettingsUI.h"
#include "render/views/CCanvasView.h"
#include "render/views/CameraListWidget.h"
#include "render/views/SP_ScenePlanningToolManager.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "commands/DC_ChangeASPropertiesCommand.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/QEvent>
#include <QtGui/QWindowStateChangeEvent>
#include <QtWidgets/QWhatsThis>

namespace {

constexpr int kBeginnerLastFrame = 2;  // the last frame of the first level's animation

}  // namespace

// ---- Observers of the model

void JyxApplication::Update(const AS_CellIteratorObserverData& data) {
    if (!m_document) return;
    if (data.code == AS_CellIteratorObserverData::kMoved) ShowSelectionMessage();
    UpdateTitleStacks();
}

void JyxApplication::Update(const AS_DopeSheetUpdateData& data) {
    // The notice sent before a scene becomes current is dropped completely, including the
    // transform test at the end.
    if (!m_document || data.code == AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent) return;
    switch (data.code) {
    case 2:
    case 3:
    case AS_DopeSheetUpdateData::kCodeSceneMadeCurrent:
    case AS_DopeSheetUpdateData::kCodeTemplateNodeRenamed:
        ShowSelectionMessage();
        if (data.code == AS_DopeSheetUpdateData::kCodeSceneMadeCurrent) FollowSceneSwitch();
        UpdateWindowTitle();
        return;
    default:
        break;
    }
    // Code 29 counts only together with this kind; the same number under another kind is ignored.
    if (data.kind == AS_DopeSheetUpdateData::kTransformChanged && data.code == 29) ShowSelectionMessage();
}

void JyxApplication::FollowSceneSwitch() {
    // The camera chooser lists the new scene's cameras.
    if (const CViewHolder* camera = m_viewHolders[kCameraView].get()) {
        // The camera view may hold another tool manager or none, in which case the cast gives
        // nullptr and the list is left alone.
        if (auto* sceneTools = dynamic_cast<SP_ScenePlanningToolManager*>(camera->GetSceneToolManagerHandle().Get()))
            sceneTools->OnDropdownCameraList();
    }
    // The drawing view draws with the new scene's palettes.
    const CAnimationSetObj* project = m_document->GetAnimationSet();
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    const DT_DrawingToolManager* drawingTools = GetDrawingToolManager();
    CCanvasViewInterface* view = drawingTools != nullptr ? drawingTools->GetCanvasView() : nullptr;
    GR_GraphicOps* context = view != nullptr ? view->GetGraphicOps() : nullptr;
    // The palettes are set only when both a current scene and a graphics context exist; a missing
    // link anywhere above leaves one of them null.
    if (scene != nullptr && context != nullptr) (void)context->SetPaletteList(scene->GetPaletteList(), scene->GetNumber());
}

void JyxApplication::ShowSelectionMessage() {}

void JyxApplication::ClearStatusMessages() {}

void JyxApplication::OnPlaybackStopped() {
    if (!m_document) return;
    UpdateTitleStacks();
    if (m_userLevel != 1) return;
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SetCurrentFrame(kBeginnerLastFrame);
    // Observers are told explicitly after the frame is set to 2. The code is kRefresh, not kMoved,
    // so this is announced as a refresh and not as a move of the selection.
    cell.NotifyObservers(this, {AS_CellIteratorObserverData::kRefresh, -1});
    UpdateTitleStacks();
}

// ---- Event filter

bool JyxApplication::eventFilter(QObject* object, QEvent* event) {
    // The bubble's class is private to Qt, so it is recognised by its name. Returning true keeps
    // the event from the bubble itself.
    if (event->type() == QEvent::Hide && object->inherits("QWhatsThat")) {
        // The bubble closed: the focus goes back where it was, even when a click moved it.
        if (QWidget* widget = m_whatsThisFocus) {
            widget->clearFocus();
            widget->setFocus();
        }
        m_whatsThisFocus = nullptr;
        return true;
    }
    if (event->type() == QEvent::WindowStateChange && m_mainWindow != nullptr && object == m_mainWindow.get()) {
        const auto* change = static_cast<const QWindowStateChangeEvent*>(event);
        QWidget* modal = activeModalWidget();
        // When the main window comes back from being minimized, its modal dialog is shown again
        // too; otherwise a hidden dialog would go on blocking the window.
        if (modal != nullptr && change->oldState() == Qt::WindowMinimized &&
            m_mainWindow->windowState() != Qt::WindowMinimized)
            modal->showNormal();
    }
    return QApplication::eventFilter(object, event);
}

void JyxApplication::OnContextHelp() {
    // The focus is stored before help mode starts, because the click that follows can move it.
    m_whatsThisFocus = focusWidget();
    QWhatsThis::enterWhatsThisMode();
}

// ---- Window services

CameraListWidgetWin* JyxApplication::GetCameraListWidget() {
    // The list is created on first use, and not before the main window has children. Until then
    // the result is nullptr.
    if (m_cameraList == nullptr && m_mainWindow != nullptr && !m_mainWindow->children().isEmpty())
        m_cameraList = new CameraListWidgetWin(nullptr, this);
    return m_cameraList;
}

void JyxApplication::ReleaseTimeline() {
    if (m_timeline == nullptr) return;
    // The timeline is detached from its models before it is deleted.
    m_timeline->SetModel(nullptr, nullptr, nullptr);
    delete m_timeline.data();
}

void JyxApplication::OnTracing() {}

void JyxApplication::OnUpdateTracing(GUT_CmdUI* /*ui*/) {}

void JyxApplication::OnSwitchFileFormat() {}

void JyxApplication::OnSaveGlobalTemplates() {}

void JyxApplication::OnUpdateSaveGlobalTemplates(GUT_CmdUI* /*ui*/) {}

void JyxApplication::OnFileImportMovieClip() {}

void JyxApplication::OnUpdateFileImportMovieClip(GUT_CmdUI* /*ui*/) {}

void JyxApplication::OnMinimizeWindow() {
    if (activePopupWidget() != nullptr) return;
    if (QWidget* window = activeWindow()) window->showMinimized();
}

void JyxApplication::OnUpdateMinimizeWindow(GUT_CmdUI* ui) {
    ui->Enable(activeWindow() != nullptr && activePopupWidget() == nullptr);
}

void JyxApplication::OnBringAllToFront() {}

void JyxApplication::OnShowAnimProperties() {
    CAnimationSetObj* project = m_document != nullptr ? m_document->GetAnimationSet() : nullptr;
    if (project == nullptr) return;
    // Without a dialog of its own the application uses the built-in editor, which receives the
    // project directly.
    if (!m_animPropertiesDialog) {
        (void)PR_AnimationSettingsUI::EditProject(*project, PR_Preferences::Instance(), m_mainWindow.get());
        return;
    }
    int rate = project->GetFrameRate();
    int width = project->GetCameraWidth();
    int height = project->GetCameraHeight();
    // The dialog works on local copies, so cancelling leaves the project untouched. Accepted
    // values go through the command history as one command.
    if (!m_animPropertiesDialog(m_mainWindow.get(), rate, width, height)) return;
    DC_ChangeASPropertiesCommand change(project, rate, width, height);
    (void)project->GetCommandHistory()->Execute(change, UT_GetLocalizedString("IDS_CHANGE_AS_PROPERTIES"));
}

void JyxApplication::OnUpdateShowAnimProperties(GUT_CmdUI* ui) { ui->Enable(m_document != nullptr); }
