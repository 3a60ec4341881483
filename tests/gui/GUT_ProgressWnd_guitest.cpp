/*
 * Tests drive a progress window through range, start, step, cancel and finish, then read its state
 * back from the Qt dialog side. Values go in on the caller's scale and come out as offsets from
 * the range start, with -1 standing for a window that is not running. The cancel and minimise
 * tests send Qt events or state changes instead of calling handlers directly.
 */
#include "gui/GUT_ProgressWnd.h"

#include <QtTest/QTest>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(GUT_ProgressWnd, ValuesAreShownFromTheStartOfTheRange) {
    GUT_ProgressWnd progress;
    EXPECT_EQ(progress.value(), -1);
    EXPECT_FALSE(progress.isVisible());
    UT_Progress& report = progress;
    report.SetRange(100, 200, 5);
    // The dialog's own range runs from 0 to the length of the given one, 200 - 100 = 100, so value
    // 150 reads as 50 and one step of 5 brings it to 55.
    EXPECT_EQ(progress.maximum(), 100);
    EXPECT_EQ(progress.GetRangeStart(), 100);
    EXPECT_EQ(progress.GetRangeEnd(), 200);
    EXPECT_EQ(progress.GetStep(), 5);
    report.Start();
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.value(), 0);
    report.SetValue(150);
    EXPECT_EQ(progress.value(), 50);
    report.Step();
    EXPECT_EQ(progress.value(), 55);
    report.Start();  // a started window keeps its value
    EXPECT_EQ(progress.value(), 55);
    report.SetText(u"Reading frames");
    report.SetTitle(u"Import");
    EXPECT_EQ(progress.labelText(), QStringLiteral("Reading frames"));
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Import"));
    progress.Finish();
    EXPECT_EQ(progress.value(), -1);
    EXPECT_FALSE(progress.isVisible());
}

TEST(GUT_ProgressWnd, EscapeAndTheCloseButtonCancelOnlyWhileThereIsACancelButton) {
    // The four runs pair both ways of closing with and without the button; without it the window
    // must stay open and uncancelled.
    for (const bool removed : {false, true}) {
        for (const bool byEscape : {false, true}) {
            GUT_ProgressWnd progress;
            progress.SetRange(0, 10, 1);
            if (removed) progress.RemoveCancelButton();
            progress.Start();
            if (byEscape) QTest::keyClick(&progress, Qt::Key_Escape);
            else progress.close();
            EXPECT_EQ(progress.WasCanceled(), !removed) << removed << byEscape;
            EXPECT_EQ(progress.isVisible(), removed) << removed << byEscape;
            EXPECT_EQ(progress.findChild<QPushButton*>() == nullptr, removed);
        }
    }
}

TEST(GUT_ProgressWnd, MinimisingTakesTheMainWindowAlongAndRestoringGivesItsStateBack) {
    QMainWindow mainWindow;
    mainWindow.setWindowState(Qt::WindowMaximized);
    GUT_ProgressWnd progress;
    // Nothing here hands the main window to the progress window, which has to find it by itself.
    progress.Start();
    progress.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(mainWindow.windowState(), Qt::WindowMinimized);
    progress.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(mainWindow.windowState(), Qt::WindowMaximized);
}

TEST(GUT_ProgressWnd, TheSizeHintLeavesRoomForLongerLabels) {
    GUT_ProgressWnd progress;
    const QProgressDialog plain;
    EXPECT_EQ(progress.sizeHint().width(), plain.sizeHint().width() + 64);
}

}  // namespace
