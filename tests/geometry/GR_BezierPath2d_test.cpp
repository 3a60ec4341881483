/*
 * Checks paths made of points, some of them marked as anchors; the points from one anchor to the
 * next form a segment whose degree is their index distance. The marks are held either as a uniform
 * step or as an explicit index list. Equality ignores which form is in use, so tests that care
 * about the form read the step or the list as well. Path parameters count segments, so 1.5 lies
 * inside the second one. Each test builds small paths, runs an operation and compares the result
 * with hand-worked points, anchors or another path.
 */
#include "geometry/GR_BezierPath2d.h"

#include "geometry/GR_Matrix2d.h"
#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Seven points on a line with a uniform anchor step of 3.
GR_BezierPath2d steppedPath() {
    // The anchors sit at 0, 3 and 6 and the last point is one of them, which is what lets the list
    // shrink to a step.
    GR_BezierPath2d path = MakePath({{{0, 0}, true}, {{1, 1}, false}, {{2, 1}, false}, {{3, 0}, true},
                                     {{4, -1}, false}, {{5, -1}, false}, {{6, 0}, true}});
    // The check runs inside the helper, so a failure to compress shows up in each test that uses
    // this path instead of leaving it silently in list form.
    EXPECT_EQ(path.CompressAnchorIndices(), 3u);
    return path;
}

// Reads anchors through the count and index accessors, so the result is the same for a path with a
// step and for one with a list.
std::vector<unsigned> anchorsOf(const GR_BezierPath2d& path) {
    std::vector<unsigned> anchors;
    for (int k = 0; k < path.GetAnchorCount(); ++k) anchors.push_back(path.GetAnchorIndex(k));
    return anchors;
}

// True when both coordinates are multiples of 1/1024. Scaling by a power of two does not round, so
// the comparison with the floor can be exact.
bool pointOnGrid(GR_Point2d p) {
    return p.x * 1024.0 == std::floor(p.x * 1024.0) && p.y * 1024.0 == std::floor(p.y * 1024.0);
}

} // namespace

TEST(GR_BezierPath2d, AnEmptyPathHasNothing) {
    const GR_BezierPath2d path;
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_EQ(path.GetAnchorCount(), 0);
    EXPECT_EQ(path.GetSegmentCount(), 0);
    EXPECT_TRUE(path.GetBoundingBox().IsEmpty());
    EXPECT_EQ(path.GetControlPolygonLength(), 0.0);
    EXPECT_EQ(path.GetSignedArea(), 0.0);
    EXPECT_FALSE(path.StartsAtAnchor());
    EXPECT_FALSE(path.EndsAtAnchor());
    // With no points there is no control point either, so the polyline test holds for an empty
    // path.
    EXPECT_TRUE(path.IsPolyline());
}

TEST(GR_BezierPath2d, AUniformStepAndTheExplicitListDescribeTheSameAnchors) {
    GR_BezierPath2d path = steppedPath();
    EXPECT_EQ(path.GetAnchorStep(), 3u);
    // The step replaces the list: seven points with step 3 give the anchors 0, 3 and 6 without
    // storing them.
    EXPECT_TRUE(path.GetAnchorIndices().empty());
    EXPECT_EQ(path.GetAnchorCount(), 3);
    EXPECT_EQ(path.GetSegmentCount(), 2);
    EXPECT_EQ(anchorsOf(path), (std::vector<unsigned>{0, 3, 6}));
    EXPECT_TRUE(path.IsAnchorPoint(6));
    EXPECT_FALSE(path.IsAnchorPoint(4));
    EXPECT_TRUE(path.StartsAtAnchor());
    EXPECT_TRUE(path.EndsAtAnchor());
    // Segment 1 runs from anchor 3 to anchor 6, and the difference is its degree.
    EXPECT_EQ(path.GetSegmentDegree(1), 3u);

    // Expanding and compressing again must be a round trip: step 3 becomes the list 0, 3, 6 with
    // step 0, then turns back into step 3. The copy leaves the original in step form for the
    // comparison.
    GR_BezierPath2d expanded = path;
    expanded.ExpandAnchorIndices();
    EXPECT_EQ(expanded.GetAnchorStep(), 0u);
    EXPECT_EQ(std::vector<std::uint16_t>(expanded.GetAnchorIndices().begin(), expanded.GetAnchorIndices().end()),
              (std::vector<std::uint16_t>{0, 3, 6}));
    EXPECT_EQ(expanded, path);
    EXPECT_EQ(expanded.CompressAnchorIndices(), 3u);
    EXPECT_EQ(expanded.GetAnchorStep(), 3u);
}

TEST(GR_BezierPath2d, CompressingKeepsAListWhoseGapsDifferOrThatDoesNotEndAtAnAnchor) {
    GR_BezierPath2d uneven = MakePath({{{0, 0}, true}, {{1, 0}, false}, {{2, 0}, false}, {{3, 0}, true},
                                       {{4, 0}, false}, {{5, 0}, true}});
    // The gaps are 3 and 2, so no single step fits. The call returns 0 and the list stays as it
    // was.
    EXPECT_EQ(uneven.CompressAnchorIndices(), 0u);
    EXPECT_EQ(anchorsOf(uneven), (std::vector<unsigned>{0, 3, 5}));
    EXPECT_EQ(uneven.GetAnchorStep(), 0u);
    // The gap between the anchors is 1, but a step of 1 would also make the last point, index 2,
    // an anchor. The list has to stay.
    GR_BezierPath2d open = MakePath({{{0, 0}, true}, {{1, 0}, true}, {{2, 0}, false}});
    EXPECT_EQ(open.CompressAnchorIndices(), 0u);
    // One anchor has no gap from which a step could be taken.
    GR_BezierPath2d single = MakePath({{{0, 0}, true}});
    EXPECT_EQ(single.CompressAnchorIndices(), 0u);
}

// A compressed copy is the copy compressed afterwards, step or list, for every kind of list;
// the target's own anchors do not survive it.
TEST(GR_BezierPath2d, ACompressedCopyIsTheCopyCompressed) {
    const GR_BezierPath2d lines = MakePath({{{0, 0}, true}, {{1, 0}, true}, {{1, 1}, true}, {{0, 1}, true}});
    const GR_BezierPath2d uneven = MakePath({{{0, 0}, true}, {{1, 0}, false}, {{2, 0}, false}, {{3, 0}, true},
                                             {{4, 0}, false}, {{5, 0}, true}});
    const GR_BezierPath2d open = MakePath({{{0, 0}, true}, {{1, 0}, true}, {{2, 0}, false}});
    const GR_BezierPath2d single = MakePath({{{0, 0}, true}});
    const GR_BezierPath2d pointsOnly = MakePath({{{0, 0}, false}, {{1, 0}, false}});
    for (const GR_BezierPath2d& source :
         {lines, uneven, open, single, pointsOnly, steppedPath(), TwoCubics(), GR_BezierPath2d()}) {
        GR_BezierPath2d expected = source;
        (void)expected.CompressAnchorIndices();
        // The target starts with points and an anchor list of its own, so anything left over from
        // them would show in the comparisons below.
        GR_BezierPath2d copy = uneven;
        copy.AssignCompressed(source);
        // Equality cannot tell a step from a list, so the step and the stored indices are compared
        // separately as well.
        EXPECT_EQ(copy, expected);
        EXPECT_EQ(copy.GetPointCount(), expected.GetPointCount());
        EXPECT_EQ(copy.GetAnchorStep(), expected.GetAnchorStep());
        EXPECT_EQ(std::vector<std::uint16_t>(copy.GetAnchorIndices().begin(), copy.GetAnchorIndices().end()),
                  std::vector<std::uint16_t>(expected.GetAnchorIndices().begin(), expected.GetAnchorIndices().end()));
    }
    GR_BezierPath2d self = lines;
    // Source and target are the same object here. The anchors 0, 1, 2, 3 must still be read before
    // they are replaced by step 1.
    self.AssignCompressed(self);
    EXPECT_EQ(self.GetAnchorStep(), 1u);
    EXPECT_EQ(self, lines);
}

TEST(GR_BezierPath2d, ReversingTwiceRestoresThePathAndKeepsTheStep) {
    for (const GR_BezierPath2d& path : {steppedPath(), TwoCubics(), GR_BezierPath2d()}) {
        // A step survives reversal because the last point is an anchor: with seven points, index i
        // moves to 6 - i, and 0, 3, 6 maps onto itself.
        GR_BezierPath2d reversed;
        path.GetReversed(reversed);
        EXPECT_EQ(reversed.GetAnchorStep(), path.GetAnchorStep());
        reversed.Reverse();
        EXPECT_EQ(reversed, path);
        EXPECT_EQ(reversed.GetAnchorStep(), path.GetAnchorStep());
    }
    // With four points, index i moves to 3 - i, so the anchors 0, 1, 3 become 3, 2, 0 and must be
    // stored in rising order as 0, 2, 3.
    GR_BezierPath2d uneven = MakePath({{{0, 0}, true}, {{1, 0}, true}, {{2, 5}, false}, {{3, 0}, true}});
    uneven.Reverse();
    EXPECT_EQ(anchorsOf(uneven), (std::vector<unsigned>{0, 2, 3}));
    EXPECT_EQ(uneven.GetFirstPoint(), GR_Point2d(3, 0));
}

TEST(GR_BezierPath2d, AppendingAPathSharesTheJointByAnchorsAlone) {
    // The path ends at (0, 0) and the other starts at (10, 10). Both are anchors, so they become
    // one joint although they lie apart, and the existing end wins: 2 + 3 - 1 = 4 points.
    GR_BezierPath2d path = MakePath({{{-10, 0}, true}, {{0, 0}, true}});
    const GR_BezierPath2d other = MakePath({{{10, 10}, true}, {{15, 20}, false}, {{20, 10}, true}});
    path.AppendPath(other);
    EXPECT_EQ(path.GetPointCount(), 4);  // (10, 10) dropped
    EXPECT_EQ(path.GetSegmentCount(), 2);
    EXPECT_EQ(path.GetSegmentStartPoint(1), GR_Point2d(0, 0));
    EXPECT_EQ(path.GetSegmentDegree(1), 2u);
    EXPECT_EQ(path.GetLastPoint(), GR_Point2d(20, 10));

    GR_BezierPath2d empty;
    empty.AppendPath(other);
    EXPECT_EQ(empty, other);

    GR_BezierPath2d stepped;
    stepped.AppendPath(steppedPath());  // a path with a step is read in its own form
    EXPECT_EQ(stepped, steppedPath());
    // The appended anchors end up in list form, although they come from a path with a step.
    EXPECT_EQ(stepped.GetAnchorStep(), 0u);

    GR_BezierPath2d self = other;
    // Appending a path to itself reads the points that are being extended. The result has 3 + 3 -
    // 1 = 5 points, with the end serving as the start of the second pass.
    self.AppendPath(self);
    EXPECT_EQ(self.GetPointCount(), 5);
    EXPECT_EQ(self.GetSegmentCount(), 2);
}

TEST(GR_BezierPath2d, AppendingSegmentsAndLinesAddsTheirPointsAndAnchors) {
    GR_Bezier2d cubic;
    cubic.SetControlPoint(0, {0, 0});
    cubic.SetControlPoint(1, {1, 1});
    cubic.SetControlPoint(2, {2, 1});
    cubic.SetControlPoint(3, {3, 0});
    GR_BezierPath2d empty;
    // An empty path has no end to join to, so the curve's four points are all added.
    empty.AppendSegment(cubic);
    EXPECT_EQ(empty.GetPointCount(), 4);
    EXPECT_EQ(empty.GetAnchorCount(), 2);
    // Here the path already ends at an anchor. The curve's first point is dropped, leaving 2 + 3
    // points, and (1, 1) follows (9, 9) directly.
    GR_BezierPath2d ending = MakePath({{{-5, 0}, true}, {{9, 9}, true}});
    ending.AppendSegment(cubic);
    EXPECT_EQ(ending.GetPointCount(), 5);
    EXPECT_EQ(ending.GetAnchorCount(), 3);
    EXPECT_EQ(ending.GetPoint(2), GR_Point2d(1, 1));

    GR_BezierPath2d lines;
    lines.AppendLine({0, 0}, {1, 0});
    lines.AppendLine({5, 5}, {2, 0});  // p0 ignored: the path ends at an anchor
    EXPECT_EQ(lines, MakePath({{{0, 0}, true}, {{1, 0}, true}, {{2, 0}, true}}));
}

TEST(GR_BezierPath2d, AppendingReversedUpToAndFromFollowTheJointRule) {
    const GR_BezierPath2d cubics = TwoCubics();
    // Reversed, the cubics start at (80, 0), which merges with the existing end. The next point,
    // (70, -20), therefore lands at index 2, and the incoming anchors 0, 3, 6 shift by one to 1,
    // 4, 7.
    GR_BezierPath2d reversed = MakePath({{{100, 0}, true}, {{80, 0}, true}});
    reversed.AppendReversedPath(cubics);
    EXPECT_EQ(reversed.GetPointCount(), 8);
    EXPECT_EQ(reversed.GetPoint(2), GR_Point2d(70, -20));
    EXPECT_EQ(anchorsOf(reversed), (std::vector<unsigned>{0, 1, 4, 7}));

    GR_BezierPath2d head;
    // Index 1 names the middle anchor (40, 0): the head stops there and the tail begins there, so
    // both contain it.
    head.AppendUpTo(cubics, 1);
    EXPECT_EQ(head.GetPointCount(), 4);
    EXPECT_EQ(head.GetLastPoint(), GR_Point2d(40, 0));
    GR_BezierPath2d tail;
    tail.AppendFrom(cubics, 1);
    EXPECT_EQ(tail.GetPointCount(), 4);
    EXPECT_EQ(tail.GetFirstPoint(), GR_Point2d(40, 0));
    // The head ends and the tail starts at the same anchor, which is stored once: 4 + 4 - 1 = 7
    // points, the whole path again.
    head.AppendFrom(cubics, 1);
    EXPECT_EQ(head, cubics);
}

TEST(GR_BezierPath2d, InsertingAnAnchorAtAnIntegerFailsAndChangesNothing) {
    GR_BezierPath2d path = TwoCubics();
    // Whole parameters already are anchors: 2.0 is the end of the path and 1.0 the joint. The call
    // reports false and leaves the path equal to what it was.
    EXPECT_FALSE(path.InsertAnchor(2.0));
    EXPECT_FALSE(path.InsertAnchor(1.0));
    EXPECT_EQ(path, TwoCubics());
    // The place is read before the insertion, because the parameters after the cut change: the old
    // 1.5 becomes anchor 2, while anchor 1 stays at (40, 0).
    const GR_Point2d at = path.GetPointAt(1.5);
    EXPECT_TRUE(path.InsertAnchor(1.5));
    EXPECT_EQ(path.GetSegmentCount(), 3);
    EXPECT_TRUE(PointsNear(path.GetPointAt(2.0), at));
    EXPECT_TRUE(PointsNear(path.GetPointAt(1.0), {40, 0}));
}

TEST(GR_BezierPath2d, InsertingAnchorsRemapsTheRemainingParameters) {
    GR_BezierPath2d path = TwoCubics();
    const std::vector<double> original{0.25, 0.5, 1.5};
    std::vector<GR_Point2d> places;
    for (double x : original) places.push_back(path.GetPointAt(x));
    std::vector<double> params = original;
    // The cuts split the first segment into three and the second into two. The anchors then lie at
    // the old 0, 0.25, 0.5, 1, 1.5 and 2, so the three parameters are rewritten to 1, 2 and 4.
    EXPECT_TRUE(path.InsertAnchors(params));
    EXPECT_EQ(path.GetSegmentCount(), 5);
    ASSERT_EQ(params.size(), 3u);
    for (std::size_t k = 0; k < params.size(); ++k) {
        EXPECT_NEAR(params[k], (std::vector<double>{1, 2, 4})[k], 1e-12);
        // The remapped values may miss a whole number by a rounding error, so they are rounded
        // before being used as anchor parameters.
        EXPECT_TRUE(PointsNear(path.GetPointAt(std::round(params[k])), places[k]));
    }
    std::vector<double> integers{1.0, 2.0};
    EXPECT_FALSE(path.InsertAnchors(integers));
}

TEST(GR_BezierPath2d, TrimmingIsSymmetricAndInsideOneSegmentKeepsItsDegree) {
    GR_BezierPath2d a = TwoCubics();
    // The bounds come in falling order and 2.7 lies past the path's last parameter, 2. Both
    // argument orders must still lead to the same path.
    a.Trim(2.7, 1.2);
    GR_BezierPath2d b = TwoCubics();
    b.Trim(1.2, 2.7);
    EXPECT_EQ(a, b);
    GR_BezierPath2d c = TwoCubics();
    c.Trim(0.25, 1.75);
    EXPECT_EQ(c.GetSegmentCount(), 2);
    EXPECT_TRUE(PointsNear(c.GetFirstPoint(), TwoCubics().GetPointAt(0.25)));
    EXPECT_TRUE(PointsNear(c.GetLastPoint(), TwoCubics().GetPointAt(1.75)));
    // The old joint survives between the two shortened segments and is again at parameter 1.
    EXPECT_TRUE(PointsNear(c.GetPointAt(1.0), {40, 0}));

    GR_BezierPath2d single = TwoCubics();
    // Both bounds fall within the second segment. Its parameters are stretched evenly over the new
    // one, so 0.5 stands for 1.2 + 0.5 * 0.6 = 1.5.
    single.Trim(1.2, 1.8);
    EXPECT_EQ(single.GetSegmentCount(), 1);
    EXPECT_EQ(single.GetSegmentDegree(0), 3u);
    EXPECT_TRUE(PointsNear(single.GetFirstPoint(), TwoCubics().GetPointAt(1.2)));
    EXPECT_TRUE(PointsNear(single.GetLastPoint(), TwoCubics().GetPointAt(1.8)));
    EXPECT_TRUE(PointsNear(single.GetPointAt(0.5), TwoCubics().GetPointAt(1.5)));
}

TEST(GR_BezierPath2d, KeepingFromTheStartOrUpToTheEndChangesNothing) {
    for (const GR_BezierPath2d& original : {TwoCubics(), steppedPath()}) {
        GR_BezierPath2d after = original;
        after.KeepAfter(0);
        EXPECT_EQ(after, original);
        GR_BezierPath2d before = original;
        before.KeepBefore(original.GetSegmentCount());
        EXPECT_EQ(before, original);
    }
    GR_BezierPath2d after = TwoCubics();
    // A cut at a whole parameter falls on an anchor, so existing points are kept as they are and
    // can be compared exactly.
    after.KeepAfter(1.0);
    EXPECT_EQ(after.GetPointCount(), 4);
    EXPECT_EQ(after.GetFirstPoint(), GR_Point2d(40, 0));
    EXPECT_EQ(anchorsOf(after), (std::vector<unsigned>{0, 3}));
    GR_BezierPath2d before = TwoCubics();
    // Half way along the first cubic, x is (0 + 3 * 10 + 3 * 30 + 40) / 8 = 20 and y is (0 + 3 *
    // 20 + 3 * 20 + 0) / 8 = 15.
    before.KeepBefore(0.5);
    EXPECT_EQ(before.GetPointCount(), 4);
    EXPECT_TRUE(PointsNear(before.GetLastPoint(), {20, 15}));
}

TEST(GR_BezierPath2d, SplittingGivesTwoPartsThatJoinBackIntoThePath) {
    for (double x : {0.5, 1.0, 1.25}) {
        const GR_BezierPath2d path = TwoCubics();
        GR_BezierPath2d head;
        GR_BezierPath2d tail;
        path.Split(x, head, tail);
        EXPECT_TRUE(PointsNear(head.GetLastPoint(), path.GetPointAt(x)));
        // Compared exactly, since both parts must hold the same joint point; a nearby one would
        // open a gap.
        EXPECT_EQ(head.GetLastPoint(), tail.GetFirstPoint());
        EXPECT_TRUE(PointsNear(tail.GetLastPoint(), {80, 0}));
        head.AppendPath(tail);
        // A cut at 1.0 falls on the existing joint and adds no segment. The other two cuts divide
        // a cubic, so one segment more remains after joining.
        EXPECT_EQ(head.GetSegmentCount(), x == 1.0 ? 2 : 3);
    }
}

TEST(GR_BezierPath2d, PathPointsAtAnchorsLieOnTheGridWithZeroDirectionsAtTheEnds) {
    // The coordinates are chosen off the grid, for instance 0.3 * 1024 = 307.2, so that rounding
    // has a visible effect.
    const GR_BezierPath2d path = MakePath({{{0.3, 0.7}, true}, {{10.1, 20.2}, false}, {{30.3, 20.4}, false},
                                           {{40.05, 0.01}, true}, {{60.7, 3.3}, true}});
    GR_PathPoint start;
    path.GetPathPointAt(0.0, start);
    // No segment arrives at the start and none leaves at the end, so the missing side is given as
    // a zero direction.
    EXPECT_TRUE(start.inDirection.IsZero());
    EXPECT_FALSE(start.outDirection.IsZero());
    EXPECT_TRUE(pointOnGrid(start.position));
    GR_PathPoint end;
    path.GetPathPointAt(2.0, end);
    EXPECT_TRUE(end.outDirection.IsZero());
    EXPECT_FALSE(end.inDirection.IsZero());
    GR_PathPoint joint;
    path.GetPathPointAt(1.0, joint);
    EXPECT_TRUE(pointOnGrid(joint.position));
    EXPECT_NE(joint.position, path.GetPointAt(1.0));  // GetPointAt is not rounded
    EXPECT_EQ(path.GetPointAt(1.0), path.GetPoint(3));
    // Rounding to the nearest grid value moves a coordinate by at most half a grid step, 1/2048.
    EXPECT_TRUE(PointsNear(joint.position, path.GetPointAt(1.0), 1.0 / 2048));
    EXPECT_EQ(joint.parameter, 1.0);
    EXPECT_GT(joint.outDirection.x, 0.0);  // towards (60.7, 3.3)
    GR_PathPoint inner;
    path.GetPathPointAt(1.5, inner);
    EXPECT_EQ(inner.parameter, 1.5);
    EXPECT_TRUE(PointsNear(inner.position, path.GetPointAt(1.5), 1.0 / 1024));
}

TEST(GR_BezierPath2d, PathTangentsSkipSegmentsWithoutDirection) {
    // The first and last segments have no length, so both tangents come from the middle one. They
    // point along the path and keep its length: (3, 4), not a unit vector.
    const GR_BezierPath2d path = MakePath({{{0, 0}, true}, {{0, 0}, true}, {{3, 4}, true}, {{3, 4}, true}});
    EXPECT_EQ(path.GetStartTangent(), GR_Point2d(3, 4));
    EXPECT_EQ(path.GetEndTangent(), GR_Point2d(3, 4));
    EXPECT_EQ(MakePath({{{1, 1}, true}, {{1, 1}, true}}).GetStartTangent(), GR_Point2d(0, 0));
}

TEST(GR_BezierPath2d, BoxesLengthAndAreaReadThePoints) {
    const GR_BezierPath2d path = TwoCubics();
    const GR_BoundingBox box = path.GetBoundingBox();
    // The box encloses the control points, not just the curve, which itself reaches no further
    // than 15 above and below the axis.
    EXPECT_EQ(box.GetMin(), GR_Point2d(0, -20));
    EXPECT_EQ(box.GetMax(), GR_Point2d(80, 20));
    const GR_BoundingBox anchors = path.GetAnchorBoundingBox();
    EXPECT_EQ(anchors.GetMin(), GR_Point2d(0, 0));
    EXPECT_EQ(anchors.GetMax(), GR_Point2d(80, 0));

    // The range covers the second segment with its start open and its end closed. The left edge
    // comes from the open start alone and is therefore open itself.
    const GR_BoundingBox range = path.GetRangeBoundingBox({1, 2, 0, 1});
    EXPECT_EQ(range.GetXMin(), 40);
    EXPECT_EQ(range.GetEdgeClosed(GR_BoundingBox::Edge::XMin), 0);
    EXPECT_EQ(range.GetEdgeClosed(GR_BoundingBox::Edge::XMax), 1);
    // Equal bounds hold no segment, and 7 lies past the path's two segments; either way the box is
    // empty.
    EXPECT_TRUE(path.GetRangeBoundingBox({1, 1, 1, 1}).IsEmpty());
    EXPECT_TRUE(path.GetRangeBoundingBox({0, 7, 1, 1}).IsEmpty());

    const GR_BezierPath2d square = MakePath({{{0, 0}, true}, {{2, 0}, true}, {{2, 2}, true}, {{0, 2}, true}});
    EXPECT_EQ(square.GetSignedArea(), 4.0);
    EXPECT_FALSE(square.IsClockwise());
    GR_BezierPath2d reversed;
    square.GetReversed(reversed);
    EXPECT_TRUE(reversed.IsClockwise());
    // The area treats the outline as closed, but the length does not: three sides of 2 are
    // counted, not the edge back to the start.
    EXPECT_EQ(square.GetControlPolygonLength(), 6.0);
}

TEST(GR_BezierPath2d, ReplacingASegmentWithAnotherDegreeMovesTheLaterAnchors) {
    GR_BezierPath2d path = TwoCubics();
    GR_Bezier2d line(1);
    line.SetControlPoint(0, {0, 0});
    line.SetControlPoint(1, {40, 0});
    // A line has two inner points fewer than the cubic it replaces, so the anchors 3 and 6 move to
    // 1 and 4, and (50, -20) moves from index 4 to 2.
    path.SetSegment(0, line);
    EXPECT_EQ(path.GetPointCount(), 5);
    EXPECT_EQ(anchorsOf(path), (std::vector<unsigned>{0, 1, 4}));
    EXPECT_EQ(path.GetPoint(2), GR_Point2d(50, -20));

    GR_BezierPath2d straight = MakePath({{{0, 0}, true}, {{1, 1}, false}, {{2, 2}, false}, {{3, 3}, true},
                                         {{4, 5}, false}, {{6, 3}, true}});
    // The control points of the first segment lie on its chord and are dropped. The second one
    // bends through (4, 5) and is kept.
    straight.StraightenSegments();
    EXPECT_EQ(straight, MakePath({{{0, 0}, true}, {{3, 3}, true}, {{4, 5}, false}, {{6, 3}, true}}));
}

TEST(GR_BezierPath2d, RemovingPointsKeepsTheOtherAnchors) {
    GR_BezierPath2d path = TwoCubics();
    // The second bound is exclusive: points 1 and 2 go, and the anchor at 3 stays and moves to
    // index 1.
    path.RemovePoints(1, 3);
    EXPECT_EQ(path, MakePath({{{0, 0}, true}, {{40, 0}, true}, {{50, -20}, false}, {{70, -20}, false}, {{80, 0}, true}}));
    GR_BezierPath2d stepped = steppedPath();
    // The remaining gaps are 1 and 3, so the old step of 3 no longer describes the anchors.
    stepped.RemovePoints(1, 3);
    EXPECT_EQ(anchorsOf(stepped), (std::vector<unsigned>{0, 1, 4}));
}

TEST(GR_BezierPath2d, EqualityComparesPointsAndAnchorPositions) {
    GR_BezierPath2d listed = steppedPath();
    listed.ExpandAnchorIndices();
    EXPECT_EQ(listed, steppedPath());
    GR_BezierPath2d moved = TwoCubics();
    moved.SetPoint(2, {30, 21});
    EXPECT_NE(moved, TwoCubics());
    // These are the same seven points as in TwoCubics() with one more anchor, at index 2, so
    // anchor positions alone decide the comparison.
    GR_BezierPath2d regrouped = MakePath({{{0, 0}, true}, {{10, 20}, false}, {{30, 20}, true}, {{40, 0}, true},
                                          {{50, -20}, false}, {{70, -20}, false}, {{80, 0}, true}});
    EXPECT_NE(regrouped, TwoCubics());
}

TEST(GR_BezierPath2d, TransformingMovesPointsAndKeepsAnchors) {
    GR_BezierPath2d path = steppedPath();
    GR_BezierPath2d out;
    path.GetTransformed(out, GR_Matrix2d::Translation({1, 2}));
    EXPECT_EQ(out.GetPoint(6), GR_Point2d(7, 2));
    EXPECT_EQ(anchorsOf(out), anchorsOf(path));
    path.Transform(GR_Matrix2d::Scaling(2, 2));
    EXPECT_EQ(path.GetPoint(6), GR_Point2d(12, 0));
    EXPECT_EQ(path.GetAnchorStep(), 3u);
    // Scaling has moved point 1 to (2, 2), half way between 0 and 4, and the tie goes up to 4.
    path.Quantize(4.0);
    EXPECT_EQ(path.GetPoint(1), GR_Point2d(4, 4));
}

TEST(GR_BezierPath2d, PolylineTestCountsAnchors) {
    EXPECT_TRUE(MakePath({{{0, 0}, true}, {{1, 0}, true}}).IsPolyline());
    EXPECT_FALSE(TwoCubics().IsPolyline());
    EXPECT_FALSE(steppedPath().IsPolyline());
}

TEST(GR_BezierPath2d, APathHoldsAtMostTheSixteenBitIndexRange) {
    GR_BezierPath2d path;
    // The assertion ends the test at the first refused point, so the checks below run on a path
    // that is really full.
    for (int i = 0; i < GR_BezierPath2d::kMaxPointCount; ++i) ASSERT_TRUE(path.AddPoint({double(i), 0}, true));
    EXPECT_FALSE(path.AddPoint({0, 0}, true));
    EXPECT_EQ(path.GetPointCount(), GR_BezierPath2d::kMaxPointCount);
    EXPECT_EQ(path.GetLastPointIndex(), 65535u);
    GR_BezierPath2d copy = path;
    // The line does not fit into a full path, so the append must leave no partial change behind.
    copy.AppendLine({0, 0}, {1, 1});
    EXPECT_EQ(copy, path);
}
