#include "drawing/render/DT_DrawingSelection.h"

#include "drawing/render/DT_SnapshotSource.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_SolidContourData.h"
#include "drawing/render/GR_StyledStrokeData.h"
#include "drawing/render/GR_TextLayerData.h"
#include "../DrawingTestSupport.h"

#include "drawing/GR_Contour.h"
#include "drawing/GR_TextNode.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/text/GR_TextLayer.h"

#include "persistence/DB_Exception.h"
#include "tests/support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

const UT_UniqueId kSnapshotRedId(10);
const GR_LineStyle kPlain;
const GR_LineStyle kThin(GR_LineStyle::kThinLine, UT_UniqueId(12), 1.0F);

class TestSource : public DT_SnapshotSource {
public:
    GR_DrawingObj* GetCurrentDrawing() const override { return drawing; }
    DT_SourceReference GetSourceReference() const override { return reference; }
    GR_DrawingObj* drawing = nullptr;
    DT_SourceReference reference{1, 2, 3};
};

class SelectionSnapshotTest : public ::testing::Test {
protected:
    SelectionSnapshotTest() { source.drawing = &drawing; }

    static GR_VectorStroke* Line(GR_Layer& layer, GR_Point2d a, GR_Point2d b, const GR_LineStyle& style,
                                 const UT_UniqueId* inside = nullptr) {
        GR_ColoredBezierPath2d path = LinePath(a, b);
        path.SetLineStyle(style);
        if (inside != nullptr) path.GetSideColorRef(0) = GR_Color::CreateFromId(*inside);
        return layer.CreateStroke(path);
    }
    // A counter-clockwise square filled inside.
    static std::vector<GR_VectorStroke*> Square(GR_Layer& layer, double x, double y, double size,
                                                const GR_LineStyle& style = kPlain) {
        const std::vector<GR_Point2d> p{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
        std::vector<GR_VectorStroke*> strokes;
        for (std::size_t i = 0; i < p.size(); ++i) strokes.push_back(Line(layer, p[i], p[(i + 1) % 4], style, &kSnapshotRedId));
        return strokes;
    }
    GR_TextLayer& AddText() {
        auto text = std::make_unique<GR_TextLayer>();
        GR_TextLayer& result = *text;
        std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(text));
        const auto position = static_cast<std::uint32_t>(drawing.GetTextRoot() != nullptr ? drawing.GetTextRoot()->GetChildCount() : 0);
        EXPECT_TRUE(drawing.InsertTextNode(UT_NodePath{0, position}, node));
        return result;
    }

    Bytes StoreBytes(const DT_DrawingSelection& selection, bool expected = true) {
        DB_MemFile file;
        DB_Archive out(&file, true);
        EXPECT_EQ(selection.Store(source, out), expected);
        return BytesOf(file);
    }
    // Loads the bytes into the selection; returns what Load returned, and how many bytes
    // were left unread.
    bool LoadBytes(DT_DrawingSelection& selection, const Bytes& bytes, std::size_t* left = nullptr,
                   const DT_DrawingSelection::LayerTranslate* translator = nullptr) {
        DB_MemFile file;
        DB_Archive out(&file, true);
        out.WriteBytes(bytes.data(), bytes.size());
        file.Rewind();
        DB_Archive in(&file, true);
        const bool result = selection.Load(source, in, translator);
        if (left != nullptr) *left = file.GetRemaining();
        return result;
    }

    GR_VectorDrawingObj drawing;
    TestSource source;
};

TEST_F(SelectionSnapshotTest, TheSnapshotHasItsDocumentedBytes) {
    GR_Layer& layer = AddLayer(drawing);
    GR_VectorStroke* line = Line(layer, {1, 2}, {5, 2}, kThin);
    GR_TextLayer& text = AddText();
    DT_DrawingSelection selection;
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(line, &layer)));
    ASSERT_TRUE(selection.SelectObject(GR_TextLayerData(&text)));
    const Bytes expected = ByteWriter()
                               .I32(1).I32(2).I32(3)               // source
                               .I32(1)                             // one layer record
                               .I32(2).I32(0).I32(0)               // its node path
                               .I32(1).Polyline({{1, 2}, {5, 2}})  // one path
                               .I32(1).U8(1).I32(1).I32(0)         // one stroke record
                               .I32(1).I32(2).I32(0).I32(0)        // one text layer
                               .Get();
    EXPECT_EQ(StoreBytes(selection), expected);

    const Bytes empty = ByteWriter().I32(1).I32(2).I32(3).I32(0).I32(0).Get();
    EXPECT_EQ(StoreBytes(DT_DrawingSelection(), false), empty);
}

TEST_F(SelectionSnapshotTest, AContourIsRecordedByItsOwnBoundaryStrokes) {
    GR_Layer& layer = AddLayer(drawing);
    const auto square = Square(layer, 0, 0, 10);
    DT_DrawingSelection selection;
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(layer.FindContourAt({5, 5}), &layer)));
    const Bytes bytes = StoreBytes(selection);
    DB_MemFile file;
    DB_Archive out(&file, true);
    out.WriteBytes(bytes.data(), bytes.size());
    file.Rewind();
    DB_Archive in(&file, true);
    for (int i = 0; i < 7; ++i) (void)in.ReadInt32();  // source, N, the node path
    ASSERT_EQ(in.ReadInt32(), 4);  // four paths
    for (int i = 0; i < 4; ++i) {
        GR_BezierPath2d path;
        path.ReadPoints(in);
    }
    EXPECT_EQ(in.ReadInt32(), 1);     // one record
    EXPECT_FALSE(in.ReadBool());      // a contour
    EXPECT_EQ(in.ReadInt32(), 4);     // of four strokes
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(in.ReadInt32(), i);
    EXPECT_EQ(in.ReadInt32(), 0);     // no text layers
    EXPECT_EQ(file.GetRemaining(), 0U);
}

TEST_F(SelectionSnapshotTest, StoreThenLoadSelectsTheSameItemsAlsoAfterATopologyRebuild) {
    GR_Layer& layer = AddLayer(drawing);
    (void)Square(layer, 0, 0, 10);
    GR_VectorStroke* line = Line(layer, {20, 0}, {30, 0}, kThin);
    GR_TextLayer& text = AddText();
    DT_DrawingSelection selection;
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(layer.FindContourAt({5, 5}), &layer)));
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(line, &layer)));
    ASSERT_TRUE(selection.SelectObject(GR_TextLayerData(&text)));
    const Bytes bytes = StoreBytes(selection);

    layer.InvalidateTopology();
    GR_Contour* rebuilt = layer.FindContourAt({5, 5});
    DT_DrawingSelection loaded;
    std::size_t left = 99;
    ASSERT_TRUE(LoadBytes(loaded, bytes, &left));
    EXPECT_EQ(left, 0U);
    const DT_LayerSelection* entry = loaded.FindLayer(&layer);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->contours, std::set<GR_Contour*>{rebuilt});
    EXPECT_EQ(entry->strokes, std::set<GR_VectorStroke*>{line});
    EXPECT_EQ(loaded.GetTextLayers(), std::vector<GR_TextLayer*>{&text});
}

TEST_F(SelectionSnapshotTest, EditedStrokesAndTheirRegionsAreNotFoundAgain) {
    GR_Layer& layer = AddLayer(drawing);
    const auto square = Square(layer, 0, 0, 10, kThin);
    GR_VectorStroke* line = Line(layer, {20, 0}, {30, 0}, kThin);
    GR_VectorStroke* other = Line(layer, {40, 0}, {50, 0}, kThin);
    GR_TextLayer& text = AddText();
    DT_DrawingSelection selection;
    ASSERT_TRUE(selection.SelectObject(GR_SolidContourData(layer.FindContourAt({5, 5}), &layer)));
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(line, &layer)));
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(other, &layer)));
    ASSERT_TRUE(selection.SelectObject(GR_TextLayerData(&text)));
    const Bytes bytes = StoreBytes(selection);

    // the square's bottom moves, the line changes length, the other line now draws nothing,
    // the text layer goes
    (void)layer.RemoveStroke(square[0]);
    GR_VectorStroke* bottom = Line(layer, {0, 0}, {10, 0.5}, kThin, &kSnapshotRedId);
    (void)layer.RemoveStroke(square[1]);
    (void)Line(layer, {10, 0.5}, {10, 10}, kThin, &kSnapshotRedId);
    ASSERT_NE(bottom, nullptr);
    (void)layer.RemoveStroke(line);
    (void)Line(layer, {20, 0}, {31, 0}, kThin);
    other->SetLineStyle(kPlain);
    ASSERT_TRUE(drawing.RemoveNode(text.GetNode()));

    DT_DrawingSelection loaded;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST_F(SelectionSnapshotTest, ASnapshotOfAnotherDrawingIsReadWholeAndSelectsNothing) {
    GR_Layer& layer = AddLayer(drawing);
    GR_VectorStroke* line = Line(layer, {1, 2}, {5, 2}, kThin);
    GR_TextLayer& text = AddText();
    DT_DrawingSelection selection;
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(line, &layer)));
    ASSERT_TRUE(selection.SelectObject(GR_TextLayerData(&text)));
    const Bytes bytes = StoreBytes(selection);
    source.reference.drawing = 4;
    DT_DrawingSelection loaded;
    std::size_t left = 99;
    EXPECT_TRUE(LoadBytes(loaded, bytes, &left));
    EXPECT_EQ(left, 0U);
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST_F(SelectionSnapshotTest, OfTwoIdenticalStrokesTheEarlierIsFoundForBothPaths) {
    GR_Layer& layer = AddLayer(drawing);
    GR_VectorStroke* first = Line(layer, {1, 2}, {5, 2}, kThin);
    GR_VectorStroke* second = Line(layer, {1, 2}, {5, 2}, kThin);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    const Bytes bytes = ByteWriter()
                            .I32(1).I32(2).I32(3)
                            .I32(1).I32(2).I32(0).I32(0)
                            .I32(2).Polyline({{1, 2}, {5, 2}}).Polyline({{1, 2}, {5, 2}})
                            .I32(2).U8(1).I32(1).I32(0).U8(1).I32(1).I32(1)
                            .I32(0)
                            .Get();
    DT_DrawingSelection loaded;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    ASSERT_NE(loaded.FindLayer(&layer), nullptr);
    EXPECT_EQ(loaded.FindLayer(&layer)->strokes, std::set<GR_VectorStroke*>{first});
}

TEST_F(SelectionSnapshotTest, DamagedSnapshotsAreRefusedAndKeepWhatWasSelected) {
    GR_Layer& layer = AddLayer(drawing);
    GR_VectorStroke* line = Line(layer, {1, 2}, {5, 2}, kThin);
    GR_VectorStroke* kept = Line(layer, {10, 2}, {15, 2}, kThin);
    DT_DrawingSelection loaded;
    ASSERT_TRUE(loaded.SelectObject(GR_StyledStrokeData(kept, &layer)));
    const DT_DrawingSelection before(loaded);
    const auto same = [&] {
        return loaded.FindLayer(&layer) != nullptr &&
               loaded.FindLayer(&layer)->strokes == before.FindLayer(&layer)->strokes && !loaded.IsStrokeSelected(line);
    };
    const ByteWriter head = ByteWriter().I32(1).I32(2).I32(3).I32(1).I32(2).I32(0).I32(0);

    // a record naming a path past the stored ones
    Bytes bytes = ByteWriter(head).I32(1).Polyline({{1, 2}, {5, 2}}).I32(2).U8(1).I32(1).I32(0).U8(1).I32(1).I32(1).I32(0).Get();
    EXPECT_THROW((void)LoadBytes(loaded, bytes), std::out_of_range);
    EXPECT_TRUE(same());
    bytes = ByteWriter(head).I32(1).Polyline({{1, 2}, {5, 2}}).I32(1).U8(1).I32(1).I32(-1).I32(0).Get();
    EXPECT_THROW((void)LoadBytes(loaded, bytes), std::out_of_range);
    EXPECT_TRUE(same());

    // counts the stream cannot hold, truncated text part, a damaged path
    for (const Bytes& damaged : {ByteWriter().I32(1).I32(2).I32(3).I32(0x7fffffff).Get(),
                                 ByteWriter(head).I32(-1).Get(),
                                 ByteWriter(head).I32(1).Polyline({{1, 2}, {5, 2}}).I32(1).U8(1).I32(1).I32(0).I32(3).Get(),
                                 ByteWriter(head).I32(1).U16(2).U8(0).F32(1).F32(2).F32(5).F32(2).I32(0).I32(0).Get()}) {
        EXPECT_THROW((void)LoadBytes(loaded, damaged), DB_Exception);
        EXPECT_TRUE(same());
    }
}

TEST_F(SelectionSnapshotTest, WithoutAVectorDrawingNothingIsRead) {
    source.drawing = nullptr;
    DT_DrawingSelection loaded;
    std::size_t left = 0;
    EXPECT_FALSE(LoadBytes(loaded, ByteWriter().I32(1).I32(2).I32(3).I32(0).I32(0).Get(), &left));
    EXPECT_EQ(left, 20U);
}

TEST_F(SelectionSnapshotTest, AChangeListenerFindsALayerMovedIntoANewGroup) {
    GR_Layer& first = AddLayer(drawing);
    (void)Line(first, {0, 0}, {1, 0}, kThin);
    GR_Layer& moved = AddLayer(drawing);
    GR_VectorStroke* line = Line(moved, {1, 2}, {5, 2}, kThin);
    DT_DrawingSelection selection;
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(line, &moved)));
    const Bytes bytes = StoreBytes(selection);

    GR_GraphicOps ops;
    GR_DrawingAccess access(&ops);
    access.SetDrawing(&drawing);
    DT_DrawingSelection::ChangeListener listener;
    access.AddListener(&listener);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    ASSERT_NE(access.InsertGroup(UT_NodePath{0, 0}), nullptr);
    ASSERT_TRUE(access.MoveLayerNode(UT_NodePath{0, 0, 0}, UT_NodePath{0, 2}));
    access.EndChange();
    access.RemoveListener(&listener);
    ASSERT_EQ(listener.TranslateLayerPath(UT_NodePath{0, 1}), (UT_NodePath{0, 0, 0}));

    DT_DrawingSelection without;
    ASSERT_TRUE(LoadBytes(without, bytes));
    EXPECT_TRUE(without.IsEmpty());  // the old path now leads to the other layer
    DT_DrawingSelection with;
    ASSERT_TRUE(LoadBytes(with, bytes, nullptr, &listener));
    ASSERT_FALSE(with.IsEmpty());
    EXPECT_TRUE(with.IsStrokeSelected(line));
}

}  // namespace
