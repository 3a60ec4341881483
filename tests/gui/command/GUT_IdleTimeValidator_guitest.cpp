#include "gui/command/GUT_IdleTimeValidator.h"
#include "gui/command/GUT_KeyPressValidator.h"

#include "CommandTargets_helpers.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QResizeEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace {

// Runs the validator's scheduled pass, and only that, so that it is idle afterwards.
void RunScheduledPass(GUT_IdleTimeValidator* validator) {
    QCoreApplication::sendPostedEvents(validator, QEvent::MetaCall);
    ASSERT_FALSE(validator->IsPending());
}

// Hands an event to the validator's filter as the application would.
void Filter(GUT_IdleTimeValidator* validator, QObject* watched, QEvent::Type type) {
    QEvent event(type);
    static_cast<QObject*>(validator)->eventFilter(watched, &event);
}

}  // namespace

TEST(GUT_IdleTimeValidator, ABurstOfEventsGivesOnePass) {
    GUT_IdleTimeValidator* validator = GUT_IdleTimeValidator::Instance();
    QSignalSpy passes(validator, &GUT_IdleTimeValidator::validate);
    QWidget widget;
    RunScheduledPass(validator);
    passes.clear();
    for (int width = 100; width < 150; ++width) {
        QResizeEvent resize(QSize(width, 80), QSize(width - 1, 80));
        QCoreApplication::sendEvent(&widget, &resize);
        EXPECT_TRUE(validator->IsPending());
    }
    RunScheduledPass(validator);
    EXPECT_EQ(passes.count(), 1);
}

TEST(GUT_IdleTimeValidator, ADirectPassWhileAPassIsScheduledDoesNotKeepPassesComing) {
    GUT_IdleTimeValidator* validator = GUT_IdleTimeValidator::Instance();
    QObject watched;
    RunScheduledPass(validator);
    Filter(validator, &watched, QEvent::Resize);
    validator->OnValidate();  // the scheduled shot still comes, with nothing pending
    QSignalSpy passes(validator, &GUT_IdleTimeValidator::validate);
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) QCoreApplication::processEvents();
    EXPECT_LE(passes.count(), 3);  // the left-over shot, and at most a stray event or two
}

TEST(GUT_IdleTimeValidator, FrequentEventsAndUserEventsNeverScheduleAPass) {
    GUT_IdleTimeValidator* validator = GUT_IdleTimeValidator::Instance();
    QObject watched;
    RunScheduledPass(validator);
    for (QEvent::Type type : {QEvent::MouseMove, QEvent::Paint, QEvent::ChildRemoved, QEvent::TabletMove,
                              QEvent::TabletPress, QEvent::User, static_cast<QEvent::Type>(QEvent::User + 5)}) {
        Filter(validator, &watched, type);
        EXPECT_FALSE(validator->IsPending()) << type;
    }
    for (QEvent::Type type : {QEvent::None, QEvent::MouseButtonPress, QEvent::KeyPress, QEvent::Resize,
                              QEvent::TabletRelease, static_cast<QEvent::Type>(999)}) {
        Filter(validator, &watched, type);
        EXPECT_TRUE(validator->IsPending()) << type;
        RunScheduledPass(validator);
    }
}

TEST(GUT_IdleTimeValidator, NoPassIsScheduledWhileAMenuIsOpen) {
    QMenu menu;
    menu.addAction("Item");
    menu.popup(QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QWidget canvas;
    for (GUT_IdleTimeValidator* validator :
         {GUT_IdleTimeValidator::Instance(), static_cast<GUT_IdleTimeValidator*>(GUT_KeyPressValidator::Instance())}) {
        RunScheduledPass(validator);
        Filter(validator, &canvas, QEvent::Resize);
        Filter(validator, &canvas, QEvent::KeyPress);
        EXPECT_FALSE(validator->IsPending());
    }
    menu.close();
}

TEST(GUT_IdleTimeValidator, AReceiverThatJoinsTwiceIsValidatedOncePerPass) {
    GUT_IdleTimeValidator* validator = GUT_IdleTimeValidator::Instance();
    TestView view;
    validator->Join(&view, SLOT(OnToggle()));
    validator->Join(&view, SLOT(OnToggle()));
    validator->OnValidate();  // a direct call runs a pass at once
    EXPECT_EQ(view.calls.size(), 1);
    validator->Leave(&view, SLOT(OnToggle()));
    validator->OnValidate();
    EXPECT_EQ(view.calls.size(), 1);
}

TEST(GUT_KeyPressValidator, TypingValidatesExceptInLineEditsAndUnderAKeyboardGrab) {
    GUT_KeyPressValidator* validator = GUT_KeyPressValidator::Instance();
    TestWindow window;
    auto* edit = new QLineEdit(&window);          // owned by the window
    auto* canvas = new TestCanvasHost(&window);   // owned by the window
    canvas->setGeometry(0, 30, 100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    RunScheduledPass(validator);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_FALSE(validator->IsPending());
    EXPECT_EQ(edit->text(), "a");

    QTest::keyClick(canvas, Qt::Key_A);
    EXPECT_TRUE(validator->IsPending());
    RunScheduledPass(validator);

    Filter(validator, canvas, QEvent::Shortcut);
    EXPECT_TRUE(validator->IsPending());
    RunScheduledPass(validator);
    Filter(validator, canvas, QEvent::Resize);  // only key presses and shortcuts count
    Filter(validator, canvas, QEvent::KeyRelease);
    EXPECT_FALSE(validator->IsPending());

    canvas->grabKeyboard();
    QTest::keyClick(canvas, Qt::Key_B);
    EXPECT_FALSE(validator->IsPending());
    canvas->releaseKeyboard();
}
