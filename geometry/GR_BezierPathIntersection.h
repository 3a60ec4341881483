#pragma once
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_PathIntersection.h"
#include "geometry/GR_Segment2d.h"
#include "geometry/GR_SegmentRange.h"
#include "geometry/GR_Point2d.h"

// Intersection of whole paths (GR_BezierPath2d): recursive halving of segment ranges by index,
// pruned by range bounds with open and closed ends, down to single segments that meet as
// curves (GR_CurveIntersection.h). A parameters are path parameters of the first path, B
// parameters those of the second path (or the segment's own). Operations that fill a list
// append to it and return the number appended; duplicates at split points are not removed.
// Paths with fewer than two anchors, or a second path without segments, meet nothing.

// Every intersection of range ra of path a with range rb of path b.
int GR_IntersectRanges(const GR_BezierPath2d& a, const GR_BezierPath2d& b, const GR_SegmentRange& ra,
                       const GR_SegmentRange& rb, GR_PathIntersectionList& records);
// The crossings of a range of the path with itself; the anchor shared by neighbouring
// segments is not a crossing.
int GR_IntersectSelf(const GR_BezierPath2d& a, const GR_SegmentRange& range, GR_PathIntersectionList& records);
// Every intersection of the two paths. Without sharedEnds an end of a that equals an end of b
// (exactly) is left out, so that paths joined end to end do not meet there.
int GR_IntersectPath(const GR_BezierPath2d& a, const GR_BezierPath2d& b, bool sharedEnds,
                     GR_PathIntersectionList& records);
[[nodiscard]] bool GR_IntersectsPath(const GR_BezierPath2d& a, const GR_BezierPath2d& b, bool sharedEnds);

// Every intersection with the segment; A parameters are path parameters.
int GR_IntersectSegment(const GR_BezierPath2d& a, const GR_Segment2d& segment, GR_PathIntersectionList& records);
[[nodiscard]] bool GR_HitsSegment(const GR_BezierPath2d& a, const GR_Segment2d& segment);
// Sum over all segments of the curves' crossing numbers with the ray; touched is cleared, then
// set when the path passes through the ray's start; nearestRayParameter is lowered to the
// smallest ray parameter of a crossing.
int GR_GetCrossingNumber(const GR_BezierPath2d& a, const GR_Segment2d& ray, bool& touched,
                         double& nearestRayParameter);
// The point of the path nearest to q when its squared distance is below limit: limit then
// receives that squared distance and parameter its path parameter. False below two anchors.
bool GR_FindNearestPoint(const GR_BezierPath2d& a, GR_Point2d q, double& limit, double& parameter);

// Point in path by the crossing number n of a horizontal ray from p past the path's box:
// with winding, inside when n is a non-zero multiple of 4 (a non-zero winding number); without,
// inside when n mod 8 is +-4 (an odd number of crossings). A point outside the path's control
// point box is outside without a ray.
[[nodiscard]] bool GR_ContainsPoint(const GR_BezierPath2d& a, GR_Point2d p, bool winding);
// Whether path a lies inside path b / outside it, the winding flag handed to GR_ContainsPoint.
[[nodiscard]] bool GR_IsInsidePath(const GR_BezierPath2d& a, const GR_BezierPath2d& b, bool winding);
[[nodiscard]] bool GR_IsOutsidePath(const GR_BezierPath2d& a, const GR_BezierPath2d& b, bool winding);

// The first intersection with b after current's A parameter and not after best's (next), or
// the last before current's and not before best's (previous), ranked by
// GR_PathIntersection::IsBeforeNext / IsBeforePrevious. A record at an anchor carries the
// directions of the two segments that meet there. True when found; best then holds it,
// otherwise best is unchanged.
bool GR_FindNextIntersection(const GR_BezierPath2d& a, const GR_BezierPath2d& b, const GR_PathIntersection& current,
                             GR_PathIntersection& best);
bool GR_FindPreviousIntersection(const GR_BezierPath2d& a, const GR_BezierPath2d& b,
                                 const GR_PathIntersection& current, GR_PathIntersection& best);
