/*
 * Resets a cell iterator on the scene's composition order and walks it to the end, taking the
 * scene from the global cell when none is given.
 */
#include "dopesheet/DS_BkgAutoExtention.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CDopeSheetObj.h"

std::int32_t DS_BkgAutoExtention::GetSceneLastFrame(CDopeSheetObj* scene) {
    if (scene == nullptr) {
        const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
        scene = cell != nullptr ? cell->GetScene() : nullptr;
    }
    if (scene == nullptr || scene->GetCompositionOrder() == nullptr) return -1;
    AS_CellIterator walker;
    walker.Reset(scene, scene->GetCompositionOrder());
    // The walker keeps its position, so GetCurrentFrame gives the result.
    static_cast<void>(walker.GoToLastFrame());
    return walker.GetCurrentFrame();
}
