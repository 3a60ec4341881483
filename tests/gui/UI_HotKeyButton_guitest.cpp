/*
 * Drives a hot key button with simulated keys and clicks and checks what it captures, shows and
 * announces. Every test starts with a fresh active window; StartCapture then clicks the button
 * into its checked state, which lasts as long as the capture. The stored sequence, the checked
 * state and the count of valueChanged signals together tell whether a capture ended and with what
 * result.
 */
#include "gui/UI_HotKeyButton.h"

#include "gui/UI_WidgetFactory.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "tests/gui/ProgramResources.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window with the button and a line edit to click.
class HotKeyButton : public ::testing::Test {
protected:
    HotKeyButton() {
        auto* layout = new QVBoxLayout(&window);  // owned by the window
        button = new UI_HotKeyButton(&window, QStringLiteral("hotKey"));
        elsewhere = new QLineEdit(&window);
        layout->addWidget(button);
        layout->addWidget(elsewhere);
        window.show();
        window.activateWindow();
        // Focus and key delivery depend on an active window. EXPECT is used because a fatal
        // assertion returns from its function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void StartCapture() {
        button->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(button->isChecked());
    }

    // Members are destroyed in reverse order, so the resources outlive the window and its
    // children.
    ProgramResources resources;
    QWidget window;
    UI_HotKeyButton* button = nullptr;
    QLineEdit* elsewhere = nullptr;
};

TEST_F(HotKeyButton, IsCheckableNeverDefaultAndShowsNoneWhenEmpty) {
    EXPECT_TRUE(button->isCheckable());
    EXPECT_FALSE(button->autoDefault());
    EXPECT_TRUE(button->GetKeySequence().isEmpty());
    EXPECT_EQ(button->text(), UT_QStringFromWString(UT_GetLocalizedString("None")));
    QSignalSpy changed(button, &UI_HotKeyButton::valueChanged);
    button->SetKeySequence(QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_EQ(button->text(), QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText));
    button->SetKeySequence(QKeySequence());
    EXPECT_EQ(button->text(), QStringLiteral("None"));
    // Covers both calls above: setting a sequence from code, empty or not, emits nothing.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(HotKeyButton, ShiftAloneCapturesNothingThenShiftACapturesShiftA) {
    QSignalSpy changed(button, &UI_HotKeyButton::valueChanged);
    StartCapture();
    QTest::keyClick(button, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClick(button, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_FALSE(button->isChecked());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(button->GetKeySequence(), QKeySequence(Qt::SHIFT | Qt::Key_A));
    // The spy keeps the pointer that the signal carried, not a copy of the sequence, so the
    // sequence it points to must still exist here.
    EXPECT_EQ(*changed.at(0).at(0).value<const QKeySequence*>(), QKeySequence(Qt::SHIFT | Qt::Key_A));
}

TEST_F(HotKeyButton, ShiftedCharactersAreCapturedWithoutShift) {
    // Shift+1 on a US layout gives "!"; the key code already carries the shift.
    StartCapture();
    QTest::keyClick(button, Qt::Key_Exclam, Qt::ShiftModifier);
    EXPECT_EQ(button->GetKeySequence(), QKeySequence(Qt::Key_Exclam));
    StartCapture();
    // A function key keeps its modifiers, unlike the "!" above, which dropped Shift.
    QTest::keyClick(button, Qt::Key_F3, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(button->GetKeySequence(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F3));
}

TEST_F(HotKeyButton, ClickingElsewhereEndsTheCaptureUnchanged) {
    button->SetKeySequence(QKeySequence(Qt::Key_F7));
    QSignalSpy changed(button, &UI_HotKeyButton::valueChanged);
    StartCapture();
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->GetKeySequence(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(changed.count(), 0);
    // Keys typed now go to the line edit, not to the button.
    QTest::keyClick(elsewhere, Qt::Key_A);
    EXPECT_EQ(button->GetKeySequence(), QKeySequence(Qt::Key_F7));
}

TEST_F(HotKeyButton, FormsCreateItUnderItsClassName) {
    UI_WidgetFactory factory;
    QWidget* made = factory.createWidget(QStringLiteral("UI_HotKeyButton"), &window, QStringLiteral("fromForm"));
    // The cast also gives null when the factory returns nothing or a widget of another class.
    ASSERT_NE(qobject_cast<UI_HotKeyButton*>(made), nullptr);
    EXPECT_EQ(made->objectName(), QStringLiteral("fromForm"));
}

}  // namespace
