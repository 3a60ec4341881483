/*
 * Checks strokes created from paths in a one-layer drawing: the directions in which they leave
 * their end points, which paths are refused, and how nearest points and path order are worked out.
 * The ring tests link stroke sides that leave the origin, using a head side that is updated as
 * sides are inserted and removed. The loading tests pass bytes through LoadBytes and then look at
 * the strokes and stored paths that remain.
 */
#include "DrawingTestSupport.h"

#include "geometry/GR_Bezier2d.h"

#include "persistence/DB_Exception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class VectorStrokeTest : public ::testing::Test {
protected:
    VectorStrokeTest() : layer(AddLayer(drawing)) { RegisterDrawingTestTypes(); }

    // A stroke leaving the origin at the angle (degrees), one unit long.
    GR_VectorStroke* Leaving(double degrees) {
        // The arc cosine of -1 is pi, so this turns degrees into radians.
        const double a = degrees * std::acos(-1.0) / 180.0;
        // Rounding to 1/1024 removes the tiny residue of cos and sin, so 90 degrees ends at
        // exactly (0, 1) and 180 at exactly (-1, 0).
        return layer.CreateStroke(LinePath({0, 0}, {std::round(std::cos(a) * 1024) / 1024, std::round(std::sin(a) * 1024) / 1024}));
    }

    // Must stay declared before layer: members are initialised in declaration order, and layer is
    // bound by calling AddLayer on this drawing.
    GR_VectorDrawingObj drawing;
    GR_Layer& layer;
};

TEST_F(VectorStrokeTest, TheStartTangentIsTheFirstNonZeroOneAndTheEndTangentPointsIntoTheStroke) {
    GR_ColoredBezierPath2d path;
    GR_Bezier2d point(3, 1, 1);  // a cubic piece that stays at (0, 0)
    path.AppendSegment(point);
    path.AppendLine({0, 0}, {4, 0});
    path.AppendLine({4, 0}, {4, 2});
    GR_VectorStroke* stroke = layer.CreateStroke(path);
    ASSERT_NE(stroke, nullptr);
    // The piece resting at (0, 0) has no direction, so the first line supplies it: (4, 0) - (0,
    // 0). The end direction looks backwards from the last point: (4, 0) - (4, 2) = (0, -2).
    EXPECT_EQ(stroke->GetStartDirection(), GR_Point2d(4, 0));
    EXPECT_EQ(stroke->GetEndDirection(), GR_Point2d(0, -2));
    EXPECT_FALSE(stroke->IsDegenerate());
    EXPECT_EQ(stroke->GetFlags(), GR_VectorStroke::kMadeFromPath);
}

TEST_F(VectorStrokeTest, DegenerateStrokesAreSetAsideOnLoad) {
    // The first record's two points coincide, the second is a real line, and the third carries a
    // number instead of points. One stroke and one stored path are left after loading.
    const Bytes records = ByteWriter()
                              .PlainAttributes().U8(0).Polyline({{1, 1}, {1, 1}})
                              .PlainAttributes().U8(0).Polyline({{0, 0}, {2, 0}})
                              .PlainAttributes().U8(1).I32(1)
                              .Get();
    const Bytes bytes = ByteWriter().U8(0).U8(1).I32(1).I32(1).I32(2).U8(1).I16(0).I32(3).Append(records).I32(0).U8(0).I32(0).Get();
    GR_VectorDrawingObj loaded;
    EXPECT_EQ(LoadBytes(loaded, bytes), 0U);
    ASSERT_EQ(loaded.GetLayerAt(0)->GetStrokeCount(), 1);
    EXPECT_EQ(loaded.GetStoredPathCount(), 1U);
}

TEST_F(VectorStrokeTest, AStrokeIsNeverMadeFromAPathItsRecordCannotHold) {
    GR_ColoredBezierPath2d longest;
    for (int i = 0; i < 65535; ++i) ASSERT_TRUE(longest.AddPoint({static_cast<double>(i), 0.0}, true));
    // The path itself accepts a 65536th point; it is CreateStroke that refuses it. 65535 points is
    // the longest path that still becomes a stroke.
    GR_ColoredBezierPath2d tooLong = longest;
    ASSERT_TRUE(tooLong.AddPoint({65535.0, 0.0}, true));
    EXPECT_EQ(layer.CreateStroke(tooLong), nullptr);
    // A refused path leaves nothing behind, neither a stroke in the layer nor a path in the
    // drawing's store.
    EXPECT_EQ(layer.GetStrokeCount(), 0);
    EXPECT_EQ(drawing.GetStoredPathCount(), 0U);
    GR_ColoredBezierPath2d noEndAnchor = LinePath({0, 0}, {1, 0});
    (void)noEndAnchor.AddPoint({2, 0}, false);
    EXPECT_EQ(layer.CreateStroke(noEndAnchor), nullptr);

    ASSERT_NE(layer.CreateStroke(longest), nullptr);
    GR_VectorDrawingObj loaded;  // the longest one is stored and read back
    EXPECT_EQ(LoadBytes(loaded, StoreBytes(drawing)), 0U);
    EXPECT_EQ(loaded.GetLayerAt(0)->GetStroke(0)->GetPath().GetPointCount(), 65535);
}

TEST_F(VectorStrokeTest, RemovingTheHeadOfARingMakesTheSmallerNeighbourTheHead) {
    GR_VectorStroke* right = Leaving(0);
    GR_VectorStroke* up = Leaving(90);
    GR_VectorStroke* left = Leaving(180);
    GR_StrokeSide head;
    // The result tells whether the inserted side became the head: up enters an empty ring (true),
    // left orders after up (false), right at 0 degrees orders before both (true).
    EXPECT_TRUE(head.InsertIntoRing(up, 0));
    EXPECT_FALSE(head.InsertIntoRing(left, 0));
    EXPECT_TRUE(head.InsertIntoRing(right, 0));
    EXPECT_EQ(head, GR_StrokeSide(right, 0));
    EXPECT_EQ(head.GetCycleLength(), 3);
    EXPECT_EQ(head.GetNext(), GR_StrokeSide(up, 0));
    EXPECT_EQ(GR_StrokeSide(left, 0).GetNext(), head);  // the ring wraps at the head
    EXPECT_EQ(head.GetPrevious(), GR_StrokeSide(left, 0));

    head.RemoveFromRing(right, 0);
    EXPECT_EQ(head, GR_StrokeSide(up, 0));  // up (90) orders before left (180)
    EXPECT_TRUE(right->GetLink(0).IsClear());
    EXPECT_EQ(head.GetCycleLength(), 2);
    // Removing a side that is not the head leaves the head as it is; removing the last side clears
    // it.
    head.RemoveFromRing(left, 0);
    EXPECT_EQ(head, GR_StrokeSide(up, 0));
    head.RemoveFromRing(up, 0);
    EXPECT_TRUE(head.IsClear());
}

TEST_F(VectorStrokeTest, EqualDirectionsOrderBySideThenBySerial) {
    // All four sides leave the origin along +x, so the angle cannot separate them and the
    // tie-breaks decide. The full order is a, b, d, c.
    GR_VectorStroke* first = layer.CreateStroke(LinePath({0, 0}, {1, 0}));
    GR_VectorStroke* second = layer.CreateStroke(LinePath({0, 0}, {2, 0}));
    GR_VectorStroke* backward = layer.CreateStroke(LinePath({3, 0}, {0, 0}));  // its end leaves along +x too
    GR_VectorStroke* backward2 = layer.CreateStroke(LinePath({5, 0}, {0, 0}));
    ASSERT_LT(first->GetSerial(), second->GetSerial());
    const GR_StrokeSide a(first, 0), b(second, 0), c(backward, 1), d(backward2, 1);
    EXPECT_TRUE(GR_StrokeSide::LessByDeparture(a, b));
    EXPECT_FALSE(GR_StrokeSide::LessByDeparture(b, a));
    EXPECT_TRUE(GR_StrokeSide::LessByDeparture(b, c));  // side 0 before side 1
    EXPECT_TRUE(GR_StrokeSide::LessByDeparture(d, c));  // sides 1 by descending serial
    // A side is not less than itself, as a strict ordering requires.
    EXPECT_FALSE(GR_StrokeSide::LessByDeparture(a, a));

    GR_StrokeSide head;
    // Inserted out of order on purpose: the ring must still read a, b, c from the head.
    EXPECT_TRUE(head.InsertIntoRing(second, 0));
    EXPECT_FALSE(head.InsertIntoRing(backward, 1));
    EXPECT_TRUE(head.InsertIntoRing(first, 0));
    EXPECT_EQ(head, a);
    EXPECT_EQ(head.GetNext(), b);
    EXPECT_EQ(b.GetNext(), c);
}

TEST_F(VectorStrokeTest, NearestPointSearchHonoursTheLimit) {
    GR_VectorStroke* stroke = layer.CreateStroke(LinePath({0, 0}, {10, 0}));
    // The limit is a squared distance. The point lies 2 from the line, so 4 exceeds a limit of 1
    // but fits within 9, and a hit lowers the limit to the 4 it found.
    double limit = 1.0;
    double t = -1;
    EXPECT_FALSE(stroke->FindNearestPoint({5, 2}, limit, t));
    limit = 9.0;
    EXPECT_TRUE(stroke->FindNearestPoint({5, 2}, limit, t));
    EXPECT_NEAR(limit, 4.0, 1e-9);
    EXPECT_NEAR(t, 0.5, 1e-6);
}

TEST_F(VectorStrokeTest, LessByPathIsFalseForStrokesSharingAPath) {
    // a and b come from equal paths, so neither the separate calls nor the separate strokes may
    // make one order before the other.
    GR_VectorStroke* a = layer.CreateStroke(LinePath({0, 0}, {1, 0}));
    GR_VectorStroke* b = layer.CreateStroke(LinePath({0, 0}, {1, 0}));
    GR_VectorStroke* c = layer.CreateStroke(LinePath({0, 0}, {2, 0}));
    EXPECT_FALSE(GR_VectorStroke::LessByPath(*a, *b));
    EXPECT_TRUE(GR_VectorStroke::LessByPath(*a, *c));
    EXPECT_FALSE(GR_VectorStroke::LessByPath(*c, *a));
}

}  // namespace
