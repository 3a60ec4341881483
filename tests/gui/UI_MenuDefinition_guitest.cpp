/*
 * Writes small menu definition files, loads them and checks the menus built, the title map filled
 * and the errors thrown. Nearly every load goes through LoadError, which stores the text as a new
 * file, loads it against a table with a single action and turns a std::runtime_error into its
 * text. The parent passed in, which may be a plain widget, a menu bar or null, and the presence of
 * a map decide what is built and who owns it.
 */
#include "gui/UI_MenuDefinition.h"

#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_PopupMenu.h"

#include "platform/UT_StringUtils.h"
#include "tests/platform/ResourceTestRoot.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Menu files in a program folder of their own, with one known action "known".
class MenuDefinition : public ::testing::Test {
protected:
    MenuDefinition() : known(std::make_unique<GUT_Action>(QStringLiteral("Known"), QKeySequence(), nullptr,
                                                          QStringLiteral("known"))) {
        // The table gets a plain pointer while the fixture keeps ownership, so the action must
        // live for as long as menus are loaded from the table.
        table.AddAction(QStringLiteral("known"), UI_ActionTable::kGlobalMode, QString(), QString(), known.get());
        root.AddLanguage("English.lproj", "en", "English");
        // The entry maps the title to itself, so a lookup here gives the same text that the menu
        // file holds.
        root.Write("English.lproj/Localizable.strings", "\"Recent Files\" = \"Recent Files\";\n");
    }

    // The text of the error that loading the menus gives; empty when it loads.
    std::string LoadError(const std::string& menus, QObject* parent, UI_MenuMap* map) {
        // The counter gives each load its own file, menus1.xml, menus2.xml and so on, so several
        // loads in one test cannot meet an earlier file's contents.
        const std::string name = "menus" + std::to_string(++files) + ".xml";
        root.Write(name, menus);
        // The file has just been added to the folder, so cached folder contents are dropped before
        // the loader looks for it.
        UT_ResetResourceFolderCaches();
        try {
            // Only std::runtime_error is turned into text; an exception of another type leaves
            // this function and fails the test.
            UI_LoadMenuDefinition(UT_WStringFromCString(name), table, parent, map);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return {};
    }
    static std::string Def(const std::string& body) { return "<menu-def>" + body + "</menu-def>"; }

    ResourceTestRoot root;
    UI_ActionTable table;
    std::unique_ptr<GUT_Action> known;
    int files = 0;
};

TEST_F(MenuDefinition, ErrorsHaveTheirFixedTexts) {
    // The element with neither slot nor text reports the missing slot, so the slot is checked
    // before the text. An empty text counts as no text, for menus and for elements.
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {"<menu-def>", "error while parsing menu definition file"},
        {"<menus/>", "error while parsing menu definition file, invalid root element"},
        {Def("<item/>"), "error while parsing menu definition file, invalid element"},
        {Def("<menu text='File'><entry/></menu>"), "error while parsing menu definition file, invalid element"},
        {Def("<menu/>"), "menu with no text"},
        {Def("<menu text='File'><menu text=''/></menu>"), "menu with no text"},
        {Def("<menu text='File'><element action='gone'/></menu>"), "menu element with undefined action \"gone\""},
        {Def("<menu text='File'><element text='Go'/></menu>"), "action with no slot"},
        {Def("<menu text='File'><element slot='go()'/></menu>"), "action with no text"},
        {Def("<menu text='File'><element/></menu>"), "action with no slot"},
        {Def("<menu text='File'><element slot='go()' text=''/></menu>"), "action with no text"},
    };
    for (const auto& c : cases) {
        // A new owner for each case takes along whatever menus a failed load had already attached
        // to it.
        QWidget owner;
        UI_MenuMap map;
        EXPECT_EQ(LoadError(c.file, &owner, &map), c.error) << c.file;
    }
    QWidget owner;
    // An empty file is a parse error, not an empty menu set.
    EXPECT_EQ(LoadError(std::string(), &owner, nullptr), "error while parsing menu definition file");
    UT_ResetResourceFolderCaches();
    try {
        // LoadError would create the file first, so the missing file is loaded directly, after a
        // cache reset of its own.
        UI_LoadMenuDefinition(u"absent.xml", table, &owner, nullptr);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot open menu definition file");
    }
}

TEST_F(MenuDefinition, FilteredElementsAreSkippedWithTheirContents) {
    QWidget owner;
    UI_MenuMap map;
    // Filters are applied before anything else about an element is checked: the unknown names and
    // the undefined action "gone" raise no error because their own filter or that of the enclosing
    // menu excludes them. An empty platform excludes nothing. With win32 and full matching, only
    // the "known" element is left, in the menu "File".
    ASSERT_EQ(LoadError(Def("<menu text='Mac' platform='macx'><bogus/></menu>"
                            "<bogus product='lite'/>"
                            "<menu text='File' platform='' product='full'>"
                            "  <element action='gone' platform='macx'/><nothing product='demo'/>"
                            "  <element action='known' platform='win32'/>"
                            "</menu>"),
                        &owner, &map),
              "");
    ASSERT_EQ(map.size(), 1U);
    GUT_PopupMenu* file = map.at(u"File").second;
    ASSERT_EQ(file->actions().size(), 1);
    // The menu holds the action's own QAction, not a copy of it.
    EXPECT_EQ(file->actions().front(), known->GetAction());
    EXPECT_EQ(file->parent(), &owner);
    EXPECT_EQ(file->objectName(), QStringLiteral("File"));
}

TEST_F(MenuDefinition, InlineItemsReadTheirIds) {
    QWidget owner;
    UI_MenuMap map;
    // The id '12' is read as 12, 'x' is no number and becomes 0, and an element without an id gets
    // one from the menu. The slot beside action='known' has no effect.
    ASSERT_EQ(LoadError(Def("<menu text='File'>"
                            "  <element text='Twelve' slot='a()' id='12'/>"
                            "  <element text='Letters' slot='b()' id='x'/>"
                            "  <element text='Free' slot='c()' accel='Ctrl+K'/>"
                            "  <element action='known' slot='ignored()'/>"
                            "  <separator/>"
                            "  <menu text='Recent Files' id='7'/>"
                            "</menu>"),
                        &owner, &map),
              "");
    GUT_PopupMenu* file = map.at(u"File").second;
    ASSERT_NE(file->FindItem(12), nullptr);
    EXPECT_EQ(file->FindItem(12)->text(), QStringLiteral("Twelve"));
    ASSERT_NE(file->FindItem(0), nullptr);
    EXPECT_EQ(file->FindItem(0)->text(), QStringLiteral("Letters"));
    const QList<QAction*> items = file->actions();
    // Three inline items, the known action, the separator and the submenu make six.
    ASSERT_EQ(items.size(), 6);
    EXPECT_LT(items[2]->data().toInt(), -1);  // chosen by the menu
    // Only the part up to the tab is compared, which leaves open how the accelerator after it is
    // written.
    EXPECT_TRUE(items[2]->text().startsWith(QStringLiteral("Free\t")));
    EXPECT_TRUE(items[2]->shortcut().isEmpty());  // shown only
    EXPECT_EQ(items[3], known->GetAction());
    EXPECT_TRUE(items[4]->isSeparator());
    auto* recent = qobject_cast<QMenu*>(items[5]->menu());
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->title(), QStringLiteral("Recent Files"));
    EXPECT_EQ(UI_MenuEntryId(file, recent), 7);
}

TEST_F(MenuDefinition, AMenuBarGetsTheMenusAndTheMapKeepsTheLaterOfOneTitle) {
    QMenuBar bar;
    UI_MenuMap map;
    // A leftover entry shows whether loading empties the map before filling it.
    map[u"stale"] = {1, nullptr};
    ASSERT_EQ(LoadError(Def("<menu text='Edit'><element action='known'/></menu>"
                            "<menu text='Edit'/><menu text='Help'/>"),
                        &bar, &map),
              "");
    ASSERT_EQ(map.size(), 2U);  // cleared first
    const QList<QAction*> entries = bar.actions();
    // Both "Edit" menus reach the bar although the map has room for one, hence three entries here
    // against two titles in the map.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1]->menu(), map.at(u"Edit").second);
    // The first "Edit" holds an action and the second none, so an empty menu proves that the map
    // points to the second.
    EXPECT_TRUE(map.at(u"Edit").second->actions().isEmpty());
    EXPECT_EQ(UI_MenuEntryId(&bar, map.at(u"Edit").second), map.at(u"Edit").first);
    EXPECT_NE(map.at(u"Edit").first, map.at(u"Help").first);
}

TEST_F(MenuDefinition, WithNeitherParentNorMapNothingIsBuiltButTheFileIsChecked) {
    // The undefined action goes unreported because no menu is built, while the wrong element name
    // in the next file is still an error.
    EXPECT_EQ(LoadError(Def("<menu text='File'><element action='gone'/></menu>"), nullptr, nullptr), "");
    EXPECT_EQ(LoadError(Def("<menu text='File'/><submenu/>"), nullptr, nullptr),
              "error while parsing menu definition file, invalid element");
    UI_MenuMap map;
    // The map alone is enough to have menus built, but this menu is excluded by its platform, so
    // the map stays empty.
    EXPECT_EQ(LoadError(Def("<menu text='Lonely' platform='linux'/>"), nullptr, &map), "");
    EXPECT_TRUE(map.empty());
    ASSERT_EQ(LoadError(Def("<menu text='Own'/>"), nullptr, &map), "");
    const std::unique_ptr<GUT_PopupMenu> own(map.at(u"Own").second);  // no parent: the caller's
    // Without a parent there is no menu entry that could have an id, so the map holds -1.
    EXPECT_EQ(map.at(u"Own").first, -1);
}

}  // namespace
