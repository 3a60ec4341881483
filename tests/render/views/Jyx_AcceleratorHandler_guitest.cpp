/*
 * Feeds key presses to the accelerator handler and records which action's slot fires. The fixture
 * fills an action table, makes it the global one and gives the handler a settable keyboard state
 * and focus widget. A press then goes through the handler's event filter, which builds a key
 * sequence from the live modifiers, looks it up in the table and triggers the matching action on
 * the receiver. The filter's result tells whether the press was consumed or left to the widget.
 */
#include "render/views/Jyx_AcceleratorHandler.h"

#include "render/views/JyxAppServices.h"
#include "tests/render/views/ViewTestSupport.h"

#include "gui/RUX_ViewParser.h"
#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTarget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The slots are found by their text signature through Qt's meta-object system, so their names have
// to match the strings the fixture passes for the actions.
class Receiver : public QObject {
    Q_OBJECT
public:
    QStringList fired;

public slots:
    void undo() { fired << QStringLiteral("undo"); }
    void other() { fired << QStringLiteral("other"); }
    void save() { fired << QStringLiteral("save"); }
};

// Counts the presses that arrive at the widget itself, which shows that a press was let through
// and not merely that no action fired.
class CountingLineEdit : public QLineEdit {
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++presses;
        QLineEdit::keyPressEvent(event);
    }
};

// A handler whose keyboard state and focus the test sets.
class TestHandler : public Jyx_AcceleratorHandler {
public:
    TestHandler() : Jyx_AcceleratorHandler(nullptr, qApp) {}
    PL_KeyModifiers modifiers;
    QWidget* focus = nullptr;

protected:
    // Replaces the real keyboard state, which a test cannot hold down, with the value set by the
    // last press.
    PL_KeyModifiers ReadModifiers() const override { return modifiers; }
    QWidget* FocusWidget() const override { return focus; }
};

class AcceleratorTest : public ::testing::Test {
protected:
    AcceleratorTest() {
        receiver.setObjectName(QStringLiteral("receiver"));
        // Ids in table order: "a.undo" comes before "b.other", both on Ctrl+Z.
        Add("a.undo", "1undo()", QKeySequence(QStringLiteral("Ctrl+Z")));
        Add("b.other", "1other()", QKeySequence(QStringLiteral("Ctrl+Z")));
        Add("c.save", "1save()", QKeySequence(QStringLiteral("Alt+Shift+S")));
        // The table pointer is global. The destructor puts the old one back before the table
        // member is destroyed, so the parser is not left pointing at it.
        saved = RUX_ViewParser::GetActionTable();
        RUX_ViewParser::SetActionTable(&table);
        services.drawingViewActive = false;
        handler.focus = &plain;
    }
    ~AcceleratorTest() override { RUX_ViewParser::SetActionTable(saved); }
    void Add(const char* id, const char* slot, const QKeySequence& key) {
        // The action is a child of the owner object, which deletes it when the fixture ends.
        auto* action = new GUT_Action(QString(), key, &owner, QString::fromLatin1(id));
        // The slot strings start with 1, the mark Qt's SLOT macro puts before a signature.
        action->SetCommand(GUT_ActionTarget(&receiver), slot);
        table.AddAction(QString::fromLatin1(id), 0, QStringLiteral("Test"), QString(), action);
    }
    // Sends a press to the widget; true when the handler consumed it.
    bool Press(QWidget& widget, int key, PL_KeyModifiers modifiers, Qt::KeyboardModifiers eventModifiers = {}) {
        // The live state and the event's own modifiers are set separately, so a test can make them
        // disagree.
        handler.modifiers = modifiers;
        QKeyEvent press(QEvent::KeyPress, key, eventModifiers);
        // The filter is called directly, so the widget does not get the press even when the result
        // is false.
        return handler.eventFilter(&widget, &press);
    }

    Receiver receiver;
    QObject owner;
    UI_ActionTable table;
    const UI_ActionTable* saved = nullptr;
    FakeCommandServices services;
    // Declared after the services it installs, so it is destroyed while they still exist.
    ServicesScope servicesScope{&services};
    TestHandler handler;
    QWidget plain;
    CountingLineEdit line;
};

const PL_KeyModifiers kControl(Qt::ControlModifier);

TEST_F(AcceleratorTest, TheSequenceTextPutsControlAltShiftInOrderAndLeavesMetaOut) {
    // The flags carry no order of their own: Shift is named first here, yet the text puts Alt
    // first.
    EXPECT_EQ(Jyx_AcceleratorHandler::BuildSequenceText(PL_KeyModifiers(Qt::ShiftModifier | Qt::AltModifier), Qt::Key_S),
              QStringLiteral("Alt+Shift+S"));
    EXPECT_EQ(Jyx_AcceleratorHandler::BuildSequenceText(PL_KeyModifiers(Qt::ControlModifier | Qt::AltModifier |
                                                                        Qt::ShiftModifier),
                                                        Qt::Key_F5),
              QStringLiteral("Ctrl+Alt+Shift+F5"));
    EXPECT_EQ(Jyx_AcceleratorHandler::BuildSequenceText(PL_KeyModifiers(Qt::MetaModifier), Qt::Key_X), QStringLiteral("X"));
    EXPECT_EQ(handler.objectName(), QStringLiteral("Accelerator Handler"));
    EXPECT_EQ(handler.parent(), qApp);
}

TEST_F(AcceleratorTest, TheEarlierActionOfTheTableFiresAndModifiersAloneDoNothing) {
    EXPECT_TRUE(Press(plain, Qt::Key_Z, kControl));
    // Exactly one entry: the search stops at the first match, so the second action on Ctrl+Z does
    // not fire as well.
    EXPECT_EQ(receiver.fired, QStringList{QStringLiteral("undo")});
    // The live keyboard state counts, not the event's modifiers.
    EXPECT_TRUE(Press(plain, Qt::Key_S, PL_KeyModifiers(Qt::ShiftModifier | Qt::AltModifier)));
    EXPECT_EQ(receiver.fired.last(), QStringLiteral("save"));
    // Emptied so that the check at the end covers all the refused presses below.
    receiver.fired.clear();
    for (const int key : {int(Qt::Key_Shift), int(Qt::Key_Control), int(Qt::Key_Alt), int(Qt::Key_Meta)})
        EXPECT_FALSE(Press(plain, key, PL_KeyModifiers(Qt::ShiftModifier))) << key;
    EXPECT_FALSE(Press(plain, Qt::Key_Q, kControl));  // no action has it
    // Meta with X is looked up as X alone.
    EXPECT_FALSE(Press(plain, Qt::Key_Z, PL_KeyModifiers(Qt::MetaModifier), Qt::ControlModifier));
    // The last press carried Control in its event. Matching on the event instead of the live state
    // would have found Ctrl+Z and fired undo.
    EXPECT_TRUE(receiver.fired.isEmpty());
}

TEST_F(AcceleratorTest, TextFieldsTypingToolsAndBlockingKeepTheKeys) {
    // Ctrl+Z has an action in the table, so each refusal here comes from the condition set just
    // before it. The conditions are turned on one at a time to show that each is enough alone.
    handler.focus = &line;
    EXPECT_FALSE(Press(line, Qt::Key_Z, kControl));
    handler.focus = &plain;
    services.typing = true;
    EXPECT_FALSE(Press(plain, Qt::Key_Z, kControl));
    services.typing = false;
    services.blocked = true;
    EXPECT_FALSE(Press(plain, Qt::Key_Z, kControl));
    EXPECT_TRUE(receiver.fired.isEmpty());

    // Installed on the application, a press sent to a focused line edit reaches it.
    services.blocked = false;
    // Unlike the direct calls above, sendEvent passes through the application's event filters
    // before it reaches the widget. The handler must return false there for the line edit to count
    // the press.
    handler.focus = &line;
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    handler.modifiers = kControl;
    QApplication::sendEvent(&line, &undo);
    EXPECT_TRUE(receiver.fired.isEmpty());
    EXPECT_EQ(line.presses, 1);
}

}  // namespace

#include "Jyx_AcceleratorHandler_guitest.moc"
