// Dragging cells out of the dope sheet and dropping on it: a drag is one undo step labelled by
// the action its drop took, nothing when cancelled, inside a caller's command group when one is
// open; a move within an element lands where the user pointed; a drop from elsewhere is its
// own step; drops leave the cameras alone. The toolkit's drag is stood in for by a script.
#include "tests/dopesheet/DopeSheetCellEditSupport.h"

#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "render/views/DD_QtDragSource.h"
#include "dopesheet/DS_ElementCommands.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "render/views/DD_DropReceiver.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_DopeSheetCellIterator.h"
#include "scene/PR_UserColorSettings.h"

#include "platform/UT_StringUtils.h"

#include <QtCore/QMimeData>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

namespace {

// The toolkit drag: runs the script with the drag's data and answers the action it returns.
class ScriptedDrag : public DD_QtDragSource {
public:
    using Script = std::function<Qt::DropAction(const QMimeData&)>;
    explicit ScriptedDrag(Script script) : DD_QtDragSource(nullptr), m_script(std::move(script)) {}
    // The data is owned by this call and destroyed when it returns, so a script must read what it
    // needs during the call and keep no reference to it.
    Qt::DropAction Exec(std::unique_ptr<QMimeData> data, Qt::DropActions /*offered*/,
                        Qt::DropAction /*preferred*/) override {
        return m_script(*data);
    }

private:
    Script m_script;
};

// Files dropped from outside: their command changes nothing but counts as a step.
class FileDrop : public DD_DropSource {
public:
    class Nothing : public UT_Command {
    public:
        // A command that is not null counts as success, which is what makes this drop a step in
        // the history although nothing in the scene changes.
        std::unique_ptr<UT_Command> Execute() override { return std::make_unique<Nothing>(); }
    };
    [[nodiscard]] Kind GetKind() const override { return Kind::ExternalFiles; }
    [[nodiscard]] std::string GetFileKindTags() const override { return "BMP"; }
    std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj* /*scene*/, const DS_PasteOptions& /*options*/) override {
        return std::make_unique<Nothing>();
    }
};

// Files whose drop takes nothing: the command builds but fails.
class RefusedFileDrop : public FileDrop {
public:
    // Kind and file tags are inherited from FileDrop, so the two sources differ only in the
    // outcome: a null from Execute means the command failed.
    class Refused : public UT_Command {
    public:
        std::unique_ptr<UT_Command> Execute() override { return nullptr; }
    };
    std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj* /*scene*/, const DS_PasteOptions& /*options*/) override {
        return std::make_unique<Refused>();
    }
};

// The cells of a selection dragged from another view.
class CellsFromElsewhere : public DD_DropSource {
public:
    explicit CellsFromElsewhere(const AS_CellIterator& cells) : m_cells(cells) {}
    [[nodiscard]] Kind GetKind() const override { return Kind::Levels; }
    // The cells are handed over as a drag object. BuildCommand below gives null, so a paste from
    // this source has to be made from that object.
    std::unique_ptr<DD_DragObject> TakeDragObject() override {
        return std::make_unique<DD_CellItrDragAdapter>(m_cells, DS_CellCopyOptions());
    }
    std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj* /*scene*/, const DS_PasteOptions& /*options*/) override {
        return nullptr;
    }

private:
    AS_DopeSheetCellIterator m_cells;
};

// Sets exactly one action flag on top of the insert mode: 0 is copy, 1 is move and 2 is link. An
// index beyond these would write outside the flags.
DS_PasteOptions DropOptions(std::size_t action, std::int32_t subMode) {
    DS_PasteOptions options(DS_PasteOptions::kInsert);
    options.selectionFlags[action] = true;
    options.subMode = subMode;
    return options;
}

}  // namespace

class DopeSheetDragTest : public DopeSheetCellEditTest {
protected:
    // The factory keeps its own copy of the script and builds a new drag per request, so one call
    // serves several drags. Whatever the script captured by reference must still exist when
    // StartCellDrag runs.
    void Script(ScriptedDrag::Script script) {
        Impl().SetDragSourceFactory(
            [script](QObject*) -> std::unique_ptr<DD_QtDragSource> { return std::make_unique<ScriptedDrag>(script); });
    }
    // Asks the composition order by level id, so the tests need not assume at which row a newly
    // added element ends up.
    [[nodiscard]] int Row(const AS_DopeSheetLevelObj& level) const {
        return scene->GetCompositionOrder()->GetViewPosition(3, level.GetId()).index;
    }
    // A step of another view, recorded into whatever group is open.
    void OtherViewEdit(int frame, int row) {
        // The same cell serves as first and last, so exactly one cell is removed. Its place is not
        // closed up: taking frame 0 from "1 2 3 4" leaves a gap in front of 2.
        const AS_CellRef cell(frame, 3, row);
        const AS_DopeSheetCellIterator at(AS_CellIterator(scene, scene->GetCompositionOrder(), cell, cell));
        DS_PasteOptions removal(DS_PasteOptions::kInsert);
        removal.subMode = 1;
        DC_RemoveCellsCommand command(&project, true, at, removal, scene->GetNumber(), -1);
        // An ASSERT in a helper ends only the helper, so a caller carries on after a failure here.
        // Inside a group the label given here is replaced by the group's own.
        ASSERT_TRUE(History().Execute(command, u"other view"));
    }
};

// The script plays the target of the drag: it edits element B while the drag runs and then reports
// an action. That action chooses the label of the one step which has to contain the edit.
TEST_F(DopeSheetDragTest, EachActionIsOneStepUnderItsLabelAndACancelledDragRecordsNothing) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 4);
    AS_VectorGraphicLevelObj* b = AddNamedLevel(u"B", 4);
    MakeView();
    struct Case {
        Qt::DropAction action;
        const char* label;  // null: nothing recorded
    };
    for (const Case& c : {Case{Qt::CopyAction, "IDS_DS_EDIT_COPY"}, Case{Qt::MoveAction, "IDS_DS_EDIT_MOVE"},
                          Case{Qt::LinkAction, "IDS_DS_EDIT_LINK"}, Case{Qt::IgnoreAction, nullptr}}) {
        // Taken anew in each round, although the undo at the end of a round should bring the count
        // back to the same value.
        const std::size_t before = History().GetUndoCount();
        Select(1, Row(*a), 2, Row(*a));
        Script([&](const QMimeData&) {
            if (c.action != Qt::IgnoreAction) OtherViewEdit(0, Row(*b));  // the drop elsewhere
            return c.action;
        });
        Impl().StartCellDrag();
        // Checked before the cancelled case branches off, because a group left open by a cancelled
        // drag would swallow the commands that follow.
        EXPECT_FALSE(History().IsGroupOpen());
        EXPECT_FALSE(Impl().IsDragRunning());
        if (c.label == nullptr) {
            EXPECT_EQ(History().GetUndoCount(), before);
            continue;
        }
        EXPECT_EQ(History().GetUndoCount(), before + 1) << c.label;
        EXPECT_EQ(History().GetUndoLabel(), Label(c.label));
        // Undoing puts B's first cell back, so the next action finds the same cells to remove.
        ASSERT_TRUE(History().Undo());
    }
    EXPECT_EQ(Cells(*a), "1 2 3 4 ");
    EXPECT_EQ(Cells(*b), "1 2 3 4 ");
    // If a label were just its key, the label checks above could pass without any real text behind
    // them.
    EXPECT_NE(Label("IDS_DS_EDIT_MOVE"), UT_WStringFromCString("IDS_DS_EDIT_MOVE"));
    EXPECT_NE(Label("IDS_DS_EDIT_LINK"), UT_WStringFromCString("IDS_DS_EDIT_LINK"));
}

// The caller's edit of frame 3 and the drag's edit of frame 0 must end up in one group. The drag
// may neither close that group nor put a step of its own beside it.
TEST_F(DopeSheetDragTest, AGroupTheCallerOpenedKeepsItsCommandsAndTakesTheDrag) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 4);
    AS_VectorGraphicLevelObj* b = AddNamedLevel(u"B", 4);
    MakeView();
    const std::size_t before = History().GetUndoCount();
    History().BeginGroup();
    OtherViewEdit(3, Row(*b));
    Select(0, Row(*a), 0, Row(*a));
    Script([&](const QMimeData&) {
        OtherViewEdit(0, Row(*b));
        return Qt::CopyAction;
    });
    Impl().StartCellDrag();
    // Still open after the drag: only the caller that began the group ends it, and so its label is
    // the caller's too.
    ASSERT_TRUE(History().IsGroupOpen());
    History().EndGroup(u"outer");
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    // Removing frame 3 shortens "1 2 3 4" to "1 2 3", and removing frame 0 then leaves a gap,
    // giving "- 2 3". A single undo has to reverse both.
    EXPECT_EQ(Cells(*b), "- 2 3 ");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Cells(*b), "1 2 3 4 ");
    EXPECT_EQ(Cells(*a), "1 2 3 4 ");
}

TEST_F(DopeSheetDragTest, AMoveToALaterFrameOfTheSameElementLandsWherePointed) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 5);
    MakeView();
    Select(1, 0, 1, 0);
    const std::size_t before = History().GetUndoCount();
    Script([&](const QMimeData& data) {
        // The source is rebuilt from the data the drag really offers, so this covers writing and
        // reading that data as well as the move.
        std::unique_ptr<DD_StreamDropSource> source = DD_StreamDropSource::FromMimeData(&data);
        if (source == nullptr) return Qt::IgnoreAction;
        EXPECT_EQ(source->GetLevelKindTags(), "VEC");
        // Pointing before drawing "5": the cell lands there once "2" has left its place.
        Impl().DropOnGrid(*source, DropOptions(1, DS_PasteOptions::kSubModeCloseUp), 0, 4);
        return Qt::MoveAction;
    });
    Impl().StartCellDrag();
    // Taking "2" out of "1 2 3 4 5" closes the row to "1 3 4 5", and "5" slides from frame 4 to
    // frame 3. The drop at frame 4 therefore has to insert at 3; inserting at 4 would put "2"
    // behind "5".
    EXPECT_EQ(Cells(*a), "1 3 4 2 5 ");
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_DS_EDIT_MOVE"));
    // The moved cell is the selection and the current cell.
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    EXPECT_EQ(cells.GetCurrentFrame(), 3);
    EXPECT_EQ(cells.GetSelection().FirstFrame(), 3);
    EXPECT_EQ(cells.GetSelection().LastFrame(), 3);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Cells(*a), "1 2 3 4 5 ");
}

// Leaving out just the first or just the last column is enough to make it a drag of cells. The
// script cancels each drag, so no case alters the element for the next.
TEST_F(DopeSheetDragTest, ASelectionOverEveryFrameColumnDragsTheWholeElement) {
    AddNamedLevel(u"A", 3);
    MakeView();
    Script([](const QMimeData&) { return Qt::IgnoreAction; });
    // The limit is the grid's column count, not the three cells the element holds.
    const int last = Impl().GetGrid()->GetFrameCount() - 1;
    struct Case {
        int first;
        int last;
        bool whole;
    };
    for (const Case& c : {Case{0, last, true}, Case{1, last, false}, Case{0, last - 1, false}}) {
        Select(c.first, 0, c.last, 0);
        Impl().StartCellDrag();
        EXPECT_EQ(Impl().GetDragCopyOptions().wholeElement, c.whole) << c.first << ".." << c.last;
    }
}

// No drag of this view is running, so DropOnGrid has to record the step itself and uses its own
// label, not one of the copy, move or link labels.
TEST_F(DopeSheetDragTest, CellsDroppedFromElsewhereAreOneStepUnderTheDropLabel) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 2);
    AS_VectorGraphicLevelObj* b = AddNamedLevel(u"B", 1);
    MakeView();
    const AS_CellRef first(0, 3, Row(*a));
    const AS_CellRef last(1, 3, Row(*a));
    CellsFromElsewhere source(AS_CellIterator(scene, scene->GetCompositionOrder(), first, last));
    // The selection is on B, so the dropped cells can come only from the source, which holds
    // frames 0 and 1 of A.
    Select(0, Row(*b), 0, Row(*b));
    const std::size_t before = History().GetUndoCount();
    Impl().DropOnGrid(source, DropOptions(0, 1), Row(*b), 1);
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_WStringFromCString(DS_DopeSheetViewImpl::kDropLabel));
    EXPECT_EQ(Cells(*b), "1 2 3 ");  // the pasted drawings take names of their own
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Cells(*b), "1 ");
}

TEST_F(DopeSheetDragTest, AFileDropLeavesTheCamerasAlone) {
    AddNamedLevel(u"A", 2);
    scene->EnsureDefaultCamera(640.0, 480.0);
    MakeView();
    // Set after the view is built and in a different shape, 4:1 instead of 4:3, so a drop that
    // fitted the camera again would change at least one of the sizes.
    scene->GetDefaultCamera()->SetSize(1000.0, 250.0);
    FileDrop files;
    Select(0, 0, 0, 0);
    Impl().DropOnGrid(files, DropOptions(0, 1), 0, 0);
    EXPECT_EQ(History().GetUndoLabel(), UT_WStringFromCString(DS_DopeSheetViewImpl::kDropLabel));
    EXPECT_EQ(scene->GetDefaultCamera()->GetWidth(), 1000.0);
    EXPECT_EQ(scene->GetDefaultCamera()->GetHeight(), 250.0);
}

// Recording a new step normally discards what could be redone. A drop whose command fails must
// therefore leave both counts as they were, and the redo must still work.
TEST_F(DopeSheetDragTest, AFileDropThatTakesNothingKeepsTheUndoAndRedoSteps) {
    AddNamedLevel(u"A", 2);
    MakeView();
    FileDrop files;
    Select(0, 0, 0, 0);
    Impl().DropOnGrid(files, DropOptions(0, 1), 0, 0);
    // Two drops and one undo leave something on both sides of the history, which the check of the
    // refused drop needs.
    Impl().DropOnGrid(files, DropOptions(0, 1), 0, 0);
    ASSERT_TRUE(History().Undo());
    const std::size_t undoCount = History().GetUndoCount();
    const std::size_t redoCount = History().GetRedoCount();
    ASSERT_GT(undoCount, 0u);
    ASSERT_EQ(redoCount, 1u);

    RefusedFileDrop refused;
    Impl().DropOnGrid(refused, DropOptions(0, 1), 0, 0);
    EXPECT_EQ(History().GetUndoCount(), undoCount);
    EXPECT_EQ(History().GetRedoCount(), redoCount);
    EXPECT_TRUE(History().Redo());
}

TEST_F(DopeSheetDragTest, SelectionRequestsBeforeTheLoopRunsMakeOneUpdateThatShowsTheCellWhenAnyAsked) {
    AddNamedLevel(u"A", 80);
    MakeView();
    view->resize(260, 200);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QScrollBar* across = Impl().GetGrid()->horizontalScrollBar();
    across->setValue(0);
    Select(70, 0, 70, 0);
    // The request that asks to show the cell stands between two that do not, so neither the first
    // nor the last may decide alone: one true among them is enough.
    view->RequestSelectionUpdate(false);
    view->RequestSelectionUpdate(true);
    view->RequestSelectionUpdate(false);
    EXPECT_TRUE(view->IsSelectionUpdatePending());
    // Waiting here runs the event loop, which is what lets the pending update happen.
    QTRY_VERIFY(!view->IsSelectionUpdatePending());
    EXPECT_GT(across->value(), 0);
    EXPECT_EQ(Impl().GetGrid()->currentIndex().column(), 70);
}

TEST_F(DopeSheetDragTest, DeepCopyDoesNothingAtTheFirstUserLevel) {
    AddNamedLevel(u"A", 3, 2);
    MakeView();
    Select(0, 0, 0, 0);
    int level = 1;
    // The function reads the local variable by reference, so assigning 2 to it later changes the
    // view's answer without installing a new function.
    view->SetUserLevelFunction([&level] { return level; });
    const std::size_t before = History().GetUndoCount();
    view->OnFrameDeepCopy();
    EXPECT_EQ(History().GetUndoCount(), before);
    level = 2;
    view->OnFrameDeepCopy();
    EXPECT_EQ(History().GetUndoCount(), before + 1);
}

TEST_F(DopeSheetDragTest, ANewPegTakesTheDefaultColourOfItsKind) {
    AddNamedLevel(u"A", 2);
    MakeView();
    Select(0, 0, 0, 0);
    PR_UserColorSettings& settings = *project.GetUserColorSettings();
    const AS_DopeSheetLevelObj& current = *AS_CellIteratorObservable::GetGlobal().GetCurrentLevel();
    // The current element gets a colour of its own first, so a new peg that copied it instead of
    // taking the default for its kind would be noticed.
    settings.SetElementColor(current, {60, 1, 2, 3});
    const std::int32_t before = scene->GetLevelCount();
    view->OnAddPegElement();
    ASSERT_EQ(scene->GetLevelCount(), before + 1);
    const AS_DopeSheetLevelObj* peg = nullptr;
    // The peg is found by its kind, so the test does not depend on where the command inserts it.
    for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i)
        if (scene->GetEntry(i).level->GetKind() == AS_DopeSheetLevelObj::kPeg) peg = scene->GetEntry(i).level.get();
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(settings.GetElementColor(*peg), PR_UserColorSettings::GetKindColor(*peg));
    EXPECT_EQ(settings.GetElementColor(*peg).width, DS_ElementCommands::kDefaultColorValue);
}
