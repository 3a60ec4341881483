#pragma once
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_Segment2d.h"

#include <cmath>

// Shared steps of the recursive curve intersection: the flatness test, halving and chords.
namespace geometry_detail {

// A piece whose bounds satisfy 2 * (width + height) below this stands for its chord.
inline constexpr double kFlatPieceSize = 32.0;
// A piece this small a part of its curve's parameter range (twenty halvings) stands for its
// chord whatever its size. Only curves longer than about 32 * 2^20 units, far beyond any
// drawing, reach it; without it, damaged coordinates (1e30) would make the halving of a curve
// lying along a probe ray visit an astronomical number of pieces.
inline constexpr double kMinPieceParameterRange = 1.0 / (1 << 20);

// Flat: degree 1 or less, bounds small enough, or a piece of at most kMinPieceParameterRange.
// Bounds that are not finite (coordinates out of range) also count as flat, so that halving
// can never run forever; their chord meets nothing.
inline bool isFlat(const GR_Bezier2d& c) {
    if (c.GetDegree() <= 1) return true;
    if (c.GetT1() - c.GetT0() <= kMinPieceParameterRange) return true;
    const GR_BoundingBox& box = c.GetBoundingBox();
    const double size = 2.0 * (box.GetWidth() + box.GetHeight());
    return !std::isfinite(size) || size < kFlatPieceSize;
}

// Halves at parameter 0.5 with the split point snapped; the left half's end and the right
// half's start are closed.
inline void halve(const GR_Bezier2d& c, GR_Bezier2d& left, GR_Bezier2d& right) {
    c.SplitSnapped(0.5, left, right);
}

// The chord of a piece with the piece's end flags.
inline GR_Segment2d chordOf(const GR_Bezier2d& c) {
    return {c.GetStartPoint(), c.GetStartClosed(), c.GetEndPoint(), c.GetEndClosed()};
}

// A chord parameter mapped onto the piece's parameter interval.
inline double toPieceParameter(double t, const GR_Bezier2d& piece) {
    return (1.0 - t) * piece.GetT0() + t * piece.GetT1();
}

} // namespace geometry_detail
