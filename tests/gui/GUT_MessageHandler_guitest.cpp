#include "gui/GUT_MessageHandler.h"

#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "tests/support/TestConfig.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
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
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        seen.buttons.sort();
        if (box->escapeButton() != nullptr) seen.escape = box->escapeButton()->text();
        box->button(press)->click();
    });
    GUT_MessageHandler handler;
    return handler.ShowMessage(kind, title, u"text", first, second, third);
}

class TitledConfig : public TestProductConfig {
public:
    UT_String GetApplicationName() const override { return u"Product"; }
    UT_String GetRegistryKey() const override { return u"Software\\Maker\\Product\\"; }
    UT_String GetMessageBoxTitle() const override { return u"Product Deluxe"; }
};

class GUT_MessageHandlerTest : public ::testing::Test {
protected:
    GUT_MessageHandlerTest() { UT_Config::SetInstance(new TitledConfig()); }
    ~GUT_MessageHandlerTest() override { UT_Config::SetInstance(nullptr); }
};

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
    Seen seen;
    ShowAndPress(UT_MessageKind::Warning, u"", u"", u"", u"Stop", QMessageBox::Ok, seen);
    EXPECT_EQ(seen.escape, QStringLiteral("Stop"));
}

}  // namespace
