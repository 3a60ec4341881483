#pragma once
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_PathIntersection.h"
#include "geometry/GR_PathPoint.h"
#include "geometry/GR_SegmentRange.h"
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Point2d.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class GR_Matrix2d;

// Piecewise Bezier path: control points stored as 32-bit floats (read as doubles, written
// rounded to float) and its anchors, the points at which segments begin and end, either as an
// explicit strictly increasing list of 16-bit point indices or as one uniform step s (anchors
// 0, s, 2s, ...; list empty). Segment k runs from anchor k to anchor k + 1; its degree, the
// difference of their point indices, is 1 to 3. A position on the path is a double path
// parameter: integer part the segment, fraction the curve parameter; an integer is an anchor.
// Invariants: at most kMaxPointCount points; a non-zero step s only with n - 1 divisible by s;
// every editing operation turns a step back into a list first. A plain value.
class GR_BezierPath2d {
public:
    // Point indices are 16-bit.
    static constexpr int kMaxPointCount = 65536;
    // Largest coordinate a path read from outside (a file, a paste, an import) may hold: 128
    // times the side of the default drawing field (8192), and small enough that the indexes
    // and rasterisers over the drawing stay within their precision.
    static constexpr double kMaxCoordinate = 1 << 20;

    // One stored point: two 32-bit floats.
    struct StoredPoint {
        float x = 0.0F;
        float y = 0.0F;
        bool operator==(const StoredPoint&) const = default;
    };

    GR_BezierPath2d() = default;
    GR_BezierPath2d(const GR_BezierPath2d&) = default;
    GR_BezierPath2d(GR_BezierPath2d&&) noexcept = default;
    GR_BezierPath2d& operator=(const GR_BezierPath2d&) = default;
    GR_BezierPath2d& operator=(GR_BezierPath2d&&) noexcept = default;
    virtual ~GR_BezierPath2d() = default;

    // Equal points (exact float comparison), equal steps when both have one, and the same
    // point index for every anchor.
    bool operator==(const GR_BezierPath2d& other) const;
    bool operator!=(const GR_BezierPath2d& other) const { return !(*this == other); }

    // --- access ---------------------------------------------------------------------------
    void Clear();
    [[nodiscard]] int GetPointCount() const noexcept { return static_cast<int>(m_points.size()); }
    // index below the point count.
    [[nodiscard]] GR_Point2d GetPoint(int index) const;
    // Writes one point (rounded to float); anchors unchanged. index below the point count.
    void SetPoint(int index, GR_Point2d p);
    [[nodiscard]] std::span<const StoredPoint> GetStoredPoints() const noexcept { return m_points; }
    [[nodiscard]] int GetAnchorCount() const noexcept;
    // Point index of anchor k (k below the anchor count).
    [[nodiscard]] unsigned GetAnchorIndex(int k) const;
    // The uniform step, 0 when the explicit list is used.
    [[nodiscard]] std::uint32_t GetAnchorStep() const noexcept { return m_anchorStep; }
    // The explicit list (empty with a uniform step).
    [[nodiscard]] std::span<const std::uint16_t> GetAnchorIndices() const noexcept { return m_anchors; }
    [[nodiscard]] int GetSegmentCount() const noexcept;
    [[nodiscard]] bool IsAnchorPoint(int pointIndex) const noexcept;
    // Point of the first anchor / point index of the last anchor and its point.
    [[nodiscard]] GR_Point2d GetFirstPoint() const;
    [[nodiscard]] unsigned GetLastPointIndex() const;
    [[nodiscard]] GR_Point2d GetLastPoint() const;
    [[nodiscard]] GR_Point2d GetSegmentStartPoint(int segment) const;
    [[nodiscard]] GR_Point2d GetSegmentEndPoint(int segment) const;
    [[nodiscard]] unsigned GetSegmentDegree(int segment) const;
    [[nodiscard]] bool StartsAtAnchor() const noexcept;
    [[nodiscard]] bool EndsAtAnchor() const noexcept;
    // Every point is an anchor (a path without points and list counts as one).
    [[nodiscard]] bool IsPolyline() const noexcept;
    // Segment i into the curve: degree and P0 ... P(degree); bounds emptied; t0, t1 and the
    // end flags of the curve stay as they were.
    void GetSegment(int segment, GR_Bezier2d& curve) const;
    // Segment of the range's first anchor with the range's end flags, t0 = first, t1 = first + 1.
    void GetRangeSegment(const GR_SegmentRange& range, GR_Bezier2d& curve) const;
    // Exact point at a path parameter in [0, segment count]: an anchor point for an integer.
    [[nodiscard]] GR_Point2d GetPointAt(double x) const;
    // Position (on the 1/1024 grid) and directions at a path parameter.
    void GetPathPointAt(double x, GR_PathPoint& out) const;
    // Start tangent of the first segment from the start whose start tangent is not zero;
    // end tangent of the first segment from the end whose end tangent is not zero; (0, 0)
    // when there is none.
    [[nodiscard]] GR_Point2d GetStartTangent() const;
    [[nodiscard]] GR_Point2d GetEndTangent() const;
    // The departure directions of the path's ends under the drawing model's names: the start
    // tangent, and the end tangent (pointing along the path, not into it).
    [[nodiscard]] GR_Point2d GetStartDirection() const { return GetStartTangent(); }
    [[nodiscard]] GR_Point2d GetEndDirection() const { return GetEndTangent(); }
    // Box of every point, all edges closed; empty for an empty path.
    [[nodiscard]] GR_BoundingBox GetBoundingBox() const;
    // Box of the anchor points only.
    [[nodiscard]] GR_BoundingBox GetAnchorBoundingBox() const;
    // The same box under the drawing model's name (knots are the anchor points).
    [[nodiscard]] GR_BoundingBox GetKnotBoundingBox() const { return GetAnchorBoundingBox(); }
    // Box of the points of a range, its end points closed or open by the range's flags;
    // empty when the range holds no segment.
    [[nodiscard]] GR_BoundingBox GetRangeBoundingBox(const GR_SegmentRange& range) const;
    // Sum of the distances between consecutive points (all points); 0 below two points.
    [[nodiscard]] double GetControlPolygonLength() const;
    // Signed area of the polygon of all points (counter-clockwise positive); 0 below two points.
    [[nodiscard]] double GetSignedArea() const;
    [[nodiscard]] bool IsClockwise() const { return GetSignedArea() < 0.0; }
    // Appends the crossings of the path with itself over its whole range and returns their
    // number; none below two anchors. With closedTest 0 a path whose first and last points
    // are equal counts as closed: its end meeting its start is no crossing.
    int FindSelfCrossings(int closedTest, GR_PathIntersectionList& records) const;

    // --- stored form (see GR_PathPointsRecord) -------------------------------------------
    // The archive is persistence's DB_Archive; the bodies are in GR_BezierPath2dArchive.h,
    // which the libraries that store paths include, so geometry itself links no stream code.
    // Writes the points record; throws DB_Exception ("IDS_DB_PATH_TOO_LONG") for a path that
    // cannot be stored (more than 65535 points, or ends or anchor gaps the reader refuses).
    template <class Archive> void WritePoints(Archive& ar) const;
    // Reads a points record into this path (an explicit anchor list). Damaged records throw
    // the archive's unexpected-data error and leave the path unchanged.
    template <class Archive> void ReadPoints(Archive& ar);

    // --- editing --------------------------------------------------------------------------
    // A uniform step becomes the explicit list 0, s, 2s, ...
    void ExpandAnchorIndices();
    // Turns an evenly spaced list into a uniform step and returns it; 0 (nothing changed)
    // when the path has at most one anchor, does not start and end at an anchor, or the
    // gaps differ. An existing step is returned unchanged.
    std::uint32_t CompressAnchorIndices();
    // This path becomes a copy of the source with its anchors compressed as
    // CompressAnchorIndices does, without copying a list that the step replaces.
    void AssignCompressed(const GR_BezierPath2d& source);
    // Appends a point, its index to the list when it is an anchor. Refused (false, nothing
    // changed) when the path already holds kMaxPointCount points.
    bool AddPoint(GR_Point2d p, bool isAnchor);
    // Room for that many points and listed anchors, so that adding them allocates nothing.
    void Reserve(std::size_t points, std::size_t anchors);
    // Adds delta (16-bit wrap) to every list entry from list position p on.
    void ShiftAnchorIndices(int listPosition, int delta);
    // delta < 0 erases the -delta points just before point q; delta > 0 inserts delta points
    // (0, 0) before point q. The anchor list is not touched.
    void ResizeSegmentPoints(int pointIndex, int delta);
    // Replaces segment i by the curve (its degree may differ).
    void SetSegment(int segment, const GR_Bezier2d& curve);
    void Transform(const GR_Matrix2d& m);
    // out becomes a new path of the transformed points with the same anchors (as a list).
    void GetTransformed(GR_BezierPath2d& out, const GR_Matrix2d& m) const;
    // Each coordinate v becomes step * floor(v / step + 0.5), stored back as float.
    void Quantize(double step);
    void Reverse();
    void GetReversed(GR_BezierPath2d& out) const;
    void AppendLine(GR_Point2d p0, GR_Point2d p1);
    void AppendSegment(const GR_Bezier2d& curve);
    // Appends p; when this path ends at an anchor and p starts at one, p's first point is
    // dropped and its first anchor falls on this path's last point.
    void AppendPath(const GR_BezierPath2d& p);
    void AppendReversedPath(const GR_BezierPath2d& p);
    // p from its start up to and including anchor j / from anchor j to its end.
    void AppendUpTo(const GR_BezierPath2d& p, int anchor);
    void AppendFrom(const GR_BezierPath2d& p, int anchor);
    void KeepBefore(double x);
    void KeepAfter(double x);
    void Trim(double a, double b);
    // head and tail are cleared and receive the parts before and after x.
    void Split(double x, GR_BezierPath2d& head, GR_BezierPath2d& tail) const;
    // Keeps the points whose index is below first or not below last.
    void RemovePoints(int first, int last);
    void StraightenSegments();
    // False (path unchanged) for an integer parameter.
    [[nodiscard]] bool InsertAnchor(double x);
    // Inserts an anchor at each parameter; the entries are remapped so that they keep
    // pointing at the same places (an inserted one becomes its anchor's index). True when
    // at least one anchor was inserted.
    bool InsertAnchors(std::vector<double>& params);

private:
    [[nodiscard]] unsigned AnchorAt(int k) const noexcept;
    [[nodiscard]] GR_Point2d PointAt(std::size_t index) const noexcept;
    // The chord of a segment of degree 1 or less, with isLine; a curve gives isLine false.
    [[nodiscard]] GR_Point2d LineChord(int segment, bool& isLine) const noexcept;
    void PushPoint(GR_Point2d p);
    void PushStoredPoint(StoredPoint p);
    void PushAnchor(std::size_t pointIndex);
    // Appends p's points [pointFirst, pointEnd) and its anchors [anchorFirst, anchorEnd), each
    // anchor index moved by offset. False, nothing changed, when the result would not fit.
    bool AppendPart(const GR_BezierPath2d& p, std::size_t pointFirst, std::size_t pointEnd,
                    int anchorFirst, int anchorEnd, std::ptrdiff_t offset);

    std::vector<StoredPoint> m_points;
    std::vector<std::uint16_t> m_anchors;
    std::uint32_t m_anchorStep = 0;
};

// The accessors below run for every point the drawing algorithms read: inline.

inline GR_Point2d GR_BezierPath2d::PointAt(std::size_t index) const noexcept {
    if (m_points.empty()) return {};
    const StoredPoint& p = m_points[std::min(index, m_points.size() - 1)];
    return {p.x, p.y};
}

inline GR_Point2d GR_BezierPath2d::GetPoint(int index) const { return PointAt(static_cast<std::size_t>(std::max(index, 0))); }

inline int GR_BezierPath2d::GetAnchorCount() const noexcept {
    if (m_anchorStep != 0) {
        if (m_points.empty()) return 0;
        return static_cast<int>((m_points.size() - 1) / m_anchorStep + 1);
    }
    return static_cast<int>(m_anchors.size());
}

inline unsigned GR_BezierPath2d::AnchorAt(int k) const noexcept {
    if (m_anchorStep != 0) return static_cast<unsigned>(k) * m_anchorStep;
    if (m_anchors.empty()) return 0;
    return m_anchors[std::min(static_cast<std::size_t>(std::max(k, 0)), m_anchors.size() - 1)];
}

inline unsigned GR_BezierPath2d::GetAnchorIndex(int k) const { return AnchorAt(k); }

inline int GR_BezierPath2d::GetSegmentCount() const noexcept { return std::max(GetAnchorCount() - 1, 0); }

inline GR_Point2d GR_BezierPath2d::GetFirstPoint() const { return PointAt(AnchorAt(0)); }

inline unsigned GR_BezierPath2d::GetLastPointIndex() const {
    if (m_anchorStep != 0) return m_points.empty() ? 0U : static_cast<unsigned>(m_points.size() - 1);
    return m_anchors.empty() ? 0U : m_anchors.back();
}

inline GR_Point2d GR_BezierPath2d::GetLastPoint() const { return PointAt(GetLastPointIndex()); }

inline GR_Point2d GR_BezierPath2d::GetSegmentStartPoint(int segment) const { return PointAt(AnchorAt(segment)); }

inline GR_Point2d GR_BezierPath2d::GetSegmentEndPoint(int segment) const { return PointAt(AnchorAt(segment + 1)); }

inline unsigned GR_BezierPath2d::GetSegmentDegree(int segment) const { return AnchorAt(segment + 1) - AnchorAt(segment); }
