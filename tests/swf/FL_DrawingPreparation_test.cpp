// The preparation of a drawing for shape records: cleaning, curve and polyline simplification,
// the bit cost of pen moves, the choice of the next stroke side and the merge of a frame's
// drawings.
#include "swf/export/FL_DrawingOptimizer.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "drawing/text/GR_TextLayer.h"
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Matrix2d.h"
#include "platform/UT_NodePath.h"
#include "canvas/VS_Matrix4.h"
#include "scene/AS_RegisterDrawingTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace FL_DrawingPreparationTest {

// Inserting at the index equal to the layer count puts the new layer last. The returned pointer
// does not own the layer, which has moved into the node.
GR_Layer* AddLayer(GR_VectorDrawingObj& drawing) {
    auto owned = std::make_unique<GR_Layer>(&drawing, 100);
    GR_Layer* layer = owned.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(drawing.GetLayerCount())}, node));
    return layer;
}

// Joins n points with n - 1 lines; fewer than two points give an empty path.
GR_BezierPath2d Polyline(const std::vector<GR_Point2d>& points) {
    GR_BezierPath2d path;
    for (std::size_t i = 1; i < points.size(); ++i) path.AppendLine(points[i - 1], points[i]);
    return path;
}

// Makes one segment whose degree is the number of points less one: two points give a line, three a
// quadratic. The list must not be empty, since the degree is computed unsigned.
GR_BezierPath2d Curve(const std::vector<GR_Point2d>& points) {
    GR_Bezier2d curve(static_cast<unsigned>(points.size() - 1));
    for (std::size_t i = 0; i < points.size(); ++i) curve.SetControlPoint(static_cast<unsigned>(i), points[i]);
    GR_BezierPath2d path;
    path.AppendSegment(curve);
    return path;
}

// Degree 1 means a line and 2 a quadratic, so the list shows which segments were flattened and
// which were kept.
std::vector<unsigned> Degrees(const GR_BezierPath2d& path) {
    std::vector<unsigned> degrees;
    GR_Bezier2d segment;
    for (int i = 0; i < path.GetSegmentCount(); ++i) {
        path.GetSegment(i, segment);
        degrees.push_back(segment.GetDegree());
    }
    return degrees;
}

// GetAnchorIndex turns the number of an anchor into the point index that GetPoint takes.
std::vector<GR_Point2d> Anchors(const GR_BezierPath2d& path) {
    std::vector<GR_Point2d> points;
    for (int i = 0; i < path.GetAnchorCount(); ++i) points.push_back(path.GetPoint(static_cast<int>(path.GetAnchorIndex(i))));
    return points;
}

// One drawing unit is one output unit (500 × 1/500).
struct UnitOptimizer : FL_DrawingOptimizer {
    // Both axes get the same product, so the lengths in the cases can be read directly as output
    // units.
    UnitOptimizer() {
        SetOutputSize(500, 500);
        SetTolerance(0, 1.0 / 500.0);
        SetTolerance(1, 1.0 / 500.0);
    }
};

TEST(FL_DrawingPreparation, QuadraticPiecesBecomeLinesAreFlattenedOrStay) {
    UnitOptimizer optimizer;
    struct Case {
        const char* what;
        std::vector<GR_Point2d> points;
        // allLines demands degree 1 throughout, however many segments there are; kept demands
        // exactly one quadratic.
        bool allLines;
        bool kept;
    };
    // The second and third cases differ in the short leg alone: squared lengths 1 and 9 are
    // flattened, 4 and 9 are kept, so the limit lies between them. In the fourth, the first leg is
    // the root of 0.09 + 0.36, about 0.67, and so below one unit although the other leg is long.
    const Case cases[] = {
        {"control 0.2 off its chord", {{0, 0}, {5, 0.2}, {10, 0}}, true, false},
        {"legs of squared length 1 and 9", {{0, 0}, {0, 1}, {3, 1}}, true, false},
        {"legs of squared length 4 and 9", {{0, 0}, {0, 2}, {3, 2}}, false, true},
        {"a leg below one unit", {{0, 0}, {0.3, 0.6}, {40, 30}}, true, false},
        {"a line", {{0, 0}, {7, 3}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GR_BezierPath2d out;
        optimizer.SimplifyQuadratic(Curve(c.points), out);
        const std::vector<unsigned> degrees = Degrees(out);
        // An empty result would pass the loop over the degrees unnoticed and has no end points to
        // compare.
        ASSERT_FALSE(degrees.empty());
        if (c.kept) {
            EXPECT_EQ(degrees, std::vector<unsigned>{2u});
        }
        if (c.allLines) {
            for (const unsigned degree : degrees) EXPECT_EQ(degree, 1u);
        }
        // The ends are compared exactly, because neighbouring segments meet there and a shifted
        // end would open the contour.
        EXPECT_EQ(out.GetFirstPoint(), c.points.front());
        EXPECT_EQ(out.GetLastPoint(), c.points.back());
    }
    // The lopsided curve is flattened: more than its chord.
    GR_BezierPath2d flattened;
    // The table accepts a single chord as well as several lines; this check tells the two apart.
    optimizer.SimplifyQuadratic(Curve({{0, 0}, {0, 1}, {3, 1}}), flattened);
    EXPECT_GT(flattened.GetSegmentCount(), 1);
}

TEST(FL_DrawingPreparation, ASegmentAboveDegreeTwoIsFlattenedSoTheContourStaysClosed) {
    UnitOptimizer optimizer;
    // A closed outline: a line out, a cubic back to the start.
    GR_BezierPath2d path = Polyline({{0, 0}, {100, 0}});
    GR_Bezier2d cubic(3);
    cubic.SetControlPoint(0, {100, 0});
    cubic.SetControlPoint(1, {120, 80});
    cubic.SetControlPoint(2, {-20, 80});
    cubic.SetControlPoint(3, {0, 0});
    path.AppendSegment(cubic);
    GR_BezierPath2d out;
    optimizer.SimplifyQuadratic(path, out);
    // The straight part accounts for one segment, so more than two means that the cubic became at
    // least two lines.
    EXPECT_GT(out.GetSegmentCount(), 2);
    for (const unsigned degree : Degrees(out)) EXPECT_EQ(degree, 1u);
    EXPECT_EQ(out.GetFirstPoint(), GR_Point2d(0, 0));
    // The end must equal the start exactly: dropping the cubic would leave the path ending at
    // (100, 0).
    EXPECT_EQ(out.GetLastPoint(), GR_Point2d(0, 0));
}

TEST(FL_DrawingPreparation, RunsOfLinesLoseThePointsThatCarryOnTheirLine) {
    UnitOptimizer optimizer;
    struct Case {
        std::vector<GR_Point2d> run;
        std::vector<GR_Point2d> expected;
    };
    // Being on one line is not enough to lose a point: the second case keeps (10, 0) between two
    // steps of 10 units. Points go where the steps are tiny, as with 0.05 and 0.03 in the first
    // case. In the last one the corner (10, 0) stays, while (10, 10) gives way to the end point
    // 0.05 further on.
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {10.05, 0}, {10.08, 0}}, {{0, 0}, {10.08, 0}}},
        {{{0, 0}, {10, 0}, {20, 0}}, {{0, 0}, {10, 0}, {20, 0}}},
        {{{0, 0}, {10, 0}}, {{0, 0}, {10, 0}}},
        {{{0, 0}, {10, 0}, {10, 10}, {10, 10.05}}, {{0, 0}, {10, 0}, {10, 10.05}}},
    };
    for (const Case& c : cases) {
        GR_BezierPath2d out;
        optimizer.MergeCollinear(Polyline(c.run), out);
        const std::vector<GR_Point2d> anchors = Anchors(out);
        // Stops the test on a difference in size, since the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(anchors.size(), c.expected.size());
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            EXPECT_NEAR(anchors[i].x, c.expected[i].x, 1e-5) << i;
            EXPECT_NEAR(anchors[i].y, c.expected[i].y, 1e-5) << i;
        }
    }
    // A curve between two runs stays where it is.
    GR_BezierPath2d mixed = Polyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    GR_Bezier2d curve(2);
    curve.SetControlPoint(0, {30, 0});
    curve.SetControlPoint(1, {40, 20});
    curve.SetControlPoint(2, {50, 0});
    mixed.AppendSegment(curve);
    GR_BezierPath2d out;
    optimizer.MergeCollinear(mixed, out);
    // The three lines before the curve must be written out, and ahead of it, when the curve ends
    // their run. The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(Degrees(out), (std::vector<unsigned>{1u, 1u, 1u, 2u}));
}

TEST(FL_DrawingPreparation, MovesCostTheBitsOfTheirLargerAxisAndTheStyleChange) {
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayer(drawing);
    const auto stroke = [&](GR_Point2d from, GR_Point2d to, const GR_LineStyle& style) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(from, to);
        path.SetLineStyle(style);
        return layer->CreateStroke(path);
    };
    const GR_LineStyle plain;
    const GR_LineStyle thin(GR_LineStyle::kThinLine, UT_UniqueId(4), 1.0f);
    GR_VectorStroke* a = stroke({0, 0}, {0, -50}, plain);
    GR_VectorStroke* b = stroke({5, 0}, {5, 50}, plain);       // 5 units = 100 twips away in x
    GR_VectorStroke* c = stroke({5, 0.5}, {60, 80}, thin);
    ASSERT_TRUE(a && b && c);
    UnitOptimizer optimizer;
    // The width is the price of a style change, so it shows up as the 3 in the sums below.
    optimizer.SetLineIndexWidth(3);
    // The pen stands at the start point of the first side: the move is from (0, 0) to (5, 0), not
    // from the far end of a at (0, -50). 5 units are 100 twips, and log2 of 100 rounds down to 6.
    EXPECT_EQ(optimizer.MoveCost({a, 0}, {b, 0}), 6 + 6);       // x: 6 + floor(log2 100); y: 5
    EXPECT_EQ(optimizer.MoveCost({a, 0}, {a, 0}), 0);
    // The axes are not added up: x costs 6 + 6 = 12 and y costs 6 + 3 = 9, so 12 counts, plus 3
    // for going from the plain to the thin style.
    EXPECT_EQ(optimizer.MoveCost({a, 0}, {c, 0}), 3 + 6 + 6);   // style part + the x axis (y: 10 twips, 9)
    EXPECT_EQ(optimizer.MoveCost({b, 0}, {c, 0}), 3 + 6 + 3);   // y only: 10 twips
}

TEST(FL_DrawingPreparation, CleaningDropsSeamsBetweenEqualColoursAndPlainsKindOne) {
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayer(drawing);
    UT_SharePtr<GR_Color> red(new GR_Color(UT_UniqueId(7)));
    // A second object with the same id as red, so that the seam is recognised by the colour id and
    // not by the pointer.
    UT_SharePtr<GR_Color> alsoRed(new GR_Color(UT_UniqueId(7)));
    UT_SharePtr<GR_Color> blue(new GR_Color(UT_UniqueId(8)));
    const auto add = [&](GR_Point2d from, GR_Point2d to, std::uint8_t kind, GR_Color* left, GR_Color* right) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(from, to);
        path.SetLineStyle(GR_LineStyle(kind, UT_UniqueId(3), 1.0f));
        path.SetSideColor(0, left);
        path.SetSideColor(1, right);
        return layer->CreateStroke(path);
    };
    ASSERT_NE(add({0, 0}, {100, 0}, 2, red.Get(), alsoRed.Get()), nullptr);  // same colour: goes
    ASSERT_NE(add({0, 10}, {100, 10}, 2, nullptr, nullptr), nullptr);        // both empty: goes
    ASSERT_NE(add({0, 20}, {100, 20}, 2, red.Get(), blue.Get()), nullptr);   // a border: stays
    // A closed square drawn with kind 1, filled inside.
    const GR_Point2d corners[4] = {{200, 0}, {300, 0}, {300, 100}, {200, 100}};
    // These edges have red on one side and nothing on the other, so they are no seams and must
    // survive, with their kind changed from 1 to 0.
    for (int i = 0; i < 4; ++i) ASSERT_NE(add(corners[i], corners[(i + 1) % 4], 1, red.Get(), nullptr), nullptr);
    FL_DrawingOptimizer optimizer;
    optimizer.SetDrawing(&drawing, 1.0);
    optimizer.CleanStrokes();
    // Detaches the optimizer before the layer is read; the cleaned strokes are in the layer
    // itself.
    optimizer.SetDrawing(nullptr, 1.0);
    int kinds[3] = {0, 0, 0};
    for (int i = 0; i < layer->GetStrokeCount(); ++i) {
        const GR_LineStyle& style = layer->GetStroke(i)->GetLineStyle();
        // Keeps the kind within the bounds of the kinds array before it is used as an index.
        ASSERT_LE(style.GetKind(), 2);
        ++kinds[style.GetKind()];
        if (style.GetKind() == 0) {
            // The strokes were made with colour id 3, so a plain style must have its colour reset
            // along with its kind.
            EXPECT_EQ(style.GetColorId(), UT_UniqueId(0));
            EXPECT_EQ(style.GetStoredThickness(), 1.0f);
        }
    }
    // Of the seven strokes five remain: the four edges of the square, now plain, and the border
    // between red and blue.
    EXPECT_EQ(kinds[0], 4);
    EXPECT_EQ(kinds[1], 0);
    EXPECT_EQ(kinds[2], 1);
}

TEST(FL_DrawingPreparation, LineStylesOrderByColourThenKindThenWidth) {
    const GR_LineStyle thin(3, UT_UniqueId(5), 1.0f);
    const GR_LineStyle narrow(4, UT_UniqueId(5), 2.0f);
    const GR_LineStyle wide(4, UT_UniqueId(5), 8.0f);
    const GR_LineStyle negativeHigh(3, UT_UniqueId(0x80000000u, 0u), 1.0f);
    const GR_LineStyle highOne(3, UT_UniqueId(1u, 0u), 1.0f);
    const GR_LineStyle negativeLow(3, UT_UniqueId(1u, 0xFFFFFFFFu), 1.0f);
    // Same colour id, so kind 3 against 4 decides. In the next check the kinds are equal too, and
    // width 2 comes before 8.
    EXPECT_TRUE(FL_CompareLineStyles(thin, narrow));
    EXPECT_TRUE(FL_CompareLineStyles(narrow, wide));
    EXPECT_FALSE(FL_CompareLineStyles(wide, narrow));
    // A style must not come before itself, as a strict ordering for standard sorting and ordered
    // containers requires.
    EXPECT_FALSE(FL_CompareLineStyles(thin, thin));
    // High word first, signed: a negative high word comes before everything.
    EXPECT_TRUE(FL_CompareLineStyles(negativeHigh, thin));
    EXPECT_TRUE(FL_CompareLineStyles(thin, highOne));
    // Same high word: the low word, signed.
    EXPECT_TRUE(FL_CompareLineStyles(negativeLow, highOne));
}

// Strokes of the layer that the pen reaches at equal cost: the smaller y wins, then the smaller
// x, then the direction that comes first by polar angle.
TEST(FL_DrawingPreparation, LayerSearchTiesGoToSmallerYThenXThenAngle) {
    GR_VectorDrawingObj drawing;
    // Holds the pen's stroke, so that the search in the second layer has just the three strokes
    // below to choose from.
    GR_Layer* other = AddLayer(drawing);
    GR_Layer* layer = AddLayer(drawing);
    const auto add = [](GR_Layer* to, GR_Point2d from, GR_Point2d toPoint) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(from, toPoint);
        return to->CreateStroke(path);
    };
    // The pen far away: every start point below costs the same bits.
    GR_VectorStroke* pen = add(other, {1000, 1000}, {1001, 1000});
    GR_VectorStroke* right = add(layer, {10, 0}, {10, 40});
    GR_VectorStroke* up = add(layer, {5, 0}, {5, 30});
    GR_VectorStroke* along = add(layer, {5, 0}, {30, 0});
    ASSERT_TRUE(pen && right && up && along);
    UnitOptimizer optimizer;
    const GR_StrokeSide current(pen, 0);
    // The larger axis is 19800 to 20000 twips for both, which lies between 2^14 and 2^15, so both
    // moves cost 6 + 14 = 20. The far ends of the three strokes fall in the same range and tie as
    // well.
    ASSERT_EQ(optimizer.MoveCost(current, {right, 0}), optimizer.MoveCost(current, {up, 0}));
    const GR_StrokeSide next = optimizer.NextStrokeSide(*layer, current);
    // Both at (5, 0): along (angle 0) comes before up (angle pi / 2); stored reversed.
    EXPECT_EQ(next, GR_StrokeSide(along, 1));
    // The side is stored reversed, so its start point is where the pen stands after drawing the
    // stroke from (5, 0) to (30, 0). MoveCost measures the following move from there.
    EXPECT_EQ(next.GetStartPoint(), GR_Point2d(30, 0));

    // Every stroke of a layer is written once, whatever the rule's ties.
    std::vector<GR_StrokeSide> order;
    optimizer.OrderStrokes(*layer, order);
    ASSERT_EQ(order.size(), 3u);
    std::set<GR_VectorStroke*> seen;
    for (const GR_StrokeSide& side : order) seen.insert(side.GetStroke());
    EXPECT_EQ(seen.size(), 3u);
}

TEST(FL_DrawingPreparation, AppendingMovesStrokesAndTextAndTurnsLinesIntoOutlines) {
    AS_RegisterDrawingTypes();
    GR_VectorDrawingObj source;
    GR_Layer* layer = AddLayer(source);
    UT_SharePtr<GR_Color> fill(new GR_Color(UT_UniqueId(9)));
    GR_ColoredBezierPath2d square;
    square.AppendLine({0, 0}, {100, 0});
    square.AppendLine({100, 0}, {100, 100});
    square.AppendLine({100, 100}, {0, 100});
    square.AppendLine({0, 100}, {0, 0});
    square.SetSideColor(0, fill.Get());
    square.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(4), 6.0f));
    ASSERT_NE(layer->CreateStroke(square), nullptr);
    GR_DrawingAccess sourceAccess(nullptr);
    sourceAccess.SetDrawing(&source);
    GR_TextLayer* text = sourceAccess.AddTextLayer();
    ASSERT_NE(text, nullptr);
    text->SetPlacement(GR_Matrix2d::Translation({10, 20}));
    // Lets go of the source before it is appended; the text layer remains in the drawing.
    sourceAccess.SetDrawing(nullptr);

    // Scale 2, then move by (1000, -500): in the row-vector reading, translation in row 3.
    VS_Matrix4 matrix = VS_Matrix4::MakeIdentity();
    // The order matters: scaling after the move would also double the offsets.
    matrix.Scale(2.0f, 2.0f, 1.0f);
    matrix.Translate3(1000.0f, -500.0f, 0.0f);
    GR_VectorDrawingObj destination;
    GR_GraphicOps ops(GR_GetDefaultRendererAdaptor());
    GR_DrawingAccess access(&ops);
    FL_AppendTransformedDrawing(source, destination, matrix, ops, access);
    // The access object must come back without a drawing attached.
    EXPECT_EQ(access.GetDrawing(), nullptr);

    int strokes = 0;
    bool lineLeft = false;
    GR_BoundingBox box;
    for (int i = 0; i < destination.GetLayerCount(); ++i)
        for (int s = 0; s < destination.GetLayerAt(i)->GetStrokeCount(); ++s) {
            const GR_VectorStroke& stroke = *destination.GetLayerAt(i)->GetStroke(s);
            ++strokes;
            lineLeft = lineLeft || stroke.GetLineStyle().DrawsLine();
            // Adding both corners of a stroke's box makes the total box enclose all strokes of all
            // layers.
            box.AddPoint(stroke.GetPath().GetBoundingBox().GetMin());
            box.AddPoint(stroke.GetPath().GetBoundingBox().GetMax());
        }
    EXPECT_GT(strokes, 0);
    EXPECT_FALSE(lineLeft) << "the line became a filled outline";
    // The square (with its line's outline) now spans about (1000, -500)..(1200, -300).
    EXPECT_NEAR(box.GetMin().x, 1000.0, 10.0);
    EXPECT_NEAR(box.GetMax().y, -300.0, 10.0);
    // The source is untouched.
    EXPECT_TRUE(source.GetLayerAt(0)->GetStroke(0)->GetLineStyle().DrawsLine());

    const GR_TextNode* node = destination.GetFirstTextNode();
    ASSERT_NE(node, nullptr);
    const GR_Matrix2d placed = node->GetTextLayer()->GetPlacement();
    // The placement (10, 20) goes through the whole matrix: 10 * 2 + 1000 = 1020 and 20 * 2 - 500
    // = -460.
    EXPECT_DOUBLE_EQ(placed.GetTx(), 1020.0);
    EXPECT_DOUBLE_EQ(placed.GetTy(), -460.0);
    EXPECT_DOUBLE_EQ(placed.GetA(), 2.0);
}

}  // namespace FL_DrawingPreparationTest
