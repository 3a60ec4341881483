/*
 * Passes model changes and playback changes on to the parts of the window that must follow them.
 * The two Update overloads receive the notifications and do nothing without a document; a scene
 * switch also goes through FollowSceneSwitch, which refreshes the camera list and the drawing
 * palettes. The playback hooks suspend or resume the tools and, at user level 1, put the current
 * frame back.
 */
#include "app/JyxModelObservers.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/JyxPanelWiring.h"
#include "app/JyxWindowCommands.h"
#include "render/views/CCanvasView.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"

namespace {

constexpr int kBeginnerLastFrame = 2;  // the last frame of the first level's animation

}  // namespace

void JyxModelObservers::Update(const AS_CellIteratorObserverData& data) {
    if (m_application.GetDocument() == nullptr) return;
    if (data.code == AS_CellIteratorObserverData::kMoved) ShowSelectionMessage();
    m_application.GetPanelWiring().UpdateTitleStacks();
}

void JyxModelObservers::Update(const AS_DopeSheetUpdateData& data) {
    // The notice sent before a scene becomes current is dropped; the work is done when
    // kCodeSceneMadeCurrent arrives.
    if (m_application.GetDocument() == nullptr || data.code == AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent)
        return;
    switch (data.code) {
    case 2:
    case 3:
    case AS_DopeSheetUpdateData::kCodeSceneMadeCurrent:
    case AS_DopeSheetUpdateData::kCodeTemplateNodeRenamed:
        ShowSelectionMessage();
        // Of these four codes only the scene switch changes cameras and palettes; the window title
        // is updated for all of them.
        if (data.code == AS_DopeSheetUpdateData::kCodeSceneMadeCurrent) FollowSceneSwitch();
        m_application.GetWindowCommands().UpdateWindowTitle();
        return;
    default:
        break;
    }
    if (data.kind == AS_DopeSheetUpdateData::kTransformChanged && data.code == 29) ShowSelectionMessage();
}

void JyxModelObservers::FollowSceneSwitch() {
    // The camera chooser lists the new scene's cameras.
    if (const CViewHolder* camera = m_application.GetViewHolder(JyxApplication::kCameraView)) {
        // The cast gives null when the camera view's handle holds another kind of manager, and the
        // list is then left alone.
        if (auto* sceneTools = dynamic_cast<SP_ScenePlanningToolManager*>(camera->GetSceneToolManagerHandle().Get()))
            sceneTools->OnDropdownCameraList();
    }
    // The drawing view draws with the new scene's palettes.
    const CAnimationSetObj* project = m_application.GetProject();
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    const DT_DrawingToolManager* drawingTools = m_application.GetDrawingToolManager();
    CCanvasViewInterface* view = drawingTools != nullptr ? drawingTools->GetCanvasView() : nullptr;
    // Each link from the tool manager to the graphics context may be missing, so palettes are set
    // only when both a scene and a context were found.
    GR_GraphicOps* context = view != nullptr ? view->GetGraphicOps() : nullptr;
    if (scene != nullptr && context != nullptr)
        (void)context->SetPaletteList(scene->GetPaletteList(), scene->GetNumber());
}

void JyxModelObservers::ShowSelectionMessage() {}

void JyxModelObservers::ClearStatusMessages() {}

void JyxModelObservers::OnPlaybackToggled() {
    // Read once, so that both tool managers get the same answer.
    const bool playing = m_application.IsPlaying();
    if (DT_DrawingToolManager* tools = m_application.GetDrawingToolManager()) playing ? tools->Suspend() : tools->Resume();
    if (SP_ScenePlanningToolManager* tools = m_application.GetSceneToolManager())
        playing ? tools->Suspend() : tools->Resume();
}

void JyxModelObservers::OnPlaybackStopped() {
    if (m_application.GetDocument() == nullptr) return;
    // Done before the level check because the title stacks are refreshed at every user level.
    m_application.GetPanelWiring().UpdateTitleStacks();
    if (m_application.GetUserLevel() != 1) return;
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SetCurrentFrame(kBeginnerLastFrame);
    cell.NotifyObservers(this, {AS_CellIteratorObserverData::kRefresh, -1});
    // The first refresh ran before the current frame was set to 2, so the title stacks are brought
    // up to date again.
    m_application.GetPanelWiring().UpdateTitleStacks();
}
