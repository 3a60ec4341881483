/*
 * Paints regions at click points in small drawings and checks the contour returned, the layer that
 * receives it and what is left in the drawing afterwards. A click is traced to a closed loop of
 * strokes, near misses are bridged by temporary gap strokes when gap closing is on, and the loops
 * found are copied into a region. A paint that finds nothing must leave the drawing as a snapshot
 * taken before it. The gap test, the loop significance rule and the building of the result are
 * also driven directly with hand-made input, because whole paints reach their edge cases only
 * indirectly.
 */
#include "PaintTestSupport.h"

#include "drawing/GR_Component.h"
#include "drawing/GR_StrokePathEntry.h"

#include "geometry/GR_PathIntersection.h"

#include <cmath>
#include <numbers>
#include <set>

namespace {

class PaintTest : public PaintFixture {};

// Gathers distinct strokes, so a stroke counts once however many of its sides the contour uses.
// Strokes of nested islands are included, which is why the ring test expects 4 + 4 = 8.
std::set<GR_VectorStroke*> BoundingStrokes(const GR_Contour& contour) {
    std::set<GR_VectorStroke*> strokes;
    contour.CollectStrokesWithNested(strokes);
    return strokes;
}

TEST_F(PaintTest, AClickInsideAClosedShapeGivesItsContourInANewFirstLayerOfPlainCopies) {
    GR_Layer& shape = AddLayer(drawing);
    // The pointers are kept to show later that the same stroke objects are still in place, and the
    // thick style makes a copy that kept its source's style stand out.
    const std::vector<GR_VectorStroke*> originals = Rectangle(shape, 0, 0, 100, 100, ThickLine(2.0F));
    GR_Paint paint(&access, false, 0.0, 100.0);

    GR_Contour* contour = paint.PaintAt(50, 50, nullptr);

    ASSERT_NE(contour, nullptr);
    ASSERT_EQ(drawing.GetLayerCount(), 2);
    // The region takes index 0, which moves the clicked layer to index 1.
    GR_Layer* region = drawing.GetLayerAt(0);
    EXPECT_NE(region, &shape);
    EXPECT_EQ(contour->GetFirstSide().GetStroke()->GetLayer(), region);
    EXPECT_EQ(contour->GetBoundingBox(), GR_BoundingBox(0, 0, 100, 100));
    EXPECT_EQ(BoundingStrokes(*contour).size(), 4U);
    ASSERT_EQ(region->GetStrokeCount(), 4);
    for (int i = 0; i < region->GetStrokeCount(); ++i) {
        const GR_LineStyle& style = region->GetStroke(i)->GetLineStyle();
        EXPECT_EQ(style.GetKind(), 0);
        EXPECT_EQ(style.GetColorId(), UT_UniqueId(0));
        EXPECT_EQ(style.GetStoredThickness(), 1.0F);
    }
    const UT_SharePtr<GR_Color> fill = contour->GetFillColor();
    ASSERT_NE(fill.Get(), nullptr);
    EXPECT_EQ(fill->GetColorId(), UT_UniqueId(-1));
    // The clicked strokes are as they were.
    ASSERT_EQ(shape.GetStrokeCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // Comparing pointers as well as styles shows that the strokes were neither replaced nor
        // reordered.
        EXPECT_EQ(shape.GetStroke(i), originals[static_cast<std::size_t>(i)]);
        EXPECT_EQ(shape.GetStroke(i)->GetLineStyle(), ThickLine(2.0F));
        EXPECT_EQ(shape.GetStroke(i)->GetSideColor(0), nullptr);
        EXPECT_EQ(shape.GetStroke(i)->GetSideColor(1), nullptr);
    }
}

TEST_F(PaintTest, AClickOutsideEveryClosedShapeGivesNullAndChangesNothing) {
    GR_Layer& shape = AddLayer(drawing);
    (void)Rectangle(shape, 0, 0, 100, 100);
    (void)Polyline(shape, {{200, 0}, {300, 0}, {300, 100}}, false);  // open: no region
    // Whatever a paint adds to the drawing while it searches has to be gone again by the time it
    // returns null.
    const Snapshot before = Take();
    // The first three points lie right of, left of and above the square. The last, (250, 50), lies
    // within the box of the open polyline, which must not count as a region.
    for (const GR_Point2d click : {GR_Point2d(150, 50), GR_Point2d(-50, 50), GR_Point2d(50, 150), GR_Point2d(250, 50)}) {
        SCOPED_TRACE(testing::Message() << click.x << ", " << click.y);
        GR_Paint paint(&access, false, 0.0, 100.0);
        EXPECT_EQ(paint.PaintAt(click.x, click.y, nullptr), nullptr);
        EXPECT_EQ(Take(), before);
    }
    GR_VectorDrawingObj empty;
    GR_DrawingAccess emptyAccess(nullptr);
    emptyAccess.SetDrawing(&empty);
    // Gap closing is on here, so an empty drawing must also come through that path without gaining
    // a layer.
    GR_Paint paint(&emptyAccess, true, 4.0, 100.0);
    EXPECT_EQ(paint.PaintAt(0, 0, nullptr), nullptr);
    EXPECT_EQ(empty.GetLayerCount(), 0);
}

TEST_F(PaintTest, ClickPointsCloserThanHalfTheGridAreOnePoint) {
    GR_Paint paint(&access, false, 0.0, 100.0);
    (void)paint.PaintAt(10.0002, 19.9998, nullptr);
    // The expected points are multiples of 1/2048. 10.0002 is 0.0002 from 10, less than half a
    // step (about 0.000244), so it snaps to 10, and 19.9998 snaps to 20 likewise.
    EXPECT_EQ(paint.GetPoint(), GR_Point2d(10, 20));
    (void)paint.PaintAt(10.0 + 1.0 / 2048, 20.0 - 1.0 / 4096 + 1e-9, nullptr);
    // An offset of 1/2048 is a whole step and is kept, while 20 - 1/4096 + 1e-9 is just under half
    // a step away and goes back to 20.
    EXPECT_EQ(paint.GetPoint(), GR_Point2d(10.0 + 1.0 / 2048, 20));
}

// The island right of the click is met by the ray and traced as a hole; the others are
// reached by probes.
TEST_F(PaintTest, AClickInsideARingGivesAContourWithTheIslandNested) {
    struct Case {
        GR_Point2d click;
        GR_BoundingBox island;
    };
    const Case cases[] = {
        {{20, 50}, {40, 40, 60, 60}},   // island to the right
        {{80, 50}, {20, 40, 40, 60}},   // to the left
        {{50, 80}, {40, 20, 60, 40}},   // below
        {{50, 20}, {35, 55, 65, 85}},   // above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.click.x << ", " << c.click.y);
        // Each case gets its own drawing, so a region layer made by one paint can't take part in
        // the next.
        GR_VectorDrawingObj ring;
        GR_DrawingAccess ringAccess(nullptr);
        GR_Layer& layer = AddLayer(ring);
        (void)Rectangle(layer, 0, 0, 100, 100);
        (void)Rectangle(layer, c.island.GetXMin(), c.island.GetYMin(), c.island.GetXMax(), c.island.GetYMax());
        ringAccess.SetDrawing(&ring);
        GR_Paint paint(&ringAccess, false, 0.0, 100.0);

        GR_Contour* contour = paint.PaintAt(c.click.x, c.click.y, nullptr);

        ASSERT_NE(contour, nullptr);
        EXPECT_EQ(contour->GetBoundingBox(), GR_BoundingBox(0, 0, 100, 100));
        ASSERT_EQ(contour->GetNestedComponents().size(), 1U);
        const GR_Contour* island = contour->GetNestedComponents()[0]->GetOuterContour();
        ASSERT_NE(island, nullptr);
        EXPECT_EQ(island->GetBoundingBox(), c.island);
        EXPECT_EQ(BoundingStrokes(*contour).size(), 8U);
        // One layer holds the ring and the other is the new region, so the island gets no layer of
        // its own.
        EXPECT_EQ(ring.GetLayerCount(), 2);
    }
}

TEST_F(PaintTest, ARestrictionLayerIgnoresEarlierLayersAndReceivesTheRegion) {
    GR_Layer& outer = AddLayer(drawing);
    (void)Rectangle(outer, 0, 0, 100, 100);
    GR_Layer& inner = AddLayer(drawing);
    (void)Rectangle(inner, 30, 30, 70, 70);
    const Snapshot before = Take();

    {   // The outer square lies in a layer before the restriction: nothing holds the click.
        GR_Paint paint(&access, false, 0.0, 100.0);
        EXPECT_EQ(paint.PaintAt(10, 10, &inner), nullptr);
        EXPECT_EQ(Take(), before);
    }
    {
        GR_Paint paint(&access, false, 0.0, 100.0);
        GR_Contour* contour = paint.PaintAt(50, 50, &inner);
        ASSERT_NE(contour, nullptr);
        // With a restriction the copies go into that layer itself, so the layer count stays at 2
        // and the inner layer now holds more strokes than it did.
        EXPECT_EQ(contour->GetFirstSide().GetStroke()->GetLayer(), &inner);
        EXPECT_EQ(contour->GetBoundingBox(), GR_BoundingBox(30, 30, 70, 70));
        EXPECT_EQ(drawing.GetLayerCount(), 2);
    }
    {   // A later layer takes part: the inner square is an island of the outer layer's region.
        // The copies that the previous block left in the inner layer lie along the inner square's
        // own edges, so they must not turn up as a second island here.
        GR_Paint paint(&access, false, 0.0, 100.0);
        GR_Contour* contour = paint.PaintAt(10, 10, &outer);
        ASSERT_NE(contour, nullptr);
        EXPECT_EQ(contour->GetFirstSide().GetStroke()->GetLayer(), &outer);
        EXPECT_EQ(contour->GetBoundingBox(), GR_BoundingBox(0, 0, 100, 100));
        EXPECT_EQ(contour->GetNestedComponents().size(), 1U);
        EXPECT_EQ(drawing.GetLayerCount(), 2);
    }
}

TEST_F(PaintTest, StrokesSharingOnePathInSeveralLayersCountOnce) {
    GR_Layer& first = AddLayer(drawing);
    GR_Layer& second = AddLayer(drawing);
    const auto a = Rectangle(first, 0, 0, 100, 100);
    const auto b = Rectangle(second, 0, 0, 100, 100, ThickLine(3.0F));
    // The premise of the test: equal geometry in two layers is held as one path entry. Without
    // this the counts of 4 below would say nothing about sharing.
    ASSERT_EQ(a[0]->GetPathEntry(), b[0]->GetPathEntry());
    GR_Paint paint(&access, false, 0.0, 100.0);

    GR_Contour* contour = paint.PaintAt(50, 50, nullptr);

    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(BoundingStrokes(*contour).size(), 4U);
    EXPECT_EQ(drawing.GetLayerAt(0)->GetStrokeCount(), 4);
    // The width is the largest of all the strokes met, here 3 from the second layer, even though
    // the twins count as one stroke for the contour.
    EXPECT_EQ(paint.GetMaxLineThickness(), 3.0);
}

TEST_F(PaintTest, WithGapClosingOffNoNearMissIsBridged) {
    GR_Layer& shape = AddLayer(drawing);
    SquareWithGap(shape, 0, 0, 100, 1.0);
    const Snapshot before = Take();
    GR_Paint paint(&access, false, 0.0, 100.0);

    EXPECT_EQ(paint.PaintAt(50, 50, nullptr), nullptr);

    EXPECT_EQ(paint.GetGapStrokeCount(), 0U);
    EXPECT_EQ(Take(), before);

    // A loop with a gap-marked stroke in it is left alone.
    GR_VectorStroke* bridge = shape.GetStroke(0);
    // The flag makes an ordinary stroke pass for a bridge, so that the loop below contains a
    // crossing onto a gap-marked stroke although this paint makes none.
    bridge->SetFlags(static_cast<std::uint16_t>(bridge->GetFlags() | GR_Paint::kGapMark));
    GR_PaintLoop loop;
    loop.m_crossings.emplace_back(GR_PathIntersection(), GR_StrokeSide(bridge, 1));
    loop.m_strokes.insert(shape.GetStroke(1));
    paint.ValidateGaps(loop);
    // The loop's strokes must be just those put in: with gap closing off, validation neither adds
    // the strokes beyond the bridge nor drops any.
    EXPECT_EQ(loop.m_strokes, GR_SegmentGrid::StrokeSet{shape.GetStroke(1)});
}

// Gaps of hairline squares bridged, closing the region, when narrower than the gap length;
// gap strokes never outlive the paint, whatever it found.
TEST_F(PaintTest, GapClosingBridgesGapsNarrowerThanTheGapLengthAndLeavesNoGapStroke) {
    // Six of the nine pairs close: a gap of 1 with every length, 3 with lengths 4 and 8, and 6
    // with length 8. In the other three the gap is wider than the length, and no bridge may be
    // made at all.
    for (const double gap : {1.0, 3.0, 6.0}) {
        for (const double gapLength : {2.0, 4.0, 8.0}) {
            SCOPED_TRACE(testing::Message() << "gap " << gap << ", gap length " << gapLength);
            GR_VectorDrawingObj open;
            GR_DrawingAccess openAccess(nullptr);
            GR_Layer& shape = AddLayer(open);
            SquareWithGap(shape, 0, 0, 100, gap);
            openAccess.SetDrawing(&open);
            GR_Paint paint(&openAccess, true, gapLength, 100.0);

            GR_Contour* contour = paint.PaintAt(50, 50, nullptr);

            EXPECT_EQ(paint.GetGapStrokeCount() > 0, gap < gapLength);
            // Fatal on a mismatch, so that the code below can rely on the contour being there
            // exactly when the gap is narrower.
            ASSERT_EQ(contour != nullptr, gap < gapLength);
            if (contour != nullptr) {
                const GR_BoundingBox box = contour->GetBoundingBox();
                EXPECT_EQ(box.GetXMin(), 0.0);
                EXPECT_EQ(box.GetXMax(), 100.0);
                EXPECT_EQ(box.GetYMax(), 100.0);
                // The lower side holds the bridge, whose landing may be pushed slightly across the
                // stroke it meets to reach a grid value. Two steps of 1/1024 are allowed for that,
                // while the other three sides must be exact.
                EXPECT_LE(std::abs(box.GetYMin()), 1.0 / 512);
            }
            // A region adds its one layer. A failed paint leaves just the layer of the shape.
            EXPECT_EQ(open.GetLayerCount(), contour != nullptr ? 2 : 1);
            EXPECT_TRUE(paint.GetGapLayers().empty());
            for (int i = 0; i < open.GetLayerCount(); ++i) {
                const GR_Layer* layer = open.GetLayerAt(i);
                // Gap strokes have kind 2 and lie in layers with this attribute, so the two checks
                // catch a bridge left behind either with its layer or moved to another one.
                EXPECT_NE(layer->GetAttribute(), GR_Paint::kGapLayerAttribute);
                for (int k = 0; k < layer->GetStrokeCount(); ++k)
                    EXPECT_NE(layer->GetStroke(k)->GetLineStyle().GetKind(), 2);
            }
        }
    }
}

TEST_F(PaintTest, AGapStrokeIsAStraightPlainStrokeAloneInALayerOfItsOwn) {
    (void)Rectangle(AddLayer(drawing), 0, 0, 10, 10);
    GR_Paint paint(&access, true, 4.0, 100.0);
    GR_PathIntersection record;
    record.a.position = {20, 0};
    record.b.position = {23, 0};
    // The gap is a squared distance: the two positions are 3 apart, hence 9.
    record.gap = 9.0;

    paint.AddGapStroke(record);

    ASSERT_EQ(paint.GetGapLayers().size(), 1U);
    const GR_Layer* layer = *paint.GetGapLayers().begin();
    EXPECT_EQ(layer->GetAttribute(), GR_Paint::kGapLayerAttribute);
    // A gap layer is appended at the end, whereas a region without a restriction goes in at the
    // front.
    EXPECT_EQ(drawing.GetLayerAt(drawing.GetLayerCount() - 1), layer);
    ASSERT_EQ(layer->GetStrokeCount(), 1);
    const GR_VectorStroke* stroke = layer->GetStroke(0);
    EXPECT_NE(stroke->GetFlags() & GR_Paint::kGapMark, 0);
    EXPECT_EQ(stroke->GetLineStyle(), GR_LineStyle(2, UT_UniqueId(0), 1.0F));
    // Equality of styles ignores colour and thickness for kind 2, so the comparison above shows no
    // more than the kind and these two need checks of their own.
    EXPECT_EQ(stroke->GetLineStyle().GetColorId(), UT_UniqueId(0));
    EXPECT_EQ(stroke->GetLineStyle().GetStoredThickness(), 1.0F);
    ASSERT_EQ(stroke->GetPath().GetPointCount(), 2);
    EXPECT_EQ(stroke->GetPath().GetFirstPoint(), GR_Point2d(20, 0));
    EXPECT_EQ(stroke->GetPath().GetLastPoint(), GR_Point2d(23, 0));
    EXPECT_EQ(stroke->GetSideColor(0), nullptr);
    EXPECT_EQ(stroke->GetSideColor(1), nullptr);
}

// ---- the gap test on hand-made near misses -------------------------------------------------

GR_BezierPath2d Path(std::initializer_list<GR_Point2d> points) {
    GR_BezierPath2d path;
    for (const GR_Point2d p : points) (void)path.AddPoint(p, true);
    return path;
}

// Fills in a near miss as the gap test expects it: the gap is squared and the direction runs from
// a to b. For (5, 0) and (5, 3) this gives a gap of 9 and a direction of (0, 3).
GR_PathIntersection NearMiss(GR_Point2d a, GR_Point2d b) {
    GR_PathIntersection record;
    record.a.position = a;
    record.b.position = b;
    record.gap = a.GetDistanceSquared(b);
    record.gapDirection = b - a;
    return record;
}

// The product is exact for ordinary values because 1024 is a power of two, so no tolerance is
// needed. 1.5 gives 1536 and passes, while 3.0003 gives about 3072.3 and fails.
bool OnGrid(double v) { return v * 1024.0 == std::floor(v * 1024.0); }

class PaintGapTestTest : public PaintFixture {
protected:
    GR_Paint paint{&access, true, 4.0, 100.0};
    // The map and the lead-in start empty, so neither can cut or refuse a bridge unless a test
    // fills the map or passes a lead-in of its own.
    GR_Paint::PaintGapTest::VisitedMap visited;
    GR_BezierPath2d leadIn;
};

TEST_F(PaintGapTestTest, ExactCrossingsAreAlwaysAccepted) {
    const GR_BezierPath2d p = Path({{0, 0}, {10, 0}});
    GR_Paint::PaintGapTest test(&paint, &visited, &leadIn, &p, &p);
    // A record as constructed, with no near miss filled in, is taken as an exact crossing and
    // needs no bridge.
    GR_PathIntersection exact;
    EXPECT_TRUE(test.Accept(exact));
}

TEST_F(PaintGapTestTest, ABridgeWithinOneStrokeMustCrossItExactlyTwice) {
    // A U: the bridge across its mouth meets it at both ends only.
    const GR_BezierPath2d cup = Path({{0, 3}, {10, 3}, {10, 0}, {0, 0}});
    GR_Paint::PaintGapTest cupTest(&paint, &visited, &leadIn, &cup, &cup);
    GR_PathIntersection across = NearMiss({5, 0}, {5, 3});
    EXPECT_TRUE(cupTest.Accept(across));
    // The landing point already lies on the stroke at a grid value, so Accept leaves it where it
    // is.
    EXPECT_EQ(across.b.position, GR_Point2d(5, 3));

    // A stroke folded back between the two: the bridge leaves and re-enters it.
    const GR_BezierPath2d folded = Path({{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 3}, {8, 3}});
    GR_Paint::PaintGapTest foldedTest(&paint, &visited, &leadIn, &folded, &folded);
    // The bridge runs along x = 5 from y = 0 to y = 6 and also meets the last segment at y = 3.
    // That makes three meetings with the stroke instead of two.
    GR_PathIntersection through = NearMiss({5, 0}, {5, 6});
    EXPECT_FALSE(foldedTest.Accept(through));
}

TEST_F(PaintGapTestTest, ABridgeBetweenTwoStrokesLeavesOneAndLandsOnTheOtherOnce) {
    const GR_BezierPath2d from = Path({{0, 0}, {10, 0}});
    const GR_BezierPath2d to = Path({{0, 3}, {10, 3}});
    GR_Paint::PaintGapTest test(&paint, &visited, &leadIn, &from, &to);
    GR_PathIntersection bridge = NearMiss({5, 0}, {5, 3});
    EXPECT_TRUE(test.Accept(bridge));

    // The landing stroke doubles back across the bridge: it would be crossed twice.
    const GR_BezierPath2d zigzag = Path({{0, 3}, {10, 3}, {0, 2}});
    // The second segment of the zigzag falls from (10, 3) to (0, 2) and passes x = 5 at y = 2.5,
    // so the bridge would meet this stroke at 2.5 and again at 3.
    GR_Paint::PaintGapTest zigzagTest(&paint, &visited, &leadIn, &from, &zigzag);
    GR_PathIntersection twice = NearMiss({5, 0}, {5, 3});
    EXPECT_FALSE(zigzagTest.Accept(twice));
}

TEST_F(PaintGapTestTest, ALandingOnASmoothMiddleEndsJustAcrossTheStrokeOnTheGrid) {
    const double y = 3.0003;
    const GR_BezierPath2d from = Path({{0, 0}, {10, 0}});
    const GR_BezierPath2d to = Path({{0, y}, {10, y}});
    // Read back from the path, because the checks need the coordinate the path really holds, which
    // may differ from the literal given.
    const double stored = to.GetPoint(0).y;
    GR_Paint::PaintGapTest test(&paint, &visited, &leadIn, &from, &to);
    GR_PathIntersection bridge = NearMiss({5, 0}, {5, stored});

    ASSERT_TRUE(test.Accept(bridge));

    EXPECT_EQ(bridge.b.position.x, 5.0);
    // Together the three checks leave one possible value: the first multiple of 1/1024 above the
    // stroke. Rounding to the nearest multiple could end the bridge short of the stroke, and the
    // two would then not cross.
    EXPECT_GT(bridge.b.position.y, stored);
    EXPECT_LT(bridge.b.position.y, stored + 1.0 / 1024);
    EXPECT_TRUE(OnGrid(bridge.b.position.y));
    // Moving the end changes the bridge's direction, so Accept has to update this field along with
    // the position.
    EXPECT_EQ(bridge.gapDirection, bridge.b.position - bridge.a.position);
}

TEST_F(PaintGapTestTest, ABridgeIsCutAtTheFirstWalkedPathAndRefusedWhereThatPathWasWalkedTheSameWay) {
    const GR_BezierPath2d from = Path({{0, 0}, {10, 0}});
    const GR_BezierPath2d to = Path({{0, 3}, {10, 3}});
    const GR_BezierPath2d walked = Path({{0, 1.5}, {10, 1.5}});

    // Walked against the bridge's turn: the bridge stops on it.
    visited[&walked] = {{1.0, 0.0}};
    GR_Paint::PaintGapTest test(&paint, &visited, &leadIn, &from, &to);
    GR_PathIntersection bridge = NearMiss({5, 0}, {5, 3});
    ASSERT_TRUE(test.Accept(bridge));
    EXPECT_EQ(bridge.b.position.x, 5.0);
    // The bridge now ends on the walked path at 1.5 instead of at 3, again at most a grid step
    // beyond the line it lands on.
    EXPECT_GE(bridge.b.position.y, 1.5);
    EXPECT_LT(bridge.b.position.y, 1.5 + 1.0 / 1024);

    // Walked the other way: landing on it is refused.
    visited[&walked] = {{0.0, 1.0}};
    GR_Paint::PaintGapTest refusing(&paint, &visited, &leadIn, &from, &to);
    // A new record is needed because the accepted one had its end moved to the walked path.
    GR_PathIntersection refused = NearMiss({5, 0}, {5, 3});
    EXPECT_FALSE(refusing.Accept(refused));
}

TEST_F(PaintGapTestTest, ABridgeCrossingTheLeadInMoreThanTwiceIsRefused) {
    const GR_BezierPath2d from = Path({{0, 0}, {10, 0}});
    const GR_BezierPath2d to = Path({{0, 3}, {10, 3}});
    // The lead-in passes x = 5 at y = 0.625, 0.875 and 1.125, which is three crossings. The
    // shorter one below stops after the first two and is allowed.
    const GR_BezierPath2d zigzag = Path({{4, 0.5}, {6, 0.75}, {4, 1.0}, {6, 1.25}});
    GR_Paint::PaintGapTest test(&paint, &visited, &zigzag, &from, &to);
    GR_PathIntersection bridge = NearMiss({5, 0}, {5, 3});
    EXPECT_FALSE(test.Accept(bridge));

    const GR_BezierPath2d twice = Path({{4, 0.5}, {6, 0.75}, {4, 1.0}});
    GR_Paint::PaintGapTest twiceTest(&paint, &visited, &twice, &from, &to);
    GR_PathIntersection accepted = NearMiss({5, 0}, {5, 3});
    EXPECT_TRUE(twiceTest.Accept(accepted));
}

// ---- significance ---------------------------------------------------------------------------

TEST_F(PaintTest, ALoopIsSignificantWhenItsAreaReachesTheThresholdAndItIsNotTooThin) {
    // T = 2 L^2 + g^2 + A = 2 * 4 + 4 + 100 = 112 for gap length 2, bridge length 2.
    GR_Paint paint(&access, true, 2.0, 100.0);
    struct Case {
        std::vector<GR_Point2d> polygon;  // clockwise unless said
        bool significant;
    };
    // Going up the y axis first makes the polygon clockwise, and the repeated first point closes
    // it. Reversing the points keeps the shape and flips the sign of its area.
    const auto square = [](double side, bool clockwise) {
        std::vector<GR_Point2d> p{{0, 0}, {0, side}, {side, side}, {side, 0}, {0, 0}};
        if (!clockwise) std::reverse(p.begin(), p.end());
        return p;
    };
    // The 5 by 5 square has an area of 25, far below 112, yet it counts when it runs the other
    // way, so the size limits bear on clockwise loops. The two strips both exceed the area limit
    // and differ in how thin they are.
    const Case cases[] = {
        {square(10, true), false},   // area 100 < 112
        {square(11, true), true},    // area 121
        {square(5, false), true},    // the other sense
        {{{0, 0}, {0, 3}, {100, 3}, {100, 0}, {0, 0}}, false},  // area 300, but 1.5 across < 2 L
        {{{0, 0}, {0, 9}, {100, 9}, {100, 0}, {0, 0}}, true},   // 4.5 across
    };
    for (const Case& c : cases) {
        GR_PaintLoop loop;
        for (const GR_Point2d p : c.polygon) (void)loop.m_loopPath.AddPoint(p, true);
        EXPECT_EQ(paint.IsSignificantLoop(loop, 2.0), c.significant) << loop.m_loopPath.GetSignedArea();
    }
}

TEST_F(PaintTest, ATraceThatReachesTheStepLimitFailsTheWholePaint) {
    // A polygon of more edges than a trace may take steps.
    GR_Layer& layer = AddLayer(drawing);
    // Tied to the limit itself, so the polygon stays too long for a trace if the limit is changed.
    constexpr int kEdges = GR_Paint::kMaxTraceSteps + 10;
    constexpr double kRadius = 20000.0;
    std::vector<GR_Point2d> points;
    for (int i = 0; i < kEdges; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kEdges;
        // The large radius keeps neighbouring vertices apart after they are rounded to multiples
        // of 1/64.
        points.emplace_back(std::round(kRadius * std::cos(angle) * 64) / 64, std::round(kRadius * std::sin(angle) * 64) / 64);
    }
    (void)Polyline(layer, points, true);
    // If vertices had merged there would be fewer strokes, and the trace might finish before
    // reaching its limit.
    ASSERT_EQ(layer.GetStrokeCount(), kEdges);
    const Snapshot before = Take();
    GR_Paint paint(&access, false, 0.0, 100.0);

    EXPECT_EQ(paint.PaintAt(0, 0, nullptr), nullptr);
    EXPECT_EQ(Take(), before);
}

TEST_F(PaintTest, LoopsWhoseCopiesBoundNoRegionAtThePointLeaveTheDrawingAsItWas) {
    GR_Layer& shape = AddLayer(drawing);
    const auto open = Polyline(shape, {{100, 0}, {0, 0}, {0, 100}, {100, 100}}, false);
    const Snapshot before = Take();
    GR_Paint paint(&access, false, 0.0, 100.0);
    // Painting first gives the object its click point, (50, 50), which BuildResult then tests the
    // region against.
    ASSERT_EQ(paint.PaintAt(50, 50, nullptr), nullptr);

    // A loop of strokes that do not close around the point.
    std::vector<GR_PaintLoop> loops(1);
    loops[0].m_strokes.insert(open.begin(), open.end());
    // The three sides leave the square open to the right, so the copies bound nothing and have to
    // be taken out again, as the snapshot checks.
    EXPECT_EQ(paint.BuildResult(loops), nullptr);

    EXPECT_EQ(Take(), before);
}

// The gap reach of a stroke is the widest line among the strokes sharing its path.
TEST_F(PaintTest, TheWidestLineOfAGroupDecidesTheGapReach) {
    for (const bool widened : {false, true}) {
        SCOPED_TRACE(widened ? "thick twins" : "hairline twins");
        GR_VectorDrawingObj open;
        GR_DrawingAccess openAccess(nullptr);
        GR_Layer& shape = AddLayer(open);
        SquareWithGap(shape, 0, 0, 100, 6.0);
        // Twins of the two strokes beside the gap in a second layer.
        GR_Layer& twins = AddLayer(open);
        // The twins have the same end points as the strokes on either side of the gap, so each
        // pair shares a path. The gap of 6 is too wide for a gap length of 2 with hairlines, so a
        // bridge can come only from the width of 3 in the second layer.
        const GR_LineStyle style = widened ? ThickLine(3.0F) : Hairline();
        (void)Polyline(twins, {{53, 0}, {100, 0}}, false, style);
        (void)Polyline(twins, {{0, 0}, {47, 0}}, false, style);
        openAccess.SetDrawing(&open);
        GR_Paint paint(&openAccess, true, 2.0, 100.0);

        (void)paint.PaintAt(50, 50, nullptr);

        // Only the making of a gap stroke is checked. Whether the paint then finds a region is
        // left open.
        EXPECT_EQ(paint.GetGapStrokeCount() > 0, widened);
    }
}

// A bridge across the mouth of a small pocket cuts off no region of its own: the pocket joins
// the region and the bridge is left out.
TEST_F(PaintTest, AnInsignificantLoopBeyondABridgeJoinsTheRegion) {
    GR_Layer& shape = AddLayer(drawing);
    (void)Polyline(shape, {{54, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {46, 0}}, false);
    (void)Polyline(shape, {{46, 0}, {46, -4}, {54, -4}, {54, 0}}, false);  // the pocket
    (void)Polyline(shape, {{46, 0}, {48, 0}}, false);                      // stubs either side
    (void)Polyline(shape, {{52, 0}, {54, 0}}, false);                      // of the mouth
    // The stubs narrow the mouth from 8 to 4, from x = 48 to x = 52, which is within the gap
    // length of 8. The pocket behind it measures 8 by 4, an area of 32, while the threshold is at
    // least 100, so it can't stand as a region of its own.
    GR_Paint paint(&access, true, 8.0, 100.0);

    GR_Contour* contour = paint.PaintAt(50, 50, nullptr);

    ASSERT_NE(contour, nullptr);
    EXPECT_GT(paint.GetGapStrokeCount(), 0U);
    EXPECT_EQ(contour->GetBoundingBox(), GR_BoundingBox(0, -4, 100, 100));
    const GR_Layer* region = contour->GetFirstSide().GetStroke()->GetLayer();
    for (int i = 0; i < region->GetStrokeCount(); ++i) {
        const GR_BezierPath2d& path = region->GetStroke(i)->GetPath();
        // A bridge over the mouth would lie between x = 48 and x = 52 near y = 0. The stubs each
        // have an end outside 47 to 53, and the pocket's floor is at y = -4, so neither is
        // mistaken for one.
        EXPECT_FALSE(path.GetFirstPoint().x > 47 && path.GetLastPoint().x > 47 && path.GetFirstPoint().x < 53 &&
                     path.GetLastPoint().x < 53 && path.GetFirstPoint().y > -1)
            << "a bridge in the region";
    }
    ExpectNoGapLeft();
}

}  // namespace
