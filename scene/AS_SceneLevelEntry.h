#pragma once
#include "scene/AS_DopeSheetLevelObj.h"

#include <memory>

// One element of a scene's level list. A removed entry stays, with its level alive, so
// that undo can bring the level back, until the scene is next written to a file.
struct AS_SceneLevelEntry {
    std::unique_ptr<AS_DopeSheetLevelObj> level;
    bool removed = false;
    bool deleteContent = false;  // the level's files go when the removed entry is purged
};
