/*
 * Checks the commands that reorder, show, hide and rename levels: the resulting order, the exact
 * undo, the codes broadcast and where the global current cell ends up. Tests start from
 * FreshLevels, which gives scene 2 a known set of levels, and run their commands through the
 * history. Whole orders are compared as stored bytes, so flags count as well as positions. Levels
 * are named by id, but columns and order entries by position, so a position has to be looked up
 * again after each change.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_ReSwitchLevelCommand.h"
#include "commands/DC_RenameLevelCommand.h"
#include "commands/DC_SetSceneVisibleCommand.h"
#include "commands/DC_ShowLevelCommand.h"
#include "commands/DC_SwitchLevelCommand.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_ClonableLevel.h"

namespace {

using Codes = std::vector<std::pair<std::int32_t, std::int32_t>>;

class LevelOrderTest : public CommandTest {
protected:
    // Scene 2 emptied of its default levels, then holding `count` vector levels.
    std::vector<std::int32_t> FreshLevels(int count) {
        // Removes entry 0 until none is left, as the later entries move up after each removal. The
        // ids returned are in creation order, which need not be the composition order; tests
        // therefore ask the order for an entry's index or id.
        AS_CompositionOrder& order = Order(2);
        while (order.GetCount() > 0) Scene(2).RemoveLevel(order.GetLevelIdAt(0), false);
        std::vector<std::int32_t> ids;
        for (int i = 0; i < count; ++i) ids.push_back(AddVectorLevel(2, u"L" + UT_WStringFromCString(std::to_string(i))));
        project->SelectScene(2);
        return ids;
    }
    // A fresh iterator on scene 2, separate from the global one that holds the application's
    // selection.
    [[nodiscard]] AS_CellIterator Cells() const { return AS_CellIterator(&Scene(2), &Order(2)); }
    // Reads view kind 3, the kind whose counts and positions the show and hide tests use.
    [[nodiscard]] static std::int32_t CurrentColumn() {
        return AS_CellIteratorObservable::GetGlobal().GetCurrentCellInView(3).column;
    }
};

TEST_F(LevelOrderTest, MovingAnEntryUpAndUndoingGivesBackTheExactOrder) {
    (void)FreshLevels(7);
    AS_CompositionOrder& order = Order(2);
    for (std::int32_t i = 0; i < order.GetCount(); ++i) {
        // Mixed flags make the entries differ: entry 5, the one moved, is collapsed and visible,
        // while entry 2 is expanded and visible. An undo that put back the levels but not their
        // flags would change the bytes.
        order.SetExpandedAt(i, i % 2 == 0);
        order.SetVisibleAt(i, i % 3 != 0);
    }
    const std::vector<std::uint8_t> before = OrderBytes(order);
    const std::int32_t moved = order.GetLevelIdAt(5);
    DC_SwitchLevelCommand move(project.get(), true, Cells(), {moved}, 5, 2, nullptr, 2);
    ASSERT_TRUE(History().Execute(move, u"reorder"));
    EXPECT_EQ(order.GetLevelIdAt(2), moved);
    const std::vector<std::uint8_t> after = OrderBytes(order);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(OrderBytes(order), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(OrderBytes(order), after);
}

TEST_F(LevelOrderTest, MovingDownPlacesTheEntryBehindTheTarget) {
    const std::vector<std::int32_t> ids = FreshLevels(4);
    AS_CompositionOrder& order = Order(2);
    const std::int32_t first = order.GetLevelIdAt(0);
    const std::int32_t third = order.GetLevelIdAt(2);
    // From 0 to 2 in the order a, b, c, d gives b, c, a, d: the entry takes the target's index and
    // the target moves up by one.
    DC_SwitchLevelCommand move(project.get(), true, Cells(), {first}, 0, 2, nullptr, 2);
    ASSERT_TRUE(History().Execute(move, u"reorder"));
    EXPECT_EQ(order.GetLevelIdAt(1), third);
    EXPECT_EQ(order.GetLevelIdAt(2), first);
}

TEST_F(LevelOrderTest, ASwitchSkipsItsSenderAndItsUndoTellsEveryone) {
    (void)FreshLevels(3);
    // Two listeners on the same proxy; only the first is handed to the command as its sender.
    UpdateRecorder sender(*project->GetNotifProxy());
    UpdateRecorder other(*project->GetNotifProxy());
    DC_SwitchLevelCommand move(project.get(), true, Cells(), {Order(2).GetLevelIdAt(2)}, 2, 0, &sender, 2);
    ASSERT_TRUE(History().Execute(move, u"reorder"));
    EXPECT_TRUE(sender.seen.empty());
    EXPECT_EQ(other.Codes(), (Codes{{4, 27}}));
    ASSERT_TRUE(History().Undo());
    // The undo was not started by the sender, which therefore has to hear of it like any other
    // listener.
    EXPECT_EQ(sender.Codes(), (Codes{{4, 27}}));
    EXPECT_EQ(other.Codes(), (Codes{{4, 27}, {4, 27}}));
    EXPECT_EQ(other.seen.back().sceneNumber, 2);
}

// The application's selection names columns by position: undo and redo of a move give it back
// the levels it had, not whichever levels stand at its old positions.
TEST_F(LevelOrderTest, UndoAndRedoOfAMoveGiveTheSelectionBackItsLevels) {
    (void)FreshLevels(4);
    AS_CompositionOrder& order = Order(2);
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.Reset(&Scene(2), &order);
    // Reads the live order, so the same column gives another level after a move.
    const auto levelAt = [&](std::int32_t column) { return order.GetViewLevelId({1, column}); };
    const std::int32_t moved = levelAt(3);
    const std::int32_t other = levelAt(1);
    cell.SelectColumn(1, 3);
    cell.SetCurrentCell(5, 1, 3);
    // A copy taken before the move: it keeps the selection on column 3 while the global iterator
    // changes later.
    AS_CellIterator walk = cell;
    DC_SwitchLevelCommand move(project.get(), true, walk, {moved}, 3, 0, nullptr, 2);
    ASSERT_TRUE(History().Execute(move, u"reorder"));
    ASSERT_EQ(levelAt(0), moved);
    // After the move the user picks another level.
    const std::int32_t otherColumn = order.GetViewPosition(1, other).index;
    cell.SelectColumn(1, otherColumn);
    cell.SetCurrentCell(5, 1, otherColumn);
    // Differs from the 5 set before, so an undo that also put back the frame would be caught.
    cell.SetCurrentFrame(7);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(levelAt(3), moved);
    EXPECT_EQ(levelAt(cell.GetCurrentColumn()), moved);
    EXPECT_TRUE(cell.IsLevelSelected(moved));
    EXPECT_FALSE(cell.IsLevelSelected(other));
    EXPECT_EQ(cell.GetCurrentFrame(), 7) << "the frame stays";

    // Redo gives back the selection that was there when the undo ran, which is the level picked
    // after the move, not the moved one.
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(levelAt(0), moved);
    EXPECT_EQ(levelAt(cell.GetCurrentColumn()), other);
    EXPECT_TRUE(cell.IsLevelSelected(other));
    EXPECT_FALSE(cell.IsLevelSelected(moved));
}

TEST_F(LevelOrderTest, ReSwitchCostsItsSnapshotAndOverhead) {
    (void)FreshLevels(3);
    // Constructing the command is enough to take the snapshot; it is not executed here.
    const DC_ReSwitchLevelCommand restore(project.get(), true, Cells(), 2);
    ASSERT_TRUE(restore.HasSnapshot());
    EXPECT_EQ(restore.GetSize(), OrderBytes(Order(2)).size() + 104);
}

TEST_F(LevelOrderTest, VisibilityAndRenameBroadcastTheirCodesWithTheLevel) {
    const std::vector<std::int32_t> ids = FreshLevels(2);
    AS_CompositionOrder& order = Order(2);
    const std::int32_t index = order.FindLevelIndex(ids[0]);
    UpdateRecorder recorder(*project->GetNotifProxy());

    // Visibility is addressed by the entry's index, the rename below by the level's id.
    DC_SetSceneVisibleCommand hide(project.get(), true, Cells(), index, false, 2);
    ASSERT_TRUE(History().Execute(hide, u"hide"));
    EXPECT_FALSE(order.IsVisibleAt(index));
    DC_RenameLevelCommand rename(project.get(), true, ids[1], u"Walk", 2);
    ASSERT_TRUE(History().Execute(rename, u"rename"));
    EXPECT_EQ(Scene(2).GetLevel(ids[1])->GetName(), u"Walk");
    ASSERT_EQ(recorder.Codes(), (Codes{{1, 10}, {1, 11}}));
    EXPECT_EQ(recorder.seen[0].object, Scene(2).GetLevel(ids[0]));
    EXPECT_EQ(recorder.seen[1].object, Scene(2).GetLevel(ids[1]));

    // Undo runs backwards: the rename goes first, then the hiding.
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(order.IsVisibleAt(index));
    EXPECT_EQ(Scene(2).GetLevel(ids[1])->GetName(), u"L1");
}

TEST_F(LevelOrderTest, AVisibilityCommandOutlivesTheCallersIterator) {
    const std::vector<std::int32_t> ids = FreshLevels(2);
    const std::int32_t index = Order(2).FindLevelIndex(ids[1]);
    {
        auto cells = std::make_unique<AS_CellIterator>(&Scene(2), &Order(2));
        DC_SetSceneVisibleCommand hide(project.get(), true, *cells, index, false, 2);
        ASSERT_TRUE(History().Execute(hide, u"hide"));
    }  // the caller's iterator dies here
    // The command object has gone out of scope along with the iterator, so undo and redo can use
    // only what the history itself holds.
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(Order(2).IsVisibleAt(index));
    ASSERT_TRUE(History().Redo());
    EXPECT_FALSE(Order(2).IsVisibleAt(index));
}

TEST_F(LevelOrderTest, RenamingACloneRenamesItsSourceAndUndoRestoresBoth) {
    const std::vector<std::int32_t> ids = FreshLevels(1);
    const std::int32_t clone = Scene(2).CloneLevel(ids[0], -1, 0);
    DC_RenameLevelCommand rename(project.get(), true, clone, u"Walk", 2);
    ASSERT_TRUE(History().Execute(rename, u"rename"));
    EXPECT_EQ(Scene(2).GetLevel(ids[0])->GetName(), u"Walk");
    EXPECT_EQ(Scene(2).GetLevel(clone)->GetName(), u"Walk");
    // A single undo has to cover both levels, as the rename was one step.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Scene(2).GetLevel(ids[0])->GetName(), u"L0");
    EXPECT_EQ(Scene(2).GetLevel(clone)->GetName(), u"L0");
}

TEST_F(LevelOrderTest, HidingTheOnlyColumnLeftPutsTheCurrentCellOnColumnZero) {
    const std::vector<std::int32_t> ids = FreshLevels(3);
    DC_ShowLevelCommand hide(project.get(), true, {ids[0], ids[1]}, false, Cells(), 2);
    ASSERT_TRUE(History().Execute(hide, u"hide"));
    ASSERT_EQ(Order(2).GetViewCount(3), 1);
    EXPECT_EQ(CurrentColumn(), 0);
    EXPECT_EQ(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame(), 0);

    // Hiding the last column must still succeed; with no column left only the count is checked,
    // not the current cell.
    DC_ShowLevelCommand hideLast(project.get(), true, {ids[2]}, false, Cells(), 2);
    ASSERT_TRUE(History().Execute(hideLast, u"hide"));
    EXPECT_EQ(Order(2).GetViewCount(3), 0);
}

TEST_F(LevelOrderTest, ShowingMovesTheCurrentCellToTheFirstShownColumn) {
    const std::vector<std::int32_t> ids = FreshLevels(4);
    AS_CompositionOrder& order = Order(2);
    const std::int32_t target = order.GetLevelIdAt(2);
    // Hidden directly in the order, outside the history, so that the show command has something to
    // bring back.
    order.SetShownAt(order.FindLevelIndex(target), false);
    DC_ShowLevelCommand show(project.get(), true, {target}, true, Cells(), 2);
    ASSERT_TRUE(History().Execute(show, u"show"));
    EXPECT_EQ(CurrentColumn(), order.GetViewPosition(3, target).index);
    EXPECT_EQ(CurrentColumn(), 2);
}

TEST_F(LevelOrderTest, HidingStepsTheCurrentCellBackFromTheColumnBeforeTheHiddenOne) {
    (void)FreshLevels(5);
    AS_CompositionOrder& order = Order(2);
    const std::int32_t hidden = order.GetLevelIdAt(3);
    DC_ShowLevelCommand hide(project.get(), true, {hidden}, false, Cells(), 2);
    ASSERT_TRUE(History().Execute(hide, u"hide"));
    EXPECT_EQ(CurrentColumn(), 1);  // column 3 hidden: the column before it (2), one step back
}

TEST_F(LevelOrderTest, ShowAndHideMoveTheCellAndBroadcastEvenWithoutNotifyFlag) {
    (void)FreshLevels(3);
    AS_CompositionOrder& order = Order(2);
    const std::int32_t target = order.GetLevelIdAt(1);
    // Starts away from frame 0 and from the target's column, so that both changes of the current
    // cell can be seen.
    AS_CellIteratorObservable::GetGlobal().SetCurrentCell(5, 3, 2);
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_ShowLevelCommand hide(project.get(), false, {target}, false, Cells(), 2);
    ASSERT_TRUE(History().Execute(hide, u"hide"));
    EXPECT_EQ(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame(), 0);
    ASSERT_TRUE(History().Undo());
    // The undo shows the level again and puts the current cell on its column, 1, not back on
    // column 2 where it stood before the hiding.
    EXPECT_EQ(CurrentColumn(), 1);
    // One code for the hiding and one for its undo, although the notify argument is false.
    EXPECT_EQ(recorder.Codes(), (Codes{{4, 27}, {4, 27}}));
}

TEST_F(LevelOrderTest, UndoOfHidingAParentKeepsAChildThatWasHiddenHidden) {
    const std::vector<std::int32_t> ids = FreshLevels(3);
    Reparent(2, ids[1], ids[0]);
    AS_CompositionOrder& order = Order(2);
    // The child is hidden on its own before its parent. An undo that simply showed the parent with
    // everything under it would bring the child back too.
    order.SetShownAt(order.FindLevelIndex(ids[1]), false);
    const std::vector<std::uint8_t> before = OrderBytes(order);
    DC_ShowLevelCommand hide(project.get(), true, {ids[0]}, false, Cells(), 2);
    ASSERT_TRUE(History().Execute(hide, u"hide"));
    EXPECT_FALSE(order.IsShownAt(order.FindLevelIndex(ids[0])));
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(order.IsShownAt(order.FindLevelIndex(ids[0])));
    EXPECT_FALSE(order.IsShownAt(order.FindLevelIndex(ids[1])));
    EXPECT_EQ(OrderBytes(order), before);
}

}  // namespace
