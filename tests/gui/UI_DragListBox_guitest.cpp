#include "gui/UI_DragListBox.h"

#include "gui/GUT_SpinBox.h"
#include "gui/UI_ColorLabel.h"
#include "gui/UI_WidgetFactory.h"

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kItemHeight = 16;

// A list whose drags are recorded instead of run.
class RecordingList : public UI_DragListBox {
public:
    explicit RecordingList(QWidget* parent = nullptr) : UI_DragListBox(parent, QStringLiteral("list")) {}
    std::vector<int> dragged;

    // Hands a drag event to the list's handlers as Qt's drag manager does during a drag.
    void Deliver(QEvent* event) {
        switch (event->type()) {
        case QEvent::DragEnter:
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            break;
        case QEvent::DragMove:
            dragMoveEvent(static_cast<QDragMoveEvent*>(event));
            break;
        case QEvent::DragLeave:
            dragLeaveEvent(static_cast<QDragLeaveEvent*>(event));
            break;
        default:
            dropEvent(static_cast<QDropEvent*>(event));
        }
    }

protected:
    void ExecDrag(DragObject* drag) override {
        dragged.push_back(CarriedIndex(drag->mimeData()));
        delete drag;
    }
};

std::unique_ptr<QMimeData> Payload(int index, int bytes = 4) {
    auto data = std::make_unique<QMimeData>();
    QByteArray raw(bytes, '\0');
    const auto value = static_cast<std::int32_t>(index);
    std::memcpy(raw.data(), &value, static_cast<std::size_t>(std::min(bytes, 4)));
    data->setData(QString::fromLatin1(UI_DragListBox::kMimeType), raw);
    return data;
}

class DragLists : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c", "d"}) {
            auto* item = new QListWidgetItem(QString::fromLatin1(name), &list);
            item->setSizeHint(QSize(100, kItemHeight));
        }
        list.resize(120, 200);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        // Drops count as this list's own unless a test says otherwise.
        UI_DragListBox::SetSourceResolver([this](const QDropEvent*) { return source; });
    }
    void TearDown() override { UI_DragListBox::SetSourceResolver(nullptr); }

    QPoint RowCentre(int row) const { return list.visualItemRect(list.item(row)).center(); }
    // Drops the payload at the point; true when the list accepted it.
    bool Drop(const QMimeData& data, QPoint at) {
        QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        list.Deliver(&drop);
        return drop.isAccepted();
    }

    RecordingList list;
    QObject* source = &list;
};

TEST_F(DragLists, DropsReportMovesButNotOntoItselfOrTheItemJustBelow) {
    QSignalSpy moved(&list, &UI_DragListBox::ItemMoved);
    const QPoint belowEnd(50, 4 * kItemHeight + 20);
    struct Case {
        int from;
        QPoint at;
        bool move;
        int to;
    };
    const Case cases[] = {
        {1, RowCentre(1), false, 0}, {1, RowCentre(2), false, 0}, {1, RowCentre(3), true, 3},
        {2, RowCentre(0), true, 0},  {3, belowEnd, false, 0},     {0, belowEnd, true, 4},
    };
    for (const Case& c : cases) {
        moved.clear();
        EXPECT_EQ(Drop(*Payload(c.from), c.at), c.move) << c.from;
        ASSERT_EQ(moved.count(), c.move ? 1 : 0) << c.from;
        if (c.move) {
            EXPECT_EQ(moved[0][0].toInt(), c.from);
            EXPECT_EQ(moved[0][1].toInt(), c.to);
        }
        EXPECT_EQ(list.GetIndicator(), QPoint(-1, -1));
    }
}

TEST_F(DragLists, ForeignDragsAndWrongDataAreRefused) {
    QSignalSpy moved(&list, &UI_DragListBox::ItemMoved);
    UI_DragListBox other(nullptr, QStringLiteral("other"));
    for (QObject* from : {static_cast<QObject*>(&other), static_cast<QObject*>(nullptr)}) {
        source = from;
        EXPECT_FALSE(Drop(*Payload(0), RowCentre(3)));
        const std::unique_ptr<QMimeData> data = Payload(0);
        QDragEnterEvent enter(RowCentre(3), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        list.Deliver(&enter);
        EXPECT_FALSE(enter.isAccepted());
    }
    source = &list;
    EXPECT_FALSE(Drop(*Payload(0, 3), RowCentre(3)));
    EXPECT_FALSE(Drop(*Payload(0, 8), RowCentre(3)));
    EXPECT_FALSE(Drop(*Payload(9), RowCentre(3)));  // no such item
    QMimeData text;
    text.setText(QStringLiteral("0"));
    EXPECT_FALSE(Drop(text, RowCentre(3)));
    EXPECT_EQ(moved.count(), 0);

    // An accepted drag move shows the item under the cursor; leaving clears it.
    const std::unique_ptr<QMimeData> own = Payload(0);
    QDragMoveEvent move(RowCentre(2), Qt::MoveAction, own.get(), Qt::LeftButton, Qt::NoModifier);
    list.Deliver(&move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(list.GetIndicator(), QPoint(2, 0));
    QDragLeaveEvent leave;
    list.Deliver(&leave);
    EXPECT_EQ(list.GetIndicator(), QPoint(-1, -1));
}

TEST_F(DragLists, SmallMovesStartNoDragAndDoNotReachTheList) {
    list.setCurrentRow(0);
    const QPoint start = RowCentre(0);
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, start);
    ASSERT_EQ(list.currentRow(), 0);
    // Within the start-drag distance but over the next item: the list's own handling would
    // move the current item there.
    const QPoint near = start + QPoint(0, std::min(QApplication::startDragDistance(), kItemHeight));
    ASSERT_EQ(list.row(list.itemAt(near)), 1);
    QMouseEvent nearMove(QEvent::MouseMove, near, list.viewport()->mapToGlobal(near), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &nearMove);
    EXPECT_TRUE(list.dragged.empty());
    EXPECT_EQ(list.currentRow(), 0);

    const QPoint far = start + QPoint(0, 2 * kItemHeight + QApplication::startDragDistance());
    QMouseEvent farMove(QEvent::MouseMove, far, list.viewport()->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &farMove);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.dragged.empty(); }));
    EXPECT_EQ(list.dragged, std::vector<int>{0});
    EXPECT_FALSE(list.IsDragging());
}

// A mouse move with the left button held, as the toolkit hands it to the list's viewport.
void HeldMove(RecordingList& list, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, list.viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
}

TEST_F(DragLists, AMoveThatHasLeftTheListStartsNoDragAndTheReleaseEndsThePress) {
    // A click on a row and, at once, one in another widget: the move to the other widget can
    // come before the first click's release. Whichever way it left, no drag starts (its pointer
    // grab would take the next click) and the pressed row stays current.
    list.setCurrentRow(3);
    const QPoint start = RowCentre(0);
    const QRect inside = list.viewport()->rect();
    const QPoint outside[] = {QPoint(inside.right() + 400, start.y()), QPoint(start.x(), inside.bottom() + 300),
                              QPoint(-250, -40)};
    for (const QPoint& away : outside) {
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, start);
        ASSERT_EQ(list.currentRow(), 0);
        HeldMove(list, away);
        QCoreApplication::processEvents();
        EXPECT_TRUE(list.dragged.empty()) << away.x() << "," << away.y();
        EXPECT_FALSE(list.IsDragging());
        EXPECT_EQ(list.currentRow(), 0);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, away);
        EXPECT_EQ(list.currentRow(), 0);
    }

    // Brought back over the list with the button still held, the press is a reorder after all.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, start);
    HeldMove(list, outside[0]);
    HeldMove(list, RowCentre(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.dragged.empty(); }));
    EXPECT_EQ(list.dragged, std::vector<int>{0});
}

TEST_F(DragLists, AReleaseRightBehindTheLongMoveEndsThePressBeforeAnyDragStarts) {
    // A click on one row and at once on another: the first click's release can reach the list
    // at the second's place, behind a move there with the button still down. No drag of the
    // first row starts (its drop there would reorder the list), and one press later a real
    // drag still does.
    QSignalSpy moved(&list, &UI_DragListBox::ItemMoved);
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, RowCentre(0));
    HeldMove(list, RowCentre(3));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, RowCentre(3));
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.dragged.empty());
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(list.currentRow(), 0);

    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, RowCentre(1));
    HeldMove(list, RowCentre(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.dragged.empty(); }));
    EXPECT_EQ(list.dragged, std::vector<int>{1});
}

TEST_F(DragLists, MoveItemLowersTheTargetPastTheSourceAndMakesTheItemCurrent) {
    int to = 3;
    list.MoveItem(0, to);  // "a" before "d"
    EXPECT_EQ(to, 2);
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("a"));
    EXPECT_EQ(list.currentRow(), 2);
    to = 0;
    list.MoveItem(3, to);  // "d" to the front
    EXPECT_EQ(to, 0);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("d"));
    to = 4;
    list.MoveItem(0, to);  // to the end
    EXPECT_EQ(to, 3);
    EXPECT_EQ(list.item(3)->text(), QStringLiteral("d"));
}

TEST(UI_ColorLabel, OnlyANewChosenColourIsSetAndReported) {
    UI_ColorLabel label(nullptr, QStringLiteral("swatch"));
    QSignalSpy changed(&label, &UI_ColorLabel::ColorChanged);
    label.SetColor(Qt::red);
    EXPECT_EQ(label.GetColor(), QColor(Qt::red));
    EXPECT_EQ(changed.count(), 0);

    QColor answer;
    QColor offered;
    UI_ColorLabel::SetColorChooser([&](const QColor& current, QWidget*) {
        offered = current;
        return answer;
    });
    for (const QColor& same : {QColor(), QColor(Qt::red)}) {
        answer = same;
        label.click();
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(label.GetColor(), QColor(Qt::red));
    }
    EXPECT_EQ(offered, QColor(Qt::red));
    answer = Qt::blue;
    label.click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(label.GetColor(), QColor(Qt::blue));
    UI_ColorLabel::SetColorChooser(nullptr);

    // It paints itself in its colour.
    label.resize(20, 20);
    const QImage picture = label.grab().toImage();
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::blue));
}

TEST(GUT_SpinBox, AnArrowStepFinishesTheEditTypingWaitsForTheFieldToBeLeft) {
    QWidget window;
    auto* spin = new GUT_SpinBox(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    spin->setRange(0, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy finished(spin, &QSpinBox::editingFinished);
    spin->stepBy(1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(spin->value(), 1);
    spin->stepBy(0);
    EXPECT_EQ(finished.count(), 1);

    spin->activateWindow();
    spin->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spin->hasFocus(); }));
    finished.clear();
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("42"));
    EXPECT_EQ(finished.count(), 0);
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(spin->value(), 42);
}

TEST(UI_WidgetFactory, FormsMakeTheSmallWidgetsByClassName) {
    UI_WidgetFactory factory;
    QWidget parent;
    EXPECT_NE(qobject_cast<UI_DragListBox*>(factory.createWidget(QStringLiteral("UI_DragListBox"), &parent, QStringLiteral("l"))), nullptr);
    EXPECT_NE(qobject_cast<UI_ColorLabel*>(factory.createWidget(QStringLiteral("UI_ColorLabel"), &parent, QStringLiteral("c"))), nullptr);
    QWidget* spin = factory.createWidget(QStringLiteral("GUT_SpinBox"), &parent, QStringLiteral("s"));
    EXPECT_NE(qobject_cast<GUT_SpinBox*>(spin), nullptr);
    EXPECT_EQ(spin->objectName(), QStringLiteral("s"));
}

}  // namespace
