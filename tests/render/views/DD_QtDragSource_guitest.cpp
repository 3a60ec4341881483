// The Qt drag source: real toolkit drags on the display, one cancelled by the user and one
// dropped on another window.
#include "render/views/DD_QtDragSource.h"

#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"
#include "commands/DD_DragSource.h"
#include "scene/DS_PasteOptions.h"

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace qt_drag_source_test {

using DragFlags = std::array<bool, 3>;  // copy, move, link

DD_DragObject EmptyLevelsDrag() {
    DD_RegisterDragTypes();
    return DD_DragObject(std::make_unique<DD_DragLevelList>(u"dragged", 4), std::make_unique<DD_DragLevelDescriptorList>(),
                         std::make_unique<DD_DragBmpList>());
}

DS_PasteOptions WithFlags(DragFlags flags) {
    DS_PasteOptions options;
    options.selectionFlags = flags;
    return options;
}

// A real drag on the display, ended by Escape as the user would: no action is reported.
TEST(DD_QtDragSource, ADragTheUserCancelsReportsNoAction) {
    QWidget widget;
    widget.resize(120, 80);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.activateWindow();
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    DD_QtDragSource native(&widget);
    DD_DragSource source(&native);
    int escapes = 0;
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        ++escapes;
        QTest::keyClick(&widget, Qt::Key_Escape);
    });
    escape.start(100);
    DS_PasteOptions result;
    EXPECT_TRUE(source.StartDrag(result, WithFlags({true, true, false}), EmptyLevelsDrag()));
    escape.stop();
    EXPECT_GE(escapes, 1);
    EXPECT_FALSE(result.IsTargetSet());
}

// Takes drops of the drag payload with the action it is set to perform.
class DropTarget : public QWidget {
public:
    explicit DropTarget(Qt::DropAction performs) : m_performs(performs) { setAcceptDrops(true); }
    int drops = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasFormat(DD_GetDragMimeType())) event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        event->setDropAction(m_performs);
        event->accept();
    }
    void dropEvent(QDropEvent* event) override {
        ++drops;
        event->setDropAction(m_performs);
        event->accept();
    }

private:
    Qt::DropAction m_performs;
};

// A real drag on the display from one window onto another that copies: the copy flag is set.
TEST(DD_QtDragSource, ADragDroppedOnAWindowReportsTheActionItTook) {
    QWidget origin;
    origin.setGeometry(20, 20, 120, 80);
    DropTarget target(Qt::CopyAction);
    target.setGeometry(300, 20, 160, 120);
    origin.show();
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&origin));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    QTest::mousePress(origin.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    DD_QtDragSource native(&origin);
    DD_DragSource source(&native);
    int step = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        const QPoint inside = target.mapToGlobal(QPoint(80, 60)) - origin.mapToGlobal(QPoint(0, 0));
        if (step < 4) QTest::mouseMove(origin.windowHandle(), inside + QPoint(step, step));
        else if (step == 4) QTest::mouseRelease(origin.windowHandle(), Qt::LeftButton, Qt::NoModifier, inside);
        else QTest::keyClick(&origin, Qt::Key_Escape);  // never left hanging
        ++step;
    });
    driver.start(100);
    DS_PasteOptions result;
    EXPECT_TRUE(source.StartDrag(result, WithFlags({true, true, false}), EmptyLevelsDrag()));
    driver.stop();
    EXPECT_EQ(target.drops, 1);
    EXPECT_EQ(result.selectionFlags, (DragFlags{true, false, false}));
}

}  // namespace qt_drag_source_test
