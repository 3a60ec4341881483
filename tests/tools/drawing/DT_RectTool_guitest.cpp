// The rectangle and ellipse tools under the drawing tool manager: the corner constraints,
// the committed paths and their undo steps, modifier keys during a drag, and a rotated view.
#include "tests/tools/drawing/ShapeToolTestSupport.h"

#include "tools/drawing/CEllipseTool.h"
#include "tools/drawing/DT_RectTool.h"

#include "tests/support/TestConfig.h"
#include "tools/framework/DT_DrawingToolOptions.h"

#include "drawing/GR_Color.h"
#include "canvas/VS_Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Draws rectangles and ellipses by pressing, dragging and releasing, and checks the shape at three
// stages: the corners after the modifier keys have been applied, the path the tool holds during
// the drag, and the stroke it commits on release. Both tools are reached through the same base
// type, so the tests can run them through shared tables. Several tests change the view's matrix,
// the manager's options or the configuration, and undo that change before they end.
class RectToolTest : public ShapeToolTest {
protected:
    [[nodiscard]] DT_RectTool& Shape() const { return *dynamic_cast<DT_RectTool*>(manager->GetCurrentTool()); }
};

TEST(RectToolCorners, ShiftSquaresAltCentresAndTheFirstCornerIsTheLarger) {
    struct Case {
        const char* name;
        std::uint32_t modifiers;
        UT_Point drag;
        UT_Point first;
        UT_Point second;
    };
    // With Shift the longer side wins and the shorter keeps its direction: (30, -10) becomes (30,
    // -30). A side of zero length counts as negative, so (0, 20) goes to (-20, 20). The corners
    // then come back sorted, the larger x and y in the first: (-8, 6) with no key gives (0, 6) and
    // (-8, 0).
    for (const Case& c : {Case{"Shift, (+30, -10): to (+30, -30)", kShiftHeld, {30, -10}, {30, 0}, {0, -30}},
                          Case{"Shift, (0, +20): to (-20, +20)", kShiftHeld, {0, 20}, {0, 20}, {-20, 0}},
                          Case{"Alt, (+10, +5): from (-10, -5)", kAltHeld, {10, 5}, {10, 5}, {-10, -5}},
                          Case{"Shift and Alt: a square about the press", kShiftHeld | kAltHeld, {30, -10}, {30, 30},
                               {-30, -30}},
                          Case{"none, (-8, +6)", 0, {-8, 6}, {0, 6}, {-8, 0}}}) {
        SCOPED_TRACE(c.name);
        UT_Point start{0, 0};
        UT_Point current = c.drag;
        // Both points are read and overwritten: the press and pointer positions go in, the sorted
        // corners come out.
        DT_RectTool::ConstrainCorners(start, current, PL_KeyModifiers::FromBits(c.modifiers));
        EXPECT_EQ(start, c.first);
        EXPECT_EQ(current, c.second);
    }
}

// The largest relative distance from the curve to the ellipse through the four anchors.
double ellipseRadialError(const GR_BezierPath2d& path) {
    // The path has four cubics, so its anchors sit at points 0, 3, 6 and so on. The first and
    // third anchors face each other, which makes their midpoint the centre.
    const GR_Point2d e1 = path.GetPoint(0);
    const GR_Point2d e2 = path.GetPoint(3);
    const GR_Point2d e3 = path.GetPoint(6);
    const GR_Point2d centre = (e1 + e3) * 0.5;
    const GR_Point2d u = e2 - centre;
    const GR_Point2d v = e1 - centre;
    // This is zero for an ellipse without width or height, so the function needs a shape with some
    // area.
    const double determinant = u.x * v.y - u.y * v.x;
    double worst = 0.0;
    for (int i = 0; i <= 400; ++i) {
        // The parameter advances by one per cubic, so 0 to 4 goes once round, with 100 steps to a
        // quarter.
        const GR_Point2d d = path.GetPointAt(4.0 * i / 400.0) - centre;
        // Solves d = alpha * u + beta * v. On the true ellipse alpha and beta squared add up to 1,
        // even where u and v are not perpendicular, so the distance of the root from 1 is the
        // relative error.
        const double alpha = (d.x * v.y - d.y * v.x) / determinant;
        const double beta = (u.x * d.y - u.y * d.x) / determinant;
        worst = std::max(worst, std::abs(std::sqrt(alpha * alpha + beta * beta) - 1.0));
    }
    return worst;
}

TEST_F(RectToolTest, EachShapeIsOneClosedStrokeInANewTopLayerAndOneStep) {
    struct Case {
        std::int32_t tool;
        std::int16_t code;
        const char* label;
        std::int32_t cursor;
    };
    for (const Case c : {Case{kRectangleTool, 4, "IDS_DT_RECTANGLE_TOOL", 13},
                         Case{kEllipseTool, 5, "IDS_DT_ELLIPSE_TOOL", 16}}) {
        SCOPED_TRACE(c.label);
        KeyboardManager& m = MakeWith(c.tool);
        EXPECT_EQ(m.GetCurrentTool()->GetCursorId({0, 0}), c.cursor);
        EXPECT_EQ(Shape().GetLayerCode(), c.code);
        EXPECT_EQ(Shape().GetUndoLabel(), Text(c.label));
        (void)AddLine();
        History().Clear();
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        // Counted after the helper line is in, so this number is also the index that a new top
        // layer will get.
        const int layers = drawing.GetLayerCount();
        const std::vector<std::uint8_t> before = BytesOf(drawing);
        ASSERT_TRUE(Press({20, 30}));
        ASSERT_TRUE(DragThrough({{220, 130}}));
        if (c.tool == kEllipseTool) {
            // Measured during the drag on the tool's own path, before the release commits it. Four
            // cubics in the usual approximation of a circle are off by about 0.027 % at most, so
            // the limit leaves little to spare.
            EXPECT_LT(ellipseRadialError(*Shape().GetShapePath()), 0.0003);  // under 0.03 %
        }
        ASSERT_TRUE(Release({220, 130}));
        ASSERT_EQ(drawing.GetLayerCount(), layers + 1);
        EXPECT_EQ(drawing.GetLayerAt(layers)->GetAttribute(), c.code);
        const GR_VectorStroke* stroke = TopStroke();
        ASSERT_NE(stroke, nullptr);
        EXPECT_EQ(stroke->GetLineStyle(), VectorContext().GetPenStyle().ToLineStyle());
        const GR_BezierPath2d& path = stroke->GetPath();
        // Exact equality matters: ends that were merely close would leave the outline open.
        EXPECT_EQ(path.GetFirstPoint(), path.GetLastPoint());
        if (c.tool == kRectangleTool) {
            // Four corners and the return to the first. The path starts at the larger corner, here
            // (220, 130), and goes on by way of (220, 30).
            ASSERT_EQ(path.GetPointCount(), 5);
            EXPECT_EQ(path.GetAnchorCount(), 5);
            EXPECT_TRUE(path.IsPolyline());
            ExpectStoredAt(path.GetPoint(0), Model({220, 130}));
            ExpectStoredAt(path.GetPoint(1), Model({220, 30}));
            ExpectStoredAt(path.GetPoint(2), Model({20, 30}));
            ExpectStoredAt(path.GetPoint(3), Model({20, 130}));
        } else {
            // Neighbouring cubics share an end point, hence 4 * 3 + 1 points, with the anchors at
            // 0, 3, 6, 9 and 12.
            ASSERT_EQ(path.GetPointCount(), 13);
            ASSERT_EQ(path.GetAnchorCount(), 5);
            for (int k = 0; k < 5; ++k) EXPECT_EQ(path.GetAnchorIndex(k), 3U * k);
            ExpectStoredAt(path.GetPoint(0), Model({120, 30}));  // the middle of the side at the second corner's y
        }
        ASSERT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), Text(c.label));
        const std::vector<std::uint8_t> after = BytesOf(drawing);
        ExpectUndoAndRedoRestore(drawing, before, after);

        // There is no drawing at position 5, so the gesture has to create one. Drawing and shape
        // make a single step named after the creation, and undoing it removes the drawing
        // altogether.
        GoTo(vectorId, 5);
        History().Clear();
        Gesture({20, 30}, {60, 90});
        ASSERT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CREATE_DRAWING"));
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(DrawingAt(5), nullptr);
        manager.reset();
        GoTo(vectorId, 0);
    }
}

TEST_F(RectToolTest, TheEllipseCentreIsTakenInWholePixels) {
    MakeWith(kEllipseTool);
    ASSERT_TRUE(Press({0, 0}));
    Shape().BuildShapePath({3, 3}, {0, 0}, 0.0F);
    const GR_BezierPath2d* path = Shape().GetShapePath();
    ASSERT_NE(path, nullptr);
    // The middle between 0 and 3 is 1.5, taken as the whole pixel 1, so the top and bottom anchors
    // lie at x = 1 and the right one at y = 1.
    EXPECT_EQ(path->GetPoint(0), Model({1, 0}));
    EXPECT_EQ(path->GetPoint(6), Model({1, 3}));
    EXPECT_EQ(path->GetPoint(3), Model({3, 1}));
    manager->Reset();
    EXPECT_EQ(Shape().GetShapePath(), nullptr);
}

TEST_F(RectToolTest, AFlatDragCommitsAFlatClosedPathAndAReleaseOnThePressNothing) {
    MakeWith(kRectangleTool);
    History().Clear();
    ASSERT_TRUE(Press({10, 40}));
    // Press and pointer share y = 40, which gives a shape 80 pixels wide with no height. That is
    // still committed; the loop below covers the case where both sides are zero.
    ASSERT_TRUE(DragThrough({{90, 40}}));
    const GR_BezierPath2d* flat = Shape().GetShapePath();
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetPointCount(), 5);
    EXPECT_EQ(flat->GetFirstPoint(), flat->GetLastPoint());
    EXPECT_EQ(flat->GetPoint(1), flat->GetPoint(0));  // two coincident sides
    ASSERT_TRUE(Release({90, 40}));
    ASSERT_EQ(DrawingAt(0)->GetLayerCount(), 1);
    EXPECT_EQ(History().GetUndoCount(), 1U);

    // Where the pointer ends decides, not whether it moved: a drag out to (60, 70) and back leaves
    // as little as a click. The counts of 1 come from the flat shape above.
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "a drag back to the press" : "a click");
        ASSERT_TRUE(Press({20, 20}));
        if (away) {
            ASSERT_TRUE(DragThrough({{60, 70}}));
        }
        ASSERT_TRUE(Release({20, 20}));
        EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 1);
        EXPECT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(Shape().GetShapePath(), nullptr);
    }
}

TEST_F(RectToolTest, AnyModifierPressedOrReleasedDuringADragRebuildsTheShapeAtOnce) {
    RecordingListView listView;
    KeyboardManager& m = MakeWith(kRectangleTool);
    m.SetCanvasView(&listView);
    ASSERT_TRUE(Press({0, 0}));
    ASSERT_TRUE(DragThrough({{30, -10}}));
    // the second corner, where the mapping of the pointer puts it (to within its rounding, which
    // the compiler's choices can move by a unit in the last place of a float)
    const auto expectCorner = [&](UT_Point at) {
        // Point 2 lies diagonally opposite the path's start and is therefore the smaller corner:
        // (0, -10) for a drag from (0, 0) to (30, -10).
        const GR_Point2d corner = Shape().GetShapePath()->GetPoint(2);
        const GR_Point2d expected = Model(at);
        EXPECT_NEAR(corner.x, expected.x, 1e-5);
        EXPECT_NEAR(corner.y, expected.y, 1e-5);
    };
    expectCorner({0, -10});
    struct Step {
        Qt::Key key;
        bool down;
        std::uint32_t keys;
        UT_Point second;
    };
    // The pointer rests at (30, -10) throughout, so the tool must work from the last position it
    // saw. Shift makes a square down to (0, -30), Alt added centres it to reach (-30, -30), Alt
    // alone gives (-30, -10), and no key brings back (0, -10). Control changes nothing in the
    // shape but is still handled and redrawn.
    for (const Step s : {Step{Qt::Key_Shift, true, kShiftHeld, {0, -30}},
                         Step{Qt::Key_Alt, true, kShiftHeld | kAltHeld, {-30, -30}},
                         Step{Qt::Key_Shift, false, kAltHeld, {-30, -10}}, Step{Qt::Key_Alt, false, 0, {0, -10}},
                         Step{Qt::Key_Control, true, 0, {0, -10}}}) {
        SCOPED_TRACE(s.keys);
        listView.canvas.Clear();
        // The keyboard state is set before the event is sent and describes the keys as they are
        // after it.
        m.keys = s.keys;
        EXPECT_TRUE(s.down ? KeyDown(s.key) : KeyUp(s.key));
        expectCorner(s.second);
        EXPECT_GT(listView.canvas.Count("EndFrame"), 0U);
    }
    // A key that is no modifier is left for others to handle, even in the middle of a drag.
    EXPECT_FALSE(KeyDown(Qt::Key_A));
    m.keys = 0;
    ASSERT_TRUE(Release({30, -10}));
    EXPECT_FALSE(KeyDown(Qt::Key_Shift));  // no shape under way
    // The view is local to this test, so the manager must let go of it before it is destroyed.
    m.SetCanvasView(nullptr);
    manager.reset();
}

TEST_F(RectToolTest, InARotatedViewTheRectangleIsUprightOnTheScreen) {
    VS_Matrix4 rotation = VS_Matrix4::MakeIdentity();
    rotation.SetRotationZ(static_cast<float>(30.0 * std::numbers::pi / 180.0));
    view.ops.SetModelMatrix(rotation);
    MakeWith(kRectangleTool);
    Gesture({20, 30}, {120, 90});
    const GR_VectorStroke* stroke = TopStroke();
    ASSERT_NE(stroke, nullptr);
    const GR_BezierPath2d& path = stroke->GetPath();
    ASSERT_EQ(path.GetPointCount(), 5);
    const GR_Point2d side = path.GetPoint(1) - path.GetPoint(0);
    // Without the rotation the first side would run straight along y and this difference would be
    // zero.
    EXPECT_GT(std::abs(side.x), 0.1);  // not upright in the drawing
    const GR_GraphicOps& ops = VectorContext().GetRenderingContext();
    // The corners in path order, from the larger one. Mapped back to the screen they must form the
    // same upright rectangle that was dragged there.
    const UT_Point screen[] = {{120, 90}, {120, 30}, {20, 30}, {20, 90}};
    for (int i = 0; i < 4; ++i) {
        const GR_Point2d p = ops.ModelToScreen(path.GetPoint(i));
        EXPECT_NEAR(p.x, screen[i].x, 0.1) << i;  // a tenth of a pixel: the stored grid at this zoom
        EXPECT_NEAR(p.y, screen[i].y, 0.1) << i;
    }
    manager.reset();
    view.ops.SetModelMatrix(VS_Matrix4::MakeIdentity());
}

TEST_F(RectToolTest, TheFourDrawingToolsTakePartInNoSelectionCommandAndNoLockedDrawing) {
    KeyboardManager& m = Make();
    for (const std::int32_t id : {kPencilTool, kLineTool, kRectangleTool, kEllipseTool}) {
        SCOPED_TRACE(id);
        // The tools are fetched from the manager's table without being made current, so the
        // answers do not depend on which one is in use.
        CDrawTool* tool = m.GetTool(DT_DrawingToolManager::kVectorTable, id);
        ASSERT_NE(tool, nullptr);
        // The bit doubles from 1 up to and including kViewTool, so the flags are asked for singly.
        for (std::uint32_t bit = 1; bit <= CDrawTool::kViewTool; bit <<= 1) EXPECT_FALSE(tool->Supports(bit)) << bit;
        EXPECT_FALSE(tool->WorksOnLockedDrawing());
    }
}

// An edition whose configuration turns shape outlines into filled bands.
class BandOutlineConfig : public TestProductConfig {
protected:
    bool FillTables() override {
        SetFlag(DT_RectTool::kOutlineBandFlag, true);
        return true;
    }
};

TEST_F(RectToolTest, WithTheBandFlagTheOutlineIsABandBetweenTwoInvisiblePaths) {
    UT_Config::SetInstance(new BandOutlineConfig());  // the slot owns it
    // One drawing unit to a pixel, so that the band is narrow beside the rectangle.
    VS_Matrix4 zoom = VS_Matrix4::MakeIdentity();
    // Measures how many pixels one drawing unit covers by mapping two points a unit apart. Scaling
    // by the inverse brings that to 1: at half a pixel per unit, for example, the scale would be
    // 2.
    const double pixelsPerUnit = view.ops.ModelToScreen({1, 0}).GetDistance(view.ops.ModelToScreen({0, 0}));
    zoom.SetUniformScale(static_cast<float>(1.0 / pixelsPerUnit));
    view.ops.SetModelMatrix(zoom);
    struct Case {
        std::int32_t maximum;
        bool coincide;
    };
    // A maximum of 0 gives a band without width, whose two edges fall together on the outline.
    // With 6 the edges move apart and are stored as two strokes.
    for (const Case c : {Case{0, true}, Case{6, false}}) {
        SCOPED_TRACE(c.maximum);
        MakeWith(kRectangleTool);
        SetPen(1, c.maximum);
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        const int layers = drawing.GetLayerCount();
        Gesture({20, 30}, {220, 130});
        ASSERT_EQ(drawing.GetLayerCount(), layers + 1);
        GR_Layer* layer = drawing.GetLayerAt(layers);
        ASSERT_GE(layer->GetStrokeCount(), 1);
        int painted = 0;
        for (int i = 0; i < layer->GetStrokeCount(); ++i) {
            const GR_VectorStroke* stroke = layer->GetStroke(i);
            // No line is drawn along the strokes themselves; the band shows only through the
            // colours on their sides, counted below.
            EXPECT_EQ(stroke->GetLineStyle().GetKind(), 0);
            for (const int side : {0, 1}) {
                if (const GR_Color* color = stroke->GetSideColor(side)) {
                    EXPECT_EQ(color->GetColorId(), VectorContext().GetPenStyle().GetLineColorId());
                    ++painted;
                }
            }
        }
        if (c.coincide) {
            EXPECT_EQ(layer->GetStrokeCount(), 1);  // both band paths lie on the outline
        } else {
            EXPECT_EQ(layer->GetStrokeCount(), 2);
            EXPECT_EQ(painted, 2);
            const double outer = layer->GetStroke(0)->GetPath().GetBoundingBox().GetXMax();
            const double inner = layer->GetStroke(1)->GetPath().GetBoundingBox().GetXMax();
            // The edges lie 6 units to either side of the outline, so their right-hand extremes
            // differ by 12. The absolute value is there because the test does not rely on which
            // stroke is the outer one.
            EXPECT_NEAR(std::abs(outer - inner), 2.0 * c.maximum, 1e-2);
        }
        manager.reset();
    }
    view.ops.SetModelMatrix(VS_Matrix4::MakeIdentity());
    // Taken out again so that tests running later do not draw bands.
    UT_Config::SetInstance(nullptr);
}

TEST_F(RectToolTest, TheNewLayerGoesOnTopBeforeTheNewLayerOptionsApply) {
    struct Case {
        const char* name;
        bool onTop;
        bool behind;
    };
    for (const Case c : {Case{"draw behind", false, true}, Case{"draw on top", true, false}}) {
        SCOPED_TRACE(c.name);
        KeyboardManager& m = MakeWith(kRectangleTool);
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        // Counted before the two helper lines, which add a layer each. Drawing behind therefore
        // ends at three more layers, with the rectangle at index 0.
        const int layers = drawing.GetLayerCount();
        (void)AddLine();
        (void)AddLine({20, 0}, {30, 10});
        m.GetOptions()->SetDrawBehind(c.behind);
        m.GetOptions()->SetDrawOnTop(c.onTop);
        History().Clear();
        const std::vector<std::uint8_t> before = BytesOf(drawing);
        Gesture({20, 30}, {60, 70});
        if (c.behind) {
            ASSERT_EQ(drawing.GetLayerCount(), layers + 3);
            EXPECT_EQ(drawing.GetLayerAt(0)->GetAttribute(), DT_RectTool::kRectangleLayerKind);
        } else {
            ASSERT_EQ(drawing.GetLayerCount(), layers + 2);  // merged into the layer below
            // The rectangle joins the upper helper line, at index layers + 1, which then holds two
            // strokes.
            EXPECT_EQ(drawing.GetLayerAt(layers + 1)->GetStrokeCount(), 2);
        }
        // Making the layer and then moving or merging it count as one step, and a single undo must
        // restore the bytes from before both.
        EXPECT_EQ(History().GetUndoCount(), 1U);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(BytesOf(drawing), before);
        // The options go back to off while the manager still exists, so the next case starts from
        // the same settings.
        m.GetOptions()->SetDrawBehind(false);
        m.GetOptions()->SetDrawOnTop(false);
        manager.reset();
    }
}

}  // namespace
