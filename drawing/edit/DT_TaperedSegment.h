#pragma once
#include "geometry/GR_Point2d.h"

#include <array>

class VS_CanvasObjBuilder;

// The points of the unit circle that outlines every capsule end.
inline constexpr int kTaperedCircleSteps = 28;

// The unit circle table: (cos, sin) of i / kTaperedCircleSteps turns, made once.
[[nodiscard]] const std::array<GR_Point2d, kTaperedCircleSteps>& DT_GetTaperedCircleTable();

// Draws the convex hull of the circles (a, ra) and (b, rb), in drawing units, as one triangle
// fan in the canvas's current colour, then a one-pixel line from a to b. When one circle
// holds the other, only the larger circle's table points are drawn.
void DT_DrawTaperedSegment(VS_CanvasObjBuilder& canvas, GR_Point2d a, GR_Point2d b, double ra, double rb);
