#pragma once
#include "geometry/GR_Point2d.h"

// A position on a path or curve with the directions that leave it: seven doubles.
// The in-direction points back along the path (zero at its start), the out-direction
// forward (zero at its end); the parameter is the path parameter, or the curve parameter
// when a single curve produced the record.
struct GR_PathPoint {
    GR_Point2d position;
    GR_Point2d inDirection;
    GR_Point2d outDirection;
    double parameter = 0.0;

    bool operator==(const GR_PathPoint&) const = default;
};
