/*
 * Exercises DT_DrawingSelection on small drawings built by hand. A test creates geometry with
 * Polygon, Square or AddGroup, selects through a render data object wrapping a stroke, contour or
 * text layer, and then asks the selection what it holds. Results are grouped per layer: FindLayer
 * gives an entry with one set of strokes and one of contours, or null when nothing of that layer
 * is selected. Text layers are kept in a separate list. Expectations compare raw pointers, so the
 * strokes returned by the helpers must still be the ones living in the layer.
 */
#include "drawing/render/DT_DrawingSelection.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_SolidContourData.h"
#include "drawing/render/GR_StyledStrokeData.h"
#include "drawing/render/GR_TextLayerData.h"
#include "../DrawingTestSupport.h"

#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_TextNode.h"
#include "drawing/text/GR_TextLayer.h"

#include "geometry/GR_Bezier2d.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// Two distinct fill ids, so that an island filled with one and its surroundings filled with the
// other form separate contours.
const UT_UniqueId kRedId(10);
const UT_UniqueId kGreenId(11);
const GR_LineStyle kPlainStyle;                     // kind 0: draws nothing
// A drawn hairline. The width given here does not show up as a thickness: the thickness test reads
// 0 for this style.
const GR_LineStyle kThinStyle(GR_LineStyle::kThinLine, UT_UniqueId(12), 1.0F);

// The framework builds a new fixture for each test, so no selection carries over. The selection is
// declared after the drawing and is therefore destroyed first, while the layers it refers to still
// exist.
class DrawingSelectionTest : public ::testing::Test {
protected:
    // A closed polygon of line strokes through the points; counter-clockwise polygons hold
    // `inside` on their left (side 0), `outside` on their right.
    static std::vector<GR_VectorStroke*> Polygon(GR_Layer& layer, const std::vector<GR_Point2d>& points,
                                                 const UT_UniqueId* inside, const UT_UniqueId* outside,
                                                 const GR_LineStyle& style) {
        // Strokes come back in the order of the points: stroke i runs from point i to point i + 1.
        // For a Square, 0 is the side at the lowest y, 1 the one at the highest x, 2 the one at
        // the highest y and 3 the one at the lowest x.
        std::vector<GR_VectorStroke*> strokes;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The modulo closes the outline: with four points the last stroke runs from point 3 to
            // point (3 + 1) % 4 = 0.
            GR_ColoredBezierPath2d path = LinePath(points[i], points[(i + 1) % points.size()]);
            // A null id leaves that side at the path's default colour, which the tests use as "no
            // fill".
            if (inside != nullptr) path.GetSideColorRef(0) = GR_Color::CreateFromId(*inside);
            if (outside != nullptr) path.GetSideColorRef(1) = GR_Color::CreateFromId(*outside);
            path.SetLineStyle(style);
            // Colours and style must be on the path by now, because it is local to this pass and
            // nothing later sets them on the stroke.
            strokes.push_back(layer.CreateStroke(path));
        }
        return strokes;
    }
    // The corners are listed counter-clockwise with y pointing up, which puts the interior on side
    // 0. Reversing the order would swap the inside and outside fills. Square(layer, 10, 10, 10,
    // ...) spans (10, 10) to (20, 20).
    static std::vector<GR_VectorStroke*> Square(GR_Layer& layer, double x, double y, double size,
                                                const UT_UniqueId* inside, const GR_LineStyle& style = kPlainStyle,
                                                const UT_UniqueId* outside = nullptr) {
        return Polygon(layer, {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, inside, outside, style);
    }

    // A group (a plain node) as the next top-level node of the layer tree, holding two layers
    // and a text layer.
    UT_Node* AddGroup(GR_Layer*& first, GR_Layer*& second, GR_TextLayer*& text) {
        // The child count is the index just past the last node, so the group is appended. Without
        // a layer root there are no children to count and the position is 0.
        const auto position = static_cast<std::uint32_t>(drawing.GetLayerRoot() != nullptr
                                                              ? drawing.GetLayerRoot()->GetChildCount()
                                                              : 0);
        std::unique_ptr<UT_Node> group = std::make_unique<UT_Node>();
        UT_Node* result = group.get();
        // EXPECT is used instead of ASSERT because a fatal assertion returns without a value,
        // which a helper with a return type cannot do.
        EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, position}, group));
        GR_Layer* layers[2] = {};
        // The group has to be in the tree before this loop, since the paths of its layers lead
        // through it: {0, position, 0} and {0, position, 1}.
        for (std::uint32_t i = 0; i < 2; ++i) {
            auto layer = std::make_unique<GR_Layer>(&drawing);
            // The raw pointer is taken before the move, after which the local owner is null.
            layers[i] = layer.get();
            std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
            EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, position, i}, node));
        }
        auto textLayer = std::make_unique<GR_TextLayer>();
        text = textLayer.get();
        std::unique_ptr<UT_Node> textNode = std::make_unique<GR_TextNode>(std::move(textLayer));
        // Index 2 puts the text node behind the two layers.
        EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, position, 2}, textNode));
        first = layers[0];
        second = layers[1];
        return result;
    }

    // Top-level text hangs under its own root, so its position is counted independently of the
    // layers in the drawing.
    GR_TextLayer& AddTopLevelText() {
        auto textLayer = std::make_unique<GR_TextLayer>();
        GR_TextLayer& result = *textLayer;
        std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(textLayer));
        const auto position = static_cast<std::uint32_t>(drawing.GetTextRoot() != nullptr
                                                              ? drawing.GetTextRoot()->GetChildCount()
                                                              : 0);
        EXPECT_TRUE(drawing.InsertTextNode(UT_NodePath{0, position}, node));
        return result;
    }

    GR_VectorDrawingObj drawing;
    DT_DrawingSelection selection;
};

// The four sides meet end to end, so picking one brings in all of them, while the unconnected
// square on the same layer stays out. The picked square is of kind 0 on purpose: a direct pick
// ignores the line kind, whereas SelectWholeLayer and SelectStrokes do not take such strokes.
TEST_F(DrawingSelectionTest, APickedStrokeIsSelectedWhateverItsKindWithTheStrokesItContinuesInto) {
    GR_Layer& layer = AddLayer(drawing);
    const auto square = Square(layer, 0, 0, 10, nullptr, kPlainStyle);
    const auto other = Square(layer, 20, 0, 10, nullptr, kThinStyle);
    EXPECT_TRUE(selection.SelectObject(GR_StyledStrokeData(square[0], &layer)));
    const DT_LayerSelection* entry = selection.FindLayer(&layer);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->strokes, std::set<GR_VectorStroke*>(square.begin(), square.end()));
    EXPECT_TRUE(entry->contours.empty());
    EXPECT_TRUE(selection.HasStrokes());
    EXPECT_FALSE(selection.HasContours());
    EXPECT_TRUE(selection.IsObjectSelected(GR_StyledStrokeData(square[2], &layer)));
    EXPECT_FALSE(selection.IsObjectSelected(GR_StyledStrokeData(other[0], &layer)));
    // Outside a group each stroke counts as one item: four sides and no contour.
    EXPECT_EQ(selection.GetSelectedCount(), 4U);

    // kind 1 as well
    GR_Layer& second = AddLayer(drawing);
    const auto invisible = Square(second, 0, 0, 5, nullptr, GR_LineStyle(1, UT_UniqueId(), 1.0F));
    EXPECT_TRUE(selection.SelectObject(GR_StyledStrokeData(invisible[1], &second)));
    EXPECT_TRUE(selection.FindLayer(&second)->strokes.contains(invisible[1]));

    // objects of no known kind or naming nothing
    EXPECT_FALSE(selection.SelectObject(GR_StyledStrokeData(nullptr, nullptr)));
    // A valid layer is not enough; the pick is refused when the contour itself is null.
    EXPECT_FALSE(selection.SelectObject(GR_SolidContourData(nullptr, &layer)));
    EXPECT_FALSE(selection.SelectObject(GR_TextLayerData(nullptr)));
}

TEST_F(DrawingSelectionTest, SelectingAWholeLayerTakesFilledRegionsAndDrawnOrInvisibleLinesOnly) {
    // Nothing on this layer is filled, and neither the kind 0 nor the kind 1 square is taken, so
    // not even an empty entry may remain.
    GR_Layer& plain = AddLayer(drawing);
    (void)Square(plain, 0, 0, 10, nullptr, kPlainStyle);
    (void)Square(plain, 20, 0, 10, nullptr, GR_LineStyle(1, UT_UniqueId(), 1.0F));
    selection.SelectWholeLayer(plain);
    EXPECT_EQ(selection.FindLayer(&plain), nullptr);
    EXPECT_TRUE(selection.IsEmpty());

    GR_Layer& drawn = AddLayer(drawing);
    const auto lines = Square(drawn, 0, 0, 10, &kRedId, kThinStyle);
    (void)Square(drawn, 20, 0, 10, nullptr, kPlainStyle);
    selection.SelectWholeLayer(drawn);
    const DT_LayerSelection* entry = selection.FindLayer(&drawn);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->strokes, std::set<GR_VectorStroke*>(lines.begin(), lines.end()));
    ASSERT_EQ(entry->contours.size(), 1U);
    // (5, 5) is the middle of the red square, so this must be its region.
    EXPECT_EQ(*entry->contours.begin(), drawn.FindContourAt({5, 5}));
    // Four thin strokes plus one region; the unfilled kind 0 square adds nothing.
    EXPECT_EQ(selection.GetSelectedCount(), 5U);
    EXPECT_FALSE(selection.HasGroupedLayers());
}

// A pick in any layer of a group spreads to both layers and the text layer. The group then counts
// as a single item, although its layers hold eight strokes and a filled region, and its text is
// reported only by the separate text count.
TEST_F(DrawingSelectionTest, PickingInsideAGroupSelectsTheWholeTopLevelGroupCountedOnce) {
    GR_Layer& loose = AddLayer(drawing);
    (void)Square(loose, 50, 0, 10, nullptr, kThinStyle);
    GR_Layer* first = nullptr;
    GR_Layer* second = nullptr;
    GR_TextLayer* text = nullptr;
    UT_Node* group = AddGroup(first, second, text);
    const auto firstStrokes = Square(*first, 0, 0, 10, nullptr, kThinStyle);
    const auto secondStrokes = Square(*second, 20, 0, 10, &kRedId, kThinStyle);

    EXPECT_TRUE(selection.SelectObject(GR_StyledStrokeData(firstStrokes[0], first)));
    EXPECT_NE(selection.FindLayer(first), nullptr);
    EXPECT_NE(selection.FindLayer(second), nullptr);
    EXPECT_EQ(selection.FindLayer(&loose), nullptr);
    EXPECT_EQ(selection.GetTextLayers(), std::vector<GR_TextLayer*>{text});
    EXPECT_TRUE(selection.HasGroupedLayers());
    EXPECT_EQ(selection.GetSelectedCount(), 1U);
    EXPECT_EQ(selection.GetSelectedTextCount(), 1U);
    std::set<UT_Node*> tops;
    // Three selected members share one ancestor below the root, so the set receives the group node
    // once.
    selection.GetTopNodes(tops);
    EXPECT_EQ(tops, std::set<UT_Node*>{group});

    // a top-level layer next to it counts its items
    EXPECT_TRUE(selection.SelectNode(loose));
    // One for the group plus four for the strokes of the loose layer.
    EXPECT_EQ(selection.GetSelectedCount(), 5U);

    // the text layer of the group picked alone selects the group too
    selection.Clear();
    EXPECT_TRUE(selection.SelectTextLayer(*text));
    EXPECT_NE(selection.FindLayer(second), nullptr);
    // Stroke 3 of the second layer was never picked; it is selected only because the text layer
    // pulled in the whole group.
    EXPECT_TRUE(selection.IsStrokeSelected(secondStrokes[3]));
}

// Deselection is not the mirror image of selection. Removing a stroke drops the entries of both
// layers but leaves the group's text selected, and removing the text leaves the layers.
TEST_F(DrawingSelectionTest, DeselectingInAGroupDropsItsLayersButNotItsTextLayers) {
    GR_Layer* first = nullptr;
    GR_Layer* second = nullptr;
    GR_TextLayer* text = nullptr;
    (void)AddGroup(first, second, text);
    const auto strokes = Square(*first, 0, 0, 10, nullptr, kThinStyle);
    (void)Square(*second, 20, 0, 10, &kRedId, kThinStyle);

    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(strokes[0], first)));
    // A different stroke from the one picked is used, since any member stands for its whole group
    // here.
    EXPECT_TRUE(selection.DeselectObject(GR_StyledStrokeData(strokes[1], first)));
    EXPECT_EQ(selection.FindLayer(first), nullptr);
    EXPECT_EQ(selection.FindLayer(second), nullptr);
    EXPECT_EQ(selection.GetTextLayers(), std::vector<GR_TextLayer*>{text});
    EXPECT_FALSE(selection.IsEmpty());
    EXPECT_FALSE(selection.DeselectObject(GR_StyledStrokeData(strokes[1], first)));  // nothing left to remove

    // Picking again brings the layers back beside the text layer that was still selected, which
    // sets up the opposite case.
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(strokes[0], first)));
    EXPECT_TRUE(selection.DeselectObject(GR_TextLayerData(text)));
    EXPECT_TRUE(selection.GetTextLayers().empty());
    EXPECT_NE(selection.FindLayer(first), nullptr);
    EXPECT_NE(selection.FindLayer(second), nullptr);
}

// One entry holds both the region and the connected line, and it must survive until the last of
// them is gone.
TEST_F(DrawingSelectionTest, DeselectingATopLevelObjectRemovesItAndAnEntryLeftEmpty) {
    GR_Layer& layer = AddLayer(drawing);
    const auto strokes = Square(layer, 0, 0, 10, &kRedId, kThinStyle);
    GR_Contour* region = layer.FindContourAt({5, 5});
    ASSERT_NE(region, nullptr);
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(region, &layer)));
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(strokes[0], &layer)));
    EXPECT_TRUE(selection.DeselectObject(GR_SolidContourData(region, &layer)));
    // The four strokes keep the entry alive after its only contour has been removed.
    EXPECT_NE(selection.FindLayer(&layer), nullptr);
    EXPECT_TRUE(selection.DeselectObject(GR_StyledStrokeData(strokes[2], &layer)));  // the whole connected line
    EXPECT_EQ(selection.FindLayer(&layer), nullptr);
    EXPECT_TRUE(selection.IsEmpty());
}

// The red square spans 0 to 40 and the green island 10 to 20, so (5, 5) lies in the ring between
// them and (15, 15) in the island.
TEST_F(DrawingSelectionTest, AStrokeBetweenAnIslandAndItsSurroundingsSelectsTheSurroundingRegion) {
    GR_Layer& layer = AddLayer(drawing);
    (void)Square(layer, 0, 0, 40, &kRedId, kPlainStyle);
    // The outside colour has to match the surrounding red, because the island's strokes carry the
    // fill of the ring on side 1.
    const auto island = Square(layer, 10, 10, 10, &kGreenId, kPlainStyle, &kRedId);
    GR_Contour* around = layer.FindContourAt({5, 5});
    GR_Contour* inside = layer.FindContourAt({15, 15});
    ASSERT_NE(around, nullptr);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(around, inside);

    // SelectStrokes turns a stroke into the fills on its two sides: green on side 0 gives the
    // island, red on side 1 gives the ring.
    selection.SelectStrokes({island[0]});
    const DT_LayerSelection* entry = selection.FindLayer(&layer);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->contours, (std::set<GR_Contour*>{around, inside}));
    EXPECT_TRUE(entry->strokes.empty());  // kind 0 is never selected this way

    // a stroke with no fill on either side and no line leaves no entry
    selection.Clear();
    GR_Layer& bare = AddLayer(drawing);
    const auto lone = Square(bare, 0, 0, 10, nullptr, kPlainStyle);
    selection.SelectStrokes({lone[0]});
    EXPECT_TRUE(selection.IsEmpty());
}

// The two queries differ. IsStrokeSelected also accepts a stroke that borders a selected region,
// while IsObjectSelected wants the stroke itself in the selection, so outer[1] passes the first
// and fails the second.
TEST_F(DrawingSelectionTest, AStrokeBoundingASelectedFillCountsAsSelected) {
    GR_Layer& layer = AddLayer(drawing);
    const auto outer = Square(layer, 0, 0, 40, &kRedId, kPlainStyle);
    const auto island = Square(layer, 10, 10, 10, &kGreenId, kPlainStyle, &kRedId);
    const auto apart = Square(layer, 60, 0, 10, &kGreenId, kPlainStyle);
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(layer.FindContourAt({5, 5}), &layer)));
    EXPECT_TRUE(selection.IsStrokeSelected(outer[1]));
    EXPECT_TRUE(selection.IsStrokeSelected(island[2]));  // the island's boundary bounds the region too
    // This square has the island's green fill, but it bounds a region of its own that is not
    // selected.
    EXPECT_FALSE(selection.IsStrokeSelected(apart[0]));
    EXPECT_FALSE(selection.IsObjectSelected(GR_StyledStrokeData(outer[1], &layer)));
}

// Text is left out of GetSelectedCount, so a count of 0 does not mean an empty selection; IsEmpty
// is the call that takes text into account.
TEST_F(DrawingSelectionTest, OnlyTextLayersMakeASelectionThatIsNotEmpty) {
    GR_TextLayer& text = AddTopLevelText();
    EXPECT_TRUE(selection.SelectObject(GR_TextLayerData(&text)));
    EXPECT_TRUE(selection.SelectObject(GR_TextLayerData(&text)));  // no duplicate
    EXPECT_EQ(selection.GetTextLayers().size(), 1U);
    EXPECT_FALSE(selection.IsEmpty());
    EXPECT_TRUE(selection.HasTextLayers());
    EXPECT_EQ(selection.GetSelectedCount(), 0U);
    EXPECT_EQ(selection.GetSelectedTextCount(), 1U);
    EXPECT_TRUE(selection.IsObjectSelected(GR_TextLayerData(&text)));
    EXPECT_TRUE(selection.RemoveTextLayer(&text));
    // The second removal finds nothing and reports that by returning false.
    EXPECT_FALSE(selection.RemoveTextLayer(&text));
    EXPECT_TRUE(selection.IsEmpty());
}

// The box is built from control points, not from the curve. At t = 0.5 the curve's y is (0 + 3 *
// 10 + 3 * 10 + 0) / 8 = 7.5, while the two middle control points lie at 10.
TEST_F(DrawingSelectionTest, TheBoundingBoxOfACurvedStrokeHoldsItsControlPoints) {
    GR_Layer& layer = AddLayer(drawing);
    GR_Bezier2d curve;
    curve.SetControlPoint(0, {0, 0});
    curve.SetControlPoint(1, {0, 10});
    curve.SetControlPoint(2, {10, 10});
    curve.SetControlPoint(3, {10, 0});
    GR_ColoredBezierPath2d path;
    path.AppendSegment(curve);
    GR_VectorStroke* stroke = layer.CreateStroke(path);
    ASSERT_NE(stroke, nullptr);
    EXPECT_TRUE(selection.GetBoundingBox().IsEmpty());
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(stroke, &layer)));
    const GR_BoundingBox box = selection.GetBoundingBox();
    EXPECT_DOUBLE_EQ(box.GetYMax(), 10.0);  // the curve itself reaches 7.5 only
    EXPECT_DOUBLE_EQ(box.GetXMin(), 0.0);
    EXPECT_DOUBLE_EQ(box.GetXMax(), 10.0);
}

TEST_F(DrawingSelectionTest, TheLineThicknessComesFromTheFirstDrawnLineOfAnEntry) {
    GR_Layer& layer = AddLayer(drawing);
    // A value no line can have, so a thickness of 0 further down is clearly a result.
    int thickness = -1;
    EXPECT_FALSE(selection.GetLineThickness(thickness));
    const auto plain = Square(layer, 0, 0, 10, nullptr, kPlainStyle);
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(plain[0], &layer)));
    // The selected strokes are of kind 0 and have no line to measure, so the call still fails.
    EXPECT_FALSE(selection.GetLineThickness(thickness));
    const auto thick = Square(layer, 20, 0, 10, nullptr, GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(3), 4.75F));
    // The entry now mixes both squares and the kind 0 strokes are passed over. The set is ordered
    // by address, so the four thick strokes share one width to keep the result independent of
    // which comes first.
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(thick[0], &layer)));
    EXPECT_TRUE(selection.GetLineThickness(thickness));
    // The fraction is cut off: 4.75 gives 4, where rounding would give 5.
    EXPECT_EQ(thickness, 4);

    GR_Layer& thin = AddLayer(drawing);
    // A second selection keeps the thick line from answering for the thin one.
    DT_DrawingSelection thinOnly;
    const auto hairlines = Square(thin, 0, 0, 10, nullptr, kThinStyle);
    ASSERT_TRUE(thinOnly.SelectObject(GR_StyledStrokeData(hairlines[0], &thin)));
    EXPECT_TRUE(thinOnly.GetLineThickness(thickness));
    EXPECT_EQ(thickness, 0);
}

// Covers a region, a line and a text layer in one selection. The region's own strokes are of kind
// 0, so strips around it can only come from highlighting the contour.
TEST_F(DrawingSelectionTest, TheHighlightIsDrawnInOrangeOnTheCanvas) {
    GR_Layer& layer = AddLayer(drawing);
    (void)Square(layer, 0, 0, 10, &kRedId, kPlainStyle);
    const auto line = Square(layer, 20, 0, 10, nullptr, kThinStyle);
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(layer.FindContourAt({5, 5}), &layer)));
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(line[0], &layer)));
    ASSERT_TRUE(selection.SelectObject(GR_TextLayerData(&AddTopLevelText())));

    RecordingCanvas canvas;
    GR_GraphicOps ops;
    (void)ops.SetCanvas(&canvas);
    // Drops whatever attaching the canvas recorded, so that only calls made by DrawHighlight are
    // counted.
    canvas.Clear();
    selection.DrawHighlight(ops);
    int orange = 0;
    int other = 0;
    int strips = 0;
    for (const RecordingCanvas::Call& call : canvas.GetCalls()) {
        if (call.op == "AddColor") {
            if (call.args == std::vector<double>{255, 128, 0, 255}) ++orange;
            else ++other;
        }
        if (call.op == "BeginLineStrip") ++strips;
    }
    // Lower bounds leave room for extra strips or repeated colour calls, while the count of other
    // colours must be exactly 0.
    EXPECT_GE(orange, 2);
    EXPECT_EQ(other, 0);
    EXPECT_GE(strips, 4 + 4);  // the region's four sides and the selected line's four strokes

    // without a canvas nothing is drawn and nothing fails
    GR_GraphicOps bare;
    selection.DrawHighlight(bare);
}

// Only the selection is duplicated, not the drawing: the copy still recognises the same stroke
// pointer after the original has been cleared.
TEST_F(DrawingSelectionTest, ACopyIsIndependentOfItsOriginal) {
    GR_Layer& layer = AddLayer(drawing);
    const auto strokes = Square(layer, 0, 0, 10, nullptr, kThinStyle);
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(strokes[0], &layer)));
    DT_DrawingSelection copy(selection);
    selection.Clear();
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_TRUE(copy.IsStrokeSelected(strokes[0]));
}

}  // namespace
