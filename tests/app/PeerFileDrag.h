#pragma once
#include "tests/app/XTestPointer.h"

#include "dopesheet/DS_DopeSheetGrid.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The second program (the test program's PV_URI_DRAG_PEER) drags the files as a
// "text/uri-list" onto the exposure grid's cell at (frame, row), carried by the display's own
// pointer; its answer: "dropped" or "refused", else what went wrong. `released` starts as the
// pointer's button is let go over the cell.
inline std::string DragFilesFromPeer(XTestPointer& pointer, DS_DopeSheetGrid& grid,
                                     const std::vector<std::filesystem::path>& files, int frame, int row,
                                     QElapsedTimer* released = nullptr,
                                     const std::function<void()>& chosen = {}) {
    grid.scrollTo(grid.model()->index(row, frame));
    QApplication::processEvents();
    const QRect cell = grid.CellGeometryAt(frame, row);
    // A cell the grid does not show has no place on the display to drop on.
    if (!cell.isValid()) return "cell not shown: " + std::to_string(grid.GetFrameCount()) + " frames";
    const QPoint target = grid.viewport()->mapToGlobal(cell.center());
    // The user clicks the cell first: the sheet keeps its current cell in view, so a cell only
    // scrolled to would leave the view again when the sheet next shows the current cell.
    const QModelIndex cellChosen = grid.model()->index(row, frame);
    pointer.MoveTo(target.x(), target.y());
    pointer.Press();
    pointer.Release();
    if (!QTest::qWaitFor([&] { return grid.currentIndex() == cellChosen; }, 10000)) return "the cell could not be chosen";
    if (chosen) chosen();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint source(screen.right() - 120, screen.bottom() - 120);
    QStringList arguments{QString::number(source.x()), QString::number(source.y())};
    for (const auto& file : files) arguments << QString::fromStdString(file.string());
    QProcess peer;
    peer.start(QStringLiteral(PV_URI_DRAG_PEER), arguments);
    if (!peer.waitForStarted(5000)) return "peer did not start";
    QByteArray said;
    if (!QTest::qWaitFor(
            [&] {
                said += peer.readAllStandardOutput();
                return said.contains("ready");
            },
            10000))
        return "peer never showed";
    const QPoint grab = source + QPoint(40, 40);
    pointer.MoveTo(grab.x(), grab.y());
    QTest::qWait(100);
    pointer.Press();
    QTest::qWait(150);
    constexpr int kSteps = 16;
    for (int i = 1; i <= kSteps; ++i) {
        const QPoint at = grab + (target - grab) * i / kSteps;
        pointer.MoveTo(at.x(), at.y());
        QTest::qWait(40);
    }
    pointer.MoveTo(target.x() + 1, target.y());
    QTest::qWait(200);
    if (released != nullptr) released->start();
    pointer.Release();
    const bool ended = QTest::qWaitFor(
        [&] {
            said += peer.readAllStandardOutput();
            return said.contains("dropped") || said.contains("refused");
        },
        20000);
    if (!ended) {
        peer.kill();
        peer.waitForFinished(2000);
        return "no answer: " + said.toStdString();
    }
    (void)peer.waitForFinished(5000);
    QApplication::processEvents();
    return said.contains("dropped") ? "dropped" : "refused";
}
