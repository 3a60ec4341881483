/*
 * Runs two opposite conversions on a vector drawing: filled brush shapes are reduced to pen lines
 * along their middle, and pencil lines are turned into filled brush layers. The fixture draws or
 * inserts the artwork, and the history is emptied before the conversion, so any step counted
 * afterwards comes from the conversion itself. Results are read back from the drawing as layers,
 * stroke kinds, side colours and bounding boxes. Where a conversion has to be refused on a locked
 * drawing, the bytes of the drawing are compared before and after.
 */
#include "tests/tools/drawing/LayerTreeTestSupport.h"

#include "tools/drawing/DT_ConvertPencilToBrush.h"
#include "tools/drawing/DT_ExtractCenterLine.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/edit/DT_ConvertDrawingPencilToBrush.h"
#include "geometry/GR_BoundingBox.h"
#include "platform/GUT_CmdUI.h"

#include <algorithm>

namespace {

// Artwork comes in two ways. Brush works through the tool and leaves its steps in the history, so
// a test clears them itself; AddLines writes strokes straight into a new layer and clears the
// history on its own.
class ConversionCommandsTest : public LayerTreeTest {
protected:
    ConversionCommandsTest() {
        CPenStyle pen = Context().GetPenStyle();
        pen.SetLineColorId(PaletteColor(1));
        // The two sizes differ, so the thickness of a resulting line shows which of them it was
        // taken from.
        pen.SetSizes(2, 6);
        Context().SetPenStyle(pen);
        // The colours are found in the project's palettes, as in a view.
        (void)Context().GetRenderingContext().SetPaletteList(project->GetPaletteList(), Scene().GetNumber());
    }

    // A colour of the project's first palette.
    [[nodiscard]] UT_UniqueId PaletteColor(int index) const {
        // The index must name an existing entry of the first palette, because the colour found is
        // dereferenced at once.
        return project->GetPaletteList()->GetPalette(0)->GetColor(index)->GetId();
    }
    // A brush stroke drawn with the brush tool through the manager; the select tool is
    // current again afterwards.
    void Brush(UT_Point from, UT_Point to) {
        manager->SetCurrentTool(DT_DrawingToolManager::kBrushTool);
        // The reload goes to whichever tool is current, so it has to follow the switch to the
        // brush.
        manager->GetCurrentTool()->ReloadPenStyle();
        // A failed assertion leaves this helper only: the brush tool then stays current and the
        // calling test runs on with the failure recorded.
        ASSERT_TRUE(Drag(from, to));
        manager->SetCurrentTool(DT_DrawingToolManager::kSelectTool);
    }
    // Counts strokes with a colour on at least one side, over all layers. A stroke coloured on
    // both sides counts once and a plain pen line not at all, so 0 means that no stroke bounds a
    // fill.
    [[nodiscard]] int FilledStrokes() const {
        int count = 0;
        for (int i = 0; i < Drawing().GetLayerCount(); ++i) {
            const GR_Layer* layer = Drawing().GetLayerAt(i);
            for (int s = 0; s < layer->GetStrokeCount(); ++s)
                if (layer->GetStroke(s)->GetSideColor(0) != nullptr || layer->GetStroke(s)->GetSideColor(1) != nullptr)
                    ++count;
        }
        return count;
    }
    // A layer of code 3 holding a line of the kind, colour and thickness per entry.
    GR_Layer* AddLines(const std::vector<std::pair<GR_Point2d, GR_Point2d>>& lines,
                       const std::vector<int>& colors, float thickness = 4.0F, std::uint8_t kind = 4) {
        GR_DrawingAccess& access = Context().GetDrawingAccess();
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        GR_Layer* layer = access.InsertLayerAfter(3, nullptr);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            GR_ColoredBezierPath2d path;
            path.AppendLine(lines[i].first, lines[i].second);
            // The entries of colors are palette indices, matched to the lines by position, so
            // there must be at least as many colours as lines.
            path.SetLineStyle(GR_LineStyle(kind, PaletteColor(colors[i]), thickness));
            (void)access.CreateStroke(&path, layer);
        }
        access.EndChange();
        // Cleared once the change is closed, so the caller starts from an undo count of 0.
        History().Clear();
        return layer;
    }
    // The selection is made of strokes, so a layer is selected by gathering each stroke it holds.
    void SelectAllOf(GR_Layer& layer) {
        std::set<GR_VectorStroke*> strokes;
        for (int s = 0; s < layer.GetStrokeCount(); ++s) strokes.insert(layer.GetStroke(s));
        Selection().SelectStrokes(strokes);
    }
    // Asks the manager to update the menu entry and reads the resulting state, without running the
    // command.
    [[nodiscard]] bool PencilEntryEnabled() const {
        GUT_CmdUI ui;
        manager->OnUpdateCommandPencilToBrush(&ui);
        return ui.enabled;
    }
};

TEST_F(ConversionCommandsTest, CentreLinesOfTwoBrushShapesBecomeOneLayerOfPenLines) {
    Brush({20, 20}, {120, 20});
    Brush({20, 80}, {120, 80});
    // Without this check a brush that drew nothing would let the later count of 0 pass.
    ASSERT_GT(FilledStrokes(), 0);
    History().Clear();
    const std::vector<std::uint8_t> before = BytesOf(Drawing());

    // The brush may have reloaded a pen of its own: the lines follow the pen in force.
    const CPenStyle pen = Context().GetPenStyle();
    DT_ExtractCenterLine(Context());

    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_EXTRACT_CENTER_LINE"));
    EXPECT_EQ(FilledStrokes(), 0) << "the shapes are gone";
    ASSERT_EQ(Drawing().GetLayerCount(), 1) << "one result layer, the temporary ones gone";
    const GR_Layer* lines = Drawing().GetLayerAt(0);
    EXPECT_EQ(lines->GetAttribute(), 9);
    // Both bars give a line along their middle, each a pen line of the pen's maximum size.
    ASSERT_GE(lines->GetStrokeCount(), 2);
    // The centre heights of all lines are gathered with the height of the tallest one. The extreme
    // starting values make the first line replace both bounds. If the lines all lay on one bar,
    // their centres would differ by less than a line's own height; with bars at y 20 and y 80 the
    // spread must exceed it.
    double lowest = 1e9;
    double highest = -1e9;
    double tallest = 0.0;
    for (int s = 0; s < lines->GetStrokeCount(); ++s) {
        const GR_VectorStroke& line = *lines->GetStroke(s);
        EXPECT_EQ(line.GetLineStyle().GetKind(), 4);
        EXPECT_EQ(line.GetLineStyle().GetThickness(), static_cast<float>(static_cast<unsigned>(pen.GetMaximumSize())));
        EXPECT_EQ(line.GetLineStyle().GetColorId(), pen.GetLineColorId());
        EXPECT_EQ(line.GetSideColor(0), nullptr);
        EXPECT_EQ(line.GetSideColor(1), nullptr);
        const GR_BoundingBox box = line.GetPath().GetBoundingBox();
        lowest = std::min(lowest, box.GetCenter().y);
        highest = std::max(highest, box.GetCenter().y);
        tallest = std::max(tallest, box.GetHeight());
    }
    EXPECT_GT(highest - lowest, tallest) << "a line along each bar";
    EXPECT_EQ(Selection().GetLayerSelections().size(), 1U) << "the new layer is selected";
    ExpectUndoAndRedoRestore(Drawing(), before, BytesOf(Drawing()));
}

TEST_F(ConversionCommandsTest, CentreLinesNeedAFilledShapeAndAnUnlockedDrawing) {
    (void)AddText(0);
    History().Clear();
    DT_ExtractCenterLine(Context());
    EXPECT_EQ(History().GetUndoCount(), 0U) << "text only";

    Brush({20, 20}, {120, 20});
    History().Clear();
    // Locked only after the shape is drawn, so the lock is what stops the extraction here and not
    // a missing fill.
    manager->GetCurrentDrawing()->SetLocked(true);
    const std::vector<std::uint8_t> before = BytesOf(Drawing());
    DT_ExtractCenterLine(Context());
    EXPECT_EQ(BytesOf(Drawing()), before);
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(ConversionCommandsTest, PencilLinesOfTwoColoursBecomeTwoBrushLayersNextToTheirSource) {
    GR_Layer* source = AddLines({{{0, 0}, {100, 0}}, {{0, 50}, {100, 50}}}, {2, 3});
    // Ordered by colour id and not by palette index, since the new layers are stacked by id and
    // the palette may list its colours in another order.
    const UT_UniqueId low = std::min(PaletteColor(2), PaletteColor(3));
    const UT_UniqueId high = std::max(PaletteColor(2), PaletteColor(3));
    SelectAllOf(*source);
    EXPECT_TRUE(PencilEntryEnabled());
    const std::vector<std::uint8_t> before = BytesOf(Drawing());

    manager->OnCommandPencilToBrush();

    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(u"Convert Pencil Lines to Brush"));
    // The source's lines bound no fill: drawn without a line they are left out, and the
    // emptied source with them.
    ASSERT_EQ(Drawing().GetLayerCount(), 2);
    const UT_UniqueId nearest[] = {high, low};  // the higher colour id lies nearest the source
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        GR_Layer* brush = Drawing().GetLayerAt(i - 1);
        EXPECT_EQ(brush->GetAttribute(), 2);
        ASSERT_GT(brush->GetStrokeCount(), 0);
        const GR_BoundingBox box = brush->GetBoundingBox();
        // A thickness of 4 adds a radius of 2 at each end: 100 + 2 + 2 = 104. The tolerance leaves
        // room for the traced outline to deviate.
        EXPECT_NEAR(box.GetXMax() - box.GetXMin(), 104, 3) << "the line with its round ends";
        // Sides without a colour are skipped below, so a brush layer with no fill would pass the
        // colour check unnoticed; the flag catches that.
        bool filled = false;
        for (int s = 0; s < brush->GetStrokeCount(); ++s)
            for (int side = 0; side < 2; ++side)
                if (const GR_Color* color = brush->GetStroke(s)->GetSideColor(side)) {
                    EXPECT_EQ(color->GetColorId(), nearest[i - 1]);
                    filled = true;
                }
        EXPECT_TRUE(filled);
    }
    EXPECT_EQ(Selection().GetLayerSelections().size(), 2U) << "the new layers are selected";
    ExpectUndoAndRedoRestore(Drawing(), before, BytesOf(Drawing()));
}

// Here the source survives, unlike in the test before: its strokes are closed around a fill, so
// they are still needed as a border after their line has become a brush shape.
TEST_F(ConversionCommandsTest, FillsBoundedByConvertedLinesStay) {
    GR_DrawingAccess& access = Context().GetDrawingAccess();
    const UT_SharePtr<GR_Color> fill = GR_Color::CreateFromId(PaletteColor(3));
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* source = access.InsertLayerAfter(3, nullptr);
    GR_ColoredBezierPath2d square;
    square.AppendLine({0, 0}, {60, 0});
    square.AppendLine({60, 0}, {60, 60});
    square.AppendLine({60, 60}, {0, 60});
    square.AppendLine({0, 60}, {0, 0});
    square.SetLineStyle(GR_LineStyle(4, PaletteColor(2), 4.0F));
    square.SetSideColor(0, fill.Get());
    (void)access.CreateStroke(&square, source);
    access.EndChange();
    History().Clear();
    std::vector<std::pair<std::int64_t, std::int64_t>> sides;
    // Gives the colour ids on both sides of each stroke, in stroke order, with -1 for a side
    // without colour. Comparing the lists from before and after shows that each fill kept its
    // colour and its side.
    const auto sideIds = [&] {
        std::vector<std::pair<std::int64_t, std::int64_t>> ids;
        for (int s = 0; s < source->GetStrokeCount(); ++s) {
            const GR_VectorStroke* stroke = source->GetStroke(s);
            ids.emplace_back(stroke->GetSideColor(0) != nullptr ? stroke->GetSideColor(0)->GetColorId().GetValue() : -1,
                             stroke->GetSideColor(1) != nullptr ? stroke->GetSideColor(1)->GetColorId().GetValue() : -1);
        }
        return ids;
    };
    sides = sideIds();
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(sides.empty());
    SelectAllOf(*source);
    DT_ConvertPencilToBrush(Context(), Context().GetPenStyle());
    // One line colour gives one brush layer, and the kept source makes two.
    ASSERT_EQ(Drawing().GetLayerCount(), 2);
    EXPECT_EQ(Drawing().GetLayerAt(0), source);
    EXPECT_EQ(sideIds(), sides);
    // The kind goes from 4 to 0: the strokes stay as borders of the fill but no longer draw a
    // line.
    for (int s = 0; s < source->GetStrokeCount(); ++s) EXPECT_EQ(source->GetStroke(s)->GetLineStyle().GetKind(), 0);
}

TEST_F(ConversionCommandsTest, ALineLongerThanTheGridIsTracedWhole) {
    GR_Layer* source = AddLines({{{0, 0}, {3000, 0}}}, {2}, 8.0F);
    SelectAllOf(*source);
    DT_ConvertPencilToBrush(Context(), Context().GetPenStyle());
    ASSERT_EQ(Drawing().GetLayerCount(), 1);
    EXPECT_EQ(Drawing().GetLayerAt(0)->GetAttribute(), 2);
    // The line runs from x 0 to x 3000, and its shape must come within 10 of both ends. A trace
    // that stopped at the edge of a grid would fall short on one side.
    const GR_BoundingBox box = Drawing().GetLayerAt(0)->GetBoundingBox();
    EXPECT_LT(box.GetXMin(), 10);
    EXPECT_GT(box.GetXMax(), 2990);
}

TEST_F(ConversionCommandsTest, BrushStrokesAndLockedDrawingsAreNotConverted) {
    Brush({20, 20}, {120, 20});
    GR_Layer* shapes = Drawing().GetLayerAt(0);
    SelectAllOf(*shapes);
    EXPECT_FALSE(PencilEntryEnabled()) << "no line among the selected strokes";

    GR_Layer* source = AddLines({{{0, 0}, {100, 0}}}, {2});
    // The brush strokes are dropped first, so that the entry is judged by the pencil line alone.
    Selection().Clear();
    SelectAllOf(*source);
    EXPECT_TRUE(PencilEntryEnabled());
    manager->GetCurrentDrawing()->SetLocked(true);
    // The selection is the same as a moment ago; only the lock has changed the answer.
    EXPECT_FALSE(PencilEntryEnabled());
    const std::vector<std::uint8_t> before = BytesOf(Drawing());
    // Both ways in are tried, the function itself and the manager's command, as a disabled menu
    // entry does not by itself keep either from being called.
    DT_ConvertPencilToBrush(Context(), Context().GetPenStyle());
    manager->OnCommandPencilToBrush();
    EXPECT_EQ(BytesOf(Drawing()), before);
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(ConversionCommandsTest, TheImportFormConvertsEveryLineWithoutAStep) {
    (void)AddLines({{{0, 0}, {100, 0}}}, {2}, 2.0F);
    (void)AddLines({{{0, 40}, {100, 40}}}, {3});
    // No stroke is selected in this test: this form works on the whole drawing it is given. Two
    // source layers of different thickness become two brush layers, and the history stays as
    // AddLines left it, empty.
    DT_ConvertDrawingPencilToBrush(Drawing(), Context().GetRenderingContext(), Context().GetDrawingAccess());
    EXPECT_EQ(History().GetUndoCount(), 0U);
    ASSERT_EQ(Drawing().GetLayerCount(), 2);
    EXPECT_EQ(Drawing().GetLayerAt(0)->GetAttribute(), 2);
    EXPECT_EQ(Drawing().GetLayerAt(1)->GetAttribute(), 2);
}

}  // namespace
