#pragma once
#include "functions/CSpline.h"

namespace functions_detail {

// Steps of the grid over each segment's parameter, k / kGridSteps, on which frames are looked up.
inline constexpr int kGridSteps = 1 << CSpline::kBracketSteps;

}  // namespace functions_detail
