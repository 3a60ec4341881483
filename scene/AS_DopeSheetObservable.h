#pragma once
#include "scene/AS_DopeSheetObserverInterface.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "platform/OB_Observable.h"

#include <cstdint>
#include <vector>

class AS_CellIterator;
class AS_DopeSheetDrawingObj;
class CDopeSheetObj;
class CPersistentObjBase;

// The scene-change channel: observers of AS_DopeSheetObserverInterface told with an
// AS_DopeSheetUpdateData record. The Notify... operations build the record of the usual
// kinds and send it through the virtual NotifyObservers, so a derived broadcaster's override
// runs. Every operation skips the sender (null: nobody).
class AS_DopeSheetObservable : public OB_Observable<AS_DopeSheetObserverInterface, AS_DopeSheetUpdateData> {
public:
    using Observer = AS_DopeSheetObserverInterface;

    // Kind 1 with both id lists (copied).
    void NotifyLevelsChange(Observer* sender, std::int32_t code, CDopeSheetObj* scene,
                            const std::vector<std::int32_t>& levelIds, const std::vector<std::int32_t>& contentIds);
    // Kind 1 for one level (or other object).
    void NotifyLevelChange(Observer* sender, std::int32_t code, CDopeSheetObj* scene, CPersistentObjBase* object);
    // Kind 2: object is the level, drawing the changed drawing.
    void NotifyDrawingChange(Observer* sender, std::int32_t code, AS_DrawingReference reference, CDopeSheetObj* scene,
                             CPersistentObjBase* object, AS_DopeSheetDrawingObj* drawing);
    // Kind 3: the iterator's selection holds the changed cells; the scene is the iterator's.
    void NotifyCellsChange(Observer* sender, std::int32_t code, const AS_CellIterator& cells);
    void NotifyLevelVisibilityChange(Observer* sender, std::int32_t code, CDopeSheetObj* scene);  // kind 4
    void NotifyProjectPropertiesChange(Observer* sender);                                          // kind 6
    void NotifyDisplayChange(Observer* sender);                                                    // kind 7
    // Kind 9. Code 5 (a scene made current) goes out twice: first with code 6, then with 5.
    void NotifySceneChange(Observer* sender, std::int32_t code, CDopeSheetObj* scene);
};
