/*
 * Checks how a layer turns its strokes into rings of stroke ends at shared points, contours made
 * of stroke sides, and components that nest in one another. The tests add or remove strokes and
 * then query the layer; the first query after a change brings the topology up to date, so a
 * separate build call is seldom needed. Contours and components are looked up again after a
 * change, because an update may replace those objects. The last tests reach the same state by two
 * routes, partial update against rebuild and batch against one by one, and compare descriptions
 * made of serials and list positions instead of addresses.
 */
#include "DrawingTestSupport.h"

#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"

#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_PointOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

// A layer's list as a vector, for comparing whole lists.
template <class T>
std::vector<T*> Listed(std::span<T* const> list) {
    // std::span has no equality operator, so the pointers are copied out. Two lists are then equal
    // when they hold the same objects in the same order.
    return {list.begin(), list.end()};
}

// GoogleTest builds a new fixture for each test, so every test starts with a drawing that has one
// layer without strokes.
class LayerTopologyTest : public ::testing::Test {
protected:
    LayerTopologyTest() : layer(AddLayer(drawing)) { RegisterDrawingTestTypes(); }

    GR_VectorStroke* Line(GR_Point2d a, GR_Point2d b) { return layer.CreateStroke(LinePath(a, b)); }

    // Four strokes round the square, counter-clockwise.
    std::vector<GR_VectorStroke*> Square(double x0, double y0, double size) {
        // The modulo closes the figure: the last stroke runs from p[3] back to p[0]. Tests rely on
        // the order bottom, right, top, left, so index 0 is the lower edge and index 3 the left
        // edge.
        const GR_Point2d p[4] = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
        std::vector<GR_VectorStroke*> strokes;
        for (int i = 0; i < 4; ++i) strokes.push_back(Line(p[i], p[(i + 1) % 4]));
        return strokes;
    }

    static std::vector<GR_StrokeSide> Sides(const GR_Contour* contour) { return contour->GetSides(); }

    // The drawing must stay declared before the layer reference. Members are initialised in
    // declaration order, and AddLayer(drawing) needs a constructed drawing.
    GR_VectorDrawingObj drawing;
    GR_Layer& layer;
};

// Walking the strokes counter-clockwise keeps the region on the left, so the inner contour
// consists of sides 0 and the outer one of sides 1. The layer lists the outer contour first.
TEST_F(LayerTopologyTest, ACounterClockwiseSquareHasTheLeftSidesInsideAndTheRightSidesOutside) {
    const std::vector<GR_VectorStroke*> square = Square(0, 0, 4);
    ASSERT_EQ(layer.GetComponents().size(), 1U);
    const GR_Component* component = layer.GetComponents().front();
    ASSERT_EQ(component->GetInnerContours().size(), 1U);
    const GR_Contour* inner = component->GetInnerContours().front();
    const GR_Contour* outer = component->GetOuterContour();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(Listed(layer.GetContours()), (std::vector<GR_Contour*>{const_cast<GR_Contour*>(outer), const_cast<GR_Contour*>(inner)}));
    for (const GR_StrokeSide& s : Sides(inner)) EXPECT_EQ(s.GetSide(), 0);
    for (const GR_StrokeSide& s : Sides(outer)) EXPECT_EQ(s.GetSide(), 1);
    EXPECT_EQ(Sides(inner).size(), 4U);
    EXPECT_EQ(Sides(outer).size(), 4U);
    EXPECT_TRUE(outer->IsOuterContour());
    EXPECT_EQ(layer.FindContourAt({2, 2}), inner);
    // The unbounded area round the square belongs to no contour in a point query: the outer
    // contour exists, but is not returned for a point outside.
    EXPECT_EQ(layer.FindContourAt({5, 2}), nullptr);
    EXPECT_EQ(layer.FindContourOfSide({square[2], 1}), outer);
    EXPECT_EQ(layer.FindComponentOfStroke(square[3]), component);
    EXPECT_EQ(Listed(layer.GetTopLevelComponents()), (std::vector<GR_Component*>{const_cast<GR_Component*>(component)}));
    // Side 0 stands for the start end of a stroke and side 1 for its final end. At (0, 0) the
    // start of square[0] meets the end of square[3], which makes a ring of two; the four corners
    // give four vertices.
    EXPECT_EQ(GR_StrokeSide(square[0], 0).GetRingSize(), 2);
    EXPECT_EQ(layer.GetVertexCount(), 4);
}

// With both ends free, the contour runs out along one side of the stroke and back along the other.
// Both sides therefore fall into a single contour that encloses nothing.
TEST_F(LayerTopologyTest, AStrokeWithTwoFreeEndsIsOneOuterContourAndNothingFillable) {
    GR_VectorStroke* stroke = Line({0, 0}, {3, 1});
    ASSERT_EQ(layer.GetComponents().size(), 1U);
    const GR_Component* component = layer.GetComponents().front();
    ASSERT_NE(component->GetOuterContour(), nullptr);
    EXPECT_TRUE(component->GetInnerContours().empty());
    const std::vector<GR_StrokeSide> sides = Sides(component->GetOuterContour());
    EXPECT_EQ(sides, (std::vector<GR_StrokeSide>{{stroke, 0}, {stroke, 1}}));
    EXPECT_EQ(layer.FindContourAt({1.5, 0.5}), nullptr);
    // The only contour here is the outer one. Giving it a colour must not enlarge the filled box,
    // which stays empty without a coloured inner contour.
    layer.GetContours().front()->SetFillColor(GR_Color::CreateFromId(UT_UniqueId(7)).Get());
    EXPECT_TRUE(layer.GetFilledBoundingBox().IsEmpty());
}

TEST_F(LayerTopologyTest, ASquareInsideASquareNestsInItsInnerContour) {
    (void)Square(0, 0, 10);
    (void)Square(3, 3, 2);
    const std::span<GR_Component* const> components = layer.GetComponents();
    ASSERT_EQ(components.size(), 2U);
    const GR_Component* big = components[0];
    const GR_Component* small = components[1];
    ASSERT_EQ(layer.GetTopLevelComponents().size(), 1U);
    EXPECT_EQ(layer.GetTopLevelComponents().front(), big);
    ASSERT_EQ(big->GetInnerContours().size(), 1U);
    EXPECT_EQ(small->GetContainer(), big->GetInnerContours().front());
    EXPECT_EQ(big->GetInnerContours().front()->GetNestedComponents(),
              (std::vector<GR_Component*>{const_cast<GR_Component*>(small)}));
    // Contours are listed component by component, with the outer contour before the inner one, and
    // the containing component before the nested one.
    const std::vector<GR_Contour*> expected = {big->GetOuterContour(), big->GetInnerContours().front(),
                                               small->GetOuterContour(), small->GetInnerContours().front()};
    EXPECT_EQ(Listed(layer.GetContours()), expected);
    EXPECT_EQ(layer.FindContourAt({4, 4}), small->GetInnerContours().front());
    EXPECT_EQ(layer.FindContourAt({1, 1}), big->GetInnerContours().front());

    std::set<GR_VectorStroke*> strokes;
    big->GetInnerContours().front()->CollectStrokesWithNested(strokes);
    // Four strokes of the large square plus four of the nested one. The set is cleared before the
    // next call so that the count of 4 comes from the contour's own strokes alone.
    EXPECT_EQ(strokes.size(), 8U);
    strokes.clear();
    big->GetInnerContours().front()->CollectOwnStrokes(strokes);
    EXPECT_EQ(strokes.size(), 4U);
}

// The three strokes leave the origin at 0, 90 and 180 degrees. The head is the end with the
// smallest angle, GetNext goes to the next larger one, and the largest wraps round to the head.
TEST_F(LayerTopologyTest, RingsTurnCounterClockwiseAndWrapAtTheHead) {
    GR_VectorStroke* east = Line({0, 0}, {1, 0});
    GR_VectorStroke* north = Line({0, 0}, {0, 1});
    GR_VectorStroke* west = Line({0, 0}, {-1, 0});
    const GR_StrokeSide head = layer.GetVertex({0, 0});
    EXPECT_EQ(head, GR_StrokeSide(east, 0));
    EXPECT_EQ(GR_StrokeSide(east, 0).GetNext(), GR_StrokeSide(north, 0));
    EXPECT_EQ(GR_StrokeSide(west, 0).GetNext(), GR_StrokeSide(east, 0));
    EXPECT_EQ(GR_StrokeSide(east, 0).GetPrevious(), GR_StrokeSide(west, 0));

    // Removal hands ownership to the caller. Taking out the head moves the head on to the north
    // stroke and closes the ring round the gap. No other end lies at (1, 0), so that vertex
    // disappears and its lookup gives a default side.
    const std::unique_ptr<GR_VectorStroke> removed = layer.RemoveStroke(east);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(layer.GetVertex({0, 0}), GR_StrokeSide(north, 0));
    EXPECT_EQ(layer.GetVertex({1, 0}), GR_StrokeSide());
    EXPECT_EQ(GR_StrokeSide(west, 0).GetNext(), GR_StrokeSide(north, 0));
}

// Direction cannot order ends that lie on top of each other, so the serial decides. The order is
// reversed at the far end: a comes first at (0, 0), b at (4, 0). Both fit the picture of b lying
// just to the left of a, which keeps the region between them consistent at its two ends.
TEST_F(LayerTopologyTest, CoincidentStrokesOrderBySideThenIdentityAndBoundAZeroAreaContour) {
    GR_VectorStroke* a = Line({0, 0}, {4, 0});
    GR_VectorStroke* b = Line({0, 0}, {4, 0});
    ASSERT_LT(a->GetSerial(), b->GetSerial());
    EXPECT_EQ(layer.GetVertex({0, 0}), GR_StrokeSide(a, 0));
    EXPECT_EQ(GR_StrokeSide(a, 0).GetNext(), GR_StrokeSide(b, 0));
    EXPECT_EQ(layer.GetVertex({4, 0}), GR_StrokeSide(b, 1));
    EXPECT_EQ(GR_StrokeSide(b, 1).GetNext(), GR_StrokeSide(a, 1));
    EXPECT_EQ(layer.FindStrokeWithSamePath(b), a);

    ASSERT_EQ(layer.GetComponents().size(), 1U);
    const GR_Component* component = layer.GetComponents().front();
    ASSERT_EQ(component->GetInnerContours().size(), 1U);
    const GR_BoundingBox box = component->GetInnerContours().front()->GetBoundingBox();
    // The region between the two strokes is still an inner contour, but it has no height, so no
    // point query can land in it, not even one on the line itself.
    EXPECT_EQ(box.GetHeight(), 0.0);
    EXPECT_EQ(layer.FindContourAt({2, 0}), nullptr);
}

// The angles behave as in the range above -180 up to and including 180 degrees: {0, -1} counts as
// -90 and comes before {-1, 0} at 180, which in turn comes after {1, 0} at 0. Ring heads depend on
// where this range starts.
TEST_F(LayerTopologyTest, AngleComparisonsFollowThePolarAngle) {
    EXPECT_FALSE(GR_CompareAngles({-1, 0}, {1, 0}));
    EXPECT_TRUE(GR_CompareAngles({0, -1}, {-1, 0}));
    EXPECT_TRUE(GR_CompareAngles({1, 0}, {0, 1}));
    // The middle argument is the one tested, going counter-clockwise from the first to the last:
    // 90 lies between 0 and 180, but 180 does not lie between 0 and 90. A zero vector has no
    // direction and is never between, while a direction equal to the first one counts as between.
    EXPECT_TRUE(GR_IsAngleBetween({1, 0}, {0, 1}, {-1, 0}));
    EXPECT_FALSE(GR_IsAngleBetween({1, 0}, {-1, 0}, {0, 1}));
    EXPECT_FALSE(GR_IsAngleBetween({1, 0}, {0, 0}, {0, 1}));
    EXPECT_TRUE(GR_IsAngleBetween({1, 0}, {1, 0}, {-1, 0}));
}

TEST_F(LayerTopologyTest, ContainmentCountsCrossingsByTheWindingOrTheEvenOddRule) {
    // A square traced twice in one stroke: its region is crossed twice by every ray.
    GR_ColoredBezierPath2d twice;
    const GR_Point2d p[4] = {{10, 0}, {14, 0}, {14, 4}, {10, 4}};
    // Eight lines over four corners go round twice, so i = 4 starts again at p[0] and the stroke
    // ends where it began.
    for (int i = 0; i < 8; ++i) twice.AppendLine(p[i % 4], p[(i + 1) % 4]);
    ASSERT_NE(layer.CreateStroke(twice), nullptr);
    (void)Square(0, 0, 4);

    const GR_Contour* once = layer.FindContourAt({2, 2});
    const GR_Contour* doubled = layer.FindContourAt({12, 2});
    ASSERT_NE(once, nullptr);
    ASSERT_NE(doubled, nullptr);
    struct Case {
        const GR_Contour* contour;
        GR_Point2d point;
        bool winding;
        bool inside;
    };
    // Inside the doubled square the boundary winds round the point twice. Two is not zero, so the
    // winding rule says inside; two is even, so the even-odd rule says outside. Points on an edge
    // or a corner, such as {4, 2}, {2, 0} and {0, 0}, count as outside.
    const Case cases[] = {
        {once, {2, 2}, true, true},     {once, {2, 2}, false, true},      {doubled, {12, 2}, true, true},
        {doubled, {12, 2}, false, false}, {once, {4, 2}, true, false},     {once, {2, 0}, false, false},
        {once, {0, 0}, true, false},    {once, {5, 2}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " winding " << c.winding);
        EXPECT_EQ(c.contour->Contains(c.point, c.winding), c.inside);
    }
    double crossing = 0;
    EXPECT_TRUE(once->ContainsPoint({1, 2}, true, &crossing));
    // The value handed back is a coordinate and not a distance: the far edges lie at 4, while the
    // distances from (1, 2) to them are 3 and 2.
    EXPECT_DOUBLE_EQ(crossing, 4.0);
}

TEST_F(LayerTopologyTest, DegenerateStrokesAreRefused) {
    std::unique_ptr<GR_VectorStroke> point = std::make_unique<GR_VectorStroke>(LinePath({1, 1}, {1, 1}), &layer);
    ASSERT_TRUE(point->IsDegenerate());
    std::unique_ptr<GR_VectorStroke> refused;
    // A refused stroke is not lost: AddStroke returns null and passes ownership back through the
    // second argument. CreateStroke, which makes the stroke itself, just returns null. Neither may
    // leave a trace in the stroke list, the vertices or the bounds.
    EXPECT_EQ(layer.AddStroke(std::move(point), &refused), nullptr);
    EXPECT_NE(refused, nullptr);
    EXPECT_EQ(layer.CreateStroke(LinePath({2, 2}, {2, 2})), nullptr);
    EXPECT_EQ(layer.GetStrokeCount(), 0);
    EXPECT_EQ(layer.GetVertexCount(), 0);
    EXPECT_TRUE(layer.GetContours().empty());
    EXPECT_TRUE(layer.GetBoundingBox().IsEmpty());
    EXPECT_EQ(layer.FindContourAt({1, 1}), nullptr);
}

TEST_F(LayerTopologyTest, TheCommonLineColourIsAllOnesUnlessEveryDrawnLineSharesOne) {
    // This value answers two cases alike: no stroke draws a line, or the drawn lines have
    // different colours. A stroke without a line style does not take part, so adding it neither
    // sets nor spoils the common colour.
    const UT_UniqueId none(0xFFFFFFFFU, 0xFFFFFFFFU);
    EXPECT_EQ(layer.GetCommonLineColorId(), none);
    GR_ColoredBezierPath2d red = LinePath({0, 0}, {1, 0});
    red.SetLineStyle(GR_LineStyle(3, UT_UniqueId(5), 0.0F));
    GR_ColoredBezierPath2d blue = LinePath({0, 1}, {1, 1});
    blue.SetLineStyle(GR_LineStyle(4, UT_UniqueId(6), 2.0F));
    (void)layer.CreateStroke(LinePath({0, 2}, {1, 2}));  // draws no line
    EXPECT_EQ(layer.GetCommonLineColorId(), none);
    (void)layer.CreateStroke(red);
    EXPECT_EQ(layer.GetCommonLineColorId(), UT_UniqueId(5));
    (void)layer.CreateStroke(blue);
    EXPECT_EQ(layer.GetCommonLineColorId(), none);
    const GR_BoundingBox lines = layer.GetLineBoundingBox();
    // The blue line reaches 2 beyond its path, which runs from (0, 1) to (1, 1): the top is 1 + 2
    // = 3 and the left edge 0 - 2 = -2. The stroke at y = 2 draws nothing and adds nothing.
    EXPECT_EQ(lines.GetYMax(), 3.0);
    EXPECT_EQ(lines.GetXMin(), -2.0);
}

TEST_F(LayerTopologyTest, TopologyIsRebuiltOnlyOnTheFirstQueryAfterAChange) {
    std::vector<GR_VectorStroke*> square = Square(0, 0, 4);
    EXPECT_FALSE(layer.IsTopologyValid());
    EXPECT_EQ(layer.GetContours().size(), 2U);
    EXPECT_TRUE(layer.IsTopologyValid());
    const GR_Contour* before = layer.GetContours().back();
    // A second query without a change in between must return the same object, which shows that
    // nothing was rebuilt.
    EXPECT_EQ(layer.GetContours().back(), before);

    // The unique_ptr keeps the stroke alive after it has left the layer, so it can still be used
    // in queries and added again below.
    std::unique_ptr<GR_VectorStroke> removed = layer.RemoveStroke(square[1]);
    ASSERT_NE(removed, nullptr);
    EXPECT_FALSE(layer.IsTopologyValid());
    EXPECT_EQ(layer.GetContours().size(), 1U);  // an open chain has one contour
    EXPECT_EQ(layer.FindContourAt({2, 2}), nullptr);
    EXPECT_EQ(layer.FindComponentOfStroke(square[0]), layer.GetComponents().front());
    EXPECT_EQ(layer.FindComponentOfStroke(removed.get()), nullptr);  // in no contour any more
    // The lookup must give null both while the removed stroke may still refer to its former layer
    // and once that link has been cleared.
    removed->SetLayer(nullptr);
    EXPECT_EQ(layer.FindComponentOfStroke(removed.get()), nullptr);
    EXPECT_NE(layer.AddStroke(std::move(removed)), nullptr);
    EXPECT_EQ(layer.GetContours().size(), 2U);
    EXPECT_EQ(layer.GetBoundingBox(), GR_BoundingBox(0, 0, 4, 4));
}

// A layer of a few strokes walks its contours for a side query; one of many keeps an index,
// also through partial updates. Both answer with the contour holding the side.
TEST_F(LayerTopologyTest, SideQueriesFindTheContourOfEverySideInSmallAndLargeLayers) {
    // Goes through the sides from the contours themselves and asks the layer for the way back, so
    // a stale or incomplete side lookup shows up as a mismatch. The label tells which state of the
    // layer failed.
    const auto expectEverySideFound = [this](const char* what) {
        for (GR_Contour* contour : layer.GetContours())
            for (const GR_StrokeSide& side : contour->GetSides())
                EXPECT_EQ(layer.GetContourOfSide(side), contour) << what;
    };
    std::vector<GR_VectorStroke*> strokes = Square(0, 0, 4);
    expectEverySideFound("one square");
    std::unique_ptr<GR_VectorStroke> removed = layer.RemoveStroke(strokes[0]);
    EXPECT_EQ(layer.GetContourOfSide({removed.get(), 0}), nullptr);
    expectEverySideFound("an open chain");
    for (int i = 1; i <= 6; ++i) {
        const std::vector<GR_VectorStroke*> more = Square(10.0 * i, 0, 4);
        strokes.insert(strokes.end(), more.begin(), more.end());
    }
    expectEverySideFound("seven squares");
    // Index 8 is the lower edge of the square at x = 20: entries 0 to 3 belong to the first square
    // and 4 to 7 to the one at x = 10. The assignment also destroys the stroke held until now, so
    // strokes[0] must not be used from here on.
    removed = layer.RemoveStroke(strokes[8]);
    EXPECT_EQ(layer.GetContourOfSide({removed.get(), 1}), nullptr);
    (void)Line({0, 0}, {0, 4});
    // The line just added lies on the left edge of the first square and runs the opposite way, so
    // this pass also covers coincident strokes after a change in a large layer.
    expectEverySideFound("seven squares changed");
}

TEST_F(LayerTopologyTest, FillColoursLiveOnTheSidesAndSurviveRebuilds) {
    (void)Square(0, 0, 10);
    (void)Square(3, 3, 2);
    GR_Contour* big = layer.FindContourAt({1, 1});
    ASSERT_NE(big, nullptr);
    // The shared pointer keeps the colour alive for the whole test, so that comparing addresses
    // stays meaningful.
    UT_SharePtr<GR_Color> red = GR_Color::CreateFromId(UT_UniqueId(9));
    big->SetFillColorWithNested(red.Get());
    EXPECT_EQ(big->GetFillColor().Get(), red.Get());
    EXPECT_EQ(layer.GetFilledBoundingBox(), GR_BoundingBox(0, 0, 10, 10));
    (void)Line({20, 20}, {21, 21});
    // The stroke added far away makes the topology stale, so the contour is looked up again
    // instead of going through the old pointer. The colour is still there because it is stored
    // with the stroke sides and not with the contour object.
    EXPECT_EQ(layer.FindContourAt({1, 1})->GetFillColor().Get(), red.Get());
    // The nested square's outer contour took the colour; its own region did not.
    EXPECT_EQ(layer.FindContourAt({4, 4})->GetFillColor().Get(), nullptr);
}

// The bridge makes one component out of both squares. Its nine strokes have 18 sides: 4 form the
// outer contour, 4 the hole, and 10 the band, whose contour runs round both squares and along both
// sides of the bridge. That gives two inner contours and no nesting.
TEST_F(LayerTopologyTest, ARingSelectsTheOuterSquareAndKeepsTheHole) {
    (void)Square(0, 0, 8);
    (void)Square(2, 2, 4);
    (void)Line({0, 0}, {2, 2});  // joins them into one component
    ASSERT_EQ(layer.GetComponents().size(), 1U);
    const GR_Component* ring = layer.GetComponents().front();
    ASSERT_NE(ring->GetOuterContour(), nullptr);
    EXPECT_EQ(ring->GetOuterContour()->GetBoundingBox(), GR_BoundingBox(0, 0, 8, 8));
    for (const GR_StrokeSide& s : Sides(ring->GetOuterContour())) EXPECT_EQ(s.GetSide(), 1);
    ASSERT_EQ(ring->GetInnerContours().size(), 2U);
    const GR_Contour* hole = layer.FindContourAt({4, 4});
    const GR_Contour* band = layer.FindContourAt({1, 4});
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(band, nullptr);
    EXPECT_NE(hole, band);
    EXPECT_EQ(hole->GetBoundingBox(), GR_BoundingBox(2, 2, 6, 6));
}

// Start and end share the point (0, 0), so the box of the anchors has no extent to place a probe
// in. The control points span 2048 by 1024, which is wider than high and gives a vertical probe.
TEST_F(LayerTopologyTest, ALoopWithOneAnchorProbesByItsControlPoints) {
    GR_ColoredBezierPath2d loop;
    GR_Bezier2d curve(3, 1, 1);
    curve.SetControlPoint(0, {0, 0});
    // Large enough for the curve to be flattened finely near its anchor.
    curve.SetControlPoint(1, {2048, -512});
    curve.SetControlPoint(2, {2048, 512});
    curve.SetControlPoint(3, {0, 0});
    loop.AppendSegment(curve);
    GR_VectorStroke* stroke = layer.CreateStroke(loop);
    ASSERT_NE(stroke, nullptr);
    ASSERT_EQ(layer.GetComponents().size(), 1U);
    const GR_Component* component = layer.GetComponents().front();
    EXPECT_EQ(component->GetAnchorBounds().GetWidth(), 0.0);
    GR_Segment2d probe;
    bool vertical = false;
    ASSERT_TRUE(component->GetProbeSegment(probe, vertical));
    EXPECT_TRUE(vertical);  // the control bounds are wider than high
    // The probe lies 1/2048 to the right of the anchor at x = 0, close to the point where the
    // curve starts and ends.
    EXPECT_EQ(probe.GetStartPoint().x, 1.0 / 2048);
    ASSERT_NE(component->GetOuterContour(), nullptr);
    // The curve leaves towards the lower right and comes back from the upper right, so it turns
    // counter-clockwise and has its region on side 0. On the x axis it reaches 0.75 * 2048 = 1536,
    // which puts (1000, 0) inside.
    EXPECT_EQ(component->GetOuterContour()->GetFirstSide(), GR_StrokeSide(stroke, 1));
    ASSERT_NE(layer.FindContourAt({1000, 0}), nullptr);
    EXPECT_EQ(layer.FindContourAt({1000, 0})->GetFirstSide(), GR_StrokeSide(stroke, 0));
}

// Without contours the probe and point queries report failure through their return value, and
// selecting an outer contour has to leave it null.
TEST(ComponentTest, AComponentWithoutContoursHasNoProbeNoPointAndNoOuterContour) {
    GR_Component empty;
    GR_Segment2d probe;
    bool vertical = false;
    EXPECT_FALSE(empty.GetProbeLine(probe, vertical));
    GR_Point2d p;
    EXPECT_FALSE(empty.GetFirstPoint(p));
    empty.SelectOuterContour();
    EXPECT_EQ(empty.GetOuterContour(), nullptr);
}

TEST_F(LayerTopologyTest, ASingleContourBecomesOuterWithoutAProbe) {
    GR_VectorStroke* stroke = Line({0, 0}, {0, 5});  // a vertical stroke: a probe would be vertical too
    GR_Contour contour({stroke, 0});
    // Both links are set by hand here, the component's list and the contour's pointer back. The
    // contour is declared first, so it outlives the component that points to it.
    GR_Component component;
    component.AddContour(&contour);
    contour.SetComponent(&component);
    component.ChooseOuterContour();
    EXPECT_EQ(component.GetOuterContour(), &contour);
    EXPECT_TRUE(component.GetInnerContours().empty());
    EXPECT_TRUE(contour.IsOuterContour());
    GR_Point2d p;
    ASSERT_TRUE(component.GetProbePoint(p));
    EXPECT_EQ(p, GR_Point2d(0, 0));
}

TEST_F(LayerTopologyTest, EachLayerKeepsItsOwnTextureKey) {
    // The reference to the first layer is still used after this call, so adding a layer must leave
    // existing layers where they are.
    GR_Layer& other = AddLayer(drawing);
    const std::intptr_t key = layer.GetTextureKey();
    EXPECT_NE(key, 0);
    EXPECT_EQ(layer.GetTextureKey(), key);
    EXPECT_NE(other.GetTextureKey(), key);
}

TEST_F(LayerTopologyTest, ContourProbeLinesRunOffTheGrid) {
    (void)Square(0, 0, 4);
    const GR_Contour* inner = layer.FindContourAt({2, 2});
    ASSERT_NE(inner, nullptr);
    GR_Segment2d probe;
    // Starts as true so that the check for false below proves that the call has written it.
    bool vertical = true;
    ASSERT_TRUE(inner->GetProbeLine(probe, vertical));
    EXPECT_FALSE(vertical);
    // The probe starts one unit left of the box and runs 1/2048 below its middle, at a height that
    // none of the corners has. It crosses the left and the right edge, hence two crossings with
    // one record each.
    EXPECT_EQ(probe.GetStartPoint(), GR_Point2d(-1, 2 - 1.0 / 2048));
    GR_PathIntersectionList records;
    EXPECT_EQ(inner->CountProbeCrossings(probe, records), 2);
    EXPECT_EQ(records.size(), 2U);

    GR_BezierPath2d inside;
    inside.AppendLine({1, 1}, {2, 3});
    EXPECT_TRUE(inner->ContainsPath(inside, true));
    GR_BezierPath2d across;
    across.AppendLine({1, 1}, {6, 1});
    // This path starts inside at x = 1 but leaves through the right edge at x = 4, so having one
    // end inside is not enough.
    EXPECT_FALSE(inner->ContainsPath(across, true));
    GR_BezierPath2d farSquare;
    for (const auto& [a, b] : {std::pair<GR_Point2d, GR_Point2d>{{10, 10}, {12, 10}}, {{12, 10}, {12, 12}},
                               {{12, 12}, {10, 12}}, {{10, 12}, {10, 10}}})
        farSquare.AppendLine(a, b);
    EXPECT_TRUE(inner->LiesOutsidePath(farSquare, true));
    // An empty path gives false, so a false result does not mean that the contour lies inside the
    // path.
    EXPECT_FALSE(inner->LiesOutsidePath(GR_BezierPath2d(), true));
}

// NaN compares unequal to everything, itself included, so lookups and orderings by point cannot
// rely on it. Both broken strokes end at (4, 0), a corner of the square, and so meet well-formed
// strokes there. The test asks that queries finish and contours exist, not what they contain.
TEST_F(LayerTopologyTest, StrokesWithCoordinatesThatAreNoNumbersStillBuildATopology) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GR_VectorStroke* broken = Line({nan, 0}, {4, 0});
    GR_VectorStroke* other = Line({nan, 1}, {4, 0});
    (void)Square(0, 0, 4);
    if (broken == nullptr || other == nullptr) GTEST_SKIP() << "the path store refused the points";
    EXPECT_FALSE(layer.GetContours().empty());
    (void)layer.FindContourAt({2, 2});
    (void)layer.GetFilledBoundingBox();
    // Removal has to work although the start point of this stroke does not equal itself.
    std::unique_ptr<GR_VectorStroke> removed = layer.RemoveStroke(broken);
    EXPECT_NE(removed, nullptr);
    EXPECT_FALSE(layer.GetContours().empty());
}

// The topology of a layer written out by stroke serials and list positions, so that two
// builds can be compared whatever objects they made.
std::vector<std::string> DescribeTopology(GR_Layer& layer) {
    std::vector<std::string> lines;
    const std::span<GR_Contour* const> contours = layer.GetContours();
    const std::span<GR_Component* const> components = layer.GetComponents();
    // A contour that is null or not in the list becomes -1, so a component without a container is
    // written as "component in -1".
    const auto contourIndex = [&contours](const GR_Contour* c) {
        const auto found = std::find(contours.begin(), contours.end(), c);
        return found == contours.end() ? -1 : static_cast<int>(found - contours.begin());
    };
    const auto componentIndex = [&components](const GR_Component* c) {
        const auto found = std::find(components.begin(), components.end(), c);
        return found == components.end() ? -1 : static_cast<int>(found - components.begin());
    };
    for (const GR_Contour* contour : contours) {
        // The contour's serial is part of the text, so a rebuild has to arrive at the same serials
        // as a partial update, not just at the same shape.
        std::string line = "contour " + std::to_string(contour->GetSerial()) + " of " +
                           std::to_string(componentIndex(contour->GetComponent())) + (contour->IsOuterContour() ? " outer:" : ":");
        for (const GR_StrokeSide& side : contour->GetSides())
            line += " " + std::to_string(side.GetStroke()->GetSerial()) + "/" + std::to_string(side.GetSide());
        line += " nested:";
        for (const GR_Component* nested : contour->GetNestedComponents()) line += " " + std::to_string(componentIndex(nested));
        lines.push_back(line);
    }
    for (const GR_Component* component : components) {
        std::string line = "component in " + std::to_string(contourIndex(component->GetContainer())) + " outer " +
                           std::to_string(contourIndex(component->GetOuterContour())) + " inner:";
        for (const GR_Contour* inner : component->GetInnerContours()) line += " " + std::to_string(contourIndex(inner));
        lines.push_back(line);
    }
    std::string top = "top:";
    for (const GR_Component* component : layer.GetTopLevelComponents()) top += " " + std::to_string(componentIndex(component));
    lines.push_back(top);
    const GR_BoundingBox box = layer.GetBoundingBox();
    lines.push_back(box.IsEmpty() ? "box empty"
                                  : "box " + std::to_string(box.GetXMin()) + " " + std::to_string(box.GetYMin()) + " " +
                                        std::to_string(box.GetXMax()) + " " + std::to_string(box.GetYMax()));
    return lines;
}

// The first corner is repeated at the end, which makes a closed loop out of a single stroke,
// counter-clockwise for a positive half size.
GR_ColoredBezierPath2d SquareLoop(GR_Point2d centre, double half) {
    GR_ColoredBezierPath2d path;
    const GR_Point2d corners[5] = {{centre.x - half, centre.y - half},
                                   {centre.x + half, centre.y - half},
                                   {centre.x + half, centre.y + half},
                                   {centre.x - half, centre.y + half},
                                   {centre.x - half, centre.y - half}};
    for (const GR_Point2d& p : corners) (void)path.AddPoint(p, true);
    return path;
}

// Random rounds of additions and removals of lattice edges and of loops (nested in each other)
// inside lattice cells; after some rounds the topology brought up to date from the last one
// is compared with a complete rebuild.
TEST_F(LayerTopologyTest, UpdatingOnlyTheChangedComponentsMatchesACompleteRebuild) {
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
        GR_VectorDrawingObj sceneDrawing;
        GR_Layer& scene = AddLayer(sceneDrawing);
        std::mt19937 random(seed);
        const int lattice = seed % 2 == 0 ? 6 : 12;
        // The numbers of std::mt19937 are fixed by the standard, and a plain remainder keeps them
        // the same everywhere, while std::uniform_int_distribution may differ between libraries. A
        // failing seed and round can therefore be repeated.
        const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const auto addOne = [&] {
            const GR_Point2d at{static_cast<double>(pick(lattice)), static_cast<double>(pick(lattice))};
            if (pick(4) == 0) {
                // Half sizes go from 0.1 to 0.4 round the middle of a cell, so the largest loop
                // spans 0.1 to 0.9 of it. Loops in one cell can nest or coincide but never touch
                // the lattice edges.
                const double half = 0.1 * (1 + pick(4));
                (void)scene.CreateStroke(SquareLoop({at.x + 0.5, at.y + 0.5}, half));
            } else {
                const GR_Point2d to = pick(2) == 0 ? GR_Point2d{at.x + 1, at.y} : GR_Point2d{at.x, at.y + 1};
                (void)scene.CreateStroke(pick(2) == 0 ? LinePath(at, to) : LinePath(to, at));
            }
        };
        for (int i = 0; i < lattice * lattice; ++i) addOne();
        // Builds the starting state, so that the first round already has an earlier topology to
        // update from.
        scene.UpdateTopology();
        int compared = 0;
        for (int round = 0; round < 60; ++round) {
            for (int n = pick(6); n > 0; --n) addOne();
            for (int n = pick(5); n > 0 && scene.GetStrokeCount() > 0; --n)
                (void)scene.RemoveStroke(scene.GetStroke(pick(scene.GetStrokeCount())));
            const std::vector<std::string> updated = DescribeTopology(scene);
            // About two rounds in three go on without a rebuild, so later updates start from
            // partially updated states and a mistake can carry over until a comparison finds it.
            if (pick(3) != 0) continue;
            scene.InvalidateTopology();
            EXPECT_EQ(updated, DescribeTopology(scene)) << "seed " << seed << " round " << round;
            ++compared;
        }
        // About 20 of the 60 rounds should be compared. The bound keeps the test from passing with
        // hardly any comparison made.
        EXPECT_GT(compared, 5);
    }
}

}  // namespace

// ---- many ends at one vertex -------------------------------------------------------------

namespace {

// Every ring of the layer from its head, by vertex point order: (stroke index, side).
std::vector<std::vector<std::pair<int, int>>> Rings(const GR_Layer& layer) {
    std::vector<std::vector<std::pair<int, int>>> rings;
    // The two layers compared hold different stroke objects, so a stroke is named by its position.
    // This works as long as both layers received their strokes in the same order.
    const auto indexOf = [&layer](const GR_VectorStroke* stroke) {
        for (int i = 0; i < layer.GetStrokeCount(); ++i)
            if (layer.GetStroke(i) == stroke) return i;
        return -1;
    };
    layer.ForEachVertex([&](const GR_StrokeSide& head) {
        std::vector<std::pair<int, int>>& ring = rings.emplace_back();
        GR_StrokeSide side = head;
        // The size limit ends the walk when damaged links never lead back to the head. The test
        // then fails on the comparison instead of hanging.
        do {
            ring.emplace_back(indexOf(side.GetStroke()), side.GetSide());
            side = side.GetNext();
        } while (!side.IsClear() && side != head && ring.size() < 1000);
    });
    return rings;
}

// Each contour's sides as (stroke index, side), in the layer's contour order.
std::vector<std::vector<std::pair<int, int>>> ContourSides(GR_Layer& layer) {
    std::vector<std::vector<std::pair<int, int>>> contours;
    for (const GR_Contour* contour : layer.GetContours()) {
        std::vector<std::pair<int, int>>& sides = contours.emplace_back();
        for (const GR_StrokeSide& side : contour->GetSides()) {
            // The search has no upper bound: it relies on each side in a contour belonging to a
            // stroke that is still in the layer.
            int index = 0;
            while (layer.GetStroke(index) != side.GetStroke()) ++index;
            sides.emplace_back(index, side.GetSide());
        }
    }
    return contours;
}

// Star of lines at the origin, several copies in each direction, some leaving and some
// arriving there, and copies of a triangle with both ends there: 42 ends at the origin.
std::vector<GR_ColoredBezierPath2d> CrowdedVertex() {
    std::vector<GR_ColoredBezierPath2d> paths;
    const GR_Point2d tips[] = {{4, 0}, {3, 3}, {0, 4}, {-4, 1}, {-2, -3}, {2, -4}};
    // Positions 0 to 17 are the lines, with one end each at the origin; the even directions leave
    // it and the odd ones arrive. The 12 triangles at 18 to 29 bring two ends each, so 18 + 24 =
    // 42.
    for (int copy = 0; copy < 3; ++copy)
        for (int i = 0; i < 6; ++i)
            paths.push_back(i % 2 == 0 ? LinePath({0, 0}, tips[i]) : LinePath(tips[i], {0, 0}));
    for (int copy = 0; copy < 12; ++copy) {
        GR_ColoredBezierPath2d triangle;
        for (GR_Point2d p : {GR_Point2d{0, 0}, {6, 1}, {5, 5}, {0, 0}}) (void)triangle.AddPoint(p, true);
        paths.push_back(triangle);
    }
    return paths;
}

}  // namespace

// Ends linked in one batch and strokes taken out together leave the rings and the topology
// as adding and removing them one by one does, also where the batch joins a ring already
// there and while a partial update of the topology is pending.
TEST_F(LayerTopologyTest, BatchedRingLinksAndRemovalsMatchOneByOne) {
    GR_Layer& batched = AddLayer(drawing);
    const std::vector<GR_ColoredBezierPath2d> paths = CrowdedVertex();
    // The first 20 are the 18 lines and two triangles, so the origin already has a ring of 18 + 4
    // = 22 ends when the ten deferred triangles bring 20 more.
    constexpr std::size_t kFirst = 20;  // added one by one before the batch, topology built
    for (std::size_t i = 0; i < paths.size(); ++i) {
        ASSERT_NE(layer.CreateStroke(paths[i]), nullptr);
        if (i < kFirst) {
            ASSERT_NE(batched.CreateStroke(paths[i]), nullptr);
            continue;
        }
        if (i == kFirst) {
            (void)layer.GetContours();
            (void)batched.GetContours();
        }
        ASSERT_NE(batched.AddStrokeDeferringRings(std::make_unique<GR_VectorStroke>(paths[i], &batched)), nullptr);
    }
    // Must run before the rings are read, since the ends of the deferred strokes are linked into
    // them here.
    batched.LinkDeferredRings();
    EXPECT_EQ(Rings(batched), Rings(layer));
    EXPECT_EQ(ContourSides(batched), ContourSides(layer));

    // Every stroke but two copies of one line and two triangles, the head of the crowded ring
    // among them.
    const int count = static_cast<int>(paths.size());
    ASSERT_EQ(layer.GetStrokeCount(), count);
    ASSERT_EQ(batched.GetStrokeCount(), count);
    std::vector<int> going;
    // Positions 7, 13, 19 and 25 stay: two copies of the line from (3, 3) and two triangles. The
    // other 26 go, position 1 among them.
    for (int i = 0; i < count; ++i)
        if (i % 6 != 1 || i == 1) going.push_back(i);
    std::vector<GR_VectorStroke*> oneByOne;
    std::vector<GR_VectorStroke*> together;
    // The pointers are collected before anything is removed, because positions shift as soon as
    // strokes leave the list.
    for (int i : going) {
        oneByOne.push_back(layer.GetStroke(i));
        together.push_back(batched.GetStroke(i));
    }
    // A stroke of the other layer that stays there: not in the batched layer, so left out.
    constexpr int kStaying = 7;
    ASSERT_EQ(std::count(going.begin(), going.end(), kStaying), 0);
    // Added last, so that the strokes handed back still line up with the front of the request: 27
    // are asked for and 26 returned, in the order of asking.
    together.push_back(layer.GetStroke(kStaying));
    for (GR_VectorStroke* stroke : oneByOne) ASSERT_NE(layer.RemoveStroke(stroke), nullptr);
    const std::vector<std::unique_ptr<GR_VectorStroke>> taken = batched.RemoveStrokes(together);
    ASSERT_EQ(taken.size(), going.size());
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i].get(), together[i]);
    EXPECT_EQ(batched.GetStrokeCount(), layer.GetStrokeCount());
    EXPECT_EQ(Rings(batched), Rings(layer));
    EXPECT_EQ(ContourSides(batched), ContourSides(layer));
}
