/*
 * Exercises the catalogue tree through its public calls: renaming, numbering of taken names,
 * registration with the media manager, copying, lookup by path, file import and nodes made from a
 * drag. A test builds a root with NewRoot, fills it through AddItem or AddChild, performs one step
 * and then reads the result back from the nodes, from Media() and from the collected messages.
 * Nodes are owned by their parent through unique_ptr, so the tests take a reference or an id
 * before they move a node into the tree. ClearModified follows the setup wherever a later check of
 * IsModified has to speak for the tested step alone.
 */
#include "tests/library/LibraryTestSupport.h"

#include "tests/support/ArchiveRoundTrip.h"

#include "commands/DD_DragFileDescriptor.h"
#include "scene/AS_MediaManager.h"
#include "scene/DD_DragFile.h"
#include "scene/DS_PasteOptions.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <stdexcept>

namespace tb_catalog_node_test {

using library_test::LibraryTest;
using library_test::SpecOf;

class TB_CatalogNodeTest : public LibraryTest {};

TEST_F(TB_CatalogNodeTest, RenameAddsTheExtensionAndRefusesANameTakenIgnoringCase) {
    auto root = NewRoot();
    TB_PlumvaleTemplate& oak = AddItem<TB_PlumvaleTemplate>(*root, u"Oak.kwy", "oak");
    TB_PlumvaleTemplate& elm = AddItem<TB_PlumvaleTemplate>(*root, u"Elm.kwy", "elm");
    root->ClearModified();

    // Ash comes back as Ash.kwy, because a template puts its own extension on a name given without
    // one. The current and the saved name are held apart: they are now Ash.kwy and Elm.kwy, and
    // IsRenamed answers true.
    EXPECT_TRUE(elm.Rename(u"Ash"));
    EXPECT_EQ(elm.GetName(), u"Ash.kwy");
    EXPECT_EQ(elm.GetSavedName(), u"Elm.kwy");
    EXPECT_TRUE(elm.IsRenamed());
    EXPECT_TRUE(elm.IsModified());

    // The same name in another case, and a sibling's name in another case, change nothing.
    EXPECT_FALSE(oak.Rename(u"oak.KWY"));
    // Elm is called Ash.kwy by now, so this refusal is due to the sibling Oak.kwy. The call above
    // has no sibling in its way: there the node's own name differs from the request in case alone.
    EXPECT_FALSE(elm.Rename(u"oak.KWY"));
    EXPECT_EQ(oak.GetName(), u"Oak.kwy");
    EXPECT_EQ(elm.GetName(), u"Ash.kwy");
    EXPECT_FALSE(oak.IsModified());

    // A catalogue never takes an extension.
    auto trees = std::make_unique<TB_CatalogNode>(root.get(), u"Trees.old", false);
    // The node has root as its parent but was never added as a child, which is enough for Rename.
    // The old extension is dropped and none takes its place, where a template would have become
    // Trees.kwy.
    EXPECT_TRUE(trees->Rename(u"Trees"));
    EXPECT_EQ(trees->GetName(), u"Trees");
}

TEST_F(TB_CatalogNodeTest, KindTextsComeFromTheLibraryTable) {
    auto root = NewRoot();
    EXPECT_EQ(root->GetKindText(), u"Catalog");
    EXPECT_EQ(AddItem<TB_SoundFileNode>(*root, u"Voice.wav", "v").GetKindText(), u"Sound file");
    // A plain TB_Node, of no derived kind, answers Template, so a changed default text in the
    // table would show here.
    EXPECT_EQ(TB_Node(UT_UniqueId(1, 1), u"Odd", u"Global/Odd", true).GetKindText(), u"Template");
}

TEST_F(TB_CatalogNodeTest, DuplicateAndUniqueFileNamesCountOn) {
    struct Case {
        UT_String name;
        UT_String next;
    };
    // A counter in brackets stands before the extension and is raised by one, growing a digit
    // where needed: A(9) gives A(10). Brackets that hold something else belong to the name, so
    // A(b) gets a new (2) behind them. Ten digits are not taken as a counter either, although
    // 1234567890 would still fit a signed 32-bit number.
    for (const Case& c : std::vector<Case>{{u"Oak.kwy", u"Oak(2).kwy"},
                                           {u"Oak(2).kwy", u"Oak(3).kwy"},
                                           {u"Trees", u"Trees(2)"},
                                           {u"A(b)", u"A(b)(2)"},
                                           {u"A(9)", u"A(10)"},
                                           {u"A(1234567890)", u"A(1234567890)(2)"}}) {
        EXPECT_EQ(TB_CatalogNode::NextDuplicateName(c.name), c.next);
    }

    auto root = NewRoot();
    EXPECT_EQ(root->MakeUniqueFilePath(u"Oak.kwy").GetFileName(true), u"Oak.kwy");
    // File names are taken through the data file name of a child, so setting it here is what makes
    // the next request for Oak.kwy move on.
    AddItem<TB_PlumvaleTemplate>(*root, u"Oak.kwy", "a").SetDataFileName(u"Oak.kwy");
    EXPECT_EQ(root->MakeUniqueFilePath(u"Oak.kwy").GetFileName(true), u"Oak1.kwy");
    AddItem<TB_PlumvaleTemplate>(*root, u"Oak(2).kwy", "b").SetDataFileName(u"oak1.KWY");
    // The digit 1 is appended to the last candidate, not counted up: Oak.kwy is taken, Oak1.kwy is
    // taken by oak1.KWY ignoring case, and the next try is Oak11.kwy. The second item's own name,
    // Oak(2).kwy, plays no part.
    EXPECT_EQ(root->MakeUniqueFilePath(u"Oak.kwy").GetFileName(true), u"Oak11.kwy");
    // Never the catalogue file, and never a path out of the folder.
    EXPECT_EQ(root->MakeUniqueFilePath(u"Props.kxc").GetFileName(true), u"Props1.kxc");
    // The separator turns into an underscore, so the result stays one component inside the
    // catalogue folder. A request of two dots alone leaves nothing usable and falls back to the
    // name item.
    EXPECT_EQ(root->MakeUniqueFilePath(u"../up").GetString(), SpecOf(CatalogFolder() / ".._up").GetString());
    EXPECT_EQ(root->MakeUniqueFilePath(u"..").GetFileName(true), u"item");

    // Child names follow the other scheme, with a bracketed counter, and look at node names
    // instead of data files. Oak.kwy and Oak(2).kwy both exist, ignoring case, so the first free
    // number is 3; the spelling of the request, oak and KWY, is kept.
    EXPECT_EQ(root->MakeUniqueChildName(u"oak.KWY"), u"oak(3).KWY");
}

TEST_F(TB_CatalogNodeTest, FileNamesRefuseEverySeparatorAndOverlongNames) {
    // Nine characters are tried one at a time between two harmless letters. The failing one is
    // printed as a number, since a char16_t does not print as a readable character in a narrow
    // stream.
    for (const char16_t refused : std::u16string(u"\\/:*?\"<>|"))
        EXPECT_FALSE(IsValidFileName(UT_String(u"a") + refused + u"b")) << static_cast<int>(refused);
    // The limit is inclusive: 260 characters pass and 261 do not.
    EXPECT_TRUE(IsValidFileName(UT_String(260, u'x')));
    EXPECT_FALSE(IsValidFileName(UT_String(261, u'x')));
}

TEST_F(TB_CatalogNodeTest, AddingRegistersTheWholeSubtreeAndRemovingReleasesItsFiles) {
    auto root = NewRoot();
    auto trees = std::make_unique<TB_CatalogNode>(root.get(), u"Trees", false);
    auto oak = std::make_unique<TB_ImageFileNode>(trees.get(), u"Oak.png", false);
    oak->SetDataFileName(u"Oak.png");
    // The ids are read now because both pointers are empty once the nodes have been moved into
    // their parents.
    const UT_UniqueId oakId = oak->GetId();
    const UT_UniqueId treesId = trees->GetId();
    trees->AddChild(std::move(oak));
    root->ClearModified();
    // Oak is taken out of the register first, so finding it below proves that adding Trees to the
    // root registers what hangs under it, and not just Trees itself.
    Media().UnregisterTemplateNode(oakId);

    root->AddChild(std::move(trees));
    EXPECT_TRUE(root->IsModified());
    TB_Node* foundTrees = Media().FindTemplateNode(treesId);
    TB_Node* foundOak = Media().FindTemplateNode(oakId);
    ASSERT_NE(foundTrees, nullptr);
    ASSERT_NE(foundOak, nullptr);
    EXPECT_EQ(foundOak->GetParent(), foundTrees);
    EXPECT_EQ(foundOak->GetPath(), u"Props/Trees/Oak.png");
    EXPECT_EQ(foundOak->GetFullPathName(), u"Global/Props/Trees/Oak.png");

    EXPECT_EQ(root->GetChildCount(), 1);
    // The snapshot has to be made while the subtree still hangs in the tree. RemoveChild ends the
    // catalogue's hold on these nodes, so from there on the test asks by id and leaves foundTrees
    // and foundOak alone.
    std::unique_ptr<TB_Node> snapshot = RoundTrip(*foundTrees, true);
    ASSERT_NE(snapshot, nullptr);

    root->RemoveChild(foundTrees);
    EXPECT_EQ(Media().FindTemplateNode(treesId), nullptr);
    EXPECT_EQ(Media().FindTemplateNode(oakId), nullptr);
    // The file belongs to the nested image, not to the removed catalogue, so the removal must have
    // walked the subtree to collect it.
    EXPECT_EQ(root->GetPendingFiles(), (std::set<UT_String>{u"Oak.png"}));
    EXPECT_EQ(root->GetChildCount(), 0);

    // Put back from its snapshot, as an undo does: other objects, the same ids.
    TB_Node* restored = snapshot.get();
    // The raw pointer was saved one line earlier, as snapshot is empty after the move. Afterwards
    // the old ids must lead to the new objects, and the parent of Oak must be the restored
    // catalogue.
    root->AddChild(std::move(snapshot));
    EXPECT_EQ(Media().FindTemplateNode(treesId), restored);
    TB_Node* restoredOak = Media().FindTemplateNode(oakId);
    ASSERT_NE(restoredOak, nullptr);
    EXPECT_EQ(restoredOak->GetParent(), restored);
    EXPECT_EQ(restoredOak->GetPath(), u"Props/Trees/Oak.png");
}

TEST_F(TB_CatalogNodeTest, CopyingChildrenKeepsTheirOrderSetsSourceIdsAndRegistersNothing) {
    auto root = NewRoot();
    AddItem<TB_ImageFileNode>(*root, u"A.png", "a");
    AddItem<TB_SoundFileNode>(*root, u"B.wav", "b");
    auto inner = std::make_unique<TB_CatalogNode>(root.get(), u"C", false);
    // This second id is set by hand so that the copy can be told apart: GetId changes when a node
    // is copied, while the value 5, 6 has to survive.
    AddItem<TB_MovieFileNode>(*inner, u"D.swf", "d").SetUniqueId(UT_UniqueId(5, 6));
    root->AddChild(std::move(inner));

    // The target has no parent and is not registered, so CopyChildrenInto has no reason to
    // announce its copies to the media manager.
    TB_CatalogNode copy(nullptr, u"Copy", false);
    root->CopyChildrenInto(copy);
    ASSERT_EQ(copy.GetChildCount(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copy.GetChild(i)->GetName(), root->GetChild(i)->GetName());
        // A copy gets a fresh id and remembers the id it came from, which is the link back to its
        // original.
        EXPECT_EQ(copy.GetChild(i)->GetSourceId(), root->GetChild(i)->GetId());
        EXPECT_NE(copy.GetChild(i)->GetId(), root->GetChild(i)->GetId());
        EXPECT_EQ(copy.GetChild(i)->GetParent(), &copy);
        EXPECT_EQ(Media().FindTemplateNode(copy.GetChild(i)->GetId()), nullptr);
    }
    auto* copiedInner = dynamic_cast<TB_CatalogNode*>(copy.GetChild(2));
    ASSERT_NE(copiedInner, nullptr);
    ASSERT_EQ(copiedInner->GetChildCount(), 1);
    auto* movie = dynamic_cast<TB_MovieFileNode*>(copiedInner->GetChild(0));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetUniqueId(), UT_UniqueId(5, 6));
    EXPECT_EQ(movie->GetDataBytes(), (std::vector<std::uint8_t>{'d'}));
}

TEST_F(TB_CatalogNodeTest, FindingByPathDescendsOnlyIntoWholeComponents) {
    auto root = NewRoot();
    auto tree = std::make_unique<TB_CatalogNode>(root.get(), u"Tree", false);
    TB_CatalogNode& treeRef = *tree;
    // Tree goes in before Trees on purpose. A lookup that compared bare prefixes would enter Tree
    // for the path Props/Trees/Oak.kwy and miss the item.
    root->AddChild(std::move(tree));
    auto trees = std::make_unique<TB_CatalogNode>(root.get(), u"Trees", false);
    TB_ImageFileNode& oak = AddItem<TB_ImageFileNode>(*trees, u"Oak.kwy", "o");
    root->AddChild(std::move(trees));

    // The path starts with the root's own name. The reference oak is still good although its
    // catalogue was moved, because moving a unique_ptr leaves the node where it is.
    EXPECT_EQ(root->FindByPath(u"Props/Trees/Oak.kwy"), &oak);
    EXPECT_EQ(root->FindByPath(u"Props/Tree"), &treeRef);
    EXPECT_EQ(root->FindByPath(u"Props"), root.get());
    EXPECT_EQ(root->FindByPath(u"Props/Trees/Elm.kwy"), nullptr);
    EXPECT_EQ(root->FindByPath(u"Props/Tree/Oak.kwy"), nullptr);
}

TEST_F(TB_CatalogNodeTest, ImportingAFileChoosesTheKindByItsExtension) {
    struct Case {
        std::string file;
        std::int32_t kind;  // 0: ignored
    };
    auto root = NewRoot();
    // Extensions are matched with their case, unlike names: b.KWY and e.SWF are ignored while
    // a.kwy and d.swf are taken.
    for (const Case& c : std::vector<Case>{{"a.kwy", TB_Node::kTemplateKind},
                                           {"b.KWY", 0},
                                           {"c.wav", TB_Node::kSoundFileKind},
                                           {"d.swf", TB_Node::kMovieFileKind},
                                           {"e.SWF", 0},
                                           {"f.png", TB_Node::kImageFileKind},
                                           {"g.txt", 0},
                                           {"h", 0}}) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = folder.WriteFile("in/" + c.file, "bytes");
        // The import hands back a free node and does not add it to the root, so the nodes of this
        // loop vanish at the end of a round and cannot disturb the next names.
        std::unique_ptr<TB_Node> node = TB_ImportFileIntoCatalog(SpecOf(path), *root);
        if (c.kind == 0) {
            EXPECT_EQ(node, nullptr);
            continue;
        }
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetKind(), c.kind);
        EXPECT_EQ(node->GetName(), UT_String(c.file.begin(), c.file.end()));
        EXPECT_FALSE(node->IsModified());
        EXPECT_EQ(node->GetDataSize(), 5);
    }
    // Ignored files pass silently, without a message to the user.
    EXPECT_TRUE(messages.texts.empty());

    // A second import of a name the catalogue has is renamed.
    const std::filesystem::path again = folder.WriteFile("in/Oak.png", "x");
    // Just the first import is added. The second finds Oak.png among the children and comes back
    // as Oak(2).png.
    root->AddChild(TB_ImportFileIntoCatalog(SpecOf(again), *root));
    std::unique_ptr<TB_Node> second = TB_ImportFileIntoCatalog(SpecOf(again), *root);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), u"Oak(2).png");

    // A kind that yields no node is answered with null and one message, in contrast to an ignored
    // extension above.
    EXPECT_EQ(root->CreateFileNode(SpecOf(again), static_cast<TB_FileKind>(7), u""), nullptr);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], UT_FormatWString(UT_GetLocalizedString("IDS_TB_UNABLE_TO_OPEN_FILE", "TB_Strings"),
                                                  SpecOf(again).GetString()));
    EXPECT_NE(messages.texts[0].find(u"cannot be opened"), UT_String::npos);
}

TEST_F(TB_CatalogNodeTest, ANodeMadeFromADragCopiesTheRegisteredSourceAndRefusesAnUnknownOne) {
    auto root = NewRoot();
    TB_SoundFileNode& voice = AddItem<TB_SoundFileNode>(*root, u"Voice.wav", "wave");
    voice.SetUniqueId(UT_UniqueId(3, 4));
    auto trees = std::make_unique<TB_CatalogNode>(root.get(), u"Trees", false);
    AddItem<TB_ImageFileNode>(*trees, u"Oak.png", "oak");
    TB_CatalogNode& treesRef = *trees;
    root->AddChild(std::move(trees));
    root->ClearModified();

    const std::unique_ptr<DD_DragObject> drag = TB_CreateDragObject(voice);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(TB_GetFileDescriptorKind(*drag), TB_FileKind::kSound);
    std::unique_ptr<TB_Node> made = root->CreateNodeFromDrag(u"Voice copy.wav", *drag, &voice);
    auto* sound = dynamic_cast<TB_SoundFileNode*>(made.get());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetSourceId(), voice.GetId());
    EXPECT_EQ(sound->GetUniqueId(), UT_UniqueId(3, 4));
    EXPECT_EQ(sound->GetDataBytes(), (std::vector<std::uint8_t>{'w', 'a', 'v', 'e'}));

    // The temporary drag object is gone after this statement, so the checks below also show that
    // the copy stands on its own.
    std::unique_ptr<TB_Node> catalog = root->CreateNodeFromDrag(u"Trees 2", *TB_CreateDragObject(treesRef), &treesRef);
    auto* copied = dynamic_cast<TB_CatalogNode*>(catalog.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetSourceId(), treesRef.GetId());
    ASSERT_EQ(copied->GetChildCount(), 1);
    EXPECT_EQ(copied->GetChild(0)->GetName(), u"Oak.png");

    // A dragged node that the project does not know cannot be pasted.
    DD_DragObject stranger(std::make_unique<DD_DragFile>(UT_UniqueId(9, 9), u"Gone.wav"),
                           std::make_unique<DD_DragSoundFileDescriptor>(), nullptr, 0);
    // Caught by hand instead of with EXPECT_THROW, because the text of the exception is checked as
    // well.
    try {
        (void)root->CreateNodeFromDrag(u"Gone.wav", stranger, nullptr);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "can't paste");
    }

    UT_String name;
    bool chooseNewName = false;
    DS_PasteOptions copyOnly;
    copyOnly.selectionFlags = {true, false, false};
    // The name is split: the base goes into the first argument and the extension is returned
    // without its dot. With just the first flag set, a new name is to be chosen.
    EXPECT_EQ(TB_ComputeDragName(name, *drag, copyOnly, &voice, chooseNewName), u"wav");
    EXPECT_EQ(name, u"Voice");
    EXPECT_TRUE(chooseNewName);
    DS_PasteOptions moves;
    moves.selectionFlags = {true, true, false};
    // The flag is still true from the call before, so reading false proves that it gets written.
    // The name comes from the drag itself, which is why a null source and an unregistered node do
    // no harm.
    EXPECT_EQ(TB_ComputeDragName(name, stranger, moves, nullptr, chooseNewName), u"wav");
    EXPECT_EQ(name, u"Gone");
    EXPECT_FALSE(chooseNewName);
}

}  // namespace tb_catalog_node_test
