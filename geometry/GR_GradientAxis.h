#pragma once
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_Point2d.h"

#include <cmath>

// The matrix that maps the unit segment from (0, 0) to (1, 0) onto the segment from origin to
// end: a scaling by the segment's length in both axes, a rotation to its direction (none for a
// segment of length 0), then a translation to the origin.
[[nodiscard]] inline GR_Matrix2d GR_MakeGradientAxisMatrix(GR_Point2d origin, GR_Point2d end) {
    const double dx = end.x - origin.x;
    const double dy = end.y - origin.y;
    const double length = std::hypot(dx, dy);
    const double angle = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx);
    GR_Matrix2d matrix = GR_Matrix2d::Scaling(length, length);
    matrix.Compose(GR_Matrix2d::Rotation(angle));
    matrix.Compose(GR_Matrix2d::Translation(origin));
    return matrix;
}
