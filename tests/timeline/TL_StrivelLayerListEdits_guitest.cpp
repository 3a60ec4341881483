// The layer list's commands: selecting through the hierarchy and stepping through the rows,
// the hierarchy rules, cell edits, wave forms, the sound editor and clearing pegs, and the
// timing edits (start frames, durations and loops), each one undo step that undo takes back.
#include "tests/timeline/LayerListSupport.h"
#include "tests/timeline/TimelineTestResources.h"

#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_SelectionCommands.h"
#include "timeline/TL_CellCommands.h"
#include "timeline/TL_KeyCommands.h"
#include "timeline/TL_TimingCommands.h"

#include "sound/MMX_SoundPlayers.h"
#include "commands/SE_EditSoundLevelCmd.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_Progress.h"
#include "scene/AS_CellIteratorObserverData.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QProgressDialog>

#include <gtest/gtest.h>

#include <string>

namespace layer_list_edits_tests {

// Place takes a space-separated list of "id:depth" entries in display order. Depth 1 is the top
// level, and a depth 2 entry belongs to the nearest depth 1 entry before it.
std::string Id(const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); }

// What a drawing level shows from frame 0 to `last`: the drawing's name, '.' for none.
std::string Exposures(const AS_VectorGraphicLevelObj& level, std::int32_t last) {
    // The end frame is inclusive, so the string has last + 1 characters. A level exposing A and B
    // on frames 0 and 1 gives "AB.." for last = 3. A name is cut to its first character, so
    // drawings compared this way need non-empty names that differ in that letter.
    std::string out;
    for (std::int32_t frame = 0; frame <= last; ++frame) {
        const AS_DopeSheetDrawingObj* drawing = level.GetDrawingAtFrame(frame);
        out += drawing == nullptr ? '.' : static_cast<char>(drawing->GetName().front());
    }
    return out;
}

class EditsTest : public LayerListTest {
protected:
    // The body runs after the base fixture and the root member are constructed, so root is ready
    // to receive the files. The form is there for the cycle dialog.
    EditsTest() {
        CopyTimelineResources(root, {"English.lproj/TL_Strings.strings", "English.lproj/DS_Strings.strings",
                                     "English.lproj/GUT_Strings.strings", "forms/DS_CreateCycleDlg.ui"});
    }

    // Positions count the shown rows, so rows hidden under a collapsed entry have none. The whole
    // selection is replaced, and the first position listed becomes the current row.
    void SelectShown(std::initializer_list<std::int32_t> positions) {
        TL_Selection selection;
        for (const std::int32_t position : positions) selection.AddRow(position);
        // An empty list has no first element to read, so SelectShown({}) installs an empty
        // selection without setting a current row.
        if (positions.size() > 0) selection.SetCurrentRow(*positions.begin());
        list.SetSelection(selection);
    }
    // The current cell on the level's column at a frame.
    void MakeCurrent(const AS_DopeSheetLevelObj& level, std::int32_t frame = 0) {
        // The column index is looked up from the id on each call, because an index kept by the
        // caller would go stale once the order changes.
        cell.SetCurrentCell(frame, 1, Order().FindLevelIndex(level.GetId()));
        cell.SelectCurrentCell();
    }
    // Names come out in row order, whatever order the rows were selected in, and an empty
    // selection gives an empty string. Each UTF-16 unit is narrowed to a char, so only ASCII names
    // survive unchanged.
    [[nodiscard]] std::string SelectedNames() const {
        std::string names;
        for (std::int32_t row = 0; row < list.GetLayerCount(); ++row) {
            if (!list.GetRowSelection().ContainsRow(row)) continue;
            if (!names.empty()) names += ' ';
            for (const char16_t c : list.GetLayer(row)->GetName()) names += static_cast<char>(c);
        }
        return names;
    }
    [[nodiscard]] UT_CommandHistory& History() { return *project.GetCommandHistory(); }

    ResourceTestRoot root;
};

// ---- Selection commands.

TEST_F(EditsTest, GoingToTheParentAndBackReturnsToTheRememberedChildWhileItIsStillBelow) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
    AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "C");
    Place(Id(peg) + ":1 " + Id(a) + ":2 " + Id(b) + ":2 " + Id(c) + ":1");
    AttachAndBuild();
    // B is the second child on purpose. Coming back to B, and not to A, shows that the step up
    // remembered where it came from.
    MakeCurrent(b);
    TL_SelectionCommands::SelectParent(list);
    EXPECT_EQ(SelectedNames(), "P");
    EXPECT_EQ(cell.GetCurrentLevelId(), peg.GetId());
    TL_SelectionCommands::SelectChild(list);
    EXPECT_EQ(SelectedNames(), "B");

    // B leaves the peg: the first child is taken instead.
    TL_SelectionCommands::SelectParent(list);
    // Parent index -1 stands for the top level. The memory of B from the step up just above now
    // points to an entry that is no longer the peg's child.
    ASSERT_TRUE(Order().Reparent(Order().FindLevelIndex(b.GetId()), -1));
    RebuildAll();
    MakeCurrent(peg);
    TL_SelectionCommands::SelectChild(list);
    EXPECT_EQ(SelectedNames(), "A");
}

TEST_F(EditsTest, SiblingStepsStopAtTheEndsOfTheParentsChildren) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
    AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "C");
    Place(Id(peg) + ":1 " + Id(a) + ":2 " + Id(b) + ":2 " + Id(c) + ":1");
    AttachAndBuild();
    SelectShown({1});
    MakeCurrent(a);
    // A is the peg's first child, so there is nothing before it and the selection stays. The step
    // does not climb to the peg's own row above.
    TL_SelectionCommands::SelectPreviousChild(list);
    EXPECT_EQ(SelectedNames(), "A");
    TL_SelectionCommands::SelectNextChild(list);
    EXPECT_EQ(SelectedNames(), "B");
    TL_SelectionCommands::SelectNextChild(list);  // B is the peg's last child
    EXPECT_EQ(SelectedNames(), "B");
    MakeCurrent(peg);
    // A and B lie between P and C in the list but are one level deeper, so the step passes over
    // them.
    TL_SelectionCommands::SelectNextChild(list);  // among the top-level entries
    EXPECT_EQ(SelectedNames(), "C");
}

TEST_F(EditsTest, GlobalNextAndPreviousStepOneSelectedRowOrStartFromNone) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
    AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "C");
    Place(Id(a) + ":1 " + Id(b) + ":1 " + Id(c) + ":1");
    AttachAndBuild();
    // Nothing has been selected yet, so the step down enters at the first row. With an empty
    // selection the step up enters at the last row, C, as checked further down.
    TL_SelectionCommands::SelectNextLevel(list);
    EXPECT_EQ(SelectedNames(), "A");
    TL_SelectionCommands::SelectNextLevel(list);
    EXPECT_EQ(SelectedNames(), "B");
    TL_SelectionCommands::SelectPreviousLevel(list);
    TL_SelectionCommands::SelectPreviousLevel(list);  // the first row stays
    EXPECT_EQ(SelectedNames(), "A");
    SelectShown({});
    TL_SelectionCommands::SelectPreviousLevel(list);
    EXPECT_EQ(SelectedNames(), "C");
    // With two rows selected there is no single row to step from, so both commands leave the
    // selection as it is.
    SelectShown({0, 2});
    TL_SelectionCommands::SelectNextLevel(list);
    TL_SelectionCommands::SelectPreviousLevel(list);
    EXPECT_EQ(SelectedNames(), "A C");
}

TEST_F(EditsTest, ScrollingToAHiddenElementScrollsToItsNearestShownAncestor) {
    AS_VectorGraphicLevelObj& x = Drawing(u"X", 0, "X");
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    Place(Id(x) + ":1 " + Id(peg) + ":1 " + Id(a) + ":2");
    // The peg is at order index 1. It is collapsed before the list is built, so A has no row of
    // its own from the start.
    Order().SetExpandedAt(1, false);
    AttachAndBuild();
    ASSERT_EQ(ShownNames(), "X P");
    std::vector<std::int32_t> scrolled;
    // The host callback stands in for the scroll bar and records each requested y. It refers to a
    // local vector, so it is of use only within this test.
    list.GetHost().scrollTo = [&](std::int32_t y) { scrolled.push_back(y); };
    MakeCurrent(a);
    TL_SelectionCommands::ScrollToCurrentLevel(list);
    MakeCurrent(x);
    TL_SelectionCommands::ScrollToCurrentLevel(list);
    // A is hidden, so the first request goes to the peg's row, the second one shown, at y 19. X is
    // the first row, at y 0.
    EXPECT_EQ(scrolled, (std::vector<std::int32_t>{19, 0}));
}

TEST_F(EditsTest, ACurrentCellMoveWithAMotionPathPointSelectedEmptiesTheSelection) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    Place(Id(peg) + ":1 " + Id(a) + ":1");
    AttachAndBuild();
    MakeCurrent(a);
    // The list is notified by hand, as an observer of the cell iterator. With an ordinary cell
    // selected, the move makes the list follow to A's row.
    list.Update(AS_CellIteratorObserverData{AS_CellIteratorObserverData::kMoved, -1});
    EXPECT_EQ(SelectedNames(), "A");
    (void)cell.SelectPathPoint(peg, 0);
    // The mask must be exactly the path point kind. If a cell were still selected too, the next
    // notification would not exercise the case meant here.
    ASSERT_EQ(cell.GetSelectedKinds(), AS_CellIterator::kPathPointMask);
    list.Update(AS_CellIteratorObserverData{AS_CellIteratorObserverData::kMoved, -1});
    EXPECT_EQ(SelectedNames(), "");
}

// ---- Hierarchy rules.

TEST_F(EditsTest, HierarchyRules) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
    AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "C");
    Place(Id(peg) + ":1 " + Id(a) + ":2 " + Id(b) + ":2 " + Id(c) + ":1");
    AttachAndBuild();
    // Siblings: the same depth inside the same parent.
    const struct {
        // The rows are P, A, B and C at 0 to 3, and -1 means no such sibling. P's next is 3
        // because its children are skipped. Row 4 is past the end and gives -1 both ways.
        std::int32_t row, next, previous;
    } siblings[] = {{0, 3, -1}, {1, 2, -1}, {2, -1, 1}, {3, -1, 0}, {4, -1, -1}};
    for (const auto& s : siblings) {
        EXPECT_EQ(list.NextSiblingRow(s.row), s.next) << s.row;
        EXPECT_EQ(list.PreviousSiblingRow(s.row), s.previous) << s.row;
    }
    // Moves of one selected row: target display position, onto, after.
    const struct {
        // With onto and after both false, the target names the gap above that row. Target 2 is the
        // gap above B, where A already ends, so that move is refused; target 0 is the gap above P,
        // a real change for C. Target -1 with onto means the top level.
        std::int32_t selected, target;
        bool onto, after, allowed;
    } moves[] = {
        {1, 2, false, false, false},  // between A and its next sibling B: stays
        {0, 1, true, false, false},   // the peg onto its own child
        {0, 2, true, false, false},
        {0, -1, true, false, true},   // the top level takes any row that may move
        {2, -1, true, false, true},
        {3, 1, true, false, true},    // C onto A
        {3, 0, false, false, true},
    };
    for (const auto& m : moves) {
        // Each case replaces the selection and CanMoveRows only answers the question, so the cases
        // do not depend on one another.
        SelectShown({m.selected});
        EXPECT_EQ(list.CanMoveRows(m.target, m.onto, m.after), m.allowed) << m.selected << " to " << m.target;
    }
}

TEST_F(EditsTest, CollapsingAMixedSelectionGivesThemAllTheOppositeOfTheFirst) {
    AS_PegLevelObj& p = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    AS_PegLevelObj& q = Peg(u"Q", 0, 10);
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
    Place(Id(p) + ":1 " + Id(a) + ":2 " + Id(q) + ":1 " + Id(b) + ":2");
    // Index 2 is Q, so the two pegs start in different states: P expanded, Q collapsed. B is
    // hidden, yet P and Q have the same numbers as order index and as shown position.
    Order().SetExpandedAt(2, false);
    AttachAndBuild();
    ASSERT_EQ(ShownNames(), "P A Q");
    SelectShown({0, 2});
    // P comes first and is expanded, so both are set to collapsed. Toggling each one separately
    // would have opened Q and shown B.
    list.CollapseExpandSelected();
    EXPECT_FALSE(Order().IsExpandedAt(0));
    EXPECT_FALSE(Order().IsExpandedAt(2));
    EXPECT_EQ(ShownNames(), "P Q");
    // Expanding and collapsing changes the view of the hierarchy and leaves no undo step.
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

// ---- Cell edits.

TEST_F(EditsTest, InsertBlankFrameInsertsOneEmptyCellAtTheCurrentCellOnly) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AB");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "CD");
    Place(Id(a) + ":1 " + Id(b) + ":1");
    AttachAndBuild();
    // Both columns are selected whole, and then the current cell is put on A's column alone. B
    // staying "CD.." shows that the command goes by the current cell and not by the selection.
    cell.SelectColumns({ColumnOf(a), ColumnOf(b)});
    ASSERT_TRUE(cell.IsWholeColumnMode());
    cell.SetCurrentCell(1, 1, ColumnOf(a).index);
    History().Clear();

    // At user level 1 the command does nothing; at level 3 the same call goes through.
    list.GetHost().userLevel = 1;
    TL_CellCommands::InsertBlankFrame(list);
    EXPECT_EQ(History().GetUndoCount(), 0U);

    list.GetHost().userLevel = 3;
    TL_CellCommands::InsertBlankFrame(list);
    // The cell goes in at frame 1, so the drawing B moves from frame 1 to frame 2 while A at frame
    // 0 stays.
    EXPECT_EQ(Exposures(a, 3), "A.B.");  // an empty cell, no new drawing
    EXPECT_EQ(Exposures(b, 3), "CD..");
    EXPECT_EQ(History().GetUndoLabel(), u"Add Empty Cells");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposures(a, 3), "AB..");
}

TEST_F(EditsTest, ACancelledCycleDialogRecordsNothing) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AB");
    Place(Id(a) + ":1");
    AttachAndBuild();
    cell.SelectRange(1, 0, ColumnOf(a).index, 1, ColumnOf(a).index);
    History().Clear();
    bool sawDialog = false;
    // CreateCycle blocks in the modal dialog's own event loop, so the answer must be queued before
    // the call. The zero timer fires inside that loop and rejects the dialog; queued afterwards,
    // it would come too late and the test would hang.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            sawDialog = true;
            dialog->reject();
        }
    });
    TL_CellCommands::CreateCycle(list);
    // Without this check the test would also pass if no dialog had opened, since nothing would be
    // recorded then either.
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    EXPECT_EQ(Exposures(a, 3), "AB..");
}

TEST_F(EditsTest, ExposuresCanBeExtendedFromAnEmptyCellButNotAtItsEnd) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AB");
    Place(Id(a) + ":1");
    AttachAndBuild();
    // The flag starts as the opposite of the first answer checked, so reading false later proves
    // that the call wrote it.
    bool atEnd = true;
    EXPECT_FALSE(TL_CellCommands::CanExtendExposures(list, atEnd));  // nothing selected
    SelectShown({0});
    // The drawings fill frames 0 and 1, so frame 5 is empty, while frame 1, tried next, is the
    // last exposed cell.
    cell.SetCurrentCell(5, 1, ColumnOf(a).index);
    cell.SelectCurrentCell();
    EXPECT_TRUE(TL_CellCommands::CanExtendExposures(list, atEnd));
    EXPECT_FALSE(atEnd);
    cell.SetCurrentCell(1, 1, ColumnOf(a).index);
    cell.SelectCurrentCell();
    EXPECT_TRUE(TL_CellCommands::CanExtendExposures(list, atEnd));
    EXPECT_TRUE(atEnd);
}

// ---- Sound rows and pegs.

TEST_F(EditsTest, WaveFormsAreBuiltWhenTurnedOnOnly) {
    std::vector<std::string> titles;
    // The handler is process-wide and captures the local titles by reference. The previous one has
    // to be put back before the test ends, or a later wave form run would write through a dead
    // reference.
    const MMX_ComputeAllWaveFormsHandler previous = MMX_SetComputeAllWaveFormsHandler([&](UT_Progress* progress) {
        // The cast also yields null for a null progress or one that is not a dialog, and "?" then
        // makes the final comparison fail visibly.
        auto* window = dynamic_cast<QProgressDialog*>(progress);
        titles.push_back(window != nullptr ? window->windowTitle().toStdString() : "?");
    });
    TL_CellCommands::ToggleWaveforms(list);
    EXPECT_TRUE(list.IsShowingWaveForms());
    TL_CellCommands::ToggleWaveforms(list);
    EXPECT_FALSE(list.IsShowingWaveForms());
    TL_CellCommands::RefreshWaveforms(list);
    TL_CellCommands::ToggleWaveforms(list);
    TL_CellCommands::RefreshWaveforms(list);
    (void)MMX_SetComputeAllWaveFormsHandler(previous);
    // Five calls give three builds: one for each of the two times the display is turned on, and
    // one for the refresh while it is on. Turning it off and refreshing while it is off add none.
    EXPECT_EQ(titles, (std::vector<std::string>{"Working...", "Working...", "Working..."}));
}

// An edit that counts its runs, as does its inverse.
class CountingCommand : public UT_Command {
public:
    // Only a reference is held, so the counter must outlive every run of the command and of the
    // inverses made from it. Destroying a command does not touch the counter.
    explicit CountingCommand(int& runs) : m_runs(runs) {}
    // The returned inverse shares the counter, so an undo raises it once more instead of lowering
    // it.
    std::unique_ptr<UT_Command> Execute() override {
        ++m_runs;
        return std::make_unique<CountingCommand>(m_runs);
    }

private:
    int& m_runs;
};

TEST_F(EditsTest, TheSoundEditorRecordsAStepOnlyWhenItChangedTheSound) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    Place(Id(a) + ":1");
    AttachAndBuild();
    SelectShown({0});
    History().Clear();
    TL_CellCommands::EditSound(list);  // no editor installed
    int runs = 0;
    bool change = false;
    const auto previous = SE_EditSoundLevelCmd::SetEditHandler(
        [&](CAnimationSetObj*, const AS_CellIterator&, std::int32_t, std::uint32_t, UT_Progress*) {
            // A null command is how the handler reports that nothing changed. Otherwise it only
            // builds the command and leaves running it to the caller, which is why runs is still 0
            // when the handler returns.
            return change ? std::make_unique<CountingCommand>(runs) : std::unique_ptr<UT_Command>();
        });
    TL_CellCommands::EditSound(list);
    // This covers two calls: the one without an editor and the one whose editor changed nothing.
    EXPECT_EQ(History().GetUndoCount(), 0U);
    change = true;
    TL_CellCommands::EditSound(list);
    (void)SE_EditSoundLevelCmd::SetEditHandler(previous);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), u"Edit Sound");
    EXPECT_EQ(runs, 1);  // the accepted edit, made once
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(runs, 2);  // and its inverse
}

TEST_F(EditsTest, ClearingAPegResetsItAndALevelWithoutAPegSideIsLeftAlone) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_EffectLevel& effect = Effect(u"Fx");
    Place(Id(peg) + ":1 " + Id(effect) + ":1");
    AttachAndBuild();
    History().Clear();
    // With a null last argument the command would record its own undo step; given a complex
    // command, it would add to that instead. The effect is tried both ways, and neither may
    // receive anything.
    TL_KeyCommands::ClearPeg(list, effect.GetId(), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    UT_ComplexCommand outer;
    TL_KeyCommands::ClearPeg(list, effect.GetId(), &outer);
    EXPECT_TRUE(outer.IsEmpty());
    // The offset is set directly and not through a command, so the history holds only the clearing
    // and one undo brings back 5.0.
    peg.SetOffsetX(5.0);
    TL_KeyCommands::ClearPeg(list, peg.GetId(), nullptr);
    EXPECT_EQ(peg.GetOffsetX(), 0.0);
    EXPECT_EQ(History().GetUndoLabel(), u"Clear Peg");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(peg.GetOffsetX(), 5.0);
}

// ---- Timing edits.

TEST_F(EditsTest, MovingAnElementWithAnAnimatedPegShiftsItsCellsAndPegAsOneStep) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 2, "AB");
    // A pass longer than one frame makes the peg animated, and its start at frame 2 matches the
    // first drawing. The cells and the peg can then be seen moving together or apart.
    a.SetPassLength(3);
    a.SetStartFrame(2);
    Place(Id(a) + ":1");
    AttachAndBuild();
    History().Clear();
    SelectShown({0});
    // The second number is the frame the bar's start is dropped on. Going from 2 to 3 shifts both
    // the cells and the peg's start by one.
    list.DropBars(0, 3, PL_KeyModifiers());  // one frame later
    EXPECT_EQ(Exposures(a, 5), "...AB.");
    EXPECT_EQ(a.GetStartFrame(), 3);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), u"Change Start Frame");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposures(a, 5), "..AB..");
    EXPECT_EQ(a.GetStartFrame(), 2);

    // The undo has changed the timing under the list, so the list is rebuilt and the row selected
    // again before the next drop.
    RebuildAll();
    SelectShown({0});
    list.DropBars(0, 1, PL_KeyModifiers());  // one frame earlier: leading cells go, the peg stays
    EXPECT_EQ(Exposures(a, 5), ".AB...");
    EXPECT_EQ(a.GetStartFrame(), 2);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposures(a, 5), "..AB..");
}

TEST_F(EditsTest, DroppedBarsStayBetweenFrameZeroAndTheLastFrame) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 2, "AB");
    Place(Id(a) + ":1");
    AttachAndBuild();
    SelectShown({0});
    list.DropBars(0, -5, PL_KeyModifiers());
    EXPECT_EQ(a.GetFirstExposedFrame(), 0);
    RebuildAll();
    SelectShown({0});
    list.DropBars(1, 20000, PL_KeyModifiers());
    // The last frame index is 15999 and the bar is two frames long, so its start is held at 15999
    // - 1 = 15998. Both drawings keep their cells and none is pushed off the end.
    EXPECT_EQ(a.GetFirstExposedFrame(), 15998);
    EXPECT_EQ(a.GetLastExposedFrame(), 15999);
}

TEST_F(EditsTest, AnEffectMovedWithAnElementIsPartOfTheSameUndoStep) {
    AS_EffectLevel& effect = Effect(u"Fx");
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AB");
    Place(Id(effect) + ":1 " + Id(a) + ":1");
    AttachAndBuild();
    // The effect's own start is read and not assumed, so the test checks the shift of 4 and not a
    // fixed frame.
    const std::int32_t effectStart = effect.GetStartFrame();
    History().Clear();
    SelectShown({0, 1});
    list.DropBars(0, 4, PL_KeyModifiers());
    EXPECT_EQ(effect.GetStartFrame(), effectStart + 4);
    EXPECT_EQ(a.GetFirstExposedFrame(), 4);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(effect.GetStartFrame(), effectStart);
    EXPECT_EQ(a.GetFirstExposedFrame(), 0);
}

TEST_F(EditsTest, ChangingLoopsAsksTheCountAndLoopsThePegsCycle) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 5);
    AS_PegLevelObj& still = Peg(u"S", 0, 1);
    Place(Id(peg) + ":1 " + Id(still) + ":1");
    AttachAndBuild();
    History().Clear();
    std::vector<std::int32_t> asked;  // value, minimum, maximum
    std::int32_t answer = 4;
    // The stub notes what the dialog would have offered and then answers. It reads answer by
    // reference, so changing that variable later changes the next reply without installing a new
    // stub.
    list.GetHost().askNumber = [&](const UT_String&, const UT_String&, std::int32_t minimum, std::int32_t maximum,
                            std::int32_t& value) {
        asked = {value, minimum, maximum};
        value = answer;
        return true;
    };
    SelectShown({0});
    EXPECT_TRUE(list.CanChangeLoops());
    TL_TimingCommands::ChangeLoops(list);
    EXPECT_EQ(asked, (std::vector<std::int32_t>{1, 0, 4000}));
    EXPECT_EQ(peg.GetPassLength(), 5);
    // Consecutive passes share the frame where they join, so the length is loops * (pass - 1) + 1.
    // Four loops of a 5-frame pass give 4 * 4 + 1 = 17, not 20.
    EXPECT_EQ(peg.GetAnimationLength(), 17);
    EXPECT_EQ(History().GetUndoLabel(), u"Change Duration");

    RebuildAll();
    SelectShown({0});
    answer = 0;  // counts as one loop
    TL_TimingCommands::ChangeLoops(list);
    // The current count is worked out from the lengths: (17 - 1) / (5 - 1) = 4.
    EXPECT_EQ(asked.front(), 4);
    EXPECT_EQ(peg.GetAnimationLength(), 5);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(peg.GetAnimationLength(), 17);

    // A one-frame cycle cannot loop: the command is off and asks nothing.
    SelectShown({1});
    EXPECT_FALSE(list.CanChangeLoops());
    // The values of the last question are cleared first, so an empty vector afterwards means that
    // no new question was asked.
    asked.clear();
    TL_TimingCommands::ChangeLoops(list);
    EXPECT_TRUE(asked.empty());
}

TEST_F(EditsTest, ShorteningAPegRemovesItsElementsExposuresAfterTheNewEnd) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AAAABBBBCC");
    Place(Id(peg) + ":1 " + Id(a) + ":2");
    Order().SetExpandedAt(0, false);  // a collapsed peg carries its elements
    AttachAndBuild();
    History().Clear();
    std::vector<std::int32_t> asked;
    list.GetHost().askNumber = [&](const UT_String&, const UT_String&, std::int32_t minimum, std::int32_t maximum,
                            std::int32_t& value) {
        asked = {value, minimum, maximum};
        value = 6;
        return true;
    };
    SelectShown({0});
    TL_TimingCommands::ChangeDuration(list);
    EXPECT_EQ(asked, (std::vector<std::int32_t>{10, 2, 16000}));
    EXPECT_EQ(peg.GetAnimationLength(), 6);
    // Frames 0 to 5 remain, so the B exposure is cut in half and the C cells go entirely. The
    // string has 11 characters because frame 10 is included.
    EXPECT_EQ(Exposures(a, 10), "AAAABB.....");
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), u"Change Duration");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(peg.GetAnimationLength(), 10);
    EXPECT_EQ(Exposures(a, 10), "AAAABBBBCC.");
}

TEST_F(EditsTest, SettingTheStartFrameAsksOneBasedWithinTheLastFrame) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 2, "AB");
    Place(Id(a) + ":1");
    AttachAndBuild();
    std::vector<std::int32_t> asked;
    bool accept = false;
    list.GetHost().askNumber = [&](const UT_String&, const UT_String&, std::int32_t minimum, std::int32_t maximum,
                            std::int32_t& value) {
        asked = {value, minimum, maximum};
        // The value is overwritten even when the answer is a cancel, so the command has to go by
        // the returned flag and not by a changed number.
        value = 6;
        return accept;
    };
    SelectShown({0});
    TL_TimingCommands::SetStartFrame(list);
    // Frame 2 is offered as 3. The two-cell bar can start no later than frame 15998, which is
    // 15999 when counted from one.
    EXPECT_EQ(asked, (std::vector<std::int32_t>{3, 1, 15999}));
    EXPECT_EQ(a.GetFirstExposedFrame(), 2);  // cancelled
    accept = true;
    TL_TimingCommands::SetStartFrame(list);
    // The answer 6 counts from one, so the first drawing lands on frame 5.
    EXPECT_EQ(a.GetFirstExposedFrame(), 5);
}

TEST_F(EditsTest, APageMoreOrLessAtTheCurrentFrameIsOneStepForEveryElement) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AB");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "CD");
    Place(Id(a) + ":1 " + Id(b) + ":1");
    AttachAndBuild();
    History().Clear();
    SelectShown({0, 1});
    cell.SetCurrentFrame(0);
    TL_CellCommands::AddRemovePage(list, true);
    // The added page holds the drawing at frame 0 for one frame more and pushes the rest back.
    // Inserting a blank frame would leave a gap there instead.
    EXPECT_EQ(Exposures(a, 3), "AAB.");
    EXPECT_EQ(Exposures(b, 3), "CCD.");
    EXPECT_EQ(History().GetUndoCount(), 1U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposures(a, 3), "AB..");
    EXPECT_EQ(Exposures(b, 3), "CD..");
    // With the application state reported as 1 the command is refused, so A keeps the exposures
    // that the undo restored.
    list.GetHost().applicationState = [] { return 1; };
    TL_CellCommands::AddRemovePage(list, true);
    EXPECT_EQ(Exposures(a, 3), "AB..");
}

}  // namespace layer_list_edits_tests
