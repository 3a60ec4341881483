/*
 * Passes its arguments unchanged to SmoothAndFitPath, adding no checks of its own.
 */
#include "geometry/GR_SmoothAndRefit.h"

#include "geometry/GR_BezierPath2dFitter.h"

void GR_SmoothAndRefit(GR_BezierPath2d& output, const GR_BezierPath2d& input, std::int32_t passes, double tolerance) {
    SmoothAndFitPath(output, input, passes, tolerance);
}
