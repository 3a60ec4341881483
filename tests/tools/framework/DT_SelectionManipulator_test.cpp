/*
 * Drives a selection manipulator over small drawings of squares and text objects, and checks what
 * it extracts, deletes, moves, measures, picks, stores and copies. A geometry test draws through
 * the fixture's layer, looks up a contour by a point inside it, adds contour or stroke hits to a
 * selection and hands that selection to the manipulator. Results come back as layer copies keyed
 * by node path, as changes to the drawing, or as steps in the command history. Deleting, and
 * moving geometry to a new layer, run inside an open change of a drawing access.
 */
#include "tools/framework/DT_SelectionManipulator.h"

#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_SolidContourData.h"
#include "drawing/render/GR_StyledStrokeData.h"
#include "drawing/render/GR_TextLayerData.h"
#include "drawing/text/GR_TextLayer.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "platform/UT_CommandHistory.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

const UT_UniqueId kRedId(10);
const UT_UniqueId kGreenId(11);
const GR_LineStyle kPlain;
const GR_LineStyle kThin(GR_LineStyle::kThinLine, UT_UniqueId(12), 1.0F);

class SelectionManipulatorTest : public ::testing::Test {
protected:
    // The layer goes in at {0, 0}, which is the key the extraction tests expect in the copy map.
    SelectionManipulatorTest() {
        context.SetCurrentDrawing(&drawing, {1, 2, 3});
        context.SetCommandHistory(&history);
        auto owned = std::make_unique<GR_Layer>(&drawing);
        // The plain pointer is taken before the move on the next line empties `owned`. From then
        // on the node owns the layer, and the tests work through this pointer.
        layer = owned.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
        EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, 0}, node));
    }

    // A counter-clockwise square: `inside` on side 0, `outside` on side 1.
    std::vector<GR_VectorStroke*> Square(double x, double y, double size, const UT_SharePtr<GR_Color>& inside,
                                         const GR_LineStyle& style = kPlain,
                                         const UT_SharePtr<GR_Color>& outside = nullptr) {
        // The corners run counter-clockwise, so side 0 of the resulting paths faces the square and
        // side 1 faces away from it. Swapping the order would swap the meaning of the two colour
        // arguments.
        const std::vector<GR_Point2d> p{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
        std::vector<GR_VectorStroke*> strokes;
        for (std::size_t i = 0; i < p.size(); ++i) {
            GR_ColoredBezierPath2d path;
            // The modulo closes the ring: for Square(0, 0, 10) the path with i = 3 runs from (0,
            // 10) back to (0, 0).
            path.AppendLine(p[i], p[(i + 1) % 4]);
            // The share pointer is copied, so the four strokes refer to one colour object. Tests
            // that count distinct colour pointers build on this.
            path.GetSideColorRef(0) = inside;
            path.GetSideColorRef(1) = outside;
            path.SetLineStyle(style);
            strokes.push_back(layer->CreateStroke(path));
        }
        return strokes;
    }
    // The contour is looked up again at each call, so a test can ask after an edit or after the
    // topology was dropped. The answer can be null.
    GR_Contour* RegionAt(GR_Point2d p) { return layer->FindContourAt(p); }
    GR_TextLayer& AddText() {
        auto text = std::make_unique<GR_TextLayer>();
        GR_TextLayer& result = *text;
        std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(text));
        // The child count is the next free place. Without a text root it is 0, so the first text
        // goes to {0, 0} and the second to {0, 1}.
        const auto position = static_cast<std::uint32_t>(drawing.GetTextRoot() != nullptr ? drawing.GetTextRoot()->GetChildCount() : 0);
        EXPECT_TRUE(drawing.InsertTextNode(UT_NodePath{0, position}, node));
        return result;
    }

    // Declared before the history, context and selection, so it is destroyed after them. The
    // context is given its address.
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = nullptr;
    UT_CommandHistory history;
    // Starts on three null pointers. The fixture's constructor adds the drawing and the history;
    // the picking test sets a canvas itself.
    DT_VectorToolContext context{nullptr, nullptr, nullptr};
    DT_DrawingSelection selection;
    DT_SelectionManipulator manipulator;
    DT_LayerCopyMap copies;
    UT_SharePtr<GR_Color> red = GR_Color::CreateFromId(kRedId);
    UT_SharePtr<GR_Color> green = GR_Color::CreateFromId(kGreenId);
};

// The point (5, 5) lies in the square of 40 but outside the island, which covers 10 to 20. The
// region there has two closed boundaries of four strokes each, hence eight paths and two records
// of four indexes.
TEST_F(SelectionManipulatorTest, ARegionWithAnIslandGivesTwoContoursColouredOnTheSidesFacingIt) {
    (void)Square(0, 0, 40, red);
    (void)Square(10, 10, 10, green, kPlain, red);
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(RegionAt({5, 5}), layer)));
    manipulator.ExtractSelection(selection, copies, false);
    ASSERT_EQ(copies.size(), 1U);
    const DT_LayerCopy& copy = copies.begin()->second;
    EXPECT_EQ(copies.begin()->first, (UT_NodePath{0, 0}));
    ASSERT_EQ(copy.paths.size(), 8U);
    ASSERT_EQ(copy.records.size(), 2U);
    for (const DT_ContourRecord& record : copy.records) {
        EXPECT_FALSE(record.isStroke);
        EXPECT_EQ(record.indexes.size(), 4U);
    }
    // Pointers are collected rather than ids, so one entry at the end means that the eight paths
    // share a single colour object and not equal copies of it.
    std::set<const GR_Color*> colours;
    int onSide[2] = {0, 0};
    for (const auto& path : copy.paths) {
        const bool side1 = path->GetSideColor(1) != nullptr;
        EXPECT_NE(path->GetSideColor(0) != nullptr, side1);  // exactly one side coloured
        const GR_Color* color = path->GetSideColor(side1 ? 1 : 0);
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->GetColorId(), kRedId);
        colours.insert(color);
        ++onSide[side1 ? 1 : 0];
    }
    EXPECT_EQ(onSide[0], 4);  // the region's own boundary
    EXPECT_EQ(onSide[1], 4);  // the island's outside, which faces the region
    EXPECT_EQ(colours.size(), 1U);
}

// Selecting a fill with visible edges must not take the lines along: the edges are cut out with
// line kind 0. The lines come as paths of their own once they are selected too.
TEST_F(SelectionManipulatorTest, VisibleBoundaryLinesAreCutOutInvisibleAndAsLinesOnlyWhenSelected) {
    const auto square = Square(0, 0, 10, red, kThin);
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(RegionAt({5, 5}), layer)));
    manipulator.ExtractSelection(selection, copies, false);
    for (const auto& path : copies.begin()->second.paths) EXPECT_EQ(path->GetLineStyle().GetKind(), 0);

    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(square[0], layer)));  // the whole line
    // The same map is passed again. The first call gave four paths and this one gives eight, not
    // twelve, so an extraction replaces what the map held.
    manipulator.ExtractSelection(selection, copies, false);
    const DT_LayerCopy& copy = copies.begin()->second;
    // Four invisible edges that carry the fill, and four thin lines whose sides are uncoloured, so
    // that a line does not bring the fill in a second time.
    ASSERT_EQ(copy.paths.size(), 8U);
    int lines = 0;
    for (const auto& path : copy.paths) {
        if (path->GetLineStyle().GetKind() != GR_LineStyle::kThinLine) continue;
        ++lines;
        EXPECT_EQ(path->GetSideColor(0), nullptr);
        EXPECT_EQ(path->GetSideColor(1), nullptr);
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(copy.records.size(), 5U);  // one contour, four strokes
}

// The island's size of 10.5 puts corners at 20.5, so the comparison also covers coordinates that
// are not whole numbers.
TEST_F(SelectionManipulatorTest, TheIdentityMapGivesTheSamePathsWithOrWithoutMapping) {
    (void)Square(0, 0, 40, red);
    (void)Square(10, 10, 10.5, green, kPlain, red);
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(RegionAt({5, 5}), layer)));
    DT_LayerCopyMap mapped;
    manipulator.ExtractSelection(selection, copies, false);
    // The last argument is the one difference between the two calls. With nothing to map, both
    // must give the same paths in the same order.
    manipulator.ExtractSelection(selection, mapped, true);
    ASSERT_EQ(copies.size(), mapped.size());
    const auto& a = copies.begin()->second.paths;
    const auto& b = mapped.begin()->second.paths;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast selects the comparison of the base type, which leaves the side colours to the
        // loop below. That loop compares whether a side is coloured, not which object colours it.
        EXPECT_TRUE(static_cast<const GR_BezierPath2d&>(*a[i]) == static_cast<const GR_BezierPath2d&>(*b[i])) << i;
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(a[i]->GetSideColor(side) != nullptr, b[i]->GetSideColor(side) != nullptr);
    }
    EXPECT_EQ(copies.begin()->second.records, mapped.begin()->second.records);
}

// Two separate regions share one textured colour. The extraction must move the texture along with
// the geometry and still give both regions a single new colour.
TEST_F(SelectionManipulatorTest, ATransformedExtractionMovesTheTextureMappingsAndKeepsSharedColoursShared) {
    const UT_SharePtr<GR_Color> texture = GR_Color::CreateMapped(kRedId, GR_Matrix2d::Translation({1, 1}));
    (void)Square(0, 0, 10, texture);
    (void)Square(20, 0, 10, texture);
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(RegionAt({5, 5}), layer)));
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(RegionAt({25, 5}), layer)));
    manipulator.ExtractTransformed(selection, copies, GR_Matrix2d::Translation({5, 7}));
    std::set<const GR_Color*> colours;
    GR_BoundingBox box;
    for (const auto& path : copies.begin()->second.paths) {
        const GR_Color* color = path->GetSideColor(0);
        ASSERT_NE(color, nullptr);
        colours.insert(color);
        box.Unite(path->GetBoundingBox());
    }
    ASSERT_EQ(colours.size(), 1U);
    const GR_Color& moved = **colours.begin();
    // The result must be another object, because the strokes left in the drawing still refer to
    // the original colour, whose mapping must stay as it was.
    EXPECT_NE(&moved, texture.Get());
    EXPECT_TRUE(moved.IsMapped());
    // The texture started at (1, 1) and the extraction moves by (5, 7), which gives (6, 8). A
    // colour moved once per region would end at (11, 15) instead.
    EXPECT_DOUBLE_EQ(moved.GetTextureMatrix().GetTx(), 6.0);
    EXPECT_DOUBLE_EQ(moved.GetTextureMatrix().GetTy(), 8.0);
    // The squares cover x from 0 to 10 and from 20 to 30, with y from 0. Moved by (5, 7), the
    // united box runs from x = 5 to 35 and starts at y = 7.
    EXPECT_DOUBLE_EQ(box.GetXMin(), 5.0);
    EXPECT_DOUBLE_EQ(box.GetYMin(), 7.0);
    EXPECT_DOUBLE_EQ(box.GetXMax(), 35.0);
}

// Three things are in play: a region with its island, whose own fill is not selected, and a line
// square standing apart at x = 60. Deleting must touch just the sides and lines that belong to the
// selection.
TEST_F(SelectionManipulatorTest, DeletingClearsFillsAndHidesStrokesButRemovesNothing) {
    const auto outer = Square(0, 0, 40, red);
    const auto island = Square(10, 10, 10, green, kPlain, red);
    const auto line = Square(60, 0, 10, nullptr, kThin);
    // Counted before the deletion, to show that the strokes are still there while the change is
    // open.
    const int strokes = layer->GetStrokeCount();
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(RegionAt({5, 5}), layer)));
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(line[0], layer)));

    GR_GraphicOps ops;
    GR_DrawingAccess access(&ops);
    access.SetDrawing(&drawing);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    DT_SelectionManipulator::DeleteSelection(access, selection);
    // as the change stands (closing it lets the access tidy up strokes that bound nothing)
    EXPECT_EQ(layer->GetStrokeCount(), strokes);
    for (GR_VectorStroke* stroke : outer) EXPECT_EQ(stroke->GetSideColor(0), nullptr);
    for (GR_VectorStroke* stroke : island) {
        EXPECT_EQ(stroke->GetSideColor(1), nullptr);               // the island's outside was the region
        ASSERT_NE(stroke->GetSideColor(0), nullptr);               // its own fill stays
        EXPECT_EQ(stroke->GetSideColor(0)->GetColorId(), kGreenId);
    }
    // One hit on line[0] stands for the whole connected line, so the four strokes lose their
    // visible style.
    for (GR_VectorStroke* stroke : line) EXPECT_EQ(stroke->GetLineStyle().GetKind(), 0);
    // The stroke pointers are read before this call, since closing the change can remove strokes.
    // The checks after it look the island up afresh.
    access.EndChange();
    ASSERT_NE(RegionAt({15, 15}), nullptr);
    ASSERT_NE(RegionAt({15, 15})->GetFillColor(), nullptr);
    EXPECT_EQ(RegionAt({15, 15})->GetFillColor()->GetColorId(), kGreenId);
}

// Two selected layers give two entries in the history, so the moves are separate undo steps. The
// layers come back in `moved` in the order in which they were added.
TEST_F(SelectionManipulatorTest, MovingTextLayersRecordsOneUndoStepEach) {
    GR_TextLayer& first = AddText();
    GR_TextLayer& second = AddText();
    ASSERT_TRUE(selection.SelectObject(GR_TextLayerData(&first)));
    ASSERT_TRUE(selection.SelectObject(GR_TextLayerData(&second)));
    std::vector<GR_TextLayer*> moved;
    DT_SelectionManipulator::TransformTextLayers(selection, GR_Matrix2d::Translation({3, 4}), context, moved);
    EXPECT_EQ(moved, (std::vector<GR_TextLayer*>{&first, &second}));
    EXPECT_EQ(history.GetUndoCount(), 2U);
    EXPECT_EQ(history.GetUndoLabel(), UT_String(u"Move Text"));
    EXPECT_DOUBLE_EQ(first.GetPlacement().GetTx(), 3.0);
    EXPECT_DOUBLE_EQ(second.GetPlacement().GetTy(), 4.0);
    // Each step keeps the node from before its move and finds its drawing by its place in the
    // current scene (replayed in the swap command's tests): a drawing outside any scene
    // refuses the undo and keeps the move.
    EXPECT_FALSE(history.Undo());
    EXPECT_DOUBLE_EQ(second.GetPlacement().GetTy(), 4.0);
}

// The smallest box is fixed in pixels, so in drawing units it grows as the view is zoomed out.
TEST_F(SelectionManipulatorTest, TheHandleBoxIsNeverSmallerThanThirtyTwoPixels) {
    GR_GraphicOps ops;
    VS_Matrix4 projection;
    projection.SetScale(0.0025F, 0.0025F, 1.0F);  // a drawing unit shows as a quarter of a pixel
    ops.SetProjectionMatrix(projection);
    const double pixel = ops.ScreenLengthToModel(1.0);
    // At a quarter of a pixel per unit, one pixel is about 4 units, so 32 pixels are about 128 and
    // the half about 64. It is computed from `ops` because the float scale can land just under a
    // whole number, where the truncation drops almost a unit.
    const double half = std::trunc(32.0 * pixel) * 0.5;
    // Guards the checks below against passing on a box that has collapsed to almost nothing.
    ASSERT_GT(half, 1.0);
    // With nothing selected the box is centred on the origin.
    const GR_BoundingBox empty = DT_SelectionManipulator::GetHandleBox(ops, selection);
    EXPECT_DOUBLE_EQ(empty.GetXMin(), -half);
    EXPECT_DOUBLE_EQ(empty.GetYMin(), -half);
    EXPECT_DOUBLE_EQ(empty.GetXMax(), half);
    EXPECT_DOUBLE_EQ(empty.GetYMax(), half);

    const auto line = Square(100, 100, 1000, nullptr, kThin);
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(line[0], layer)));
    // The line square is 1000 units wide, far above the minimum of about 128, so the box keeps its
    // true bounds of 100 to 1100.
    const GR_BoundingBox big = DT_SelectionManipulator::GetHandleBox(ops, selection);
    EXPECT_DOUBLE_EQ(big.GetXMin(), 100.0);
    EXPECT_DOUBLE_EQ(big.GetXMax(), 1100.0);
}

// The three calls get one step further each time: no canvas, then a canvas whose frame does not
// begin, then a pass that finds an empty layer. The answer is null in each case.
TEST_F(SelectionManipulatorTest, PickingAnswersNoneWithoutACanvasAPassOrAnObjectNearby) {
    EXPECT_EQ(manipulator.PickAt({5, 5}, context, nullptr), nullptr);
    RecordingCanvas canvas;
    context.SetCanvas(&canvas);
    EXPECT_EQ(manipulator.PickAt({5, 5}, context, nullptr), nullptr);  // the pass cannot begin
    canvas.frameBegins = true;
    EXPECT_EQ(manipulator.PickAt({5, 5}, context, nullptr), nullptr);  // nothing drawn
    // The canvas is a local and dies before the manipulator, which is a fixture member, so picking
    // is released while the canvas still exists.
    manipulator.ReleasePicking();
}

TEST_F(SelectionManipulatorTest, ASnapshotOfTheGeometryIsFoundAgain) {
    (void)Square(0, 0, 10, red);
    const auto line = Square(20, 0, 10, nullptr, kThin);
    {
        DB_MemFile file;
        DB_Archive out(&file, true);
        // An empty selection answers false, yet its header is written all the same, as the size
        // below shows.
        EXPECT_FALSE(manipulator.StoreSelection(out, selection, context));
        EXPECT_EQ(BytesOf(file).size(), 16U);  // the source and N = 0: no text part
    }
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(RegionAt({5, 5}), layer)));
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(line[0], layer)));
    DB_MemFile file;
    DB_Archive out(&file, true);
    ASSERT_TRUE(manipulator.StoreSelection(out, selection, context));
    // The archive wrote up to the end of the file, so reading has to go back to the first byte.
    file.Rewind();
    DB_Archive in(&file, true);
    // Drops the layer's topology between storing and loading, so the load has to find the contour
    // again. The result is compared with a fresh lookup, not with a pointer kept from before.
    layer->InvalidateTopology();
    DT_DrawingSelection loaded;
    ASSERT_TRUE(manipulator.LoadSelection(in, loaded, context));
    // No bytes may be left over, which shows that the reader consumes exactly what the writer
    // produced.
    EXPECT_EQ(file.GetRemaining(), 0U);
    const DT_LayerSelection* entry = loaded.FindLayer(layer);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->contours, std::set<GR_Contour*>{RegionAt({5, 5})});
    // One stroke was picked, but the whole line of four was selected, stored and found again.
    EXPECT_EQ(entry->strokes, std::set<GR_VectorStroke*>(line.begin(), line.end()));
}

TEST_F(SelectionManipulatorTest, ASelectionMovesToANewLayerAndATextLayerIsCopied) {
    (void)Square(0, 0, 10, red);
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(RegionAt({5, 5}), layer)));
    GR_GraphicOps ops;
    GR_DrawingAccess access(&ops);
    access.SetDrawing(&drawing);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // The existing layer is at {0, 0}, so {0, 1} is the next free place for the new one.
    UT_Node* node = manipulator.MoveLayerSelectionToNewLayer(UT_NodePath{0, 1}, *layer, selection, access);
    access.EndChange();
    // The cast gives null both for a null node and for a node of another type, so the one
    // assertion below covers both.
    auto* layerNode = dynamic_cast<GR_LayerNode*>(node);
    ASSERT_NE(layerNode, nullptr);
    GR_Layer* moved = layerNode->GetLayer();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetStrokeCount(), 4);
    ASSERT_NE(moved->FindContourAt({5, 5}), nullptr);
    ASSERT_NE(moved->FindContourAt({5, 5})->GetFillColor(), nullptr);
    EXPECT_EQ(moved->FindContourAt({5, 5})->GetFillColor()->GetColorId(), kRedId);

    GR_TextLayer& text = AddText();
    text.SetWidth(321.0);
    // The text sits at {0, 0}, so its copy can go to {0, 1}. The copy must be a layer of its own
    // that takes the width over.
    UT_Node* copy = DT_SelectionManipulator::CopyTextLayerToNewNode(UT_NodePath{0, 1}, text, access);
    auto* textNode = dynamic_cast<GR_TextNode*>(copy);
    ASSERT_NE(textNode, nullptr);
    EXPECT_NE(textNode->GetTextLayer(), &text);
    EXPECT_DOUBLE_EQ(textNode->GetTextLayer()->GetWidth(), 321.0);
    // Place 7 lies beyond the end of the two texts, so the insertion is refused and the answer is
    // null.
    EXPECT_EQ(DT_SelectionManipulator::CopyTextLayerToNewNode(UT_NodePath{0, 7}, text, access), nullptr);
}

}  // namespace
