// The cutter under the drawing tool manager: cutting a piece of a painted square, moving and
// deleting it as one undo step each, the drag threshold, the states of a gesture, the layers
// the cut reaches, copy and paste, and the stored tool state.
#include "tests/tools/drawing/CutterToolTestSupport.h"

#include "tools/drawing/DT_CutterTool.h"
#include "tools/framework/DT_VectorPayload.h"

#include "drawing/text/GR_TextLayer.h"
#include "geometry/GR_Matrix2d.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace {

constexpr std::int32_t kCutterTool = ToInt(DT_ToolId::kScissor);

class CutterToolTest : public RegionToolTest {
protected:
    void SetUp() override {
        RegionToolTest::SetUp();
        // A skip raised in the base set-up returns only from that function, so it has to be asked
        // for here before a tool is chosen.
        if (IsSkipped()) return;
        Use(kCutterTool);
    }
    // The cast to a reference throws when another tool is current, so a test cannot go on with a
    // wrong tool.
    [[nodiscard]] DT_CutterTool& Tool() const { return dynamic_cast<DT_CutterTool&>(*manager->GetCurrentTool()); }
    // A painted square (60, 60) - (160, 160), with a far square that no cut below reaches.
    GR_Layer* PaintedSquare() {
        square = AddSquare({60, 60}, {160, 160});
        Fill(square, {110, 110}, fillColor);
        // A second layer away from the first lets the tests tell a cut that splits only the layers
        // it reaches from one that splits them all.
        far = AddSquare({300, 300}, {340, 340});
        return square;
    }
    // The left part of the square, x from 60 to 110, cut with a rectangle.
    void CutLeftHalf() {
        // The rectangle spans x 40 to 110 and y 40 to 180. The square starts at x 60 and ends at y
        // 160, so the piece is 50 wide and has the square's full height.
        Gesture({40, 40}, {110, 180});
        ASSERT_EQ(Tool().GetState(), DT_CutterTool::kPieceCut);
    }
    // Press on the piece, drag by the move, release there.
    void MovePiece(UT_Point from, UT_Point by) {
        (void)Press(from);
        (void)DragThrough({{from.x + by.x, from.y + by.y}});
        (void)Release({from.x + by.x, from.y + by.y});
    }
    void Copy(DB_MemFile& file) {
        {
            // The archive ends with this block, before the file is rewound for reading.
            DB_Archive archive(&file, true);
            archive.SetContext(project->GetPaletteList(), Scene().GetNumber());
            Tool().CopySelection(archive);
        }
        file.Rewind();
    }
    bool Paste(DB_MemFile& file) {
        // Rewinds on its own, so a file that has already been read through can still be pasted.
        file.Rewind();
        DB_Archive archive(&file, true);
        archive.SetContext(project->GetPaletteList(), Scene().GetNumber());
        try {
            return Tool().PasteSelection(archive);
        } catch (const std::exception&) {
            // An exception while reading counts as a refusal, so callers see one result for both
            // ways of failing.
            return false;
        }
    }

    // Both are null until PaintedSquare has run, and a further call points them at the new
    // squares.
    GR_Layer* square = nullptr;
    GR_Layer* far = nullptr;
};

TEST_F(CutterToolTest, TheToolIsMadeByItsIdAndActionWithItsCapabilities) {
    EXPECT_TRUE(Tool().Supports(CDrawTool::kDeletes | CDrawTool::kClipboard | CDrawTool::kEditsSelection));
    EXPECT_FALSE(Tool().Supports(CDrawTool::kSmooths));
    EXPECT_FALSE(Tool().Supports(CDrawTool::kArranges));
    EXPECT_EQ(Tool().GetCursorId({0, 0}), DT_CutterTool::kRectangleCursor);
    manager->keys = kAltHeld;
    EXPECT_EQ(Tool().GetCursorId({0, 0}), DT_CutterTool::kLassoCursor);
    manager->keys = 0;
    // Another tool is made current first, so that the action has something to change.
    manager->SetCurrentTool(ToInt(DT_ToolId::kSelect));
    manager->OnScissorTool();
    EXPECT_EQ(manager->GetCurrentToolId(), kCutterTool);
}

TEST_F(CutterToolTest, ACutAloneChangesNothingAndAMoveIsOneStep) {
    PaintedSquare();
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    (void)VectorContext().GetDrawingAccess().AddTextLayer();
    History().Clear();
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    const int texts = TextCount();

    CutLeftHalf();
    // The pieces of a cut are kept by the tool; the drawing and its history are touched only when
    // a piece is moved or deleted.
    EXPECT_EQ(BytesOf(drawing), before);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    // Only the square's layer was split: one piece layer.
    EXPECT_EQ(Tool().GetPieceLayers().size(), 1U);
    EXPECT_TRUE(Tool().HasSelection());

    (void)Press({80, 110});
    // A press on the piece only arms the move. The drag of 40 pixels starts it, and the release
    // commits it as one step.
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::kPressed);
    (void)DragThrough({{80, 150}});
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::kMoving);
    // Taken after the drag but before the release. The check below adds the whole move to it, so
    // the outline must still be at its old place while dragging and shift on release.
    const GR_BoundingBox outlineBefore = Tool().GetOutline().GetBoundingBox();
    (void)Release({80, 150});
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::kMoved);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CUTTER_TOOL"));

    // The left part moved 40 pixels down; the right part stayed.
    EXPECT_EQ(FillAt({85, 180}), fillColor);
    EXPECT_EQ(FillAt({85, 70}), UT_UniqueId(-1));
    EXPECT_EQ(FillAt({135, 70}), fillColor);
    EXPECT_EQ(TextCount(), texts);
    // The outline followed the piece.
    const GR_Point2d moved = Model({80, 150}) - Model({80, 110});
    ExpectStoredAt({Tool().GetOutline().GetBoundingBox().GetXMin(), Tool().GetOutline().GetBoundingBox().GetYMin()},
                   {outlineBefore.GetXMin() + moved.x, outlineBefore.GetYMin() + moved.y});

    const std::vector<std::uint8_t> after = BytesOf(drawing);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(drawing), before);
    EXPECT_EQ(TextCount(), texts);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(BytesOf(drawing), after);
    EXPECT_EQ(TextCount(), texts);
}

TEST_F(CutterToolTest, OnlyADragOfThreePixelsMovesThePiece) {
    struct Case {
        const char* name;
        UT_Point by;
        bool moves;
    };
    // The threshold is tested on each axis by itself: 2 pixels are still a click and 3 are a drag.
    for (const Case& c : {Case{"2 px across", {2, 0}, false}, Case{"2 px down", {0, 2}, false},
                          Case{"3 px across", {3, 0}, true}, Case{"3 px down", {0, 3}, true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh squares, and the reset keeps the piece of the previous case
        // from being carried into the next cut.
        VectorContext().GetDrawingAccess().RemoveAllStrokes();
        PaintedSquare();
        manager->Reset();
        History().Clear();
        const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));
        CutLeftHalf();
        MovePiece({80, 110}, c.by);
        EXPECT_EQ(History().GetUndoCount(), c.moves ? 1U : 0U);
        // The bytes must be equal exactly when the piece was not to move, so one line covers both
        // outcomes.
        EXPECT_EQ(BytesOf(*DrawingAt(0)) == before, !c.moves);
    }
}

TEST_F(CutterToolTest, AClickOnAMovedPieceCommitsNothing) {
    PaintedSquare();
    CutLeftHalf();
    MovePiece({80, 110}, {0, 40});
    ASSERT_EQ(Tool().GetState(), DT_CutterTool::kMoved);
    // Drops the step of the first move, so that the counts below belong to the click and to the
    // second drag.
    History().Clear();
    const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));
    (void)Press({80, 150});
    (void)Release({81, 151});
    // The click went from (80, 150) to (81, 151), 1 pixel on each axis and so under the threshold.
    // The tool returns to the moved state and the piece can still be dragged.
    EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::kMoved);
    // A second drag moves it on.
    MovePiece({80, 150}, {0, 20});
    EXPECT_EQ(History().GetUndoCount(), 1U);
    // The second drag takes the piece from y 100 - 200 to y 120 - 220, so y 200 now lies well
    // inside it.
    EXPECT_EQ(FillAt({85, 200}), fillColor);
}

TEST_F(CutterToolTest, APressBesideThePieceStartsANewOutline) {
    PaintedSquare();
    CutLeftHalf();
    (void)Press({250, 250});
    // The old piece is given up at the press already, before anything is known about the new
    // outline.
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::kNoPiece);
    EXPECT_TRUE(Tool().IsRecording());
    (void)Release({250, 250});
    // An outline that reaches nothing leaves no piece.
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::kNoPiece);
    EXPECT_FALSE(Tool().HasSelection());
}

TEST_F(CutterToolTest, DeletingThePieceIsOneStepAndKeepsTheTexts) {
    PaintedSquare();
    (void)VectorContext().GetDrawingAccess().AddTextLayer();
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    History().Clear();
    const int texts = TextCount();
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    CutLeftHalf();
    // Goes through the manager, so the path from the command to the current tool is tested as
    // well.
    manager->OnClear();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CUTTER_TOOL"));
    // The whole height of the left part is gone, while the fill at x 135, right of the cut at x
    // 110, remains.
    EXPECT_EQ(FillAt({85, 110}), UT_UniqueId(-1));
    EXPECT_EQ(FillAt({135, 110}), fillColor);
    EXPECT_EQ(TextCount(), texts);
    EXPECT_FALSE(Tool().HasSelection());
    ExpectUndoAndRedoRestore(drawing, before, BytesOf(drawing));
    EXPECT_EQ(TextCount(), texts);
}

TEST_F(CutterToolTest, AMovedPieceKeepsItsGradientInPlace) {
    GR_Layer* layer = AddSquare({60, 60}, {160, 160});
    const UT_UniqueId gradient = AddColor(1);
    // The gradient is placed at the square's corner and not at the origin, so its matrix differs
    // from the identity and a lost placement would show.
    const GR_Matrix2d placed = GR_Matrix2d::Translation(Model({60, 60}));
    const UT_SharePtr<GR_Color> color = GR_Color::CreateMapped(gradient, placed);
    Fill(layer, {110, 110}, color.Get());
    CutLeftHalf();
    MovePiece({80, 110}, {0, 40});
    const GR_Contour* piece = FilledRegionAt({85, 180});
    ASSERT_NE(piece, nullptr);
    const GR_Point2d moved = Model({80, 150}) - Model({80, 110});
    // The expected fill is the original one shifted by the same distance as the piece, so the
    // gradient must travel with the shape and not stay behind.
    const UT_SharePtr<GR_Color> expected = GR_Color::CreateTransformed(color.Get(), GR_Matrix2d::Translation(moved));
    EXPECT_EQ(piece->GetFillColor()->GetColorId(), gradient);
    EXPECT_EQ(piece->GetFillColor()->GetTextureMatrix(), expected->GetTextureMatrix());
    // The part left behind keeps the placement it had.
    const GR_Contour* rest = FilledRegionAt({135, 110});
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetFillColor()->GetTextureMatrix(), color->GetTextureMatrix());
}

TEST_F(CutterToolTest, TheCopyHoldsThePieceWithoutTextsAndItsPasteBecomesThePiece) {
    PaintedSquare();
    (void)VectorContext().GetDrawingAccess().AddTextLayer();
    CutLeftHalf();
    DB_MemFile file;
    Copy(file);
    {
        // The copy is first read with the payload reader: it holds one layer, the piece, and no
        // text although the drawing has a text layer.
        DT_VectorPayload payload;
        DB_Archive archive(&file, true);
        archive.SetContext(project->GetPaletteList(), Scene().GetNumber());
        ASSERT_TRUE(DT_ReadVectorPayload(archive, payload));
        EXPECT_EQ(payload.layers.size(), 1U);
        EXPECT_TRUE(payload.texts.empty());
    }
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    History().Clear();
    // Counted after the cut, which leaves the drawing as it was, so the paste alone accounts for
    // the one additional layer.
    const int layers = drawing.GetLayerCount();
    const int texts = TextCount();
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    ASSERT_TRUE(Paste(file));
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_PASTE_OBJECT"));
    EXPECT_EQ(drawing.GetLayerCount(), layers + 1);
    EXPECT_EQ(TextCount(), texts);
    // The pasted layer takes the place of the earlier piece, in the state of a fresh cut.
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::kPieceCut);
    EXPECT_EQ(Tool().GetPieceLayers().size(), 1U);
    ExpectUndoAndRedoRestore(drawing, before, BytesOf(drawing));
}

TEST_F(CutterToolTest, APasteOfAnotherWriterOrWithoutLayersIsRefused) {
    PaintedSquare();
    const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));
    for (const bool foreign : {true, false}) {
        SCOPED_TRACE(foreign);
        DB_MemFile file;
        {
            DB_Archive archive(&file, true);
            archive.WriteUniqueId(UT_UniqueId::New());
            // The first round fails on the tag alone. The second carries the right tag but a layer
            // count of 0, so it must be refused for having nothing to paste.
            archive.WriteString(foreign ? UT_String(u"SomeOtherTool") : UT_String(kDT_VectorPayloadTag));
            for (int i = 0; i < 3; ++i) archive.WriteInt32(0);
            archive.WriteInt32(0);  // colours
            archive.WriteInt32(0);  // layers
            archive.WriteInt32(0);  // texts
        }
        History().Clear();
        // The reason of the refusal does not matter here, but the drawing and the history must be
        // left alone in both rounds.
        EXPECT_FALSE(Paste(file));
        EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
        EXPECT_EQ(History().GetUndoCount(), 0U);
    }
}

TEST_F(CutterToolTest, TheStoredStateOfAMovedPieceIsReadBackOnlyForItsCell) {
    PaintedSquare();
    CutLeftHalf();
    MovePiece({80, 110}, {0, 40});
    ASSERT_EQ(Tool().GetState(), DT_CutterTool::kMoved);
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        ASSERT_TRUE(Tool().WriteSelection(archive));
    }
    // Reads the same stored bytes each time, so the two calls below differ only in the cell that
    // is current.
    const auto readBack = [&] {
        file.Rewind();
        DB_Archive archive(&file, true);
        return Tool().ReadSelection(archive);
    };
    ASSERT_TRUE(readBack());
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::kMoved);
    EXPECT_EQ(Tool().GetPieceLayers().size(), 1U);
    GoTo(vectorId, 3);
    // Reading succeeds on the other cell too, but the piece is not taken over: success means that
    // the data was read, not that a piece is held.
    ASSERT_TRUE(readBack());
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::kNoPiece);
    EXPECT_FALSE(Tool().HasSelection());
}

TEST_F(CutterToolTest, SelectAllCutsTheWholeDrawing) {
    PaintedSquare();
    const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));
    EXPECT_TRUE(Tool().SelectAll());
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::kPieceCut);
    // The outline reaches the painted square and the far one, which gives two piece layers where
    // the left-half cut gives one.
    EXPECT_EQ(Tool().GetPieceLayers().size(), 2U);
    EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
    manager->OnClear();
    // The outline runs along the outermost strokes: what stays of them fills nothing.
    EXPECT_EQ(FillAt({110, 110}), UT_UniqueId(-1));
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CUTTER_TOOL"));
}

}  // namespace
