/*
 * Exercises frame ranges and the column selection that maps columns to them. Most selection tests
 * build their list with Columns() and then move its cursor, so an expectation often depends on the
 * calls before it. The cursor starts at -1, before the first column, and may also stand past the
 * end. The last tests store a selection in a memory file and load it back, first whole and then
 * damaged.
 */
#include "scene/AS_CellSelection.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each column gets the range that starts at its own number with length 2, so column 4 covers
// frames 4 and 5 and a range shows which column it came from.
AS_CellSelection Columns(std::initializer_list<std::int32_t> columns) {
    AS_CellSelection selection;
    for (std::int32_t column : columns) selection.Add(column, AS_FrameRange{column, 2});
    return selection;
}

TEST(AS_FrameRange, FirstLastAndContainment) {
    const AS_FrameRange range{3, 4};
    EXPECT_EQ(range.GetFirstFrame(), 3);
    EXPECT_EQ(range.GetLastFrame(), 6);
    EXPECT_TRUE(range.Contains(3));
    EXPECT_FALSE(range.Contains(7));
    EXPECT_EQ(range.GetStartIfContains(5), 3);
    EXPECT_EQ(range.GetStartIfContains(2), -1);
    EXPECT_EQ(AS_FrameRange{}.GetFirstFrame(), -1);
    EXPECT_FALSE(AS_FrameRange{}.Contains(0));
}

TEST(AS_CellSelection, AnEmptyListHasNoCurrentColumn) {
    AS_CellSelection selection;
    EXPECT_EQ(selection.First(), -1);
    EXPECT_EQ(selection.GetCursor(), -1);
    EXPECT_EQ(selection.Current(), -1);
    EXPECT_EQ(selection.Last(), -1);
    EXPECT_EQ(selection.MinColumn(), -1);
    EXPECT_EQ(selection.FirstFrame(), -1);
    EXPECT_EQ(selection.TotalFrames(), 0);
}

TEST(AS_CellSelection, WalksInInsertionOrderAndKeepsTheFirstRangeOfAColumn) {
    AS_CellSelection selection = Columns({4, 1, 7});
    // Column 1 is already listed, so this range is dropped: the count stays 3 and {1, 2} is kept.
    selection.Add(1, AS_FrameRange{9, 9});
    EXPECT_EQ(selection.Count(), 3);
    EXPECT_EQ(selection.GetRangeOf(1), (AS_FrameRange{1, 2}));
    EXPECT_EQ(selection.Current(), 4);  // cursor -1 reads the first column
    EXPECT_EQ(selection.Next(), 4);
    EXPECT_EQ(selection.Next(), 1);
    EXPECT_EQ(selection.Next(), 7);
    // Stepping past column 7 leaves the cursor past the end, where Current() gives -1 as well;
    // Last() then brings it back.
    EXPECT_EQ(selection.Next(), -1);
    EXPECT_EQ(selection.Current(), -1);
    EXPECT_EQ(selection.Last(), 7);
    EXPECT_EQ(selection.Previous(), 1);
    EXPECT_EQ(selection.CurrentRange(), (AS_FrameRange{1, 2}));
    EXPECT_EQ(selection.MinColumn(), 1);
    EXPECT_EQ(selection.MaxColumn(), 7);
    // Goes by column number and not by list order: 7 follows 4 here although 1 was added right
    // after 4.
    EXPECT_EQ(selection.NextColumnAfter(4), 7);
    EXPECT_EQ(selection.PreviousColumnBefore(4), 1);
    EXPECT_EQ(selection.NextColumnAfter(7), -1);
}

TEST(AS_CellSelection, FindingAnAbsentColumnLeavesTheCursorPastTheEnd) {
    AS_CellSelection selection = Columns({2, 3});
    EXPECT_TRUE(selection.Find(3));
    EXPECT_EQ(selection.GetCursor(), 1);
    EXPECT_FALSE(selection.Find(5));
    EXPECT_EQ(selection.Next(), -1);
    EXPECT_EQ(selection.CurrentRange(), AS_FrameRange{});
}

TEST(AS_CellSelection, RemovingTheCurrentColumnMovesTheCursorBackButNotBelowZero) {
    AS_CellSelection selection = Columns({5, 6, 7});
    ASSERT_TRUE(selection.Find(7));
    selection.Remove(7);
    EXPECT_EQ(selection.GetCursor(), 1);
    ASSERT_TRUE(selection.Find(5));
    selection.Remove(5);
    // Index 0 has no place before it, so the cursor stays there and now reads column 6, which
    // moved up.
    EXPECT_EQ(selection.GetCursor(), 0);
    EXPECT_EQ(selection.Current(), 6);
    selection.Remove(42);
    EXPECT_EQ(selection.Count(), 1);
}

TEST(AS_CellSelection, FrameTotalsOverEveryRange) {
    AS_CellSelection selection;
    selection.Add(0, AS_FrameRange{5, 3});
    // A range of length 0 still counts for the first frame, 2, but adds nothing to the total of 3;
    // the last frame is 5 + 3 - 1 = 7.
    selection.Add(1, AS_FrameRange{2, 0});
    EXPECT_EQ(selection.FirstFrame(), 2);
    EXPECT_EQ(selection.LastFrame(), 7);
    EXPECT_EQ(selection.TotalFrames(), 3);
}

TEST(AS_CellSelection, AStoredListReadsBackEqualWithItsCursor) {
    AS_CellSelection written = Columns({3, 0, 8});
    written.Find(0);
    DB_MemFile file;
    DB_Archive out(&file, false);
    written.Store(out);
    DB_Archive in(&file, false);
    AS_CellSelection read;
    read.Load(in);
    EXPECT_EQ(read, written);
    EXPECT_EQ(read.GetCursor(), 1);
}

TEST(AS_CellSelection, ABrokenStoredListIsRefusedAndTheSelectionKept) {
    using Writer = std::function<void(DB_Archive&)>;
    // The stored order is the column count, the columns, the range count, a start and length per
    // range, and last the cursor. Each case breaks one rule of it.
    const Writer cases[] = {
        [](DB_Archive& a) { a.WriteInt32(2).WriteInt32(1).WriteInt32(2).WriteInt32(1).WriteInt32(0).WriteInt32(1).WriteInt32(-1); },  // ranges differ from columns
        [](DB_Archive& a) { a.WriteInt32(2).WriteInt32(1).WriteInt32(1).WriteInt32(2).WriteInt32(0).WriteInt32(1).WriteInt32(0).WriteInt32(1).WriteInt32(-1); },  // a column twice
        [](DB_Archive& a) { a.WriteInt32(1).WriteInt32(4).WriteInt32(1).WriteInt32(0).WriteInt32(1).WriteInt32(5); },  // cursor outside
        [](DB_Archive& a) { a.WriteInt32(-3); },                                                                       // negative count
        [](DB_Archive& a) { a.WriteInt32(1000).WriteInt32(1); },                                                       // truncated
    };
    for (const Writer& write : cases) {
        DB_MemFile file;
        DB_Archive out(&file, false);
        write(out);
        DB_Archive in(&file, false);
        AS_CellSelection selection = Columns({9});
        EXPECT_THROW(selection.Load(in), DB_Exception);
        EXPECT_EQ(selection, Columns({9}));
    }
}

}  // namespace
