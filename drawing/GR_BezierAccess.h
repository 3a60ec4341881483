#pragma once
#include "drawing/GR_StrokeSide.h"

#include "geometry/GR_Point2d.h"

#include <cstdint>

class GR_Bezier2d;
class GR_Layer;
class GR_VectorStroke;

// A cursor on one anchor of a stroke together with the segment that leaves it in the
// direction of travel: side 0 travels the stroke's path forward and stands at the start of
// its segment, side 1 travels it backward and stands at the segment's end. The contour
// editor selects anchors and handles with it and walks from one segment end to the others
// meeting at the same place. A plain value; the stroke is not owned and must outlive it.
class GR_BezierAccess {
public:
    // Order for sorted containers: by layer, then stroke, then segment index (side ignored).
    struct LessBySegment {
        bool operator()(const GR_BezierAccess& a, const GR_BezierAccess& b) const noexcept;
    };
    // Order for sorted containers: by layer, then the cursor's anchor point (x, then y).
    struct LessByPoint {
        bool operator()(const GR_BezierAccess& a, const GR_BezierAccess& b) const;
    };

    // No stroke, side 0, index 0.
    GR_BezierAccess() = default;
    GR_BezierAccess(const GR_StrokeSide& side, std::uint32_t index) noexcept : m_side(side), m_index(index) {}
    GR_BezierAccess(const GR_BezierAccess&) = default;
    GR_BezierAccess& operator=(const GR_BezierAccess&) = default;
    virtual ~GR_BezierAccess() = default;

    bool operator==(const GR_BezierAccess& other) const noexcept {
        return m_side == other.m_side && m_index == other.m_index;
    }
    bool operator!=(const GR_BezierAccess& other) const noexcept { return !(*this == other); }
    // By layer (pointer order), stroke (pointer order), index, then side 0 before side 1.
    bool operator<(const GR_BezierAccess& other) const noexcept;

    [[nodiscard]] bool IsSameSegment(const GR_BezierAccess& other) const noexcept {
        return GetStroke() == other.GetStroke() && m_index == other.m_index;
    }
    [[nodiscard]] bool IsSameStroke(const GR_BezierAccess& other) const noexcept { return GetStroke() == other.GetStroke(); }

    [[nodiscard]] const GR_StrokeSide& GetStrokeSide() const noexcept { return m_side; }
    [[nodiscard]] GR_VectorStroke* GetStroke() const noexcept { return m_side.GetStroke(); }
    // Null without a stroke.
    [[nodiscard]] GR_Layer* GetLayer() const noexcept;
    [[nodiscard]] std::uint32_t GetIndex() const noexcept { return m_index; }
    [[nodiscard]] bool IsBackward() const noexcept { return m_side.GetSide() != 0; }
    // The same segment from its other end.
    [[nodiscard]] GR_BezierAccess GetReversed() const noexcept { return {m_side.GetOpposite(), m_index}; }

    // The stroke's path: the remaining queries need a stroke and an index below its
    // segment count.
    // The anchor the cursor stands on.
    [[nodiscard]] GR_Point2d GetPoint() const;
    // The control point beside the anchor on the segment; the anchor itself on a line.
    [[nodiscard]] GR_Point2d GetHandlePoint() const;
    void GetSegment(GR_Bezier2d& curve) const;
    [[nodiscard]] unsigned GetSegmentDegree() const;
    // Anchor count - 1; 0 without anchors (or without a stroke).
    [[nodiscard]] unsigned GetSegmentCount() const;
    // Whether the cursor stands at the stroke's end from which its side starts: side 0 on
    // the first segment, side 1 on the last.
    [[nodiscard]] bool IsAtSideStart() const;

    // The next (previous) segment end at the same anchor: the neighbouring segment of the
    // stroke at an inner anchor, the next (previous) stroke end of the vertex ring at a
    // stroke end.
    [[nodiscard]] GR_BezierAccess GetNextAtAnchor() const;
    [[nodiscard]] GR_BezierAccess GetPreviousAtAnchor() const;
    // Segment ends meeting at the anchor: 2 inside a stroke, the ring's length at an end.
    [[nodiscard]] int GetAnchorValence() const;

private:
    GR_StrokeSide m_side;
    std::uint32_t m_index = 0;
};

// The cursor at the start of the stroke side: index 0 for side 0, the last segment for
// side 1. A stroke of the drawing always has a segment.
[[nodiscard]] GR_BezierAccess GR_BezierAccessFromSide(const GR_StrokeSide& side);
