/*
 * Checks that GR_BezierPath2dFitter turns strokes into cubic segments that keep the end points and
 * stay within a tolerance, and that SmoothAndFitPath gives repeatable results. freehand and bend
 * make the strokes, Polyline wraps them as paths, and Fit replaces the output path.
 * expectCubicSegments then checks the form of the result, while largestDistance measures its error
 * against a dense sampling. cornersOf looks at the earlier step, where the fitter picks the points
 * at which the stroke is to be divided.
 */
#include "geometry/GR_BezierPath2dFitter.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// The settings every caller uses, with the given tolerance.
GR_BezierPath2dFitter standardFitter(double tolerance) { return {tolerance, 3, 0, 1, 1, 1, 0, 3, 100.0}; }

// A smooth freehand-like stroke: points about a unit or two apart, bends of varying radius.
std::vector<GR_Point2d> freehand(int count) {
    std::vector<GR_Point2d> points;
    for (int i = 0; i < count; ++i) {
        const double t = i;
        // The sine changes x by at most 25 / 41, about 0.61, per step, so x gains at least about
        // 0.59 each time and the stroke never doubles back.
        const double x = 1.2 * t + 25.0 * std::sin(t / 41.0);
        const double y = 70.0 * std::sin(t / 67.0) + 18.0 * std::sin(t / 23.0 + 1.0);
        // Rounding to float here lets the tests compare the ends of a fitted path with these
        // points exactly.
        points.emplace_back(static_cast<float>(x), static_cast<float>(y));  // as a path stores them
    }
    return points;
}

// Two straight arms of the given length meeting at (0, 0) at the given interior angle, points
// one unit apart.
std::vector<GR_Point2d> bend(double interiorDegrees, int armPoints) {
    // The turn is what the interior angle lacks to a straight line: 180 gives no turn, 150 turns
    // by 30 degrees and 60 by 120.
    const double turn = (180.0 - interiorDegrees) * std::numbers::pi / 180.0;
    std::vector<GR_Point2d> points;
    // This loop stops one short of the origin, which the next one adds once. The bend is therefore
    // at index armPoints, and there are 2 * armPoints + 1 points in all.
    for (int i = armPoints; i > 0; --i) points.emplace_back(-i, 0.0);
    for (int i = 0; i <= armPoints; ++i) points.emplace_back(i * std::cos(turn), i * std::sin(turn));
    return points;
}

// The path sampled densely enough that its chords stand for it within a few thousandths.
std::vector<GR_Point2d> densePolyline(const GR_BezierPath2d& path) {
    std::vector<GR_Point2d> dense;
    GR_Bezier2d curve(3, 1, 1);
    for (int s = 0; s < path.GetSegmentCount(); ++s) {
        path.GetSegment(s, curve);
        // Later segments skip their first sample, which the segment before has already added as
        // its end.
        for (int i = s == 0 ? 0 : 1; i <= 128; ++i) dense.push_back(curve.Evaluate(i / 128.0));
    }
    return dense;
}

double largestDistance(const std::vector<GR_Point2d>& points, const GR_BezierPath2d& path) {
    // Takes the distance from each point to its nearest chord and returns the largest of these. It
    // does not measure from the path back to the points. A path without segments gives infinity
    // for a non-empty list, so it cannot pass as a close fit.
    const std::vector<GR_Point2d> dense = densePolyline(path);
    double worst = 0.0;
    for (GR_Point2d q : points) {
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i + 1 < dense.size(); ++i) best = std::min(best, DistanceToSegment(q, dense[i], dense[i + 1]));
        worst = std::max(worst, best);
    }
    return worst;
}

// Every segment cubic, so the anchors are the points 0, 3, 6, ...
void expectCubicSegments(const GR_BezierPath2d& path) {
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
    // checks.
    ASSERT_GE(path.GetSegmentCount(), 1);
    // Neighbouring segments share an anchor, so two cubics have 7 points, not 8.
    EXPECT_EQ(path.GetPointCount(), 3 * path.GetSegmentCount() + 1);
    for (int s = 0; s < path.GetSegmentCount(); ++s) EXPECT_EQ(path.GetSegmentDegree(s), 3U) << "segment " << s;
    for (int i = 0; i < path.GetPointCount(); ++i) {
        const GR_Point2d p = path.GetPoint(i);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "point " << i;
    }
}

std::vector<std::int32_t> cornersOf(GR_BezierPath2dFitter& fitter, const std::vector<GR_Point2d>& points) {
    // The corner indices refer to this prepared path, which is dropped here. They match the
    // indices of the input only when resampling adds no points.
    GR_BezierPath2d prepared;
    std::vector<std::int32_t> corners;
    fitter.FindCorners(Polyline(points), prepared, corners);
    return corners;
}

} // namespace

TEST(GR_BezierPath2dFitter, FewPointsGiveAnEmptyPathOrOneStraightSegment) {
    struct Case { std::vector<GR_Point2d> input; std::vector<GR_Point2d> expected; };
    const Case cases[] = {
        {{}, {}},
        {{{4, 4}}, {}},
        {{{0, 0}, {10, 4}}, {{0, 0}, {10, 4}}},
        {{{0, 0}, {10, 4}, {12, 9}}, {{0, 0}, {12, 9}}},  // the middle point is dropped
    };
    // The longest gap, from (0, 0) to (10, 4), is about 10.8 and so below 15.
    GR_BezierPath2dFitter fitter = standardFitter(5.0);  // resampled at 15: nothing added
    for (const Case& c : cases) {
        GR_BezierPath2d output = TwoCubics();  // replaced whatever it held
        fitter.Fit(Polyline(c.input), output);
        ASSERT_EQ(output.GetPointCount(), static_cast<int>(c.expected.size()));
        // As many anchors as points means that there are no handles: the segment is a plain line,
        // not a cubic.
        EXPECT_EQ(output.GetAnchorCount(), output.GetPointCount());
        for (int i = 0; i < output.GetPointCount(); ++i) EXPECT_EQ(output.GetPoint(i), c.expected[static_cast<std::size_t>(i)]);
    }
}

TEST(GR_BezierPath2dFitter, LongStraightPolylineGivesOneCubicOnTheLine) {
    std::vector<GR_Point2d> points;
    // Neighbours are about 2.8 apart, just under the resampling distance of 3 for tolerance 1, so
    // the last corner keeps index 200. The coordinates are exact in float, which the end checks
    // below rely on.
    for (int i = 0; i <= 200; ++i) points.emplace_back(2.5 * i, 1.25 * i);
    for (const double tolerance : {1.0, 5.0}) {
        GR_BezierPath2dFitter fitter = standardFitter(tolerance);
        EXPECT_EQ(cornersOf(fitter, points), std::vector<std::int32_t>({0, 200}));  // nothing resampled
        GR_BezierPath2d output;
        fitter.Fit(Polyline(points), output);
        ASSERT_EQ(output.GetSegmentCount(), 1);
        expectCubicSegments(output);
        EXPECT_EQ(output.GetFirstPoint(), points.front());
        EXPECT_EQ(output.GetLastPoint(), points.back());
        for (int i = 1; i <= 2; ++i) {
            const GR_Point2d p = output.GetPoint(i);
            EXPECT_NEAR(p.y, p.x / 2.0, 1e-3) << "control point " << i;
        }
    }
}

TEST(GR_BezierPath2dFitter, SharpBendsBecomeJointsAndGentleOnesDoNot) {
    // Corner angle 100: a bend is a corner when its straightness sin(A / 2) dips below
    // sin 50 = 0.766; 90 gives 0.707, 110 gives 0.819.
    struct Case { double interior; bool corner; };
    for (const Case c : {Case{90.0, true}, Case{60.0, true}, Case{110.0, false}, Case{150.0, false}}) {
        const std::vector<GR_Point2d> points = bend(c.interior, 60);
        // The sixth argument switches resampling off here. With 60 points to an arm the bend has
        // index 60 and the last point 120.
        GR_BezierPath2dFitter fitter(1.0, 3, 0, 1, 1, 0, 0, 3, 100.0);  // no resampling: indices stay
        const std::vector<std::int32_t> corners = cornersOf(fitter, points);
        const std::vector<std::int32_t> expected =
            c.corner ? std::vector<std::int32_t>{0, 60, 120} : std::vector<std::int32_t>{0, 120};
        EXPECT_EQ(corners, expected) << c.interior;

        GR_BezierPath2d output;
        standardFitter(1.0).Fit(Polyline(points), output);
        expectCubicSegments(output);
        if (c.corner) {
            bool jointAtBend = false;
            // The standard fitter resamples, so the joint is looked for by position, not by index.
            // Segment 0 is left out because it starts at the end of the arm.
            for (int s = 1; s < output.GetSegmentCount(); ++s) jointAtBend |= output.GetSegmentStartPoint(s) == GR_Point2d(0, 0);
            EXPECT_TRUE(jointAtBend) << c.interior;
        }
    }
}

TEST(GR_BezierPath2dFitter, CornersKeepClearOfTheEndsAndOfEachOther) {
    // A zigzag of right-angled turns 8 points apart, with hooks one point from either end.
    std::vector<GR_Point2d> points{{-1, 1}};
    for (int i = 0; i < 48; ++i) {
        const int leg = i / 8;
        const GR_Point2d last = i == 0 ? GR_Point2d(0, 0) : points.back();
        // Legs run by turns along x and y, each going on from the last point of the one before.
        // The right angles therefore fall at indices 8, 16, 24, 32 and 40 of the 50 points.
        points.push_back(i == 0 ? last : last + (leg % 2 == 0 ? GR_Point2d(1, 0) : GR_Point2d(0, 1)));
    }
    points.push_back(points.back() + GR_Point2d(-1, 1));
    GR_BezierPath2dFitter fitter(1.0, 3, 0, 1, 1, 0, 0, 3, 100.0);
    const std::vector<std::int32_t> corners = cornersOf(fitter, points);
    // At least one inner corner is required, or the loop below would check nothing.
    ASSERT_GE(corners.size(), 3U);
    const int n = static_cast<int>(points.size());
    EXPECT_EQ(corners.front(), 0);
    EXPECT_EQ(corners.back(), n - 1);
    for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
        EXPECT_GE(corners[k], 3);
        EXPECT_LE(corners[k], n - 4);
        // With 50 points, inner corners must lie from index 3 to 46. The first may be 3 away from
        // the start, later ones must be at least 4 apart.
        EXPECT_GE(corners[k] - corners[k - 1], k == 1 ? 3 : 4);
    }
}

TEST(GR_BezierPath2dFitter, EveryInputPointLiesWithinTheTolerance) {
    const std::vector<GR_Point2d> points = freehand(600);
    for (const double tolerance : {1.0, 5.0}) {
        for (const int parameterization : {0, 1, 2}) {
            GR_BezierPath2dFitter fitter(tolerance, 3, 0, parameterization, 1, 1, 0, 3, 100.0);
            GR_BezierPath2d output;
            fitter.Fit(Polyline(points), output);
            expectCubicSegments(output);
            EXPECT_EQ(output.GetFirstPoint(), points.front());
            EXPECT_EQ(output.GetLastPoint(), points.back());
            // Float storage of the control points adds a few millionths.
            EXPECT_LE(largestDistance(points, output), tolerance + 1e-4)
                << "tolerance " << tolerance << ", parameterisation " << parameterization;
            // Keeps the fit from meeting the tolerance merely by cutting the 600 points into very
            // short segments.
            EXPECT_LT(output.GetSegmentCount(), 60);
        }
    }
}

TEST(GR_BezierPath2dFitter, OutputIsCubicWhateverTheSettings) {
    struct Case { std::int32_t degree, method, parameterization, corners, resample, optimize, newton; };
    // Even degree 2 must give segments of degree 3. These cases check the form and the ends of the
    // path, not its distance from the input.
    const Case cases[] = {
        {2, 0, 1, 1, 1, 0, 3}, {3, 1, 1, 1, 1, 0, 3}, {3, 0, 1, 1, 1, 1, 3},
        {3, 1, 2, 0, 0, 1, 0}, {3, 0, 0, 0, 0, 0, 10},
    };
    const GR_BezierPath2d input = Polyline(freehand(300));
    for (const Case& c : cases) {
        GR_BezierPath2dFitter fitter(2.0, c.degree, c.method, c.parameterization, c.corners, c.resample, c.optimize,
                                     c.newton, 100.0);
        GR_BezierPath2d output;
        fitter.Fit(input, output);
        expectCubicSegments(output);
        EXPECT_EQ(output.GetFirstPoint(), input.GetFirstPoint());
        EXPECT_EQ(output.GetLastPoint(), input.GetLastPoint());
    }
}

TEST(GR_BezierPath2dFitter, CurvedInputIsFlattenedThenFitted) {
    // Scaled up so that the curves span many tolerances.
    const GR_BezierPath2d input = TwoCubics();
    GR_BezierPath2d big;
    std::vector<GR_Point2d> onCurve;
    // Scaling the control points scales the curve by the same factor, and passing on the anchor
    // flags keeps the segments as they were.
    for (int i = 0; i < input.GetPointCount(); ++i) big.AddPoint(input.GetPoint(i) * 5.0, input.IsAnchorPoint(i));
    GR_Bezier2d curve(3, 1, 1);
    for (int s = 0; s < big.GetSegmentCount(); ++s) {
        big.GetSegment(s, curve);
        for (int i = 0; i <= 50; ++i) onCurve.push_back(curve.Evaluate(i / 50.0));
    }
    // The distance allowed below comes to 1.9 for tolerance 1 and 5.18 for tolerance 5, as a
    // larger tolerance flattens the input more finely.
    for (const double tolerance : {1.0, 5.0}) {
        GR_BezierPath2d output;
        standardFitter(tolerance).Fit(big, output);
        expectCubicSegments(output);
        EXPECT_EQ(output.GetFirstPoint(), big.GetFirstPoint());
        EXPECT_EQ(output.GetLastPoint(), big.GetLastPoint());
        // The flattening at scale = tolerance strays at most 0.9 / tolerance from the curve.
        EXPECT_LE(largestDistance(onCurve, output), tolerance + 0.9 / tolerance);
    }
}

TEST(GR_BezierPath2dFitter, CoincidentPointsGiveFiniteSegments) {
    // All points on one spot, and a stroke whose every point is repeated, with long pauses.
    std::vector<GR_Point2d> repeated;
    for (const GR_Point2d p : freehand(200))
        for (int k = 0; k < 3; ++k) repeated.push_back(p);
    repeated.insert(repeated.begin() + 100, 40, repeated[100]);
    const std::vector<std::vector<GR_Point2d>> inputs = {std::vector<GR_Point2d>(12, GR_Point2d(7, -3)), repeated};
    // Equal neighbours have a distance of zero, and dividing by such a length would give
    // infinities or NaN, which expectCubicSegments looks for. Each input is tried with every
    // pairing of the listed parameterisations and methods.
    for (const auto& points : inputs) {
        for (const int parameterization : {0, 1, 2}) {
            for (const int method : {0, 1}) {
                GR_BezierPath2dFitter fitter(1.0, 3, method, parameterization, 1, 1, 1, 3, 100.0);
                GR_BezierPath2d output;
                fitter.Fit(Polyline(points), output);
                expectCubicSegments(output);
                EXPECT_EQ(output.GetFirstPoint(), points.front());
                EXPECT_EQ(output.GetLastPoint(), points.back());
            }
        }
    }
    GR_BezierPath2d onOneSpot;
    standardFitter(1.0).Fit(Polyline(inputs[0]), onOneSpot);
    // With all input on one spot the handles must stay there too, not just the anchors.
    for (int i = 0; i < onOneSpot.GetPointCount(); ++i) EXPECT_EQ(onOneSpot.GetPoint(i), GR_Point2d(7, -3));
}

TEST(GR_BezierPath2dFitter, FittingInPlaceAndRefittingGiveTheSameResult) {
    GR_BezierPath2dFitter fitter = standardFitter(2.0);
    const GR_BezierPath2d stroke = Polyline(freehand(400));
    GR_BezierPath2d expected;
    fitter.Fit(stroke, expected);
    GR_BezierPath2d other;
    // This stroke has a different length and a corner, so anything left over from it in the fitter
    // would alter the next result.
    fitter.Fit(Polyline(bend(90.0, 30)), other);  // work lists from another fit
    GR_BezierPath2d inPlace = stroke;
    // Input and output are the same object, so the fitter must not overwrite points that it has
    // yet to read.
    fitter.Fit(inPlace, inPlace);
    EXPECT_EQ(inPlace, expected);
}

TEST(GR_BezierPath2dFitter, LargerToleranceGivesFewerSegments) {
    GR_BezierPath2dFitter fitter = standardFitter(0.5);
    const GR_BezierPath2d stroke = Polyline(freehand(600));
    GR_BezierPath2d fine;
    fitter.Fit(stroke, fine);
    // The same fitter is used again, so the new tolerance must take effect without building
    // another one.
    fitter.SetTolerance(8.0);
    GR_BezierPath2d coarse;
    fitter.Fit(stroke, coarse);
    EXPECT_LT(coarse.GetSegmentCount(), fine.GetSegmentCount());
}

TEST(GR_BezierPath2dFitter, FindCornersGivesThePreparedPointsAsAPolyline) {
    GR_BezierPath2dFitter fitter = standardFitter(1.0);  // resampled at 3
    GR_BezierPath2d prepared = TwoCubics();
    // The stray 99, like the curves in prepared, must be gone after the call, since both results
    // are replaced and not added to.
    std::vector<std::int32_t> corners{99};
    fitter.FindCorners(Polyline({{0, 0}, {10, 0}}), prepared, corners);
    // A length of 10 at a spacing of at most 3 needs four equal pieces of 2.5. The corners are
    // then indices into these five points, not into the two given.
    ASSERT_EQ(prepared.GetPointCount(), 5);  // 0, 2.5, 5, 7.5, 10
    EXPECT_TRUE(prepared.IsPolyline());
    EXPECT_EQ(prepared.GetPoint(1), GR_Point2d(2.5, 0));
    EXPECT_EQ(corners, std::vector<std::int32_t>({0, 4}));
    fitter.FindCorners(GR_BezierPath2d(), prepared, corners);
    EXPECT_EQ(prepared.GetPointCount(), 0);
    EXPECT_TRUE(corners.empty());
}

TEST(GR_BezierPath2dFitter, SmoothAndFitPathIsDeterministic) {
    const GR_BezierPath2d inputs[] = {Polyline(freehand(500)), Polyline(bend(90.0, 80)), TwoCubics()};
    for (const GR_BezierPath2d& input : inputs) {
        GR_BezierPath2d first;
        GR_BezierPath2d second;
        SmoothAndFitPath(first, input, 50, 5.0);
        SmoothAndFitPath(second, input, 50, 5.0);
        expectCubicSegments(first);
        EXPECT_EQ(first, second);
        // The ends are compared with a tolerance here, whereas the tests of Fit alone require them
        // to be exact.
        EXPECT_TRUE(PointsNear(first.GetFirstPoint(), input.GetFirstPoint()));
        EXPECT_TRUE(PointsNear(first.GetLastPoint(), input.GetLastPoint()));
        GR_BezierPath2d inPlace = input;
        SmoothAndFitPath(inPlace, inPlace, 50, 5.0);
        EXPECT_EQ(inPlace, first);
    }
}

TEST(GR_BezierPath2dFitter, DegenerateTolerancesStillGiveAPathThroughTheEnds) {
    const GR_BezierPath2d stroke = Polyline(freehand(200));
    // NaN makes every ordered comparison false, so a plain lower limit on the tolerance need not
    // catch it. For these values just a finite cubic path through both ends is required, with no
    // claim about how close it runs.
    for (const double tolerance : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), 1e9}) {
        GR_BezierPath2d output;
        standardFitter(tolerance).Fit(stroke, output);
        expectCubicSegments(output);
        EXPECT_EQ(output.GetFirstPoint(), stroke.GetFirstPoint());
        EXPECT_EQ(output.GetLastPoint(), stroke.GetLastPoint());
    }
}
