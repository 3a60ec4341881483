/*
 * Checks the commands that rewrite the drawings shown in a column: re-labelling cells, applying
 * lip-sync names and the option mapping of a cell replacement. The fixture fills one drawing level
 * from a string, and a helper turns the exposed cells back into a string, so an expected result
 * can be read frame by frame. Most tests execute a command through the history, compare that
 * string or the serialized state, then undo and sometimes redo. Cell notes get tests of their own,
 * because overwriting a cell must not lose its note once the command is undone.
 */
#include "tests/commands/CommandTestSupport.h"
#include "tests/commands/DopeSheetView.h"

#include "commands/DC_ReplaceCellsCommands.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"

#include <string>

namespace {

// A drawing column showing "aaaabbbbbcc" (frames 0 to 10).
class ReLabelTest : public CommandTest {
protected:
    // The level id must be set before the loop, since the helpers find the level through it.
    // Character f of the string becomes the cell at frame f, so "aaaabbbbbcc" puts a on 0 to 3, b
    // on 4 to 8 and c on 9 and 10.
    ReLabelTest() {
        levelId = AddVectorLevel(1, u"A");
        const std::string cells = "aaaabbbbbcc";
        for (std::size_t f = 0; f < cells.size(); ++f) Level().SetCell(Drawing(cells[f]), static_cast<std::int32_t>(f));
    }

    [[nodiscard]] AS_DrawingLevelObj& Level() const {
        return *dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(levelId));
    }
    // Looks the name up before creating it, so repeated letters share one drawing and the column
    // ends up with three drawings for eleven cells.
    std::int32_t Drawing(char name) {
        const UT_String text(1, static_cast<char16_t>(name));
        const std::int32_t id = Level().FindDrawingId(text);
        return id != -1 ? id : Level().CreateDrawingNamed(text);
    }
    // Gives one character per exposed frame: the first letter of the drawing's name, or '-' where
    // the cell is empty.
    [[nodiscard]] std::string Shown() const {
        std::string text;
        for (std::int32_t f = 0; f < Level().GetExposureCount(); ++f) {
            const std::int32_t id = Level().GetDrawingIdAtFrame(f);
            text += id == -1 ? '-' : static_cast<char>(Level().GetDrawingById(id)->GetName()[0]);
        }
        return text;
    }
    // The column is looked up from the level id at each call, so it stays right after other levels
    // are added. The current cell is put on the first selected frame.
    [[nodiscard]] AS_CellIterator Cells(std::int32_t first, std::int32_t last) const {
        const std::int32_t column = Order(1).GetViewPosition(kView, levelId).index;
        AS_CellIterator cells(&Scene(1), &Order(1));
        cells.SetSelection(kView, first, column, last, column);
        cells.SetCurrentCell(first, kView, column);
        return cells;
    }

    std::int32_t levelId = -1;
};

// (Ids of removed drawings are not given out again, so the level's next id stays advanced.)
TEST_F(ReLabelTest, NewNameCreatesOneDrawingAndUndoRemovesIt) {
    // Ids are remembered as well as letters, because a different drawing with the same name would
    // look identical in the string.
    std::vector<std::int32_t> before;
    for (std::int32_t f = 0; f < Level().GetExposureCount(); ++f) before.push_back(Level().GetDrawingIdAtFrame(f));
    // Frames 4 to 6 hold the first three of the five b cells, so "bbbbb" becomes "xxxbb".
    DC_ReLabelCellCommand command(project.get(), true, Cells(4, 6), u"x", 1);
    UpdateRecorder recorder(*project->GetNotifProxy());
    ASSERT_TRUE(History().Execute(command, u"Label"));
    EXPECT_EQ(Shown(), "aaaaxxxbbcc");
    EXPECT_NE(Level().FindDrawingId(u"x"), -1);
    EXPECT_FALSE(recorder.seen.empty());
    History().Undo();
    EXPECT_EQ(Shown(), "aaaabbbbbcc");
    // The drawing was created by the command, so undoing must take it out of the level and not
    // just out of the cells.
    EXPECT_EQ(Level().FindDrawingId(u"x"), -1);
    for (std::int32_t f = 0; f < Level().GetExposureCount(); ++f) EXPECT_EQ(Level().GetDrawingIdAtFrame(f), before[f]);
    History().Redo();
    EXPECT_EQ(Shown(), "aaaaxxxbbcc");
}

TEST_F(ReLabelTest, EmptyNameEmptiesAndRunModeStopsAtTheRunEnd) {
    const std::vector<std::uint8_t> before = State();
    DC_ReLabelCellCommand empty(project.get(), true, Cells(1, 2), u"", 1);
    ASSERT_TRUE(History().Execute(empty, u"Label"));
    // An empty name leaves frames 1 and 2 without a drawing; the cells after them do not move up.
    EXPECT_EQ(Shown(), "a--abbbbbcc");
    History().Undo();
    EXPECT_EQ(State(), before);

    // Frame 6 inside the run over 4 to 8: only 6 to 8 change, with an existing drawing.
    DC_ReLabelCellCommand run(project.get(), true, Cells(6, 6), u"c", 1, 1);
    ASSERT_TRUE(History().Execute(run, u"Label"));
    EXPECT_EQ(Shown(), "aaaabbccccc");
    History().Undo();
    EXPECT_EQ(State(), before);
}

TEST_F(ReLabelTest, ApplyLipsyncRewritesTheFramesAndUndoRestoresThem) {
    // Lengthens the column to 45 frames, so the 40 lip-sync frames end inside it and the five
    // cells from 40 to 44 show whether the command writes too far.
    for (std::int32_t f = 11; f < 45; ++f) Level().SetCell(Drawing('c'), f);
    const std::string shownBefore = Shown();
    std::vector<DC_LipsyncFrame> frames(40);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].present = true;
        frames[i].name = UT_String(1, static_cast<char16_t>(i % 2 == 0 ? u'm' : u'o'));
    }
    // A frame that is not present keeps its drawing, while a present frame with an empty name is
    // emptied. Frame 5 therefore still shows its old b and frame 6 shows '-', giving "momomb-o".
    frames[5].present = false;
    frames[6].name.clear();
    DC_ApplyLipsync command(project.get(), true, Cells(0, 0), frames, 1);
    ASSERT_TRUE(History().Execute(command, u"Lip"));
    const std::string shown = Shown();
    EXPECT_EQ(shown.substr(0, 8), "momomb-o");
    // Frames 38 and 39 are the last two written, m for the even one and o for the odd one; the
    // rest is the untouched tail.
    EXPECT_EQ(shown.substr(38), "moccccc");
    History().Undo();
    EXPECT_EQ(Shown(), shownBefore);
    EXPECT_EQ(Level().FindDrawingId(u"m"), -1);
    EXPECT_EQ(Level().FindDrawingId(u"o"), -1);
}

TEST_F(ReLabelTest, ReplaceMapsPasteModesAndKeepsNoCopyInMode3) {
    // Indexed by paste mode minus one: mode 1 gives sub-mode 2, mode 2 gives 1, mode 3 gives 0 and
    // mode 4 gives 3.
    const std::int32_t subModes[] = {2, 1, 0, 3};
    for (std::int32_t mode = 1; mode <= 4; ++mode) {
        DS_PasteOptions options;
        options.pasteMode = mode;
        // Nothing is executed here: the options are mapped and the cells copied, or not, by the
        // time the constructor returns.
        DC_ReplaceCellsCommand command(project.get(), false, Cells(0, 1), options, 1);
        EXPECT_EQ(command.GetOptions().subMode, subModes[mode - 1]);
        EXPECT_EQ(command.GetOptions().drawingMode, 2);
        EXPECT_EQ(command.HasCellCopy(), mode != 3);
    }
}

TEST_F(ReLabelTest, NoNamedCellLevelFails) {
    const std::int32_t pegId = AddPegLevel(1, u"P");
    AS_CellIterator cells(&Scene(1), &Order(1));
    const std::int32_t column = Order(1).GetViewPosition(AS_CellIterator::kGlobalViewKind, pegId).index;
    cells.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, column);
    cells.SelectCurrentCell();
    DC_ReLabelCellCommand relabel(project.get(), true, cells, u"x", 1);
    // Executed directly instead of through the history, so that the null result of a failed
    // command can be seen. A peg has no named cells to change.
    EXPECT_EQ(relabel.Execute(), nullptr);
    DC_ApplyLipsync lipsync(project.get(), true, cells, {{true, u"x"}}, 1);
    EXPECT_EQ(lipsync.Execute(), nullptr);
}

}  // namespace

namespace {
TEST_F(ReLabelTest, UndoKeepsCellNotes) {
    Level().SetCellNote(5, u"hi");
    Level().SetCellNote(10, u"end");
    const std::vector<std::uint8_t> before = State();
    // The loop value picks a case and is not passed on as it stands. Case 0 empties frames 4 to 10
    // in mode 0, case 1 starts at 9 in mode 1, and case 2 starts at 10, also in mode 1. Frame 10
    // with its note is overwritten in all three.
    for (std::int32_t runMode : {0, 1, 2}) {
        DC_ReLabelCellCommand command(project.get(), true, Cells(runMode == 1 ? 9 : runMode == 2 ? 10 : 4, 10), u"", 1,
                                      runMode == 2 ? 1 : runMode);
        ASSERT_TRUE(History().Execute(command, u"Label"));
        History().Undo();
        EXPECT_EQ(Level().GetCellNote(5), u"hi");
        EXPECT_EQ(Level().GetCellNote(10), u"end");
        EXPECT_EQ(State(), before);
    }
}

// A note on an empty cell (inside the exposures) comes back with the undo of a re-label or a
// lip-sync over it, and is gone again after the redo.
TEST_F(ReLabelTest, UndoKeepsTheNotesOfEmptyCells) {
    DS_PasteOptions options;
    options.subMode = 1;
    // Empties two cells, frames 2 and 3, and with this sub-mode the cells from frame 4 on stay in
    // place.
    Level().RemoveCells(2, 2, options, 0);
    Level().SetCellNote(3, u"gap");
    ASSERT_EQ(Shown(), "aa--bbbbbcc");
    const std::vector<std::uint8_t> before = State();
    std::vector<std::unique_ptr<UT_Command>> commands;
    // All three commands overwrite the noted frame 3: the first as part of a wider range with a
    // new name, the second alone with an existing drawing, the third as the last of four lip-sync
    // frames.
    commands.push_back(std::make_unique<DC_ReLabelCellCommand>(project.get(), true, Cells(2, 4), u"x", 1));
    commands.push_back(std::make_unique<DC_ReLabelCellCommand>(project.get(), true, Cells(3, 3), u"b", 1));
    commands.push_back(std::make_unique<DC_ApplyLipsync>(project.get(), true, Cells(0, 0),
                                                         std::vector<DC_LipsyncFrame>{{false, u""}, {true, u"a"},
                                                                                      {true, u"c"}, {true, u"x"}},
                                                         1));
    for (std::size_t i = 0; i < commands.size(); ++i) {
        ASSERT_TRUE(History().Execute(*commands[i], u"Label"));
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Level().GetCellNote(3), u"gap") << i;
        EXPECT_EQ(State(), before) << i;
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after) << i;
        // Takes the redo back, so the next command starts from the state in which all of them were
        // built.
        ASSERT_TRUE(History().Undo());
    }
}
}  // namespace
