/*
 * Opens real modal message boxes and checks their icon, title, text, buttons, parent and the
 * number each answer returns. As showing a box blocks until it closes, every test first queues a
 * zero-length timer; the box's own event loop fires it, and its callback finds the active modal
 * widget, records what it shows and closes it. The answers are 1 for the first button, 0 for the
 * second and 2 for the third, found in the box as Ok, Cancel and Abort. A configuration installed
 * by the fixture supplies the default title.
 */
#include "gui/GUT_MessageHandler.h"

#include "gui/AnnoyingMessageBox.h"

#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "tests/support/TestConfig.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the box looked like, and which button the test pressed.
struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QStringList buttons;
    QString escape;
};

// Shows the message and, once the box is up, records it and clicks the button of that role.
int ShowAndPress(UT_MessageKind kind, const UT_String& title, const UT_String& first, const UT_String& second,
                 const UT_String& third, QMessageBox::StandardButton press, Seen& seen) {
    // Must be queued before ShowMessage, which doesn't return until the box is closed. The
    // reference to the caller's record stays valid because the caller is still waiting for that
    // return.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        // Sorted so that the comparison doesn't depend on the order in which Qt returns the
        // buttons.
        seen.buttons.sort();
        if (box->escapeButton() != nullptr) seen.escape = box->escapeButton()->text();
        // The role must be one the box has, since button() returns null for a standard button that
        // was not added.
        box->button(press)->click();
    });
    GUT_MessageHandler handler;
    return handler.ShowMessage(kind, title, u"text", first, second, third);
}

// The application name and the box title differ on purpose of the checks: a box titled "Product"
// would show that the wrong one was used.
class TitledConfig : public TestProductConfig {
public:
    UT_String GetApplicationName() const override { return u"Product"; }
    UT_String GetRegistryKey() const override { return u"Software\\Maker\\Product\\"; }
    UT_String GetMessageBoxTitle() const override { return u"Product Deluxe"; }
};

class GUT_MessageHandlerTest : public ::testing::Test {
protected:
    // The configuration is global, so it is put in place before each test body and taken out again
    // afterwards, to keep later tests from seeing these titles.
    GUT_MessageHandlerTest() { UT_Config::SetInstance(new TitledConfig()); }
    ~GUT_MessageHandlerTest() override { UT_Config::SetInstance(nullptr); }
};

// An empty title falls back to the configured one. An empty first text becomes "OK", while an
// empty second or third text means no such button: the third case, with just "Stop" given, shows
// "OK" and "Stop" and answers 2 when "Stop" is pressed.
TEST_F(GUT_MessageHandlerTest, KindTitleButtonsAndAnswers) {
    const QString product = QStringLiteral("Product Deluxe");  // configuration string 9
    const struct {
        UT_MessageKind kind;
        const char16_t* title;
        const char16_t* first;
        const char16_t* second;
        const char16_t* third;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
        QString expectedTitle;
        QStringList buttons;
        int answer;
    } kCases[] = {
        {UT_MessageKind::Information, u"", u"", u"", u"", QMessageBox::Ok, QMessageBox::Information, product,
         {QStringLiteral("OK")}, 1},
        {UT_MessageKind::Critical, u"Oops", u"Go", u"Stay", u"", QMessageBox::Cancel, QMessageBox::Critical,
         QStringLiteral("Oops"), {QStringLiteral("Go"), QStringLiteral("Stay")}, 0},
        {UT_MessageKind::Warning, u"", u"", u"", u"Stop", QMessageBox::Abort, QMessageBox::Warning, product,
         {QStringLiteral("OK"), QStringLiteral("Stop")}, 2},
    };
    for (const auto& c : kCases) {
        Seen seen;
        const int answer = ShowAndPress(c.kind, c.title, c.first, c.second, c.third, c.press, seen);
        EXPECT_EQ(answer, c.answer) << c.expectedTitle.toStdString();
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.title, c.expectedTitle);
        EXPECT_EQ(seen.buttons, c.buttons);
    }
    // Without a second button, Escape belongs to the third one. The box is closed with OK here,
    // which has no influence on the escape button recorded before the click.
    Seen seen;
    ShowAndPress(UT_MessageKind::Warning, u"", u"", u"", u"Stop", QMessageBox::Ok, seen);
    EXPECT_EQ(seen.escape, QStringLiteral("Stop"));
}

// Once the next box is up, hands it to the action (which closes it).
void WhenBoxShows(std::function<void(QMessageBox&)> action) {
    QTimer::singleShot(0, [action = std::move(action)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr) action(*box);
    });
}

QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons()) texts << button->text();
    texts.sort();
    return texts;
}

// "Yes" is the Ok button, "No" the Abort button and "Cancel" the Cancel button, so the results are
// 1, 2 and 0. Pressing Escape or closing the window gives 0 like Cancel, which keeps a dismissed
// question from counting as "No".
TEST_F(GUT_MessageHandlerTest, TheSaveQuestionNamesTheDocumentAndEscapeOrClosingCancels) {
    const QString expected = UT_QStringFromWString(u"Do you want to save the changes you made to \"walk\"?");
    const struct {
        const char* what;
        std::function<void(QMessageBox&)> answer;
        int result;
    } kCases[] = {
        {"yes", [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); }, 1},
        {"cancel", [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); }, 0},
        {"no", [](QMessageBox& box) { box.button(QMessageBox::Abort)->click(); }, 2},
        {"escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, 0},
        {"close button", [](QMessageBox& box) { box.close(); }, 0},
    };
    for (const auto& c : kCases) {
        QString text;
        QStringList buttons;
        QString escape;
        WhenBoxShows([&](QMessageBox& box) {
            text = box.text();
            buttons = ButtonTexts(box);
            escape = box.escapeButton() ? box.escapeButton()->text() : QString();
            c.answer(box);
        });
        GUT_MessageHandler handler;
        EXPECT_EQ(handler.AskSaveChanges(nullptr, u"walk", UT_String()), c.result) << c.what;
        EXPECT_EQ(text, expected) << c.what;
        EXPECT_EQ(buttons, (QStringList{"Cancel", "No", "Yes"})) << c.what;
        EXPECT_EQ(escape, QStringLiteral("Cancel")) << c.what;
    }
    // A question passed as the last argument replaces the default text completely, so the document
    // name "walk" no longer appears.
    QString text;
    WhenBoxShows([&text](QMessageBox& box) {
        text = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    GUT_MessageHandler handler;
    EXPECT_EQ(handler.AskSaveChanges(nullptr, u"walk", u"Keep the new timing?"), 1);
    EXPECT_EQ(text, QStringLiteral("Keep the new timing?"));
}

TEST_F(GUT_MessageHandlerTest, TheCheckBoxStateComesBackHoweverTheBoxCloses) {
    // Every pairing of tick and way of closing, since the state has to be handed back even when no
    // button was clicked.
    const struct {
        bool tick;
        bool byCloseButton;
    } kCases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : kCases) {
        QString label;
        QStringList buttons;
        QString title;
        WhenBoxShows([&](QMessageBox& box) {
            auto* annoying = dynamic_cast<AnnoyingMessageBox*>(&box);
            // Any other kind of box is closed at once so that the call below can return. The label
            // then stays empty and the expectations report the failure.
            if (annoying == nullptr) {
                box.close();
                return;
            }
            label = annoying->GetCheckBox()->text();
            buttons = ButtonTexts(box);
            title = box.windowTitle();
            annoying->GetCheckBox()->setChecked(c.tick);
            if (c.byCloseButton) box.close();
            else box.button(QMessageBox::Ok)->click();
        });
        GUT_MessageHandler handler;
        // Starts as the opposite of the expected state, so the check can't pass unless the call
        // writes to it.
        bool checked = !c.tick;
        EXPECT_EQ(handler.ShowMessageWithCheckBox(UT_MessageKind::Information, u"Silence me", checked), 1);
        EXPECT_EQ(checked, c.tick);
        EXPECT_EQ(label, UT_QStringFromWString(
                             UT_GetLocalizedString("IDS_GUT_DONT_SHOW_ANNOYING_MESSAGE_AGAIN", "GUT_Strings")));
        // If the lookup gave back the key for a string it can't find, the comparison above would
        // hold for an untranslated label as well. This rules that case out.
        EXPECT_NE(label, QStringLiteral("IDS_GUT_DONT_SHOW_ANNOYING_MESSAGE_AGAIN"));
        EXPECT_EQ(buttons, QStringList{"OK"});
        EXPECT_EQ(title, QStringLiteral("Product Deluxe"));
    }
}

// The handler is given no parent; it has to find the main window by itself, even though the window
// is never shown. The pointer is recorded while the box is open, as the box may be gone once
// ShowMessage returns.
TEST_F(GUT_MessageHandlerTest, BoxesBelongToTheMainWindow) {
    QMainWindow mainWindow;
    QWidget* parent = nullptr;
    WhenBoxShows([&parent](QMessageBox& box) {
        parent = box.parentWidget();
        box.button(QMessageBox::Ok)->click();
    });
    GUT_MessageHandler handler;
    EXPECT_EQ(handler.ShowMessage(UT_MessageKind::Warning, u"", u"text", u"", u"", u""), 1);
    EXPECT_EQ(parent, &mainWindow);
}

}  // namespace
