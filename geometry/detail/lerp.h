#pragma once
#include "geometry/GR_Point2d.h"

namespace geometry_detail {

// The point a fraction t of the way from a to b.
inline GR_Point2d lerp(GR_Point2d a, GR_Point2d b, double t) { return a + (b - a) * t; }

} // namespace geometry_detail
