#pragma once
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_GapTest.h"
#include "geometry/GR_PathIntersection.h"
#include "geometry/GR_SegmentRange.h"

#include <vector>

// The ordered intersection searches in a tolerant form: two paths (or curves) also meet where
// they pass within `gap` units of each other. A near miss is a record whose gap is the squared
// distance between the two closest points (GR_Segment2d::GetClosestApproach) and whose gap
// direction joins them; a crossing inside the gap is an exact record (gap 0). The gap test may
// veto each candidate. A path searched against itself (equal paths) ignores near misses between
// parts that lie within 2 * gap of each other along its control polygon, neighbouring segments
// included.
//
// Next: the first meeting after current's A parameter and not after best's; previous: the last
// before current's and not before best's. True when found; best then holds it, otherwise best
// is unchanged. Paths with fewer than two anchors, or a second path without segments, meet
// nothing.
bool GR_FindNextNearIntersection(const GR_BezierPath2d& a, const GR_BezierPath2d& b,
                                 const GR_PathIntersection& current, double gap, GR_GapTest& test,
                                 GR_PathIntersection& best);
bool GR_FindPreviousNearIntersection(const GR_BezierPath2d& a, const GR_BezierPath2d& b,
                                     const GR_PathIntersection& current, double gap, GR_GapTest& test,
                                     GR_PathIntersection& best);
bool GR_FindNextNearIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b, const GR_PathIntersection& current,
                                 double gap, GR_GapTest& test, GR_PathIntersection& best);
bool GR_FindPreviousNearIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b,
                                     const GR_PathIntersection& current, double gap, GR_GapTest& test,
                                     GR_PathIntersection& best);

// Control-polygon length along path a between two anchor ranges: from the end of the earlier
// range to the start of the later one; 0 when the ranges overlap or touch. The cumulative
// lengths at the anchors are built on first use and kept in `anchorDistances`.
[[nodiscard]] double GR_GetAnchorDistance(const GR_BezierPath2d& a, const GR_SegmentRange& ra,
                                          const GR_SegmentRange& rb, std::vector<double>& anchorDistances);
