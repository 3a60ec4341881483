/*
 * Checks the bounding box, whose four edges each carry a closed flag beside their coordinate, so
 * that a value lying exactly on an edge may count as inside or outside. The tests follow a box
 * from empty, through growth by points, by other boxes and by a distance, to the queries that read
 * it: intersection, containment, enclosure and distance. Tables of cases build most boxes with
 * unitBox, which varies only the flags on the two x edges. Two themes recur: the flag decides ties
 * between equal coordinates, and an empty box needs its own answer because its coordinates read as
 * zero.
 */
#include "geometry/GR_BoundingBox.h"

#include <gtest/gtest.h>

namespace {

using Edge = GR_BoundingBox::Edge;

// The unit box [x0, x0 + 1] x [0, 1] with the given flag on its xmin or xmax edge.
GR_BoundingBox unitBox(double x0, std::int32_t xMinClosed = 1, std::int32_t xMaxClosed = 1) {
    GR_BoundingBox box(x0, 0.0, x0 + 1.0, 1.0);
    // SetEdge takes a coordinate together with the flag, so the x values are passed again
    // unchanged. The y edges keep what the constructor gave them.
    box.SetEdge(Edge::XMin, x0, xMinClosed);
    box.SetEdge(Edge::XMax, x0 + 1.0, xMaxClosed);
    return box;
}

} // namespace

TEST(GR_BoundingBox, AResetBoxIsEmptyWithZeroCoordinatesAndClosedEdges) {
    GR_BoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    for (Edge e : {Edge::XMin, Edge::YMin, Edge::XMax, Edge::YMax}) {
        EXPECT_EQ(box.GetEdge(e), 0.0);
        EXPECT_EQ(box.GetEdgeClosed(e), 1);
    }
    // Gives Reset something to undo; the comparison then covers both the coordinates and the empty
    // state.
    box.AddPoint({3, 4});
    box.Reset();
    EXPECT_EQ(box, GR_BoundingBox());
}

TEST(GR_BoundingBox, FirstPointGivesADegenerateBoxClosedOrOpen) {
    GR_BoundingBox closed;
    closed.AddPoint({2, 3});
    GR_BoundingBox open;
    open.AddPointOpen({2, 3});
    for (const GR_BoundingBox* box : {&closed, &open}) {
        EXPECT_FALSE(box->IsEmpty());
        EXPECT_EQ(box->GetMin(), GR_Point2d(2, 3));
        EXPECT_EQ(box->GetMax(), GR_Point2d(2, 3));
    }
    for (Edge e : {Edge::XMin, Edge::YMin, Edge::XMax, Edge::YMax}) {
        EXPECT_EQ(closed.GetEdgeClosed(e), 1);
        EXPECT_EQ(open.GetEdgeClosed(e), 0);
    }
}

TEST(GR_BoundingBox, APointOnAnEdgeClosesItWhenClosedAndLeavesItWhenOpen) {
    GR_BoundingBox box;
    box.AddPointOpen({0, 0});
    box.AddPointOpen({4, 4});
    // Copied before the closed point arrives, so the open and the closed point on xmin = 0 start
    // from the same box with open edges.
    GR_BoundingBox viaOpen = box;
    viaOpen.AddPointOpen({0, 2});
    EXPECT_EQ(viaOpen, box);
    // The point has x = 0 but lies away from x = 4, so xmin closes while xmax stays open.
    box.AddPoint({0, 2});
    EXPECT_EQ(box.GetEdgeClosed(Edge::XMin), 1);
    EXPECT_EQ(box.GetEdgeClosed(Edge::XMax), 0);
    box.AddPointOpen({-1, 5});  // beyond xmin and ymax: both move and open
    EXPECT_EQ(box.GetXMin(), -1);
    EXPECT_EQ(box.GetYMax(), 5);
    // xmin was closed at 0 just before. An edge that moves takes the flag of the point that moved
    // it and does not keep its old one.
    EXPECT_EQ(box.GetEdgeClosed(Edge::XMin), 0);
    EXPECT_EQ(box.GetEdgeClosed(Edge::YMax), 0);
}

TEST(GR_BoundingBox, BoxesThatTouchIntersectOnlyWhereBothTouchingEdgesAreClosed) {
    struct Case { GR_BoundingBox a; GR_BoundingBox b; bool intersects; };
    const Case cases[] = {
        {unitBox(0), unitBox(1), true},                       // shared closed edge x = 1
        {unitBox(0, 1, 0), unitBox(1), false},                // a's xmax open
        {unitBox(0), unitBox(1, 0, 1), false},                // b's xmin open
        {unitBox(0), unitBox(0.5), true},                     // overlap
        {unitBox(0, 0, 0), unitBox(0.5, 0, 0), true},         // overlap, open edges
        {unitBox(0), unitBox(1.5), false},                    // apart
        {unitBox(0), GR_BoundingBox(), false},                // empty
        {GR_BoundingBox(), GR_BoundingBox(), false},
    };
    // Each pair is tried both ways round, because the answer must not depend on which box is
    // asked.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
        EXPECT_EQ(c.b.Intersects(c.a), c.intersects);
    }
}

TEST(GR_BoundingBox, APointOnAnOpenEdgeIsOutside) {
    struct Case { GR_BoundingBox box; GR_Point2d p; bool inside; };
    const Case cases[] = {
        {unitBox(0), {1, 0.5}, true},
        {unitBox(0, 1, 0), {1, 0.5}, false},
        {unitBox(0, 0, 1), {0, 0.5}, false},
        {unitBox(0, 0, 0), {0.5, 0.5}, true},
        {unitBox(0), {0, 1}, true},
        {unitBox(0), {1.0001, 0.5}, false},
        {GR_BoundingBox(), {0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.box.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

TEST(GR_BoundingBox, UnitingTakesTheOuterEdgeAndIgnoresAnEmptyBox) {
    const GR_BoundingBox a = unitBox(0);
    GR_BoundingBox u = a;
    u.Unite(GR_BoundingBox());
    EXPECT_EQ(u, a);
    GR_BoundingBox fromEmpty;
    fromEmpty.Unite(a);
    EXPECT_EQ(fromEmpty, a);

    // Same xmax value: a closed edge of the other wins, an open one does not.
    GR_BoundingBox closedWins = unitBox(0, 1, 0);
    closedWins.Unite(unitBox(0));
    EXPECT_EQ(closedWins.GetEdgeClosed(Edge::XMax), 1);
    GR_BoundingBox openLoses = unitBox(0);
    openLoses.Unite(unitBox(0, 1, 0));
    EXPECT_EQ(openLoses.GetEdgeClosed(Edge::XMax), 1);

    GR_BoundingBox grown = unitBox(0);
    // The other box spans x from 2 to 3 with xmax open. The result covers the gap between the
    // boxes, and xmax moves from 1 to 3 and becomes open, although it was closed before.
    grown.Unite(unitBox(2, 1, 0));
    EXPECT_EQ(grown.GetXMin(), 0);
    EXPECT_EQ(grown.GetXMax(), 3);
    EXPECT_EQ(grown.GetEdgeClosed(Edge::XMax), 0);
}

TEST(GR_BoundingBox, EnclosingHonoursEdgeFlags) {
    const GR_BoundingBox big(0, 0, 10, 10);
    struct Case { GR_BoundingBox outer; GR_BoundingBox inner; bool encloses; };
    const Case cases[] = {
        {big, big, true},
        {big, GR_BoundingBox(2, 2, 3, 3), true},
        {GR_BoundingBox(2, 2, 3, 3), big, false},
        {unitBox(0, 0, 1), unitBox(0), false},   // open edge cannot hold a closed one at the same value
        {unitBox(0), unitBox(0, 0, 1), true},
        {unitBox(0, 0, 1), unitBox(0, 0, 1), true},
        {big, GR_BoundingBox(), false},
        {GR_BoundingBox(), big, false},
    };
    // An empty box neither encloses nor is enclosed, so callers can't treat it as a subset of
    // every box.
    for (const Case& c : cases) EXPECT_EQ(c.outer.Encloses(c.inner), c.encloses);
}

TEST(GR_BoundingBox, DistanceIsZeroInsideAndMeasuredToEdgeOrCorner) {
    const GR_BoundingBox box(0, 0, 4, 2);
    EXPECT_EQ(box.GetDistanceSquared({1, 1}), 0.0);
    EXPECT_EQ(box.GetDistanceSquared({7, 1}), 9.0);
    // The point is 3 left of xmin and 4 above ymax, so the corner distance squared is 9 + 16.
    EXPECT_EQ(box.GetDistanceSquared({-3, 6}), 9.0 + 16.0);
    // An empty box also answers 0, so a zero distance alone doesn't show that the point is inside.
    EXPECT_EQ(GR_BoundingBox().GetDistanceSquared({5, 5}), 0.0);
}

TEST(GR_BoundingBox, InflateGrowsANonEmptyBoxByAPositiveDistanceOnly) {
    GR_BoundingBox box = unitBox(0, 0, 1);
    box.Inflate(2);
    EXPECT_EQ(box.GetMin(), GR_Point2d(-2, -2));
    EXPECT_EQ(box.GetMax(), GR_Point2d(3, 3));
    EXPECT_EQ(box.GetEdgeClosed(Edge::XMin), 0);
    GR_BoundingBox same = unitBox(0);
    same.Inflate(-1);
    EXPECT_EQ(same, unitBox(0));
    GR_BoundingBox empty;
    empty.Inflate(3);
    EXPECT_EQ(empty, GR_BoundingBox());
}

TEST(GR_BoundingBox, DistanceToMeasuresToTheEdgeLineBesideAndToTheCornerDiagonally) {
    const GR_BoundingBox box(0, 0, 4, 2);
    EXPECT_EQ(box.DistanceTo({2, 1}), 0.0);
    EXPECT_EQ(box.DistanceTo({7, 1}), 3.0);
    EXPECT_EQ(box.DistanceTo({2, -5}), 5.0);
    EXPECT_EQ(box.DistanceTo({7, 6}), 5.0);
    EXPECT_EQ(box.SquaredDistanceTo({7, 6}), 25.0);
    EXPECT_EQ(GR_BoundingBox().DistanceTo({7, 6}), 0.0);
}

TEST(GR_BoundingBox, FloatBoxRoundsTheBoundsAndIntegerRectGrowsOutward) {
    // The upper y bound is chosen to separate the two conversions. Near 3 a float can't hold the
    // extra 1e-10, so the float box ends at 3.0 and is slightly smaller than the original there.
    // The integer rectangle is taken from the double box, rounding minima down (-1.5 to -2) and
    // maxima up (2.25 to 3, and the y bound to 4).
    GR_BoundingBox box(0.1, -1.5, 2.25, 3.0000000001);
    const GR_BoundingBox rounded = box.ToFloatBox();
    EXPECT_EQ(rounded.GetXMin(), static_cast<double>(0.1F));
    EXPECT_EQ(rounded.GetYMax(), 3.0);
    EXPECT_FALSE(rounded.IsEmpty());
    const UT_IntRect rect = box.ToIntegerRect();
    EXPECT_EQ(rect.first, (UT_Point{0, -2}));
    EXPECT_EQ(rect.second, (UT_Point{3, 4}));
}
