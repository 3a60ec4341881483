/*
 * Passes scene changes on to the observers after marking the affected scene's frame range out of
 * date. The inherited Notify operations arrive at the NotifyObservers override, which asks
 * ChangesFrameRange about the kind and then hands the record to the base class.
 */
#include "scene/AS_DopeSheetNotifProxy.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/CDopeSheetObj.h"
#include "scene/SP_SelectionManager.h"

AS_DopeSheetNotifProxy::AS_DopeSheetNotifProxy(CAnimationSetObj* project, CurrentSceneFunction currentScene)
    : m_project(project),
      m_currentScene(std::move(currentScene)),
      m_currentCell(&AS_CellIteratorObservable::GetGlobal()),
      m_selectionManager(&SP_SelectionManager::GetGlobal()) {
    AddObserver(m_currentCell);
    AddObserver(m_selectionManager);
}

AS_DopeSheetNotifProxy::~AS_DopeSheetNotifProxy() {
    RemoveObserver(m_currentCell);
    RemoveObserver(m_selectionManager);
}

bool AS_DopeSheetNotifProxy::ChangesFrameRange(std::int32_t kind) noexcept {
    switch (kind) {
        case AS_DopeSheetUpdateData::kLevelsChanged:
        case AS_DopeSheetUpdateData::kDrawingChanged:
        case AS_DopeSheetUpdateData::kCellsChanged:
        case AS_DopeSheetUpdateData::kLevelVisibilityChanged:
        case AS_DopeSheetUpdateData::kTransformChanged:
        case AS_DopeSheetUpdateData::kEffectChanged: return true;
        default: return false;
    }
}

void AS_DopeSheetNotifProxy::NotifyObservers(Observer* sender, const AS_DopeSheetUpdateData& data) {
    if (ChangesFrameRange(data.kind)) {
        // The fallback scene is used only for the invalidation, so observers still get a record
        // with a null scene. The function is tested first because calling an empty std::function
        // throws.
        CDopeSheetObj* scene = data.scene;
        if (scene == nullptr && m_currentScene) scene = m_currentScene();
        // Done before the observers are told, so one that asks for the frame range during the call
        // does not meet the outdated mark too late.
        if (scene != nullptr) scene->InvalidateFrameRange();
    }
    AS_DopeSheetObservable::NotifyObservers(sender, data);
}
