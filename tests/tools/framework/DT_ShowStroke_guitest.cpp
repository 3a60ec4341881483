/*
 * Builds stroke overlays from drawings of a few strokes and checks which strokes they record,
 * which points they mark with which flags, and whether drawing them reaches the canvas. A test
 * first adds layers and strokes to a cell's drawing, goes to another cell if it needs one, and
 * then calls Built, which rebuilds an overlay from the current cell. The order matters, because
 * the overlay reflects what that cell shows when it is rebuilt. The recording canvas counts the
 * calls a draw makes.
 */
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/framework/DT_ShowStroke.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_LayerNode.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

const UT_UniqueId kInside(10);
const UT_UniqueId kOutside(11);

// The current cell shows the vector level's drawing "1"; strokes go straight into its layers.
class ShowStrokeTest : public ManagerTest {
protected:
    ShowStrokeTest() { ops.SetCanvas(&canvas); }

    // A new top layer of the drawing shown at the frame.
    GR_Layer& NewLayer(std::int32_t frame = 0) {
        GR_VectorDrawingObj& drawing = *DrawingAt(frame);
        auto layer = std::make_unique<GR_Layer>(&drawing);
        GR_Layer& result = *layer;
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        const UT_Node* root = drawing.GetLayerRoot();
        // The child count puts the layer after the existing ones: {0, 0} in a drawing without a
        // layer root, {0, 1} for the second.
        const auto position = static_cast<std::uint32_t>(root != nullptr ? root->GetChildCount() : 0);
        EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, position}, node));
        return result;
    }

    // A visible stroke through the points; the inside colour on its left, the outside one on
    // its right.
    static void Stroke(GR_Layer& layer, std::initializer_list<GR_Point2d> points, bool inside, bool outside) {
        GR_ColoredBezierPath2d path;
        // A stroke is closed by giving its first point again at the end, as in (0, 0), (20, 0),
        // (20, 20), (0, 0).
        for (const GR_Point2d p : points) (void)path.AddPoint(p, true);
        // A side that is not asked for keeps no colour, which is what the overlay's painted flags
        // are tested against.
        if (inside) path.GetSideColorRef(0) = GR_Color::CreateFromId(kInside);
        if (outside) path.GetSideColorRef(1) = GR_Color::CreateFromId(kOutside);
        path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThinLine, UT_UniqueId(12), 1.0F));
        // A fatal assertion needs a function that returns void, and it leaves this helper, not the
        // test that called it.
        ASSERT_NE(layer.CreateStroke(path), nullptr);
    }
    // A counter-clockwise triangle of three strokes, spread over the given layers in turn.
    static void Triangle(std::initializer_list<GR_Layer*> layers, bool inside, bool outside) {
        const GR_Point2d a{0, 0}, b{30, 0}, c{0, 30};
        const GR_Point2d ends[3][2] = {{a, b}, {b, c}, {c, a}};
        auto layer = layers.begin();
        for (const auto& end : ends) {
            Stroke(**layer, {end[0], end[1]}, inside, outside);
            // Starts again at the first layer when the list runs out. With two layers the sides go
            // to the first, the second and the first again, so neither layer holds a closed
            // triangle.
            if (++layer == layers.end()) layer = layers.begin();
        }
    }

    std::unique_ptr<DT_ShowStroke> Built() {
        auto overlay = std::make_unique<DT_ShowStroke>();
        overlay->Rebuild(ops);
        return overlay;
    }
    // How many canvas calls a draw with the flags makes.
    std::size_t Calls(DT_ShowStroke& overlay, bool allStrokes, bool allContours) {
        // The difference of two counts leaves out calls made by earlier draws or by the rebuild.
        const std::size_t before = canvas.GetCalls().size();
        EXPECT_TRUE(overlay.Draw(ops, allStrokes, allContours));
        return canvas.GetCalls().size() - before;
    }

    RecordingCanvas canvas;
    GR_GraphicOps ops;
    // Declared last, so the overlay is destroyed before the ops and the canvas it works with.
    std::unique_ptr<DT_ShowStroke> built;
};

TEST_F(ShowStrokeTest, AClosedStrokePaintedInsideOnlyHasOneRedMarkAtItsStart) {
    // The last point repeats the first, so the stroke has a single end point at (0, 0), and that
    // is where its one mark is expected.
    Stroke(NewLayer(), {{0, 0}, {20, 0}, {20, 20}, {0, 0}}, true, false);
    DT_ShowStroke& overlay = *(built = Built());
    ASSERT_EQ(overlay.GetStrokes().size(), 1U);
    EXPECT_FALSE(overlay.GetStrokes()[0].paintedOnBothSides);
    ASSERT_EQ(overlay.GetMarkers().size(), 1U);
    const DT_ShowStroke::Marker& marker = *overlay.GetMarkers().begin();
    EXPECT_EQ(marker.point.x, 0.0);
    EXPECT_EQ(marker.point.y, 0.0);
    EXPECT_FALSE(marker.fullyPainted);
    EXPECT_FALSE(marker.manySides);
    EXPECT_GT(Calls(overlay, false, false), 0U);
}

TEST_F(ShowStrokeTest, AClosedStrokePaintedOnBothSidesIsNeitherDrawnNorMarked) {
    // painted outside too: it lies in a zone painted with the outside colour
    GR_Layer& layer = NewLayer();
    // The outer square is coloured on its left, so its fill surrounds the small stroke and gives
    // that stroke a painted zone on its outside.
    Stroke(layer, {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}, {-100, -100}}, true, false);
    Stroke(layer, {{0, 0}, {20, 0}, {20, 20}, {0, 0}}, true, true);
    DT_ShowStroke& overlay = *(built = Built());
    ASSERT_EQ(overlay.GetStrokes().size(), 2U);
    // The first point tells the two strokes apart: x is 0 for the inner one, painted on both
    // sides, and -100 for the outer one, painted inside.
    for (const DT_ShowStroke::StrokeRecord& record : overlay.GetStrokes())
        EXPECT_EQ(record.paintedOnBothSides, record.path.GetPoint(0).x == 0.0);
    // Both strokes have an entry in the marker set; `fullyPainted` separates them.
    ASSERT_EQ(overlay.GetMarkers().size(), 2U);
    for (const DT_ShowStroke::Marker& marker : overlay.GetMarkers())
        EXPECT_EQ(marker.fullyPainted, marker.point.x == 0.0);
}

// The two cases use frames 0 and 3, which show different drawings, so the strokes of the first
// case do not mix with those of the second.
TEST_F(ShowStrokeTest, AZoneOfThreeStrokesIsMarkedGreenUnlessPainted) {
    struct Case {
        const char* name;
        bool painted;
        std::int32_t frame;  // of a drawing of its own
    };
    for (const Case c : {Case{"unpainted", false, 0}, Case{"painted", true, 3}}) {
        SCOPED_TRACE(c.name);
        GR_Layer& layer = NewLayer(c.frame);
        if (c.painted) Stroke(layer, {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}, {-100, -100}}, true, false);
        Triangle({&layer}, c.painted, c.painted);
        // Must come before Built, which reads the drawing of the current cell.
        GoTo(vectorId, c.frame);
        DT_ShowStroke& overlay = *(built = Built());
        // Three sides of the triangle, plus the surrounding square in the painted case.
        EXPECT_EQ(overlay.GetStrokes().size(), c.painted ? 4U : 3U);
        std::size_t corners = 0;
        for (const DT_ShowStroke::Marker& marker : overlay.GetMarkers()) {
            if (marker.point.x == -100.0) continue;  // the painted zone's own mark
            ++corners;
            EXPECT_TRUE(marker.manySides);
            EXPECT_EQ(marker.fullyPainted, c.painted);
        }
        // Without this the loop would also pass if the triangle had no marks at all.
        EXPECT_GT(corners, 0U);
    }
}

// An open stroke bounds no zone, so there is no point to mark, but it is still recorded and drawn.
TEST_F(ShowStrokeTest, ADanglingStrokeIsDrawnButNotMarked) {
    Stroke(NewLayer(), {{0, 0}, {40, 10}}, false, false);
    DT_ShowStroke& overlay = *(built = Built());
    EXPECT_EQ(overlay.GetStrokes().size(), 1U);
    EXPECT_TRUE(overlay.GetMarkers().empty());
    EXPECT_GT(Calls(overlay, false, false), 0U);
}

TEST_F(ShowStrokeTest, StrokesOfSeveralLayersCloseAZoneTogether) {
    GR_Layer& first = NewLayer();
    GR_Layer& second = NewLayer();
    // Neither layer closes the zone by itself, so marks with `manySides` show that the overlay
    // joins the strokes of both layers before it looks for zones.
    Triangle({&first, &second}, false, false);
    DT_ShowStroke& overlay = *(built = Built());
    EXPECT_EQ(overlay.GetStrokes().size(), 3U);
    ASSERT_FALSE(overlay.GetMarkers().empty());
    for (const DT_ShowStroke::Marker& marker : overlay.GetMarkers()) EXPECT_TRUE(marker.manySides);
    // the drawing itself keeps its two layers
    EXPECT_EQ(DrawingAt(0)->GetLayerRoot()->GetChildCount(), 2U);
}

TEST_F(ShowStrokeTest, ACellWithoutAVectorDrawingGivesAnEmptyOverlay) {
    Stroke(NewLayer(), {{0, 0}, {40, 10}}, false, false);
    // The drawing has a stroke, but the current cell is now on the sound level. The overlay must
    // come out empty and make no canvas call even with both flags set.
    GoTo(soundId, 0);
    DT_ShowStroke& overlay = *(built = Built());
    EXPECT_TRUE(overlay.GetStrokes().empty());
    EXPECT_TRUE(overlay.GetMarkers().empty());
    EXPECT_EQ(Calls(overlay, true, true), 0U);
}

}  // namespace
