#pragma once
#include <cmath>

namespace geometry_detail {

// Whether x has no fractional part.
inline bool isInteger(double x) { return x == std::floor(x); }

} // namespace geometry_detail
