/*
 * Fills a camera chooser from the current scene and keeps the id of the scene tool in use. The
 * chooser's rows and m_cameraEntries are filled in step, so a row number serves as an index into
 * the vector. Choosing a tool stores its id and then refreshes the current view, while the update
 * handlers turn the same id into toolbar checks.
 */
#include "render/views/SP_ScenePlanningToolManager.h"

#include "render/views/CSceneViewInterface.h"
#include "render/views/CameraListWidget.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

bool SP_ScenePlanningToolManager::HasScene() const {
    return m_project != nullptr && m_project->GetCurrentScene() != nullptr;
}

// Fills the new chooser at once. With null the fill only empties m_cameraEntries, so no entry of
// the former chooser stays behind.
void SP_ScenePlanningToolManager::SetCameraList(CameraListWidgetIntr* list) {
    m_cameraList = list;
    OnDropdownCameraList();
}

void SP_ScenePlanningToolManager::OnDropdownCameraList() {
    m_cameraEntries.clear();
    // The member is a QPointer, so it also reads as null once the widget has been destroyed.
    if (m_cameraList == nullptr) return;
    m_cameraList->Clear();
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    if (scene == nullptr) return;
    AS_CameraLevelObj* current = scene->GetCurrentCamera();
    // Row 0 stays selected when the current camera is not among those added.
    int selected = 0;
    const auto add = [&](AS_CameraLevelObj* camera) {
        m_cameraList->AddItem(camera->GetName());
        m_cameraEntries.push_back(camera);
        // The index is taken after the push: for the third camera the size is 3 and the index 2.
        // If the current camera is added twice, the later entry wins.
        if (camera == current) selected = static_cast<int>(m_cameraEntries.size()) - 1;
    };
    if (AS_CameraLevelObj* camera = scene->GetDefaultCamera()) add(camera);
    // A copy of the current cell walks the columns, so the user's selection stays.
    AS_CellIterator columns(AS_CellIteratorObservable::GetGlobal());
    if (columns.SelectAll(true) && columns.FirstSelectedColumn()) {
        do {
            if (AS_CameraLevelObj* camera = columns.GetCurrentCameraLevel()) add(camera);
        } while (columns.NextSelectedColumn());
    }
    m_cameraList->SetCurrentIndex(selected);
}

// ---- Zoom and hand tools

void SP_ScenePlanningToolManager::SelectTool(std::int32_t id) {
    m_currentToolId = id;
    if (m_view != nullptr) m_view->Refresh();
}

void SP_ScenePlanningToolManager::UpdateTool(GUT_CmdUI* ui, std::int32_t id) const {
    // Only the check: the command's enabled state belongs to whoever routes it. An inactive
    // manager checks nothing, so the toolbar shows the tool of the view in use.
    if (ui == nullptr) return;
    (void)ui->SetCheck(IsActive() && m_currentToolId == id, true);
}

void SP_ScenePlanningToolManager::OnSceneZoomTool() { SelectTool(kSceneZoomTool); }
void SP_ScenePlanningToolManager::OnSceneGrabberTool() { SelectTool(kSceneHandTool); }
void SP_ScenePlanningToolManager::OnUpdateSceneZoomTool(GUT_CmdUI* ui) { UpdateTool(ui, kSceneZoomTool); }
void SP_ScenePlanningToolManager::OnUpdateSceneGrabberTool(GUT_CmdUI* ui) { UpdateTool(ui, kSceneHandTool); }
