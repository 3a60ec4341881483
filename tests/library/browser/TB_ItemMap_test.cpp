/*
 * Checks how a handle map issues, finds and drops item references, and what one reference answers
 * when it names a catalogue node, a scene or a drawing. The fixture builds a root with two items,
 * and the tests insert references to them or question references directly. A failed lookup yields
 * one shared empty item, so the tests compare its address as well as its values. The map is new in
 * every test, which is why handle numbers can be written out.
 */
#include "library/browser/TB_ItemMap.h"

#include "library/browser/TB_LeftTreeCtrlItemIntr.h"
#include "tests/library/LibraryTestSupport.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include <string>

namespace tb_item_map_test {

using library_test::LibraryTest;

// Handles of a catalogue with a template and an image, over the test's project.
class ItemMapTest : public LibraryTest {
protected:
    // The root has to exist before AddItem can put the two nodes into it. The raw pointers kept
    // here are to be used only while root lives.
    ItemMapTest() : root(NewRoot()) {
        tree = &AddItem<TB_PlumvaleTemplate>(*root, u"Tree.kwy", "");
        image = &AddItem<TB_ImageFileNode>(*root, u"Sky.png", "png");
    }

    // The map is declared after root and so destroyed before it: its entries never outlast the
    // nodes they point to.
    std::unique_ptr<TB_CatalogRootNode> root;
    TB_PlumvaleTemplate* tree = nullptr;
    TB_ImageFileNode* image = nullptr;
    TB_ItemMap map;
};

// Adds nothing to the interface; the tests need only two objects with different addresses.
class ViewItem : public TB_LeftTreeCtrlItemIntr {};

// Identity comes first: a miss must return the shared empty item itself, not an equal copy. Its
// numbers are -1 rather than 0, and it counts as read-only although it has no node.
void ExpectEmpty(const TB_ItemRef& item) {
    EXPECT_EQ(&item, &TB_ItemMap::GetEmptyItem());
    EXPECT_EQ(item.GetNode(), nullptr);
    EXPECT_EQ(item.GetProject(), nullptr);
    EXPECT_EQ(item.GetViewItem(), nullptr);
    EXPECT_EQ(item.GetSceneNumber(), -1);
    EXPECT_EQ(item.GetLevelId(), -1);
    EXPECT_EQ(item.GetDrawingId(), -1);
    EXPECT_FALSE(item.HasMediaId());
    EXPECT_TRUE(item.IsReadOnly());
}

TEST_F(ItemMapTest, TheFirstHandleIsTwoAndNoHandleIsIssuedTwice) {
    const std::uint32_t first = map.Insert(TB_ItemRef(root.get()));
    const std::uint32_t second = map.Insert(TB_ItemRef(tree));
    EXPECT_EQ(first, 2U);
    EXPECT_EQ(second, 3U);
    // Handles 2 and 3 are out by now. Erasing 3 does not give it back, so the next insert gets 4,
    // and two entries remain: the root and the reinserted template.
    map.Erase(second);
    map.Erase(second);  // a second erase changes nothing
    EXPECT_EQ(map.Insert(TB_ItemRef(tree)), 4U) << "an erased handle is never issued again";
    EXPECT_EQ(map.GetCount(), 2U);

    // 0 and 1 lie below the first handle, the erased one is gone and 99 was not issued yet; all
    // must end at the same empty item.
    for (const std::uint32_t unknown : {0U, 1U, second, 99U}) {
        SCOPED_TRACE(unknown);
        ExpectEmpty(map.Find(unknown));
    }
    EXPECT_EQ(map.Find(first).GetNode(), root.get());
    // Clearing drops the entries but not the counter: after 2, 3 and 4 the next handle is 5.
    map.Clear();
    ExpectEmpty(map.Find(first));
    EXPECT_EQ(map.Insert(TB_ItemRef(root.get())), 5U);
}

TEST_F(ItemMapTest, EntriesAnswerForTheirNodeOrTheirScene) {
    // A scene of the project holding one vector element with one drawing.
    auto scene = std::make_unique<CDopeSheetObj>();
    scene->Init(project.NewSceneNumber(), u"Walk", project.GetPaletteList());
    const std::int32_t sceneNumber = scene->GetNumber();
    auto level = AS_VectorGraphicLevelObj::Create(u"Oak", scene->NewLevelId());
    // Ids and the raw scene pointer are read before the moves below, which leave level and scene
    // null.
    const std::int32_t levelId = level->GetId();
    const std::int32_t drawingId = level->NewDrawingNamed(u"1")->GetId();
    CDopeSheetObj* walk = scene.get();
    (void)scene->AddLevel(std::move(level));
    project.AddScene(std::move(scene));
    ASSERT_EQ(project.GetScene(sceneNumber), walk);

    // One flag, hasLevel, covers level, drawing level and drawing together. That works because the
    // only row with a level id also names a drawing on that level.
    struct Case {
        const char* what;
        TB_ItemRef item;
        bool isCatalog;
        bool isScene;
        bool hasScene;
        bool hasLevel;
        bool readOnly;
    };
    // IsScene goes by the ids alone: number 999 still counts as a scene while GetScene finds
    // nothing. A drawing's reference reaches its scene but is not a scene itself. The rows over a
    // project scene are read-only, those over nodes of the unlocked catalogue are not.
    const Case cases[] = {
        {"catalogue", TB_ItemRef(root.get()), true, false, false, false, false},
        {"template", TB_ItemRef(tree), false, false, false, false, false},
        {"image", TB_ItemRef(image), false, false, false, false, false},
        {"scene", TB_ItemRef(&project, sceneNumber, UT_UniqueId(), -1, -1), false, true, true, false, true},
        {"drawing", TB_ItemRef(&project, sceneNumber, UT_UniqueId(), levelId, drawingId), false, false, true, true, true},
        {"unknown scene", TB_ItemRef(&project, 999, UT_UniqueId(), -1, -1), false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TB_ItemRef& item = map.Find(map.Insert(c.item));
        EXPECT_EQ(item.GetCatalogNode() != nullptr, c.isCatalog);
        EXPECT_EQ(item.IsScene(), c.isScene);
        EXPECT_FALSE(item.HasMediaId());
        EXPECT_EQ(item.GetScene() != nullptr, c.hasScene);
        EXPECT_EQ(item.GetLevel() != nullptr, c.hasLevel);
        EXPECT_EQ(item.GetDrawingLevel() != nullptr, c.hasLevel);
        EXPECT_EQ(item.GetDrawing() != nullptr, c.hasLevel);
        EXPECT_EQ(item.IsReadOnly(), c.readOnly);
        if (item.GetNode() != nullptr) {
            EXPECT_EQ(item.GetNodeId(), item.GetNode()->GetId());
        }
    }
    EXPECT_EQ(TB_ItemRef(&project, sceneNumber, UT_UniqueId(), levelId, drawingId).GetDrawing()->GetId(), drawingId);

    // A media id names the scene embedded in that media object, not the project's.
    const TB_ItemRef media(&project, sceneNumber, UT_UniqueId::New(), -1, -1);
    EXPECT_TRUE(media.HasMediaId());
    EXPECT_FALSE(media.IsScene());
    EXPECT_EQ(media.GetScene(), nullptr) << "the media manager has no such object";

    // Without a node the id is fresh each time, equal to no node's.
    const TB_ItemRef none;
    EXPECT_NE(none.GetNodeId(), none.GetNodeId());
    EXPECT_FALSE(none.GetNodeId().IsZero());
}

// The flag is set on the root alone, yet a reference to its child reports it too. Each reference
// here is made after the flag was changed.
TEST_F(ItemMapTest, ItemsOfALockedCatalogueAreReadOnly) {
    root->SetReadOnlyFlag(true);
    EXPECT_TRUE(TB_ItemRef(root.get()).IsReadOnly());
    EXPECT_TRUE(TB_ItemRef(tree).IsReadOnly());
    root->SetReadOnlyFlag(false);
    EXPECT_FALSE(TB_ItemRef(tree).IsReadOnly());
}

TEST_F(ItemMapTest, EqualityIgnoresTheViewItemAndFindingByNodeIdFindsTheEntry) {
    ViewItem left;
    ViewItem right;
    TB_ItemRef a(tree);
    TB_ItemRef b(tree);
    a.SetViewItem(&left);
    b.SetViewItem(&right);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, TB_ItemRef(image));
    // Same project and scene, but level 2 against level 3: the level id does take part in the
    // comparison.
    EXPECT_NE(TB_ItemRef(&project, 1, UT_UniqueId(), 2, -1), TB_ItemRef(&project, 1, UT_UniqueId(), 3, -1));
    EXPECT_EQ(TB_ItemRef(&project, 1, UT_UniqueId::New(), 2, -1), TB_ItemRef(&project, 1, UT_UniqueId::New(), 2, -1))
        << "the media id is not compared";

    (void)map.Insert(TB_ItemRef(root.get()));
    // The root goes in first, so the template's entry is not simply the first one the search
    // meets.
    const std::uint32_t treeHandle = map.Insert(a);
    EXPECT_EQ(map.FindHandleByNodeId(tree->GetId()), treeHandle);
    EXPECT_EQ(map.FindByNodeId(tree->GetId()).GetViewItem(), &left);
    // The image was never inserted: the handle search answers with kNoItem, the item search with
    // the shared empty item.
    EXPECT_EQ(map.FindHandleByNodeId(image->GetId()), TB_ItemMap::kNoItem);
    EXPECT_EQ(&map.FindByNodeId(image->GetId()), &TB_ItemMap::GetEmptyItem());
}

}  // namespace tb_item_map_test
