// The dope sheet's cell and exposure edits over a live project: what each does to the cells,
// that each is one undo step under its label and undoes exactly, and the dialogs they ask.
#include "tests/dopesheet/DopeSheetCellEditSupport.h"

#include "commands/DC_DopeClipboard.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "gui/UI_OKCancelButtons.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_FormatString.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

namespace {

// Used as the last act of a dialog answer, after the fields are set, because the click closes the
// dialog. A dialog without the button pair is left as it is.
void clickOk(QWidget* dialog) {
    if (auto* buttons = dialog->findChild<UI_OKCancelButtons*>()) buttons->GetOKButton()->click();
}

// Passed as a whole answer where a test wants the dialog dismissed with its fields untouched.
void clickCancel(QWidget* dialog) {
    if (auto* buttons = dialog->findChild<UI_OKCancelButtons*>()) buttons->GetCancelButton()->click();
}

}  // namespace

// Tests build levels, make the view, select a range and run a command, then compare rows as text.
// In that text each frame is a drawing name or "-" followed by a space, so "1 - - 2 3 " is five
// frames. Select takes first frame, first row, last frame, last row and, optionally, the current
// frame.
class CellEditingTest : public DopeSheetCellEditTest {
protected:
    // Runs the edit, checks it left one step under the label, undoes it and checks the
    // levels are back as they were, then redoes it.
    void ExpectOneStep(const std::vector<AS_DrawingLevelObj*>& levels, const char* label,
                       const std::function<void()>& edit) {
        // Every level passed in is compared, so a command that works on several rows should be
        // given all of them; a row left out would not be checked.
        std::vector<std::string> before;
        for (const AS_DrawingLevelObj* level : levels) before.push_back(Cells(*level));
        const std::size_t steps = History().GetUndoCount();
        edit();
        // Fatal, because the Undo below would otherwise take back some earlier step. It ends just
        // this helper, not the calling test.
        ASSERT_EQ(History().GetUndoCount(), steps + 1) << label;
        EXPECT_EQ(History().GetUndoLabel(), Label(label));
        std::vector<std::string> after;
        for (const AS_DrawingLevelObj* level : levels) after.push_back(Cells(*level));
        ASSERT_TRUE(History().Undo());
        for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(Cells(*levels[i]), before[i]) << label;
        // The edit is left redone, so callers can check its result afterwards, and that result has
        // then also survived an undo and a redo.
        ASSERT_TRUE(History().Redo());
        for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(Cells(*levels[i]), after[i]) << label;
    }
};

TEST_F(CellEditingTest, InsertWithSeveralRowsPutsAsManyEmptyCellsAsFramesIntoEveryRowWithoutADialog) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3);
    AS_VectorGraphicLevelObj* b = AddNamedLevel(u"B", 3);
    MakeView();
    // Frames 1 to 2 in rows 0 to 1: each row gets two empty cells at frame 1, and drawings 2 and 3
    // move from frames 1 and 2 to 3 and 4.
    Select(1, 0, 2, 1);
    ExpectOneStep({a, b}, "IDS_ADD_EMPTY_CELL", [&] { view->OnInsertCells(); });
    EXPECT_EQ(Cells(*a), "1 - - 2 3 ");
    EXPECT_EQ(Cells(*b), "1 - - 2 3 ");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CellEditingTest, BlankFrameInsertsExactlyOneCellAndNamedCellsEachGetANewDrawing) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3);
    MakeView();
    // Two frames are selected on purpose: the blank frame command still inserts one cell, where
    // the insert command would put in two.
    Select(1, 0, 2, 0);
    ExpectOneStep({a}, "IDS_ADD_EMPTY_CELL", [&] { view->OnInsertBlankFrame(); });
    EXPECT_EQ(Cells(*a), "1 - 2 3 ");

    // Selected anew, so that the next edit does not depend on what the insertion left selected.
    Select(1, 0, 2, 0);
    const std::size_t drawings = std::distance(a->DrawingsBegin(), a->DrawingsEnd());
    ExpectOneStep({a}, "IDS_CREATE_NAMED_CELL",
                  [&] { Impl().AddNamedCells(DS_DopeSheetViewImpl::InsertOptions(), 2, true); });
    // Exactly two more even after the undo and redo inside ExpectOneStep, so the redo does not
    // create the drawings a second time.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(a->DrawingsBegin(), a->DrawingsEnd())), drawings + 2);
    EXPECT_NE(a->GetDrawingIdAtFrame(1), a->GetDrawingIdAtFrame(2));
    EXPECT_GE(a->GetDrawingIdAtFrame(1), 0);
    EXPECT_EQ(a->GetExposureCount(), 6);
}

TEST_F(CellEditingTest, SetExposureTwoOverTwelveDrawingsGivesTwentyFourFramesAndCancelStillMovesTheCurrentCell) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 12);
    MakeView();
    // The current frame is 5, inside the range, yet the edit has to cover the whole range from
    // frame 0.
    Select(0, 0, 11, 0, 5);
    ExpectOneStep({a}, "IDS_CHANGE_EXPOSURE", [&] { view->OnSetExposureTo2(); });
    EXPECT_EQ(a->GetLastExposedFrame(), 23);
    // Names of one digit take two characters a frame, so 12 characters are the first six frames;
    // drawings 10 to 12 would break that count.
    EXPECT_EQ(Cells(*a).substr(0, 12), "1 1 2 2 3 3 ");

    // The current frame starts at 6, the end of the range. Opening the dialog moves it to the
    // first selected frame, 4, and cancelling does not move it back, though no step is recorded.
    Select(4, 0, 6, 0, 6);
    // Armed before the command, which does not return until its dialog has been answered.
    AnswerNextDialog(clickCancel);
    const std::size_t steps = History().GetUndoCount();
    view->OnSetExposure();
    EXPECT_EQ(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame(), 4);
    EXPECT_EQ(History().GetUndoCount(), steps);

    // One frame of the run "1 1" is selected, but the whole run takes the new length: four frames
    // of drawing 1, then drawing 2 from frame 4.
    Select(0, 0, 0, 0);
    AnswerNextDialog([](QWidget* dialog) {
        dialog->findChild<QSpinBox*>(QStringLiteral("m_framesEdit"))->setValue(4);
        clickOk(dialog);
    });
    ExpectOneStep({a}, "IDS_CHANGE_EXPOSURE", [&] { view->OnSetExposure(); });
    EXPECT_EQ(Cells(*a).substr(0, 10), "1 1 1 1 2 ");
}

TEST_F(CellEditingTest, AddAndRemoveExposureChangeTheRunByOneFrameAndAOneFrameRunStays) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3);
    MakeView();
    Select(1, 0, 1, 0);
    const std::size_t steps = History().GetUndoCount();
    // Drawing 2 is held for a single frame; removing it would lose the drawing, so the command
    // does nothing and leaves no step.
    view->OnRemoveExposure();
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(Cells(*a), "1 2 3 ");
    ExpectOneStep({a}, "IDS_ADD_EXPOSURE", [&] { view->OnAddExposure(); });
    EXPECT_EQ(Cells(*a), "1 2 2 3 ");
    // The second frame of the run "2 2" is selected, so the command has to work on the run and not
    // just from its first frame.
    Select(2, 0, 2, 0);
    ExpectOneStep({a}, "IDS_REMOVE_EXPOSURE", [&] { view->OnRemoveExposure(); });
    EXPECT_EQ(Cells(*a), "1 2 3 ");
}

TEST_F(CellEditingTest, ACycleOfTwoRepeatsTheSelectionRightAfterIt) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3);
    MakeView();
    Select(0, 0, 1, 0);
    // The count includes the selection itself: a cycle of 2 over "1 2" adds one copy, and drawing
    // 3 moves from frame 2 to frame 4.
    ExpectOneStep({a}, "IDS_DS_CREATE_CYCLE", [&] { Impl().CreateCycle(2); });
    EXPECT_EQ(Cells(*a), "1 2 1 2 3 ");
}

TEST_F(CellEditingTest, ExtendingFromAnEmptySelectionStretchesTheLastExposureBeforeIt) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 2);
    a->ClearCells(1, true, 5);  // frames 1..5 empty, drawing 2 moves to 6
    MakeView();
    ASSERT_EQ(Cells(*a), "1 - - - - - 2 ");
    Select(4, 0, 4, 0);
    EXPECT_TRUE(Impl().CanExtendExposure());
    // An empty selected cell already tells where the run should end, so no dialog is needed; an
    // exposed one asks, as a later test shows.
    EXPECT_FALSE(Impl().ExtendExposureAsks());
    ExpectOneStep({a}, "IDS_CHANGE_EXPOSURE", [&] { view->OnExtendExposure(); });
    // The run is stretched to end at the selected frame; the cells after it move on.
    EXPECT_EQ(Cells(*a), "1 1 1 1 1 - - - - - 2 ");
}

TEST_F(CellEditingTest, ExtendingWithNothingExposedDownToFrameZeroDoesNothing) {
    auto level = AS_VectorGraphicLevelObj::Create(u"Late", scene->NewLevelId());
    AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(u"1");
    level->SetCells(drawing->GetId(), 0, 6);
    // With false the frames are emptied in place and the cells after them stay where they are;
    // with true, as in the test above, they are pushed along.
    level->ClearCells(0, false, 4);  // frames 0..3 empty
    AS_VectorGraphicLevelObj* a = level.get();
    (void)scene->AddLevel(std::move(level));
    MakeView();
    const std::string before = Cells(*a);
    Select(2, 0, 2, 0);
    EXPECT_FALSE(Impl().CanExtendExposure());
    // Called although the query said no: the command has to hold back by itself and not rely on a
    // disabled menu item.
    view->OnExtendExposure();
    EXPECT_EQ(Cells(*a), before);
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(CellEditingTest, DraggingARunOfTwoToFrameFourMakesItFiveFramesLongAndMovesTheLaterCells) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3, 2);  // 1 1 2 2 3 3
    MakeView();
    Select(0, 0, 0, 0);
    ExpectOneStep({a}, "IDS_CHANGE_EXPOSURE", [&] {
        // The event is built by hand in place of a mouse drag. The end frame is included, so start
        // 0 and frame 4 make five frames; the run gains three and drawing 2 moves from frame 2 to
        // frame 5.
        DS_StrivelGridUpdateData drag;
        drag.kind = DS_GridEventKind::ExposureDragged;
        drag.exposureLevel = {3, 0};
        drag.startFrame = 0;
        drag.frame = 4;
        Impl().OnGridEvent(drag);
    });
    EXPECT_EQ(Cells(*a), "1 1 1 1 1 2 2 3 3 ");
}

TEST_F(CellEditingTest, RelabellingIgnoresAnEmptyNameAndExposesANewDrawingInAnEmptyCell) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 2);
    a->ClearCells(1, true, 1);  // 1 - 2
    MakeView();
    Select(0, 0, 0, 0);
    Impl().RelabelCell(UT_String(), false);
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(Cells(*a), "1 - 2 ");

    Select(1, 0, 1, 0);
    // The drawing takes over the empty cell without pushing others along: "1 - 2" becomes "1 7 2".
    ExpectOneStep({a}, "IDS_DS_CHANGE_CELL_LABEL", [&] { Impl().RelabelCell(u"7", false); });
    EXPECT_EQ(Cells(*a), "1 7 2 ");
    EXPECT_NE(a->FindDrawingByName(u"7"), nullptr);
}

TEST_F(CellEditingTest, RenamingADrawingToAnotherDrawingsNameWarnsAndChangesNothing) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 2);
    MakeView();
    Select(0, 0, 0, 0);
    // The name 2 already belongs to the drawing at frame 1. The refusal is seen in three places:
    // one message, the same cells and an empty history.
    AnswerNextDialog([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("m_nameEdit"))->setText(QStringLiteral("2"));
        clickOk(dialog);
    });
    view->OnDopeSheetRenameCell();
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_EQ(messages.texts[0], UT_FormatWString(Label("IDS_CONTAIN_DRAWING"), UT_String(u"1")));
    EXPECT_EQ(Cells(*a), "1 2 ");
    EXPECT_TRUE(History().IsUndoEmpty());

    // A free name goes through. The cell still exposes the same drawing, and the row text changes
    // because it shows names.
    AnswerNextDialog([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("m_nameEdit"))->setText(QStringLiteral("Start"));
        clickOk(dialog);
    });
    view->OnDopeSheetRenameCell();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_RENAME_DRAWING"));
    EXPECT_EQ(Cells(*a), "Start 2 ");
}

TEST_F(CellEditingTest, CopyRecordsNothingCutIsOneStepAndTheCopiedCellsPaste) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3);
    MakeView();
    Select(0, 0, 1, 0);
    view->copy();
    EXPECT_TRUE(History().IsUndoEmpty());
    ASSERT_TRUE(DC_IsDopeClipboardDataAvailable());

    // The paste starts at frame 2, right after the copied cells, and the three frames compared
    // read 1, 2 and the pasted 1. It is the first step in the history because copying left none.
    Select(2, 0, 2, 0);
    EXPECT_TRUE(Impl().PasteCells());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(Cells(*a).substr(0, 6), "1 2 1 ");

    Select(0, 0, 0, 0);
    ExpectOneStep({a}, "IDS_EDIT_CUT", [&] { view->cut(); });
}

TEST_F(CellEditingTest, PasteOptionsNameTheCopyTargetAndLeaveDrawingsAlone) {
    // The option makers are static, so neither a level nor a view is needed. Paste and insert
    // differ in pasteMode, 2 against 1; the insert set is the one given to AddNamedCells above.
    const DS_PasteOptions options = DS_DopeSheetViewImpl::PasteCellOptions();
    EXPECT_TRUE(options.IsTargetSet());
    EXPECT_TRUE(options.selectionFlags[0]);
    EXPECT_EQ(options.pasteMode, 2);
    EXPECT_EQ(options.drawingMode, 2);
    const DS_PasteOptions insert = DS_DopeSheetViewImpl::InsertOptions();
    EXPECT_EQ(insert.pasteMode, 1);
    EXPECT_EQ(insert.subMode, 0);
}

TEST_F(CellEditingTest, ASingleCellAsksForTheCountAndInAllElementsInsertsEmptyFramesInEveryRow) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3);
    AS_VectorGraphicLevelObj* b = AddNamedLevel(u"B", 3);
    MakeView();
    Select(1, 0, 1, 0);
    AnswerNextDialog([](QWidget* dialog) {
        // Looked at while the all-elements box is still off, the state in which named cells are on
        // offer.
        EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("m_namedCheckBox"))->isEnabled());
        dialog->findChild<QCheckBox*>(QStringLiteral("m_inAllElementsCheckBox"))->setChecked(true);
        dialog->findChild<QSpinBox*>(QStringLiteral("m_numberEdit"))->setValue(2);
        clickOk(dialog);
    });
    // Just row 0 is selected, yet both rows get two empty cells, and both changes make up a single
    // step.
    ExpectOneStep({a, b}, "IDS_ADD_EMPTY_CELL", [&] { view->OnInsertCells(); });
    EXPECT_EQ(Cells(*a), "1 - - 2 3 ");
    EXPECT_EQ(Cells(*b), "1 - - 2 3 ");
}

TEST_F(CellEditingTest, ExtendingASingleExposedCellAsksForTheLastFrame) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3);
    MakeView();
    Select(1, 0, 1, 0);
    EXPECT_TRUE(Impl().ExtendExposureAsks());
    GUT_CmdUI ui;
    // The handler both enables the item and swaps its text for the variant used when the command
    // is going to ask.
    view->OnUpdateExtendExposure(&ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, Label("IDS_EXTEND_EXPOSURE_MORE_DATA"));
    AnswerNextDialog([](QWidget* dialog) {
        auto* frame = dialog->findChild<QSpinBox*>(QStringLiteral("m_frameEdit"));
        EXPECT_EQ(frame->value(), 2);  // the selected frame, counted from 1
        // Also counted from 1, so 4 means frame index 3: drawing 2 then covers indexes 1 to 3,
        // three frames, and drawing 3 moves to index 4.
        frame->setValue(4);
        clickOk(dialog);
    });
    ExpectOneStep({a}, "IDS_CHANGE_EXPOSURE", [&] { view->OnExtendExposure(); });
    EXPECT_EQ(Cells(*a), "1 2 2 2 3 ");
}

TEST_F(CellEditingTest, EditCellIsOffOnEveryCellForTheReadOnlyGridAndChangesNothing) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3);
    MakeView();
    ASSERT_NE(Impl().GetGrid(), nullptr);
    for (const int frame : {0, 2, 5}) {  // exposed cells and an empty one
        Select(frame, 0, frame, 0);
        GUT_CmdUI ui;
        // Starts out enabled, so a handler that did nothing would fail the check.
        ui.enabled = true;
        view->OnUpdateEditCell(&ui);
        EXPECT_FALSE(ui.enabled) << frame;
    }
    const std::size_t steps = History().GetUndoCount();
    // Running the command directly must not open an editor either; an open one would be a line
    // edit among the grid's children.
    view->OnEditCell();
    EXPECT_TRUE(Impl().GetGrid()->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(Cells(*a), "1 2 3 ");
}
