/*
 * Checks the menu bar by building it and opening its menus without showing them: sending
 * aboutToShow lets the handlers fill or refresh a menu as a real opening would. Some tests walk
 * the program's own menus at several user levels; others put a small menu file in a temporary
 * program folder and build the bar from that. User level, program folder and string lookups are
 * shared state, so a test sets them before BuildMenuBar and puts them back afterwards. Menus must
 * be looked up again after each build, as a rebuild replaces them.
 */
#include "app/JyxMenuBar.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "timeline/TL_StrivelTimeline.h"
#include "app/Jyx_RecentFileList.h"
#include "app/WqApplication.h"
#include "app/JyxPanelBuilder.h"

#include "tests/app/AppProjectLevelsFixture.h"
#include "tests/app/AppReloadAndMenusFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"

#include "gui/FUI_FontTabDlg.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_MenuHandlers.h"
#include "gui/command/GUT_PopupMenu.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CScrollDrawView.h"
#include "scene/AS_CellIteratorObservable.h"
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

#include <QtCore/QSet>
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

// Problems are collected in lists over all levels and reported at the end, so one run names all
// the texts at fault instead of stopping at the first.
TEST_F(ProjectLevels, EveryMenuOfEveryLevelOpensWithoutAFaultOrAnUntranslatedText) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    QStringList untranslated;
    // A menu that lists one text twice (a toolbar form beside its menu form), and an item that
    // shows a check mark or a picture in the check's place without being a switch.
    QStringList twice;
    QStringList markedCommands;
    // Held in a std::function so that it can call itself for submenus.
    const std::function<void(QMenu*)> open = [&](QMenu* menu) {
        emit menu->aboutToShow();
        // One set for each menu: the same text may appear in two different menus, but not twice in
        // one.
        QSet<QString> texts;
        for (QAction* item : menu->actions()) {
            // A text that still starts with IDS_ is a lookup key, which means that no translation
            // was found for it.
            if (item->text().startsWith(QStringLiteral("IDS_"))) untranslated << item->text();
            if (!item->isSeparator() && !item->text().isEmpty()) {
                if (texts.contains(item->text())) twice << menu->title() + QStringLiteral(" > ") + item->text();
                texts.insert(item->text());
            }
            if (item->objectName() == QStringLiteral("viewMinimize") && (item->isChecked() || !item->icon().isNull()))
                markedCommands << item->text();
            // Submenus are opened too, since their items may be made only when they are about to
            // show.
            if (item->menu() != nullptr) open(item->menu());
        }
    };
    // The value -1 stands for the state without a project. It comes last because closing the
    // project takes away the document that the other levels are tested with.
    for (const int level : {1, 2, 3, -1}) {
        if (level < 0) {
            application->OnFileClose();
            // The document is not gone at once, so events are run until it is; the short wait
            // after it lets remaining events through before the bar is built.
            ASSERT_TRUE(RunUntil([&] { return application->GetDocument() == nullptr; }));
            QTest::qWait(20);
        } else {
            application->SetUserLevel(level);
        }
        application->GetMenuBar().BuildMenuBar();
        for (QAction* entry : application->GetMainWindow()->menuBar()->actions())
            if (entry->menu() != nullptr) open(entry->menu());
    }
    application->SetUserLevel(2);
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(twice.isEmpty()) << twice.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(markedCommands.isEmpty()) << markedCommands.join(QStringLiteral(", ")).toStdString();
    // Opening a menu should not bring up a message, so each recorded one is a failure of its own.
    for (const UT_String& text : messages.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

// The Play menu as it opens: the texts of its items (separators left out), submenus by title.
QStringList PlayMenuTexts(JyxApplication& application) {
    // An empty list is returned when there is no Play menu; the caller checks for that, as an
    // empty list has no duplicates and would pass the comparison.
    QStringList texts;
    QMenu* play = GUT_FindSubMenu(application.GetMainWindow()->menuBar(), "Play");
    if (play == nullptr) return texts;
    // Sent before the texts are read, so they show whether playback is running at this moment.
    emit play->aboutToShow();
    for (const QAction* item : play->actions())
        if (!item->isSeparator()) texts << item->text();
    return texts;
}

// Finds the item by the text the user would see, after letting the menu refresh itself. Null means
// that the menu or the item is missing. The test asks again for each step, because the texts
// change with playback and the menu with each build.
QAction* PlayMenuItem(JyxApplication& application, const QString& text) {
    QMenu* play = GUT_FindSubMenu(application.GetMainWindow()->menuBar(), "Play");
    if (play == nullptr) return nullptr;
    emit play->aboutToShow();
    for (QAction* item : play->actions())
        if (item->text() == text) return item;
    return nullptr;
}

// At every level each item of the Play menu reads differently from the others, stopped and
// playing, and the item that reads Play plays the scene and the one that then reads Stop stops it.
TEST_F(ProjectLevels, EachItemOfThePlayMenuSaysWhatItDoesAtEveryLevel) {
    CInteractivePlaybackControl* playback = application->GetPlaybackControl();
    ASSERT_NE(playback, nullptr);
    const QString play = UT_QStringFromWString(UT_GetLocalizedString(u"IDS_PLAYPLAYBACK_PLAY"));
    const QString stop = UT_QStringFromWString(UT_GetLocalizedString(u"IDS_PLAYPLAYBACK_STOP"));
    // Two keys are used for the play text. They must read the same, or the search by text below
    // would depend on which one the item uses.
    ASSERT_EQ(UT_QStringFromWString(UT_GetLocalizedString(u"IDS_ACTION_playbackPlay")), play);
    // Twelve frames to play.
    application->GetPanelBuilder().GetTimeline()->SetCustomPlaybackRange(true, true);
    // Gives the scene frames to play, so that playback is still running when the menu is read the
    // second time.
    application->GetPanelBuilder().GetTimeline()->SetPlaybackEndFrame(12, true);
    for (const int level : {1, 2, 3}) {
        application->SetUserLevel(level);
        application->GetMenuBar().BuildMenuBar();
        // The first user level plays from its second frame.
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetCurrentCell(level == 1 ? 2 : 0, cell.GetCurrentViewKind(), cell.GetCurrentColumn());
        // The first pass reads the stopped menu and then starts playback through its item. The
        // second pass reads the playing menu and leaves the loop, so playback is still running for
        // the Stop check below.
        for (const bool playing : {false, true}) {
            const QStringList texts = PlayMenuTexts(*application);
            EXPECT_FALSE(texts.isEmpty()) << level;
            // A set drops duplicates, so equal sizes mean that all texts differ. Five items with
            // two alike would give 4 against 5.
            EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), texts.size())
                << level << (playing ? " playing: " : " stopped: ") << texts.join(QLatin1Char('|')).toStdString();
            if (playing) break;
            QAction* item = PlayMenuItem(*application, play);
            ASSERT_NE(item, nullptr) << level << ": " << texts.join(QLatin1Char('|')).toStdString();
            ASSERT_TRUE(item->isEnabled()) << level;
            item->trigger();
            ASSERT_TRUE(playback->IsPlaying()) << level;
        }
        // Looked up anew, since the item can read Stop only once playback has started.
        QAction* item = PlayMenuItem(*application, stop);
        ASSERT_NE(item, nullptr) << level;
        ASSERT_TRUE(item->isEnabled()) << level;
        item->trigger();
        EXPECT_FALSE(playback->IsPlaying()) << level;
    }
    application->SetUserLevel(2);
}

// The file lists Help, Extras and File in that order. The bar must show File before Help and leave
// out Extras, which is not one of the standard menus.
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
    // Level 3 goes with the menuBarLevelThree.xml written above.
    application->SetUserLevel(3);
    application->GetMenuBar().BuildMenuBar();
    // Put back as soon as the bar is built, so a failing check below cannot leave the temporary
    // folder in use.
    UT_SetApplicationFolder(program);
    QMenuBar* bar = application->GetMainWindow()->menuBar();
    EXPECT_EQ(Titles(bar), (QStringList{QStringLiteral("File"), QStringLiteral("Help")}));
    // No item of id 1: the recent files stay unattached; the Goodies submenu takes the tutorials.
    EXPECT_EQ(application->GetRecentFileList()->GetMenu(), nullptr);
    QMenu* goodies = GUT_FindSubMenu(bar, "Goodies");
    ASSERT_NE(goodies, nullptr);
    // The submenu is empty in the file, so any item found after this comes from its handler.
    emit goodies->aboutToShow();
    EXPECT_FALSE(goodies->actions().isEmpty());
    EXPECT_EQ(application->findChildren<GUT_TutorialsMenuHandler*>().size(), 1);
    // The file has no language menu, so no handler may be made for one.
    EXPECT_TRUE(application->findChildren<GUT_LanguageMenuHandler*>().isEmpty());

    // The program's own bar again: every kind of handler once, the recent files attached.
    application->GetMenuBar().BuildMenuBar();
    // Still one and not two: the handler of the earlier bar must be gone after the rebuild.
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
    // Lists the names of those items whose accessible parent is this very menu. An item still tied
    // to an earlier menu is left out, so the list comes out shorter and the comparison fails.
    // Separators are skipped, and a menu without an accessible interface gives an empty list.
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
    // Makes sure that the first list has real content; otherwise two empty lists would compare as
    // equal below.
    EXPECT_TRUE(before.contains(QStringLiteral("Save As..."))) << before.join(QLatin1Char('|')).toStdString();
    application->GetMenuBar().BuildMenuBar();
    QMenu* rebuilt = fileMenu();
    ASSERT_NE(rebuilt, nullptr);
    // The comparison means something only if the build really made a new menu.
    ASSERT_NE(rebuilt, first);
    EXPECT_EQ(describe(rebuilt).join(QLatin1Char('|')).toStdString(), before.join(QLatin1Char('|')).toStdString());
}

// The menu map is keyed by the text in the file, not by the translated one, so two menus with the
// same title stay two entries. Only one of them may be given the tutorials.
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
    // Lookups are reset before the folder changes, so that texts found earlier do not hide the new
    // string table. The same is done again after the real folder is back.
    ResetLookups();
    UT_SetApplicationFolder(other.Path().u16string());
    // Shows that the temporary string table is in use; without it the two titles would differ and
    // the test would prove nothing.
    ASSERT_EQ(UT_GetLocalizedString(u"Extras"), u"Goodies");
    application->SetUserLevel(3);
    application->GetMenuBar().BuildMenuBar();
    // Kept as a copy, so the checks work on the map of this build.
    const UI_MenuMap menus = application->GetMenuBar().GetMenuMap();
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
    // Builds the program's own bar again, so the menus made from the temporary file do not stay in
    // place.
    application->GetMenuBar().BuildMenuBar();
}
