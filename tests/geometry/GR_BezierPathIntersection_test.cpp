/*
 * Checks where paths meet other paths, segments and themselves, and the point queries built on a
 * path: containment, nearest point and a walk from one meeting to the next. Results carry path
 * parameters, so 2.5 is half way along the third segment. Expected values are worked out by hand
 * on simple polylines, while random polygons and curves are compared with QPainterPath. Searches
 * for the next meeting or the nearest point take a bound that they also overwrite with the result,
 * so it has to be set again before an independent search.
 */
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BezierPathIntersection.h"
#include "geometry/GR_CurveIntersection.h"
#include "geometry/GR_Segment2d.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <QtGui/QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Closed square from (x0, y0) with side s, counter-clockwise (y up) unless reversed.
std::vector<GR_Point2d> Square(double x0, double y0, double s, bool clockwise = false) {
    // The first point is repeated at the end because the path does not close itself; without it
    // the last side would be absent.
    std::vector<GR_Point2d> ring = {{x0, y0}, {x0 + s, y0}, {x0 + s, y0 + s}, {x0, y0 + s}, {x0, y0}};
    if (clockwise) ring = {{x0, y0}, {x0, y0 + s}, {x0 + s, y0 + s}, {x0 + s, y0}, {x0, y0}};
    return ring;
}

// An outer square and an inner one, joined by a connector walked there and back.
GR_BezierPath2d TwoRings(bool innerClockwise) {
    // Both rings start and end at their lower left corner, so the path runs from (0, 0) to (25,
    // 25), around the inner ring and back. The two passes over the connector run in opposite
    // directions and cancel in a signed count.
    std::vector<GR_Point2d> points = Square(0, 0, 100);
    for (const GR_Point2d& p : Square(25, 25, 50, innerClockwise)) points.push_back(p);
    points.push_back({0, 0});
    return Polyline(points);
}

// Builds the Qt counterpart of a path for comparison. The path needs at least one point, since the
// first is read before the loop, and its segments must be lines or cubics.
QPainterPath ToQt(const GR_BezierPath2d& path) {
    QPainterPath q;
    q.moveTo(path.GetPoint(0).x, path.GetPoint(0).y);
    for (int i = 0; i < path.GetSegmentCount(); ++i) {
        GR_Bezier2d c(3, 1, 1);
        path.GetSegment(i, c);
        // Any degree other than 1 is handed over as a cubic, which reads control points 1 to 3.
        if (c.GetDegree() == 1) q.lineTo(c.GetControlPoint(1).x, c.GetControlPoint(1).y);
        else q.cubicTo(c.GetControlPoint(1).x, c.GetControlPoint(1).y, c.GetControlPoint(2).x,
                       c.GetControlPoint(2).y, c.GetControlPoint(3).x, c.GetControlPoint(3).y);
    }
    q.closeSubpath();
    return q;
}

} // namespace

TEST(GR_BezierPathIntersection, PathsSharingAnEndMeetThereOnlyWhenSharedEndsCount) {
    const GR_BezierPath2d a = Polyline({{0, 0}, {50, 0}, {100, 0}});
    const GR_BezierPath2d b = Polyline({{100, 0}, {100, 100}});
    GR_PathIntersectionList records;
    // The paths touch just where a ends and b starts. With the flag off such a shared end is no
    // meeting; with it on, it is reported at parameter 2, the end of a's second segment, and 0 on
    // b.
    EXPECT_EQ(GR_IntersectPath(a, b, false, records), 0);
    EXPECT_FALSE(GR_IntersectsPath(a, b, false));
    ASSERT_EQ(GR_IntersectPath(a, b, true, records), 1);
    EXPECT_EQ(records[0].a.parameter, 2.0);
    EXPECT_EQ(records[0].b.parameter, 0.0);
    EXPECT_TRUE(GR_IntersectsPath(a, b, true));
    // The same holds at the start, and when b is reversed.
    const GR_BezierPath2d c = Polyline({{0, 100}, {0, 0}});
    EXPECT_FALSE(GR_IntersectsPath(a, c, false));
    EXPECT_TRUE(GR_IntersectsPath(a, c, true));
}

TEST(GR_BezierPathIntersection, CrossingPathsReportPathParameters) {
    // Two straight cubic segments along the x axis, met by b at x = 40 and x = 160.
    GR_BezierPath2d a;
    a.AddPoint({0, 0}, true);
    a.AddPoint({30, 0}, false);
    a.AddPoint({70, 0}, false);
    a.AddPoint({100, 0}, true);
    a.AddPoint({130, 0}, false);
    a.AddPoint({170, 0}, false);
    a.AddPoint({200, 0}, true);
    // The path b goes up at x = 40, across above a, and down at x = 160. It crosses the axis half
    // way along its first and third segments, hence 0.5 and 2.5 below.
    const GR_BezierPath2d b = Polyline({{40, -50}, {40, 50}, {160, 50}, {160, -50}});
    GR_PathIntersectionList records;
    ASSERT_EQ(GR_IntersectPath(a, b, false, records), 2);
    for (const GR_PathIntersection& r : records) {
        EXPECT_TRUE(PointsNear(a.GetPointAt(r.a.parameter), r.a.position, 1.0));
        EXPECT_TRUE(PointsNear(b.GetPointAt(r.b.parameter), r.b.position));
    }
    // The order of the two records is not relied on; they are told apart by position.
    const bool firstIsLeft = records[0].a.position.x < 100;
    const GR_PathIntersection& left = records[firstIsLeft ? 0 : 1];
    const GR_PathIntersection& right = records[firstIsLeft ? 1 : 0];
    EXPECT_NEAR(left.a.position.x, 40, 1e-9);
    // The control points at 30 and 70 are not evenly spaced, so x does not grow evenly with the
    // parameter. Only the segment that was hit is checked, not an exact value.
    EXPECT_GT(left.a.parameter, 0.0);
    EXPECT_LT(left.a.parameter, 1.0);
    EXPECT_NEAR(right.a.position.x, 160, 1e-9);
    EXPECT_GT(right.a.parameter, 1.0);
    EXPECT_LT(right.a.parameter, 2.0);
    EXPECT_DOUBLE_EQ(left.b.parameter, 0.5);
    EXPECT_DOUBLE_EQ(right.b.parameter, 2.5);

    // A segment through a's middle anchor meets both segments there.
    GR_PathIntersectionList onSegment;
    ASSERT_EQ(GR_IntersectSegment(a, GR_Segment2d({100, -10}, 1, {100, 10}, 1), onSegment), 2);
    // Both records name the same anchor, once as the end of the first segment and once as the
    // start of the second: 1 + 1 = 2.
    EXPECT_EQ(onSegment[0].a.parameter + onSegment[1].a.parameter, 2.0);
    EXPECT_TRUE(GR_HitsSegment(a, GR_Segment2d({100, -10}, 1, {100, 10}, 1)));
    EXPECT_FALSE(GR_HitsSegment(a, GR_Segment2d({0, 10}, 1, {200, 10}, 1)));
}

// A path meets a segment as its segments' curves do one by one (each on [i, i + 1], both ends
// closed), record for record: lines, a repeated point, a curve among lines, and segments
// crossing, touching an anchor, lying along a line, open at an end or missing.
TEST(GR_BezierPathIntersection, APathMeetsASegmentAsItsCurvesDo) {
    const GR_BezierPath2d mixed =
        MakePath({{{0, 0}, true}, {{100, 0}, true}, {{150, 80}, false}, {{50, 120}, false}, {{0, 100}, true}});
    const std::vector<GR_BezierPath2d> paths = {
        Polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), Polyline({{0, 0}, {50, 50}, {50, 50}, {100, 0}}),
        Polyline({{10.25, 3.5}, {-7.125, 40}}), mixed};
    // The number after each end point tells whether that end is closed. The fourth segment starts,
    // open, exactly on the repeated point (50, 50), and the fifth has no length.
    const std::vector<GR_Segment2d> segments = {
        {{-10, 50}, 1, {200, 50}, 1}, {{100, -10}, 1, {100, 10}, 1}, {{-20, 0}, 1, {40, 0}, 1},
        {{50, 50}, 0, {50, 200}, 1},  {{0, 100}, 1, {0, 100}, 1},   {{300, 300}, 1, {400, 400}, 1},
        {{1.5, 20}, 1, {3, -20}, 0}};
    for (const GR_BezierPath2d& path : paths) {
        for (const GR_Segment2d& segment : segments) {
            GR_PathIntersectionList expected;
            GR_Bezier2d curve(3, 1, 1);
            for (int i = 0; i < path.GetSegmentCount(); ++i) {
                path.GetSegment(i, curve);
                // Moves the curve's parameters from its own interval to [i, i + 1], so that the
                // records carry path parameters and can be compared directly.
                curve.SetInterval(i, i + 1);
                (void)GR_IntersectSegment(curve, segment, expected);
            }
            GR_PathIntersectionList records;
            EXPECT_EQ(GR_IntersectSegment(path, segment, records), static_cast<int>(expected.size()));
            ASSERT_EQ(records.size(), expected.size());
            for (std::size_t k = 0; k < records.size(); ++k) {
                // The comparison is exact: the path version must give the same numbers in the same
                // order, not merely close ones.
                EXPECT_EQ(records[k].a, expected[k].a);
                EXPECT_EQ(records[k].b, expected[k].b);
                EXPECT_EQ(records[k].gap, expected[k].gap);
            }
        }
    }
}

TEST(GR_BezierPathIntersection, SelfCrossingsSkipTheAnchorsBetweenSegments) {
    // The first segment and the third cross in the middle at (50, 50), giving 0.5 and 2.5. The
    // middle segment meets its neighbours only at the anchors (100, 100) and (100, 0), which are
    // not counted.
    const GR_BezierPath2d bowtie = Polyline({{0, 0}, {100, 100}, {100, 0}, {0, 100}});
    GR_PathIntersectionList records;
    const GR_SegmentRange whole{0, 3, 1, 1};
    ASSERT_EQ(GR_IntersectSelf(bowtie, whole, records), 1);
    EXPECT_TRUE(PointsNear(records[0].a.position, {50, 50}));
    EXPECT_DOUBLE_EQ(records[0].a.parameter, 0.5);
    EXPECT_DOUBLE_EQ(records[0].b.parameter, 2.5);
    records.clear();
    // Three sides of a square meet nowhere but at their shared anchors, so nothing is left to
    // report.
    EXPECT_EQ(GR_IntersectSelf(Polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), whole, records), 0);
}

TEST(GR_BezierPathIntersection, PathsWithoutSegmentsMeetNothing) {
    const GR_BezierPath2d line = Polyline({{0, -10}, {0, 10}});
    // The single point lies right on the line, yet a path with one point has no segments, so even
    // counting shared ends finds nothing.
    const GR_BezierPath2d point = Polyline({{0, 0}});
    GR_PathIntersectionList records;
    EXPECT_EQ(GR_IntersectPath(point, line, true, records), 0);
    EXPECT_EQ(GR_IntersectPath(line, point, true, records), 0);
    EXPECT_EQ(GR_IntersectPath(GR_BezierPath2d(), line, true, records), 0);
    // The line has one segment, so a range reaching to 5 is not valid for it and yields nothing,
    // although the two lines coincide.
    EXPECT_EQ(GR_IntersectRanges(line, line, GR_SegmentRange{0, 5, 1, 1}, GR_SegmentRange{0, 1, 1, 1}, records), 0);
    EXPECT_FALSE(GR_ContainsPoint(GR_BezierPath2d(), {0, 0}, true));
    double limit = 100.0;
    double parameter = 0.0;
    // The distance would be zero, well within the limit, but there is no segment to which a
    // parameter could refer.
    EXPECT_FALSE(GR_FindNearestPoint(point, {0, 0}, limit, parameter));
    GR_PathIntersection best = Unbounded(true);
    EXPECT_FALSE(GR_FindNextIntersection(point, line, At(-1), best));
}

TEST(GR_BezierPathIntersection, ContainsPointFollowsTheChosenFillRule) {
    struct Case {
        const char* name;
        GR_BezierPath2d path;
        GR_Point2d p;
        // A full crossing counts as 4, positive for a counter-clockwise outline and negative for a
        // clockwise one. Two rings wound the same way give 8: not zero, so inside by winding, but
        // two crossings, so outside by even-odd. Opposite rings give 4 - 4 = 0.
        int crossings;
        bool winding;
        bool evenOdd;
    };
    const Case cases[] = {
        {"inside a square", Polyline(Square(0, 0, 100)), {50, 40}, 4, true, true},
        {"inside a clockwise square", Polyline(Square(0, 0, 100, true)), {50, 40}, -4, true, true},
        {"wound twice", TwoRings(false), {50, 40}, 8, true, false},
        {"in a hole", TwoRings(true), {50, 40}, 0, false, false},
        {"between the rings", TwoRings(true), {10, 40}, 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GR_BoundingBox box = c.path.GetBoundingBox();
        // Starts as true, so that the false expected below must have been written by the call.
        bool touched = true;
        double nearest = std::numeric_limits<double>::max();
        // The ray is longer than the box is wide, so from any point in the box it ends beyond the
        // right edge. From x = 50 in a box 100 wide it reaches 151.
        const GR_Segment2d ray(c.p, 1, {c.p.x + box.GetWidth() + 1, c.p.y}, 1);
        EXPECT_EQ(GR_GetCrossingNumber(c.path, ray, touched, nearest), c.crossings);
        EXPECT_FALSE(touched);
        EXPECT_EQ(GR_ContainsPoint(c.path, c.p, true), c.winding);
        EXPECT_EQ(GR_ContainsPoint(c.path, c.p, false), c.evenOdd);
    }
}

TEST(GR_BezierPathIntersection, PointOutsideTheControlBoxIsOutsideWithoutARay) {
    const GR_BezierPath2d square = Polyline(Square(0, 0, 100));
    // Left of the box: a ray as long as the box is wide would cross the left edge once.
    const GR_Point2d p{-10, 50};
    bool touched = false;
    double nearest = std::numeric_limits<double>::max();
    // The ray from -10 to 91 crosses the left side, which runs downward, and stops short of the
    // right one. The count of -4 alone would mean inside under both rules, so containment must
    // rule the point out by the box first.
    ASSERT_EQ(GR_GetCrossingNumber(square, GR_Segment2d(p, 1, {p.x + 101, p.y}, 1), touched, nearest), -4);
    EXPECT_FALSE(GR_ContainsPoint(square, p, true));
    EXPECT_FALSE(GR_ContainsPoint(square, p, false));
    EXPECT_FALSE(GR_ContainsPoint(square, {150, 50}, true));
}

TEST(GR_BezierPathIntersection, ContainsPointAgreesWithQtOnRandomPolygons) {
    // The seed is fixed, so a failing shape can be reproduced by running the test again.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> coordinate(0.0, 400.0);
    for (int shape = 0; shape < 40; ++shape) {
        std::vector<GR_Point2d> ring;
        // Vertices are rounded to whole numbers, which the offsets of the sample points below rely
        // on to stay clear of edges and vertices.
        for (int i = 0; i < 9; ++i) ring.push_back({std::round(coordinate(rng)), std::round(coordinate(rng))});
        ring.push_back(ring.front());
        const GR_BezierPath2d path = Polyline(ring);
        QPainterPath winding = ToQt(path);
        winding.setFillRule(Qt::WindingFill);
        // The copy has the same outline and differs in the fill rule alone.
        QPainterPath evenOdd = winding;
        evenOdd.setFillRule(Qt::OddEvenFill);
        for (int k = 0; k < 200; ++k) {
            // Off the integer lattice, so no point lies on an edge or level with a vertex.
            const GR_Point2d p{coordinate(rng) + 0.37, coordinate(rng) + 0.61};
            const QPointF q(p.x, p.y);
            ASSERT_EQ(GR_ContainsPoint(path, p, true), winding.contains(q)) << shape << ": " << p.x << "," << p.y;
            ASSERT_EQ(GR_ContainsPoint(path, p, false), evenOdd.contains(q)) << shape << ": " << p.x << "," << p.y;
        }
    }
}

TEST(GR_BezierPathIntersection, ContainsPointAgreesWithQtOnCurvedPathsAwayFromTheOutline) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> coordinate(0.0, 400.0);
    // Both sides flatten the curves; points this close to the outline may fall either way.
    constexpr double kMargin = 4.0;
    int compared = 0;
    for (int shape = 0; shape < 20; ++shape) {
        GR_BezierPath2d path;
        const GR_Point2d start{coordinate(rng), coordinate(rng)};
        path.AddPoint(start, true);
        for (int s = 0; s < 4; ++s) {
            path.AddPoint({coordinate(rng), coordinate(rng)}, false);
            path.AddPoint({coordinate(rng), coordinate(rng)}, false);
            // The fourth curve ends at the start point, so the outline is closed without an extra
            // line.
            path.AddPoint(s == 3 ? start : GR_Point2d(coordinate(rng), coordinate(rng)), true);
        }
        QPainterPath winding = ToQt(path);
        winding.setFillRule(Qt::WindingFill);
        QPainterPath evenOdd = winding;
        evenOdd.setFillRule(Qt::OddEvenFill);
        for (int k = 0; k < 200; ++k) {
            const GR_Point2d p{coordinate(rng), coordinate(rng)};
            // The limit is a squared distance, here 16, and the search may overwrite it, so it is
            // set afresh for each point.
            double limit = kMargin * kMargin;
            double parameter = 0.0;
            // A hit means that the outline passes within the margin, where the two flattenings may
            // disagree, so the point is skipped.
            if (GR_FindNearestPoint(path, p, limit, parameter)) continue;
            ++compared;
            const QPointF q(p.x, p.y);
            ASSERT_EQ(GR_ContainsPoint(path, p, true), winding.contains(q)) << shape << ": " << p.x << "," << p.y;
            ASSERT_EQ(GR_ContainsPoint(path, p, false), evenOdd.contains(q)) << shape << ": " << p.x << "," << p.y;
        }
    }
    // Of the 20 * 200 = 4000 points more than half must have been compared; otherwise the margin
    // could skip nearly everything and the test would pass without checking much.
    EXPECT_GT(compared, 2000);
}

TEST(GR_BezierPathIntersection, InsideAndOutsideOfAnotherPath) {
    const GR_BezierPath2d outer = Polyline(Square(0, 0, 100));
    const GR_BezierPath2d inner = Polyline(Square(25, 25, 50));
    // This square covers one corner of the outer one, so it is partly in and partly out, and both
    // questions are answered with false.
    const GR_BezierPath2d across = Polyline(Square(50, 50, 100));
    const GR_BezierPath2d apart = Polyline(Square(200, 0, 50));
    EXPECT_TRUE(GR_IsInsidePath(inner, outer, true));
    EXPECT_FALSE(GR_IsOutsidePath(inner, outer, true));
    EXPECT_FALSE(GR_IsInsidePath(across, outer, true));
    EXPECT_FALSE(GR_IsOutsidePath(across, outer, true));
    EXPECT_FALSE(GR_IsInsidePath(apart, outer, true));
    EXPECT_TRUE(GR_IsOutsidePath(apart, outer, true));
    // Outside means that the path itself does not enter the other one. The large square surrounds
    // the small one and still counts as outside it.
    EXPECT_TRUE(GR_IsOutsidePath(outer, inner, true));
    // An empty path has nothing that could lie on either side, so it is neither inside nor
    // outside.
    EXPECT_FALSE(GR_IsInsidePath(GR_BezierPath2d(), outer, true));
    EXPECT_FALSE(GR_IsOutsidePath(GR_BezierPath2d(), outer, true));
}

TEST(GR_BezierPathIntersection, NearestPointOfAPathGivesAPathParameter) {
    const GR_BezierPath2d path = Polyline({{0, 0}, {100, 0}, {100, 100}});
    double limit = 1e9;
    double parameter = -1;
    ASSERT_TRUE(GR_FindNearestPoint(path, {110, 30}, limit, parameter));
    // The nearest place is (100, 30), at distance 10. The limit comes back as the square of that,
    // and the parameter as 1 for the first segment plus 0.3 of the second.
    EXPECT_DOUBLE_EQ(limit, 100.0);
    EXPECT_DOUBLE_EQ(parameter, 1.3);
    // The squared distance of 100 exceeds this limit, so nothing is found.
    limit = 50.0;
    EXPECT_FALSE(GR_FindNearestPoint(path, {110, 30}, limit, parameter));
}

TEST(GR_BezierPathIntersection, NextIntersectionWalksForwardAndNeverStaysPut) {
    const GR_BezierPath2d a = Polyline({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    // The path b zigzags across a at x = 50, 150 and 250, once in each of a's segments of length
    // 100.
    const GR_BezierPath2d b = Polyline({{50, -50}, {50, 50}, {150, 50}, {150, -50}, {250, -50}, {250, 50}});
    const double expected[] = {0.5, 1.5, 2.5};
    // Starts before the path's first parameter, so that no meeting is excluded by the start
    // position.
    double current = -1.0;
    for (double next : expected) {
        GR_PathIntersection best = Unbounded(true);
        ASSERT_TRUE(GR_FindNextIntersection(a, b, At(current), best)) << current;
        EXPECT_DOUBLE_EQ(best.a.parameter, next);
        EXPECT_TRUE(PointsNear(best.a.position, b.GetPointAt(best.b.parameter)));
        // The found parameter is the next starting point. The search must go strictly beyond it,
        // or this walk would keep finding the same meeting.
        current = best.a.parameter;
    }
    GR_PathIntersection best = Unbounded(true);
    EXPECT_FALSE(GR_FindNextIntersection(a, b, At(2.5), best));
    // A failed search leaves the bound as it was, still at the largest double.
    EXPECT_EQ(best.a.parameter, std::numeric_limits<double>::max());
    // Best bounds the search: nothing beyond it.
    GR_PathIntersection bounded = At(1.2);
    EXPECT_FALSE(GR_FindNextIntersection(a, b, At(0.5), bounded));
    bounded = At(1.5);
    EXPECT_TRUE(GR_FindNextIntersection(a, b, At(0.5), bounded));
    EXPECT_DOUBLE_EQ(bounded.a.parameter, 1.5);

    // Backwards from the end.
    current = 10.0;
    for (int i = 2; i >= 0; --i) {
        // Backwards the bound works from the other side, so the search needs the opposite open
        // end. It begins at 10, past a's last parameter, 3.
        GR_PathIntersection back = Unbounded(false);
        ASSERT_TRUE(GR_FindPreviousIntersection(a, b, At(current), back));
        EXPECT_DOUBLE_EQ(back.a.parameter, expected[i]);
        current = back.a.parameter;
    }
    GR_PathIntersection back = Unbounded(false);
    EXPECT_FALSE(GR_FindPreviousIntersection(a, b, At(0.5), back));
}

TEST(GR_BezierPathIntersection, NextIntersectionAtAnAnchorCarriesBothSegmentsDirections) {
    const GR_BezierPath2d a = Polyline({{0, 0}, {100, 0}, {100, 100}});
    // This line passes through (100, 0), the corner of a, where one segment ends and the next
    // begins.
    const GR_BezierPath2d b = Polyline({{150, -50}, {50, 50}});
    GR_PathIntersection best = Unbounded(true);
    ASSERT_TRUE(GR_FindNextIntersection(a, b, At(0.2), best));
    EXPECT_EQ(best.a.parameter, 1.0);
    // The in-direction points from the corner back to where a came from, hence (-1, 0), while the
    // out-direction points ahead along the next segment. Both are scaled to unit length because
    // their own lengths are not part of the check.
    EXPECT_TRUE(PointsNear(best.a.inDirection * (1.0 / best.a.inDirection.GetLength()), {-1, 0}));
    EXPECT_TRUE(PointsNear(best.a.outDirection * (1.0 / best.a.outDirection.GetLength()), {0, 1}));
}

TEST(GR_BezierPathIntersection, NextIntersectionBreaksTiesByTurningFromAsArrival) {
    const GR_BezierPath2d a = Polyline({{0, 0}, {100, 0}});
    // B passes (50, 0) twice: upward, then down to the right.
    const GR_BezierPath2d b = Polyline({{50, -50}, {50, 50}, {0, 50}, {100, -50}});
    GR_PathIntersection best = Unbounded(true);
    // Both passes meet a at parameter 0.5, so that value cannot decide. From a's in-direction,
    // pointing left, a counter-clockwise turn reaches down after 90 degrees and down-right after
    // 135, so the first pass wins.
    ASSERT_TRUE(GR_FindNextIntersection(a, b, At(-1), best));
    EXPECT_DOUBLE_EQ(best.a.parameter, 0.5);
    // Turning counter-clockwise from A's in-direction, the upward pass's in-direction (down)
    // comes before the second pass's out-direction (down and right).
    EXPECT_DOUBLE_EQ(best.b.parameter, 0.5);
}

TEST(GR_BezierPathIntersection, NonFiniteCoordinatesEndEveryRecursion) {
    // Points out of range stand for their chords at once instead of being halved forever.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The anchors are finite and just the control points between them are not, so the chords (0,
    // 0) to (100, 0) and back remain usable.
    GR_BezierPath2d bad;
    bad.AddPoint({0, 0}, true);
    bad.AddPoint({inf, 5}, false);
    bad.AddPoint({nan, nan}, false);
    bad.AddPoint({100, 0}, true);
    bad.AddPoint({-inf, inf}, false);
    bad.AddPoint({50, nan}, false);
    bad.AddPoint({0, 0}, true);
    // The first segment runs along the x axis and covers those chords, so the overlapping case is
    // exercised too.
    const GR_BezierPath2d line = Polyline({{-10, 0}, {200, 0}, {200, 50}});
    // Whatever is found lies on both paths: finite parameters within each path's segments.
    const auto onBothPaths = [](const GR_PathIntersection& found, const GR_BezierPath2d& a, const GR_BezierPath2d& b) {
        return std::isfinite(found.a.parameter) && std::isfinite(found.b.parameter) && found.a.parameter >= 0 &&
               found.a.parameter <= a.GetSegmentCount() && found.b.parameter >= 0 &&
               found.b.parameter <= b.GetSegmentCount();
    };
    GR_PathIntersectionList records;
    // No particular count is expected, since it depends on how the unusable curves are replaced.
    // The count must agree with the list, and each record must be valid.
    const int badWithLine = GR_IntersectPath(bad, line, true, records);
    EXPECT_EQ(static_cast<int>(records.size()), badWithLine);
    for (const GR_PathIntersection& found : records) EXPECT_TRUE(onBothPaths(found, bad, line));
    records.clear();
    const int lineWithBad = GR_IntersectPath(line, bad, true, records);
    EXPECT_EQ(static_cast<int>(records.size()), lineWithBad);
    for (const GR_PathIntersection& found : records) EXPECT_TRUE(onBothPaths(found, line, bad));
    records.clear();
    const int selfCount = GR_IntersectSelf(bad, GR_SegmentRange{0, 2, 1, 1}, records);
    EXPECT_EQ(static_cast<int>(records.size()), selfCount);
    for (const GR_PathIntersection& found : records) EXPECT_TRUE(onBothPaths(found, bad, bad));
    static_cast<void>(GR_ContainsPoint(bad, {50, 1}, true));  // only that it ends

    GR_PathIntersection best = Unbounded(true);
    // Finding a meeting or none is acceptable here; a reported one must have usable parameters.
    if (GR_FindNextIntersection(bad, line, At(-1), best)) {
        EXPECT_TRUE(onBothPaths(best, bad, line));
    }
    best = Unbounded(true);
    if (GR_FindNextIntersection(line, bad, At(-1), best)) {
        EXPECT_TRUE(onBothPaths(best, line, bad));
    }
    double limit = 1e9;
    double parameter = 0;
    if (GR_FindNearestPoint(bad, {5, 5}, limit, parameter)) {
        EXPECT_TRUE(std::isfinite(parameter) && parameter >= 0 && parameter <= bad.GetSegmentCount());
        // A hit can lower the limit but never raise it, and a miss must leave it untouched.
        EXPECT_LE(limit, 1e9);
    } else {
        EXPECT_EQ(limit, 1e9);
    }
}
