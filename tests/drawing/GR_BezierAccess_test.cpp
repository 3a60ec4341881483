/*
 * Exercises a cursor over the segments of a stroke's Bezier path: where it stands, which handle it
 * sees, how it turns round an anchor and how cursors sort. A cursor is a stroke side plus a
 * segment index; side 0 stands on the start of the segment and side 1 on its end. The fixture
 * holds one drawing with one layer and a stroke of three segments, and tests that need shared end
 * points or foreign strokes add more to it. The last test feeds random cursors to a template that
 * compares each ordering with the equality it has to agree with.
 */
#include "DrawingTestSupport.h"

#include "drawing/GR_BezierAccess.h"

#include "geometry/GR_Bezier2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

// A path from (point, anchor) pairs.
GR_ColoredBezierPath2d MakePath(std::initializer_list<std::pair<GR_Point2d, bool>> points) {
    GR_ColoredBezierPath2d path;
    // A refused point fails the test without stopping it, so the path returned here can be shorter
    // than the list.
    for (const auto& [p, anchor] : points) EXPECT_TRUE(path.AddPoint(p, anchor));
    return path;
}

// The comparison tolerates a few units in the last place, unlike the plain == used by the point
// ordering test below.
void ExpectPoint(GR_Point2d actual, GR_Point2d expected) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
}

// Member initialisers run before the constructor body, so the layer already exists when the stroke
// is created in it. The types are registered before that first stroke.
class BezierAccessTest : public ::testing::Test {
protected:
    BezierAccessTest() {
        RegisterDrawingTestTypes();
        // A cubic (points 0 to 3), a line (3 to 4) and a quadratic (4 to 6).
        threeSegments = layer.CreateStroke(MakePath({{{0, 0}, true},
                                                    {{10, 20}, false},
                                                    {{30, 20}, false},
                                                    {{40, 0}, true},
                                                    {{60, 0}, true},
                                                    {{70, 30}, false},
                                                    {{80, 0}, true}}));
    }

    GR_VectorDrawingObj drawing;
    // Bound to a layer inside `drawing`, so `drawing` has to stay declared above it.
    GR_Layer& layer = AddLayer(drawing);
    GR_VectorStroke* threeSegments = nullptr;
};

TEST_F(BezierAccessTest, ACursorFromASideStandsOnThatEndOfThePath) {
    ASSERT_NE(threeSegments, nullptr);
    const GR_BezierAccess forward = GR_BezierAccessFromSide({threeSegments, 0});
    EXPECT_EQ(forward.GetIndex(), 0U);
    EXPECT_FALSE(forward.IsBackward());
    EXPECT_TRUE(forward.IsAtSideStart());
    ExpectPoint(forward.GetPoint(), {0, 0});
    const GR_BezierAccess backward = GR_BezierAccessFromSide({threeSegments, 1});
    // Side 1 enters from the far end: with three segments that is index 2, standing on the last
    // point, (80, 0).
    EXPECT_EQ(backward.GetIndex(), 2U);
    EXPECT_TRUE(backward.IsBackward());
    EXPECT_TRUE(backward.IsAtSideStart());
    ExpectPoint(backward.GetPoint(), {80, 0});

    EXPECT_EQ(forward.GetSegmentCount(), 3U);
    EXPECT_EQ(forward.GetLayer(), &layer);
    // A default cursor refers to no stroke, yet both queries must still answer, with null and
    // zero.
    EXPECT_EQ(GR_BezierAccess().GetLayer(), nullptr);
    EXPECT_EQ(GR_BezierAccess().GetSegmentCount(), 0U);

    // Reversing keeps the segment and moves to its other end.
    const GR_BezierAccess reversed = forward.GetReversed();
    EXPECT_EQ(reversed.GetIndex(), 0U);
    EXPECT_TRUE(reversed.IsBackward());
    EXPECT_TRUE(reversed.IsSameSegment(forward));
    EXPECT_NE(reversed, forward);
    // The cubic runs from (0, 0) to (40, 0). Reversed, the cursor stands on (40, 0), an inner
    // anchor, which is why it is no longer at a side start.
    ExpectPoint(reversed.GetPoint(), {40, 0});
    EXPECT_FALSE(reversed.IsAtSideStart());
    EXPECT_EQ(reversed.GetReversed(), forward);
}

TEST_F(BezierAccessTest, HandlePointsAndSegmentsFollowTheTable) {
    struct Case {
        int side;
        std::uint32_t index;
        unsigned degree;
        GR_Point2d anchor;
        GR_Point2d handle;
    };
    // The index counts from the start of the path for both sides, so {1, 0} is the first segment
    // seen from its end and not the last segment.
    const std::vector<Case> cases = {
        {0, 0, 3, {0, 0}, {10, 20}},   // cubic, forward: P1
        {1, 0, 3, {40, 0}, {30, 20}},  // cubic, backward: P2
        {0, 1, 1, {40, 0}, {40, 0}},   // a line's handle is its own anchor
        {1, 1, 1, {60, 0}, {60, 0}},
        {0, 2, 2, {60, 0}, {70, 30}},  // quadratic: P1 both ways
        {1, 2, 2, {80, 0}, {70, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " index " << c.index);
        const GR_BezierAccess cursor({threeSegments, c.side}, c.index);
        EXPECT_EQ(cursor.GetSegmentDegree(), c.degree);
        ExpectPoint(cursor.GetPoint(), c.anchor);
        ExpectPoint(cursor.GetHandlePoint(), c.handle);
        GR_Bezier2d curve;
        cursor.GetSegment(curve);
        EXPECT_EQ(curve.GetDegree(), c.degree);
        // GetSegment returns the curve in path direction whichever way the cursor faces. A cursor
        // on side 1 therefore finds its own anchor at the curve's end.
        ExpectPoint(c.side == 0 ? curve.GetStartPoint() : curve.GetEndPoint(), c.anchor);
    }
}

TEST_F(BezierAccessTest, WalkingAtAnInnerAnchorTurnsOntoTheNeighbouringSegment) {
    struct Case {
        int side;
        std::uint32_t index;
        int nextSide;
        std::uint32_t nextIndex;
    };
    // Side 0 of segment 2 stands on (60, 0), where segment 1 ends, so the neighbour is side 1 of
    // segment 1. The second row is the same turn taken back, and the last two rows do this at (40,
    // 0).
    const std::vector<Case> cases = {
        {0, 2, 1, 1},
        {1, 1, 0, 2},
        {0, 1, 1, 0},
        {1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " index " << c.index);
        const GR_BezierAccess cursor({threeSegments, c.side}, c.index);
        EXPECT_FALSE(cursor.IsAtSideStart());
        EXPECT_EQ(cursor.GetAnchorValence(), 2);
        const GR_BezierAccess next = cursor.GetNextAtAnchor();
        EXPECT_EQ(next, GR_BezierAccess({threeSegments, c.nextSide}, c.nextIndex));
        ExpectPoint(next.GetPoint(), cursor.GetPoint());
        // With only two cursors at an inner anchor, one more step returns to the first, and next
        // and previous are the same cursor.
        EXPECT_EQ(next.GetNextAtAnchor(), cursor);
        EXPECT_EQ(cursor.GetPreviousAtAnchor(), next);
    }
}

TEST_F(BezierAccessTest, AtAStrokeEndTheWalkFollowsTheVertexRing) {
    // Three strokes leave (100, 100); the second has two segments.
    GR_VectorStroke* a = layer.CreateStroke(LinePath({100, 100}, {200, 100}));
    // This stroke runs towards the shared point, so it meets the ring with side 1 while the other
    // two meet it with side 0.
    GR_VectorStroke* b = layer.CreateStroke(MakePath({{{150, 150}, true}, {{120, 160}, true}, {{100, 100}, true}}));
    GR_VectorStroke* c = layer.CreateStroke(LinePath({100, 100}, {100, 0}));
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);

    const std::vector<GR_BezierAccess> ends = {GR_BezierAccessFromSide({a, 0}), GR_BezierAccessFromSide({b, 1}),
                                               GR_BezierAccessFromSide({c, 0})};
    // Side 1 of a stroke with two segments starts on index 1.
    EXPECT_EQ(ends[1].GetIndex(), 1U);
    for (const GR_BezierAccess& end : ends) {
        EXPECT_TRUE(end.IsAtSideStart());
        EXPECT_EQ(end.GetAnchorValence(), 3);
        std::vector<GR_BezierAccess> met;
        GR_BezierAccess at = end;
        // A valence of 3 means three steps close the ring. The walk is started from each of the
        // three ends, so the result may not depend on the entry point.
        for (int step = 0; step < 3; ++step) {
            ExpectPoint(at.GetPoint(), {100, 100});
            met.push_back(at);
            const GR_BezierAccess next = at.GetNextAtAnchor();
            // Next and previous must undo each other at each step; in a ring of three they are
            // different cursors, so a swapped direction would show here.
            EXPECT_EQ(next.GetPreviousAtAnchor(), at);
            at = next;
        }
        EXPECT_EQ(at, end);  // back after three steps, having met every end once
        // Only membership is compared, so the order in which the strokes follow each other round
        // the vertex is left open.
        EXPECT_TRUE(std::is_permutation(met.begin(), met.end(), ends.begin()));
    }
    // The inner anchor of the second stroke joins its two segments only.
    EXPECT_EQ(GR_BezierAccess({b, 0}, 1).GetAnchorValence(), 2);
    // A free end is a ring of one: the walk stays on it.
    const GR_BezierAccess free = GR_BezierAccessFromSide({a, 1});
    EXPECT_EQ(free.GetAnchorValence(), 1);
    EXPECT_EQ(free.GetNextAtAnchor(), free);
    EXPECT_EQ(free.GetPreviousAtAnchor(), free);
}

TEST_F(BezierAccessTest, EqualityAndSameSegmentOrStroke) {
    GR_VectorStroke* other = layer.CreateStroke(LinePath({0, 50}, {10, 50}));
    const GR_BezierAccess at({threeSegments, 0}, 1);
    EXPECT_EQ(at, GR_BezierAccess({threeSegments, 0}, 1));
    // Same segment ignores the side: these two cursors stand on opposite ends of the line. Plain
    // equality needs stroke, side and index to match.
    EXPECT_TRUE(at.IsSameSegment(GR_BezierAccess({threeSegments, 1}, 1)));
    EXPECT_FALSE(at.IsSameSegment(GR_BezierAccess({threeSegments, 0}, 2)));
    EXPECT_TRUE(at.IsSameStroke(GR_BezierAccess({threeSegments, 1}, 2)));
    EXPECT_FALSE(at.IsSameStroke(GR_BezierAccess({other, 0}, 1)));
    // An index has meaning only together with its stroke, so an equal index on another stroke is a
    // different segment.
    EXPECT_FALSE(at.IsSameSegment(GR_BezierAccess({other, 0}, 1)));
    EXPECT_NE(at, GR_BezierAccess({other, 0}, 1));
}

// Checks that `less` is a strict weak order on the values and that sorting by it lets a
// binary search find every value, with the equivalence classes matching `same`.
template <class Less, class Same>
void ExpectStrictWeakOrder(std::vector<GR_BezierAccess> values, Less less, Same same) {
    // Two values are equivalent when neither sorts before the other. This is the only notion of
    // equality that the sorted algorithms below use.
    const auto equivalent = [&](const GR_BezierAccess& a, const GR_BezierAccess& b) { return !less(a, b) && !less(b, a); };
    // Pairs and triples are tried exhaustively, duplicates included, so the cost grows with the
    // cube of the size: 24 values give 13,824 triples.
    for (const GR_BezierAccess& a : values) {
        EXPECT_FALSE(less(a, a));
        for (const GR_BezierAccess& b : values) {
            if (less(a, b)) {
                EXPECT_FALSE(less(b, a));
            }
            EXPECT_EQ(equivalent(a, b), same(a, b));
            for (const GR_BezierAccess& c : values) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c));
                }
                // Transitivity of `less` alone is not enough; equivalence must be transitive too,
                // or equal elements would not form one block after sorting.
                if (equivalent(a, b) && equivalent(b, c)) {
                    EXPECT_TRUE(equivalent(a, c));
                }
            }
        }
    }
    // Works on the function's own copy, so the caller can hand the same set to several orderings.
    std::sort(values.begin(), values.end(), less);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end(), less));
    for (const GR_BezierAccess& v : values) {
        EXPECT_TRUE(std::binary_search(values.begin(), values.end(), v, less));
        const auto range = std::equal_range(values.begin(), values.end(), v, less);
        // The block of equivalent values must hold as many elements as `same` counts. Under the
        // segment ordering, for example, both sides of one segment fall into one block.
        EXPECT_EQ(range.second - range.first, std::count_if(values.begin(), values.end(),
                                                            [&](const GR_BezierAccess& w) { return same(v, w); }));
    }
}

TEST_F(BezierAccessTest, TheOrdersAreStrictWeakOrdersOnRandomSets) {
    // Strokes in this layer share their end points (0, y) and (10, y) with those in the other one,
    // so the point ordering has to tell layers apart as well as coordinates.
    GR_Layer& upper = AddLayer(drawing);
    std::vector<GR_VectorStroke*> strokes = {threeSegments};
    for (int i = 0; i < 3; ++i) {
        const double y = 200.0 + 10.0 * i;
        strokes.push_back(layer.CreateStroke(MakePath({{{0, y}, true}, {{5, y + 3}, true}, {{10, y}, true}})));
        strokes.push_back(upper.CreateStroke(MakePath({{{0, y}, true}, {{5, y - 3}, true}, {{10, y}, true}})));
    }
    ASSERT_EQ(std::count(strokes.begin(), strokes.end(), nullptr), 0);

    // The fixed seed gives the same sets on each run, so a failure can be repeated.
    std::mt19937 random(48);
    for (int round = 0; round < 4; ++round) {
        std::vector<GR_BezierAccess> values;
        // The seven strokes offer 30 different cursors: 6 on the first stroke and 4 on each of the
        // other six. Drawing 24 with replacement makes repeated values likely, which the
        // equivalence checks need.
        for (int i = 0; i < 24; ++i) {
            GR_VectorStroke* stroke = strokes[random() % strokes.size()];
            // The modulus keeps the index inside the chosen stroke, whose segment count is 3 or 2.
            const auto index = static_cast<std::uint32_t>(random() % stroke->GetPath().GetSegmentCount());
            values.emplace_back(GR_StrokeSide(stroke, static_cast<std::int32_t>(random() % 2)), index);
        }
        ExpectStrictWeakOrder(values, std::less<GR_BezierAccess>(),
                              [](const GR_BezierAccess& a, const GR_BezierAccess& b) { return a == b; });
        ExpectStrictWeakOrder(values, GR_BezierAccess::LessBySegment(),
                              [](const GR_BezierAccess& a, const GR_BezierAccess& b) { return a.IsSameSegment(b); });
        // Cursors meeting at an inner anchor, such as side 1 of segment 0 and side 0 of segment 1,
        // count as the same here although they are unequal and on different segments.
        ExpectStrictWeakOrder(values, GR_BezierAccess::LessByPoint(), [](const GR_BezierAccess& a, const GR_BezierAccess& b) {
            const GR_Point2d p = a.GetPoint();
            const GR_Point2d q = b.GetPoint();
            return a.GetLayer() == b.GetLayer() && p.x == q.x && p.y == q.y;
        });
    }
}

}  // namespace
