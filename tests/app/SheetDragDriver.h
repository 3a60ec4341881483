#pragma once
#include "tests/app/AppFirstRunSupport.h"

#include "dopesheet/DS_DopeSheetViewImpl.h"

#include <QtCore/QPoint>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <functional>

// How a drag on the exposure sheet ends: let go where the pointer is, or Escape pressed there.
enum class SheetDragEnd { Release, Escape };

// What a drag on the sheet did: whether the sheet's own drag ran, and whether it was over in
// time.
struct SheetDrag {
    bool started = false;
    bool ended = false;
};

// A drag on the exposure sheet as a hand makes it, in the main window's coordinates (the
// window has a native window): pressed at `start` and moved past the drag distance, then in
// six steps, one every 60 ms, to `target`, where it ends as `end` says; Escape afterwards
// leaves no drag hanging. `atFirstStep` runs as the pointer sets off (a key held for the drag,
// say). Returns once the sheet's drag is over, or the wait for it has run out; with Escape the
// button is still down.
inline SheetDrag DragOnTheSheet(QMainWindow& mainWindow, const DS_DopeSheetViewImpl& sheet, QPoint start, QPoint target,
                                SheetDragEnd end, const std::function<void()>& atFirstStep = {}) {
    QWindow* window = mainWindow.windowHandle();
    SheetDrag drag;
    int step = 0;
    QTimer driver;
    constexpr int kSteps = 6;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        drag.started = drag.started || sheet.IsDragRunning();
        if (step == 0 && atFirstStep) atFirstStep();
        if (step < kSteps) {
            const QPoint at = start + (target - start) * (step + 1) / kSteps;
            QCursor::setPos(mainWindow.mapToGlobal(at));
            QTest::mouseMove(window, at);
        } else if (step == kSteps) {
            QTest::mouseMove(window, target);
        } else if (step == kSteps + 1) {
            if (end == SheetDragEnd::Release) QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, target);
            else QTest::keyClick(window, Qt::Key_Escape);
        } else if (sheet.IsDragRunning()) {
            QTest::keyClick(window, Qt::Key_Escape);  // never left hanging
        }
        ++step;
    });
    // The grid starts its drag where the pointer is: the pointer goes there as a hand would.
    QCursor::setPos(mainWindow.mapToGlobal(start));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    driver.start(60);
    QTest::mouseMove(window, start + QPoint(3, 0));
    QTest::mouseMove(window, start + QPoint(QApplication::startDragDistance() + 6, 0));
    drag.ended = RunUntilLong([&] { return step > kSteps + 2 && !sheet.IsDragRunning(); });
    driver.stop();
    return drag;
}
