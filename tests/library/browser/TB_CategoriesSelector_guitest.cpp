#include "library/browser/TB_CategoriesSelector.h"

#include "library/TB_CatalogExtraInfo.h"
#include "library/TB_CatalogList.h"
#include "library/browser/TB_ItemMap.h"
#include "library/browser/TB_RightListCtrl.h"
#include "tests/library/LibraryTestSupport.h"

#include "gui/GUT_FileDialogs.h"
#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Registry.h"
#include "platform/UT_Command.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QEnterEvent>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tb_categories_selector_test {

using library_test::LibraryTest;
using library_test::SpecOf;

// The edition's plain buttons: no book background.
class PlainButtonConfig : public TestProductConfig {
protected:
    bool FillTables() override {
        SetFlag(47, false);
        return true;
    }
};

// An item list that draws every template as a solid picture of its own colour.
class FakeList : public TB_RightListCtrl {
public:
    // Red for the template named Red.kwy and blue for other nodes or none, so a test can tell from
    // one pixel which template a button has drawn.
    QPixmap GetTemplateThumbnail(TB_Node* node) override {
        QPixmap picture(40, 40);
        picture.fill(node != nullptr && node->GetName() == u"Red.kwy" ? Qt::red : Qt::blue);
        return picture;
    }
};

// Answers every question with a fixed button and records the texts.
class Answers : public MessageRecorder {
public:
    // The number is the reply given to each question. In the tests below 1 lets the action go
    // ahead and 2 leaves everything as it was.
    explicit Answers(int reply) : MessageRecorder(reply) {}
};

// Expected texts are looked up in the same string table, so the comparisons hold whatever language
// the table is in.
UT_String Localised(const char* key) { return UT_GetLocalizedString(key, "TB_Strings"); }

// A global library folder of the test's own, an item map, an item list and a selector 400
// pixels wide.
class SelectorTest : public LibraryTest {
protected:
    // The order matters. The settings store is moved into the test folder and the base folder is
    // created before the preference naming it is written, and only then is the library folder
    // asked for. The selector comes last because it takes the address of the map.
    SelectorTest() {
        UT_Config::SetInstance(new PlainButtonConfig());
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        std::filesystem::create_directories(folder.Path() / "base");
        EXPECT_TRUE(PR_Preferences::WriteString(u"Template", u"globaltemplatepath",
                                                UT_String((folder.Path() / "base").u16string())));
        EXPECT_TRUE(TB_GetLibraryFolder(library, false));
        std::filesystem::create_directories(PathOf(library));
        selector = std::make_unique<TB_CategoriesSelector>(&map, nullptr);
        selector->SetItemList(&list);
        selector->SetProject(&project);
        selector->resize(400, 50);
    }
    // The strip goes before the catalogues, because its buttons refer to nodes that closing
    // destroys. The file dialog function is cleared too, since the one set by a test captures that
    // test's local variables by reference, and those are gone by now.
    ~SelectorTest() override {
        selector.reset();
        TB_CatalogList::Instance().CloseAll();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
        (void)GUT_SetFileDialogFunction({});
    }

    static std::filesystem::path PathOf(const PL_FileSpec& spec) { return std::u16string(spec.GetString()); }

    // A catalogue named name in the library folder, saved to its file and not modified.
    TB_CatalogRootNode* AddCatalog(const std::string& name) {
        // Folder and file share the catalogue's name, so Cat0 is stored as Cat0/Cat0.kxc below the
        // library folder. The name is widened character by character and must therefore be plain
        // ASCII.
        const std::filesystem::path where = PathOf(library) / name;
        std::filesystem::create_directories(where);
        TB_CatalogRootNode* root =
            TB_CatalogList::Instance().Create(SpecOf(where / (name + ".kxc")), UT_String(name.begin(), name.end()));
        EXPECT_TRUE(SaveCatalog(*root));
        return root;
    }
    void Build(int count) {
        for (int i = 0; i < count; ++i) (void)AddCatalog("Cat" + std::to_string(i));
        // The buttons are made once, after all catalogues exist. Cat0 is current afterwards, and
        // the button indexes match the numbers in the names.
        selector->Rebuild();
    }
    [[nodiscard]] TB_CategoriesSelectorItem* Button(int index) const {
        // A negative index becomes a huge unsigned value, so at throws for it just as it does for
        // an index past the end.
        return selector->GetButtons().at(static_cast<std::size_t>(index));
    }
    // Goes through the map as the strip does, and gives null for a handle that is no longer
    // registered, such as one from before a rebuild.
    [[nodiscard]] TB_Node* NodeOf(const TB_CategoriesSelectorItem* button) const {
        return map.Find(button->GetHandle()).GetNode();
    }
    // Needs a current node, so it must not be called on an empty strip.
    [[nodiscard]] UT_String CurrentName() const { return selector->GetCurrentNode()->GetName(); }

    PL_FileSpec library;
    TB_ItemMap map;
    FakeList list;
    // Declared after the map and the list it points to, so it would be destroyed before them even
    // without the explicit reset.
    std::unique_ptr<TB_CategoriesSelector> selector;
};

// ---- layout ----

struct Placement {
    int index;
    int x;
    double scale;
    double opacity;
};

// Checks only the buttons listed. The top edge is 5 for each of them, whatever the scale.
void ExpectPlacements(const TB_CategoriesSelector& selector, const std::vector<Placement>& expected) {
    for (const Placement& place : expected) {
        SCOPED_TRACE("button " + std::to_string(place.index));
        const TB_CategoriesSelectorItem* button = selector.GetButtons().at(static_cast<std::size_t>(place.index));
        EXPECT_EQ(button->x(), place.x);
        EXPECT_EQ(button->y(), 5);
        EXPECT_NEAR(button->GetScale(), place.scale, 0.001);
        EXPECT_NEAR(button->GetOpacity(), place.opacity, 0.001);
    }
}

TEST_F(SelectorTest, ThreeCataloguesKeepListOrderAroundTheSecond) {
    Build(3);
    selector->setSelectedItemNdx(1);
    // Centre 400 / 2 - 50 / 2; the right side without gap, the left with a gap of 5.
    ExpectPlacements(*selector, {{1, 175, 1.0, 1.0}, {2, 225, 0.85, 0.55}, {0, 127, 0.85, 0.55}});
    // The label counts from one while the index counts from zero, so index 1 of three reads 2 / 3.
    // The text is kept up to date although the label is hidden.
    EXPECT_EQ(selector->GetSelectionLabel()->text(), "2 / 3");
    EXPECT_TRUE(selector->GetSelectionLabel()->isHidden());
}

TEST_F(SelectorTest, SevenCataloguesWrapAroundTheFirst) {
    Build(7);
    ASSERT_EQ(selector->GetCurrentIndex(), 0);
    // Each step outwards multiplies the scale by 0.85 and the opacity by 0.55, and positions are
    // cut to whole pixels. To the right, 225 + 42.5 gives 267 and 267 + 36.125 gives 303. To the
    // left the button's own width and the gap are taken off: 175 - 5 - 42.5 gives 127, then 127 -
    // 5 - 36.125 gives 85. Indexes 4 to 6 wrap round to the left side.
    ExpectPlacements(*selector, {{0, 175, 1.0, 1.0},
                                 {1, 225, 0.85, 0.55},
                                 {2, 267, 0.7225, 0.3025},
                                 {3, 303, 0.614125, 0.166375},
                                 {6, 127, 0.85, 0.55},
                                 {5, 85, 0.7225, 0.3025},
                                 {4, 49, 0.614125, 0.166375}});
    EXPECT_EQ(selector->GetSelectionLabel()->text(), "1 / 7");
}

TEST_F(SelectorTest, HoveringAndPressingShrinkTheButtonAtFullOpacity) {
    Build(3);
    TB_CategoriesSelectorItem* neighbour = Button(1);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The event is sent straight to the button, so the test does not depend on where the real
    // mouse pointer is. Hovering takes 0.04 off the painted scale and pressing 0.08 in all, giving
    // 0.81 and 0.77 here.
    QCoreApplication::sendEvent(neighbour, &enter);
    EXPECT_NEAR(neighbour->GetPaintScale(), 0.85 - 0.04, 0.001);
    EXPECT_NEAR(neighbour->GetPaintOpacity(), 1.0, 0.001);
    QTest::mousePress(neighbour, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_NEAR(neighbour->GetPaintScale(), 0.85 - 0.08, 0.001);
    QTest::mouseRelease(neighbour, Qt::LeftButton, {}, QPoint(5, 5));
    // The click selected it.
    EXPECT_EQ(selector->GetCurrentButton(), neighbour);
}

// ---- selection ----

TEST_F(SelectorTest, StepsWrapAndIndexesClampToTheLast) {
    Build(4);
    selector->setSelectedItemNdx(3);
    selector->OnSelectNext();
    EXPECT_EQ(selector->GetCurrentIndex(), 0);
    selector->OnSelectPrev();
    EXPECT_EQ(selector->GetCurrentIndex(), 3);
    selector->OnSelectPrev();
    EXPECT_EQ(selector->GetCurrentIndex(), 2);
    selector->OnShowTemplatesFirstPanel();
    // The sixth panel is index 5, past the last of four buttons, so the last one, index 3, is
    // selected.
    selector->OnShowTemplatesSixthPanel();
    EXPECT_EQ(selector->GetCurrentIndex(), 3);
    selector->OnShowTemplatesFirstPanel();
    // A negative index also ends at the last button and not at the first. Going back to the first
    // panel beforehand makes the change visible.
    selector->setSelectedItemNdx(-3);
    EXPECT_EQ(selector->GetCurrentIndex(), 3);
    EXPECT_EQ(list.GetShownHandle(), selector->GetCurrentHandle());
}

TEST_F(SelectorTest, AnEmptyStripIgnoresStepsAndIndexes) {
    selector->Rebuild();
    selector->OnSelectNext();
    selector->OnSelectPrev();
    selector->setSelectedItemNdx(2);
    selector->OnShowTemplatesSixthPanel();
    EXPECT_EQ(selector->GetCurrentButton(), nullptr);
    // Handle 0 means no item, both for the strip and for what the list shows.
    EXPECT_EQ(selector->GetCurrentHandle(), 0U);
    EXPECT_EQ(selector->GetSelectionLabel()->text(), "0 / 0");
}

TEST_F(SelectorTest, ARebuildReplacesTheStripInsteadOfAddingToIt) {
    Build(3);
    selector->setSelectedItemNdx(2);
    // Remembered to show that a rebuild hands out new handles. The old one must no longer lead to
    // a node, while the number of map entries stays the same.
    const std::uint32_t oldHandle = Button(0)->GetHandle();
    const std::size_t entries = map.GetCount();
    selector->Rebuild();
    ASSERT_EQ(selector->GetButtons().size(), 3U);
    EXPECT_EQ(map.GetCount(), entries);
    EXPECT_EQ(map.Find(oldHandle).GetNode(), nullptr);
    EXPECT_EQ(selector->GetCurrentIndex(), 0);
    EXPECT_EQ(selector->GetSelectionLabel()->text(), "1 / 3");
    EXPECT_EQ(list.GetShownHandle(), selector->GetCurrentHandle());
    EXPECT_EQ(NodeOf(Button(2))->GetName(), u"Cat2");

    // With every catalogue closed the strip empties and the list shows nothing.
    TB_CatalogList::Instance().CloseAll();
    selector->Rebuild();
    EXPECT_TRUE(selector->GetButtons().empty());
    // One map entry disappears for each of the three closed catalogues, and the entries do not
    // pile up over the rebuilds.
    EXPECT_EQ(map.GetCount(), entries - 3);
    EXPECT_EQ(selector->GetCurrentButton(), nullptr);
    EXPECT_EQ(selector->GetSelectionLabel()->text(), "0 / 0");
    EXPECT_EQ(list.GetShownHandle(), 0U);
}

TEST_F(SelectorTest, ACatalogueNodeGetsAButtonAndItsCaptionNamesItsPath) {
    Build(2);
    TB_CatalogRootNode* root = dynamic_cast<TB_CatalogRootNode*>(NodeOf(Button(0)));
    auto made = std::make_unique<TB_CatalogNode>(root, u"Trees", true);
    // Taken before the move below, which hands the node to its parent and leaves the unique
    // pointer empty.
    TB_CatalogNode* trees = made.get();
    root->AddChild(std::move(made));
    // The second argument is the id of the parent. The new button is placed directly behind the
    // parent's, so Trees gets index 1 and Cat1 moves to 2.
    ASSERT_TRUE(selector->AddNode(trees, root->GetId()));
    ASSERT_EQ(selector->GetButtons().size(), 3U);
    EXPECT_EQ(NodeOf(Button(1)), trees);

    QSignalSpy captions(selector.get(), &TB_CategoriesSelector::ChangeParentName);
    selector->NodeChanged(trees, trees->GetId());
    ASSERT_EQ(captions.count(), 1);
    EXPECT_EQ(captions.at(0).at(0).toString(),
              QString::fromStdU16String(std::u16string(Localised("IDS_TB_LIBRARY_LABEL"))) + "Cat0\\Trees");

    // No button belongs to a freshly made id, so there is no place for the new button and the call
    // reports failure.
    EXPECT_FALSE(selector->AddNode(trees, UT_UniqueId::New()));
    selector->setSelectedItemNdx(1);
    // Removes the button only. The node still belongs to its catalogue, which is why its id can be
    // read again for the second, failing removal. Index 1 now stands for Cat1.
    ASSERT_TRUE(selector->RemoveNode(trees, trees->GetId()));
    EXPECT_EQ(selector->GetButtons().size(), 2U);
    EXPECT_EQ(selector->GetCurrentIndex(), 1);  // the same index
    EXPECT_FALSE(selector->RemoveNode(trees, trees->GetId()));
}

// ---- enablers ----

TEST_F(SelectorTest, EnablersFollowLockRootVisibilityAndCurrentNode) {
    // The four flags after the name set up the strip, and the remaining ones are the states
    // expected from the enablers.
    struct Case {
        const char* name;
        bool hasNode;
        bool root;
        bool locked;
        bool visible;
        bool deleteNode, newCatalog, lock, lockChecked, newOpen, deleteLibrary, close, steps;
    };
    // New, open and the steps follow visibility alone. Lock and close need a root as the current
    // node and work even when the strip is hidden. Creating a catalogue and deleting a library
    // need a root that is visible and unlocked, while deleting a node needs an unlocked node that
    // is not a root. The lock check is set while the root is unlocked, so the locked root has it
    // off.
    const Case cases[] = {
        {"no current node", false, false, false, true, false, false, false, false, true, false, false, true},
        {"root, hidden", true, true, false, false, false, false, true, true, false, false, true, false},
        {"root, visible", true, true, false, true, false, false, true, true, true, true, true, true},
        {"locked root", true, true, true, true, false, false, true, false, true, false, true, true},
        {"catalogue node", true, false, false, true, true, false, false, false, true, false, false, true},
        {"locked catalogue node", true, false, true, true, false, false, false, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from nothing: the strip goes first, then the map entries, then the
        // catalogues they refer to. The case without a node skips the rebuild and so keeps an
        // empty strip.
        selector.reset();
        map.Clear();  // the panel's map goes with its strip
        TB_CatalogList::Instance().CloseAll();
        selector = std::make_unique<TB_CategoriesSelector>(&map, nullptr);
        selector->SetItemList(&list);
        if (c.hasNode) {
            TB_CatalogRootNode* root = AddCatalog("Enablers");
            selector->Rebuild();
            // Set after the rebuild, so the enablers have to read the lock from the node when they
            // are asked and not from a state kept by the button.
            root->SetReadOnlyFlag(c.locked);
            if (!c.root) {
                auto made = std::make_unique<TB_CatalogNode>(root, u"Sub", true);
                TB_CatalogNode* sub = made.get();
                root->AddChild(std::move(made));
                ASSERT_TRUE(selector->AddNode(sub, root->GetId()));
                selector->setSelectedItemNdx(1);
            }
        }
        selector->setVisible(c.visible);

        // Each enabler gets a fresh command state, so a result cannot carry over from the one
        // called before.
        const auto run = [this](void (TB_CategoriesSelector::*enabler)(GUT_CmdUI*)) {
            GUT_CmdUI ui;
            (selector.get()->*enabler)(&ui);
            return ui;
        };
        const GUT_CmdUI deleteNode = run(&TB_CategoriesSelector::OnUpdateTbLeftContextDelete);
        EXPECT_EQ(deleteNode.enabled, c.deleteNode);
        // The text changes along with the state: the catalogue wording appears only when the node
        // can be deleted, and the general wording otherwise.
        EXPECT_EQ(deleteNode.text, Localised(c.deleteNode ? "IDS_TB_DELETE_CATALOG" : "IDS_TB_DELETE"));
        EXPECT_EQ(run(&TB_CategoriesSelector::OnUpdateTbLeftContextNewCatalog).enabled, c.newCatalog);
        const GUT_CmdUI lock = run(&TB_CategoriesSelector::OnUpdateLock);
        EXPECT_EQ(lock.enabled, c.lock);
        EXPECT_EQ(lock.check, c.lockChecked);
        EXPECT_EQ(lock.menuCheck, c.lockChecked);
        EXPECT_EQ(run(&TB_CategoriesSelector::OnUpdateNewLibrary).enabled, c.newOpen);
        EXPECT_EQ(run(&TB_CategoriesSelector::OnUpdateOpenLibrary).enabled, c.newOpen);
        EXPECT_EQ(run(&TB_CategoriesSelector::OnUpdateDeleteLibrary).enabled, c.deleteLibrary);
        EXPECT_EQ(run(&TB_CategoriesSelector::OnUpdateCloseLibrary).enabled, c.close);
        EXPECT_EQ(run(&TB_CategoriesSelector::OnUpdateSelectNext).enabled, c.steps);
        EXPECT_EQ(run(&TB_CategoriesSelector::OnUpdateSelectPrev).enabled, c.steps);
        selector->hide();
    }
}

// ---- lifecycle ----

TEST_F(SelectorTest, NewLibrariesAreNumberedUnlockedModifiedAndSelectedAtTheEnd) {
    Build(2);
    // The second round needs the library from the first, whose name is taken by then. Cat0 and
    // Cat1 do not use up any numbers.
    for (const std::string name : {"Catalog 1", "Catalog 2"}) {
        SCOPED_TRACE(name);
        selector->OnNewLibrary();
        TB_CategoriesSelectorItem* last = selector->GetButtons().back();
        EXPECT_EQ(selector->GetCurrentButton(), last);
        auto* root = dynamic_cast<TB_CatalogRootNode*>(NodeOf(last));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetName(), UT_String(name.begin(), name.end()));
        EXPECT_TRUE(std::filesystem::is_directory(PathOf(library) / name));
        EXPECT_EQ(PathOf(root->GetDataFilePath()), PathOf(library) / name / (name + ".kxc"));
        EXPECT_FALSE(root->IsReadOnly());
        EXPECT_TRUE(root->IsModified());
    }
    EXPECT_EQ(selector->GetButtons().size(), 4U);
}

TEST_F(SelectorTest, OpenAsksAgainAfterAnOpenFolderOrADamagedFileAndAppendsUnselected) {
    Build(2);
    // A good catalogue outside the library folder, a damaged one, and one already open.
    std::unique_ptr<TB_CatalogRootNode> props = NewRoot();
    ASSERT_TRUE(SaveCatalog(*props));
    const std::filesystem::path damaged = folder.WriteFile("Broken/Broken.kxc", "not a catalogue");
    const std::filesystem::path open = PathOf(library) / "Cat1" / "Cat1.kxc";
    // The first two choices lead to a message and another question, and the third one opens. That
    // makes three dialogs and two messages.
    std::deque<std::filesystem::path> chosen = {open, damaged, CatalogFolder() / "Props.kxc"};
    std::vector<QString> filters;
    (void)GUT_SetFileDialogFunction([&](GUT_FileDialogMode, QWidget*, const QString&, const QString&,
                                        const QString& filter) {
        filters.push_back(filter);
        // An empty result acts as a cancelled dialog, so an unexpected fourth question would end
        // the opening instead of repeating it without end.
        if (chosen.empty()) return QStringList();
        const QString path = QString::fromStdU16String(chosen.front().u16string());
        chosen.pop_front();
        return QStringList{path};
    });
    // Opening must not move the selection, so the handle is compared again at the end.
    const std::uint32_t current = selector->GetCurrentHandle();
    selector->OnOpenLibrary();

    ASSERT_EQ(filters.size(), 3U);
    EXPECT_EQ(filters.front(), "Template Library(*.kxc)");
    ASSERT_EQ(messages.texts.size(), 2U);
    EXPECT_EQ(messages.texts[0], Localised("IDS_TB_DUPLICATE_CATALOG_OPEN"));
    EXPECT_EQ(messages.texts[1], UT_FormatWString(Localised("IDS_TB_CANT_OPEN_CATALOG"),
                                                  UT_String(damaged.u16string())));
    ASSERT_EQ(selector->GetButtons().size(), 3U);
    EXPECT_EQ(NodeOf(selector->GetButtons().back())->GetName(), u"Props");
    EXPECT_EQ(selector->GetCurrentHandle(), current);
    EXPECT_EQ(selector->GetSelectionLabel()->text(), "1 / 2");  // until the next selection change
}

TEST_F(SelectorTest, LockingAsksFirstWhenModifiedAndReloadsToTheEnd) {
    Build(3);
    TB_CatalogRootNode* first = dynamic_cast<TB_CatalogRootNode*>(NodeOf(Button(0)));
    first->SetModified(true);
    selector->OnLock();  // answered "No"
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_EQ(messages.texts[0], Localised("IDS_TB_CANT_LOCK_MODIFIED_CATALOG"));
    EXPECT_FALSE(first->IsReadOnly());
    EXPECT_EQ(NodeOf(Button(0)), first);

    first->SetModified(false);
    // Locking reloads the catalogue and puts it at the end, turning Cat0, Cat1, Cat2 into Cat1,
    // Cat2, Cat0. From here on the test reaches Cat0 through the current button, because first may
    // refer to a node that the reload replaced.
    selector->OnLock();
    EXPECT_EQ(messages.texts.size(), 1U);
    ASSERT_EQ(selector->GetButtons().size(), 3U);
    EXPECT_EQ(NodeOf(Button(0))->GetName(), u"Cat1");
    EXPECT_EQ(selector->GetCurrentButton(), selector->GetButtons().back());
    EXPECT_EQ(CurrentName(), u"Cat0");
    EXPECT_EQ(list.GetShownHandle(), selector->GetCurrentHandle());
}

TEST_F(SelectorTest, DeletingALibraryKeepsForeignFilesAndTheIndexAndRefreshesLater) {
    Build(3);
    selector->setSelectedItemNdx(1);
    const std::filesystem::path where = PathOf(library) / "Cat1";
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete before the deletion. The picture counts as the catalogue's own and goes, while the
    // text file stays and keeps the folder in place.
    std::ofstream(where / "book.png") << "png";
    std::ofstream(where / "notes.txt") << "the user's own";
    const std::filesystem::path kept = PathOf(library) / "Cat2";
    {
        Answers no(2);
        // The handler applies only inside this block, so the refusing one is out of the way before
        // the accepting one is installed.
        UT_MessageHandlerScope scope(&no);
        selector->OnDeleteLibrary();
        ASSERT_EQ(no.texts.size(), 1U);
        EXPECT_EQ(no.texts[0], Localised("IDS_TB_CONFIRM_LIBRARY_DELETE"));
    }
    EXPECT_EQ(selector->GetButtons().size(), 3U);

    Answers yes(1);
    UT_MessageHandlerScope scope(&yes);
    selector->OnDeleteLibrary();
    EXPECT_EQ(selector->GetButtons().size(), 2U);
    EXPECT_EQ(TB_CatalogList::Instance().GetRoots().size(), 2U);
    EXPECT_FALSE(std::filesystem::exists(where / "Cat1.kxc"));
    EXPECT_FALSE(std::filesystem::exists(where / "book.png"));
    EXPECT_TRUE(std::filesystem::exists(where / "notes.txt"));
    // Index 1 stays selected and now belongs to Cat2, which moved up into the place of Cat1.
    EXPECT_EQ(selector->GetCurrentIndex(), 1);
    EXPECT_EQ(CurrentName(), u"Cat2");
    EXPECT_EQ(list.count(), 0);  // emptied; shown again after the event loop
    // The list is filled again by an event queued during the deletion, so without this call it
    // would still be empty.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.GetShownHandle(), selector->GetCurrentHandle());

    // A folder with only the catalogue's own files goes; the last deleted keeps the last index.
    selector->OnDeleteLibrary();
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(selector->GetCurrentIndex(), 0);
    EXPECT_EQ(CurrentName(), u"Cat0");
}

TEST_F(SelectorTest, ClosingAModifiedLibraryAsksAndDoesNotSave) {
    Build(2);
    TB_CatalogRootNode* first = dynamic_cast<TB_CatalogRootNode*>(NodeOf(Button(0)));
    const std::filesystem::path file = PathOf(first->GetDataFilePath());
    // Taken before the unsaved child is added. Equal bytes after closing show that the change was
    // dropped and not written.
    const auto before = ReadFileBytes(file);
    auto made = std::make_unique<TB_CatalogNode>(first, u"Unsaved", true);
    first->AddChild(std::move(made));
    first->SetModified(true);

    selector->OnCloseLibrary();  // answered "No"
    EXPECT_EQ(selector->GetButtons().size(), 2U);
    Answers yes(1);
    UT_MessageHandlerScope scope(&yes);
    // The catalogue is closed by this call, so first must not be used afterwards.
    selector->OnCloseLibrary();
    ASSERT_EQ(yes.texts.size(), 1U);
    EXPECT_EQ(yes.texts[0], Localised("IDS_TB_CLOSE_MODIFIED_LIBRARY"));
    EXPECT_EQ(selector->GetButtons().size(), 1U);
    EXPECT_EQ(TB_CatalogList::Instance().GetRoots().size(), 1U);
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_EQ(CurrentName(), u"Cat1");
}

// ---- drags onto a button ----

class EmptySource : public DD_DropSource {
public:
    Kind GetKind() const override { return Kind::TemplateFile; }
    // Nothing is ever pasted from this source. It exists because entering a drag requires one, and
    // the cover is chosen by the id in the drag message.
    std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj*, const DS_PasteOptions&) override { return nullptr; }
};

// The source is static so that the returned reference stays valid after the call.
const DD_DropSource& NoSource() {
    static EmptySource source;
    return source;
}

TEST_F(SelectorTest, ATemplateOfItsOwnCatalogueBecomesTheCover) {
    Build(2);
    auto* own = dynamic_cast<TB_CatalogRootNode*>(NodeOf(Button(0)));
    auto* other = dynamic_cast<TB_CatalogRootNode*>(NodeOf(Button(1)));
    TB_PlumvaleTemplate& red = AddItem<TB_PlumvaleTemplate>(*own, u"Red.kwy", "");
    TB_PlumvaleTemplate& foreign = AddItem<TB_PlumvaleTemplate>(*other, u"Blue.kwy", "");
    TB_CategoriesSelectorItem* button = Button(0);
    // The templates were added after the button was made, so its picture is dropped and drawn
    // again to get a known starting image.
    button->ResetPicture();
    button->UpdatePicture();  // the first template: blue is not it, red is
    const QImage before = button->GetPicture().toImage();

    // A template of another catalogue is refused and leaves the picture alone. Only a catalogue's
    // own template can be its cover.
    EXPECT_FALSE(button->DragOver(foreign.GetId()));
    EXPECT_EQ(button->GetPicture().toImage(), before);
    button->DragLeave();

    // An accepted template is shown on the button as a preview while the drag is over it, and
    // leaving brings the earlier picture back.
    ASSERT_TRUE(button->DragOver(red.GetId()));
    EXPECT_EQ(button->GetPicture().toImage().pixelColor(10, 25), QColor(Qt::red));
    EXPECT_EQ(button->height(), 50);
    button->DragLeave();
    EXPECT_EQ(button->GetPicture().toImage(), before);

    // As the drop receiver answers a drag of the item list.
    DD_DragMessage message;
    message.sourceId = red.GetId();
    const DS_PasteOptions answer = button->DragEnter(message, NoSource());
    EXPECT_TRUE(answer.selectionFlags[0]);
    EXPECT_FALSE(answer.selectionFlags[1]);
    // Takes no id: it uses the template that the preceding DragEnter accepted, so a drop has to
    // follow an accepted drag.
    EXPECT_TRUE(button->DropCover());
    EXPECT_EQ(own->GetThumbnailTemplate(), &red);
    // The cover is also written to a file in the catalogue's folder as the formatted node id, and
    // has to match the one held in memory.
    const auto cover = TB_ReadCatalogExtraInfo(SpecOf(PathOf(own->GetFolder()) / "addinf.cti"));
    ASSERT_TRUE(cover.has_value());
    EXPECT_EQ(*cover, TB_CatalogRootNode::FormatNodeId(red.GetId()));
}

TEST_F(SelectorTest, ACoverThatCannotBeWrittenFailsTheDropAndKeepsTheOldCover) {
    Build(1);
    auto* own = dynamic_cast<TB_CatalogRootNode*>(NodeOf(Button(0)));
    TB_PlumvaleTemplate& red = AddItem<TB_PlumvaleTemplate>(*own, u"Red.kwy", "");
    // A folder in the place of the cover file cannot be replaced by it.
    std::filesystem::create_directories(PathOf(own->GetFolder()) / "addinf.cti" / "blocked");
    TB_CategoriesSelectorItem* button = Button(0);
    ASSERT_TRUE(button->DragOver(red.GetId()));
    EXPECT_FALSE(button->DropCover());
    // A failed write must not leave the new cover in memory, or the strip would show something
    // that is not on disk.
    EXPECT_EQ(own->GetThumbnailTemplate(), nullptr);
}

// ---- on screen ----

// The strip under the display server: a click on the right neighbour, then next and previous;
// the strip is kept as a picture after each step and the current button shows at full
// opacity. The pictures go to the test's output folder.
TEST_F(SelectorTest, TheStripOnScreenFollowsClicksAndSteps) {
    for (int i = 0; i < 3; ++i) {
        TB_CatalogRootNode* root = AddCatalog("Shown" + std::to_string(i));
        QImage solid(50, 50, QImage::Format_RGB32);
        solid.fill(QColor(0, 160, 0));
        // The thumbnail has to be in the catalogue's folder before the rebuild below, so that the
        // new buttons find it. Its solid colour makes single pixels predictable.
        ASSERT_TRUE(solid.save(QString::fromStdU16String((PathOf(root->GetFolder()) / "thumbnail.png").u16string())));
    }
    selector->Rebuild();
    // A white ground gives the faded neighbours a known colour to blend with.
    selector->setStyleSheet("background: white");
    selector->setAutoFillBackground(true);
    selector->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(selector.get()));

    // The pictures are kept beside the test's working folder for a look after the run.
    const std::filesystem::path shots = std::filesystem::current_path() / "TB_CategoriesSelector_shots";
    std::filesystem::create_directories(shots);
    // An assertion that fails in here leaves only this lambda, so the later steps still run and
    // keep their pictures.
    const auto probe = [&](const std::string& step, int expectedIndex) {
        SCOPED_TRACE(step);
        QCoreApplication::processEvents();
        ASSERT_EQ(selector->GetCurrentIndex(), expectedIndex);
        const QImage shot = selector->grab().toImage();
        const QString kept = QString::fromStdU16String((shots / (step + ".png")).u16string());
        EXPECT_TRUE(shot.save(kept));
        ::testing::Test::RecordProperty("screenshot_" + step, kept.toStdString());
        const QPoint centre = selector->GetCurrentButton()->geometry().center();
        EXPECT_EQ(shot.pixelColor(centre), QColor(0, 160, 0));
        // A neighbour is faded towards the white background.
        const TB_CategoriesSelectorItem* neighbour = Button((expectedIndex + 1) % 3);
        const QColor faded = shot.pixelColor(neighbour->geometry().center());
        // At an opacity of 0.55 the red part of the neighbour is about 0.45 * 255 = 115, while an
        // unfaded button would show 0.
        EXPECT_GT(faded.red(), 100);
    };
    probe("start", 0);
    const TB_CategoriesSelectorItem* right = Button(1);
    QTest::mouseClick(Button(1), Qt::LeftButton, {}, QPoint(right->width() / 2, right->height() / 2));
    probe("clicked", 1);
    selector->OnSelectNext();
    probe("next", 2);
    selector->OnSelectPrev();
    probe("prev", 1);
    // One picture for each of the four steps. The names are the same in every run, so a repeated
    // run overwrites them and the count stays at four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shots), std::filesystem::directory_iterator()), 4);
}

}  // namespace tb_categories_selector_test
