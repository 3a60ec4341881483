/*
 * Checks how the application starts: which commands run first, which argument names the project
 * and where the main window appears. The first two tests call static functions that turn plain
 * values into lists or paths, so they need no application object. The last one uses a test world
 * and real windows, because the window geometry passes through the stored preferences.
 */
#include "app/JyxApplication.h"

#include "tests/app/AppTestSupport.h"



#include <QtCore/QDir>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Commands = std::vector<std::string>;

// Turns the pointers into strings, so that lists are compared by their text and not by address.
Commands AsStrings(const std::vector<const char*>& names) { return Commands(names.begin(), names.end()); }

}  // namespace

TEST(JyxApplication, TheFirstCommandFollowsTheProjectArgumentOrTheStartupBehaviour) {
    // A project argument outranks the startup behaviour, so 4 has no effect here.
    EXPECT_EQ(AsStrings(JyxApplication::FirstCommands(true, 4)), Commands{"OnFileOpenRegistered()"});
    // Behaviour 4 gives two commands whose order matters. Values without a command of their own,
    // such as 7 and -1, give an empty list.
    const std::pair<int, Commands> cases[] = {
        {0, {"OnOpenProjectWizard()"}}, {1, {"OpenLastDocuement()"}},
        {2, {"OnFileOpen()"}},          {3, {"OnFileNewWizard()"}},
        {4, {"OnFileNew()", "ShowIntroductionDlg()"}}, {7, {}}, {-1, {}},
    };
    for (const auto& [behaviour, expected] : cases)
        EXPECT_EQ(AsStrings(JyxApplication::FirstCommands(false, behaviour)), expected) << behaviour;
}

TEST(JyxApplication, OnlyTheLastProjectArgumentCountsAndLanguageChoicesAreNoProjects) {
    const UT_String here = QDir::currentPath().toStdU16String();
    EXPECT_EQ(JyxApplication::ProjectArgument({}), UT_String());
    EXPECT_EQ(JyxApplication::ProjectArgument({u"-lfr"}), UT_String());
    // The language choice comes last but does not displace the project before it.
    EXPECT_EQ(JyxApplication::ProjectArgument({u"/a/one.zvp", u"/b/two.zvp", u"-lde"}), u"/b/two.zvp");
    // Backslashes become slashes, and a relative path is completed with the current folder.
    EXPECT_EQ(JyxApplication::ProjectArgument({u"work\\walk.zvp"}), here + u"/work/walk.zvp");
    EXPECT_EQ(JyxApplication::ProjectArgument({u"/x/../y/./z.zvp"}), u"/y/z.zvp");
}

TEST(JyxMainWindow, AFirstStartCentresTheWindowWhenItFitsAndMaximisesItOtherwise) {
    AppTestWorld world;
    JyxMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    RestoreMainWindowGeometry(window, QRect(0, 0, 1280, 1024));
    // Read back because the window may be taller than the constant; the vertical centring has to
    // use the real height.
    const int height = window.height();
    EXPECT_EQ(window.width(), kMainWindowWidth);
    EXPECT_GE(height, kMainWindowHeight);
    EXPECT_EQ(window.pos(), QPoint((1280 - kMainWindowWidth) / 2, (1024 - height) / 2));
    EXPECT_FALSE(window.isMaximized());

    JyxMainWindow small;
    RestoreMainWindowGeometry(small, QRect(0, 0, 1000, 700));
    EXPECT_TRUE(small.isMaximized() || small.windowState().testFlag(Qt::WindowMaximized));

    // A saved geometry comes back on the next start.
    window.resize(900, 600);
    window.move(40, 30);
    SaveMainWindowGeometry(window);
    EXPECT_FALSE(PR_Preferences::ReadHexString(u"General", u"mainWindowPos", std::string()).empty());
    // A second window stands for the next start, and the size can reach it only through the stored
    // preference.
    JyxMainWindow again;
    RestoreMainWindowGeometry(again, QRect(0, 0, 1280, 1024));
    EXPECT_EQ(again.size(), QSize(900, 600));

    // The tool-bar and dock areas offer an empty menu.
    std::unique_ptr<QMenu> menu(window.createPopupMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().isEmpty());
}

