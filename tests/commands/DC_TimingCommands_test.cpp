/*
 * Checks the commands that change how long drawings are exposed, extend several levels at once and
 * copy a frame's drawing. Columns are written and read back as text with one letter a frame, so an
 * expectation shows the whole timing at a glance. Commands run through the history or by Execute,
 * which returns the inverse command, or null when the request is refused or cancelled. Executing
 * the inverse has to give back the exact bytes of State().
 */
#include "tests/commands/CommandTestSupport.h"
#include "tests/commands/DopeSheetView.h"

#include "commands/DC_TimingCommands.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/DS_ExtendExposureDlgInterface.h"

#include "scene/AS_CellIteratorObservable.h"

#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "platform/UT_Beep.h"

#include <string>

namespace {

// A drawing column showing "aaa-bbcccc" (frames 0 to 9, an empty cell at 3).
class TimingTest : public CommandTest {
protected:
    TimingTest() {
        levelId = AddVectorLevel(1, u"A");
        Show("aaa-bbcccc");
    }

    [[nodiscard]] AS_DrawingLevelObj& Level() const {
        return *dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(levelId));
    }
    // Looked up by id when needed, because a column's index follows from the order of the levels.
    [[nodiscard]] std::int32_t Column(std::int32_t id) const { return Order(1).GetViewPosition(kView, id).index; }
    // Reuses a drawing that already has the name, so "aaa" is one drawing exposed for three frames
    // and not three drawings. FindDrawingId answers -1 for an unknown name.
    std::int32_t Drawing(char name) {
        const UT_String text(1, static_cast<char16_t>(name));
        const std::int32_t id = Level().FindDrawingId(text);
        return id != -1 ? id : Level().CreateDrawingNamed(text);
    }
    // A '-' is skipped, not cleared, so the text describes the whole column only if the column was
    // empty before.
    void Show(const std::string& cells) {
        for (std::size_t f = 0; f < cells.size(); ++f)
            if (cells[f] != '-') Level().SetCell(Drawing(cells[f]), static_cast<std::int32_t>(f));
    }
    // The column as letters, '-' for an empty cell.
    [[nodiscard]] std::string Shown() const {
        std::string text;
        for (std::int32_t f = 0; f < Level().GetExposureCount(); ++f) {
            const std::int32_t id = Level().GetDrawingIdAtFrame(f);
            // Takes just the first letter of a name. Drawings whose names start alike look the
            // same here, which is why the copy test compares ids.
            text += id == -1 ? '-' : static_cast<char>(Level().GetDrawingById(id)->GetName()[0]);
        }
        return text;
    }
    // Selects the frames first to last, both included, in one column and makes the first of them
    // current.
    [[nodiscard]] AS_CellIterator Cells(std::int32_t first, std::int32_t last, std::int32_t column) const {
        AS_CellIterator cells(&Scene(1), &Order(1));
        cells.SetSelection(kView, first, column, last, column);
        cells.SetCurrentCell(first, kView, column);
        return cells;
    }

    std::int32_t levelId = -1;
};

// Re-timing from a frame inside a run re-times it from its first frame; empty cells stay one
// frame long; undo gives back every run's length, redo the change.
TEST_F(TimingTest, SetExposureTable) {
    struct Case {
        std::int32_t first, last, length;
        const char* result;
    };
    // In the first row, frames 1 to 4 touch the runs of a and b and the gap: both runs shrink to
    // one frame, the gap stays and c is not reached. In the second, frame 6 is the first c, so
    // that run is set to 4 too, the length it already had. The last row selects only the empty
    // cell, which does not grow to 5.
    const Case cases[] = {
        {1, 4, 1, "a-bcccc"},
        {0, 6, 4, "aaaa-bbbbcccc"},
        {4, 9, 1, "aaa-bc"},
        {3, 3, 5, "aaa-bbcccc"},
    };
    const std::vector<std::uint8_t> before = State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The number of frames counts both ends: 1 to 4 gives 4.
        DC_RestoreTimingCommand command(project.get(), true, false, c.length, {}, c.last - c.first + 1,
                                        Cells(c.first, c.last, Column(levelId)), 1);
        UpdateRecorder recorder(*project->GetNotifProxy());
        ASSERT_TRUE(History().Execute(command, u"Set"));
        EXPECT_EQ(Shown(), c.result);
        EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 24}}));
        const std::vector<std::uint8_t> after = State();
        History().Undo();
        EXPECT_EQ(Shown(), "aaa-bbcccc");
        EXPECT_EQ(State(), before);
        History().Redo();
        EXPECT_EQ(State(), after);
        // Brings back the starting column, so the single snapshot taken before the loop holds for
        // each case.
        History().Undo();
    }
}

// Shortening runs cuts cells away with their notes; the undo gives the notes back.
TEST_F(TimingTest, SetExposureUndoGivesBackTheNotesOfTheCellsItCut) {
    // At length 1 the cells at 1 and 8 are cut out of their runs, while the gap survives and only
    // moves from frame 3 to frame 1.
    Level().SetCellNote(1, u"in a");
    Level().SetCellNote(3, u"gap");
    Level().SetCellNote(8, u"in c");
    const std::vector<std::uint8_t> before = State();
    // Starting at 1 begins inside the run of a and must give the same column as starting at 0. The
    // frame count shrinks with it, from 10 to 9, so both selections end at frame 9.
    for (const std::int32_t first : {0, 1}) {
        DC_RestoreTimingCommand command(project.get(), true, false, 1, {}, 10 - first, Cells(first, 9, Column(levelId)), 1);
        ASSERT_TRUE(History().Execute(command, u"Set"));
        ASSERT_EQ(Shown(), "a-bc");
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Level().GetCellNote(1), u"in a") << first;
        EXPECT_EQ(Level().GetCellNote(8), u"in c") << first;
        EXPECT_EQ(State(), before) << first;
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after) << first;
        ASSERT_TRUE(History().Undo());
    }
}

// A peg column has no named cells to re-time, so the command refuses and returns null.
TEST_F(TimingTest, RetimingOutsideANamedCellLevelFails) {
    const std::int32_t pegId = AddPegLevel(1, u"P");
    DC_RestoreTimingCommand command(project.get(), true, false, 2, {}, 1, Cells(0, 0, Column(pegId)), 1);
    EXPECT_EQ(command.Execute(), nullptr);
}

TEST_F(TimingTest, ChangeExposureAtPicksTheCommandForTheLevel) {
    const std::vector<std::uint8_t> before = State();
    // A named run is lengthened by the count.
    AS_CellIterator at4 = Cells(5, 5, Column(levelId));
    std::unique_ptr<UT_Command> undo = DC_ChangeExposureAt(project.get(), true, 2, at4, 1);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Shown(), "aaa-bbbbcccc");
    // The inverse returns an inverse in turn, so null here would mean that the undo failed.
    ASSERT_NE(undo->Execute(), nullptr);
    EXPECT_EQ(State(), before);

    // An empty cell: one new empty cell; a negative count removes cells; 0 does nothing.
    undo = DC_ChangeExposureAt(project.get(), true, 1, Cells(3, 3, Column(levelId)), 1);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Shown(), "aaa--bbcccc");
    ASSERT_NE(undo->Execute(), nullptr);
    EXPECT_EQ(State(), before);
    undo = DC_ChangeExposureAt(project.get(), true, -2, Cells(1, 1, Column(levelId)), 1);
    ASSERT_NE(undo, nullptr);
    // Two of the three cells of a are gone, and the gap with all that follows moved up by 2.
    EXPECT_EQ(Shown(), "a-bbcccc");
    ASSERT_NE(undo->Execute(), nullptr);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(DC_ChangeExposureAt(project.get(), true, 0, Cells(3, 3, Column(levelId)), 1), nullptr);

    // A peg gets a frame insertion, undone by its inverse kind.
    const std::int32_t pegId = AddPegLevel(1, u"P");
    // A new snapshot, because the added peg level is now part of the state.
    const std::vector<std::uint8_t> withPeg = State();
    AS_CellIterator pegCell(&Scene(1), &Order(1));
    const std::int32_t pegColumn = Order(1).GetViewPosition(AS_CellIterator::kGlobalViewKind, pegId).index;
    pegCell.SetSelection(AS_CellIterator::kGlobalViewKind, 2, pegColumn, 2, pegColumn);
    pegCell.SetCurrentCell(2, AS_CellIterator::kGlobalViewKind, pegColumn);
    undo = DC_ChangeExposureAt(project.get(), true, 3, pegCell, 1);
    ASSERT_NE(undo, nullptr);
    // Only a look at the type: undo still owns the command, which is executed below.
    auto* inverse = dynamic_cast<DC_UpdatePegCommand*>(undo.get());
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(inverse->GetKind(), 38);
    ASSERT_NE(undo->Execute(), nullptr);
    EXPECT_EQ(State(), withPeg);
}

TEST_F(TimingTest, ChangeExposureAtCellWorksOnTheNamedElementAtTheCurrentFrame) {
    const std::vector<std::uint8_t> before = State();
    // Whatever the iterator selects and whichever column is current, the element's cell at the
    // current frame is the one changed.
    AS_CellIterator elsewhere = Cells(0, 2, Column(levelId));
    elsewhere.SetCurrentCell(5, kView, -1);
    std::unique_ptr<UT_Command> undo =
        DC_ChangeExposureAtCell(project.get(), true, 1, elsewhere, {kView, Column(levelId)}, 1);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Shown(), "aaa-bbbcccc");
    ASSERT_NE(undo->Execute(), nullptr);
    EXPECT_EQ(State(), before);
}

// Answers from a script: accepted or cancelled per showing, with the value the user gives.
class ScriptedExtendDialog : public DS_ExtendExposureDlgInterface {
public:
    // Showings beyond the end of the script count as cancelled, so an empty script cancels each
    // one. A cancelled showing leaves value as it was.
    bool Show() override {
        const bool accept = shown < answers.size() && answers[shown];
        ++shown;
        if (accept) value = answerValue;
        return accept;
    }
    [[nodiscard]] std::int32_t GetValue() const override { return value; }
    void SetValue(std::int32_t v) override { value = v; }
    void SetMinimum(std::int32_t frame) override { minimum = frame; }

    std::vector<bool> answers;
    std::int32_t answerValue = 0;
    std::size_t shown = 0;
    // Written by the command through SetValue and by an accepted showing, and read back by the
    // command through GetValue.
    std::int32_t value = 0;
    std::int32_t minimum = -1;
};

// Adds a peg level to the drawing column, so that extending has two kinds of level to deal with.
class ExtendTest : public TimingTest {
protected:
    ExtendTest() {
        project->SelectScene(1);
        pegId = AddPegLevel(1, u"P");
        // Can be built only after the peg exists, since both positions are looked up by id. The
        // drawing column comes first and the peg second.
        levels = {Global(levelId), Global(pegId)};
        // The global iterator and the beep counter are shared by the whole process; both get a
        // known value before each test.
        AS_CellIteratorObservable::GetGlobal().SetCurrentCell(4, AS_CellIterator::kGlobalViewKind, 0);
        UT_ResetBeepCount();
    }
    // Puts the shared current cell back to frame 0 for the tests that follow.
    ~ExtendTest() override { AS_CellIteratorObservable::GetGlobal().SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, 0); }

    [[nodiscard]] AS_ViewPosition Global(std::int32_t id) const {
        return Order(1).GetViewPosition(AS_CellIterator::kGlobalViewKind, id);
    }
    [[nodiscard]] AS_PegLevelBase& Peg() const { return *AS_GetPegSide(Scene(1).GetLevel(pegId)); }
    [[nodiscard]] AS_CellIterator At(std::int32_t frame) const {
        AS_CellIterator cells(&Scene(1), &Order(1));
        cells.SetCurrentCell(frame, AS_CellIterator::kGlobalViewKind, Global(levelId).index);
        cells.SelectCurrentCell();
        return cells;
    }

    std::int32_t pegId = -1;
    std::vector<AS_ViewPosition> levels;
};

TEST_F(ExtendTest, PegStepsDoNothingForAOneFramePegAndOnlyBeepBeforeTheStart) {
    Peg().SetPassLength(1);
    const std::vector<std::uint8_t> oneFrame = State();
    // A peg of one frame gives null without a beep, although the target, 8, lies after its start.
    EXPECT_EQ(DC_ExtendPegLevel(project.get(), At(0), Global(pegId), 8), nullptr);
    EXPECT_EQ(State(), oneFrame);
    EXPECT_EQ(UT_GetBeepCount(), 0);
    Peg().SetPassLength(10);
    Peg().SetStartFrame(5);
    const std::vector<std::uint8_t> late = State();
    // Frame 3 lies before the start at 5, and 5 is the start itself. Each of them beeps once,
    // which makes the 2 expected below.
    for (std::int32_t target : {3, 5}) EXPECT_EQ(DC_ExtendPegLevel(project.get(), At(0), Global(pegId), target), nullptr);
    EXPECT_EQ(State(), late);
    EXPECT_EQ(UT_GetBeepCount(), 2);
}

// Accepted at the first level that asks: every level reaches the chosen frame and one undo
// takes all back; redo gives it again.
TEST_F(ExtendTest, AcceptedDialogExtendsEveryLevelInOneStep) {
    const std::vector<std::uint8_t> before = State();
    ScriptedExtendDialog dialog;
    dialog.answers = {true};
    // 13 counts frames from one, so the last extended cell is frame 12. The run of b then covers
    // frames 4 to 12, nine cells, c starts at 13, and the peg becomes 13 frames long.
    dialog.answerValue = 13;
    DC_ExtendLevels command(project.get(), levels, At(4));
    command.SetDialog(&dialog);
    UpdateRecorder recorder(*project->GetNotifProxy());
    std::unique_ptr<UT_Command> undo = command.Execute();
    ASSERT_NE(undo, nullptr);
    // One showing for two levels: the accepted value serves the second level too.
    EXPECT_EQ(dialog.shown, 1U);
    EXPECT_EQ(Shown(), "aaa-bbbbbbbbbcccc");
    EXPECT_EQ(Peg().GetPassLength(), 13);
    EXPECT_FALSE(recorder.seen.empty());
    const std::vector<std::uint8_t> after = State();
    std::unique_ptr<UT_Command> redo = undo->Execute();
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(State(), before);
    ASSERT_NE(redo->Execute(), nullptr);
    EXPECT_EQ(State(), after);
}

TEST_F(ExtendTest, CancelledEverywhereChangesNothing) {
    const std::vector<std::uint8_t> before = State();
    ScriptedExtendDialog dialog;
    // The script is empty, so both levels ask and both are cancelled; a refusal at the first does
    // not stop the second from asking.
    DC_ExtendLevels command(project.get(), levels, At(4));
    command.SetDialog(&dialog);
    EXPECT_EQ(command.Execute(), nullptr);
    EXPECT_EQ(dialog.shown, 2U);
    EXPECT_EQ(State(), before);
}

// The frame after the current one becomes its own drawing, a copy of the current one; undo
// removes both the new cell and the copy.
TEST_F(TimingTest, FrameDeepCopyOfOneColumn) {
    const std::vector<std::uint8_t> before = State();
    const std::int32_t column = Column(levelId);
    DC_FrameDeepCopyCmd command(project.get(), true, Cells(4, 4, column), 1, {AS_ViewPosition{kView, column}});
    ASSERT_TRUE(History().Execute(command, u"Copy"));
    // A cell is inserted after frame 4, which takes the column from 10 to 11 frames. The old
    // second b moves from 5 to 6 and c from 6 to 7.
    EXPECT_EQ(Level().GetExposureCount(), 11);
    const std::int32_t copy = Level().GetDrawingIdAtFrame(5);
    EXPECT_NE(copy, Level().GetDrawingIdAtFrame(4));
    // The rest of the run there shows the copy too; the next run is untouched.
    EXPECT_EQ(Level().GetDrawingIdAtFrame(6), copy);
    EXPECT_EQ(Level().GetDrawingIdAtFrame(7), Drawing('c'));
    History().Undo();
    EXPECT_EQ(State(), before);
    // Without a column to work on there is nothing to copy, and the result is null.
    DC_FrameDeepCopyCmd none(project.get(), true, Cells(4, 4, column), 1, {});
    EXPECT_EQ(none.Execute(), nullptr);
}

}  // namespace
