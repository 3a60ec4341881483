#pragma once
#include "geometry/GR_Point2d.h"

// Angle order and turning tests of direction vectors, and the rounding of a point onto the
// grid away from a side. Exact: every decision is a sign of a cross or dot product.

// True when the polar angle of a, taken in (-pi, pi] as by atan2(y, x), is smaller than that
// of b: vectors with y < 0 first, then the positive x axis, then y > 0, the negative x axis
// (angle pi) last; within a half-plane the sign of the cross product decides.
[[nodiscard]] bool GR_CompareAngles(GR_Point2d a, GR_Point2d b) noexcept;

// True when, turning counter-clockwise from r (angles in [0, 2*pi) from r), a is met before b.
// False when a is zero; true when r or b is zero; of two vectors lying at angle 0 or pi from r
// the one along r comes first.
[[nodiscard]] bool GR_TurnsBefore(GR_Point2d r, GR_Point2d a, GR_Point2d b) noexcept;

// Whether turning counter-clockwise from a one meets b before c. False when b is zero, true
// when a or c is zero; of directions along a, b counts as met first only when c points away
// from a (dot products decide collinear cases).
[[nodiscard]] bool GR_IsAngleBetween(GR_Point2d a, GR_Point2d b, GR_Point2d c) noexcept;
// p with each coordinate rounded to a multiple of the step g (g > 0): up where the direction n
// has a positive coordinate, down otherwise. Moves a point off a line onto the far side of n.
[[nodiscard]] GR_Point2d GR_SnapAway(GR_Point2d p, GR_Point2d n, double g) noexcept;
