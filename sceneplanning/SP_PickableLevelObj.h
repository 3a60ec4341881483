#pragma once
#include "render/views/SP_PickableObj.h"

class AS_DopeSheetLevelObj;

// A pickable that stands for a whole level of the scene.
class SP_PickableLevelObj : public SP_PickableObj {
public:
    [[nodiscard]] virtual AS_DopeSheetLevelObj* GetLevel() const = 0;
};
