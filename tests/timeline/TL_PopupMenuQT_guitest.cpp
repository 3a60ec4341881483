// Timeline context menus: the item tree, the popup built from it (text entries with their ids,
// action entries from the action table, separators, submenus), an unknown action skipped with
// a logged message, each chosen id reported once, and the basic window running a popup.
#include "tests/support/QtWarningRecorder.h"
#include "tests/timeline/TimelineWindowSupport.h"

#include "timeline/TL_Menu.h"
#include "timeline/TL_PopupMenuQT.h"

#include "gui/RUX_ViewParser.h"
#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace popup_menu_tests {

// An action table of the actions named, owned by the fixture.
struct ActionTableFixture {
    // Parent of every action that Add creates, so the actions are deleted with the fixture.
    // Members are destroyed in reverse order, so the table goes first and does not outlive the
    // actions it lists.
    QObject owner;
    UI_ActionTable table;

    // Registers the action in the table under the same id the action itself carries, in the global
    // mode. The returned reference stays valid as long as the fixture does.
    GUT_Action& Add(const char* id, const char* text) {
        auto* action = new GUT_Action(QString::fromLatin1(text), QKeySequence(), &owner, QString::fromLatin1(id));
        table.AddAction(QString::fromLatin1(id), UI_ActionTable::kGlobalMode, QString(), QString(), action);
        return *action;
    }
};

// Reads one level only: a submenu appears as its title, and its own entries need a second call on
// its popup.
QStringList EntryTexts(const QMenu& popup) {
    QStringList texts;
    for (const QAction* action : popup.actions())
        texts.push_back(action->isSeparator() ? QStringLiteral("--") : action->text());
    return texts;
}

TEST(TL_Menu, ItemsKeepTheirKindAndOutliveTheMenusThatListThem) {
    TL_SimpleMenuItem byAction(UT_String(u"showsoundwaveforms"));
    // An item made from an action name has the id -1, and one made from an id has an empty action
    // name, so either field tells the two kinds apart.
    EXPECT_EQ(byAction.GetId(), -1);
    EXPECT_EQ(byAction.GetActionName(), u"showsoundwaveforms");
    EXPECT_TRUE(byAction.GetText().empty());
    EXPECT_FALSE(byAction.IsChecked());
    EXPECT_FALSE(byAction.IsDisabled());
    TL_SimpleMenuItem byText(7);
    EXPECT_EQ(byText.GetId(), 7);
    EXPECT_TRUE(byText.GetActionName().empty());
    {
        // The menu is destroyed at the end of this block while byText lives on the stack outside
        // it. A menu that deleted its items would break here.
        auto menu = std::make_unique<TL_Menu>(UT_String(u"Sub"));
        menu->AddItem(&byText);
        // One separator object is shared by all menus. Adding it twice still gives two entries, so
        // the count is 3 and items 1 and 2 are the same pointer.
        menu->AddItem(TL_MenuSeparator::GetSeparator());
        menu->AddItem(TL_MenuSeparator::GetSeparator());
        EXPECT_EQ(menu->GetItemCount(), 3);
        EXPECT_EQ(menu->GetTitle(), u"Sub");
        EXPECT_EQ(menu->GetItem(1), menu->GetItem(2));
    }
    byText.SetText(u"still here");
    EXPECT_EQ(byText.GetText(), u"still here");
}

TEST(TL_PopupMenuQT, BuildsEntriesSkipsAnUnknownActionAndShowsTheRest) {
    ActionTableFixture actions;
    actions.Add("renameElement", "Rename");
    TL_SimpleMenuItem known(UT_String(u"renameElement"));
    TL_SimpleMenuItem unknown(UT_String(u"noSuchAction"));
    TL_SimpleMenuItem empty(3);
    TL_SimpleMenuItem named(4);
    named.SetText(u"Named");
    named.SetChecked(true);
    named.SetDisabled(true);
    TL_SimpleMenuItem inner(5);
    inner.SetText(u"Inner");
    TL_Menu submenu(UT_String(u"More"));
    submenu.AddItem(&inner);
    submenu.SetDisabled(true);
    TL_Menu menu;
    // Seven items go in and the unknown action drops out, so the entries below are numbered 0
    // Rename, 1 separator, 2 missing text, 3 Named, 4 separator, 5 More.
    for (TL_MenuItem* item : std::initializer_list<TL_MenuItem*>{&known, &unknown, TL_MenuSeparator::GetSeparator(),
                                                                  &empty, &named, TL_MenuSeparator::GetSeparator(),
                                                                  &submenu})
        menu.AddItem(item);

    // Must exist before Build runs, because the unknown action is logged while the popup is being
    // built.
    QtWarningRecorder warnings;
    TL_PopupMenuQT popup(nullptr, &actions.table, nullptr);
    QMenu* built = popup.Build(menu);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(EntryTexts(*built), (QStringList{QStringLiteral("Rename"), QStringLiteral("--"),
                                               QStringLiteral("***Missing text***"), QStringLiteral("Named"),
                                               QStringLiteral("--"), QStringLiteral("More")}));
    // Exactly one message: the item without a text gets its placeholder silently.
    ASSERT_EQ(QtWarningRecorder::Texts().size(), 1u);
    EXPECT_EQ(QtWarningRecorder::Texts().front(), QStringLiteral("Menu element with undefined action \"noSuchAction\""));
    // The root popup and the one for the submenu "More".
    EXPECT_EQ(popup.GetPopupCount(), 2);

    const QList<QAction*> entries = built->actions();
    // The item's id travels in the action's data, which is how a chosen entry can be traced back
    // to its item.
    EXPECT_EQ(entries[2]->data().toInt(), 3);
    // A text entry is checkable even when its item is not checked.
    EXPECT_TRUE(entries[2]->isCheckable());
    EXPECT_FALSE(entries[2]->isChecked());
    EXPECT_TRUE(entries[3]->isChecked());
    EXPECT_FALSE(entries[3]->isEnabled());
    EXPECT_FALSE(entries[5]->isEnabled());  // the disabled submenu
    ASSERT_NE(entries[5]->menu(), nullptr);
    // The submenu's entries are built although the submenu itself is disabled.
    EXPECT_EQ(EntryTexts(*entries[5]->menu()), QStringList{QStringLiteral("Inner")});

    // Without an action table every action entry is unknown; the text entries still show.
    TL_PopupMenuQT bare(nullptr, nullptr, nullptr);
    // Of the seven items both action entries are dropped, "renameElement" included, which leaves
    // two separators, the placeholder, Named and More.
    EXPECT_EQ(bare.Build(menu)->actions().size(), 5);
}

TEST(TL_PopupMenuQT, AChosenTextEntryIsReportedOnceAlsoFromASubmenu) {
    TL_SimpleMenuItem top(1);
    top.SetText(u"Top");
    TL_SimpleMenuItem deep(2);
    deep.SetText(u"Deep");
    TL_Menu inner(UT_String(u"Inner"));
    inner.AddItem(&deep);
    TL_Menu middle(UT_String(u"Middle"));
    middle.AddItem(&inner);
    TL_Menu menu;
    menu.AddItem(&top);
    menu.AddItem(&middle);

    std::vector<std::int32_t> reported;
    // The items here are all text entries, so no action table is needed.
    TL_PopupMenuQT popup(nullptr, nullptr, [&reported](std::int32_t id) { reported.push_back(id); });
    QMenu* built = popup.Build(menu);
    // One popup for each menu: the root, Middle and Inner.
    EXPECT_EQ(popup.GetPopupCount(), 3);
    QMenu* innerPopup = built->actions()[1]->menu()->actions()[0]->menu();
    ASSERT_NE(innerPopup, nullptr);
    // Triggers the entry without showing a popup. QMenu can pass a submenu's triggered signal on
    // to its parent menus, so a handler on each of the three levels could hear this choice three
    // times; the list must hold a single 2.
    innerPopup->actions()[0]->trigger();
    EXPECT_EQ(reported, std::vector<std::int32_t>{2});
    built->actions()[0]->trigger();
    EXPECT_EQ(reported, (std::vector<std::int32_t>{2, 1}));
}

// A window whose context menu the test gives, and which counts the closes.
class MenuWindow : public RecordingTimelineWindow {
public:
    // While this is null the window adds nothing, which is how the test below gets its empty menu.
    TL_Menu* contents = nullptr;
    int closed = 0;

    // Only pointers are passed on, so the given menu and contents list the same items.
    void OnContextMenu(TL_Menu& menu, std::int32_t /*x*/, std::int32_t /*y*/) override {
        if (contents != nullptr)
            for (std::int32_t i = 0; i < contents->GetItemCount(); ++i) menu.AddItem(contents->GetItem(i));
    }
    void OnMenuClosed() override { ++closed; }
};

TEST(TL_PopupMenuQT, AnEmptyMenuStillRunsAndTheWindowHearsThatItClosed) {
    QWidget host;
    TL_SplitterWindowQT splitter(nullptr);
    MenuWindow window;
    window.SetImplementation(splitter.AddPane());
    splitter.SetParentWidget(&host);
    splitter.Create();
    host.resize(200, 60);
    host.show();

    bool shown = false;
    // Has to be started before ShowContextMenu, which returns only after the popup has closed. The
    // timer fires while the popup is running and closes it; started afterwards it would come too
    // late to end the popup.
    QTimer::singleShot(50, [&shown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    window.Native()->ShowContextMenu(10, 10);
    EXPECT_TRUE(shown);
    // The popup closed without a choice: the window hears of it once, and menuCommand reads -1.
    EXPECT_EQ(window.closed, 1);
    EXPECT_EQ(window.menuCommand, -1);
}

}  // namespace popup_menu_tests
