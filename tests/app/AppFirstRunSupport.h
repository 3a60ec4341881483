#pragma once
#include "app/Jyx_RecentFileList.h"
#include "app/WqApplication.h"
#include "tests/app/AppTestSupport.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// Helpers of the tests that go through a whole run of the program on the real widgets.

// Runs the event loop until the condition holds or ten seconds pass (a whole run's steps take
// longer than a single command's); whether it held.
inline bool RunUntilLong(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }

// Keeps the picture under the name in the folder PV_SCREENSHOT_DIR names, when it is set.
inline void Keep(const QImage& picture, const char* name) {
    if (const char* folder = std::getenv("PV_SCREENSHOT_DIR")) {
        EXPECT_TRUE(picture.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name))));
    }
}

// The number of pixels in which the pictures differ; every pixel when their sizes do.
inline int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

// One run of the program in this process, with the usual command line.
struct ProgramRun {
    AppCommandLine commandLine;
    WqApplication application{commandLine.argc, commandLine.argv.data()};
};

// The run's project open and its main window shown on the display and active.
inline void WaitForTheActiveMainWindow(JyxApplication& application) {
    ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
    QMainWindow* window = application.GetMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// The first of the recent files opened from File > Recent Files, as the user opens the
// project saved last; the open document is another afterwards. `opening` starts as the item is
// chosen.
inline void OpenTheFirstRecentFile(JyxApplication& application, QElapsedTimer* opening = nullptr) {
    ASSERT_NE(application.GetRecentFileList(), nullptr);
    QMenu* recent = application.GetRecentFileList()->GetMenu();
    ASSERT_NE(recent, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(recent, "aboutToShow"));  // the submenu fills itself as it opens
    QAction* first = nullptr;
    for (QAction* action : recent->actions())
        if (first == nullptr && !action->isSeparator() && action->isEnabled()) first = action;
    ASSERT_NE(first, nullptr) << "the saved project is not among the recent files";
    const JyxDocument* untitled = application.GetDocument();
    if (opening != nullptr) opening->start();
    first->trigger();
    ASSERT_TRUE(
        RunUntilLong([&] { return application.GetDocument() != nullptr && application.GetDocument() != untitled; }));
}

// The vector drawing of the current cell, if any.
inline GR_VectorDrawingObj* CurrentDrawing(JyxApplication& application) {
    DT_DrawingToolManager* tools = application.GetDrawingToolManager();
    AS_DopeSheetDrawingObj* record = tools != nullptr ? tools->GetCurrentDrawing() : nullptr;
    return record != nullptr ? dynamic_cast<GR_VectorDrawingObj*>(record->GetDrawing()) : nullptr;
}

// Answers the next save dialog as a user does: puts the name into its field and presses Enter.
inline void AnswerTheSaveDialogWith(const QString& path) { AnswerTheFileDialogWith(path); }
