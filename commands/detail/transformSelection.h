#pragma once
#include "canvas/VS_Matrix4.h"

#include "functions/C3DPoint.h"

#include <cstdint>
#include <vector>

class AS_CameraLevelObj;
class AS_DopeSheetLevelObj;
class AS_PegLevelBase;
class CFunctionBase;

// One level a transform drag works on: a peg side (the column's own, or its parent's for a
// level without one in the animated walk), or a camera (the static walk).
struct TransformTarget {
    AS_PegLevelBase* peg = nullptr;
    AS_DopeSheetLevelObj* pegLevel = nullptr;  // the level that carries the peg side
    AS_CameraLevelObj* camera = nullptr;
};

// The selected columns of the application's current cell, from the first; columns with
// nothing to transform are skipped. cameras: a camera column gives the camera itself
// (static transforms) instead of its parent's peg side (animated transforms).
[[nodiscard]] std::vector<TransformTarget> transformTargets(bool cameras);

// The peg side's own matrix at the frame followed by what its level's parents apply to it.
[[nodiscard]] VS_Matrix4 worldMatrixOf(const AS_PegLevelBase& peg, const AS_DopeSheetLevelObj& level,
                                       std::int32_t frame);
// The pivots the decomposition turns and scales about: an element's own two pivots; for a
// peg level its pivot at the frame, as scaling pivot when it applies to scaling, else as
// rotation pivot.
void transformPivots(const AS_PegLevelBase& peg, std::int32_t frame, C3DPoint& rotationPivot, C3DPoint& scalePivot);
// The function's value at a frame relative to the peg's start; `fallback` without a function.
[[nodiscard]] double valueAt(const CFunctionBase* function, double frame, double fallback);
// Sets the key at the relative frame, inserting one (constant and linear by the preferences)
// when there is none.
void setValueAt(CFunctionBase* function, double frame, double value);
