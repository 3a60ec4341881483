/*
 * Runs the commands that duplicate, clear, remove and bring back drawings on a level and its
 * clone, which share their drawings, so that a change made through one level has to show in the
 * other. The commands take their drawings from a cell selection or from a list of references. They
 * are executed directly and not through a history: Execute returns the inverse command, and
 * executing that gives the undo. Exactness is judged by comparing the bytes of State() before and
 * after.
 */
#include "tests/commands/CommandTestSupport.h"
#include "tests/commands/DopeSheetView.h"

#include "commands/DC_ClearDrawingCommand.h"
#include "commands/DC_DrawingRefList.h"
#include "commands/DC_DuplicateDrawingCmd.h"
#include "commands/DC_RemoveDrawingCommand.h"
#include "commands/DC_UnRemoveDrawingCommand.h"

#include "scene/AS_CommonDrawingLevel.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"

namespace {

using Codes = std::vector<std::pair<std::int32_t, std::int32_t>>;

// `shared` fills frames 4 to 8 of the walk level and frames 1 and 2 of the clone; `first` stands
// at frames 0 and 9. Frame 9 gives the run an end, so tests can see that the cells after it stay
// put.
class DC_DrawingCommandsTest : public CommandTest {
protected:
    DC_DrawingCommandsTest() {
        walk = AddVectorLevel(1, u"Walk");
        AS_DrawingLevelObj& level = Level(walk);
        first = level.GetDrawingIdAtFrame(0);
        shared = level.CreateDrawingAuto();
        level.SetCells(shared, 4, 5);  // frames 4 to 8
        level.SetCell(first, 9);
        // Gives `shared` a content of its own to copy, clear and restore. `first` gets none here,
        // which the notification counts below depend on.
        level.GetDrawingById(shared)->CreateDrawing();
        clone = Scene(1).CloneLevel(walk, -1, 0);
        Level(clone).SetCells(shared, 1, 2);
    }

    // The id must belong to a drawing level of scene 1, as the cast result is dereferenced
    // unchecked.
    [[nodiscard]] AS_DrawingLevelObj& Level(std::int32_t id) const {
        return *dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(id));
    }
    [[nodiscard]] std::int32_t Column(std::int32_t id) const { return Order(1).GetViewPosition(kView, id).index; }
    [[nodiscard]] AS_CellIterator Cell(std::int32_t id, std::int32_t firstFrame, std::int32_t lastFrame) const {
        AS_CellIterator cells(&Scene(1), &Order(1));
        cells.SetSelection(kView, firstFrame, Column(id), lastFrame, Column(id));
        cells.SetCurrentCell(firstFrame, kView, Column(id));
        return cells;
    }
    [[nodiscard]] std::vector<std::int32_t> Ids(std::int32_t id) const {
        std::vector<std::int32_t> shown;
        for (std::int32_t f = 0; f < Level(id).GetExposureCount(); ++f) shown.push_back(Level(id).GetDrawingIdAtFrame(f));
        return shown;
    }
    // Executes, checks the undo gives back the state before and the redo the state after.
    void ExpectExactUndo(UT_Command& command) {
        const std::vector<std::uint8_t> before = State();
        std::unique_ptr<UT_Command> undo = command.Execute();
        ASSERT_NE(undo, nullptr);
        const std::vector<std::uint8_t> after = State();
        std::unique_ptr<UT_Command> redo = undo->Execute();
        EXPECT_EQ(State(), before);
        ASSERT_NE(redo, nullptr);
        std::unique_ptr<UT_Command> again = redo->Execute();
        EXPECT_EQ(State(), after);
        ASSERT_NE(again, nullptr);
        (void)again->Execute();
        EXPECT_EQ(State(), before);
    }

    std::int32_t walk = -1;
    std::int32_t clone = -1;
    std::int32_t first = -1;
    std::int32_t shared = -1;
};

// The selected frame 6 lies inside the run of frames 4 to 8. The copy takes over from there to the
// end of the run, so 4 and 5 keep the old drawing, 6 to 8 show the new one, and frame 9 is
// untouched.
TEST_F(DC_DrawingCommandsTest, DuplicatingInsideARunGivesTheRestOfTheRunACopy) {
    DC_DuplicateDrawingCmd duplicate(project.get(), false, Cell(walk, 6, 6), 1, {{kView, Column(walk)}});
    const std::vector<std::uint8_t> before = State();
    std::unique_ptr<UT_Command> undo = duplicate.Execute();
    ASSERT_NE(undo, nullptr);
    const std::vector<std::int32_t> shown = Ids(walk);
    EXPECT_EQ(shown[4], shared);
    EXPECT_EQ(shown[5], shared);
    const std::int32_t copy = shown[6];
    EXPECT_NE(copy, shared);
    EXPECT_EQ(shown[7], copy);
    EXPECT_EQ(shown[8], copy);
    EXPECT_EQ(shown[9], first);
    ASSERT_NE(Level(walk).GetDrawingById(copy)->GetDrawing(), nullptr);  // the content was copied
    (void)undo->Execute();
    EXPECT_EQ(State(), before);
    // Undo also takes the copy out of the bank, not only out of the cells.
    EXPECT_EQ(Level(walk).GetDrawingById(copy), nullptr);
}

TEST_F(DC_DrawingCommandsTest, DuplicatingWithoutColumnsFails) {
    DC_DuplicateDrawingCmd duplicate(project.get(), false, Cell(walk, 6, 6), 1, {});
    EXPECT_EQ(duplicate.Execute(), nullptr);
}

TEST_F(DC_DrawingCommandsTest, ClearingEmptiesADrawingEverywhereAndUndoRestoresItsContent) {
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_ClearDrawingCommand clear(project.get(), true, Cell(walk, 4, 9), 1);
    const std::vector<std::uint8_t> before = State();
    std::unique_ptr<UT_Command> undo = clear.Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Level(clone).GetDrawingAtFrame(1)->GetDrawing(), nullptr);
    EXPECT_EQ(recorder.Codes(), (Codes{{2, 18}, {2, 18}, {2, 19}}));  // two drawings, then once
    // Emptied so that the next comparison sees only the notifications of the undo.
    recorder.seen.clear();
    (void)undo->Execute();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(recorder.Codes(), (Codes{{2, 20}, {2, 21}}));  // only the drawing that had content
    EXPECT_NE(Level(walk).GetDrawingById(shared)->GetDrawing(), nullptr);
}

TEST_F(DC_DrawingCommandsTest, RemovingADrawingTheCloneShowsBlanksBothLevelsAndUndoIsExact) {
    const std::vector<std::int32_t> walkBefore = Ids(walk);
    // One selected cell is enough: the drawing as a whole is removed, so its cells in both levels
    // become -1.
    DC_RemoveDrawingCommand remove(project.get(), false, Cell(walk, 5, 5), 1);
    const std::vector<std::uint8_t> before = State();
    std::unique_ptr<UT_Command> undo = remove.Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Level(walk).GetDrawingById(shared), nullptr);
    const std::vector<std::int32_t> walkAfter = Ids(walk);
    ASSERT_EQ(walkAfter.size(), walkBefore.size());  // later cells keep their frames
    EXPECT_EQ(walkAfter[4], -1);
    EXPECT_EQ(walkAfter[8], -1);
    EXPECT_EQ(walkAfter[9], first);
    EXPECT_EQ(Level(clone).GetDrawingIdAtFrame(1), -1);
    EXPECT_EQ(Level(clone).GetDrawingIdAtFrame(2), -1);
    (void)undo->Execute();
    EXPECT_EQ(State(), before);
    // The same command object runs again after its undo and must give the same result.
    ExpectExactUndo(remove);
}

// The snapshot is taken while drawing 5000 does not exist. Executing it after the drawing was made
// must bring back that absence, in the bank and in the cell at frame 10.
TEST_F(DC_DrawingCommandsTest, UndoingTheRemovalOfADrawingThatDidNotExistRemovesItAgain) {
    DC_DrawingRefList refs;
    refs.AddRef(1, Level(walk).GetCommonId(), 5000);  // not in the bank yet
    refs[0].exposures = {{walk, 10}};
    DC_UnRemoveDrawingCommand snapshot(project.get(), refs, false, Cell(walk, 0, 0), 1);
    AS_DopeSheetDrawingObj& made = Level(walk).GetBank()->GetOrAdd(5000);
    Level(walk).SetCell(made.GetId(), 10);
    std::unique_ptr<UT_Command> redo = snapshot.Execute();
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(Level(walk).GetDrawingById(5000), nullptr);
    EXPECT_EQ(Level(walk).GetDrawingIdAtFrame(10), -1);
}

TEST_F(DC_DrawingCommandsTest, ReferencesWhoseLevelIsGoneAreSkipped) {
    DC_DrawingRefList refs;
    refs.AddRef(1, 987654, shared);
    refs.AddRef(42, Level(walk).GetCommonId(), shared);  // no such scene
    DC_RemoveDrawingCommand remove(project.get(), refs, false, Cell(walk, 0, 0), 1);
    DC_ClearDrawingCommand clear(project.get(), refs, false, Cell(walk, 0, 0), 1);
    const std::vector<std::uint8_t> before = State();
    // Even with nothing to do both commands return an inverse, not the null that stands for
    // failure.
    EXPECT_NE(remove.Execute(), nullptr);
    EXPECT_NE(clear.Execute(), nullptr);
    EXPECT_EQ(State(), before);
}

}  // namespace
