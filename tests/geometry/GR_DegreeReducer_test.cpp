/*
 * Checks the reducer that replaces a curve by pieces of a lower degree that stay within a
 * tolerance. PieceCount works out how often the curve must be cut, ReduceCurve appends the
 * resulting pieces to a path, and ReducePath does so for each segment of a path in turn. The tests
 * compare the output with the input curve at matching parameters, and check that the number of
 * pieces stays bounded when the tolerance or the coordinates are extreme.
 */
#include "geometry/GR_DegreeReducer.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// Despite the name, the points are control points: the curve passes through the first and last,
// but in general not through the others. The list must not be empty.
GR_Bezier2d curveThrough(std::initializer_list<GR_Point2d> points) {
    GR_Bezier2d curve(static_cast<unsigned>(points.size() - 1), 1, 1);
    unsigned i = 0;
    for (const GR_Point2d& p : points) curve.SetControlPoint(i++, p);
    return curve;
}

// A cubic that bends both ways: no quadratic follows it closely.
GR_Bezier2d wavyCubic() { return curveThrough({{0, 0}, {30, 90}, {60, -90}, {90, 0}}); }

}  // namespace

// The two curves don't meet: one ends at (10, 0), the next starts at (1, 1). The expected path is
// built with the same appends, so both sides treat the gap alike.
TEST(GR_DegreeReducer, CurvesAtOrBelowTheTargetDegreeAreAppendedUnchanged) {
    const GR_Bezier2d quadratic = curveThrough({{0, 0}, {5, 10}, {10, 0}});
    const GR_Bezier2d line = curveThrough({{1, 1}, {4, 5}});
    GR_BezierPath2d out;
    GR_DegreeReducer(2, 0.1).ReduceCurve(quadratic, out);
    GR_DegreeReducer(2, 0.1).ReduceCurve(line, out);
    GR_BezierPath2d expected;
    expected.AppendSegment(quadratic);
    expected.AppendSegment(line);
    EXPECT_EQ(out, expected);
}

TEST(GR_DegreeReducer, AnElevatedCurveOfTheTargetDegreeGivesOnePieceThatIsTheOriginal) {
    const GR_Bezier2d quadratic = curveThrough({{0, 0}, {6, 12}, {12, 0}});
    GR_Bezier2d cubic = quadratic;
    cubic.ElevateDegree(1);
    const GR_DegreeReducer reducer(2, 0.01);
    // PieceCount returns the number of cuts, which is one less than the number of pieces, so 0
    // means a single piece. Elevation gives the inner points (4, 8) and (8, 8), for which P0 - 3
    // P1 + 3 P2 - P3 is zero: nothing is lost by reducing.
    EXPECT_EQ(reducer.PieceCount(cubic), 0);

    GR_BezierPath2d out;
    reducer.ReduceCurve(cubic, out);
    ASSERT_EQ(out.GetSegmentCount(), 1);
    ASSERT_EQ(out.GetSegmentDegree(0), 2U);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(PointsNear(out.GetPoint(i), quadratic.GetControlPoint(i)));
}

TEST(GR_DegreeReducer, EvenlySpacedPointsOnALineReduceToOneLine) {
    const GR_Bezier2d cubic = curveThrough({{0, 0}, {1, 2}, {2, 4}, {3, 6}});
    GR_BezierPath2d out;
    GR_DegreeReducer(1, 0.01).ReduceCurve(cubic, out);
    ASSERT_EQ(out.GetSegmentCount(), 1);
    EXPECT_EQ(out.GetSegmentDegree(0), 1U);
    // One line has two points, so index 1 is the end of the curve.
    EXPECT_TRUE(PointsNear(out.GetPoint(1), {3, 6}));
}

TEST(GR_DegreeReducer, PiecesFollowTheCurveWithinTheToleranceAndJoinExactly) {
    const GR_Bezier2d cubic = wavyCubic();
    for (const double tolerance : {2.0, 0.5, 0.05}) {
        const GR_DegreeReducer reducer(2, tolerance);
        // Cuts grow with the cube root of 1 / tolerance: 2.0, 0.5 and 0.05 give 6, 10 and 22 cuts,
        // so 7, 11 and 23 pieces.
        const std::int32_t cuts = reducer.PieceCount(cubic);
        // |D| = |P0 - 3 P1 + 3 P2 - P3| = |(-90, -540)|.
        EXPECT_EQ(cuts, static_cast<std::int32_t>(std::floor(std::cbrt(std::hypot(90.0, 540.0) / tolerance))));

        GR_BezierPath2d out;
        out.AppendLine({-10, 0}, {0, 0});  // output is appended to
        reducer.ReduceCurve(cubic, out);
        ASSERT_EQ(out.GetSegmentCount(), 1 + cuts + 1);
        EXPECT_EQ(out.GetLastPoint(), cubic.GetEndPoint());
        const double pieces = cuts + 1.0;
        for (int d = 0; d <= cuts; ++d) {
            // Starts as a cubic so that the degree check below shows that GetSegment really set it
            // to 2.
            GR_Bezier2d piece(3, 1, 1);
            // Index 0 holds the line that was there before, so piece d is segment d + 1.
            out.GetSegment(d + 1, piece);
            EXPECT_EQ(piece.GetDegree(), 2U);
            if (d > 0) {
                EXPECT_EQ(out.GetSegmentStartPoint(d + 1), out.GetSegmentEndPoint(d));
            }
            // The pieces cover equal parameter ranges of the cubic. With 7 pieces, t = 0.5 on
            // piece 2 matches 2.5 / 7 on the whole curve.
            for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0})
                EXPECT_TRUE(PointsNear(piece.Evaluate(t), cubic.Evaluate((d + t) / pieces), tolerance))
                    << "tolerance " << tolerance << " piece " << d << " t " << t;
        }
    }
}

TEST(GR_DegreeReducer, PieceCountIsBoundedForDegenerateTolerancesAndHugeCoordinates) {
    constexpr std::int32_t kMaxCuts = GR_DegreeReducer::kMaxPieceCount - 1;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(GR_DegreeReducer(2, 0.0).PieceCount(wavyCubic()), kMaxCuts);
    EXPECT_EQ(GR_DegreeReducer(2, -1.0).PieceCount(wavyCubic()), kMaxCuts);
    EXPECT_EQ(GR_DegreeReducer(2, nan).PieceCount(wavyCubic()), kMaxCuts);
    // Here the cube root comes to about 3e10, beyond a 32-bit integer, so the bound must apply
    // before the conversion. In the next case the coordinates overflow to infinity once multiplied
    // by 3.
    EXPECT_EQ(GR_DegreeReducer(2, 0.5).PieceCount(curveThrough({{0, 0}, {1e30, 3e30}, {-3e30, 1e30}, {0, 1}})),
              kMaxCuts);
    EXPECT_EQ(GR_DegreeReducer(2, 0.5).PieceCount(curveThrough({{0, 0}, {1e300, 1e308}, {-1e308, 1e300}, {0, 1}})),
              kMaxCuts);
    // An exact curve needs no cut whatever the tolerance; NaN coordinates give one piece.
    GR_Bezier2d elevated = curveThrough({{0, 0}, {6, 12}, {12, 0}});
    elevated.ElevateDegree(1);
    // Zero deviation over zero tolerance would be NaN as a quotient, yet the answer must be no
    // cuts.
    EXPECT_EQ(GR_DegreeReducer(2, 0.0).PieceCount(elevated), 0);
    EXPECT_EQ(GR_DegreeReducer(2, 0.5).PieceCount(curveThrough({{0, 0}, {nan, 1}, {2, 2}, {3, 0}})), 0);

    GR_BezierPath2d out;
    GR_DegreeReducer(2, 0.0).ReduceCurve(wavyCubic(), out);
    EXPECT_EQ(out.GetSegmentCount(), GR_DegreeReducer::kMaxPieceCount);
}

TEST(GR_DegreeReducer, ReducePathTakesEverySegmentInOrder) {
    GR_BezierPath2d input = MakePath({{{0, 0}, true}, {{5, 5}, true}});
    // The wavy cubic moved by (5, 5) so that it starts where the line ends. At tolerance 1.0 it
    // takes 8 cuts, which makes 10 segments with the line.
    const GR_Bezier2d cubic = curveThrough({{5, 5}, {35, 95}, {65, -85}, {95, 5}});
    input.AppendSegment(cubic);
    const GR_DegreeReducer reducer(2, 1.0);

    GR_BezierPath2d out;
    reducer.ReducePath(input, out);
    ASSERT_EQ(out.GetSegmentCount(), 1 + reducer.PieceCount(cubic) + 1);
    EXPECT_EQ(out.GetSegmentDegree(0), 1U);
    EXPECT_EQ(out.GetFirstPoint(), GR_Point2d(0, 0));
    EXPECT_EQ(out.GetSegmentStartPoint(1), GR_Point2d(5, 5));
    EXPECT_EQ(out.GetLastPoint(), GR_Point2d(95, 5));
    for (int i = 1; i < out.GetSegmentCount(); ++i) EXPECT_EQ(out.GetSegmentDegree(i), 2U);
}
