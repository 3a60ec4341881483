/*
 * Checks a view that shows one set of items either as icons or as rows with columns. Each item has
 * an entry in the icon view and a row in the list view, so the tests change one side, or the item,
 * and read the other. The fixture's small and large pictures differ in size, which lets a test
 * tell by the size which one is shown. Tests that click call Show first, because item positions
 * are only meaningful in a view that has been laid out. Renaming by keyboard is tested in a dialog
 * of its own, where a Return that escapes the editor would be noticed.
 */
#include "gui/UI_MultipleListView.h"

#include "gui/IconView.h"
#include "gui/IconViewItem.h"
#include "gui/ListView.h"
#include "gui/ListViewItem.h"
#include "gui/UI_MultipleListViewItem.h"
#include "platform/GUT_CmdUI.h"
#include "tests/platform/TestEditionConfig.h"

#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QPixmap solid(int side, Qt::GlobalColor color) {
    QPixmap picture(side, side);
    // A new QPixmap has undefined contents until it is filled.
    picture.fill(color);
    return picture;
}

// The side of the picture an icon entry shows.
int iconSide(const UI_MultipleListViewItem* item) {
    const QList<QSize> sizes = item->GetIconItem()->icon().availableSizes();
    // An entry without a picture gives 0, which cannot be confused with the fixture's 20 and 80.
    return sizes.isEmpty() ? 0 : sizes.front().width();
}

// Counts the items deleted, so that the view's clear and destructor can be checked.
class CountedItem : public UI_MultipleListViewItem {
public:
    CountedItem(UI_MultipleListView* owner, int* deleted) : UI_MultipleListViewItem(owner), m_deleted(deleted) {}
    // Counts every deletion, whether it comes from the view or from elsewhere.
    ~CountedItem() override { ++*m_deleted; }

private:
    // Belongs to the test and must outlive every item that points to it.
    int* m_deleted;
};

// A configuration whose large pictures are 100 by 100.
class LargeIconsConfig : public TestEditionConfig {
protected:
    bool FillTables() override {
        SetInt(22, 100);
        SetInt(23, 100);
        return true;
    }
};

// A view with three named items in a window of its own.
class ListViews : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"apple", "banana", "cherry"}) {
            // Constructing the item with the view already inserts it there; the vector only holds
            // ownership.
            auto item = std::make_unique<UI_MultipleListViewItem>(&view);
            item->setText(0, QString::fromLatin1(name));
            item->setPixmaps(solid(20, Qt::red), solid(80, Qt::blue));
            item->setRenameEnabled(0, true);
            items.push_back(std::move(item));
        }
    }
    void Show() {
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void ClickIcon(int row) {
        // visualItemRect gives viewport coordinates, so the click must go to the viewport and not
        // to the view itself. The row must exist.
        IconView* icons = view.GetIconView();
        QTest::mouseClick(icons->viewport(), Qt::LeftButton, {}, icons->visualItemRect(icons->item(row)).center());
    }

    UI_MultipleListView view;
    // Declared after the view and so destroyed before it: each item takes itself out of both
    // views, and the view's destructor finds none left to delete a second time.
    std::vector<std::unique_ptr<UI_MultipleListViewItem>> items;
};

TEST_F(ListViews, ModesRaiseTheirViewAndSizeTheIconsAndSwitchingToTheShownModeDoesNothing) {
    EXPECT_EQ(view.mode(), UI_MultipleListView::SmallListMode);
    QSignalSpy modes(&view, &UI_MultipleListView::modeChanged);
    // The view starts in this mode, so setting it again must not emit modeChanged.
    view.setMode(UI_MultipleListView::SmallListMode);
    EXPECT_EQ(modes.count(), 0);
    EXPECT_EQ(view.currentWidget(), view.GetIconView());
    EXPECT_EQ(view.GetIconView()->iconSize(), QSize(20, 20));
    EXPECT_EQ(view.GetIconView()->viewMode(), QListView::ListMode);

    view.setMode(UI_MultipleListView::LargeIconMode);
    EXPECT_EQ(view.GetIconView()->viewMode(), QListView::IconMode);
    EXPECT_EQ(view.GetIconView()->iconSize(), QSize(80, 80));
    EXPECT_EQ(view.GetIconView()->gridSize(), QSize(84, 84));
    view.setMode(UI_MultipleListView::DetailsMode);
    EXPECT_EQ(view.currentWidget(), view.GetListView());
    // The viewport is that of whichever view is on top, so callers must not keep it across a mode
    // change.
    EXPECT_EQ(view.viewport(), view.GetListView()->viewport());
    ASSERT_EQ(modes.count(), 2);
    EXPECT_EQ(modes.at(1).at(0).value<UI_MultipleListView::Mode>(), UI_MultipleListView::DetailsMode);

    view.setMode(static_cast<UI_MultipleListView::Mode>(7));  // only announced
    EXPECT_EQ(modes.count(), 3);
    EXPECT_EQ(view.currentWidget(), view.GetListView());
}

TEST_F(ListViews, TheLargeIconGridFollowsTheConfiguredPictureSize) {
    // The configuration must be in place before the view is made and switched to large icons,
    // since the grid is derived from it. The grid is one twentieth larger than the picture: 100
    // gives 105 here, and 80 gives 84 in the test above.
    UT_Config::SetInstance(new LargeIconsConfig);
    UI_MultipleListView large;
    large.setMode(UI_MultipleListView::LargeIconMode);
    EXPECT_EQ(large.GetIconView()->gridSize(), QSize(105, 105));
    EXPECT_EQ(large.GetIconView()->iconSize(), QSize(100, 100));
    // The view is still alive at this point; its destructor runs after the configuration has been
    // reset.
    UT_Config::SetInstance(nullptr);
}

TEST_F(ListViews, IconEntriesShowTheLargePictureInTheLargeIconModeOnlyAndKeepItThroughTheDetails) {
    EXPECT_EQ(iconSide(items[0].get()), 20);
    view.setMode(UI_MultipleListView::LargeIconMode);
    EXPECT_EQ(iconSide(items[0].get()), 80);
    view.setMode(UI_MultipleListView::DetailsMode);
    EXPECT_EQ(iconSide(items[0].get()), 80);
    // Pictures given in the details mode are the small ones, and coming back does not refresh them.
    items[1]->setPixmaps(solid(20, Qt::green), solid(80, Qt::yellow));
    // The two entries now differ within one mode: the first kept its 80 picture through the
    // details, the second still has the 20 picture it was given there.
    view.setMode(UI_MultipleListView::LargeIconMode);
    EXPECT_EQ(iconSide(items[0].get()), 80);
    EXPECT_EQ(iconSide(items[1].get()), 20);
    view.setMode(UI_MultipleListView::SmallListMode);
    // Switching to the small list does refresh the entries, here from 80 back to 20.
    EXPECT_EQ(iconSide(items[0].get()), 20);
    EXPECT_EQ(items[0]->GetListItem()->icon(0).availableSizes().front(), QSize(20, 20));
}

TEST_F(ListViews, RowsAndItemsAnswerByIndexWithNoneOutOfRange) {
    ASSERT_EQ(view.count(), 3);
    EXPECT_EQ(view.item(0), items[0].get());
    EXPECT_EQ(view.item(2), items[2].get());
    EXPECT_EQ(view.item(3), nullptr);
    EXPECT_EQ(view.item(-1), nullptr);
    EXPECT_EQ(view.index(items[1].get()), 1);
    // A null item is answered like an unknown one, with -1.
    EXPECT_EQ(view.index(nullptr), -1);
    // Without MatchCaseSensitive "BAN" finds "banana"; with it there is no match and the result is
    // null.
    EXPECT_EQ(view.findItem(QStringLiteral("BAN"), 0, Qt::MatchStartsWith), items[1].get());
    EXPECT_EQ(view.findItem(QStringLiteral("BAN"), 0, Qt::MatchStartsWith | Qt::MatchCaseSensitive), nullptr);
}

TEST_F(ListViews, SelectionCodesMapToEachViewsOwnMode) {
    struct Case {
        int code;
        QAbstractItemView::SelectionMode mode;
    };
    const Case cases[] = {{0, QAbstractItemView::SingleSelection},
                          {1, QAbstractItemView::MultiSelection},
                          {2, QAbstractItemView::ExtendedSelection},
                          {3, QAbstractItemView::NoSelection}};
    for (const Case& c : cases) {
        view.setSelectionMode(c.code);
        EXPECT_EQ(view.GetIconView()->selectionMode(), c.mode) << c.code;
        EXPECT_EQ(view.GetListView()->selectionMode(), c.mode) << c.code;
    }
    // The loop ended with code 3, no selection, so selecting an item must leave both views without
    // a selected one.
    view.setSelected(items[0].get(), true);
    EXPECT_TRUE(view.GetIconView()->selectedItems().isEmpty());
    EXPECT_TRUE(view.GetListView()->selectedItems().isEmpty());

    view.setSelectionMode(1);
    view.setSelectionMode(9);  // unknown: unchanged
    EXPECT_EQ(view.GetIconView()->selectionMode(), QAbstractItemView::MultiSelection);
    GUT_CmdUI ui;
    // The command is enabled only if the selection mode allows several items: true for code 1,
    // false for code 0 below.
    view.GetIconView()->updateSelectAll(&ui);
    EXPECT_TRUE(ui.enabled);
    view.GetIconView()->selectAll();
    EXPECT_EQ(view.GetIconView()->selectedItems().size(), 3);
    view.setSelectionMode(0);
    // Drops the three items selected in the multiple mode, so that the last check sees only what
    // selectAll adds in the single mode, which is nothing.
    view.clearSelection();
    view.GetIconView()->updateSelectAll(&ui);
    EXPECT_FALSE(ui.enabled);
    view.GetIconView()->selectAll();
    EXPECT_TRUE(view.GetIconView()->selectedItems().isEmpty());
}

TEST_F(ListViews, ItemsStayMirroredInBothViewsThroughInsertsRemovalsAndRenames) {
    EXPECT_EQ(view.GetListView()->topLevelItemCount(), 3);
    // Deleting the item removes its entry and its row. The later items move up, so items[1] is
    // "cherry" from here on.
    items.erase(items.begin() + 1);
    EXPECT_EQ(view.count(), 2);
    EXPECT_EQ(view.GetListView()->topLevelItemCount(), 2);
    EXPECT_EQ(view.item(1), items[1].get());

    // Current and selected are separate states, and each is passed on to both views.
    view.setCurrentItem(items[1].get());
    view.setSelected(items[1].get(), true);
    EXPECT_EQ(view.GetIconView()->currentItem(), items[1]->GetIconItem());
    EXPECT_EQ(view.GetListView()->currentItem(), items[1]->GetListItem());
    EXPECT_TRUE(items[1]->GetListItem()->isSelected());
    EXPECT_EQ(view.currentItem(), items[1].get());

    QSignalSpy renamed(&view, &UI_MultipleListView::itemRenamed);
    items[0]->GetIconItem()->setText(QStringLiteral("apricot"));  // what the icon view's editor does
    EXPECT_EQ(items[0]->text(0), QStringLiteral("apricot"));
    // The change travels from the icon entry to the item and is announced once, with the item as
    // the first argument and the new text as the third.
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).value<UI_MultipleListViewItem*>(), items[0].get());
    EXPECT_EQ(renamed.at(0).at(2).toString(), QStringLiteral("apricot"));

    // Further columns exist only in the details row; the icon entry goes on showing column 0.
    items[0]->setText(1, QStringLiteral("fruit"));
    EXPECT_EQ(items[0]->GetListItem()->text(1), QStringLiteral("fruit"));
    EXPECT_EQ(items[0]->GetIconItem()->text(), QStringLiteral("apricot"));
}

TEST_F(ListViews, ClearAndTheDestructorDeleteTheItemsStillShown) {
    int deleted = 0;
    // Made on the heap so that its destructor can run before the count is checked.
    auto* view2 = new UI_MultipleListView;
    // The pointers are dropped on purpose: items still in a view are deleted by its clear or its
    // destructor.
    for (int i = 0; i < 3; ++i) (void)new CountedItem(view2, &deleted);
    view2->clear();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(view2->count(), 0);
    EXPECT_EQ(view2->GetListView()->topLevelItemCount(), 0);
    (void)new CountedItem(view2, &deleted);
    delete view2;
    // Three from clear and one from the destructor; a higher count would mean that an item was
    // deleted twice.
    EXPECT_EQ(deleted, 4);
}

TEST_F(ListViews, DetailsRowsSortByTheirKeysAndForeignRowsCompareEqual) {
    view.addColumn(QStringLiteral("Name"), 100);
    // The result is the new column's index, counted from 0.
    EXPECT_EQ(view.addColumn(QStringLiteral("Size"), -1), 1);
    view.setColumnAlignment(1, Qt::AlignRight);
    view.setMode(UI_MultipleListView::DetailsMode);
    items[0]->setText(1, QStringLiteral("3"));
    items[1]->setText(1, QStringLiteral("1"));
    items[2]->setText(1, QStringLiteral("2"));
    // The rows were made before the columns were added, and still take on the column's alignment.
    EXPECT_EQ(items[0]->GetListItem()->textAlignment(1), static_cast<int>(Qt::AlignRight));
    view.GetListView()->sortByColumn(1, Qt::AscendingOrder);
    // The texts 3, 1, 2 sort to banana, cherry, apple.
    EXPECT_EQ(view.GetListView()->topLevelItem(0), items[1]->GetListItem());
    // A sort key takes the place of the cell's text when sorting: banana still shows "1" but now
    // sorts as "9", behind "2" and "3", and so moves from the first row to the last.
    items[1]->GetListItem()->SetSortKey(1, QStringLiteral("9"));
    view.GetListView()->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(view.GetListView()->topLevelItem(2), items[1]->GetListItem());

    EXPECT_GT(items[0]->compare(items[2].get(), 1, true), 0);  // "3" after "2"
    view.setMode(UI_MultipleListView::SmallListMode);  // by the entries' texts now
    EXPECT_LT(items[0]->compare(items[1].get(), 1, true), 0);
    QTreeWidgetItem foreign;
    // A plain QTreeWidgetItem has no item of this view behind it, so it has no keys to compare and
    // no owner to return.
    EXPECT_FALSE(*items[0]->GetListItem() < foreign);
    EXPECT_EQ(ListViewItem::OwnerOf(&foreign), nullptr);
}

TEST_F(ListViews, SignalsOfBothViewsCarryTheItems) {
    Show();
    QSignalSpy clicked(&view, &UI_MultipleListView::clicked);
    // The signal is overloaded, so the wanted signature must be named.
    QSignalSpy selected(&view, qOverload<UI_MultipleListViewItem*>(&UI_MultipleListView::selectionChanged));
    QSignalSpy buttons(&view, &UI_MultipleListView::mouseButtonPressed);
    ClickIcon(2);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<UI_MultipleListViewItem*>(), items[2].get());
    EXPECT_EQ(selected.at(0).at(0).value<UI_MultipleListViewItem*>(), items[2].get());
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons.at(0).at(1).value<UI_MultipleListViewItem*>(), nullptr);  // the current item before the press

    view.setMode(UI_MultipleListView::DetailsMode);
    // Gives the newly raised view time to lay out its rows before their rectangles are used for
    // the click.
    QTest::qWait(50);
    ListView* rows = view.GetListView();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(items[0]->GetListItem()).center());
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).value<UI_MultipleListViewItem*>(), items[0].get());
    // The position is in viewport coordinates of the view shown, here the details.
    EXPECT_EQ(view.itemAt(rows->visualItemRect(items[0]->GetListItem()).center()), items[0].get());
}

TEST_F(ListViews, AClickOnTheSelectedItemStartsRenamingAfterTheDelayAndAClickOnAnotherDoesNot) {
    Show();
    ClickIcon(1);
    QTest::qWait(600);  // past the double-click interval
    // This click only moves the selection from item 1 to item 0. The wait that follows is longer
    // than the rename delay, so an editor started by mistake would be open by the check.
    ClickIcon(0);
    QTest::qWait(IconView::kSlowClickRenameDelayMs + 300);
    EXPECT_FALSE(view.GetIconView()->IsRenaming());

    // Again past the double-click interval, so that the next click counts as a new single click on
    // an item already selected.
    QTest::qWait(600);
    ClickIcon(0);
    QTest::qWait(IconView::kSlowClickRenameDelayMs / 2);
    // Halfway through the delay nothing may be open yet; the editor has to appear later, within
    // the two seconds allowed below.
    EXPECT_FALSE(view.GetIconView()->IsRenaming());
    EXPECT_TRUE(QTest::qWaitFor([this] { return view.GetIconView()->IsRenaming(); }, 2000));
}

// A dialog holding a view, with a default button and, when asked, a window shortcut on Return.
struct ReturnDialog {
    // The button and the action are children of the dialog as well as members, which works only
    // because of the member order below.
    explicit ReturnDialog(bool withShortcut) : button(QStringLiteral("OK"), &dialog), shortcut(&dialog) {
        view = new UI_MultipleListView(&dialog);
        auto* box = new QVBoxLayout(&dialog);
        box->addWidget(view);
        box->addWidget(&button);
        button.setDefault(true);
        // Set for Return only. Enter on the keypad is a different key, but a dialog's default
        // button answers to both.
        shortcut.setShortcut(QKeySequence(Qt::Key_Return));
        // An action that is added to no widget does not react to its key, so leaving this out
        // turns the shortcut off.
        if (withShortcut) dialog.addAction(&shortcut);
        item = std::make_unique<UI_MultipleListViewItem>(view);
        item->setText(0, QStringLiteral("old"));
        item->setRenameEnabled(0, true);
        dialog.resize(300, 300);
        dialog.show();
        dialog.activateWindow();
    }
    // Must stay the first member. Members go in reverse order, so the item leaves the view while
    // it still exists, and the button and the action detach from the dialog before it deletes its
    // remaining children, the view among them.
    QDialog dialog;
    QPushButton button;
    QAction shortcut;
    UI_MultipleListView* view = nullptr;
    std::unique_ptr<UI_MultipleListViewItem> item;
};

TEST(ListViewRenaming, ReturnAndEnterWhileRenamingReachNeitherShortcutsNorDefaultButtons) {
    // Two shortcut settings, two modes and two keys make eight runs, each with a new dialog so
    // that no focus or text carries over.
    for (const bool withShortcut : {true, false}) {
        for (const auto mode : {UI_MultipleListView::SmallListMode, UI_MultipleListView::DetailsMode}) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                ReturnDialog d(withShortcut);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d.dialog));
                d.view->setMode(mode);
                QSignalSpy clicked(&d.button, &QPushButton::clicked);
                QSignalSpy triggered(&d.shortcut, &QAction::triggered);
                QSignalSpy renamed(d.view, &UI_MultipleListView::itemRenamed);
                d.item->startRename(0);
                // An open editor takes the keyboard focus. If the focus is still on the shown
                // view, none was opened, and the keys below would test nothing.
                QWidget* editor = QApplication::focusWidget();
                ASSERT_NE(editor, nullptr);
                ASSERT_NE(editor, d.view->currentWidget()) << "no editor opened";
                // Typing must replace the old text: the expected result is "new", not "oldnew".
                QTest::keyClicks(editor, QStringLiteral("new"));
                QTest::keyClick(editor, key);
                // Lets pending events run, so that a late click or shortcut would still be
                // counted.
                QTest::qWait(20);
                EXPECT_EQ(clicked.count(), 0) << mode << " " << key;
                EXPECT_EQ(triggered.count(), 0) << mode << " " << key;
                EXPECT_EQ(d.item->text(0), QStringLiteral("new"));
                ASSERT_FALSE(renamed.isEmpty());
                // There may be more than one signal, so the last one is read for the final text.
                EXPECT_EQ(renamed.last().at(2).toString(), QStringLiteral("new"));
            }
        }
    }
    // Without an editor, Return goes on to the window's shortcut, or else to the default button.
    for (const bool withShortcut : {true, false}) {
        ReturnDialog d(withShortcut);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d.dialog));
        QSignalSpy triggered(&d.shortcut, &QAction::triggered);
        QSignalSpy clicked(&d.button, &QPushButton::clicked);
        // The dialog starts in the small list mode, so the icon view is the one shown and can take
        // the focus.
        d.view->GetIconView()->setFocus();
        QTest::keyClick(d.view->GetIconView(), Qt::Key_Return);
        // Exactly one of the two reacts: the shortcut takes the key before the dialog sees it, and
        // the button is clicked only when no shortcut is there.
        EXPECT_EQ(triggered.count(), withShortcut ? 1 : 0);
        EXPECT_EQ(clicked.count(), withShortcut ? 0 : 1);
    }
}

}  // namespace
