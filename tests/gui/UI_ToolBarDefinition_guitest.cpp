/*
 * Checks that toolbar XML turns into the right widgets or the right error text. Each test writes a
 * definition into the fixture's resource root and loads it against an action table that holds just
 * two ids. LoadError is the usual way in: it writes the file, resets the folder caches, loads, and
 * returns the exception text, so a load that succeeds compares equal to an empty string. One test
 * walks through the rejected files, the other inspects the toolbars a window ends up with.
 */
#include "gui/UI_ToolBarDefinition.h"

#include "gui/GUT_ToolBar.h"
#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTargetList.h"

#include "platform/UT_StringUtils.h"
#include "tests/platform/ResourceTestRoot.h"

#include <QtGui/QAction>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace toolbar_definition_test {

// Toolbar files in a program folder of their own, with two known actions "known" and "other".
class ToolBarDefinition : public ::testing::Test {
protected:
    ToolBarDefinition()
        : known(std::make_unique<GUT_Action>(QStringLiteral("Known"), QKeySequence(), nullptr, QStringLiteral("known"))),
          other(std::make_unique<GUT_Action>(QStringLiteral("Other"), QKeySequence(), nullptr, QStringLiteral("other"))) {
        // The table is given plain pointers; the fixture keeps ownership through its unique_ptr
        // members.
        table.AddAction(QStringLiteral("known"), UI_ActionTable::kGlobalMode, QString(), QString(), known.get());
        table.AddAction(QStringLiteral("other"), UI_ActionTable::kGlobalMode, QString(), QString(), other.get());
        root.AddLanguage("English.lproj", "en", "English");
        // This entry is what turns the text IDS_TOOLBAR_tools into the window title "Tools"
        // checked below.
        root.Write("English.lproj/Localizable.strings", "\"IDS_TOOLBAR_tools\" = \"Tools\";\n");
    }

    // The text of the error that loading the toolbars gives; empty when it loads.
    std::string LoadError(const std::string& toolbars, QMainWindow* window) {
        // The counter goes up before use, so a test's first load reads toolbars1.xml and a later
        // one never overwrites an earlier file.
        const std::string name = "toolbars" + std::to_string(++files) + ".xml";
        root.Write(name, toolbars);
        // Reset after the write and before the load, so that the lookup cannot rest on folder
        // contents remembered from before the file existed.
        UT_ResetResourceFolderCaches();
        try {
            // An exception of another type is not turned into text; it leaves this function and
            // fails the test.
            UI_LoadToolBarDefinition(UT_WStringFromCString(name), table, window);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return {};
    }
    static std::string Def(const std::string& body) { return "<toolbar-def>" + body + "</toolbar-def>"; }

    ResourceTestRoot root;
    UI_ActionTable table;
    std::unique_ptr<GUT_Action> known;
    std::unique_ptr<GUT_Action> other;
    int files = 0;
};

TEST_F(ToolBarDefinition, ErrorsHaveTheirFixedTexts) {
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {"", "error while parsing toolbar definition file"},
        {"<toolbar-def>", "error while parsing toolbar definition file"},
        {"<menu-def/>", "error while parsing toolbar definition file, invalid root element"},
        {Def("<menu name='a' text='b'/>"), "error while parsing toolbar definition file, invalid element"},
        {Def("<toolbar name='a' text='b'><item/></toolbar>"),
         "error while parsing toolbar definition file, invalid element"},
        {Def("<toolbar text='b'/>"), "toolbar with no name"},
        {Def("<toolbar name='a'/>"), "toolbar with no text"},
        {Def("<toolbar name='a' text='b'><element/></toolbar>"), "toolbar element with no action"},
        {Def("<toolbar name='a' text='b'><element action='gone'/></toolbar>"),
         "toolbar element with undefined action \"gone\""},
    };
    // A fresh window for each case keeps toolbars made before an error from reaching the next
    // case.
    for (const auto& c : cases) {
        QMainWindow window;
        EXPECT_EQ(LoadError(c.file, &window), c.error) << c.file;
    }
    // The missing file is tried outside the table because LoadError always writes the file it
    // loads.
    QMainWindow window;
    UT_ResetResourceFolderCaches();
    try {
        UI_LoadToolBarDefinition(u"absent.xml", table, &window);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot open toolbar definition file");
    }
}

TEST_F(ToolBarDefinition, EachToolbarIsANamedTargetOfTheWindowShowingTheTablesActions) {
    QMainWindow window;
    // The load must succeed although "gone" is not in the table and "bogus" is no valid element:
    // the platform and product filters have to drop an element before its name, action or children
    // are checked.
    ASSERT_EQ(LoadError(Def("<toolbar name='toolsBar' text='IDS_TOOLBAR_tools'>"
                            "  <element action='known'/><separator/><element action='other'/>"
                            "  <element action='gone' platform='macx'/><bogus product='lite'/>"
                            "</toolbar>"
                            "<toolbar name='macBar' text='Mac' platform='macx'><bogus/></toolbar>"
                            "<toolbar name='emptyBar' text='Empty'/>"),
                        &window),
              "");
    const QList<GUT_ToolBar*> bars = window.findChildren<GUT_ToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    // toolsBar and emptyBar remain: macBar is filtered out, while a toolbar without elements is
    // still made.
    ASSERT_EQ(bars.size(), 2);
    GUT_ToolBar* tools = window.findChild<GUT_ToolBar*>(QStringLiteral("toolsBar"));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->windowTitle(), QStringLiteral("Tools"));
    EXPECT_EQ(window.toolBarArea(tools), Qt::TopToolBarArea);
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget("toolsBar"), tools);
    const QList<QAction*> items = tools->actions();
    // Five children are defined and two are filtered out, which leaves known, the separator and
    // other, in file order.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], known->GetAction());
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], other->GetAction());
    EXPECT_NE(tools->widgetForAction(known->GetAction()), nullptr);

    // Loading again gives the window no second toolbar of a name it has.
    ASSERT_EQ(LoadError(Def("<toolbar name='toolsBar' text='IDS_TOOLBAR_tools'><element action='known'/></toolbar>"),
                        &window),
              "");
    EXPECT_EQ(window.findChildren<GUT_ToolBar*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    // Had the second definition replaced the contents, one action would be left instead of three.
    EXPECT_EQ(tools->actions().size(), 3);

    // Without a window the file is only checked.
    EXPECT_EQ(LoadError(Def("<toolbar name='a' text='b'><element action='gone'/></toolbar>"), nullptr),
              "toolbar element with undefined action \"gone\"");
}

}  // namespace toolbar_definition_test
