#include "gui/command/GUT_ActionTargetList.h"
#include "gui/command/GUT_PopupMenu.h"

#include "CommandTargets_helpers.h"

#include "platform/UT_MessageHandlerScope.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

namespace {

// A popup menu whose items route to a view registered as the named target "menuView".
class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override { GUT_ActionTargetList::Instance()->AddTarget(&view); }

    void Insert(const QString& text, const char* slot, int id, const QKeySequence& key = {},
                const QByteArray& target = "menuView", int index = -1) {
        menu.InsertItem(text, GUT_ActionTarget(target), slot, key, index, id);
    }
    void Validate() { emit menu.aboutToShow(); }

    TestView view{"menuView"};
    GUT_PopupMenu menu{nullptr, "popup"};
};

TEST_F(PopupMenuTest, TheLabelShowsTheKeyUntilAnEnablerSuppliesAText) {
    Insert("Toggle grid", "1OnToggle()", 10, QKeySequence(Qt::CTRL | Qt::Key_G));
    QAction* item = menu.FindItem(10);
    ASSERT_NE(item, nullptr);
    const QString keyText = QKeySequence(Qt::CTRL | Qt::Key_G).toString(QKeySequence::NativeText);
    EXPECT_EQ(item->text(), "Toggle grid\t" + keyText);
    EXPECT_TRUE(item->shortcut().isEmpty());
    EXPECT_EQ(item->data().toInt(), 10);

    Validate();
    EXPECT_EQ(item->text(), "Toggle grid\t" + keyText);
    view.answer.text = "Hide grid";
    Validate();
    EXPECT_EQ(item->text(), "Hide grid");
}

TEST_F(PopupMenuTest, ItemsShowTheMenuCheckOnly) {
    Insert("Toggle grid", "1OnToggle()", 1);
    view.answer.check = true;
    view.answer.alsoInMenu = false;
    Validate();
    EXPECT_FALSE(menu.FindItem(1)->isChecked());
    view.answer.alsoInMenu = true;
    Validate();
    EXPECT_TRUE(menu.FindItem(1)->isChecked());
}

TEST_F(PopupMenuTest, ItemsValidateAndRouteLikeActions) {
    Insert("Toggle", "1OnToggle()", 1);
    Insert("Plain", "1OnPlain()", 2);
    Insert("Nobody", "1OnNobodyHasThis()", 3);
    Insert("Unregistered", "1OnToggle()", 4, {}, "noSuchTarget");
    view.answer.enable = false;
    Validate();
    EXPECT_FALSE(menu.FindItem(1)->isEnabled());
    EXPECT_TRUE(menu.FindItem(2)->isEnabled());
    EXPECT_FALSE(menu.FindItem(3)->isEnabled());
    EXPECT_FALSE(menu.FindItem(4)->isEnabled());

    menu.FindItem(2)->trigger();
    EXPECT_EQ(view.calls, QStringList{"OnPlain"});
    menu.FindItem(4)->setEnabled(true);
    menu.FindItem(4)->trigger();  // an unresolved target does nothing
    EXPECT_EQ(view.calls, QStringList{"OnPlain"});
}

TEST_F(PopupMenuTest, IdsAndPlacesFollowTheCaller) {
    Insert("First", "1OnPlain()", 7);
    Insert("Second", "1OnToggle()", 7);  // the id's first command stays
    Insert("Front", "1OnToggle()", -1, {}, "menuView", 0);
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Front");
    EXPECT_LT(items[0]->data().toInt(), -1);  // ids the menu chooses never clash with the loader's
    EXPECT_EQ(menu.FindItem(7), items[1]);

    items[2]->trigger();
    EXPECT_EQ(view.calls, QStringList{"OnPlain"});
}

TEST_F(PopupMenuTest, AnItemWhoseSlotNeedsAnArgumentIsReported) {
    CollectingHandler handler;
    UT_MessageHandlerScope scope(&handler);
    Insert("Takes int", "1OnTakesInt(int)", 5);
    Validate();
    menu.FindItem(5)->trigger();
    EXPECT_EQ(handler.texts, QStringList{"TestView::OnTakesInt slot not reconized"});
    EXPECT_TRUE(view.calls.isEmpty());
}

TEST(GUT_FindSubMenu, SearchesDepthFirstForAnExactTitle) {
    QMenuBar bar;
    QMenu* file = bar.addMenu("File");
    QMenu* help = bar.addMenu("Help");
    QMenu* nested = file->addMenu("Recent");
    QMenu* deepTutorials = nested->addMenu("Tutorials");
    QMenu* laterTutorials = help->addMenu("Tutorials");
    QMenu* language = help->addMenu("Language");

    EXPECT_EQ(GUT_FindSubMenu(&bar, "Tutorials"), deepTutorials);  // deeper in an earlier child wins
    EXPECT_EQ(GUT_FindSubMenu(help, "Tutorials"), laterTutorials);
    EXPECT_EQ(GUT_FindSubMenu(&bar, "Language"), language);
    EXPECT_EQ(GUT_FindSubMenu(&bar, "language"), nullptr);  // case counts
    EXPECT_EQ(GUT_FindSubMenu(&bar, "Skins"), nullptr);
    EXPECT_EQ(GUT_FindSubMenu(nullptr, "File"), nullptr);
}

}  // namespace
