// A new user's first session, on the real widgets: draw a stroke with the brush in the drawing
// view, see it in the camera view, save the project through the save dialog and quit; the next
// run opens it again from File › Recent Files and finds the same stroke. PV_SCREENSHOT_DIR
// keeps the pictures of each step.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/Jyx_RecentFileList.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasImplementation.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/PR_PrefsGUI.h"
#include "platform/UT_CommandHistory.h"
#include "platform/PR_PrefsRend.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Adds nothing to AppRunTest; it only gives the test a suite name of its own.
class FirstWindow : public AppRunTest {};

// Runs the program twice, one after the other, each run in a block of its own. Only the path of
// the saved file and the box of the stroke are carried over in variables, so everything else the
// second run finds must have been stored by the first.
TEST_F(FirstWindow, AStrokeDrawnShowsInTheCameraIsSavedAndComesBackFromTheRecentFiles) {
    const std::filesystem::path target = world.Path() / "files" / "first.zvp";
    // Only the folder is made here, so that the file's existence after the save shows that the
    // save wrote it.
    std::filesystem::create_directories(target.parent_path());
    // Kept by value outside both blocks: the drawing it is read from belongs to the first run and
    // can't be asked again in the second.
    GR_BoundingBox strokeBox;
    {
        ProgramRun run;
        WqApplication& application = run.application;
        ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(application.GetMainWindow()));
        ASSERT_NE(application.GetViewHolder(JyxApplication::kCameraView)->host.data(), nullptr);
        // The cast gives null for a host of another class as well as for no host, so the assertion
        // below covers both before the canvas is taken from it.
        auto* drawingHost =
            qobject_cast<CScrollDrawView*>(application.GetViewHolder(JyxApplication::kDrawingView)->host.data());
        ASSERT_NE(drawingHost, nullptr);
        QWidget* canvas = drawingHost->GetCanvasWidget();
        application.GetMainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(application.GetMainWindow()));
        // An active window is not enough: the mouse events below are sent only once the drawing
        // view reports that it takes input.
        ASSERT_TRUE(RunUntilLong([&] { return application.GetViewHolder(JyxApplication::kDrawingView)->canvasView->IsInputEnabled(); }));

        // Must be taken before the stroke, as the picture that the camera view is compared with
        // afterwards.
        const QImage cameraBefore = Picture(application, JyxApplication::kCameraView);
        Keep(application.GetMainWindow()->grab().toImage(), "1-new-project.png");

        // The brush is the start tool: one drag is one stroke.
        const QPoint centre = canvas->rect().center();
        canvas->setFocus();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre - QPoint(50, 30));
        // Offsets from the centre run from (-38, -22) at step 1 to (46, 34) at step 8, so the
        // pointer moves down and to the right from the press at (-50, -30) to the release at (50,
        // 34).
        for (int step = 1; step <= 8; ++step) QTest::mouseMove(canvas, centre + QPoint(-50 + 12 * step, -30 + 8 * step));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(50, 34));
        GR_VectorDrawingObj* drawing = CurrentDrawing(application);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->GetLayerCount(), 1);
        strokeBox = drawing->GetBoundingBox();
        EXPECT_FALSE(strokeBox.IsEmpty());
        Keep(application.GetMainWindow()->grab().toImage(), "2-stroke-drawn.png");

        // The camera view shows the scene, the new stroke in it.
        EXPECT_GT(Differing(cameraBefore, Picture(application, JyxApplication::kCameraView)), 20);

        // Saved through the save dialog under a new name.
        AnswerTheSaveDialogWith(QString::fromStdString(target.string()));
        // The result comes straight back from this call, so the answer to its dialog has to be
        // arranged before it.
        EXPECT_TRUE(application.GetDocument()->saveAs());
        EXPECT_TRUE(std::filesystem::is_regular_file(target));
        EXPECT_FALSE(application.GetDocument()->GetAnimationSet()->IsModified());
        Keep(application.GetMainWindow()->grab().toImage(), "3-saved.png");
        application.OnQuit();
    }
    {
        ProgramRun run;
        WqApplication& application = run.application;
        ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(application.GetMainWindow()));
        ASSERT_NE(application.GetRecentFileList(), nullptr);
        // Fatal, because entry 0 is read next and an empty list has none.
        ASSERT_GE(application.GetRecentFileList()->GetCount(), 1);
        EXPECT_EQ(QString::fromStdU16String(application.GetRecentFileList()->GetAt(0)),
                  QString::fromStdString(target.string()));
        // A fatal failure inside a helper only leaves the helper; the macro makes it end the test
        // too.
        ASSERT_NO_FATAL_FAILURE(OpenTheFirstRecentFile(application));
        // A document has been there since the start, so waiting for one would not show that the
        // saved project is open; the wait is for a drawing instead.
        ASSERT_TRUE(RunUntilLong([&] { return CurrentDrawing(application) != nullptr; }));
        GR_VectorDrawingObj* drawing = CurrentDrawing(application);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->GetLayerCount(), 1);
        const GR_BoundingBox box = drawing->GetBoundingBox();
        // Equal to within a few units in the last place, so a file format that rounded the
        // coordinates to a few decimals would fail here.
        EXPECT_DOUBLE_EQ(box.GetXMin(), strokeBox.GetXMin());
        EXPECT_DOUBLE_EQ(box.GetYMin(), strokeBox.GetYMin());
        EXPECT_DOUBLE_EQ(box.GetXMax(), strokeBox.GetXMax());
        EXPECT_DOUBLE_EQ(box.GetYMax(), strokeBox.GetYMax());
        ASSERT_TRUE(RunUntilLong([&] {
            const CViewHolder* holder = application.GetViewHolder(JyxApplication::kCameraView);
            return holder != nullptr && holder->host != nullptr && holder->host->isVisible();
        }));
        // Lets the event loop run for a moment, so that pending paints can get into the picture.
        QTest::qWait(100);
        Keep(application.GetMainWindow()->grab().toImage(), "4-reopened.png");
        application.OnQuit();
    }
}

}  // namespace
