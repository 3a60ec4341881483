#include "render/views/SP_ScenePlanningToolManager.h"

#include "scene/CAnimationSetObj.h"

bool SP_ScenePlanningToolManager::HasScene() const {
    return m_project != nullptr && m_project->GetCurrentScene() != nullptr;
}
