/*
 * Checks a selection of timeline rows in which a row either stands whole or carries a run of
 * frames. First, Next and Find move one cursor kept inside the selection, and GetCells reads the
 * run of the row under it, so a walk and a lookup on the same object disturb each other. Rows are
 * walked in the order they were added until Sort puts them in ascending order.
 */
#include "timeline/TL_Selection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The rows with their runs as First and Next walk them.
std::vector<std::pair<std::int32_t, TL_CellsSelection>> WalkSelection(TL_Selection& selection) {
    // The parameter is not const because the walk moves the selection's own cursor, and it leaves
    // that cursor past the end.
    std::vector<std::pair<std::int32_t, TL_CellsSelection>> walked;
    for (std::int32_t row = selection.First(); row != TL_Selection::kNoRow; row = selection.Next())
        walked.emplace_back(row, selection.GetCells());
    return walked;
}

TEST(TL_Selection, AnEmptySelectionHasNoFirstRowAndTheLargestMinimum) {
    TL_Selection selection;
    EXPECT_EQ(selection.First(), -1);
    EXPECT_EQ(selection.Next(), -1);
    // This is the largest std::int32_t, so an empty selection must be told apart before the
    // minimum is used as a row.
    EXPECT_EQ(selection.GetMinRow(), 2147483647);
    EXPECT_EQ(selection.GetCurrentRow(), -1);
    EXPECT_FALSE(selection.HasCells());
    EXPECT_FALSE(selection.GetCells().IsSet());
    EXPECT_FALSE(selection.Find(3));
}

TEST(TL_Selection, AddingARowAgainKeepsItsPlaceAndItsRun) {
    // The constructor adds row 4 as a whole row. Adding 4 again with the run (3, 3) does not
    // narrow it, just as row 2 keeps (10, 5).
    TL_Selection selection(4);
    selection.AddRow(2, TL_CellsSelection(10, 5));
    selection.AddRow(2, TL_CellsSelection(0, 1));
    selection.AddRow(4, TL_CellsSelection(3, 3));
    selection.AddRow(2);
    EXPECT_EQ(selection.GetCount(), 2);
    EXPECT_EQ(WalkSelection(selection),
              (std::vector<std::pair<std::int32_t, TL_CellsSelection>>{{4, {}}, {2, {10, 5}}}));
    EXPECT_EQ(selection.Next(), -1);  // stays past the end
}

TEST(TL_Selection, CellsAreContainedByWholeRowsAndInsideRuns) {
    TL_Selection selection;
    selection.AddRow(1);
    selection.AddRow(5, TL_CellsSelection(10, 3));
    selection.AddRow(8, TL_CellsSelection(7, 0));  // a run of 0 frames is no cells
    // A whole row has no frame bounds, so even a negative frame counts as inside it.
    EXPECT_TRUE(selection.ContainsCell(1, -4));
    EXPECT_TRUE(selection.ContainsCell(1, 100000));
    EXPECT_FALSE(selection.ContainsCell(5, 9));
    // The run starts at 10 and is 3 long, so it holds frames 10, 11 and 12, and 13 is the first
    // one outside.
    EXPECT_TRUE(selection.ContainsCell(5, 10));
    EXPECT_TRUE(selection.ContainsCell(5, 12));
    EXPECT_FALSE(selection.ContainsCell(5, 13));
    EXPECT_FALSE(selection.ContainsCell(2, 0));
    EXPECT_TRUE(selection.ContainsRow(8));
    EXPECT_TRUE(selection.HasCells());

    TL_Selection emptyRuns;
    emptyRuns.AddRow(3, TL_CellsSelection(7, 0));
    EXPECT_FALSE(emptyRuns.HasCells());
    EXPECT_TRUE(emptyRuns.ContainsCell(3, 7));  // an empty run stands for the whole row
}

TEST(TL_Selection, SortingKeepsEachRowsRunAndTheCurrentRow) {
    TL_Selection selection;
    selection.AddRow(9, TL_CellsSelection(1, 2));
    selection.AddRow(-3);
    selection.AddRow(4, TL_CellsSelection(5, 6));
    selection.SetCurrentRow(4);
    selection.Sort();
    // The current row is kept as a row number, not as a place in the list, so reordering does not
    // touch it.
    EXPECT_EQ(selection.GetCurrentRow(), 4);
    EXPECT_EQ(selection.GetMinRow(), -3);
    EXPECT_EQ(WalkSelection(selection), (std::vector<std::pair<std::int32_t, TL_CellsSelection>>{
                                            {-3, {}}, {4, {5, 6}}, {9, {1, 2}}}));
    // The walk above left the cursor past the end. Find puts it on row 9, and the GetCells below
    // depends on that.
    ASSERT_TRUE(selection.Find(9));
    EXPECT_EQ(selection.GetCells(), TL_CellsSelection(1, 2));
}

TEST(TL_Selection, CopiesCarryRowsRunsAndCurrentRow) {
    TL_Selection selection;
    selection.AddRow(2, TL_CellsSelection(0, 4));
    selection.SetCurrentRow(2);
    TL_Selection copy(selection);
    copy.AddRow(7);
    EXPECT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(copy.GetCurrentRow(), 2);
    selection = copy;
    // Assigning a selection to itself must leave both rows and their runs in place.
    selection = *&selection;
    EXPECT_EQ(WalkSelection(selection),
              (std::vector<std::pair<std::int32_t, TL_CellsSelection>>{{2, {0, 4}}, {7, {}}}));
}

}  // namespace
