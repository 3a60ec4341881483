#pragma once
#include "geometry/GR_Point2d.h"

#include <vector>

// The flattening of one curve, shared by the curve flattener and the one-call path flattening,
// which writes straight into the caller's point list.
namespace geometry_detail {

// Scale and thresholds of flattening (see GR_CurveFlattener).
struct FlattenSettings {
    double scale = 1.0;
    double flat = 0.15;
    double visible = 0.5;
    double coarse = 0.9;
};

// Appends the polyline of the curve with control points p[0] ... p[degree] (degree 1 to 3;
// degree 0 gives its one point) to out: p[0] only when startClosed, the end point only when
// endClosed. Returns the number of points appended.
int flattenCurve(const FlattenSettings& settings, const GR_Point2d* p, unsigned degree, bool startClosed,
                 bool endClosed, std::vector<GR_Point2d>& out);

} // namespace geometry_detail
