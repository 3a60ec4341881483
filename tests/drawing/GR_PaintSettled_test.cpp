// Regions whose boundary needs strokes cut where they cross: copies of strokes of several
// layers, and gap strokes across the gaps they close.
#include "PaintTestSupport.h"

#include <set>

namespace {

class PaintSettledTest : public PaintFixture {};

TEST_F(PaintSettledTest, ShapesOverlappingInDifferentLayersBoundARegionByTheirCrossings) {
    GR_Layer& first = AddLayer(drawing);
    (void)Rectangle(first, 0, 0, 100, 100);
    GR_Layer& second = AddLayer(drawing);
    (void)Rectangle(second, 50, 20, 150, 120);
    struct Case {
        GR_Point2d click;
        GR_BoundingBox region;
    };
    // The squares span 0 to 100 and 50 to 150 by 20 to 120, so they share 50 to 100 by 20 to 100.
    // Each remainder is L-shaped and still reaches the far sides of its own square, so its box is
    // the whole square's.
    const Case cases[] = {
        {{75, 50}, {50, 20, 100, 100}},    // the overlap
        {{25, 50}, {0, 0, 100, 100}},      // the first square less the overlap
        {{125, 110}, {50, 20, 150, 120}},  // the second less the overlap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.click.x << ", " << c.click.y);
        GR_Paint paint(&access, false, 0.0, 100.0);
        GR_Contour* contour = paint.PaintAt(c.click.x, c.click.y, nullptr);
        ASSERT_NE(contour, nullptr);
        EXPECT_EQ(contour->GetBoundingBox(), c.region);
        EXPECT_TRUE(contour->Contains(c.click, true));
    }
}

TEST_F(PaintSettledTest, AStrokeEndingOnTheMiddleOfAStrokeOfAnotherLayerClosesTheRegion) {
    (void)Polyline(AddLayer(drawing), {{100, 0}, {0, 0}, {0, 100}, {100, 100}}, false);
    (void)Polyline(AddLayer(drawing), {{100, -10}, {100, 110}}, false);
    // The vertical stroke overshoots the open side by 10 at both ends. Those tails must be cut off
    // where the ends meet it, or the box would run from -10 to 110.
    GR_Paint paint(&access, false, 0.0, 100.0);

    GR_Contour* contour = paint.PaintAt(50, 50, nullptr);

    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->GetBoundingBox(), GR_BoundingBox(0, 0, 100, 100));
}

TEST_F(PaintSettledTest, ABridgeLandingOnTheMiddleOfAStrokeClosesTheRegionAcrossIt) {
    GR_Layer& shape = AddLayer(drawing);
    (void)Polyline(shape, {{0, 3}, {0, 100}, {100, 100}, {100, 0}, {-10, 0}}, false);
    // The stroke starts at (0, 3), 3 above its own last segment, which runs on to x = -10. The
    // bridge lands inside that segment, so its tail must stay out of the region's box.
    GR_Paint paint(&access, true, 8.0, 100.0);

    GR_Contour* contour = paint.PaintAt(50, 50, nullptr);

    ASSERT_NE(contour, nullptr);
    EXPECT_GT(paint.GetGapStrokeCount(), 0U);
    EXPECT_EQ(contour->GetBoundingBox(), GR_BoundingBox(0, 0, 100, 100));
    ExpectNoGapLeft();
}

}  // namespace
