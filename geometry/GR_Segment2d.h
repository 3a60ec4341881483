#pragma once
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Point2d.h"
#include <cstdint>

class GR_PathIntersection;

// A straight segment from p0 to p1 with a closed (1) or open (0) flag per end: a closed end
// point belongs to the segment. The chord of a flat curve piece, and the ray and probe of
// point-in-path tests. A plain value.
//
// Intersection tests are exact: crossing parameters are compared as numerators against the
// (positive) cross product of the two directions, so a crossing at an end is recognised
// without an epsilon.
class GR_Segment2d {
public:
    // Where a ray (this segment) meets a chord, from GetCrossingCode.
    struct Crossing {
        // +-4 through both interiors, +-2 with one parameter at an end, +-1 with both;
        // the sign is the sign of cross(ray direction, chord direction).
        int code = 0;
        bool aAtEnd = false;  // the ray's parameter is 0 or 1
        bool bAtEnd = false;  // the chord's parameter is 0 or 1
        double tA = 0.0;
        double tB = 0.0;
        GR_Point2d point;
    };

    GR_Segment2d() = default;
    GR_Segment2d(GR_Point2d start, std::int32_t startIsClosed, GR_Point2d end, std::int32_t endIsClosed)
        : p0(start), p1(end), startClosed(startIsClosed), endClosed(endIsClosed) {}
    // From p to p + d, both ends closed.
    [[nodiscard]] static GR_Segment2d FromPointAndDirection(GR_Point2d p, GR_Point2d d) {
        return {p, 1, p + d, 1};
    }

    [[nodiscard]] GR_Point2d GetStartPoint() const noexcept { return p0; }
    [[nodiscard]] GR_Point2d GetEndPoint() const noexcept { return p1; }
    // The ends and their flags exchanged.
    [[nodiscard]] GR_Segment2d GetReversed() const { return {p1, endClosed, p0, startClosed}; }

    bool operator==(const GR_Segment2d&) const = default;

    [[nodiscard]] GR_Point2d GetDirection() const noexcept { return p1 - p0; }
    // The direction turned a quarter counter-clockwise: (-(p1.y - p0.y), p1.x - p0.x).
    [[nodiscard]] GR_Point2d GetNormal() const noexcept { return {-(p1.y - p0.y), p1.x - p0.x}; }
    [[nodiscard]] double GetLengthSquared() const noexcept { return GetDirection().GetLengthSquared(); }
    [[nodiscard]] bool IsDegenerate() const noexcept { return p1 == p0; }
    // Sign (-1, 0, 1) of cross(p1 - p0, q - p0): 1 when q lies left of the line.
    [[nodiscard]] int GetSideSign(GR_Point2d q) const noexcept;
    [[nodiscard]] bool IsRightOf(GR_Point2d q) const noexcept { return GetDirection().CrossProduct(q - p0) < 0.0; }
    [[nodiscard]] bool IsLeftOf(GR_Point2d q) const noexcept { return GetDirection().CrossProduct(q - p0) > 0.0; }
    [[nodiscard]] bool IsOnLine(GR_Point2d q) const noexcept { return GetDirection().CrossProduct(q - p0) == 0.0; }
    // p0 + t * (p1 - p0).
    [[nodiscard]] GR_Point2d GetPointAt(double t) const noexcept { return p0 + (p1 - p0) * t; }
    [[nodiscard]] GR_Point2d PointAt(double t) const noexcept { return GetPointAt(t); }
    // Box of the two ends, each added closed or open by its flag.
    [[nodiscard]] GR_BoundingBox GetBoundingBox() const noexcept;

    // Squared distance from q to the segment; t receives the projection parameter clamped to
    // [0, 1] (0 when it is not beyond p0, 1 when it reaches p1). A degenerate segment gives
    // t = 0 and the distance to p0.
    [[nodiscard]] double GetDistanceSquared(GR_Point2d q, double& t) const noexcept;
    // Unclamped projection parameter of q on the line; 0 for a degenerate segment.
    [[nodiscard]] double GetProjection(GR_Point2d q) const noexcept;

    // Whether the two segments share a point, end flags honoured (collinear overlaps included).
    [[nodiscard]] bool IntersectsSegment(const GR_Segment2d& b) const noexcept;
    // This segment as a ray against the chord b: false when they are parallel or do not meet
    // (end flags honoured); otherwise the crossing with its code.
    [[nodiscard]] bool GetCrossingCode(const GR_Segment2d& b, Crossing& crossing) const noexcept;
    // The meeting of this segment (side A) with b (side B): 1 record for a crossing, 2 for a
    // collinear overlap (its two ends in A's order; equal records for a single touching
    // point), 0 otherwise. Degenerate segments give 0.
    int GetIntersections(const GR_Segment2d& b, GR_PathIntersection& first, GR_PathIntersection& second) const;
    // The closest points of the two segments whose squared distance is at most limit: 0, 1,
    // or for parallel segments 2 records (the two ends of their common stretch). A record
    // with a gap has its positions moved onto the 1/1024 grid away from each other where
    // they lie inside their segments. End flags take no part.
    int GetClosestApproach(const GR_Segment2d& b, double limit, GR_PathIntersection& first,
                           GR_PathIntersection& second) const;

    GR_Point2d p0;
    GR_Point2d p1;
    std::int32_t startClosed = 1;  // 1: p0 belongs to the segment
    std::int32_t endClosed = 1;    // 1: p1 belongs to the segment
};
