/*
 * Builds change records and sends each through the virtual NotifyObservers, so that a derived
 * class can act before the observers hear of it. Fields that an operation does not set keep the
 * defaults of AS_DopeSheetUpdateData. Each record is a local that ends with the call, so an
 * observer must copy what it wants to keep.
 */
#include "scene/AS_DopeSheetObservable.h"

void AS_DopeSheetObservable::NotifyLevelsChange(Observer* sender, std::int32_t code, CDopeSheetObj* scene,
                                                const std::vector<std::int32_t>& levelIds,
                                                const std::vector<std::int32_t>& contentIds) {
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kLevelsChanged;
    data.code = code;
    data.scene = scene;
    data.levelIds = levelIds;
    data.contentIds = contentIds;
    NotifyObservers(sender, data);
}

void AS_DopeSheetObservable::NotifyLevelChange(Observer* sender, std::int32_t code, CDopeSheetObj* scene,
                                               CPersistentObjBase* object) {
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kLevelsChanged;
    data.code = code;
    data.scene = scene;
    // The object stands in for the id lists, which stay at their defaults, so observers of this
    // kind have to handle both forms.
    data.object = object;
    NotifyObservers(sender, data);
}

void AS_DopeSheetObservable::NotifyDrawingChange(Observer* sender, std::int32_t code, AS_DrawingReference reference,
                                                 CDopeSheetObj* scene, CPersistentObjBase* object,
                                                 AS_DopeSheetDrawingObj* drawing) {
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kDrawingChanged;
    data.code = code;
    data.scene = scene;
    data.object = object;
    // The changed drawing goes into secondObject, while the field named drawing takes the
    // reference.
    data.secondObject = drawing;
    data.drawing = reference;
    NotifyObservers(sender, data);
}

void AS_DopeSheetObservable::NotifyCellsChange(Observer* sender, std::int32_t code, const AS_CellIterator& cells) {
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kCellsChanged;
    data.code = code;
    // The scene is copied out of the iterator, so code that looks only at data.scene, such as a
    // broadcaster's override, finds it without examining the cells.
    data.scene = cells.GetScene();
    data.cells = cells;
    NotifyObservers(sender, data);
}

void AS_DopeSheetObservable::NotifyLevelVisibilityChange(Observer* sender, std::int32_t code, CDopeSheetObj* scene) {
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kLevelVisibilityChanged;
    data.code = code;
    data.scene = scene;
    NotifyObservers(sender, data);
}

// The record carries neither scene nor code, as the change is not tied to one scene.
void AS_DopeSheetObservable::NotifyProjectPropertiesChange(Observer* sender) {
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kProjectPropertiesChanged;
    NotifyObservers(sender, data);
}

void AS_DopeSheetObservable::NotifyDisplayChange(Observer* sender) {
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kDisplayChanged;
    NotifyObservers(sender, data);
}

// No kind is set here, so the record goes out with its default kind. One record serves both sends
// and only its code changes between them.
void AS_DopeSheetObservable::NotifySceneChange(Observer* sender, std::int32_t code, CDopeSheetObj* scene) {
    AS_DopeSheetUpdateData data;
    data.scene = scene;
    // Observers hear the earlier code first and can finish with the old scene before the final one
    // arrives. With kCodeSceneMadeCurrent, 5, they get 6 and then 5, while any other code is sent
    // once.
    if (code == AS_DopeSheetUpdateData::kCodeSceneMadeCurrent) {
        data.code = AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent;
        NotifyObservers(sender, data);
    }
    data.code = code;
    NotifyObservers(sender, data);
}
