/*
 * Checks the commands that insert, create and remove dope sheet cells by running them on a small
 * project and comparing its stored bytes. Execute returns the inverse command, so a test runs a
 * command, then the undo it got back and, in several tests, the redo which that undo returned. The
 * undo has to reproduce the bytes taken before the command, and the redo those taken after it.
 * Checks on single cells show in addition where the change took place.
 */
#include "tests/commands/CommandTestSupport.h"
#include "tests/commands/DopeSheetView.h"

#include "commands/DC_AddFramesCommand.h"
#include "commands/DC_CreateCellsCommand.h"
#include "commands/DC_RemoveCellsCommand.h"

#include "scene/AS_CellCreation.h"
#include "scene/AS_CommonDrawingLevel.h"
#include "scene/AS_CommonPegLevel.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundLevel.h"

#include "functions/CFunctionBase.h"

#include "tests/scene/SoundTestSupport.h"

namespace {

class DC_CellCommandsTest : public CommandTest {
protected:
    // AddVectorLevel leaves one drawing on frames 0 to 2; the loop overwrites those cells and
    // extends the column, so frames 0 to 13 each show a drawing of their own. A shift by even one
    // frame is therefore visible in the ids.
    DC_CellCommandsTest() {
        for (const char16_t* name : {u"A", u"B"}) {
            const std::int32_t id = AddVectorLevel(1, name);
            AS_DrawingLevelObj& level = Level(id);
            for (std::int32_t f = 0; f < 14; ++f) level.SetCell(level.CreateDrawingAuto(), f);
            ids.push_back(id);
        }
    }

    // The id must name a drawing level of scene 1: a peg or sound level fails the cast, and the
    // result is dereferenced at once.
    [[nodiscard]] AS_DrawingLevelObj& Level(std::int32_t id) const {
        return *dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(id));
    }
    // Asked anew on each call, so no test relies on where a new level lands in the view.
    [[nodiscard]] std::int32_t Column(std::int32_t id) const { return Order(1).GetViewPosition(kView, id).index; }
    // Both drawing columns over frames first..last, the current cell at first.
    [[nodiscard]] AS_CellIterator Cells(std::int32_t first, std::int32_t last) const {
        AS_CellIterator cells(&Scene(1), &Order(1));
        // The view decides which of the two levels comes first, so the range runs from the smaller
        // column to the larger.
        const std::int32_t a = std::min(Column(ids[0]), Column(ids[1]));
        const std::int32_t b = std::max(Column(ids[0]), Column(ids[1]));
        cells.SetSelection(kView, first, a, last, b);
        cells.SetCurrentCell(first, kView, a);
        return cells;
    }
    // The drawing id shown at each frame, indexed by frame, with -1 for an empty cell.
    [[nodiscard]] std::vector<std::int32_t> Ids(std::int32_t id) const {
        std::vector<std::int32_t> shown;
        for (std::int32_t f = 0; f < Level(id).GetExposureCount(); ++f) shown.push_back(Level(id).GetDrawingIdAtFrame(f));
        return shown;
    }

    std::vector<std::int32_t> ids;
};

// Both columns grow from 14 to 17 frames: 10 to 12 are empty, and the drawing that stood at 10 now
// stands at 13.
TEST_F(DC_CellCommandsTest, InsertingThreeEmptyCellsMovesLaterCellsDownAndTheUndoErasesExactlyThose) {
    const std::vector<std::uint8_t> before = State();
    const std::vector<std::int32_t> a = Ids(ids[0]);
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_AddFramesCommand add(project.get(), true, 3, 10, Cells(10, 10), DS_PasteOptions(), 1);
    std::unique_ptr<UT_Command> undo = add.Execute();
    ASSERT_NE(undo, nullptr);
    for (const std::int32_t id : ids) {
        const std::vector<std::int32_t> shown = Ids(id);
        ASSERT_EQ(shown.size(), 17u);
        EXPECT_EQ(shown[10], -1);
        EXPECT_EQ(shown[12], -1);
        EXPECT_EQ(shown[13], id == ids[0] ? a[10] : Ids(id)[13]);
    }
    // One entry for two changed columns: the insertion is broadcast once as a whole, not once per
    // level.
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 24}}));
    const auto* removal = dynamic_cast<DC_RemoveCellsCommand*>(undo.get());
    ASSERT_NE(removal, nullptr);
    const std::vector<std::uint8_t> after = State();
    // Dropping the insertion's record leaves only what the undo sends for the next comparison.
    recorder.seen.clear();
    std::unique_ptr<UT_Command> redo = undo->Execute();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 25}}));
    ASSERT_NE(redo, nullptr);
    (void)redo->Execute();
    EXPECT_EQ(State(), after);
}

TEST_F(DC_CellCommandsTest, CreatedCellsWithDrawingsEachShowANewDrawingAndUndoRemovesCellsAndDrawings) {
    const std::vector<std::uint8_t> before = State();
    // The count of the first level serves for both, because the fixture fills them alike.
    const std::int32_t bankSize = Level(ids[0]).GetBank()->GetDrawingCount();
    DC_CreateCellsCommand create(project.get(), true, 2, true, Cells(4, 4), DS_PasteOptions(), 1);
    std::unique_ptr<UT_Command> undo = create.Execute();
    ASSERT_NE(undo, nullptr);
    for (const std::int32_t id : ids) {
        const std::vector<std::int32_t> shown = Ids(id);
        EXPECT_NE(shown[4], shown[5]);
        // Two cells per column with a drawing in each add two drawings to each level's bank.
        EXPECT_EQ(Level(id).GetBank()->GetDrawingCount(), bankSize + 2);
    }
    const std::vector<std::uint8_t> after = State();
    std::unique_ptr<UT_Command> redo = undo->Execute();
    EXPECT_EQ(State(), before);  // cells, drawings and the banks' id counters
    ASSERT_NE(redo, nullptr);
    (void)redo->Execute();
    EXPECT_EQ(State(), after);
}

// The selection starts at frame 2 but the current cell is at 5. The new cell has to appear at 5,
// and the result selection has to start there too; an undo working from the original selection
// would remove the wrong cells.
TEST_F(DC_CellCommandsTest, CellsCreatedAtTheCurrentFrameAreTheOnesTheUndoRemoves) {
    AS_CellIterator cells = Cells(2, 6);
    cells.SetCurrentCell(5, kView, cells.GetSelection().MinColumn());
    const std::vector<std::uint8_t> before = State();
    DC_CreateCellsCommand create(project.get(), false, 1, false, cells, DS_PasteOptions(), 1);
    std::unique_ptr<UT_Command> undo = create.Execute();
    EXPECT_EQ(Level(ids[0]).GetDrawingIdAtFrame(5), -1);
    EXPECT_EQ(create.GetResultSelection().GetSelection().FirstFrame(), 5);
    (void)undo->Execute();
    EXPECT_EQ(State(), before);
}

// Frames 3 to 5 are removed. Sub-mode 0 closes the gap, so old frame 6 moves to 3 and the column
// is three frames shorter; sub-mode 1 empties the cells and leaves frame 6 in place.
TEST_F(DC_CellCommandsTest, RemovingCellsClosesUpOrBlanksByTheSubModeAndUndoPutsThemBack) {
    for (const std::int32_t subMode : {0, 1}) {
        // Taken inside the loop because the first pass ends with its redo: the second starts from
        // columns of 11 frames, not 14.
        const std::vector<std::uint8_t> before = State();
        const std::vector<std::int32_t> a = Ids(ids[0]);
        DS_PasteOptions options;
        options.subMode = subMode;
        DC_RemoveCellsCommand remove(project.get(), true, Cells(3, 5), options, 1, -1);
        std::unique_ptr<UT_Command> undo = remove.Execute();
        ASSERT_NE(undo, nullptr);
        if (subMode == 0) {
            EXPECT_EQ(Ids(ids[0])[3], a[6]);
            EXPECT_EQ(Ids(ids[0]).size(), a.size() - 3);
        } else {
            EXPECT_EQ(Ids(ids[0])[4], -1);
            EXPECT_EQ(Ids(ids[0])[6], a[6]);
        }
        const std::vector<std::uint8_t> after = State();
        std::unique_ptr<UT_Command> redo = undo->Execute();
        EXPECT_EQ(State(), before) << "sub-mode " << subMode;
        ASSERT_NE(redo, nullptr);
        (void)redo->Execute();
        EXPECT_EQ(State(), after) << "sub-mode " << subMode;
    }
}

// The selection covers the columns of the peg and its clone, which show the same animation, so a
// removal carried out once per column would shorten it twice.
TEST_F(DC_CellCommandsTest, RemovingCellsOfAPegAndItsCloneChangesTheSharedPegOnce) {
    constexpr std::int32_t kAll = AS_CellIterator::kGlobalViewKind;  // pegs have no exposure-sheet column
    const std::int32_t peg = AddPegLevel(1, u"Peg");
    const std::int32_t pegClone = Scene(1).CloneLevel(peg, -1, 0);
    ASSERT_NE(pegClone, -1);
    auto* level = dynamic_cast<AS_PegLevelObj*>(Scene(1).GetLevel(peg));
    ASSERT_NE(level, nullptr);
    const std::int32_t length = level->GetAnimationLength();
    const std::int32_t a = Order(1).GetViewPosition(kAll, peg).index;
    const std::int32_t b = Order(1).GetViewPosition(kAll, pegClone).index;
    // The smaller index being non-negative proves that both levels have a column in this view.
    ASSERT_GE(std::min(a, b), 0);
    AS_CellIterator cells(&Scene(1), &Order(1));
    cells.SetSelection(kAll, 0, std::min(a, b), 1, std::max(a, b));
    DS_PasteOptions closeUp;
    closeUp.subMode = DS_PasteOptions::kSubModeCloseUp;
    DC_RemoveCellsCommand remove(project.get(), false, cells, closeUp, 1, -1);
    (void)remove.Execute();
    EXPECT_EQ(level->GetAnimationLength(), length - 2);  // the shared animation lost two frames, not four
}

// Gathers content that cell ids alone do not describe: keys on a peg with a clone, a sound clip
// and a note on a cell without drawing. One removal across all columns has to restore the lot.
TEST_F(DC_CellCommandsTest, RemovingCellsOfAPegWithKeysASoundClipAndANotedEmptyCellUndoesExactly) {
    constexpr std::int32_t kAll = AS_CellIterator::kGlobalViewKind;
    CDopeSheetObj& scene = Scene(1);
    const std::int32_t peg = AddPegLevel(1, u"Peg");
    ASSERT_NE(scene.CloneLevel(peg, -1, 0), -1);
    CFunctionBase* rotation = dynamic_cast<AS_PegLevelObj*>(scene.GetLevel(peg))->GetRotation();
    // The keys at 2 and 5 are set against a selection of frames 1 to 4, one within its numbers and
    // one past them.
    rotation->AddKey(true, false, 2.0, 30.0, true);
    rotation->AddKey(false, true, 5.0, -15.0, true);
    const std::int32_t sound = scene.NewLevelId();
    (void)scene.AddLevel(AS_SoundLevel::CreateWithNewContent(u"Sound", sound));
    MMX_SoundData* voice = project->GetSoundBank()->AddFromMemory(u"voice.wav", MakeWave(0.5));
    ASSERT_GT(dynamic_cast<AS_SoundLevel*>(scene.GetLevel(sound))->AddClip(voice, 2), 0);
    // The cell is emptied before it gets its note, so the undo has to bring back a note that no
    // drawing accompanies.
    Level(ids[0]).SetCell(-1, 3);
    Level(ids[0]).SetCellNote(3, u"hold");
    // Every column of the global view over frames 1 to 4: the peg's loop follows its length
    // in memory, which its stored form does not say.
    AS_CellIterator cells(&scene, &Order(1));
    // Columns count from zero and the range includes its last one, hence the view count minus one.
    cells.SetSelection(kAll, 1, 0, 4, Order(1).GetViewCount(kAll) - 1);
    cells.SetCurrentCell(1, kAll, 0);
    const std::vector<std::uint8_t> before = State();
    for (const std::int32_t subMode : {DS_PasteOptions::kSubModeCloseUp, 1}) {
        DS_PasteOptions options;
        options.subMode = subMode;
        DC_RemoveCellsCommand remove(project.get(), true, cells, options, 1, -1);
        std::unique_ptr<UT_Command> undo = remove.Execute();
        ASSERT_NE(undo, nullptr);
        const std::vector<std::uint8_t> after = State();
        // Without a real change, the undo and redo comparisons below would pass without proving
        // anything.
        ASSERT_NE(after, before);
        std::unique_ptr<UT_Command> redo = undo->Execute();
        EXPECT_EQ(State(), before) << "sub-mode " << subMode;
        EXPECT_EQ(Level(ids[0]).GetCellNote(3), u"hold");
        ASSERT_NE(redo, nullptr);
        // The redo returns an undo of its own, which is run as well, so the cycle is tested beyond
        // its first round.
        undo = redo->Execute();
        EXPECT_EQ(State(), after) << "sub-mode " << subMode;
        ASSERT_NE(undo, nullptr);
        (void)undo->Execute();
        // Both sub-modes share the one state taken before the loop, so the test stops here if the
        // project has not returned to it.
        ASSERT_EQ(State(), before) << "sub-mode " << subMode;
    }
}

// The merge paste gets at the cell command through a function pointer, which must be set before it
// can be called.
TEST_F(DC_CellCommandsTest, TheMergePasteCreatesItsCellThroughTheCellCommand) {
    ASSERT_NE(AS_GetCreateCellsFunction(), nullptr);
    AS_CellIterator cell(&Scene(1), &Order(1));
    // Frame 20 lies beyond the 14 filled frames, so the column has to grow to hold the new cell,
    // and the undo has to take that growth back.
    cell.SetSelection(kView, 20, Column(ids[0]), 20, Column(ids[0]));
    cell.SetCurrentCell(20, kView, Column(ids[0]));
    const std::vector<std::uint8_t> before = State();
    std::unique_ptr<UT_Command> undo = AS_GetCreateCellsFunction()(project.get(), cell);
    ASSERT_NE(undo, nullptr);
    EXPECT_NE(Level(ids[0]).GetDrawingAtFrame(20), nullptr);
    (void)undo->Execute();
    EXPECT_EQ(State(), before);
}

}  // namespace
