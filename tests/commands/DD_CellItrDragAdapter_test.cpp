// The drag of a cell rectangle: nesting depths, frame runs and their groups, the kind tags and
// their matching, and the cell-data stream's options and versions.
#include "tests/commands/CommandTestSupport.h"
#include "tests/commands/DopeSheetView.h"
#include "tests/scene/SquareDrawing.h"

#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragSequence.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <memory>
#include <vector>

namespace dd_cell_itr_drag_adapter_test {

// Builds a small scene with two vector levels under a peg and checks what a dragged cell rectangle
// carries, from its level descriptors to the bytes it takes in a stream. The fixture turns level
// ids into view columns and hands them with a frame range to the drag adapter, whose descriptor
// list and level list the tests then read side by side. The tag-matching test needs no scene and
// works on strings alone. The later tests write drags to a memory file, where reads must follow
// the order of the writes.
class CellRangeDragTest : public CommandTest {
protected:
    CellRangeDragTest() {
        DD_RegisterDragTypes();
        // The peg comes before the loop because each pass hangs its new level under it.
        peg = AddPegLevel(1, u"Peg");
        for (const char16_t* name : {u"A", u"B"}) {
            const std::int32_t id = AddVectorLevel(1, name);
            auto* level = dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(id));
            for (std::int32_t f = 0; f < 4; ++f) level->SetCell(level->CreateDrawingAuto(), f);
            // The same drawing shown again at frame 4.
            level->SetCell(level->GetDrawingAtFrame(0)->GetId(), 4);
            drawings.push_back(id);
            // Indices are looked up from the ids after the level is added; this parenting is what
            // gives the drawings depth 2 when the peg is dragged too.
            EXPECT_TRUE(Order(1).Reparent(Order(1).FindLevelIndex(id), Order(1).FindLevelIndex(peg)));
        }
    }
    // Columns of the view of every entry, pegs included.
    [[nodiscard]] AS_ViewPosition Column(std::int32_t id) const { return Order(1).GetViewPosition(kAllEntries, id); }
    static constexpr std::int32_t kAllEntries = 1;
    // The columns keep the order of `ids`, and `last` is inclusive: 0 to 4 covers five frames. A
    // `last` below `first` is passed on as it is.
    [[nodiscard]] DD_CellItrDragAdapter Drag(const std::vector<std::int32_t>& ids, std::int32_t first,
                                             std::int32_t last) const {
        std::vector<AS_ViewPosition> columns;
        for (const std::int32_t id : ids) columns.push_back(Column(id));
        return DD_CellItrDragAdapter(&Scene(1), &Order(1), columns, first, last, DS_CellCopyOptions());
    }
    // A drag without a descriptor list gives an empty vector, so a comparison fails instead of
    // dereferencing null.
    static std::vector<std::int32_t> Depths(const DD_DragObject& drag) {
        std::vector<std::int32_t> depths;
        const DD_DragLevelDescriptorList* list = drag.GetLevelDescriptors();
        for (std::int32_t i = 0; list != nullptr && i < list->Count(); ++i) depths.push_back(list->LevelAt(i)->GetDepth());
        return depths;
    }

    std::int32_t peg = -1;
    std::vector<std::int32_t> drawings;
};

TEST_F(CellRangeDragTest, APegDraggedWithItsDrawingsNestsThemAndTheDrawingsAloneStandAtTheTop) {
    const DD_CellItrDragAdapter withPeg = Drag({peg, drawings[0], drawings[1]}, 0, 4);
    EXPECT_EQ(Depths(withPeg), (std::vector<std::int32_t>{1, 2, 2}));
    EXPECT_EQ(withPeg.GetLevelDescriptors()->GetKindTags(), "PEGVECVEC");
    EXPECT_EQ(withPeg.GetDragLevels()->GetName(), u"A");  // the first element after the first column
    // Depth counts only parents that are dragged along: with the peg left out, the same two
    // drawings move from depth 2 to 1.
    const DD_CellItrDragAdapter alone = Drag({drawings[0], drawings[1]}, 0, 4);
    EXPECT_EQ(Depths(alone), (std::vector<std::int32_t>{1, 1}));
    // Tags are three letters per column and follow the order of the columns passed in, here B
    // before its parent peg.
    EXPECT_EQ(DD_GetColumnKindTags(Order(1), {Column(drawings[1]), Column(peg)}), "VECPEG");
}

TEST_F(CellRangeDragTest, AFrameRangeGivesEveryDescriptorItsRunAndOneGroupOfAllColumns) {
    // A run holds the first frame and a frame count, so frames 0 to 0 give {0, 1} and frames 0 to
    // 3 give {0, 4}.
    for (const std::int32_t last : {0, 3}) {
        const DD_CellItrDragAdapter drag = Drag({peg, drawings[0], drawings[1]}, 0, last);
        const DD_DragLevelDescriptorList& list = *drag.GetLevelDescriptors();
        EXPECT_EQ(list.GetGroups(), (std::vector<std::int32_t>{0, 3})) << last;
        for (std::int32_t i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.LevelAt(i)->GetRun(0), (std::pair<std::int32_t, std::int32_t>{0, last + 1})) << last;
        ASSERT_EQ(drag.GetDragLevels()->Count(), 3);
        // Items go with runs, not frames: the first drawing level has one item whether one frame
        // or four are dragged.
        EXPECT_EQ(drag.GetDragLevels()->At(1)->ItemCount(), 1);
    }
}

TEST_F(CellRangeDragTest, ALastFrameBeforeTheFirstDragsTheLevelsWithoutFramesOrGroups) {
    // Frames 3 to 2 are an empty range, yet both columns still get a descriptor and a dragged
    // level, just without runs or items.
    const DD_CellItrDragAdapter drag = Drag({drawings[0], drawings[1]}, 3, 2);
    const DD_DragLevelDescriptorList& list = *drag.GetLevelDescriptors();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.LevelAt(0)->RunCount(), 0);
    EXPECT_TRUE(list.GetGroups().empty());
    EXPECT_EQ(drag.GetDragLevels()->At(0)->ItemCount(), 0);
    // No columns: nothing at all.
    const DD_CellItrDragAdapter none(&Scene(1), &Order(1), {}, 0, 4, DS_CellCopyOptions());
    EXPECT_EQ(none.GetDescriptor(), nullptr);
}

TEST(DD_MatchDropKind, DraggedTagsFitTheTargetColumnsOrGiveTheDefaults) {
    DS_PasteOptions options;
    // These values must differ from the defaults, since a match is told from a refusal only by
    // which of the two option sets comes back.
    options.selectionFlags = {true, true, false};
    options.pasteMode = DS_PasteOptions::kOverwrite;
    const DS_PasteOptions refused;
    // The last argument is the target column where the first dragged tag lands. The fit is
    // one-way: BMP may land on VEC, but VEC on BMP is refused.
    EXPECT_EQ(DD_MatchDropKind(options, "BMP", "VECSND", 0), options);
    EXPECT_EQ(DD_MatchDropKind(options, "VEC", "BMPSND", 0), refused);
    // Each dragged tag needs its own fitting column: the second VEC would land on SND.
    EXPECT_EQ(DD_MatchDropKind(options, "VECVEC", "VECSND", 0), refused);
    // Starting at column 1 of a one-column target runs past its end, which is refused.
    EXPECT_EQ(DD_MatchDropKind(options, "VEC", "VEC", 1), refused);
    // Column 1 begins at the fourth letter, so VECPEG is compared with the VECPEG that follows
    // SND.
    EXPECT_EQ(DD_MatchDropKind(options, "VECPEG", "SNDVECPEG", 1), options);
    EXPECT_EQ(DD_MatchDropKindAtFirst(options, "VEC", "VECSND"), options);
    // Here the target columns are listed one by one. BMP on the VEC at column 0 is refused while
    // the target also has a BMP column, and accepted below where VEC stands alone.
    EXPECT_EQ(DD_MatchColumnsKind(options, "BMP", "VECBMP", {0}), refused);
    EXPECT_EQ(DD_MatchColumnsKind(options, "BMP", "VEC", {0}), options);
    // The list pairs by position: SND goes to column 2 and VEC to column 0, so columns need be
    // neither adjacent nor ascending.
    EXPECT_EQ(DD_MatchColumnsKind(options, "SNDVEC", "VECPEGSND", {2, 0}), options);
    EXPECT_EQ(DD_MatchColumnsKind(options, "VEC", "VEC", {3}), refused);
    // Options that allow a link give the defaults whatever the tags.
    DS_PasteOptions link = options;
    // Only the third flag changes, so the refusals below come from it and not from the tags, which
    // are equal.
    link.selectionFlags[2] = true;
    EXPECT_EQ(DD_MatchDropKind(link, "VEC", "VEC", 0), refused);
    EXPECT_EQ(DD_MatchColumnsKind(link, "VEC", "VEC", {0}), refused);
}

TEST_F(CellRangeDragTest, TheStreamTakesTheArchivesVersionForZeroAndReadsOptionsAsAsked) {
    const DD_CellItrDragAdapter drag = Drag({drawings[0]}, 0, 1);
    DS_PasteOptions stored;
    stored.selectionFlags = {true, true, true};
    stored.pasteMode = DS_PasteOptions::kMerge;
    stored.drawingMode = 1;
    stored.motion = false;
    stored.updateColors = true;
    DB_MemFile file;
    {
        DB_Archive writer(&file, true);
        writer.SetVersion(57);
        // The closing 0 is the drag's version, which makes the write use the archive's 57; the
        // empty lists keep this first record minimal.
        const DD_DragObject atArchiveVersion(std::make_unique<DD_DragLevelList>(),
                                             std::make_unique<DD_DragLevelDescriptorList>(), nullptr, 0);
        ASSERT_TRUE(DD_WriteCellData(writer, atArchiveVersion, stored));
        EXPECT_EQ(writer.GetVersion(), 57);
        // Two equal records follow at the current version, one for each of the two later reads
        // that keep the caller's options.
        writer.SetVersion(DD_DragObject::kVersion);
        ASSERT_TRUE(DD_WriteCellData(writer, drag, stored));
        ASSERT_TRUE(DD_WriteCellData(writer, drag, stored));
    }
    file.Rewind();
    DB_Archive reader(&file, true);
    // The reader has to be set to the version of the record it is about to read: 57 now, then
    // `kVersion` at the same point where the writer switched.
    reader.SetVersion(57);
    DS_PasteOptions mine;
    mine.pasteMode = DS_PasteOptions::kOverwrite;
    // With false as the last argument the stream's values replace the caller's, but
    // `selectionFlags` and `pasteMode` stay as they were in `mine`, although the stored options
    // had others.
    const std::unique_ptr<DD_DragObject> zero = DD_ReadCellData(reader, mine, false);
    EXPECT_EQ(zero->GetVersion(), 57);
    // Not kept: the eleven flags and the drawing mode come from the stream, nothing else.
    EXPECT_EQ(mine.selectionFlags, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(mine.pasteMode, DS_PasteOptions::kOverwrite);
    EXPECT_EQ(mine.drawingMode, 1);
    EXPECT_FALSE(mine.motion);
    EXPECT_TRUE(mine.updateColors);

    reader.SetVersion(DD_DragObject::kVersion);
    // With true the caller's flags win: the defaults for `motion` and `updateColors` survive
    // although the stream holds the opposite of both.
    DS_PasteOptions kept;
    const std::unique_ptr<DD_DragObject> keptRead = DD_ReadCellData(reader, kept, true);
    EXPECT_EQ(keptRead->GetVersion(), DD_DragObject::kVersion);
    EXPECT_EQ(kept.drawingMode, 1);  // a drawing mode of 2 is replaced
    EXPECT_TRUE(kept.motion);
    EXPECT_FALSE(kept.updateColors);
    DS_PasteOptions ownMode;
    ownMode.drawingMode = 0;
    (void)DD_ReadCellData(reader, ownMode, true);
    EXPECT_EQ(ownMode.drawingMode, 0);  // any other mode stays
    EXPECT_EQ(reader.GetVersion(), DD_DragObject::kVersion);
}

// Clone elements share their drawings: a drag of both columns writes each shared drawing once
// and refers to it from the second column, where an element with drawings of its own of the
// same size carries them all again.
TEST_F(CellRangeDragTest, ADrawingSharedByTwoColumnsTravelsOnce) {
    constexpr std::int32_t kFrames = 4;
    constexpr double kHalfSquare = 50.0;
    const UT_UniqueId color = AddSolidColor(*project->GetPaletteList(), CM_ColorRGBA(10, 20, 30, 255));
    const auto level = [&](std::int32_t id) { return dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(id)); };
    const auto fill = [&](std::int32_t id) {
        // Squares of half size 50 to 53 make the four drawings of a level differ, while both
        // levels get equal content frame by frame. Savings for the clone therefore come from
        // shared drawings, not from equal ones.
        for (std::int32_t f = 0; f < kFrames; ++f)
            level(id)->GetDrawingAtFrame(f)->SetDrawing(MakeSquareDrawing(color, kHalfSquare + f));
    };
    fill(drawings[0]);
    fill(drawings[1]);
    const std::int32_t clone = Scene(1).CloneLevel(drawings[0], -1, 0);
    ASSERT_NE(clone, -1);
    // The clone's cells are pointed at the source's drawing ids, and the check after it confirms
    // that both columns reach the very same drawing object, without which the sizes would prove
    // nothing.
    for (std::int32_t f = 0; f < kFrames; ++f) level(clone)->SetCell(level(drawings[0])->GetDrawingIdAtFrame(f), f);
    ASSERT_EQ(level(clone)->GetDrawingAtFrame(2), level(drawings[0])->GetDrawingAtFrame(2));

    // Gives the stream's size in bytes, or -1 when no stream comes back. Frames 0 to 3 are copied,
    // leaving out the repeat at frame 4.
    const auto size = [&](const std::vector<std::int32_t>& ids) {
        std::vector<AS_ViewPosition> columns;
        for (const std::int32_t id : ids) columns.push_back(Column(id));
        const std::unique_ptr<DB_MemFile> file = DD_CopyRangeToStream(&Scene(1), &Order(1), columns, 0, kFrames - 1,
                                                                      DS_CellCopyOptions(), DS_PasteOptions());
        return file != nullptr ? static_cast<std::int64_t>(file->GetSize()) : std::int64_t{-1};
    };
    const std::int64_t one = size({drawings[0]});
    const std::int64_t withClone = size({drawings[0], clone});
    // Subtracting `one` leaves what the second column costs. With made-up sizes of 1000, 1200 and
    // 1900, the clone costs 200 and the own drawings 900, and 2 * 200 < 900 holds.
    const std::int64_t withOwn = size({drawings[0], drawings[1]});
    ASSERT_GT(one, 0);
    // The own drawings add their content; the clone adds only its level and references.
    EXPECT_LT(2 * (withClone - one), withOwn - one) << one << " " << withClone << " " << withOwn;
}

}  // namespace dd_cell_itr_drag_adapter_test
