/*
 * Checks how the current cell and the selection of a cell iterator move, grow, shrink and recover
 * when columns disappear. Most tests build a scene with one level per column, put an iterator on
 * its composition order, and compare the cell, the selected columns and the mask of level kinds
 * after each call. Moves report through their result whether anything changed, and a refused move
 * leaves the cell where it was. Later tests cover iterators with extra duties: the exposure-sheet
 * copy, the global current cell, and the observer that reacts to removed levels.
 */
#include "scene/AS_CellIterator.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CommonCellIteratorOb.h"
#include "scene/AS_DopeSheetCellIterator.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"

#include "tests/scene/CurrentCellTestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives the selected columns in the order the selection holds them, so comparisons check order as
// well as membership.
std::vector<std::int32_t> ColumnsOf(const AS_CellIterator& iterator) {
    return iterator.GetSelection().GetColumns();
}

TEST(AS_CellIterator, ANewIteratorStandsAtTheFirstCellWithNothingSelected) {
    const AS_CellIterator iterator;
    // A cell reference lists frame, view kind and column, so this is frame 0 and column 0 in view
    // kind 1.
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{0, 1, 0}));
    EXPECT_EQ(iterator.GetCurrentViewKind(), 1);
    EXPECT_EQ(iterator.GetSelectionViewKind(), 1);
    EXPECT_EQ(iterator.GetSelectedKinds(), 0);
    EXPECT_TRUE(iterator.IsSelectionEmpty());
    EXPECT_FALSE(iterator.IsWholeColumnMode());
    EXPECT_EQ(iterator.GetSelectedPathPointIndex(), -1);
    EXPECT_EQ(iterator.GetCurrentLevel(), nullptr);
    EXPECT_EQ(iterator.GetCurrentLevelId(), -1);
}

class AS_CellIteratorTest : public CurrentCellTest {
protected:
    AS_CellIteratorTest() {
        // Ids count from 1 and columns from 0, so level 5, the sound, is in column 4. The two
        // numbers are the first and last frame of the content; the bitmap's 9 is the highest and
        // gives the view its last frame. Levels without numbers have no content frames.
        AddLevels({{1, kDrawing, 0, 4}, {2, kBitmap, 2, 9}, {3, kPeg}, {4, kCamera}, {5, kSound, 3, 5},
                   {6, kMedia, 1, 2}, {7, kEffect}, {8, kParamGroup}});
    }
};

TEST_F(AS_CellIteratorTest, TheSceneConstructorSelectsTheFirstCell) {
    const AS_CellIterator iterator(&scene, Order());
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{0, 1, 0}));
    EXPECT_EQ(ColumnsOf(iterator), (std::vector<std::int32_t>{0}));
    EXPECT_TRUE(iterator.IsSingleCell());
    EXPECT_EQ(iterator.GetCurrentLevelId(), 1);
    EXPECT_EQ(iterator.GetCurrentSharedContentId(), 1001);
    EXPECT_EQ(iterator.GetSelectedKinds(), 1);
}

TEST_F(AS_CellIteratorTest, SetSelectionCoversEveryColumnOverTheFrames) {
    AS_CellIterator iterator(&scene, Order());
    // The arguments are the view kind, then frame and column of the first corner, then of the
    // last, both corners included.
    iterator.SetSelection(1, 2, 1, 5, 3);
    EXPECT_EQ(ColumnsOf(iterator), (std::vector<std::int32_t>{1, 2, 3}));
    // A range holds its first frame and a count: frames 2 to 5 give 2 and 5 - 2 + 1 = 4.
    for (std::int32_t column : {1, 2, 3}) EXPECT_EQ(iterator.GetSelection().GetRangeOf(column), (AS_FrameRange{2, 4}));
    EXPECT_EQ(iterator.GetSelectionFirstFrame(), 2);
    EXPECT_EQ(iterator.GetSelectionLastFrame(), 5);
    EXPECT_FALSE(iterator.IsSingleCell());
    EXPECT_FALSE(iterator.IsWholeColumnMode());
    EXPECT_EQ(iterator.GetSelectionStartCell(), (AS_CellRef{2, 1, 1}));
    EXPECT_EQ(iterator.GetSelectionEndCell(), (AS_CellRef{5, 1, 3}));
    iterator.SetCurrentCell(4, 1, 2);
    // This replaces the whole block with the one cell at frame 4, column 2.
    iterator.SelectCurrentCell();
    EXPECT_TRUE(iterator.IsSingleCell());
    EXPECT_TRUE(iterator.IsCurrentCellSelected());
}

TEST_F(AS_CellIteratorTest, SelectRangePutsTheCornersInOrder) {
    AS_CellIterator iterator(&scene, Order());
    // The corners come in reversed, frame 6 column 3 before frame 2 column 1. Sorted, they give
    // columns 1 to 3 and frames 2 to 6, a count of 5.
    iterator.SelectRange(1, 6, 3, 2, 1);
    EXPECT_EQ(ColumnsOf(iterator), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(iterator.GetSelection().GetRangeOf(2), (AS_FrameRange{2, 5}));
}

TEST_F(AS_CellIteratorTest, FrameStepsInTheSelectionStopAtTheEndsOfTheCurrentRange) {
    AS_CellIterator iterator(&scene, Order());
    iterator.SetSelection(1, 2, 1, 5, 3);
    iterator.SetCurrentCell(2, 1, 2);
    for (std::int32_t frame : {3, 4, 5}) {
        ASSERT_TRUE(iterator.NextFrameInSelection());
        EXPECT_EQ(iterator.GetCurrentFrame(), frame);
    }
    EXPECT_FALSE(iterator.NextFrameInSelection());
    // The refused step must not move the cell past the range or wrap it to the start.
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{5, 1, 2}));
    // The cell is already on the last frame, and a jump that goes nowhere answers false.
    EXPECT_FALSE(iterator.GoToRangeEnd());
    EXPECT_TRUE(iterator.GoToRangeStart());
    EXPECT_EQ(iterator.GetCurrentFrame(), 2);
    EXPECT_FALSE(iterator.PrevFrameInSelection());
    // Column 6 has no range of its own, so there is nothing to step through even though frame 2 is
    // a selected frame in other columns.
    iterator.SetCurrentCell(2, 1, 6);  // outside the selection
    EXPECT_FALSE(iterator.NextFrameInSelection());
}

TEST_F(AS_CellIteratorTest, ColumnStepsFollowTheOrderTheColumnsWereSelectedIn) {
    AS_CellIterator iterator(&scene, Order());
    // Each pair is a view kind and a column. The columns are kept as 3, 0, 2, not sorted, and the
    // stepping below follows that order over frames 1 to 4.
    iterator.SelectColumnsRange({{1, 3}, {1, 0}, {1, 2}}, 1, 4);
    // Frame 7 is outside the selected frames on purpose: plain column steps change the column only
    // and keep the frame.
    iterator.SetCurrentCell(7, 1, 3);
    ASSERT_TRUE(iterator.NextSelectedColumn());
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{7, 1, 0}));
    ASSERT_TRUE(iterator.NextSelectedColumn());
    EXPECT_EQ(iterator.GetCurrentColumn(), 2);
    EXPECT_FALSE(iterator.NextSelectedColumn());
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{7, 1, 2}));
    ASSERT_TRUE(iterator.PrevSelectedColumn());
    EXPECT_EQ(iterator.GetCurrentColumn(), 0);
    ASSERT_TRUE(iterator.FirstSelectedColumn());
    EXPECT_EQ(iterator.GetCurrentColumn(), 3);
    // Column 3 has the highest number of the three but was selected first, so nothing comes before
    // it.
    EXPECT_FALSE(iterator.PrevSelectedColumn());
    // Unlike the plain step, this one also sets the frame, to the first selected frame 1 of column
    // 0; its counterpart below lands on the last selected frame 4 of column 3.
    ASSERT_TRUE(iterator.NextSelectedColumnStart());
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{1, 1, 0}));
    ASSERT_TRUE(iterator.PrevSelectedColumnEnd());
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{4, 1, 3}));
    ASSERT_TRUE(iterator.LastSelectedColumn());
    EXPECT_EQ(iterator.GetCurrentColumn(), 2);
}

TEST_F(AS_CellIteratorTest, PlainMovesStayInsideTheView) {
    AS_CellIterator iterator(&scene, Order());
    // The iterator starts at frame 0 and column 0, so both backward steps have nowhere to go.
    EXPECT_FALSE(iterator.PrevFrame());
    EXPECT_FALSE(iterator.PrevColumn());
    EXPECT_TRUE(iterator.NextFrame());
    // Column 7 is the last of the eight levels.
    iterator.SetCurrentCell(1, 1, 7);
    EXPECT_FALSE(iterator.NextColumn());
    EXPECT_TRUE(iterator.PrevColumn());
    EXPECT_TRUE(iterator.FirstColumn());
    // Going to the first column keeps frame 1.
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{1, 1, 0}));
    EXPECT_TRUE(iterator.GoToLastFrame());
    // The last frame comes from the longest content in the view, the bitmap's, and not from the
    // current column, whose drawing ends at 4.
    EXPECT_EQ(iterator.GetCurrentFrame(), 9);
    EXPECT_TRUE(iterator.IsAtLastFrame());
    EXPECT_FALSE(iterator.GoToLastFrame());
}

TEST_F(AS_CellIteratorTest, SelectAllTakesEveryColumnUpToTheLastFrame) {
    AS_CellIterator iterator(&scene, Order());
    ASSERT_TRUE(iterator.SelectAll(false));
    EXPECT_EQ(iterator.GetSelection().Count(), 8);
    // The effect and parameter group columns have no content, yet each selected column gets the
    // full view length, frames 0 to 9.
    EXPECT_EQ(iterator.GetSelection().GetRangeOf(7), (AS_FrameRange{0, 10}));
    // With false the current cell ends up at the far corner of the selection; the call with true
    // further down puts it at the start.
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{9, 1, 7}));
    // The seven kind bits from 1 to 64 add up to 127; eight levels give seven bits because drawing
    // and bitmap share bit 1.
    EXPECT_EQ(iterator.GetSelectedKinds(), 127);
    ASSERT_TRUE(iterator.SelectAllFrames(true));
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{0, 1, 0}));
    EXPECT_TRUE(iterator.IsAtSelectionStart());
}

TEST_F(AS_CellIteratorTest, WholeColumnsTakeTheirFramesFromTheLevelsContent) {
    AS_CellIterator iterator(&scene, Order());
    iterator.SelectColumns({{1, 4}, {1, 5}, {1, 3}});  // sound 3..5, media 1..2, a camera
    EXPECT_TRUE(iterator.IsWholeColumnMode());
    // The span runs from the lowest first frame to the highest last frame: min(3, 1) = 1 and
    // max(5, 2) = 5. The camera has no content and does not pull the start down to 0.
    EXPECT_EQ(iterator.GetSelectionFirstFrame(), 1);
    EXPECT_EQ(iterator.GetSelectionLastFrame(), 5);
    iterator.SelectColumn(1, 3);
    // With no content at all in the selection, the span falls back to frame 0 alone.
    EXPECT_EQ(iterator.GetSelectionFirstFrame(), 0);
    EXPECT_EQ(iterator.GetSelectionLastFrame(), 0);
}

TEST_F(AS_CellIteratorTest, TheMaskIsTheOrOfTheKindBitsOfTheSelectedLevels) {
    AS_CellIterator iterator(&scene, Order());
    // Indexed by column; the first two entries are equal because drawing and bitmap levels have
    // the same kind bit.
    const std::int32_t expected[] = {1, 1, 2, 4, 8, 16, 32, 64};
    for (std::int32_t column = 0; column < 8; ++column) {
        iterator.SelectColumn(1, column);
        EXPECT_EQ(iterator.GetSelectedKinds(), expected[column]) << "column " << column;
        EXPECT_EQ(iterator.GetCurrentLevelKindBit(), expected[column]);
    }
    iterator.SelectColumn(1, 2);
    iterator.AddColumn(1, 4);
    EXPECT_EQ(iterator.GetSelectedKinds(), 2 | 8);  // peg and sound
    // A null level is accepted and contributes no bit.
    EXPECT_EQ(AS_CellIterator::GetLevelKindBit(nullptr), 0);
}

TEST_F(AS_CellIteratorTest, APathPointSelectionSetsTheExactMask) {
    AS_CellIterator iterator(&scene, Order());
    EXPECT_EQ(iterator.SelectPathPoint(*scene.GetLevel(3), 4), 4);  // a peg
    // The mask is exactly 128: the peg's own bit 2 is not added, although its column 2 becomes the
    // selected one.
    EXPECT_EQ(iterator.GetSelectedKinds(), 128);
    EXPECT_EQ(iterator.GetSelectedPathPointIndex(), 4);
    EXPECT_EQ(iterator.GetPickedPathPointIndex(), -1);
    EXPECT_EQ(ColumnsOf(iterator), (std::vector<std::int32_t>{2}));
    // Picking and selecting exclude each other: this sets the picked index to 2, resets the
    // selected index from 4 to -1 and swaps the mask from 128 to 256.
    EXPECT_EQ(iterator.PickPathPoint(*scene.GetLevel(1), 2), 2);  // an element
    EXPECT_EQ(iterator.GetSelectedKinds(), 256);
    EXPECT_EQ(iterator.GetPickedPathPointIndex(), 2);
    EXPECT_EQ(iterator.GetSelectedPathPointIndex(), -1);
}

TEST_F(AS_CellIteratorTest, APathPointOnACameraClearsTheSelectionInstead) {
    AS_CellIterator iterator(&scene, Order());
    iterator.SetSelection(1, 0, 0, 3, 2);
    // A camera takes no path point, so the index is refused with -1 and the block selected just
    // before is dropped as well.
    EXPECT_EQ(iterator.SelectPathPoint(*scene.GetLevel(4), 1), -1);
    EXPECT_TRUE(iterator.IsSelectionEmpty());
    // An empty selection still counts as whole-column mode here, so this flag alone does not tell
    // that columns are selected.
    EXPECT_TRUE(iterator.IsWholeColumnMode());
    EXPECT_EQ(iterator.GetSelectedKinds(), 0);
}

TEST_F(AS_CellIteratorTest, DeselectingColumns) {
    AS_CellIterator iterator(&scene, Order());
    iterator.SelectColumn(1, 2);
    // Removing the only selected column is allowed and leaves nothing selected.
    iterator.DeselectColumn(2);
    EXPECT_TRUE(iterator.IsSelectionEmpty());
    iterator.SetSelection(1, 0, 2, 0, 3);
    iterator.SetCurrentCell(0, 1, 3);
    // The current cell stands in the column being removed, so it has to move to a column that is
    // still selected, 2.
    iterator.DeselectColumn(3);
    EXPECT_EQ(ColumnsOf(iterator), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(iterator.GetCurrentColumn(), 2);
    iterator.DeselectColumn(5);  // one other column: nothing
    EXPECT_EQ(ColumnsOf(iterator), (std::vector<std::int32_t>{2}));
}

TEST_F(AS_CellIteratorTest, LevelQueriesWithoutACurrentLevelGiveTheNoLevelText) {
    AS_CellIterator iterator(&scene, Order());
    EXPECT_EQ(iterator.GetCurrentLevelDisplayName(), u"Level (shown)");
    // Column -1 lies outside the order, so there is no current level.
    iterator.SetCurrentCell(0, 1, -1);
    EXPECT_EQ(iterator.GetCurrentLevel(), nullptr);
    // Both name getters give the same non-empty text in this case, so callers can show it without
    // testing for a level first.
    EXPECT_EQ(iterator.GetCurrentLevelName(), iterator.GetCurrentCellName());
    EXPECT_FALSE(iterator.GetCurrentLevelName().empty());
    EXPECT_EQ(iterator.GetCurrentDrawing(), nullptr);
    // Without a level there is nowhere to put a drawing, so the call returns null.
    EXPECT_EQ(iterator.CreateDrawingAtCurrentCell(), nullptr);
}

TEST_F(AS_CellIteratorTest, TheDopeSheetCopyDropsColumnsWithoutExposures) {
    AS_CellIterator source(&scene, Order());
    // Of these five columns the peg in 2 and the camera in 3 have no place in the exposure sheet.
    source.SelectColumns({{1, 0}, {1, 2}, {1, 3}, {1, 4}, {1, 5}});
    source.SetCurrentCell(6, 1, 4);
    const AS_DopeSheetCellIterator copy(source);
    // Exposure-sheet columns: drawing 0, bitmap 1, sound 2, media 3.
    EXPECT_EQ(copy.GetSelectionViewKind(), 3);
    // Columns are renumbered, not just filtered: source 0 becomes 0, the sound in 4 becomes 2 and
    // the media in 5 becomes 3.
    EXPECT_EQ(ColumnsOf(copy), (std::vector<std::int32_t>{0, 2, 3}));
    // The current column follows the same mapping, 4 to 2, while frame 6 is kept.
    EXPECT_EQ(copy.GetCurrentCell(), (AS_CellRef{6, 3, 2}));
    EXPECT_EQ(copy.GetCurrentViewKind(), 3);
    EXPECT_TRUE(copy.IsWholeColumnMode());
    // The mask is worked out for the columns that remain, so the peg's 2 and the camera's 4 are
    // gone.
    EXPECT_EQ(copy.GetSelectedKinds(), 1 | 8 | 16);
}

TEST_F(AS_CellIteratorTest, SelectionContentIsLookedForInTheExposureColumns) {
    AS_CellIterator iterator(&scene, Order());
    iterator.SelectColumn(1, 2);  // a peg: no exposure column
    EXPECT_FALSE(AS_CellIterator::SelectionHasContent(iterator));
    // One selected column with exposures is enough; the peg beside it does not spoil the answer.
    iterator.AddColumn(1, 0);
    EXPECT_TRUE(AS_CellIterator::SelectionHasContent(iterator));
}

TEST_F(AS_CellIteratorTest, OnlyTheGlobalCurrentCellMovesItsSelectionIntoViewKindOne) {
    AS_CellIterator plain(&scene, Order());
    // An ordinary iterator keeps the view kind it is given and does no conversion.
    plain.SetSelection(3, 1, 1, 2, 3);
    EXPECT_EQ(plain.GetSelectionViewKind(), 3);

    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    global.Reset(&scene, Order());
    // In view kind 3 only levels with exposures have columns, so 1 to 3 mean bitmap, sound and
    // media; in view kind 1 the same levels are in 1, 4 and 5.
    global.SetSelection(3, 1, 1, 2, 3);  // bitmap, sound, media
    EXPECT_EQ(global.GetSelectionViewKind(), 1);
    EXPECT_EQ(ColumnsOf(global), (std::vector<std::int32_t>{1, 4, 5}));
    EXPECT_FALSE(global.IsWholeColumnMode());
    EXPECT_EQ(global.GetSelectedKinds(), 1 | 8 | 16);
    // A current cell is converted as well: column 2 of kind 3 is the sound level, column 4 of kind
    // 1.
    global.SetCurrentCell(2, 3, 2);
    EXPECT_EQ(global.GetCurrentCell(), (AS_CellRef{2, 1, 4}));
    EXPECT_EQ(global.GetCurrentViewKind(), 1);
    // The global object outlives this fixture, so it lets go of the scene and order here;
    // otherwise it would hold pointers to destroyed objects in later tests.
    global.Reset(nullptr, nullptr);
}

TEST_F(AS_CellIteratorTest, TheHierarchyMovesAndAncestorTests) {
    // Both arguments are columns as they stand before the move: 1 is the bitmap, 2 the peg. The
    // peg then slides to 1 and its new child follows in 2.
    ASSERT_TRUE(Order()->Reparent(1, 2));  // the bitmap level under the peg
    // Columns now: drawing 0, peg 1, bitmap 2 (child of the peg), camera 3, ...
    ASSERT_EQ(Order()->GetLevelIdAt(2), 2);
    AS_CellIterator iterator(&scene, Order());
    iterator.SetCurrentCell(0, 1, 2);
    iterator.SelectParent();
    EXPECT_EQ(ColumnsOf(iterator), (std::vector<std::int32_t>{1}));
    // The peg in column 1 is selected, so its child in column 2 has a selected ancestor.
    EXPECT_TRUE(iterator.IsAncestorSelected(1, 2));
    iterator.SelectFirstChild();
    EXPECT_EQ(iterator.GetCurrentColumn(), 2);
    iterator.SelectColumn(1, 1);
    iterator.AddColumn(1, 2);
    bool selected = false;
    // The answer says that a child exists, and the flag that it is selected. The last argument
    // true also takes that child out of the selection, so only the peg's column 1 is left.
    EXPECT_TRUE(iterator.FindSelectedChild(1, 1, selected, true));
    EXPECT_TRUE(selected);
    EXPECT_EQ(ColumnsOf(iterator), (std::vector<std::int32_t>{1}));
    // The drawing in column 0 has no children, and with false nothing would be deselected either.
    EXPECT_FALSE(iterator.FindSelectedChild(1, 0, selected, false));
}

class CellIteratorClampTest : public CurrentCellTest {
protected:
    CellIteratorClampTest() {
        AddLevels({{1, kDrawing}, {2, kDrawing}, {3, kDrawing}, {4, kDrawing}});
    }

    // The iterator after the levels went away and the broadcaster said so.
    AS_CommonCellIteratorOb AfterRemoving(std::int32_t firstColumn, std::int32_t lastColumn, std::int32_t current,
                                          const std::vector<std::int32_t>& removedIds) {
        // The iterator is declared before the proxy and so is destroyed after it; the proxy never
        // outlives the observer whose address it holds.
        AS_CommonCellIteratorOb iterator(&scene, Order());
        iterator.SetSelection(1, 3, firstColumn, 6, lastColumn);
        iterator.SetCurrentCell(4, 1, current);
        AS_DopeSheetNotifProxy proxy(nullptr);
        proxy.AddObserver(&iterator);
        // The levels must be gone before the notice is sent, since the iterator checks itself
        // against the columns that exist when the update arrives.
        for (std::int32_t id : removedIds) scene.RemoveLevel(id, false);
        proxy.NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelsRemoved, &scene, removedIds, {});
        return iterator;
    }
};

TEST_F(CellIteratorClampTest, AfterItsLevelWentTheCurrentCellMovesToFrameZeroOfTheLowestSelectedColumn) {
    // Level 4 was column 3, which leaves columns 0 to 2. Of the selected 2 and 3 only 2 survives,
    // and the frame goes from 4 to 0.
    const AS_CommonCellIteratorOb iterator = AfterRemoving(2, 3, 3, {4});
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{0, 1, 2}));
    EXPECT_EQ(ColumnsOf(iterator), (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(iterator.IsSingleCell());
    EXPECT_EQ(iterator.GetSelection().GetRangeOf(2), (AS_FrameRange{0, 1}));
}

TEST_F(CellIteratorClampTest, WhenTheSelectedColumnsAreGoneTooTheLastColumnIsTaken) {
    // Columns 0 and 1 are left and neither was selected, so the fallback is the last one, 1.
    const AS_CommonCellIteratorOb iterator = AfterRemoving(2, 3, 3, {3, 4});
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{0, 1, 1}));
    EXPECT_EQ(ColumnsOf(iterator), (std::vector<std::int32_t>{1}));
}

TEST_F(CellIteratorClampTest, AnIteratorInsideTheColumnsThatAreLeftStaysPut) {
    // Only column 3 goes, while the selection 0 to 1 and the current column 1 still exist, so even
    // the frame stays at 4.
    const AS_CommonCellIteratorOb iterator = AfterRemoving(0, 1, 1, {4});
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{4, 1, 1}));
    EXPECT_EQ(ColumnsOf(iterator), (std::vector<std::int32_t>{0, 1}));
}

TEST_F(CellIteratorClampTest, OtherKindsOfChangeLeaveTheIteratorAlone) {
    AS_CommonCellIteratorOb iterator(&scene, Order());
    iterator.SetCurrentCell(4, 1, 3);
    // Column 3 no longer exists after this, so a clamp would move the cell; the kind of the update
    // below is what holds it back.
    scene.RemoveLevel(4, false);
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kCellsChanged;
    iterator.Update(data);
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{4, 1, 3}));
}

}  // namespace

namespace {

class ClampToViewColumnsTest : public CurrentCellTest {
protected:
    // Three levels make 0 to 2 the valid columns for the cases below.
    ClampToViewColumnsTest() { AddLevels({{1, kDrawing, 0, 4}, {2, kDrawing, 0, 4}, {3, kDrawing, 0, 4}}); }
};

TEST_F(ClampToViewColumnsTest, SelectionAndCurrentCellComeBackIntoTheView) {
    struct Case {
        std::vector<std::int32_t> columns;
        std::int32_t current;
        std::vector<std::int32_t> expectedColumns;  // empty: unchanged
        AS_CellRef expectedCurrent;
    };
    // Each row gives the selected columns, the current column, and what both should be after the
    // clamp. One column out of view, selected or current, is enough to reduce everything to a
    // single cell at frame 0.
    const Case cases[] = {
        {{0, 2}, 1, {}, {3, 1, 1}},          // inside the view: nothing changes
        {{1, 5}, 1, {1}, {0, 1, 1}},         // the lowest selected column stays
        {{4, 5}, 4, {2}, {0, 1, 2}},         // all beyond: the last column of the view
        {{1}, 7, {1}, {0, 1, 1}},            // only the current cell beyond
        {{}, 5, {2}, {0, 1, 2}},             // nothing selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.columns) + " current " + std::to_string(c.current));
        AS_CellIterator iterator(&scene, Order());
        AS_CellSelection selection;
        // Frames 3 and 4 are selected and the current frame is 3, so a reset to frame 0 shows in
        // the result.
        for (std::int32_t column : c.columns) selection.Add(column, AS_FrameRange{3, 2});
        iterator.SetSelectionFrom(selection);
        iterator.SetCurrentCell(3, 1, c.current);
        iterator.ClampToViewColumns();
        // An empty list here means that the selection must come through whole, frames included;
        // the row that starts with no selection expects column 2 and takes the other branch.
        if (c.expectedColumns.empty()) {
            EXPECT_EQ(iterator.GetSelection(), selection);
        } else {
            EXPECT_EQ(ColumnsOf(iterator), c.expectedColumns);
            EXPECT_TRUE(iterator.IsSingleCell());
            EXPECT_EQ(iterator.GetSelection().GetRangeOf(c.expectedColumns[0]), (AS_FrameRange{0, 1}));
        }
        EXPECT_EQ(iterator.GetCurrentCell(), c.expectedCurrent);
    }
}

}  // namespace
