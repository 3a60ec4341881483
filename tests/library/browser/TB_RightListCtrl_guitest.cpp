/*
 * Checks the item list on its own: how it fills from a catalogue, sorts, renames, deletes, draws
 * thumbnails and answers to changes in the nodes. The fixture keeps a catalogue tree, an item map
 * and a hidden preview around one list; handles from the map link each row to its node. A test
 * usually adds nodes to the root first and then calls ShowCatalog, since the list reads the
 * catalogue at that moment. Node commands are mimicked by calling the notification methods
 * directly, and the results are read from the rows, the map, the undo history and the recorded
 * messages.
 */
#include "library/browser/TB_RightListCtrl.h"

#include "library/browser/TB_ItemMap.h"
#include "library/browser/TB_PreviewCtrl.h"
#include "library/browser/TB_PropertyDialog.h"
#include "library/browser/TB_RightListCtrlItem.h"
#include "tests/library/browser/BrowserTestSupport.h"

#include "gui/IconView.h"
#include "scene/AS_MediaManager.h"
#include "gui/IconViewItem.h"
#include "gui/ListView.h"
#include "gui/ListViewItem.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_Cache.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableWidget>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tb_right_list_ctrl_test {

using library_test::LibraryTest;
using library_test::SpecOf;

// Most keys live in TB_Strings. The second argument is for texts shared with other parts of the
// program, such as the invalid-character warning in DS_Strings.
UT_String Localised(const char* key, const char* table = "TB_Strings") { return UT_GetLocalizedString(key, table); }

// Records the title beside the kind and text of each message.
class TitledMessages : public MessageRecorder {
public:
    // Titles grow in step with the calls, so titles[0] and texts[0] describe the same message as
    // long as a test clears both lists together.
    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& first,
                    const UT_String& second, const UT_String& third) override {
        titles.push_back(title);
        return MessageRecorder::ShowMessage(kind, title, text, first, second, third);
    }
    std::vector<UT_String> titles;
};

// A selector that has one handle selected and counts the reloads it is asked for.
class FakeSelector : public TB_LeftTreeCtrlIntr {
public:
    bool RemoveNode(TB_Node*, const UT_UniqueId&) override { return false; }
    bool AddNode(TB_Node*, const UT_UniqueId&) override { return false; }
    void NodeChanged(TB_Node*, const UT_UniqueId&) override {}
    void CatalogItemRemoved(const UT_UniqueId&, const UT_UniqueId&) override {}
    void CatalogItemAdded(const UT_UniqueId&, TB_Node*) override {}
    void Refresh() override {}
    [[nodiscard]] std::uint32_t GetCurrentHandle() const override { return selected; }
    // Counts the request and loads nothing. The rows therefore stay as they were, which lets a
    // test tell a reload from a refill.
    TB_CatalogRootNode* ReloadCurrentLibrary() override {
        ++reloads;
        return nullptr;
    }
    // Written directly by the tests; 0 means no catalogue is selected.
    std::uint32_t selected = 0;
    int reloads = 0;
};

// A PNG of one colour, as bytes.
std::string SolidPng(QColor colour, int side = 8) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    (void)image.save(&buffer, "PNG");
    // Carries the length along, so the zero bytes inside a PNG do not cut the string short.
    return bytes.toStdString();
}

// A catalogue (with a sub-catalogue) in the test's folder, its entry in an item map, a hidden
// preview and the list over them, bound to the test's project.
class ListTest : public LibraryTest {
protected:
    ListTest() : messageScopeWithTitles(&titled), root(NewRoot()) {
        (void)Media().RegisterTemplateNode(root.get());
        // Becomes child 0 of the root. The items a test adds therefore start at child 1, while the
        // list, which leaves catalogues out, starts them at row 0.
        root->AddChild(std::make_unique<TB_CatalogNode>(root.get(), u"Inner", true));
        preview.hide();
        preview.SetProject(&project);
        list.SetProject(&project);
        // The catalogue gets a handle but is not shown yet. Each test adds its nodes first and
        // then shows it, and no selector is set unless a test brings its own.
        rootHandle = map.Insert(TB_ItemRef(root.get()));
    }
    // Rows go while the map and the nodes they refer to are still alive; the members are destroyed
    // only after this body.
    ~ListTest() override {
        list.ClearItems();
        (void)Media().UnregisterTemplateNode(root->GetId());
    }

    // Gives null when the row does not exist, because item() then has nothing to cast.
    [[nodiscard]] TB_RightListCtrlItem* Item(int row) const { return dynamic_cast<TB_RightListCtrlItem*>(list.item(row)); }
    // Goes from row to handle to node, the same way the list itself finds nodes. The row must
    // exist, but the result may be null once the handle has been erased from the map.
    [[nodiscard]] TB_Node* NodeAt(int row) const { return map.Find(Item(row)->GetHandle()).GetNode(); }
    // Reads the rows as shown, in their order, and so can differ from the children of the root
    // until the list is told about a change.
    [[nodiscard]] std::vector<UT_String> Names() const {
        std::vector<UT_String> names;
        for (int i = 0; i < list.count(); ++i) names.push_back(UT_WStringFromQString(list.item(i)->text(0)));
        return names;
    }
    // A thumbnail sits in the catalogue's folder under the item's name without its extension:
    // Trees.kwy has Trees.png.
    [[nodiscard]] std::filesystem::path ThumbnailOf(const char* name) const {
        return CatalogFolder() / (std::string(name) + ".png");
    }
    [[nodiscard]] UT_CommandHistory& History() { return *project.GetCommandHistory(); }

    TitledMessages titled;
    UT_MessageHandlerScope messageScopeWithTitles;
    std::unique_ptr<TB_CatalogRootNode> root;
    TB_ItemMap map;
    // The map, the preview and the list are declared in this order because each is handed the
    // address of the ones before it; destruction then runs the other way round.
    TB_PreviewCtrl preview{&map, nullptr};
    TB_RightListCtrl list{&map, &preview, nullptr};
    std::uint32_t rootHandle = 0;
};

// ---- construction and columns ----

TEST_F(ListTest, ItStartsAsASingleSelectionListWithSevenColumnsAndItsMenu) {
    EXPECT_EQ(list.objectName(), QStringLiteral("Template Browser Right List Ctrl"));
    EXPECT_EQ(list.mode(), UI_MultipleListView::SmallListMode);
    EXPECT_EQ(list.GetListView()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.GetIconView()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.frameShape(), QFrame::NoFrame);
    ASSERT_NE(list.GetContextMenu(), nullptr);
    EXPECT_FALSE(list.GetContextMenu()->actions().isEmpty());
    ASSERT_NE(list.GetPropertyDialog(), nullptr);

    struct Column {
        const char* key;
        int width;
        Qt::Alignment alignment;
    };
    const Column expected[] = {{"IDS_TB_NAME_COLUMN", 120, Qt::AlignLeft},
                               {"IDS_TB_TYPE_COLUMN", 60, Qt::AlignLeft},
                               {"IDS_TB_SIZE_COLUMN", 60, Qt::AlignRight},
                               {"IDS_TB_LAST_MODIFIED_COLUMN", 100, Qt::AlignHCenter},
                               {"IDS_TB_VERSION_COLUMN", 50, Qt::AlignLeft},
                               {"IDS_TB_ARTIST_NAME_COLUMN", 96, Qt::AlignLeft},
                               {"IDS_TB_COPYRIGHT_COLUMN", 96, Qt::AlignLeft}};
    const ListView* view = list.GetListView();
    ASSERT_EQ(view->columnCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(UT_WStringFromQString(view->headerItem()->text(i)), Localised(expected[i].key));
        EXPECT_NE(view->headerItem()->text(i), QString::fromLatin1(expected[i].key));  // the text is in the table
        EXPECT_EQ(view->columnWidth(i), expected[i].width);
        // Masked because an alignment value may also carry vertical bits, which this comparison
        // leaves out.
        EXPECT_EQ(view->ColumnAlignment(i) & Qt::AlignHorizontal_Mask, expected[i].alignment);
    }
}

// ---- refill ----

TEST_F(ListTest, ACatalogueListsItsItemsButNotItsSubCataloguesAndTheFirstIsCurrentUnselected) {
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    AddItem<TB_ImageFileNode>(*root, u"Sky.png", SolidPng(Qt::blue));
    list.ShowCatalog(rootHandle);
    // The sub-catalogue Inner is child 0 of the root and must not show up among the rows.
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Bell.wav", u"Sky.png"}));
    EXPECT_EQ(list.GetShownHandle(), rootHandle);
    EXPECT_EQ(list.currentItem(), list.item(0));
    // Current without being selected: the keyboard has a place to start from, but nothing looks
    // chosen by the user.
    EXPECT_FALSE(list.item(0)->GetIconItem()->isSelected());
    EXPECT_EQ(map.GetCount(), 3U);  // the catalogue and the two items

    // An empty catalogue: nothing listed, nothing current, and the old entries are gone.
    auto* inner = dynamic_cast<TB_CatalogNode*>(root->GetChild(0));
    // Brings the map to four entries: the root, two items and this one. Showing the empty
    // catalogue erases the two item entries, which leaves the 2 checked below.
    const std::uint32_t innerHandle = map.Insert(TB_ItemRef(inner));
    list.ShowCatalog(innerHandle);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentItem(), nullptr);
    EXPECT_EQ(list.GetCurrentHandle(), 0U);
    EXPECT_EQ(map.GetCount(), 2U);
}

TEST_F(ListTest, ARefreshRefillsAndThePreviewShowsTheSameNodeUnderItsNewHandle) {
    TB_PlumvaleTemplate& tree = browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    list.ShowCatalog(rootHandle);
    const std::uint32_t before = Item(0)->GetHandle();
    // A double click is what puts a node into the preview, so the preview now holds the first
    // row's handle.
    list.OnDoubleClicked(Item(0));
    ASSERT_EQ(preview.GetItemHandle(), before);

    // A refill erases the old entries and inserts new ones. The list has to remember the previewed
    // node itself and pass its new handle on, because the old handle no longer finds anything.
    list.OnRefresh();
    ASSERT_EQ(list.count(), 2);
    EXPECT_NE(Item(0)->GetHandle(), before);
    EXPECT_EQ(preview.GetItemHandle(), Item(0)->GetHandle());
    EXPECT_EQ(map.Find(preview.GetItemHandle()).GetNode(), &tree);
    EXPECT_EQ(map.Find(before).GetNode(), nullptr);

    // Showing another catalogue does not keep the preview.
    list.ShowCatalog(rootHandle);
    // The same root is shown here, so the difference lies in the call: OnRefresh carries the
    // preview over, while ShowCatalog empties it.
    EXPECT_EQ(preview.GetItemHandle(), 0U);
}

TEST_F(ListTest, RefreshingALockedSelectedCatalogueReloadsItInsteadOfRefilling) {
    FakeSelector selector;
    selector.selected = rootHandle;
    list.SetSelector(&selector);
    // A null selector must not replace the one already set; the reload counted below still reaches
    // it.
    list.SetSelector(nullptr);  // ignored
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    list.ShowCatalog(rootHandle);
    const std::uint32_t handle = Item(0)->GetHandle();

    root->SetReadOnlyFlag(true);
    list.OnRefresh();
    EXPECT_EQ(selector.reloads, 1);
    // The unchanged handle proves that the rows were not rebuilt. With a locked catalogue the list
    // leaves the work to the selector, which here does nothing but count.
    EXPECT_EQ(Item(0)->GetHandle(), handle);

    root->SetReadOnlyFlag(false);
    list.OnRefresh();
    EXPECT_EQ(selector.reloads, 1);
    // Unlocked again, the refresh refills the list itself: a new handle, and the reload count
    // still at one.
    EXPECT_NE(Item(0)->GetHandle(), handle);
}

TEST_F(ListTest, TheViewCommandsAreCheckedInTheirOwnMode) {
    list.ShowCatalog(rootHandle);
    struct Step {
        void (TB_RightListCtrl::*command)();
        UI_MultipleListView::Mode mode;
    };
    // The list starts in small-list mode, so each of the three steps really changes the mode, and
    // the last one leads back to the start.
    for (const Step step : {Step{&TB_RightListCtrl::OnViewLargeIcon, UI_MultipleListView::LargeIconMode},
                            Step{&TB_RightListCtrl::OnViewDetails, UI_MultipleListView::DetailsMode},
                            Step{&TB_RightListCtrl::OnViewList, UI_MultipleListView::SmallListMode}}) {
        SCOPED_TRACE(static_cast<int>(step.mode));
        (list.*step.command)();
        EXPECT_EQ(list.mode(), step.mode);
        // Drops are taken on the view now shown.
        EXPECT_EQ(list.GetAttachedWidget(), list.viewport());
        GUT_CmdUI large;
        GUT_CmdUI details;
        GUT_CmdUI small;
        list.OnUpdateViewLargeIcon(&large);
        list.OnUpdateViewDetails(&details);
        list.OnUpdateViewList(&small);
        EXPECT_TRUE(large.enabled && details.enabled && small.enabled);
        // The large-icon and details commands report through check, the list command through
        // menuCheck. Exactly one of the three holds after each step.
        EXPECT_EQ(large.check, step.mode == UI_MultipleListView::LargeIconMode);
        EXPECT_EQ(details.check, step.mode == UI_MultipleListView::DetailsMode);
        EXPECT_EQ(small.menuCheck, step.mode == UI_MultipleListView::SmallListMode);
    }
    // Copy and paste stop at the list, disabled.
    GUT_CmdUI copy;
    // Set to true first, so that the false below must have been written by the list.
    copy.enabled = true;
    list.updateCopy(&copy);
    EXPECT_FALSE(copy.enabled);
}

TEST_F(ListTest, SwitchingFromDetailsToAnEntryWithoutANodeFallsBackToListMode) {
    list.ShowCatalog(rootHandle);
    list.OnViewDetails();
    ASSERT_EQ(list.mode(), UI_MultipleListView::DetailsMode);
    // Handle 0 has no node behind it. The details columns have nothing to describe then, so the
    // list leaves that mode by itself.
    list.ShowCatalog(0);
    EXPECT_EQ(list.mode(), UI_MultipleListView::SmallListMode);
    EXPECT_EQ(list.count(), 0);

    // Details needs a catalogue with a node.
    GUT_CmdUI details;
    list.OnUpdateViewDetails(&details);
    EXPECT_FALSE(details.enabled);
    // The command checks the same condition as its menu state, so calling it directly does not get
    // round the disabled entry.
    list.OnViewDetails();
    EXPECT_EQ(list.mode(), UI_MultipleListView::SmallListMode);
}

// ---- texts ----

TEST_F(ListTest, TheColumnsShowNameKindSizeTimeVersionAuthorAndCopyright) {
    // Eight bytes of content, which the size column shows as 8.
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF1234");
    browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    list.ShowCatalog(rootHandle);
    const UI_MultipleListViewItem* bell = list.item(0);
    EXPECT_EQ(bell->text(0), QStringLiteral("Bell.wav"));
    EXPECT_EQ(UT_WStringFromQString(bell->text(1)), Localised("IDS_SOUND_FILE"));
    EXPECT_EQ(bell->text(2), QStringLiteral("8"));
    EXPECT_FALSE(bell->text(3).isEmpty());
    // Only templates carry a version; for other kinds the column stays empty.
    EXPECT_TRUE(bell->text(4).isEmpty());
    const UI_MultipleListViewItem* tree = list.item(1);
    EXPECT_EQ(UT_WStringFromQString(tree->text(1)), Localised("IDS_TEMPLATE_FILE"));
    EXPECT_EQ(tree->text(4), QString::fromStdString(dynamic_cast<TB_PlumvaleTemplate*>(NodeAt(1))->GetVersionText()));
    EXPECT_FALSE(tree->text(4).isEmpty());
}

TEST_F(ListTest, AnItemWhoseDataFileIsGoneShowsNoTime) {
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    // Saving puts the item's data into the catalogue folder. The next step deletes that copy; the
    // index is 1 because Inner is child 0.
    ASSERT_TRUE(SaveCatalog(*root));
    std::filesystem::remove(CatalogFolder() / std::u16string(root->GetChild(1)->GetDataFileName()));
    // A second tree read back from the disk, so the missing data is met by a node that has just
    // been loaded.
    std::unique_ptr<TB_CatalogRootNode> loaded = LoadCatalog();
    ASSERT_NE(loaded, nullptr);
    const std::uint32_t handle = map.Insert(TB_ItemRef(loaded.get()));
    list.ShowCatalog(handle);
    ASSERT_EQ(list.count(), 1);
    EXPECT_TRUE(list.item(0)->text(3).isEmpty());
    EXPECT_EQ(list.item(0)->text(2), QStringLiteral("0"));
    // The loaded tree is a local and dies before the fixture's destructor runs, so the rows that
    // refer to it have to go now.
    list.ClearItems();
}

// ---- sorting ----

TEST_F(ListTest, ItemsCompareByEachColumnAsTheTableSays) {
    TB_SoundFileNode& bell = AddItem<TB_SoundFileNode>(*root, u"bell.wav", "RIFF1234");
    TB_ImageFileNode& apple = AddItem<TB_ImageFileNode>(*root, u"Apple.png", SolidPng(Qt::red));
    TB_PlumvaleTemplate& tree = browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    list.ShowCatalog(rootHandle);
    // Finds the row by node and not by position. The typed null at the end gives both return
    // statements the same type, which the deduced return type of the lambda requires.
    const auto itemOf = [&](const TB_Node& node) {
        for (int i = 0; i < list.count(); ++i)
            if (NodeAt(i) == &node) return Item(i);
        return static_cast<TB_RightListCtrlItem*>(nullptr);
    };
    struct Case {
        const char* what;
        const TB_Node* first;
        const TB_Node* second;
        int column;
        int expectedSign;
    };
    const Case cases[] = {
        {"names ignore case", &apple, &bell, 0, -1},
        {"names the other way", &bell, &apple, 0, 1},
        {"a name equals itself", &bell, &bell, 0, 0},
        {"kind 59426 before 59427", &apple, &bell, 1, -1},
        {"kind 59429 after 59427", &tree, &bell, 1, 1},
        {"empty authors are equal", &apple, &bell, 5, 0},
        {"empty copyrights are equal", &apple, &bell, 6, 0},
        {"a non-template version before a template's", &bell, &tree, 4, -1},
        {"a template's version after a non-template", &tree, &apple, 4, 1},
        {"two non-templates by version are equal", &bell, &apple, 4, 0},
        {"an unknown column", &bell, &apple, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int result = list.CompareItems(itemOf(*c.first), itemOf(*c.second), c.column);
        // Reduces the result to its sign, since a comparison may return any magnitude: -3 becomes
        // 0 - 1 = -1, and 7 becomes 1 - 0 = 1.
        EXPECT_EQ((result > 0) - (result < 0), c.expectedSign);
    }
    // Sizes compare by their difference.
    EXPECT_EQ(list.CompareItems(itemOf(bell), itemOf(apple), 2), bell.GetDataSize() - apple.GetDataSize());
    // An entry without a node compares equal to anything.
    map.Erase(itemOf(bell)->GetHandle());
    EXPECT_EQ(list.CompareItems(itemOf(bell), itemOf(apple), 0), 0);
}

TEST_F(ListTest, ItemsCompareByTheAgeOfTheirFiles) {
    // The age is set on the file before the node is made from it. Each file is named after its age
    // in hours, so two different ages do not overwrite each other. The explicit return type keeps
    // the result a reference.
    const auto addAged = [&](const char16_t* name, int hoursAgo) -> TB_Node& {
        const std::filesystem::path source = folder.WriteFile("aged/" + std::to_string(hoursAgo), "RIFF");
        std::filesystem::last_write_time(source, std::filesystem::file_time_type::clock::now() -
                                                     std::chrono::hours(hoursAgo));
        auto node = std::make_unique<TB_SoundFileNode>(root.get(), name, false, SpecOf(source));
        TB_Node& added = *node;
        root->AddChild(std::move(node));
        return added;
    };
    TB_Node& old = addAged(u"Old.wav", 48);
    TB_Node& recent = addAged(u"Recent.wav", 1);
    list.ShowCatalog(rootHandle);
    // Fixes which row is which first, because the comparisons below go by row.
    ASSERT_EQ(NodeAt(0), &old);
    // The older file comes first: 48 hours old against 1 hour old gives -1, the reverse gives 1.
    EXPECT_EQ(list.CompareItems(Item(0), Item(1), 3), -1);
    EXPECT_EQ(list.CompareItems(Item(1), Item(0), 3), 1);
    EXPECT_EQ(list.CompareItems(Item(1), Item(1), 3), 0);
    EXPECT_NE(list.item(0)->text(3), list.item(1)->text(3));
    (void)recent;
}

TEST_F(ListTest, SortingTheDetailsByVersionAscendingPutsNonTemplatesFirst) {
    // Templates and other kinds alternate, so the expected order can only come from sorting and
    // not from the order of insertion.
    browser_test::AddTwoLevelTemplate(*root, u"A tree.kwy");
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    browser_test::AddTwoLevelTemplate(*root, u"Bush.kwy");
    AddItem<TB_MovieFileNode>(*root, u"Clip.mov", "moov");
    list.ShowCatalog(rootHandle);
    list.OnViewDetails();
    ListView* view = list.GetListView();
    view->sortItems(4, Qt::AscendingOrder);
    std::vector<QString> kinds;
    for (int i = 0; i < view->topLevelItemCount(); ++i) kinds.push_back(view->topLevelItem(i)->text(1));
    const QString templateText = UT_QStringFromWString(Localised("IDS_TEMPLATE_FILE"));
    ASSERT_EQ(kinds.size(), 4U);
    // Items without a version compare equal to one another, so the test asks only that both stand
    // ahead of the templates, not which of them is first.
    EXPECT_NE(kinds[0], templateText);
    EXPECT_NE(kinds[1], templateText);
    EXPECT_EQ(kinds[2], templateText);
    EXPECT_EQ(kinds[3], templateText);
}

// ---- rename ----

TEST_F(ListTest, RenamingFollowsTheTableOfTypedTexts) {
    // These become rows 0, 1 and 2; the sub-catalogue takes no row.
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    AddItem<TB_SoundFileNode>(*root, u"Gong.wav", "RIFF");
    AddItem<TB_MovieFileNode>(*root, u"Noext", "moov");
    list.ShowCatalog(rootHandle);
    struct Case {
        const char* what;
        int row;
        const char16_t* typed;
        const char16_t* expectedName;
        const char* expectedMessage;  // null: none
        bool recorded;
    };
    // The rows build on each other. Row 0 goes from Bell.wav to Chime.wav to Chime.aif, which is
    // why the invalid text "a/b" is expected to leave Chime.aif in place. Moving a case changes
    // what the later ones must expect.
    const Case cases[] = {
        {"the same text does nothing", 0, u"Bell.wav", u"Bell.wav", nullptr, false},
        {"an empty text warns", 0, u"", u"Bell.wav", "IDS_TB_RENAME_EMPTY_ERROR", false},
        {"no dot takes the node's extension", 0, u"Chime", u"Chime.wav", nullptr, true},
        {"a dot keeps the typed extension", 0, u"Chime.aif", u"Chime.aif", nullptr, true},
        {"an invalid character warns", 0, u"a/b", u"Chime.aif", "IDS_INVALID_CHAR", false},
        {"a name without extension gains no dot", 2, u"Film", u"Film", nullptr, true},
        {"a sibling's name raises no warning", 1, u"Chime.aif", u"Gong.wav", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        titled.texts.clear();
        titled.titles.clear();
        // Taken per case, so a case needs to state only whether it adds a step, not how many came
        // before.
        const std::size_t undoBefore = History().GetUndoCount();
        // Called as the view would after an edit, with the typed text; the list decides whether to
        // take, complete or refuse it.
        list.OnItemRenamed(list.item(c.row), 0, UT_QStringFromWString(c.typed));
        // The node and the row are checked separately, because a refused text has to be replaced
        // in the row by the name the node still has.
        EXPECT_EQ(NodeAt(c.row)->GetName(), UT_String(c.expectedName));
        EXPECT_EQ(list.item(c.row)->text(0), UT_QStringFromWString(c.expectedName));
        if (c.expectedMessage != nullptr) {
            ASSERT_EQ(titled.texts.size(), 1U);
            const char* table = std::string(c.expectedMessage) == "IDS_INVALID_CHAR" ? "DS_Strings" : "TB_Strings";
            EXPECT_EQ(titled.texts[0], Localised(c.expectedMessage, table));
            EXPECT_EQ(titled.titles[0], Localised("IDS_TB_RENAME_ERROR_TITLE"));
            EXPECT_EQ(titled.kinds[0], UT_MessageKind::Warning);
        } else {
            EXPECT_TRUE(titled.texts.empty());
        }
        EXPECT_EQ(History().GetUndoCount(), undoBefore + (c.recorded ? 1U : 0U));
        if (c.recorded) {
            EXPECT_EQ(History().GetUndoLabel(), Localised("IDS_TB_RENAME_COMMAND_LABEL"));
        }
    }
    // No name ends in a dot.
    EXPECT_NE(NodeAt(2)->GetName().back(), u'.');
    // Undo gives the old name back, in the node and in the list.
    ASSERT_TRUE(History().Undo());  // the sibling rename
    // The history runs backwards: the rename of row 1 was recorded last and had to be undone
    // before the one that turned Noext into Film.
    ASSERT_TRUE(History().Undo());  // Film
    EXPECT_EQ(NodeAt(2)->GetName(), u"Noext");
    EXPECT_EQ(list.item(2)->text(0), QStringLiteral("Noext"));
}

TEST_F(ListTest, ARefusedNameOpensTheEditorAgain) {
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    list.ShowCatalog(rootHandle);
    list.OnViewDetails();
    list.show();
    // An editor can open only in a view that is on the screen, so the test waits for the window
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.OnItemRenamed(list.item(0), 0, QString());
    EXPECT_EQ(titled.texts.size(), 1U);
    // The editor may appear only after the event loop has run, so the condition is polled while
    // events are processed.
    QTRY_VERIFY(list.GetListView()->IsRenaming());
    EXPECT_EQ(list.item(0)->text(0), QStringLiteral("Bell.wav"));
}

TEST_F(ListTest, ItemsOfALockedCatalogueCannotBeRenamed) {
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    // The lock is set before the list is filled. After each change of the lock the catalogue is
    // shown again, so that the rows are built under the new state.
    root->SetReadOnlyFlag(true);
    list.ShowCatalog(rootHandle);
    EXPECT_FALSE(list.item(0)->GetListItem()->IsRenameEnabled(0));
    GUT_CmdUI rename;
    list.OnUpdateContextRename(&rename);
    EXPECT_FALSE(rename.enabled);
    // The entry keeps its text when it is disabled; only the state changes.
    EXPECT_EQ(rename.text, Localised("IDS_TB_RENAME_TEMPLATE"));

    root->SetReadOnlyFlag(false);
    list.ShowCatalog(rootHandle);
    EXPECT_TRUE(list.item(0)->GetListItem()->IsRenameEnabled(0));
    list.OnUpdateContextRename(&rename);
    EXPECT_TRUE(rename.enabled);
}

// ---- delete ----

TEST_F(ListTest, DeletingTheLastItemMakesTheNewLastCurrentAndSelected) {
    for (const char16_t* name : {u"A.wav", u"B.wav", u"C.wav"}) AddItem<TB_SoundFileNode>(*root, name, "RIFF");
    list.ShowCatalog(rootHandle);
    list.setCurrentItem(list.item(2));
    // Works on the current item; no selection is needed for it.
    list.OnClear();
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"A.wav", u"B.wav"}));
    EXPECT_EQ(list.currentItem(), list.item(1));
    // After a deletion the new current row is selected too, unlike after ShowCatalog. Pressing
    // delete repeatedly therefore works its way through the list visibly.
    EXPECT_TRUE(list.item(1)->GetIconItem()->isSelected());
    EXPECT_EQ(History().GetUndoLabel(), Localised("IDS_TB_DELETE_COMMAND_LABEL"));
    EXPECT_EQ(root->GetChildCount(), 3);  // the sub-catalogue and two items

    // A middle item: the one after it takes its place.
    list.setCurrentItem(list.item(0));
    list.OnClear();
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"B.wav"}));
    // A was in row 0 and B moves up into it, so the current position stays the same while the item
    // there changes.
    EXPECT_EQ(list.currentItem(), list.item(0));

    // Undo brings the item back into the list.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(list.count(), 2);
}

TEST_F(ListTest, DeletingTheOnlyItemClearsTheSelectionAndThePreview) {
    browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    list.ShowCatalog(rootHandle);
    list.OnDoubleClicked(list.item(0));
    // Selected as well as current, so the check for an empty selection afterwards has something to
    // disprove.
    list.setSelected(list.item(0), true);
    ASSERT_NE(preview.GetItemHandle(), 0U);
    list.OnClear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentItem(), nullptr);
    EXPECT_TRUE(list.GetIconView()->selectedItems().isEmpty());
    EXPECT_EQ(preview.GetItemHandle(), 0U);
    // Only the entry of the catalogue itself remains; the handle of the deleted item is gone from
    // the map.
    EXPECT_EQ(map.GetCount(), 1U);
    // Nothing current: nothing happens.
    list.OnClear();
    // Still the one step from the first deletion, so the second call recorded nothing.
    EXPECT_EQ(History().GetUndoCount(), 1U);
}

// The edition that keeps library items: flag 48 off.
class NoDeleteConfig : public TestProductConfig {
protected:
    bool FillTables() override {
        SetFlag(48, false);
        return true;
    }
};

TEST_F(ListTest, DeleteIsEnabledOnlyWithTheFlagACurrentItemAndAnUnlockedSource) {
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    GUT_CmdUI clear;
    // No catalogue has been shown yet, so there is no current item, and the general text is used
    // in place of the one about a template.
    list.OnUpdateClear(&clear);
    EXPECT_FALSE(clear.enabled);
    EXPECT_EQ(clear.text, Localised("IDS_TB_DELETE"));

    list.ShowCatalog(rootHandle);
    list.OnUpdateClear(&clear);
    EXPECT_TRUE(clear.enabled);
    EXPECT_EQ(clear.text, Localised("IDS_TB_DELETE_TEMPLATE"));

    // The list is not shown again after this. The state of the command is worked out on each
    // update and not stored with the rows.
    root->SetReadOnlyFlag(true);
    list.OnUpdateClear(&clear);
    EXPECT_FALSE(clear.enabled);
    EXPECT_EQ(clear.text, Localised("IDS_TB_DELETE"));
    root->SetReadOnlyFlag(false);

    // Done last, with the catalogue unlocked again and an item current, so the flag alone can be
    // what disables the command.
    UT_Config::SetInstance(new NoDeleteConfig());
    list.OnUpdateClear(&clear);
    EXPECT_FALSE(clear.enabled);
    EXPECT_EQ(clear.text, Localised("IDS_TB_DELETE"));
}

// ---- thumbnails ----

TEST_F(ListTest, ATemplateThumbnailIsWrittenOnFirstDisplayAndRenderedAgainWhenRemoved) {
    browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    list.ShowCatalog(rootHandle);  // list mode
    const std::filesystem::path png = ThumbnailOf("Trees");
    ASSERT_TRUE(std::filesystem::is_regular_file(png));
    // Loaded from the disk and not taken from the row, so it is the written picture that gets
    // checked.
    const QImage written(UT_QStringFromWString(UT_String(png.u16string())));
    EXPECT_EQ(written.size(), QSize(80, 80));
    // The picture is opaque: a clear alpha channel would show the list's base colour alone.
    bool opaque = true;
    // Both conditions carry the flag, so the scan stops at the first pixel that is not fully
    // opaque.
    for (int y = 0; y < written.height() && opaque; ++y)
        for (int x = 0; x < written.width() && opaque; ++x) opaque = written.pixelColor(x, y).alpha() == 255;
    EXPECT_TRUE(opaque);
    EXPECT_FALSE(list.item(0)->largePixmap().isNull());
    EXPECT_EQ(list.item(0)->largePixmap().size(), QSize(80, 80));

    // A file in its place is read, not rendered.
    QImage green(80, 80, QImage::Format_RGB32);
    green.fill(Qt::green);
    // Overwrites the thumbnail with a colour that works as a marker: green in the middle of the
    // row's picture means the file was read, another colour means the template was rendered.
    ASSERT_TRUE(green.save(UT_QStringFromWString(UT_String(png.u16string()))));
    list.OnRefresh();
    EXPECT_EQ(list.item(0)->largePixmap().toImage().pixelColor(40, 40), QColor(Qt::green));

    std::filesystem::remove(png);
    // The first thumbnail was made in list mode; changing the mode here shows that templates are
    // rendered in details mode too.
    list.OnViewDetails();
    list.OnRefresh();
    EXPECT_TRUE(std::filesystem::is_regular_file(png));
    EXPECT_NE(list.item(0)->largePixmap().toImage().pixelColor(40, 40), QColor(Qt::green));
}

TEST_F(ListTest, AReadOnlyCatalogueGetsNoThumbnailFileItsThumbnailsGoToTheCache) {
    TB_PlumvaleTemplate& tree = browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    // Set before the first display, since that is when a thumbnail would be written into the
    // folder.
    root->SetReadOnlyFlag(true);
    list.ShowCatalog(rootHandle);
    EXPECT_FALSE(std::filesystem::exists(ThumbnailOf("Trees")));
    const PL_FileSpec cached = list.GetThumbnailPath(&tree);
    // A prefix test: with start position 0, rfind can match only at the beginning, so the result 0
    // means that the path lies in the run's cache folder.
    EXPECT_EQ(cached.GetString().rfind(UT_Cache::Instance()->GetRunFolder(), 0), 0U);
    EXPECT_TRUE(cached.IsFile());
    EXPECT_FALSE(list.item(0)->largePixmap().isNull());

    // A thumbnail shipped beside a locked catalogue's template is read from there.
    QImage red(80, 80, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(UT_QStringFromWString(UT_String(ThumbnailOf("Trees").u16string()))));
    // The picture beside the template wins over the one already in the cache, otherwise the row
    // would not turn red.
    list.OnRefresh();
    EXPECT_EQ(list.item(0)->largePixmap().toImage().pixelColor(40, 40), QColor(Qt::red));
}

TEST_F(ListTest, ACatalogueWhoseLockAnotherHolderHasIsTreatedAsReadOnly) {
    TB_PlumvaleTemplate& tree = browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    UT_LockFile other;
    // The lock is held until the end of the test. The catalogue's own read-only flag is not set,
    // so the missing thumbnail in the folder comes from the lock alone.
    ASSERT_TRUE(other.Lock(root->GetLockPath()));
    list.ShowCatalog(rootHandle);
    EXPECT_FALSE(std::filesystem::exists(ThumbnailOf("Trees")));
    EXPECT_TRUE(list.GetThumbnailPath(&tree).IsFile());
}

TEST_F(ListTest, ImagesAreRenderedOnlyInLargeIconModeAndSoundsAndMoviesKeepTheirIcons) {
    // The order of these additions gives the rows used below: 0 Sky, 1 Bell, 2 Clip, 3 Trees, 4
    // Broken.
    TB_ImageFileNode& sky = AddItem<TB_ImageFileNode>(*root, u"Sky.png", SolidPng(QColor(0, 0, 255), 64));
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    AddItem<TB_MovieFileNode>(*root, u"Clip.mov", "moov");
    browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    TB_ImageFileNode& broken = AddItem<TB_ImageFileNode>(*root, u"Broken.png", "no picture");
    list.ShowCatalog(rootHandle);
    // In list mode the image is not read at all.
    EXPECT_FALSE(sky.HasFailed());
    EXPECT_TRUE(titled.texts.empty());
    // In list mode even the good image shows the error icon, as it has not been read. The icon is
    // kept here to compare with the broken image's row in large-icon mode.
    const QImage errorIcon = list.item(0)->largePixmap().toImage();
    const QImage soundIcon = list.item(1)->largePixmap().toImage();
    const QImage movieIcon = list.item(2)->largePixmap().toImage();
    EXPECT_FALSE(errorIcon.isNull());
    EXPECT_FALSE(soundIcon.isNull());
    EXPECT_FALSE(movieIcon.isNull());
    EXPECT_NE(errorIcon, soundIcon);
    EXPECT_NE(soundIcon, movieIcon);
    EXPECT_FALSE(list.item(0)->smallPixmap().isNull());

    // The large-icon mode refills and shows the image itself, fitted into the thumbnail; a
    // file that is no picture keeps the error icon. Neither says a word.
    list.OnViewLargeIcon();
    ASSERT_EQ(list.count(), 5);
    list.OnRefresh();
    EXPECT_TRUE(titled.texts.empty());
    EXPECT_FALSE(sky.HasFailed());
    // A picture that cannot be read for its thumbnail does not mark its node as failed and shows
    // no message, so browsing a folder with bad images stays quiet.
    EXPECT_FALSE(broken.HasFailed());
    const QImage thumbnail = list.item(0)->largePixmap().toImage();
    EXPECT_EQ(thumbnail.size(), QSize(80, 80));
    // The source is 64 by 64 and is fitted into 80 by 80; the centre is blue however the edges
    // come out.
    EXPECT_EQ(thumbnail.pixelColor(40, 40), QColor(0, 0, 255));
    EXPECT_EQ(list.item(4)->largePixmap().toImage(), errorIcon);
    EXPECT_EQ(list.item(1)->largePixmap().toImage(), soundIcon);
    EXPECT_EQ(list.item(2)->largePixmap().toImage(), movieIcon);
    // One canvas of the configured size serves every rendering.
    EXPECT_EQ(list.GetCanvasImage().size(), QSize(80, 80));
    EXPECT_EQ(list.item(3)->largePixmap().size(), QSize(80, 80));
}

// ---- what the node commands tell ----

TEST_F(ListTest, TheListFollowsOnlyTheSelectedCatalogue) {
    FakeSelector selector;
    list.SetSelector(&selector);
    selector.selected = rootHandle;
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    list.ShowCatalog(rootHandle);

    auto other = std::make_unique<TB_CatalogRootNode>(u"Other");
    TB_SoundFileNode& elsewhere = AddItem<TB_SoundFileNode>(*other, u"Gong.wav", "RIFF");
    (void)map.Insert(TB_ItemRef(other.get()));
    // The other catalogue has an entry in the map, so it is known to the program, but it is not
    // the selected one. The list must compare catalogues and not just accept any node it can find.
    list.NodeAdded(other->GetId(), &elsewhere);
    EXPECT_EQ(list.count(), 1);

    TB_SoundFileNode& added = AddItem<TB_SoundFileNode>(*root, u"Horn.wav", "RIFF");
    // The node was already in the root; the row appears only because of this notification.
    list.NodeAdded(root->GetId(), &added);
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Bell.wav", u"Horn.wav"}));
    list.NodeAdded(root->GetId(), root->GetChild(0));  // a catalogue is never listed
    EXPECT_EQ(list.count(), 2);

    // Another catalogue selected: the list stays as it is.
    selector.selected = 0;
    // Ignored, since handle 0 selects nothing. The same call succeeds as soon as the root is
    // selected again, which shows that the selection made the difference.
    list.NodeRemoved(root->GetId(), added.GetId());
    EXPECT_EQ(list.count(), 2);
    selector.selected = rootHandle;
    list.NodeRemoved(root->GetId(), added.GetId());
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Bell.wav"}));
}

TEST_F(ListTest, RemovingThePreviewedNodeClearsThePreview) {
    TB_PlumvaleTemplate& tree = browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    list.ShowCatalog(rootHandle);
    list.OnDoubleClicked(list.item(0));
    const std::uint32_t shown = preview.GetItemHandle();
    ASSERT_NE(shown, 0U);
    // Only the notification is sent; the node itself still belongs to the root. The list has to
    // empty the preview before the handle disappears, or the preview would be left with a handle
    // that finds nothing.
    list.NodeRemoved(root->GetId(), tree.GetId());
    EXPECT_EQ(preview.GetItemHandle(), 0U);
    EXPECT_EQ(map.Find(shown).GetNode(), nullptr);
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Bell.wav"}));
}

TEST_F(ListTest, AChangedNodeShowsItsNewTexts) {
    TB_SoundFileNode& bell = AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    list.ShowCatalog(rootHandle);
    ASSERT_TRUE(bell.Rename(u"Chime"));
    // Renaming the node directly tells nobody, so the row still has the old text until NodeChanged
    // arrives. The extension is kept: Chime becomes Chime.wav.
    EXPECT_EQ(list.item(0)->text(0), QStringLiteral("Bell.wav"));
    list.NodeChanged(root->GetId(), bell.GetId());
    EXPECT_EQ(list.item(0)->text(0), QStringLiteral("Chime.wav"));
}

// ---- properties ----

TEST_F(ListTest, PropertiesShowTheCurrentItemAndFollowTheSelectionWhileVisible) {
    browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    list.ShowCatalog(rootHandle);
    GUT_CmdUI properties;
    list.OnUpdateTbContextProperties(&properties);
    EXPECT_TRUE(properties.enabled);
    // Opens the dialog for the current item, which after ShowCatalog is row 0, the template.
    list.OnTbContextProperties();
    TB_PropertyDialog* dialog = list.GetPropertyDialog();
    ASSERT_TRUE(dialog->IsComplete());
    // A window of its own over the hidden list, not a widget inside it.
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_TRUE(dialog->GetDialog()->isWindow());
    EXPECT_EQ(dialog->GetDetailsTable()->rowCount(), 2);  // the template's two elements

    list.setCurrentItem(list.item(1));
    // The slot is called by hand so that the test does not depend on a selection signal. The open
    // dialog then follows to the sound, which has no elements and so no rows.
    list.OnSelectionChanged(list.item(1));
    EXPECT_EQ(dialog->GetDetailsTable()->rowCount(), 0);
    // The dialog is a window of its own, so hiding it is the test's job and not a result of the
    // list being hidden.
    dialog->Hide();
}

// ---- on screen ----

// A catalogue of six templates, two images and a sound in the three modes under the display
// server. Each mode is kept as a picture in the test's output folder; in the large-icon mode
// each template's thumbnail on screen matches its PNG file.
TEST_F(ListTest, TheThreeModesOnScreenShowTheCatalogue) {
    const QColor colours[] = {QColor(200, 0, 0),   QColor(0, 160, 0),   QColor(0, 0, 200),
                              QColor(200, 200, 0), QColor(0, 200, 200), QColor(200, 0, 200)};
    for (int i = 0; i < 6; ++i) {
        const std::string name = "Template" + std::to_string(i);
        browser_test::AddTwoLevelTemplate(*root, UT_String(name.begin(), name.end()) + u".kwy");
        QImage solid(80, 80, QImage::Format_RGB32);
        solid.fill(colours[i]);
        // Written before the catalogue is shown, so the list reads these pictures and does not
        // render the templates. Six different colours reveal a thumbnail drawn in the wrong cell.
        ASSERT_TRUE(solid.save(UT_QStringFromWString(UT_String(ThumbnailOf(name.c_str()).u16string()))));
    }
    AddItem<TB_ImageFileNode>(*root, u"Sky.png", SolidPng(Qt::blue, 32));
    AddItem<TB_ImageFileNode>(*root, u"Grass.png", SolidPng(Qt::green, 32));
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    list.resize(640, 400);
    list.ShowCatalog(rootHandle);
    list.show();
    // Grabbing pictures makes sense only once the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    const std::filesystem::path shots = std::filesystem::current_path() / "TB_RightListCtrl_shots";
    std::filesystem::create_directories(shots);
    const auto keep = [&](const std::string& mode) {
        // Lets pending layout and paint events run, since the mode was switched just before and
        // the grab would otherwise catch an unfinished picture.
        QCoreApplication::processEvents();
        const QImage shot = list.grab().toImage();
        const QString kept = UT_QStringFromWString(UT_String((shots / (mode + ".png")).u16string()));
        EXPECT_TRUE(shot.save(kept));
        ::testing::Test::RecordProperty("screenshot_" + mode, kept.toStdString());
        return shot;
    };
    // Six templates, two images and one sound; the sub-catalogue is not counted.
    ASSERT_EQ(list.count(), 9);
    (void)keep("list");
    list.OnViewDetails();
    (void)keep("details");
    list.OnViewLargeIcon();
    ASSERT_EQ(list.count(), 9);
    (void)keep("large_icons");

    IconView* icons = list.GetIconView();
    // Taken from the viewport and not from the whole view, because the item rectangles are given
    // in viewport coordinates.
    const QImage viewport = icons->viewport()->grab().toImage();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QRect cell = icons->visualItemRect(list.item(i)->GetIconItem());
        ASSERT_TRUE(cell.isValid());
        const QImage file(UT_QStringFromWString(
            UT_String(ThumbnailOf(("Template" + std::to_string(i)).c_str()).u16string())));
        // Probes in the upper middle of the cell, where the picture is drawn above its name.
        const QPoint probe(cell.center().x(), cell.top() + cell.height() / 3);
        // The grab has device pixels while the rectangles use logical ones. At a ratio of 2, the
        // probe (50, 30) reads pixel (100, 60).
        const QColor onScreen = viewport.pixelColor(probe * viewport.devicePixelRatio());
        const QColor expected = file.pixelColor(40, 40);
        // Each channel may differ by up to 8, which leaves room for small colour changes in
        // drawing while the six colours stay far apart.
        EXPECT_NEAR(onScreen.red(), expected.red(), 8);
        EXPECT_NEAR(onScreen.green(), expected.green(), 8);
        EXPECT_NEAR(onScreen.blue(), expected.blue(), 8);
    }
}

}  // namespace tb_right_list_ctrl_test
