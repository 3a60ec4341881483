/*
 * Turns a loaded drawing object into a key of ids, and such a key back into a drawing object. The
 * first direction compares object addresses level by level and reads no content in. The second
 * looks the ids up again in the scene of the global cell iterator and may read or create the
 * content, so a key outlives the object it was taken from.
 */
#include "tools/framework/DT_DrawingLocator.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_SceneLevelEntry.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

namespace drawing_locator {

// A vector level's drawings compared with the object.
bool findInLevel(const AS_DopeSheetLevelObj* level, const GR_DrawingObj* drawing, DT_DrawingKey& key) {
    // A null level ends here too, because a dynamic_cast of null gives null; callers can pass a
    // current level that may not exist.
    const auto* vector = dynamic_cast<const AS_VectorGraphicLevelObj*>(level);
    if (vector == nullptr) return false;
    for (auto it = vector->DrawingsBegin(); it != vector->DrawingsEnd(); ++it) {
        if (it->second.GetLoadedDrawing() == drawing) {
            key.level = level->GetId();
            key.drawing = it->second.GetId();
            return true;
        }
    }
    return false;
}

// The scene's level with the id unless it was removed: a removed level keeps its id until the
// scene is saved, but its drawings are no longer the user's to edit.
AS_DopeSheetLevelObj* findLiveLevel(const CDopeSheetObj* scene, std::int32_t id) {
    if (scene == nullptr) return nullptr;
    for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i) {
        const AS_SceneLevelEntry& entry = scene->GetEntry(i);
        if (!entry.removed && entry.level != nullptr && entry.level->GetId() == id) return entry.level.get();
    }
    return nullptr;
}

}  // namespace drawing_locator

DT_DrawingKey DT_DrawingLocator::FindDrawingKey(const GR_DrawingObj* drawing) {
    DT_DrawingKey key;
    const CAnimationSetObj* project = GetCurrentAnimationSet();
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    if (scene == nullptr || drawing == nullptr) return key;
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    const AS_DopeSheetLevelObj* current = cells != nullptr ? cells->GetCurrentLevel() : nullptr;
    bool found = drawing_locator::findInLevel(current, drawing, key);
    for (std::int32_t i = 0; !found && i < scene->GetLevelCount(); ++i) {
        const AS_SceneLevelEntry& entry = scene->GetEntry(i);
        // The current level was searched before the loop, so it is not walked twice.
        if (entry.removed || entry.level.get() == current) continue;
        found = drawing_locator::findInLevel(entry.level.get(), drawing, key);
    }
    // The scene number is filled in only on a hit. A miss leaves all three ids at -1, which IsNone
    // recognises.
    if (found) key.scene = scene->GetNumber();
    return key;
}

// The scene in the key is not read here, so callers need the key's scene to be the current one.
// The errors are string literals: a handler must catch const char*, as one for std::exception does
// not see them.
GR_VectorDrawingObj* DT_DrawingLocator::GetVectorDrawing(const DT_DrawingKey& key) {
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(drawing_locator::findLiveLevel(cells.GetScene(), key.level));
    if (level == nullptr) throw "DT_VectorDrawingCommand::GetDrawingWithInfo invalid level";
    AS_DopeSheetDrawingObj* slot = level->GetDrawingById(key.drawing);
    if (slot == nullptr) throw "DT_VectorDrawingCommand::GetDrawingWithInfo invalid drawing";
    GR_DrawingObj* content = slot->GetLoadedDrawing();
    if (content == nullptr && slot->IsStored()) content = slot->GetDrawing();
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(content);
    // Reached for an empty slot and for content that is not a vector drawing, since the cast gives
    // null in both cases.
    if (drawing == nullptr) drawing = dynamic_cast<GR_VectorDrawingObj*>(slot->CreateDrawing());
    if (drawing == nullptr) throw "DT_VectorDrawingCommand::GetDrawingWithInfo invalid retval";
    return drawing;
}
