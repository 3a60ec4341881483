/*
 * Runs the program's start-up and shut-down inside the test process, in a world of files and
 * preferences of the test's own. The full run builds a WqApplication in a block, ends it through
 * its quit action and reads the preferences only after the block, once the destructor has run. The
 * failing runs build it inside WqRunGuarded with a MessageRecorder as message handler, and expect
 * -1 and one critical message. The choice of the menu bar's file is checked without an
 * application.
 */
#include "app/Jyx_RecentFileList.h"
#include "app/WqApplication.h"
#include "app/WqMain.h"
#include "app/JyxMenuBar.h"
#include "tests/app/AppTestSupport.h"

#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_ResourceFolders.h"
#include "tests/support/MessageRecorder.h"

#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_PopupMenu.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class WqApplicationRun : public AppRunTest {};

// Runs that end in the start-up, before any window opens.
class WqApplicationStartFailure : public AppRunTest {
protected:
    WqApplicationStartFailure() : AppRunTest(false) {}
};

// One whole run of the program: start-up, an empty event loop, shut-down.
TEST_F(WqApplicationRun, TheFirstRunWritesEveryPreferenceBackAtExit) {
    // The one recent file is stored under File3 with the slots before it empty, so the rewriting
    // at exit can be seen: the list closes up and the path moves to File0.
    const UT_String project = AppTestWorld::Text(world.WriteFile("walk.zvp"));
    ASSERT_TRUE(PR_Preferences::WriteString(u"Recent Files List", u"File3", project));
    // Storing a preference does not end the first run by itself; the run below does.
    EXPECT_TRUE(PR_Preferences::IsFirstRunOfUser());

    AppCommandLine commandLine(AppRunArguments({"-lxx"}));
    {
        // Qt keeps references to argc and argv for as long as the application object lives, so the
        // command line is declared outside the block and outlives it.
        WqApplication application(commandLine.argc, commandLine.argv.data());
        ASSERT_EQ(application.GetRecentFileList()->GetCount(), 1);
        // Without a project the welcome screen's menus show, in the fixed order of the bar.
        QStringList titles;
        for (const QAction* entry : application.GetMainWindow()->menuBar()->actions()) titles << entry->text();
        EXPECT_EQ(titles, (QStringList{QStringLiteral("File"), QStringLiteral("Goodies"), QStringLiteral("Help")}));
        ASSERT_NE(application.GetRecentFileList()->GetMenu(), nullptr);
        EXPECT_EQ(application.GetRecentFileList()->GetMenu()->title(), QStringLiteral("Recent Files"));
        // A second build replaces the menus of the first.
        QMenuBar* bar = application.GetMainWindow()->menuBar();
        application.GetMenuBar().BuildMenuBar();
        // Deferred deletions are delivered by an event loop, and none runs yet. Without this call,
        // old menus waiting for deletion would still be counted below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(bar->findChildren<GUT_PopupMenu*>(Qt::FindDirectChildrenOnly).size(), 3);
        EXPECT_EQ(bar->actions().size(), 3);
        // Two steps up, from the recent files menu through the menu that holds it to the bar: the
        // list must point at the menu of the second build, not of the first.
        EXPECT_EQ(application.GetRecentFileList()->GetMenu()->parent()->parent(), bar);
        GUT_Action* quit = application.GetActionTable().FindAction(QStringLiteral("fileQuit"));
        ASSERT_NE(quit, nullptr);
        EXPECT_EQ(quit->GetShortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        EXPECT_FALSE(quit->GetIcon().isNull());
        // The quit action ends the run through the command road.
        QTimer::singleShot(0, quit, &GUT_Action::activateAction);
        // Ends a run that would otherwise hang the test. With the application as context the timer
        // is dropped when the application goes, so it can't fire in a later test.
        QTimer::singleShot(10000, &application, [] {
            ADD_FAILURE() << "the quit action did not end the run";
            QCoreApplication::quit();
        });
        EXPECT_EQ(WqApplication::exec(), 0);
    }

    // The application is destroyed by now, so these are the stored values. Each fallback differs
    // from the value expected, so a key that was not written fails its check.
    EXPECT_FALSE(PR_Preferences::IsFirstRunOfUser());
    EXPECT_EQ(PR_Preferences::ReadInt(u"Animation", u"frameRate", -1), 12);
    EXPECT_EQ(PR_Preferences::ReadString(u"", u"skin", u""), u"Classic.skin");
    EXPECT_EQ(PR_Preferences::ReadString(u"General", u"theme", u""), u"qstyle");
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"onionSkinEnabled", -1), 1);
    EXPECT_EQ(PR_Preferences::ReadString(u"Recent Files List", u"File0", u""), project);
    // Getting the fallback back means that the old entry is gone, not just copied to File0.
    EXPECT_EQ(PR_Preferences::ReadString(u"Recent Files List", u"File3", u"-"), u"-");
    EXPECT_EQ(PR_Preferences::ReadString(u"Shortcut", u"fileQuit", u""), u"Ctrl+Q");
    EXPECT_EQ(PR_Preferences::ReadString(u"Shortcut", u"navPrevFrame", u""), u",,");
}

TEST(WqApplication, TheMenuBarFileFollowsTheProjectAndTheUserLevel) {
    // Without a project the level makes no difference. With one, levels 1 to 3 have their own
    // files, and 0, outside that range, gets the file of level three.
    const struct {
        bool projectOpen;
        int level;
        const char16_t* file;
    } cases[] = {{false, 1, u"menuBarLevelWelcomeScreen.xml"}, {false, 3, u"menuBarLevelWelcomeScreen.xml"},
                 {true, 1, u"menuBarLevelOne.xml"},            {true, 2, u"menuBarLevelTwo.xml"},
                 {true, 3, u"menuBarLevelThree.xml"},          {true, 0, u"menuBarLevelThree.xml"}};
    for (const auto& c : cases)
        EXPECT_EQ(UT_String(JyxMenuBar::MenuBarFile(c.projectOpen, c.level)), UT_String(c.file)) << c.level;
}

// A broken definition file ends the start-up, but not before the user has read why.
TEST_F(WqApplicationStartFailure, ABrokenActionFileIsShownAndEndsTheRun) {
    std::filesystem::create_directories(world.Path() / "program" / "Resources");
    std::ofstream(world.Path() / "program" / "Resources" / "actions.xml") << "<action-def><mode id='Global'/></action-def>";
    // Called before the test's program folder is set and again after it is taken away, so that
    // folders, language and strings looked up on one side are not reused on the other.
    const auto resetRun = [] {
        UT_ResetResourceFolderCaches();
        UT_LanguageManager::ResetInstance();
        UT_ResetStringTableCaches();
    };
    resetRun();
    UT_SetApplicationFolder((world.Path() / "program").u16string());
    MessageRecorder recorder;
    {
        const UT_MessageHandlerScope scope(&recorder);
        AppCommandLine commandLine;
        // The constructor throws on the broken file, so the lambda's 0 is never reached;
        // WqRunGuarded shows the error's text as a critical message and returns -1.
        EXPECT_EQ(WqRunGuarded([&commandLine] {
                      WqApplication application(commandLine.argc, commandLine.argv.data());
                      return 0;
                  }),
                  -1);
    }
    EXPECT_EQ(recorder.kinds, std::vector<UT_MessageKind>{UT_MessageKind::Critical});
    EXPECT_EQ(recorder.texts, std::vector<UT_String>{u"error while parsing action definition file, mode with invalid id"});
    UT_SetApplicationFolder(UT_String());
    resetRun();
}

// A machine without the media libraries: the start-up check fails as it would there.
bool g_mainWindowAtCheck = false;
// Stands in for the media check and notes, before it fails, whether a main window exists. The
// result goes into a global because the check is a plain function pointer and can't capture
// anything.
void FailingMediaCheck() {
    // topLevelWidgets lists hidden windows too, so a main window that was built but not yet shown
    // would also be found.
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<const QMainWindow*>(widget) != nullptr) g_mainWindowAtCheck = true;
    UT_ShowMessage(UT_MessageKind::Critical, {}, UT_GetLocalizedString("ID_QUICKTIME_NOT_INSTALLED"));
    throw std::runtime_error("no quicktime");
}

TEST_F(WqApplicationStartFailure, AFailedMediaCheckEndsTheRunBeforeAnyWindowAndWritesNothing) {
    MessageRecorder recorder;
    // Set before the application is built, as the check runs inside its constructor.
    JyxApplication::SetMediaCheck(&FailingMediaCheck);
    {
        const UT_MessageHandlerScope scope(&recorder);
        AppCommandLine commandLine;
        EXPECT_EQ(WqRunGuarded([&commandLine] {
                      WqApplication application(commandLine.argc, commandLine.argv.data());
                      ADD_FAILURE() << "the start-up went on";
                      return 0;
                  }),
                  -1);
    }
    EXPECT_FALSE(g_mainWindowAtCheck);
    // The check is set on the class and outlasts the application, so it is taken out before the
    // ASSERT below can leave the test early.
    JyxApplication::SetMediaCheck(nullptr);
    // One message only: the check has told the user itself, and the text of its exception, "no
    // quicktime", is not shown on top. The ASSERT also keeps front() from being called on an empty
    // list.
    ASSERT_EQ(recorder.kinds, std::vector<UT_MessageKind>{UT_MessageKind::Critical});
    EXPECT_EQ(recorder.texts.front(), UT_GetLocalizedString("ID_QUICKTIME_NOT_INSTALLED"));
    // A failed start must not use up the first run: the next start still counts as the first, and
    // no window position has been stored.
    EXPECT_TRUE(PR_Preferences::IsFirstRunOfUser());
    EXPECT_TRUE(PR_Preferences::ReadHexString(u"General", u"mainWindowPos", std::string()).empty());
}

}  // namespace
