#pragma once
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_PathIntersection.h"
#include "geometry/GR_Segment2d.h"
#include "geometry/GR_Point2d.h"

// Intersection of single curves (GR_Bezier2d) with curves and segments, by recursive halving
// at parameter 0.5 until a piece is flat (2 * (width + height) of its bounds below 32), a flat
// piece standing for its chord. Each operation works on the curve's parameter interval
// [t0, t1] and reports parameters in it; end flags of curves and segments are honoured.
// Operations that fill a list append to it and return the number appended; a crossing at a
// point where a curve was halved may be reported by both halves.

// Every intersection of curve a with curve b.
int GR_IntersectCurve(const GR_Bezier2d& a, const GR_Bezier2d& b, GR_PathIntersectionList& records);
// Every intersection of the curve with the segment; B's parameter is the segment's own (0 ... 1).
int GR_IntersectSegment(const GR_Bezier2d& a, const GR_Segment2d& segment, GR_PathIntersectionList& records);
// The self-crossing of a cubic with a loop, when the curve is larger than a flat piece.
int GR_IntersectSelf(const GR_Bezier2d& a, GR_PathIntersectionList& records);
// Whether the curves / the curve and the segment meet; stops at the first meeting.
[[nodiscard]] bool GR_IntersectsCurve(const GR_Bezier2d& a, const GR_Bezier2d& b);
[[nodiscard]] bool GR_HitsSegment(const GR_Bezier2d& a, const GR_Segment2d& segment);

// Sum of the crossing codes of the ray (GR_Segment2d::GetCrossingCode) with the chords of the
// curve. touched is cleared, then set when the curve passes through the ray's start point;
// nearestRayParameter is lowered to the smallest ray parameter of a crossing.
int GR_GetCrossingNumber(const GR_Bezier2d& a, const GR_Segment2d& ray, bool& touched, double& nearestRayParameter);

// The point of the curve nearest to q when its squared distance is below limit: then limit
// receives that squared distance, parameter its curve parameter, and the result is true.
bool GR_FindNearestPoint(const GR_Bezier2d& a, GR_Point2d q, double& limit, double& parameter);

// The first intersection with b after current's A parameter and not after best's (next), or
// the last one before current's and not before best's (previous), ranked by
// GR_PathIntersection::IsBeforeNext / IsBeforePrevious. True when found; best then holds it.
bool GR_FindNextIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b, const GR_PathIntersection& current,
                             GR_PathIntersection& best);
bool GR_FindPreviousIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b, const GR_PathIntersection& current,
                                 GR_PathIntersection& best);
