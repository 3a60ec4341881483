#include "app/JyxMenuBar.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "timeline/TL_StrivelTimeline.h"
#include "app/Jyx_RecentFileList.h"
#include "app/WqApplication.h"

#include "tests/app/AppProjectLevelsFixture.h"
#include "tests/app/AppReloadAndMenusFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"

#include "gui/FUI_FontTabDlg.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_MenuHandlers.h"
#include "gui/command/GUT_PopupMenu.h"
#include "render/views/CScrollDrawView.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_Config.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtGui/QAction>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

TEST_F(ProjectLevels, EveryMenuOfEveryLevelOpensWithoutAFaultOrAnUntranslatedText) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    QStringList untranslated;
    const std::function<void(QMenu*)> open = [&](QMenu* menu) {
        emit menu->aboutToShow();
        for (QAction* item : menu->actions()) {
            if (item->text().startsWith(QStringLiteral("IDS_"))) untranslated << item->text();
            if (item->menu() != nullptr) open(item->menu());
        }
    };
    for (const int level : {1, 2, 3, -1}) {
        if (level < 0) {
            application->OnFileClose();
            ASSERT_TRUE(RunUntil([&] { return application->GetDocument() == nullptr; }));
            QTest::qWait(20);
        } else {
            application->SetUserLevel(level);
        }
        application->BuildMenuBar();
        for (QAction* entry : application->GetMainWindow()->menuBar()->actions())
            if (entry->menu() != nullptr) open(entry->menu());
    }
    application->SetUserLevel(2);
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QLatin1Char(' ')).toStdString();
    for (const UT_String& text : messages.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

TEST_F(ProjectLevels, TheBarShowsTheStandardMenusOfItsFileInTheirFixedOrder) {
    TestFolder other;
    other.WriteFile("Resources/menuBarLevelThree.xml", R"xml(<?xml version="1.0" encoding="UTF-8"?>
<menu-def>
  <menu text="Help"><menu text="Goodies"/></menu>
  <menu text="Extras"><element text="About" slot="OnAppAbout()"/></menu>
  <menu text="File"><menu text="Recent Files"/></menu>
</menu-def>
)xml");
    const UT_String program = UT_GetApplicationFolder();
    UT_SetApplicationFolder(other.Path().u16string());
    application->SetUserLevel(3);
    application->BuildMenuBar();
    UT_SetApplicationFolder(program);
    QMenuBar* bar = application->GetMainWindow()->menuBar();
    EXPECT_EQ(Titles(bar), (QStringList{QStringLiteral("File"), QStringLiteral("Help")}));
    // No item of id 1: the recent files stay unattached; the Goodies submenu takes the tutorials.
    EXPECT_EQ(application->GetRecentFileList()->GetMenu(), nullptr);
    QMenu* goodies = GUT_FindSubMenu(bar, "Goodies");
    ASSERT_NE(goodies, nullptr);
    emit goodies->aboutToShow();
    EXPECT_FALSE(goodies->actions().isEmpty());
    EXPECT_EQ(application->findChildren<GUT_TutorialsMenuHandler*>().size(), 1);
    EXPECT_TRUE(application->findChildren<GUT_LanguageMenuHandler*>().isEmpty());

    // The program's own bar again: every kind of handler once, the recent files attached.
    application->BuildMenuBar();
    EXPECT_EQ(application->findChildren<GUT_TutorialsMenuHandler*>().size(), 1);
    EXPECT_EQ(application->findChildren<GUT_LanguageMenuHandler*>().size(), 1);
    EXPECT_EQ(application->findChildren<GUT_SkinMenuHandler*>().size(), 1);
    ASSERT_NE(application->GetRecentFileList()->GetMenu(), nullptr);
    application->SetUserLevel(2);
}

// A screen reader reads each item of a menu as a child of that menu. The actions outlive a
// rebuild of the bar, and what the accessibility layer knows of one was made for the menu that
// showed it first: after the rebuild its items must still be the new menu's children.
TEST_F(ProjectLevels, AScreenReaderFindsEveryItemOfTheMenusBuiltAgain) {
    const auto fileMenu = [&] { return GUT_FindSubMenu(application->GetMainWindow()->menuBar(), "File"); };
    const auto describe = [](QMenu* menu) {
        QStringList items;
        QAccessibleInterface* described = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; described != nullptr && i < described->childCount(); ++i) {
            QAccessibleInterface* item = described->child(i);
            if (item == nullptr) continue;
            QAccessibleInterface* parent = item->parent();
            if (parent != nullptr && parent->object() == menu && item->role() != QAccessible::Separator)
                items << item->text(QAccessible::Name);
        }
        return items;
    };
    QMenu* first = fileMenu();
    ASSERT_NE(first, nullptr);
    const QStringList before = describe(first);
    EXPECT_TRUE(before.contains(QStringLiteral("Save As..."))) << before.join(QLatin1Char('|')).toStdString();
    application->BuildMenuBar();
    QMenu* rebuilt = fileMenu();
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_NE(rebuilt, first);
    EXPECT_EQ(describe(rebuilt).join(QLatin1Char('|')).toStdString(), before.join(QLatin1Char('|')).toStdString());
}

TEST_F(ReloadAndMenus, OfTwoMenusLocalisedAsGoodiesTheOneWhoseKeySortsFirstGetsTheTutorials) {
    TestFolder other;
    other.WriteFile("Resources/menuBarLevelThree.xml", R"xml(<?xml version="1.0" encoding="UTF-8"?>
<menu-def>
  <menu text="Goodies"/>
  <menu text="Extras"/>
  <menu text="Help"><element text="About" slot="OnAppAbout()"/></menu>
</menu-def>
)xml");
    // A string table of this installation's own, in which both keys read "Goodies".
    other.WriteFile("Resources/English.lproj/Localizable.strings",
                    "\"Goodies\" = \"Goodies\";\n\"Extras\" = \"Goodies\";\n\"Help\" = \"Help\";\n");
    const UT_String program = UT_GetApplicationFolder();
    ResetLookups();
    UT_SetApplicationFolder(other.Path().u16string());
    ASSERT_EQ(UT_GetLocalizedString(u"Extras"), u"Goodies");
    application->SetUserLevel(3);
    application->BuildMenuBar();
    const UI_MenuMap menus = application->GetMenuMap();
    UT_SetApplicationFolder(program);
    ResetLookups();

    ASSERT_EQ(menus.count(u"Extras"), 1U);
    ASSERT_EQ(menus.count(u"Goodies"), 1U);
    QMenu* extras = menus.at(u"Extras").second;
    QMenu* goodies = menus.at(u"Goodies").second;
    ASSERT_TRUE(extras != nullptr && goodies != nullptr);
    EXPECT_EQ(extras->title(), goodies->title());
    EXPECT_EQ(application->findChildren<GUT_TutorialsMenuHandler*>().size(), 1);
    // "Extras" sorts before "Goodies": its menu is filled with the tutorials, the other stays empty.
    emit extras->aboutToShow();
    emit goodies->aboutToShow();
    EXPECT_FALSE(extras->actions().isEmpty());
    EXPECT_TRUE(goodies->actions().isEmpty());
    application->SetUserLevel(2);
    application->BuildMenuBar();
}
