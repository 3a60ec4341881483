#pragma once
#include <cstdint>

class GR_BezierPath2d;

// Smooths a path and fits it again with cubic segments: a polyline input gives its points as
// they are, any other input is flattened at the tolerance and resampled at three times it;
// the points then take `passes` rounds of (1/4, 1/2, 1/4) averaging (the end points stay)
// and are fitted within the tolerance (drawing units). Output and input may be one path.
void GR_SmoothAndRefit(GR_BezierPath2d& output, const GR_BezierPath2d& input, std::int32_t passes, double tolerance);
