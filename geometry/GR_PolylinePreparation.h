#pragma once
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"
#include <cstdint>
#include <vector>

// Preparation of point sequences for curve fitting and stroke smoothing. A polyline is
// either a GR_BezierPath2d whose points are all anchors or a list of GR_Point2d.
// Every output is cleared first, except by RemoveCollinearPoints, which appends; a point
// written to a path becomes an anchor.

// Resampling: with step <= 0 a plain copy of the input points. Otherwise between each pair
// of consecutive points P, Q, k = max(trunc(|Q.x - P.x| / step), trunc(|Q.y - P.y| / step)) + 1
// evenly spaced points P + (j / k)(Q - P), j = 0 ... k - 1, then the input's last point: the
// input points are all kept and neighbours end up at most step apart in x and in y.
// A gap gets at most GR_BezierPath2d::kMaxPointCount pieces (1 when it is not finite); a path
// output stops at that many points.
void ResamplePolyline(double step, const GR_BezierPath2d& input, std::vector<GR_Point2d>& output);
void ResamplePoints(double step, const std::vector<GR_Point2d>& input, std::vector<GR_Point2d>& output);
void ResamplePolylineToPath(double step, const GR_BezierPath2d& input, GR_BezierPath2d& output);
void ResamplePointsToPath(double step, const std::vector<GR_Point2d>& input, GR_BezierPath2d& output);

// Each pass replaces every inner point P(j) by 0.5 P(j) + 0.25 P(j-1) + 0.25 P(j+1), all
// three taken from before the pass. The end points and the anchor list stay; paths of fewer
// than 3 points are left as they are.
void SmoothPolyline(GR_BezierPath2d& path, std::int32_t passes);

// Appends the input to the output as a polyline: the first point, every inner point whose
// neighbours in the input do not make an exactly zero cross product with it, the last point.
void RemoveCollinearPoints(const GR_BezierPath2d& input, GR_BezierPath2d& output);
