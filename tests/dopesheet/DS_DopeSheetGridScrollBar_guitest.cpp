// The grid's scroll bar: a scroll repaints only the slider's old and new places, and what the
// window shows after such scrolls is what a repaint of the whole bar shows; the grid itself
// repaints only the column a scroll uncovers.
#include "tests/dopesheet/GridTestSupport.h"

#include "dopesheet/DS_DopeSheetGridScrollBar.h"

#include <QtCore/QEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The areas of the paint events a widget receives.
class GridScrollBarPaintLog : public QObject {
public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
    std::vector<QRect> rects;
};

// The bar as the window shows it.
QImage ShownGridScrollBar(const QScrollBar& bar) {
    QApplication::processEvents();
    const QWidget* window = bar.window();
    const QRect area(bar.mapTo(window, QPoint(0, 0)), bar.size());
    return window->screen()
        ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST_F(DopeSheetGridTest, AScrollRepaintsTheSliderOnlyAndShowsWhatAWholeRepaintShows) {
    AddSquareLevel(*scene, red, 10.0, 3);
    DS_DopeSheetGrid& g = MakeGrid(800);
    g.resize(900, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    auto* bar = dynamic_cast<DS_DopeSheetGridScrollBar*>(g.horizontalScrollBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 100);
    QApplication::processEvents();

    GridScrollBarPaintLog paints;
    bar->installEventFilter(&paints);
    const int top = bar->maximum();
    const int values[] = {1, 0, 1, 2, 3, 40, top / 2, top - 1, top, top - 1, 0};
    int previous = bar->value();
    for (const int value : values) {
        paints.rects.clear();
        bar->setValue(value);
        const QImage partial = ShownGridScrollBar(*bar);
        if (std::abs(value - previous) == 1) {
            for (const QRect& rect : paints.rects) {
                EXPECT_LT(rect.width(), bar->width() / 4) << value;  // the slider's move, not the bar
            }
        }
        previous = value;
        bar->repaint();
        EXPECT_EQ(partial, ShownGridScrollBar(*bar)) << "value " << value;
    }
    bar->removeEventFilter(&paints);
}

TEST_F(DopeSheetGridTest, TheScrollBarStillScrollsTheGridAndReportsTheMove) {
    AddSquareLevel(*scene, red, 10.0, 3);
    DS_DopeSheetGrid& g = MakeGrid(200);
    g.resize(600, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    log.events.clear();
    g.horizontalScrollBar()->setValue(5);
    EXPECT_EQ(g.columnAt(0), 5);
    EXPECT_FALSE(log.OfKind(DS_GridEventKind::ContentsMoving).empty());
    QApplication::processEvents();
    GridScrollBarPaintLog paints;  // the grid's own repaint: the uncovered column only
    g.viewport()->installEventFilter(&paints);
    g.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(g.columnAt(0), 6);
    QApplication::processEvents();
    g.viewport()->removeEventFilter(&paints);
    ASSERT_FALSE(paints.rects.empty());
    for (const QRect& rect : paints.rects) EXPECT_LE(rect.width(), g.columnWidth(6));
}

}  // namespace
