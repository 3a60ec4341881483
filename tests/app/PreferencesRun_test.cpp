/*
 * Runs the real application inside the test process and checks that what the preferences dialog
 * accepts takes effect and that stored settings reach a new start. Each test builds a
 * WqApplication, waits for its document, finds the menu item of the filePreferences action, queues
 * a zero-delay timer to work the dialog and then triggers the item. That order matters, since the
 * trigger returns only once the modal dialog has closed. Messages gathered by the recorder are
 * reported as failures at the end.
 */
#include "app/JyxMainWindow.h"
#include "app/WqApplication.h"
#include "tests/app/AppTestSupport.h"

#include "gui/UI_ActionTable.h"
#include "gui/UI_HotKeyButton.h"
#include "gui/UI_OKCancelButtons.h"
#include "gui/command/GUT_Action.h"

#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_TimeUnits.h"
#include "tests/support/MessageRecorder.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QString kCommand = QStringLiteral("filePreferences");

class PreferencesRun : public AppRunTest {
protected:
    // Held by the fixture so that it outlives the message scopes, which are given its address.
    MessageRecorder recorder;
};

TEST_F(PreferencesRun, AShortcutTypedInThePreferencesIsKeptForTheNextStart) {
    const QKeySequence typed(QStringLiteral("Ctrl+Alt+P"));
    {
        AppCommandLine commandLine;
        WqApplication application(commandLine.argc, commandLine.argv.data());
        const UT_MessageHandlerScope scope(&recorder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return application.GetDocument() != nullptr; }, 10000));
        GUT_Action* command = application.GetActionTable().FindAction(kCommand);
        ASSERT_NE(command, nullptr);
        QAction* item = FindMenuItem(application.GetMainWindow()->menuBar(), command->GetAction());
        ASSERT_NE(item, nullptr);
        // Without this check, a shortcut that was already in place would let the later comparisons
        // pass with nothing typed.
        EXPECT_NE(item->shortcut(), typed);

        // Stays false if no dialog comes up or one of its widgets is missing, so the check after
        // the trigger catches both.
        bool typedIn = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) return;
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("m_commandListBox"));
            auto* button = dialog->findChild<UI_HotKeyButton*>(QStringLiteral("m_newShortcutButton"));
            auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
            // Closing the dialog ends its modal loop, so the trigger can return and the checks can
            // fail.
            if (list == nullptr || button == nullptr || buttons == nullptr) {
                dialog->close();
                return;
            }
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->data(Qt::UserRole).toString() == kCommand) list->setCurrentRow(row);
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::keyClick(button, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
            typedIn = button->GetKeySequence() == typed;
            QTest::mouseClick(buttons->GetOKButton(), Qt::LeftButton);
        });
        QTimer safety;  // a dialog that went wrong must not hold the test
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
        });
        safety.start(10000);
        item->trigger();
        EXPECT_TRUE(typedIn);
        EXPECT_EQ(command->GetShortcut(), typed);
        EXPECT_TRUE(application.GetMainWindow()->close());
    }
    // The first application is destroyed by now, so this reads what was stored and not the live
    // command.
    EXPECT_EQ(PR_Preferences::ReadString(u"Shortcut", kCommand.toStdU16String(), u""), u"Ctrl+Alt+P");

    AppCommandLine commandLine;
    WqApplication again(commandLine.argc, commandLine.argv.data());
    GUT_Action* command = again.GetActionTable().FindAction(kCommand);
    ASSERT_NE(command, nullptr);
    QAction* item = FindMenuItem(again.GetMainWindow()->menuBar(), command->GetAction());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), typed);
    for (const UT_String& text : recorder.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

// Presses OK in the next modal dialog; a dialog that went wrong is closed after a while so
// that it cannot hold the test.
void AcceptNextDialog() {
    // Only queues the press and returns, so it has to be called before the action that opens the
    // dialog; the timer then fires in the dialog's event loop.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) return;
        auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        if (buttons == nullptr) {
            dialog->close();
            return;
        }
        QTest::mouseClick(buttons->GetOKButton(), Qt::LeftButton);
    });
}

TEST_F(PreferencesRun, TheStoredTimeUnitReachesTheRulersAtStartAndAfterThePreferences) {
    struct Case {
        std::int32_t stored;
        std::int32_t afterDialog;
        const char16_t* frame16AtStart;  // the ruler's text of frame index 16
        const char16_t* frame16After;
    };
    // Index 16 is the 17th frame, hence "17" in frames. With sixteen frames to the foot it is one
    // whole foot plus the first frame of the next, hence "1:1". The second case swaps the units.
    const Case cases[] = {
        {UT_TimeUnits::kFrames, UT_TimeUnits::kFeetAndFrames, u"17", u"1:1"},
        {UT_TimeUnits::kFeetAndFrames, UT_TimeUnits::kFrames, u"1:1", u"17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(PR_Preferences::WriteInt(u"UIColors", u"timeMeasurementUnit", c.stored));
        PR_Preferences::Instance().Reset();  // the start reads the store again
        // Set to the other unit on purpose: the start has to replace it, or the first comparison
        // of the ruler text fails.
        UT_TimeUnits::Instance().SetUnit(c.afterDialog);  // what an earlier run left
        AppCommandLine commandLine;
        WqApplication application(commandLine.argc, commandLine.argv.data());
        const UT_MessageHandlerScope scope(&recorder);
        EXPECT_EQ(UT_TimeUnits::Instance().FormatFrame(16), c.frame16AtStart);
        ASSERT_TRUE(QTest::qWaitFor([&] { return application.GetDocument() != nullptr; }, 10000));

        // Changes the preference alone; the dialog is then accepted as it stands, and the check
        // after it shows whether the unit reached UT_TimeUnits.
        PR_Preferences::Instance().SetTimeMeasurementUnit(c.afterDialog);
        GUT_Action* command = application.GetActionTable().FindAction(kCommand);
        ASSERT_NE(command, nullptr);
        QAction* item = FindMenuItem(application.GetMainWindow()->menuBar(), command->GetAction());
        ASSERT_NE(item, nullptr);
        AcceptNextDialog();
        item->trigger();
        EXPECT_EQ(UT_TimeUnits::Instance().FormatFrame(16), c.frame16After);
        EXPECT_TRUE(application.GetMainWindow()->close());
    }
    // The unit is shared by the whole process, so later tests get frames again.
    UT_TimeUnits::Instance().SetUnit(UT_TimeUnits::kFrames);
    for (const UT_String& text : recorder.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

}  // namespace
