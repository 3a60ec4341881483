/*
 * Checks the commands that delete, create and rename library nodes, mostly by running a command
 * and then the inverse that its Execute returns. The fixture registers a root with the media
 * manager, since the commands find their nodes and parents by id. One Browser object stands in for
 * both the list and the tree control and writes the calls it gets into a single log, so the tests
 * can check which control was told and in what order. Tests clear that log and the modified flags
 * between steps to see the effect of one step.
 */
#include "tests/library/LibraryTestSupport.h"

#include "library/TB_BrowserInterfaces.h"
#include "library/TB_NodeCommands.h"
#include "library/TB_TemplateFile.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetObserverInterface.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_MediaManager.h"
#include "scene/CDopeSheetObj.h"

#include "color/CM_PaletteList.h"

#include <stdexcept>

namespace tb_node_commands_test {

using library_test::LibraryTest;

// The NULs are added as single characters, because a literal would end at one written inside it.
// After the version text, the eight zero bytes stand for two string lengths of zero, which makes
// this a readable head of the layout without a data size; the rest is mere payload.
const std::string kTemplateBytes =
    std::string(kTB_TemplateTag) + '\0' + "v4.0" + '\0' + std::string(8, '\0') + "oak template";

std::string IdText(const UT_UniqueId& id) { return std::to_string(id.GetValue()); }

// Both browser interfaces, writing every call into one log.
class Browser : public TB_RightListCtrlIntr, public TB_LeftTreeCtrlIntr {
public:
    // The two bases have similar calls, so the entries begin with list or tree to show which
    // interface was used. NodeChanged exists in both and differs by its parameters: two ids for
    // the list, a node and an id for the tree.
    void NodeRemoved(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) override {
        log.push_back("list removed " + IdText(catalogId) + " " + IdText(nodeId));
    }
    void NodeAdded(const UT_UniqueId& catalogId, TB_Node* node) override {
        log.push_back("list added " + IdText(catalogId) + " " + IdText(node->GetId()));
    }
    void NodeChanged(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) override {
        log.push_back("list changed " + IdText(catalogId) + " " + IdText(nodeId));
    }
    // Answering true tells the command that the tree control took the change; AddNode does the
    // same.
    bool RemoveNode(TB_Node* node, const UT_UniqueId& nodeId) override {
        log.push_back("tree remove " + IdText(node->GetId()) + " " + IdText(nodeId));
        return true;
    }
    bool AddNode(TB_Node* node, const UT_UniqueId& parentId) override {
        log.push_back("tree add " + IdText(node->GetId()) + " " + IdText(parentId));
        return true;
    }
    void NodeChanged(TB_Node* node, const UT_UniqueId& nodeId) override {
        log.push_back("tree changed " + IdText(node->GetId()) + " " + IdText(nodeId));
    }
    void CatalogItemRemoved(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) override {
        log.push_back("tree item removed " + IdText(catalogId) + " " + IdText(nodeId));
    }
    void CatalogItemAdded(const UT_UniqueId& catalogId, TB_Node* node) override {
        log.push_back("tree item added " + IdText(catalogId) + " " + IdText(node->GetId()));
    }
    void Refresh() override { log.push_back("tree refresh"); }

    // Public, so that tests can compare it and clear it between two steps.
    std::vector<std::string> log;
};

class TB_NodeCommandsTest : public LibraryTest {
protected:
    TB_NodeCommandsTest() : root(NewRoot()) { (void)Media().RegisterTemplateNode(root.get()); }
    // The body of a destructor runs before the members are destroyed, so root can still be asked
    // for its id here.
    ~TB_NodeCommandsTest() override { (void)Media().UnregisterTemplateNode(root->GetId()); }

    std::unique_ptr<TB_CatalogRootNode> root;
    Browser browser;
};

TEST_F(TB_NodeCommandsTest, DeletingATemplateIsUndoneAndRedoneWithItsIdNameAndContent) {
    TB_PlumvaleTemplate& oak = AddItem<TB_PlumvaleTemplate>(*root, u"Oak.kwy", kTemplateBytes);
    const UT_UniqueId id = oak.GetId();
    // The ids are kept as values because the template itself is gone after the deletion, and the
    // restored one is another object.
    const std::string rootId = IdText(root->GetId());
    root->ClearModified();

    // The browser is passed twice, once for each of its two interfaces.
    TB_DeleteNodeCommand remove(&oak, &browser, &browser, 1);
    EXPECT_EQ(remove.GetSize(), UT_Command::kDefaultSize);
    std::unique_ptr<UT_Command> undo = remove.Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_EQ(Media().FindTemplateNode(id), nullptr);
    EXPECT_TRUE(root->IsModified());
    // The list is told before the tree. A template is no node of the tree control, so the tree
    // hears of it as an item of its catalogue and gets no remove call.
    EXPECT_EQ(browser.log, (std::vector<std::string>{"list removed " + rootId + " " + IdText(id),
                                                     "tree item removed " + rootId + " " + IdText(id)}));
    auto* snapshot = dynamic_cast<TB_NewNodeCommand*>(undo.get());
    ASSERT_NE(snapshot, nullptr);
    // The delete command reports the default size, as it holds no content. Its inverse carries the
    // written node, so its size follows the stream, plus a fixed 24.
    EXPECT_EQ(undo->GetSize(), static_cast<std::uint32_t>(snapshot->GetStream().GetSize()) + 24u);

    browser.log.clear();
    // Cleared again, so that the flag checked below comes from the undo and not from the deletion.
    root->ClearModified();
    std::unique_ptr<UT_Command> redo = undo->Execute();
    ASSERT_NE(redo, nullptr);
    ASSERT_EQ(root->GetChildCount(), 1);
    auto* back = dynamic_cast<TB_PlumvaleTemplate*>(root->GetChild(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetId(), id);
    EXPECT_EQ(back->GetName(), u"Oak.kwy");
    EXPECT_EQ(back->GetDataBytes(), std::vector<std::uint8_t>(kTemplateBytes.begin(), kTemplateBytes.end()));
    EXPECT_EQ(Media().FindTemplateNode(id), back);
    EXPECT_TRUE(root->IsModified());
    EXPECT_EQ(browser.log, (std::vector<std::string>{"list added " + rootId + " " + IdText(id),
                                                     "tree item added " + rootId + " " + IdText(id)}));

    root->ClearModified();
    // The redo command came from the undo, after a new object had taken the template's place. It
    // works because the node kept its id.
    EXPECT_NE(redo->Execute(), nullptr);
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_TRUE(root->IsModified());
}

TEST_F(TB_NodeCommandsTest, DeletingRemovesTheItemPictureButNeverADataFile) {
    TB_PlumvaleTemplate& oak = AddItem<TB_PlumvaleTemplate>(*root, u"Oak.kwy", kTemplateBytes);
    TB_ImageFileNode& pine = AddItem<TB_ImageFileNode>(*root, u"Pine.png", "pine");
    // The save puts Pine.png on disk; without it the last check of this test would have no file to
    // find.
    ASSERT_TRUE(SaveCatalog(*root));
    const std::filesystem::path picture = folder.WriteFile("Props/Oak.png", "thumbnail");
    // The inverse is dropped at the end of the statement, so the picture is gone by the action of
    // the deletion itself. The picture bears the template's name with another extension, Oak.png
    // for Oak.kwy.
    ASSERT_NE(TB_DeleteNodeCommand(&oak, &browser, &browser, 1).Execute(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(picture));
    ASSERT_NE(TB_DeleteNodeCommand(&pine, &browser, &browser, 1).Execute(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(CatalogFolder() / "Pine.png"));  // until the next save
}

TEST_F(TB_NodeCommandsTest, UndoingACatalogueDeletionRegistersTheWholeSubtreeAgain) {
    auto trees = std::make_unique<TB_CatalogNode>(root.get(), u"Trees", true);
    TB_CatalogNode& added = *trees;
    root->AddChild(std::move(trees));
    auto inner = std::make_unique<TB_CatalogNode>(&added, u"Old", true);
    TB_CatalogNode& old = *inner;
    added.AddChild(std::move(inner));
    TB_ImageFileNode& oak = AddItem<TB_ImageFileNode>(old, u"Oak.png", "oak");
    // Ordered from the outside in, so ids[0] is the deleted catalogue and ids[2] the image two
    // levels below.
    const std::vector<UT_UniqueId> ids{added.GetId(), old.GetId(), oak.GetId()};

    TB_DeleteNodeCommand remove(&added, &browser, &browser, 1);
    std::unique_ptr<UT_Command> undo = remove.Execute();
    ASSERT_NE(undo, nullptr);
    for (const UT_UniqueId& id : ids) EXPECT_EQ(Media().FindTemplateNode(id), nullptr);
    // A catalogue is a node of the tree control, so that control gets a real remove call, followed
    // by a refresh. An undo mirrors this with an add call that names the root as the parent.
    EXPECT_EQ(browser.log.front(), "tree remove " + IdText(ids[0]) + " " + IdText(ids[0]));
    EXPECT_EQ(browser.log.at(1), "tree refresh");

    browser.log.clear();
    ASSERT_NE(undo->Execute(), nullptr);
    for (const UT_UniqueId& id : ids) EXPECT_NE(Media().FindTemplateNode(id), nullptr);
    auto* oakBack = dynamic_cast<TB_TemplateNode*>(Media().FindTemplateNode(ids[2]));
    ASSERT_NE(oakBack, nullptr);
    // The path is built from names along the parent links, so a full path shows that both
    // catalogues were linked up again and not merely registered.
    EXPECT_EQ(oakBack->GetPath(), u"Props/Trees/Old/Oak.png");
    EXPECT_EQ(browser.log.front(), "tree add " + IdText(ids[0]) + " " + IdText(root->GetId()));
    EXPECT_EQ(browser.log.at(1), "tree refresh");
}

TEST_F(TB_NodeCommandsTest, RenamingAnsweredWithTheKeptNameAlsoWhenNothingChanged) {
    TB_PlumvaleTemplate& oak = AddItem<TB_PlumvaleTemplate>(*root, u"Oak.kwy", kTemplateBytes);
    // Oak becomes Oak.kwy, the name the template already has. The command must still return an
    // inverse, and that inverse must hold the full old name.
    TB_RenameNodeCommand same(oak.GetId(), u"Oak", &browser, &browser, 1);
    EXPECT_EQ(same.GetSize(), UT_Command::kDefaultSize);
    std::unique_ptr<UT_Command> inverse = same.Execute();
    EXPECT_EQ(oak.GetName(), u"Oak.kwy");
    auto* back = dynamic_cast<TB_RenameNodeCommand*>(inverse.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetNewName(), u"Oak.kwy");

    TB_RenameNodeCommand rename(oak.GetId(), u"Pine", &browser, &browser, 1);
    // Assigning here releases the earlier inverse, so back must not be read from this point on.
    inverse = rename.Execute();
    EXPECT_EQ(oak.GetName(), u"Pine.kwy");
    ASSERT_NE(inverse, nullptr);
    (void)inverse->Execute();
    EXPECT_EQ(oak.GetName(), u"Oak.kwy");
    const std::string changed = "list changed " + IdText(root->GetId()) + " " + IdText(oak.GetId());
    // Three entries for three executions: the rename without effect, the real one and its undo.
    // The controls are told even when the name stayed the same, which lets them drop a text the
    // user had typed.
    EXPECT_EQ(browser.log, (std::vector<std::string>{changed, changed, changed}));

    auto catalog = std::make_unique<TB_CatalogNode>(root.get(), u"Trees", true);
    TB_CatalogNode& trees = *catalog;
    root->AddChild(std::move(catalog));
    browser.log.clear();
    (void)TB_RenameNodeCommand(trees.GetId(), u"Woods", &browser, &browser, 1).Execute();
    EXPECT_EQ(trees.GetName(), u"Woods");
    EXPECT_EQ(browser.log.front(), "tree changed " + IdText(trees.GetId()) + " " + IdText(trees.GetId()));
}

// The scene changes announced, as (code, scene).
class SceneChanges : public AS_DopeSheetObserverInterface {
public:
    // The scene is stored as a bare pointer, so it may be compared only while the media object
    // still holds that scene.
    void Update(const AS_DopeSheetUpdateData& data) override { heard.emplace_back(data.code, data.scene); }
    std::vector<std::pair<std::int32_t, CDopeSheetObj*>> heard;
};

TEST_F(TB_NodeCommandsTest, RenamingATemplateOpenAsASceneNamesThatSceneAndAnnouncesIt) {
    TB_PlumvaleTemplate& oak = AddItem<TB_PlumvaleTemplate>(*root, u"Oak.kwy", kTemplateBytes);
    SceneChanges changes;
    project.GetNotifProxy()->AddObserver(&changes);
    // Not open as a scene: nothing to name or announce.
    (void)TB_RenameNodeCommand(oak.GetId(), u"Elm", &browser, &browser, 1).Execute();
    EXPECT_TRUE(changes.heard.empty());

    CM_PaletteList palettes;
    auto scene = std::make_unique<CDopeSheetObj>();
    scene->Init(9, u"Embedded", &palettes);
    // The first argument asks for the media object to be made if there is none, the second leaves
    // the template unloaded, so the scene can be put in by hand.
    AS_MediaObj* media = oak.GetMedia(true, false);
    ASSERT_NE(media, nullptr);
    media->SetScene(std::move(scene));
    (void)TB_RenameNodeCommand(oak.GetId(), u"Pine", &browser, &browser, 1).Execute();
    EXPECT_EQ(oak.GetName(), u"Pine.kwy");
    EXPECT_NE(media->GetScene()->GetName(), u"Embedded");  // named after the template
    ASSERT_EQ(changes.heard.size(), 1u);
    EXPECT_EQ(changes.heard.front().first, AS_DopeSheetUpdateData::kCodeTemplateNodeRenamed);
    EXPECT_EQ(changes.heard.front().second, media->GetScene());
    // The proxy was given the address of a local object, so it is taken off before that object
    // goes out of scope.
    project.GetNotifProxy()->RemoveObserver(&changes);
    // The scene was set up with the address of the local palette list, so it is dropped while that
    // list still exists.
    media->ClearScene();
}

TEST_F(TB_NodeCommandsTest, ADragOfAnUnknownNodeCannotBePasted) {
    TB_ImageFileNode loose(nullptr, u"Loose.png", false);
    std::unique_ptr<DD_DragObject> drag = TB_CreateDragObject(loose);
    ASSERT_NE(drag, nullptr);
    // The refusal comes from the constructor, before there is a command that could be executed or
    // put on an undo list.
    EXPECT_THROW(TB_NewNodeCommand(*drag, &browser, &browser, root->GetId(), u"Copy.png", 1, nullptr),
                 std::runtime_error);

    TB_ImageFileNode& oak = AddItem<TB_ImageFileNode>(*root, u"Oak.png", "oak");
    std::unique_ptr<DD_DragObject> known = TB_CreateDragObject(oak);
    TB_NewNodeCommand paste(*known, &browser, &browser, root->GetId(), u"Copy.png", 1, &oak);
    std::unique_ptr<UT_Command> undo = paste.Execute();
    ASSERT_NE(undo, nullptr);
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChild(1)->GetName(), u"Copy.png");
    // The cast to a reference throws if the pasted node is of another type, so no null check is
    // needed.
    EXPECT_EQ(dynamic_cast<TB_TemplateNode&>(*root->GetChild(1)).GetDataBytes(), std::vector<std::uint8_t>({'o', 'a', 'k'}));
}

}  // namespace tb_node_commands_test
