/*
 * Checks the order in which a scene's levels are composed: a flat list of entries with depths that
 * stand for a tree, and the numbered views that show parts of it. Orders are written as text such
 * as "1:1 2:2", meaning level id and depth, where a deeper entry belongs to the nearest shallower
 * one before it. The fixture cases load such a text, change the order and compare the text again.
 * The storage cases work on bytes and streams, and check that entries without a level in the scene
 * are dropped and that a refused load or attach leaves the order as it was.
 */
#include "tests/scene/SceneTestLevels.h"

#include "scene/AS_DSCompositionOrder.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/AS_SPCompositionOrder.h"
#include "scene/DS_BkgAutoExtention.h"

#include "persistence/DB_Exception.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kind = std::int32_t;
constexpr Kind kDrawing = AS_DopeSheetLevelObj::kVectorDrawing;
constexpr Kind kBitmap = AS_DopeSheetLevelObj::kBitmapDrawing;
constexpr Kind kSound = AS_DopeSheetLevelObj::kSound;
constexpr Kind kPeg = AS_DopeSheetLevelObj::kPeg;
constexpr Kind kCamera = AS_DopeSheetLevelObj::kCamera;
constexpr Kind kMedia = AS_DopeSheetLevelObj::kMediaLink;
constexpr Kind kEffect = AS_DopeSheetLevelObj::kEffect;

// A scene whose levels are the given (id, kind) pairs, and an order over it.
class AS_CompositionOrderTest : public ::testing::Test {
protected:
    void AddLevels(const std::vector<std::pair<std::int32_t, Kind>>& levels) {
        for (const auto& [id, kind] : levels) m_scene.AddLevel(std::make_unique<TestLevel>(id, kind));
    }
    void AddExposedLevel(std::int32_t id, std::int32_t first, std::int32_t last) {
        m_scene.AddLevel(std::make_unique<TestLevel>(id, kDrawing, first, last));
    }
    // Levels 1 to 9 are drawings unless added before with another kind.
    AS_CompositionOrder& Load(const std::string& description) {
        // The order belongs to a scene and drops entries whose level it does not have, so the
        // levels must be there before the load. Checking first keeps the kind a test has already
        // chosen and lets one test load several times.
        for (const StoredEntry& entry : Entries(description))
            if (!m_scene.HasLevel(entry.levelId)) m_scene.AddLevel(std::make_unique<TestLevel>(entry.levelId, kDrawing));
        LoadOrder(m_order, Entries(description));
        return m_order;
    }
    // The background levels sit in a singleton and would otherwise carry over into the next test.
    void TearDown() override { DS_BkgAutoExtention::GetInstance().SetBackgroundLevels({}); }

    // Declared before the order, which takes its address; members are destroyed in reverse, so the
    // scene also outlives the order.
    CDopeSheetObj m_scene;
    AS_CompositionOrder m_order{&m_scene};
};

std::vector<std::int32_t> ViewLevelIds(const AS_CompositionOrder& order, std::int32_t kind) {
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < order.GetViewCount(kind); ++i) ids.push_back(order.GetViewLevelId({kind, i}));
    return ids;
}

TEST_F(AS_CompositionOrderTest, AddedEntriesComeFirstAtTheTopLevel) {
    AddLevels({{1, kDrawing}, {2, kDrawing}, {3, kDrawing}});
    for (const std::int32_t id : {1, 2, 3}) m_order.AddEntry(id, true);
    // Each new entry goes to the front, so adding 1, 2, 3 gives the reverse.
    EXPECT_EQ(Describe(m_order), "3:1 2:1 1:1");
    const AS_CompositionEntry* entry = m_order.GetEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->shown && entry->visible && entry->rendered && entry->layerFlag && entry->effectParametersShown);
    EXPECT_FALSE(entry->expanded || entry->layerListFlag || entry->spareFlag);
    EXPECT_EQ(m_order.GetLevelAt(0), m_scene.GetLevel(3));
}

TEST_F(AS_CompositionOrderTest, AnAddedEntryAdoptsNoDeeperEntryMovedToTheFront) {
    Load("1:1 2:2 3:1");
    // Moving does not change depths, so the list now starts with an entry of depth 2 that has no
    // parent.
    ASSERT_TRUE(m_order.MoveEntry(1, 0, true));  // the child goes first with its depth
    ASSERT_EQ(Describe(m_order), "2:2 1:1 3:1");
    m_scene.AddLevel(std::make_unique<TestLevel>(4, kDrawing));
    m_order.AddEntry(4, true);
    // The new entry takes depth 2 from the one it is put before. With depth 1 it would have become
    // the parent of level 2, and removing it would have taken level 2 along.
    EXPECT_EQ(Describe(m_order), "4:2 2:2 1:1 3:1");
    EXPECT_EQ(m_order.GetParentIndex(1), -1);
    m_order.RemoveLevelEntry(4);  // takes only its own entry
    EXPECT_EQ(Describe(m_order), "2:2 1:1 3:1");
}

TEST_F(AS_CompositionOrderTest, ReparentingPutsTheSubtreeBehindTheTargetsChildren) {
    struct Case {
        const char* before;
        std::int32_t source;
        std::int32_t target;
        bool accepted;
        const char* after;
    };
    // A subtree keeps its shape, and its top gets the target's depth plus one. In the first case 4
    // goes from depth 1 to 2 and its child 5 from 2 to 3. The target -1 stands for the root and
    // gives depth 1.
    const Case cases[] = {
        {"1:1 2:2 3:2 4:1 5:2", 3, 0, true, "1:1 2:2 3:2 4:2 5:3"},    // under a peg with two children
        {"4:1 5:2 1:1 2:2 3:2", 0, 2, true, "1:1 2:2 3:2 4:2 5:3"},    // from in front of the peg
        {"1:1 2:2 6:3 4:1", 3, 0, true, "1:1 2:2 6:3 4:2"},            // behind the grandchildren too
        {"1:1 2:2 3:2", 1, -1, true, "1:1 3:2 2:1"},                   // to the root: last, depth 1
        {"1:1 2:2 6:3 3:2", 2, 3, true, "1:1 2:2 3:2 6:3"},            // a grandchild under its uncle
        {"1:1 2:2 3:2", 0, 1, false, "1:1 2:2 3:2"},                   // under its own child
        {"1:1 2:2", 0, 0, false, "1:1 2:2"},                           // under itself
        {"1:1 2:2", 5, 0, false, "1:1 2:2"},                           // no such entry
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh load, because an accepted move changes the shared order.
        Load(c.before);
        EXPECT_EQ(m_order.Reparent(c.source, c.target), c.accepted) << c.before;
        EXPECT_EQ(Describe(m_order), c.after) << c.before << ", " << c.source << " under " << c.target;
    }
}

TEST_F(AS_CompositionOrderTest, MovingKeepsDepthsAndLandsAfterTheTargetsSubtree) {
    struct Case {
        const char* before;
        std::int32_t source;
        std::int32_t target;
        bool before_;
        const char* after;
    };
    // Unlike reparenting, a move keeps each depth. In the first case the target 2:1 owns 3 and 4,
    // so "behind it" means behind 4:2; landing directly after 2:1 would hand its children to level
    // 1.
    const Case cases[] = {
        {"1:1 2:1 3:2 4:2 5:1", 0, 1, false, "2:1 3:2 4:2 1:1 5:1"},   // behind an entry with children
        {"1:1 2:1 3:1", 0, 2, false, "2:1 3:1 1:1"},                   // behind the last entry
        {"1:1 2:1 3:1", 2, 0, true, "3:1 1:1 2:1"},                    // in front
        {"1:1 2:2 3:1", 0, 2, false, "3:1 1:1 2:2"},                   // a subtree
        {"1:1 2:1 3:2 4:1", 3, 1, true, "1:1 4:1 2:1 3:2"},            // upwards, in front
        {"1:1 2:2 3:1", 0, 1, false, "1:1 2:2 3:1"},                   // into its own subtree: refused
    };
    for (const Case& c : cases) {
        Load(c.before);
        m_order.MoveEntry(c.source, c.target, c.before_);
        EXPECT_EQ(Describe(m_order), c.after) << c.before << ", move " << c.source << " to " << c.target;
    }
}

TEST_F(AS_CompositionOrderTest, DeletingAPegWithoutItsSubtreeLiftsItsChildren) {
    Load("1:1 2:2 3:3 4:1");
    m_order.DeleteEntry(0, false);
    // The children go up one step each: 2 from depth 2 to 1, and 3 from 3 to 2, still below 2.
    EXPECT_EQ(Describe(m_order), "2:1 3:2 4:1");
    Load("1:1 2:2 3:3 4:1");
    m_order.DeleteEntry(0, true);
    EXPECT_EQ(Describe(m_order), "4:1");
    Load("1:1 2:2 3:3 4:1");
    // The argument is a level id, not an index: level 2 goes, together with its child 3.
    m_order.RemoveLevelEntry(2);
    EXPECT_EQ(Describe(m_order), "1:1 4:1");
    // An unknown level id and an index past the end both change nothing.
    m_order.RemoveLevelEntry(99);
    m_order.DeleteEntry(7, true);
    EXPECT_EQ(Describe(m_order), "1:1 4:1");
}

TEST_F(AS_CompositionOrderTest, ViewsHoldTheShownEntriesOfTheirLevelClasses) {
    AddLevels({{1, kPeg}, {2, kDrawing}, {3, kSound}, {4, kMedia}, {5, kCamera}, {6, kBitmap}, {7, kEffect}});
    // A background level is named by scene number and level id together, so the same id in another
    // scene is not meant.
    DS_BkgAutoExtention::GetInstance().SetBackgroundLevels({{m_scene.GetNumber(), 6}});
    Load("1:1 2:2 3:2 4:1 5:1 6:1 7:1");
    EXPECT_EQ(ViewLevelIds(m_order, 3), (std::vector<std::int32_t>{2, 3, 4, 6}));
    // View 2 is narrower than view 3: besides the sound and the background it also leaves out the
    // media link.
    EXPECT_EQ(ViewLevelIds(m_order, 2), (std::vector<std::int32_t>{2}));  // no sound, no background
    // View 1 takes all seven entries; kind 4 holds none.
    EXPECT_EQ(m_order.GetViewCount(1), 7);
    EXPECT_EQ(m_order.GetViewCount(4), 0);
    EXPECT_TRUE(m_order.IsInView(0, *m_order.GetEntry(4)));
    EXPECT_FALSE(m_order.IsInView(3, *m_order.GetEntry(4)));  // a camera is no exposure column

    m_order.SetShownAt(0, false);  // the peg: its whole subtree leaves views 2 and 3
    EXPECT_EQ(ViewLevelIds(m_order, 3), (std::vector<std::int32_t>{4, 6}));
    EXPECT_TRUE(ViewLevelIds(m_order, 2).empty());
    EXPECT_FALSE(m_order.IsShownAt(2));

    m_order.SetShownAt(0, true);
    m_order.SetVisibleAt(1, false);  // changes no view
    EXPECT_EQ(ViewLevelIds(m_order, 3), (std::vector<std::int32_t>{2, 3, 4, 6}));
    // The visible flag counts for kind 0 only. Kinds 1 and 3 answer true for the same entry
    // although it was switched off above.
    EXPECT_FALSE(m_order.IsVisibleInView(0, 1));
    EXPECT_TRUE(m_order.IsVisibleInView(1, 1));
    EXPECT_TRUE(m_order.IsVisibleInView(3, 1));
}

TEST_F(AS_CompositionOrderTest, ViewPositionsConvertBothWays) {
    AddLevels({{1, kPeg}, {2, kDrawing}, {3, kSound}, {4, kDrawing}});
    Load("1:1 2:2 3:2 4:1");
    // View 3 holds entries 1, 2 and 3.
    EXPECT_EQ(m_order.ToOrderIndex(3, 0), 1);
    // Positions past the end or below 0, and kinds without a view, give -1 instead of reading
    // outside the list.
    EXPECT_EQ(m_order.ToOrderIndex(3, 3), -1);
    EXPECT_EQ(m_order.ToOrderIndex(3, -1), -1);
    EXPECT_EQ(m_order.ToOrderIndex(4, 0), -1);
    EXPECT_EQ(m_order.ToOrderIndex(1, 2), 2);
    EXPECT_EQ(m_order.ToViewPosition(3, 2), (AS_ViewPosition{3, 1}));
    // The peg has no place in view 3, hence -1.
    EXPECT_EQ(m_order.ToViewPosition(3, 0), (AS_ViewPosition{3, -1}));
    EXPECT_EQ(m_order.ToViewPosition(0, 2), (AS_ViewPosition{0, 2}));
    // For kind 5 the position comes back as 0, not -1, so a 0 from this call does not prove that
    // the entry is in a view.
    EXPECT_EQ(m_order.ToViewPosition(5, 2), (AS_ViewPosition{5, 0}));
    // View 2 holds levels 2 and 4 (entries 1 and 3). One of them lies before index 2, so an
    // insertion there goes to position 1; index 4 is the end of the list and gives 2.
    EXPECT_EQ(m_order.GetInsertionViewPosition(2, 2), (AS_ViewPosition{2, 1}));
    EXPECT_EQ(m_order.GetInsertionViewPosition(2, 4), (AS_ViewPosition{2, 2}));
    // This call takes a level id, not an order index, and answers for kind 0 with a position in
    // view 1.
    EXPECT_EQ(m_order.GetViewPosition(0, 3), (AS_ViewPosition{1, 2}));
    EXPECT_EQ(m_order.GetViewPosition(3, 1), (AS_ViewPosition{3, -1}));
    EXPECT_EQ(m_order.GetViewPosition(7, 1), (AS_ViewPosition{7, -1}));
    // Results keep the order of the ids given and mark an absent level with -1: 4 is second in
    // view 2, 3 is a sound, 2 is first.
    EXPECT_EQ(m_order.ToViewIndexes(2, {4, 3, 2}), (std::vector<std::int32_t>{1, -1, 0}));
    EXPECT_EQ(m_order.ToOrderIndexes({{3, 2}, {1, 0}, {2, 5}}), (std::vector<std::int32_t>{3, 0, -1}));
    EXPECT_EQ(m_order.GetViewLevel({3, 1}), m_scene.GetLevel(3));
    EXPECT_EQ(m_order.GetViewLevel2(3, 9), nullptr);
    EXPECT_EQ(m_order.GetViewDepth({3, 1}), 2);
    // The two positions may come from different views, since the relation is decided on the order
    // entries behind them.
    EXPECT_TRUE(m_order.IsViewAncestor({1, 0}, {3, 1}));
    EXPECT_TRUE(m_order.IsViewParent({1, 0}, {2, 0}));
    EXPECT_EQ(m_order.GetParentViewPosition(1, 3), (AS_ViewPosition{1, 0}));

    EXPECT_TRUE(m_order.ReparentView({1, 3}, {1, 0}));
    EXPECT_EQ(Describe(m_order), "1:1 2:2 3:2 4:2");
    EXPECT_FALSE(m_order.ReparentView({3, 0}, {1, 0}));  // only from view kind 1
    // Position 2 of view 3 is level 4 and position 0 is level 2, so level 4 lands before level 2,
    // not at the front of the whole order where the peg is.
    EXPECT_TRUE(m_order.MoveViewEntry(3, 2, 0, true));
    EXPECT_EQ(Describe(m_order), "1:1 4:2 2:2 3:2");
}

TEST_F(AS_CompositionOrderTest, HierarchyQueries) {
    AddLevels({{1, kPeg}, {3, kPeg}});
    // The indexes used below: 0 is level 1, 1 is level 2, 2 is level 3 with its child level 4 at
    // 3, 4 is level 5, and 5 is level 6.
    Load("1:1 2:2 3:2 4:3 5:2 6:1");
    EXPECT_EQ(m_order.FindLevelIndex(4), 3);
    EXPECT_EQ(m_order.FindLevelIndex(9), -1);
    EXPECT_EQ(m_order.GetParentIndex(3), 2);
    EXPECT_EQ(m_order.GetParentIndex(5), -1);
    EXPECT_EQ(m_order.GetParentIndex(0), -1);
    EXPECT_EQ(m_order.GetParentIndex(40), -1);
    // The peg queries take a level id where GetParentIndex takes an index: level 4 sits below peg
    // 3, and level 5, which follows it, below peg 1 again.
    EXPECT_EQ(m_order.GetParentPeg(4), m_scene.GetLevel(3));
    EXPECT_EQ(m_order.GetParentPeg(5), m_scene.GetLevel(1));
    EXPECT_EQ(m_order.GetParentPeg(6), nullptr);
    EXPECT_EQ(m_order.GetParentLevel(*m_scene.GetLevel(2)), m_scene.GetLevel(1));
    // -1 as the upper entry means the root, which is above everything. As the lower entry, in the
    // check on (0, -1), it is below nothing.
    EXPECT_TRUE(m_order.IsAncestor(-1, 3));
    EXPECT_TRUE(m_order.IsAncestor(0, 3));
    // An entry counts as its own ancestor, so callers that refuse a move into the own subtree also
    // refuse the entry itself.
    EXPECT_TRUE(m_order.IsAncestor(3, 3));
    EXPECT_FALSE(m_order.IsAncestor(1, 3));
    EXPECT_FALSE(m_order.IsAncestor(0, -1));
    EXPECT_TRUE(m_order.IsParent(-1, 5));

    // A child that does not exist is -2, because -1 already means the root.
    EXPECT_EQ(m_order.GetChildIndex(1, 0, true), -2);    // a leaf
    EXPECT_EQ(m_order.GetChildIndex(0, 2, true), 4);     // children only
    // Index 0 has the children 1, 2 and 4 and the descendants 1, 2, 3 and 4, so the third one is 4
    // in the first count and 3 in this one.
    EXPECT_EQ(m_order.GetChildIndex(0, 2, false), 3);    // grandchildren count, in order
    EXPECT_EQ(m_order.GetChildIndex(0, 4, false), -2);
    EXPECT_EQ(m_order.GetChildIndex(-1, 1, true), 5);    // the root's children
    EXPECT_EQ(m_order.GetChildIndexOfLevel(3, 0, true), 3);
    EXPECT_EQ(m_order.GetChildIndexOfLevel(9, 0, true), -2);
}

TEST_F(AS_CompositionOrderTest, TheFrameRangeCoversTheVisibleExposedLevels) {
    EXPECT_EQ(m_order.GetFrameRange(), (std::pair<std::int32_t, std::int32_t>{-1, -1}));
    AddExposedLevel(1, 2, 5);
    AddExposedLevel(2, 4, 9);
    AddLevels({{3, kDrawing}});  // nothing exposed
    Load("1:1 2:1 3:1");
    // The ranges 2 to 5 and 4 to 9 join to 2 to 9; level 3, with nothing exposed, does not pull
    // the start down.
    EXPECT_EQ(m_order.GetFrameRange(), (std::pair<std::int32_t, std::int32_t>{2, 9}));
    EXPECT_EQ(m_order.GetLastVisibleFrame(), 9);
    m_order.SetVisibleAt(1, false);
    m_order.InvalidateFrameRange();
    EXPECT_EQ(m_order.GetFrameRange(), (std::pair<std::int32_t, std::int32_t>{2, 5}));
    EXPECT_EQ(m_order.GetLastVisibleFrame(), 5);
    m_order.SetVisibleAt(0, false);
    EXPECT_EQ(m_order.GetFrameRange(), (std::pair<std::int32_t, std::int32_t>{-1, -1}));
    // With no visible range the last frame is 0, although the range itself reads -1 to -1.
    EXPECT_EQ(m_order.GetLastVisibleFrame(), 0);
}

TEST_F(AS_CompositionOrderTest, AssignmentCopiesEverythingButSharesNoEntries) {
    AddLevels({{1, kPeg}});
    Load("1:1 2:2 3:1");
    m_order.SetExpandedAt(0, true);
    AS_SPCompositionOrder copy;
    // The cast picks the assignment of the base class, which lets an order of one class take over
    // the contents of another.
    static_cast<AS_CompositionOrder&>(copy) = m_order;
    EXPECT_EQ(copy.GetScene(), &m_scene);
    EXPECT_EQ(Describe(copy), "1:1 2:2 3:1");
    EXPECT_TRUE(copy.IsExpandedAt(0));
    EXPECT_EQ(copy.GetViewCount(3), 2);
    // Deleting in the copy must leave the source whole, which fails if the two share entries.
    copy.DeleteEntry(0, true);
    EXPECT_EQ(Describe(m_order), "1:1 2:2 3:1");
}

// ---- Persistence

TEST(AS_CompositionOrderStorage, StoresEachEntrysIdShownDepthExpandedLayerFlagAndVisible) {
    CDopeSheetObj scene;
    scene.AddLevel(std::make_unique<TestLevel>(0x2001, AS_DopeSheetLevelObj::kVectorDrawing));
    AS_CompositionOrder order(&scene);
    order.AddEntry(0x2001, true);
    order.SetExpandedAt(0, true);
    order.SetLayerFlagAt(0, false);
    order.SetVisibleAt(0, false);
    order.SetSpareFlagAt(0, true);  // never stored
    DB_MemFile file;
    DB_Archive archive(&file, false);
    order.Store(archive);
    // Low byte first: the count 1, the id 0x2001 as 01 20 00 00, shown 1, the depth 1 in four
    // bytes, expanded 1, then layer flag 0 and visible 0. That makes 16 bytes, and any change of
    // order or width breaks existing files.
    const std::vector<std::uint8_t> expected = {1, 0, 0, 0, 0x01, 0x20, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize()), expected);

    AS_CompositionOrder back(&scene);
    back.Load(archive);
    const AS_CompositionEntry* entry = back.GetEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->levelId, 0x2001);
    // The rendered flag is not among the stored bytes, so its value here is the one that loading
    // gives an entry.
    EXPECT_TRUE(entry->shown && entry->expanded && entry->rendered);
    EXPECT_FALSE(entry->layerFlag || entry->visible || entry->spareFlag);
}

TEST(AS_CompositionOrderStorage, AFileBeforeVersion53LoadsEveryLayerFlagSet) {
    CDopeSheetObj scene;
    for (const std::int32_t id : {1, 2}) scene.AddLevel(std::make_unique<TestLevel>(id, AS_DopeSheetLevelObj::kVectorDrawing));
    AS_CompositionOrder order(&scene);
    LoadOrder(order, Entries("1:1 2:2"), 52);
    EXPECT_EQ(Describe(order), "1:1 2:2");
    EXPECT_TRUE(order.IsLayerFlagAt(0) && order.IsLayerFlagAt(1));
}

TEST(AS_CompositionOrderStorage, EntriesOfUnknownLevelsAreDroppedWhenTheSceneAttaches) {
    CDopeSheetObj scene;
    for (const std::int32_t id : {1, 3}) scene.AddLevel(std::make_unique<TestLevel>(id, AS_DopeSheetLevelObj::kVectorDrawing));
    AS_CompositionOrder order;  // loaded before its scene, as a scene loads it
    LoadOrder(order, Entries("1:1 9:1 3:2 1:1"));
    // Without a scene there is nothing to check the ids against, so all four entries stay until
    // one is attached.
    EXPECT_EQ(order.GetCount(), 4);
    order.SetScene(&scene);
    EXPECT_EQ(Describe(order), "1:1 3:1");  // 9 and the repeated 1 gone, 9's child lifted
    EXPECT_EQ(order.GetViewCount(3), 2);

    AS_CompositionOrder attached(&scene);  // with its scene: dropped while loading
    LoadOrder(attached, Entries("7:1 3:1"));
    EXPECT_EQ(Describe(attached), "3:1");
}

TEST(AS_CompositionOrderStorage, AnOrderWithNothingUsableIsRefusedAndKeepsItsEntries) {
    CDopeSheetObj scene;
    scene.AddLevel(std::make_unique<TestLevel>(1, AS_DopeSheetLevelObj::kVectorDrawing));
    AS_CompositionOrder order(&scene);
    order.AddEntry(1, true);
    DB_MemFile file;
    // Neither level is in the scene, so dropping unknown entries would leave nothing of a list
    // that was not empty.
    WriteOrder(file, Entries("8:1 9:2"));
    DB_Archive archive(&file, false);
    try {
        order.Load(archive);
        ADD_FAILURE() << "accepted";
    } catch (const DB_Exception& e) {
        EXPECT_EQ(e.GetKey(), "IDS_DB_UNEXPECTED_DATA");
    }
    // The old entry survives, so the new list is checked in full before it replaces the current
    // one.
    EXPECT_EQ(Describe(order), "1:1");
    AS_CompositionOrder detached;
    LoadOrder(detached, Entries("8:1"));
    EXPECT_THROW(detached.SetScene(&scene), DB_Exception);
    // A refused attach has no effect at all: the scene stays unset and the loaded entry is still
    // there, so the caller may go on with the order as before.
    EXPECT_EQ(detached.GetScene(), nullptr);
    EXPECT_EQ(detached.GetCount(), 1);
    AS_CompositionOrder empty;
    empty.SetScene(&scene);  // nothing to drop: accepted
    EXPECT_EQ(empty.GetScene(), &scene);
}

TEST(AS_CompositionOrderStorage, DamagedStreamsAreRefusedAndChangeNothing) {
    CDopeSheetObj scene;
    scene.AddLevel(std::make_unique<TestLevel>(1, AS_DopeSheetLevelObj::kVectorDrawing));
    // The first stream promises three entries and ends inside the first. The last one is complete
    // in its fields, so only the depth of -5 can be the reason for refusing it.
    const std::vector<std::function<void(DB_Archive&)>> damaged = {
        [](DB_Archive& a) { a.WriteInt32(3).WriteInt32(1); },                            // truncated
        [](DB_Archive& a) { a.WriteInt32(-1); },                                         // negative count
        [](DB_Archive& a) { a.WriteInt32(1000000); },                                    // count beyond the data
        [](DB_Archive& a) { a.WriteInt32(1).WriteInt32(1).WriteBool(true).WriteInt32(-5).WriteBool(false)
                                .WriteBool(true).WriteBool(true); },                     // negative depth
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        // A new order with one known entry for each case, so that damage from one stream cannot
        // hide behind another.
        AS_CompositionOrder order(&scene);
        order.AddEntry(1, true);
        DB_MemFile file;
        DB_Archive writer(&file, false);
        damaged[i](writer);
        DB_Archive reader(&file, false);
        EXPECT_THROW(order.Load(reader), DB_Exception) << "case " << i;
        EXPECT_EQ(Describe(order), "1:1") << "case " << i;
    }
}

TEST(AS_CompositionOrderStorage, BothOrderClassesTravelAsPersistentObjects) {
    // Both registrations have to come before the reads below, because the archive creates each
    // object from its stored type.
    DB_RegisterPersistenceTypes();
    AS_RegisterSceneTypes();
    CDopeSheetObj scene;
    for (const std::int32_t id : {1, 2}) scene.AddLevel(std::make_unique<TestLevel>(id, AS_DopeSheetLevelObj::kVectorDrawing));
    AS_SPCompositionOrder sp(&scene);
    sp.AddEntry(1, true);
    sp.AddEntry(2, false);
    AS_DSCompositionOrder ds(&scene);
    DB_MemFile file;
    DB_Archive archive(&file, false);
    ASSERT_TRUE(archive.WriteObject(sp));
    ASSERT_TRUE(archive.WriteObject(ds));
    EXPECT_EQ(file.GetData()[0], 4);
    std::unique_ptr<CPersistentObjBase> first = archive.ReadNewObject();
    std::unique_ptr<CPersistentObjBase> second = archive.ReadNewObject();
    auto* readSp = dynamic_cast<AS_SPCompositionOrder*>(first.get());
    ASSERT_NE(readSp, nullptr);
    EXPECT_NE(dynamic_cast<AS_DSCompositionOrder*>(second.get()), nullptr);
    // The scene is not stored with the order, so the reader has to attach one before the views and
    // level lookups can be used.
    EXPECT_EQ(readSp->GetScene(), nullptr);
    readSp->SetScene(&scene);
    EXPECT_EQ(Describe(*readSp), "2:1 1:1");
    EXPECT_FALSE(readSp->IsShownAt(0));
    // Level 2 was added as not shown and keeps that through the file, so only level 1 appears in
    // view 3.
    EXPECT_EQ(readSp->GetViewCount(3), 1);
}

}  // namespace
