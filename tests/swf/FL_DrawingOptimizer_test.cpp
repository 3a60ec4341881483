/*
 * Tests FL_DrawingOptimizer on small drawings built in memory: the tolerance and index width
 * formulas, the conversion of curves to quadratics, the order of strokes and the write-back into
 * the layers. The helpers fill a GR_VectorDrawingObj, and the cases keep raw pointers into it for
 * their checks. SetDrawing attaches the drawing, SimplifyPaths makes the simplified paths and
 * ApplyPaths carries them into the strokes, so the calls come in that order. OrderStrokes is given
 * its layer directly and runs here without an attached drawing.
 */
#include "swf/export/FL_DrawingOptimizer.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/edit/GR_Merge.h"
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Bezier2d.h"
#include "platform/UT_NodePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace FL_DrawingOptimizerTest {

// The raw pointer is taken before the unique_ptr moves into the node, because owned is null
// afterwards. The caller must not delete it.
GR_Layer* AddLayer(GR_VectorDrawingObj& drawing) {
    auto owned = std::make_unique<GR_Layer>(&drawing, 100);
    GR_Layer* layer = owned.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(drawing.GetLayerCount())}, node));
    return layer;
}

// A cubic arc from (x, y) to (x + 100, y) drawn as a thin line, coloured on its right side when
// a colour is given.
GR_ColoredBezierPath2d Arc(double x, double y, GR_Color* color = nullptr) {
    // The inner control points lie 80 above and 80 below the chord, so the curve bends both ways,
    // which no single quadratic can do.
    GR_Bezier2d curve(3);
    curve.SetControlPoint(0, {x, y});
    curve.SetControlPoint(1, {x + 10, y + 80});
    curve.SetControlPoint(2, {x + 90, y - 80});
    curve.SetControlPoint(3, {x + 100, y});
    GR_ColoredBezierPath2d path;
    path.AppendSegment(curve);
    path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThinLine, UT_UniqueId(5), 1.0f));
    if (color) path.SetSideColor(1, color);
    return path;
}

TEST(FL_DrawingOptimizer, ToleranceAndIndexWidths) {
    EXPECT_NEAR(FL_DrawingOptimizer::QuadraticTolerance(100.0), 100.0 / std::log(100.0), 1e-9);
    EXPECT_NEAR(FL_DrawingOptimizer::QuadraticTolerance(100.0), 21.7, 0.05);
    // The formula would give 10 / ln 10, about 4.3, and at 1 it would divide by ln 1 = 0. Both
    // inputs are expected to yield the fixed value 100 instead.
    EXPECT_DOUBLE_EQ(FL_DrawingOptimizer::QuadraticTolerance(10.0), 100.0);
    EXPECT_DOUBLE_EQ(FL_DrawingOptimizer::QuadraticTolerance(1.0), 100.0);
    // The width must hold the count itself, not just count - 1: 3 fits in two bits, 4 needs three,
    // and 255 to 256 steps from 8 to 9. A count of 0 still takes one bit.
    const std::pair<std::size_t, int> widths[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {255, 8}, {256, 9}};
    for (const auto& [count, bits] : widths) EXPECT_EQ(FL_DrawingOptimizer::IndexBits(count), bits) << count;
}

TEST(FL_DrawingOptimizer, QuadraticPathsKeepTheStrokeLooks) {
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayer(drawing);
    UT_SharePtr<GR_Color> red(new GR_Color(UT_UniqueId(7)));
    GR_VectorStroke* stroke = layer->CreateStroke(Arc(0, 0, red.Get()));
    ASSERT_NE(stroke, nullptr);
    FL_DrawingOptimizer optimizer;
    optimizer.SetDrawing(&drawing, 100.0);
    optimizer.SimplifyPaths();
    // The simplified path is looked up by the original stroke; ApplyPaths is not called in this
    // case.
    const GR_ColoredBezierPath2d& path = optimizer.GetMappedPath(stroke);
    ASSERT_GE(path.GetSegmentCount(), 1);
    for (int i = 0; i < path.GetSegmentCount(); ++i) {
        GR_Bezier2d segment;
        path.GetSegment(i, segment);
        EXPECT_LE(segment.GetDegree(), 2u);
    }
    // Compares pointers, so the path must carry the same colour object and not just an equal id.
    EXPECT_EQ(path.GetSideColor(1), red.Get());
    optimizer.SetDrawing(nullptr, 1.0);
}

// Continues with the stroke it is given: without the guard the order would never end.
class StuckOptimizer : public FL_DrawingOptimizer {
public:
    GR_StrokeSide NextStrokeSide(GR_Layer&, const GR_StrokeSide& current) override { return current; }
};

TEST(FL_DrawingOptimizer, TheOrderHoldsEveryStrokeOnceAndTheWidthsCountTheStyles) {
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayer(drawing);
    GR_Layer* empty = AddLayer(drawing);
    UT_SharePtr<GR_Color> colors[3] = {UT_SharePtr<GR_Color>(new GR_Color(UT_UniqueId(1))),
                                       UT_SharePtr<GR_Color>(new GR_Color(UT_UniqueId(2))),
                                       UT_SharePtr<GR_Color>(new GR_Color(UT_UniqueId(3)))};
    for (int i = 0; i < 3; ++i) ASSERT_NE(layer->CreateStroke(Arc(0, 300.0 * i, colors[i].Get())), nullptr);

    FL_DrawingOptimizer optimizer;
    // Starts with a side from the other layer, so that the empty result below proves that old
    // contents are dropped.
    std::vector<GR_StrokeSide> order{GR_StrokeSide(layer->GetStroke(0), 0)};
    optimizer.OrderStrokes(*empty, order);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(optimizer.GetFillIndexWidth(), FL_DrawingOptimizer::kDefaultIndexWidth);
    EXPECT_EQ(optimizer.GetLineIndexWidth(), FL_DrawingOptimizer::kDefaultIndexWidth);

    optimizer.OrderStrokes(*layer, order);
    // Three fill colours need IndexBits(3) = 2 bits. The arcs share one thin line style, so one
    // bit is enough for the lines.
    EXPECT_EQ(optimizer.GetFillIndexWidth(), 2);
    EXPECT_EQ(optimizer.GetLineIndexWidth(), 1);
    // The size and the set belong together: three entries with three different strokes mean that
    // none is missing and none is repeated.
    ASSERT_EQ(order.size(), 3u);
    std::set<GR_VectorStroke*> seen;
    for (const GR_StrokeSide& side : order) seen.insert(side.GetStroke());
    EXPECT_EQ(seen.size(), 3u);

    StuckOptimizer stuck;
    // The vector still holds the three sides of the previous call, so appending instead of
    // replacing would give six.
    stuck.OrderStrokes(*layer, order);
    ASSERT_EQ(order.size(), 3u);
    seen.clear();
    for (const GR_StrokeSide& side : order) seen.insert(side.GetStroke());
    EXPECT_EQ(seen.size(), 3u);
}

TEST(FL_DrawingOptimizer, ApplyingPathsMergesOrKeepsTheLayers) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        GR_VectorDrawingObj drawing;
        // The arcs are 500 apart in y and do not meet, so no stroke is cut and the total stays at
        // two.
        for (int i = 0; i < 2; ++i) ASSERT_NE(AddLayer(drawing)->CreateStroke(Arc(0, 500.0 * i)), nullptr);
        FL_DrawingOptimizer optimizer;
        optimizer.SetDrawing(&drawing, 1.0);
        optimizer.SimplifyPaths();
        optimizer.ApplyPaths(keep);
        EXPECT_FALSE(optimizer.GetAccess().IsInChange());
        int strokes = 0;
        int layersWithStrokes = 0;
        for (int i = 0; i < drawing.GetLayerCount(); ++i) {
            strokes += drawing.GetLayerAt(i)->GetStrokeCount();
            // Counts just the layers that hold strokes, so a layer left empty does not affect the
            // result.
            if (drawing.GetLayerAt(i)->GetStrokeCount() > 0) ++layersWithStrokes;
        }
        EXPECT_EQ(strokes, 2);
        EXPECT_EQ(layersWithStrokes, 1);
        for (int i = 0; i < drawing.GetLayerCount(); ++i)
            for (int s = 0; s < drawing.GetLayerAt(i)->GetStrokeCount(); ++s) {
                const GR_BezierPath2d& path = drawing.GetLayerAt(i)->GetStroke(s)->GetPath();
                for (int k = 0; k < path.GetSegmentCount(); ++k) {
                    GR_Bezier2d segment;
                    path.GetSegment(k, segment);
                    EXPECT_LE(segment.GetDegree(), 2u);
                }
            }
        optimizer.SetDrawing(nullptr, 1.0);
    }
}

// A square with its lower left corner at (x, y): its four edges as strokes, filled inside when
// a fill is given, drawn as a thin line of colour 5 when lined.
void AddSquare(GR_Layer& layer, double x, double y, double size, GR_Color* fill, bool lined) {
    const GR_Point2d corners[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    // The modulo leads the last edge from corner 3 back to corner 0 and closes the square.
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        path.SetLineStyle(lined ? GR_LineStyle(GR_LineStyle::kThinLine, UT_UniqueId(5), 1.0f) : GR_LineStyle());
        path.SetSideColor(0, fill);  // counter-clockwise: the inside is on the left
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(layer.CreateStroke(path), nullptr);
    }
}

TEST(FL_DrawingOptimizer, MergingLaysOverlappingLayersIntoOnePlanarLayer) {
    // A fill over a line of the layer below: a merge that keeps the look keeps them apart.
    GR_VectorDrawingObj drawing;
    AddSquare(*AddLayer(drawing), 0, 0, 100, nullptr, true);
    UT_SharePtr<GR_Color> green(new GR_Color(UT_UniqueId(9)));
    // This square covers 50 to 150 on both axes and crosses the outline of the first at (100, 50)
    // and (50, 100).
    AddSquare(*AddLayer(drawing), 50, 50, 100, green.Get(), false);
    FL_DrawingOptimizer optimizer;
    optimizer.SetDrawing(&drawing, 1.0);
    {
        GR_Merge levels(&optimizer.GetAccess());
        levels.ComputeLevels();
        // Makes sure that the setup really has two levels, so the single layer found later is the
        // work of ApplyPaths.
        ASSERT_EQ(levels.GetLevels().size(), 2u);
    }
    optimizer.SimplifyPaths();
    optimizer.ApplyPaths(false);
    EXPECT_FALSE(optimizer.GetAccess().IsInChange());
    ASSERT_EQ(drawing.GetLayerCount(), 1);
    const GR_Layer& layer = *drawing.GetLayerAt(0);
    // The edges of the filled square that cross the lines are cut there (six pieces); the
    // lines are cut too, and the two pieces under the fill, hidden, leave.
    EXPECT_EQ(layer.GetStrokeCount(), 10);
    int lined = 0;
    int filled = 0;
    for (int i = 0; i < layer.GetStrokeCount(); ++i) {
        const GR_VectorStroke& stroke = *layer.GetStroke(i);
        if (stroke.GetLineStyle().GetKind() == GR_LineStyle::kThinLine) {
            ++lined;
            const GR_BoundingBox box = stroke.GetPath().GetBoundingBox();
            // The right and top edges of the lined square are cut at x = 100, y = 50 and x = 50, y
            // = 100. Their hidden halves have both minima at 50 or more; the halves that stay
            // reach down to 0 on one axis.
            EXPECT_FALSE(box.GetXMin() >= 50 && box.GetYMin() >= 50) << "a line under the fill stays";
        }
        // The fill may be on either side of a piece, and the break keeps a stroke from being
        // counted twice.
        for (int side = 0; side < 2; ++side)
            if (const GR_Color* color = stroke.GetSideColor(side); color && color->GetColorId() == UT_UniqueId(9)) {
                ++filled;
                break;
            }
    }
    EXPECT_EQ(lined, 4);
    EXPECT_EQ(filled, 6);
    optimizer.SetDrawing(nullptr, 1.0);
}

}  // namespace FL_DrawingOptimizerTest
