/*
 * Gives typed access to the level under the current cell and to the selected motion path point.
 * The dynamic_cast getters return null both for a level of another type and for no level at all,
 * so callers have to test the result.
 */
#include "scene/AS_CellIterator.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundLevel.h"

#include "functions/C3DFunction.h"

AS_BaseLevelElement* AS_CellIterator::GetCurrentElement() const {
    return dynamic_cast<AS_BaseLevelElement*>(GetCurrentLevel());
}

AS_PegLevelObj* AS_CellIterator::GetCurrentPegLevel() const { return dynamic_cast<AS_PegLevelObj*>(GetCurrentLevel()); }

AS_PegLevelBase* AS_CellIterator::GetCurrentPegBase() const { return AS_GetPegSide(GetCurrentLevel()); }

AS_CameraLevelObj* AS_CellIterator::GetCurrentCameraLevel() const {
    return dynamic_cast<AS_CameraLevelObj*>(GetCurrentLevel());
}

AS_SoundLevel* AS_CellIterator::GetCurrentSoundLevel() const { return dynamic_cast<AS_SoundLevel*>(GetCurrentLevel()); }

AS_MediaLinkLevelObj* AS_CellIterator::GetCurrentMediaLinkLevel() const {
    return dynamic_cast<AS_MediaLinkLevelObj*>(GetCurrentLevel());
}

// Returns null at the first missing link: a negative index (no point selected), no peg, a peg
// without a shared peg, or no path. GetMotionPath is reached only once GetSharedPeg is known to be
// non-null.
C3DFunctionPoint* AS_CellIterator::GetSelectedPathPoint() const {
    const std::int32_t index = GetSelectedPathPointIndex();
    if (index < 0) return nullptr;
    const AS_PegLevelBase* peg = GetCurrentPegBase();
    const C3DFunction* path = peg != nullptr && peg->GetSharedPeg() != nullptr ? peg->GetMotionPath() : nullptr;
    return path != nullptr ? path->GetPoint(index) : nullptr;
}
