// The dope sheet window's enablers of its cell commands: locking follows the common lock state
// of the selected drawings, clearing wants unlocked drawings, a cell note wants a single cell
// with a drawing, removing an exposure a run longer than one frame.
#include "tests/dopesheet/DopeSheetCellEditSupport.h"

#include "scene/AS_DopeSheetDrawingObj.h"

#include "platform/GUT_CmdUI.h"

#include <gtest/gtest.h>

class DopeSheetWindowCommandsTest : public DopeSheetCellEditTest {
protected:
    struct Shown {
        bool enabled = false;
        UT_String text;
    };
    Shown Ask(void (CDopeSheetView::*enabler)(GUT_CmdUI*)) const {
        GUT_CmdUI ui;
        ui.Enable(false);
        (view.get()->*enabler)(&ui);
        return {ui.enabled, ui.text};
    }
};

TEST_F(DopeSheetWindowCommandsTest, LockingAndClearingFollowTheLockStateOfTheSelectedDrawings) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3);
    MakeView();
    Select(0, 0, 1, 0);
    EXPECT_TRUE(Ask(&CDopeSheetView::OnUpdateLockDrawing).enabled);
    EXPECT_EQ(Ask(&CDopeSheetView::OnUpdateLockDrawing).text, Label("IDS_DS_LOCK"));
    EXPECT_TRUE(Ask(&CDopeSheetView::OnUpdateDopeSheetEmptyCell).enabled);

    a->GetDrawingAtFrame(0)->SetLocked(true);  // one of two: no common state
    EXPECT_FALSE(Ask(&CDopeSheetView::OnUpdateLockDrawing).enabled);
    EXPECT_FALSE(Ask(&CDopeSheetView::OnUpdateDopeSheetEmptyCell).enabled);

    a->GetDrawingAtFrame(1)->SetLocked(true);
    EXPECT_TRUE(Ask(&CDopeSheetView::OnUpdateLockDrawing).enabled);
    EXPECT_EQ(Ask(&CDopeSheetView::OnUpdateLockDrawing).text, Label("IDS_DS_UNLOCK"));
    EXPECT_FALSE(Ask(&CDopeSheetView::OnUpdateDopeSheetEmptyCell).enabled);

    Select(5, 0, 6, 0);  // nothing exposed
    EXPECT_FALSE(Ask(&CDopeSheetView::OnUpdateLockDrawing).enabled);
}

TEST_F(DopeSheetWindowCommandsTest, ACellNoteWantsOneDrawingCellAndRemovingAnExposureALongerRun) {
    AddNamedLevel(u"A", 2, 2);  // "1" on frames 0-1, "2" on 2-3
    MakeView();
    Select(1, 0, 1, 0);
    const Shown note = Ask(&CDopeSheetView::OnUpdateInsertCellAnnotation);
    EXPECT_TRUE(note.enabled);
    EXPECT_EQ(note.text, Label("IDS_INSERT_CELL_ANNOT"));
    EXPECT_TRUE(Ask(&CDopeSheetView::OnUpdateRemoveExposure).enabled);
    Select(0, 0, 1, 0);
    EXPECT_FALSE(Ask(&CDopeSheetView::OnUpdateInsertCellAnnotation).enabled);
    Select(6, 0, 6, 0);
    EXPECT_FALSE(Ask(&CDopeSheetView::OnUpdateInsertCellAnnotation).enabled);
    EXPECT_FALSE(Ask(&CDopeSheetView::OnUpdateRemoveExposure).enabled);
}
