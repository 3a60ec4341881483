#pragma once
#include "geometry/GR_Point2d.h"

// The triangulator's sweep order and direction tests. Every comparison is an exact comparison
// of doubles: the triangulator's points lie on the 1/1024 grid.

// a precedes b: a lies higher, or at the same height further left. Equal points precede
// neither way.
[[nodiscard]] inline bool triPrecedes(double ax, double ay, double bx, double by) noexcept {
    return ay > by || (ay == by && ax < bx);
}
[[nodiscard]] inline bool triPrecedes(GR_Point2d a, GR_Point2d b) noexcept {
    return triPrecedes(a.x, a.y, b.x, b.y);
}

// A direction points below when it goes down, or is horizontal and goes right; the zero
// vector and every other direction point above.
[[nodiscard]] inline bool triPointsBelow(GR_Point2d d) noexcept {
    return d.y < 0.0 || (d.y == 0.0 && d.x > 0.0);
}

[[nodiscard]] inline double triCross(GR_Point2d a, GR_Point2d b) noexcept {
    return a.x * b.y - a.y * b.x;
}
