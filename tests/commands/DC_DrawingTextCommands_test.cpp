/*
 * Checks undoable commands that lock and rename drawings and edit cell and level notes. Each test
 * builds a command on the fixture's vector level, executes it, and compares the model with what it
 * was or should become. Where an update recorder is set up, it is created after the preparation,
 * so it sees only what the commands broadcast. The command that Execute returns is the inverse,
 * and executing that inverse gives the redo; a null result means the command was refused.
 */
#include "tests/commands/CommandTestSupport.h"
#include "tests/commands/DopeSheetView.h"

#include "commands/DC_LockDrawingCommand.h"
#include "commands/DC_ModifyCellNoteCommand.h"
#include "commands/DC_ModifyElementNoteCommand.h"
#include "commands/DC_RenameDrawingCommand.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"

namespace {

using Codes = std::vector<std::pair<std::int32_t, std::int32_t>>;

class DC_DrawingTextCommandsTest : public CommandTest {
protected:
    DC_DrawingTextCommandsTest() {
        walk = AddVectorLevel(1, u"Walk");
        // Level() finds the level through walk, so walk has to be assigned before this call.
        AS_DrawingLevelObj& walkLevel = Level();
        one = walkLevel.GetDrawingIdAtFrame(0);  // frames 0 to 2
        two = walkLevel.CreateDrawingAuto();
        // Drawing two fills frames 3 and 4, so a selection of frames 0 to 4 covers five cells but
        // only two drawings.
        walkLevel.SetCells(two, 3, 2);
    }

    [[nodiscard]] AS_DrawingLevelObj& Level() const { return *dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(walk)); }
    [[nodiscard]] AS_CellIterator Cells(std::int32_t firstFrame, std::int32_t lastFrame) const {
        AS_CellIterator cells(&Scene(1), &Order(1));
        // The column is looked up from the level's id, so the selection stays on this level
        // wherever the view places it.
        const std::int32_t column = Order(1).GetViewPosition(kView, walk).index;
        cells.SetSelection(kView, firstFrame, column, lastFrame, column);
        cells.SetCurrentCell(firstFrame, kView, column);
        return cells;
    }
    [[nodiscard]] bool Locked(std::int32_t id) const { return Level().GetDrawingById(id)->IsLocked(); }

    std::int32_t walk = -1;
    std::int32_t one = -1;
    std::int32_t two = -1;
};

TEST_F(DC_DrawingTextCommandsTest, LockingChangesEachDrawingOnceAndUndoRestoresEachOwnFlag) {
    Level().SetDrawingLocked(two, true);  // partly locked already
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_LockDrawingCommand lock(project.get(), true, true, Cells(0, 4), 1);
    std::unique_ptr<UT_Command> undo = lock.Execute();
    EXPECT_TRUE(Locked(one));
    EXPECT_TRUE(Locked(two));
    // One broadcast covers the whole selection, not one per drawing or cell.
    EXPECT_EQ(recorder.Codes(), (Codes{{2, 22}}));
    ASSERT_NE(undo, nullptr);
    std::unique_ptr<UT_Command> redo = undo->Execute();
    // Drawing two was locked before the command, so the undo must unlock only drawing one. An undo
    // that unlocked the whole selection would fail on the next line.
    EXPECT_FALSE(Locked(one));
    EXPECT_TRUE(Locked(two));
    ASSERT_NE(redo, nullptr);
    (void)redo->Execute();
    EXPECT_TRUE(Locked(one));
}

TEST_F(DC_DrawingTextCommandsTest, LockingAnEmptySelectionChangesAndBroadcastsNothingButGivesAnInverse) {
    UpdateRecorder recorder(*project->GetNotifProxy());
    AS_CellIterator empty = Cells(20, 25);  // no drawings there
    const std::vector<std::uint8_t> before = State();
    DC_LockDrawingCommand lock(project.get(), true, true, empty, 1);
    // An inverse comes back even though no drawing was touched, so a caller can't read non-null as
    // proof of a change.
    EXPECT_NE(lock.Execute(), nullptr);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST_F(DC_DrawingTextCommandsTest, RenamingADeletedDrawingFails) {
    // The id in two outlives the drawing, which gives the command an id that no longer resolves.
    Level().RemoveDrawingFromBank(two);
    DC_RenameDrawingCommand rename(project.get(), true, 1, walk, two, u"X", Cells(0, 0), 1);
    EXPECT_EQ(rename.Execute(), nullptr);
}

TEST_F(DC_DrawingTextCommandsTest, ARenameBroadcastsAndMovesTheCurrentCellOnlyWithinItsScene) {
    AS_CellIteratorObservable& current = AS_CellIteratorObservable::GetGlobal();
    // The rename works in scene 1. With scene 2 current the selection must stay as it was; with
    // scene 1 current it must become frames 3 to 4.
    for (const std::int32_t currentScene : {2, 1}) {
        current.Reset(&Scene(currentScene), &Order(currentScene));
        const AS_CellSelection selectionBefore = current.GetSelection();
        UpdateRecorder recorder(*project->GetNotifProxy());
        DC_RenameDrawingCommand rename(project.get(), true, 1, walk, two, u"Jump", Cells(3, 4), 1);
        std::unique_ptr<UT_Command> undo = rename.Execute();
        ASSERT_NE(undo, nullptr);
        EXPECT_EQ(Level().GetDrawingById(two)->GetName(), u"Jump");
        EXPECT_EQ(recorder.Codes(), (Codes{{2, 17}}));
        if (currentScene == 2)
            EXPECT_EQ(current.GetSelection(), selectionBefore);
        else
            EXPECT_EQ(current.GetSelection(), Cells(3, 4).GetSelection());
        (void)undo->Execute();
        // This undo also takes the name Jump away again, so the second pass starts with a real
        // rename.
        EXPECT_NE(Level().GetDrawingById(two)->GetName(), u"Jump");
    }
    // The iterator is global, so it is detached here and a later test doesn't find this test's
    // scene in it.
    current.Reset(nullptr, nullptr);
}

TEST_F(DC_DrawingTextCommandsTest, ACellNoteUndoRestoresThePreviousNoteEvenAnEmptyOne) {
    for (const UT_String& previous : {UT_String(), UT_String(u"old")}) {
        Level().SetCellNote(1, previous);
        UpdateRecorder recorder(*project->GetNotifProxy());
        DC_ModifyCellNoteCommand note(project.get(), u"new", Cells(1, 1), 1);
        std::unique_ptr<UT_Command> undo = note.Execute();
        EXPECT_EQ(Level().GetCellNote(1), u"new");
        EXPECT_EQ(recorder.Codes(), (Codes{{3, 26}}));
        ASSERT_NE(undo, nullptr);
        (void)undo->Execute();
        EXPECT_EQ(Level().GetCellNote(1), previous);
    }
    AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
}

TEST_F(DC_DrawingTextCommandsTest, ACellNoteBeyondTheExposuresIsRefusedWithoutWriting) {
    // The unchanged count at the end shows that the refusal didn't lengthen the column to reach
    // the frame.
    const std::int32_t count = Level().GetExposureCount();
    DC_ModifyCellNoteCommand note(project.get(), u"far", Cells(count + 5, count + 5), 1);
    EXPECT_EQ(note.Execute(), nullptr);
    EXPECT_EQ(Level().GetExposureCount(), count);
}

TEST_F(DC_DrawingTextCommandsTest, ALevelNoteIsSetBroadcastAndUndone) {
    Scene(1).GetLevel(walk)->SetNote(u"before");
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_ModifyElementNoteCommand note(project.get(), u"after", walk, 1);
    std::unique_ptr<UT_Command> undo = note.Execute();
    EXPECT_EQ(Scene(1).GetLevel(walk)->GetNote(), u"after");
    EXPECT_EQ(recorder.Codes(), (Codes{{1, 12}}));
    ASSERT_NE(undo, nullptr);
    (void)undo->Execute();
    EXPECT_EQ(Scene(1).GetLevel(walk)->GetNote(), u"before");
    // No level has this id, so the command is refused with null.
    DC_ModifyElementNoteCommand missing(project.get(), u"x", 99999, 1);
    EXPECT_EQ(missing.Execute(), nullptr);
}

}  // namespace
