/*
 * Keeps the global cell iterator's selection valid while the scene changes under it. Attaching a
 * project or a scene goes through BindCellIterator, which registers with the iterator and empties
 * its selection; Detach undoes the registration. OnSceneChanged then reacts to three changes: a
 * deleted path point, removed levels and a scene made current.
 */
#include "sceneplanning/SP_SelectionMgrObservable.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>

namespace sp_selection {
// The broadcast of a scene made current.
constexpr std::int32_t kKindSceneBroadcast = 0;
// A motion-path point was deleted; the record's object is the peg level.
constexpr std::int32_t kCodePathPointDeleted = 34;
}  // namespace sp_selection

SP_SelectionMgrObservable::~SP_SelectionMgrObservable() { Detach(); }

SP_SelectionMgrObservable& SP_SelectionMgrObservable::InstallGlobal() {
    static SP_SelectionMgrObservable global;
    // The static object is built on the first call; later calls install the same one again.
    SP_SelectionManager::Install(&global);
    return global;
}

void SP_SelectionMgrObservable::SetAnimationSet(CAnimationSetObj* project) {
    if (project == nullptr) {
        Detach();
        SP_SelectionManager::SetAnimationSet(nullptr);
        return;
    }
    AttachProject(project);
}

void SP_SelectionMgrObservable::AttachProject(CAnimationSetObj* project) {
    // The qualified call reaches the base version. A virtual call would enter the override above,
    // which calls AttachProject again without end.
    SP_SelectionManager::SetAnimationSet(project);
    BindCellIterator(project != nullptr ? project->GetCurrentScene() : nullptr);
}

void SP_SelectionMgrObservable::AttachScene(CDopeSheetObj* scene) { BindCellIterator(scene); }

void SP_SelectionMgrObservable::BindCellIterator(CDopeSheetObj* scene) {
    // Leaving first keeps a second bind from registering this observer twice.
    if (m_cellIterator != nullptr) m_cellIterator->RemoveObserver(this);
    // A null scene only clears the order; the iterator is bound all the same.
    m_order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    m_cellIterator = &AS_CellIteratorObservable::GetGlobal();
    m_cellIterator->AddObserver(this);
    m_cellIterator->ClearSelection();
}

void SP_SelectionMgrObservable::Detach() {
    // Qualified for the same reason: the override calls Detach when given null.
    SP_SelectionManager::SetAnimationSet(nullptr);
    m_order = nullptr;
    if (m_cellIterator != nullptr) m_cellIterator->RemoveObserver(this);
    m_cellIterator = nullptr;
}

void SP_SelectionMgrObservable::OnSceneChanged(const AS_DopeSheetUpdateData& data) {
    if (data.code == AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent) return;
    // Disabling nests: after two Enable(false) calls the count is -1, and one Enable(true) brings
    // it to 0, which is still off.
    if (m_enableCount <= 0 || m_cellIterator == nullptr) return;
    AS_DopeSheetLevelObj* current = m_cellIterator->GetCurrentLevel();
    if (data.kind == AS_DopeSheetUpdateData::kTransformChanged && data.code == sp_selection::kCodePathPointDeleted) {
        // Selecting the whole column again drops the deleted point.
        if (current != nullptr && data.object == current) m_cellIterator->SelectLevel(*current);
    } else if (data.kind == AS_DopeSheetUpdateData::kLevelsChanged &&
               data.code == AS_DopeSheetUpdateData::kCodeLevelsRemoved) {
        // With removed ids 3 and 7, a current level of id 7 clears the selection, while one of id
        // 5 keeps it.
        if (current != nullptr && std::ranges::find(data.levelIds, current->GetId()) != data.levelIds.end())
            m_cellIterator->ClearSelection();
    } else if (data.kind == sp_selection::kKindSceneBroadcast && data.code == AS_DopeSheetUpdateData::kCodeSceneMadeCurrent) {
        m_cellIterator->ClearSelection();
    }
}
