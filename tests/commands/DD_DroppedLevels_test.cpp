// Dropped levels becoming new levels of a scene with their nesting, or mapped onto existing
// columns; a drop whose depths or columns do not fit changes nothing.
#include "tests/commands/CommandTestSupport.h"

#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DroppedLevels.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"

#include <memory>
#include <vector>

namespace dd_dropped_levels_test {

// Scene 1 is the source of the drags and scene 2 receives them. The source holds a peg with two
// vector children, so one fixture gives both nested drags, {peg, a, b}, and flat ones, {a, b}.
class DroppedLevelsTest : public CommandTest {
protected:
    static constexpr std::int32_t kAllEntries = 1;

    DroppedLevelsTest() {
        DD_RegisterDragTypes();
        peg = AddPegLevel(1, u"Peg");
        a = AddVectorLevel(1, u"A");
        b = AddVectorLevel(1, u"B");
        Reparent(1, a, peg);
        Reparent(1, b, peg);
    }
    // Builds one column per id in the order given, so targets[i] in the tests belongs to ids[i]. A
    // new drag is made on each call and holds what scene 1 contains at that moment, so clones or
    // groups must be added before calling it.
    [[nodiscard]] DD_CellItrDragAdapter Drag(const std::vector<std::int32_t>& ids) const {
        std::vector<AS_ViewPosition> columns;
        for (const std::int32_t id : ids) columns.push_back(Order(1).GetViewPosition(kAllEntries, id));
        return DD_CellItrDragAdapter(&Scene(1), &Order(1), columns, 0, 2, DS_CellCopyOptions());
    }
    // Runs the insertion against scene 2 and hands back its answer. Both lists of the drag are
    // dereferenced, so the drag must carry levels and descriptors. The targets vector is filled by
    // the callee, and the tests also rely on it being emptied on a refusal.
    bool Insert(const DD_DragObject& drag, bool create, std::int32_t column, bool asChildren,
                std::vector<DD_DropTarget>& targets) const {
        return DD_InsertDroppedLevels(*drag.GetDragLevels(), *drag.GetLevelDescriptors(), Scene(2), Order(2), create,
                                      kAllEntries, column, asChildren, targets);
    }
    // This is a position in the composition order, whereas the column given to Insert is an index
    // in a view. The tests therefore compare these positions with each other, not with a view
    // column.
    [[nodiscard]] std::int32_t IndexOf(std::int32_t id) const { return Order(2).FindLevelIndex(id); }
    // The id must already be in scene 2's order, since its index is used unchecked. A level at the
    // top has depth 1, and its children have depth 2.
    [[nodiscard]] std::int32_t DepthOf(std::int32_t id) const { return Order(2).GetDepth(IndexOf(id)); }

    std::int32_t peg = -1;
    std::int32_t a = -1;
    std::int32_t b = -1;
};

TEST_F(DroppedLevelsTest, NestedLevelsComeInAtTheColumnWithTheirChildrenRightAfterThem) {
    // Kept as an id because the drop at column 0 moves this level: three levels come in before it,
    // so it goes from position 0 to 3.
    const std::int32_t before = Order(2).GetLevelIdAt(0);
    std::vector<DD_DropTarget> targets;
    ASSERT_TRUE(Insert(Drag({peg, a, b}), true, 0, false, targets));
    ASSERT_EQ(targets.size(), 3U);
    EXPECT_EQ(IndexOf(targets[0].levelId), 0);
    EXPECT_EQ(IndexOf(targets[1].levelId), 1);
    EXPECT_EQ(IndexOf(targets[2].levelId), 2);
    EXPECT_EQ(DepthOf(targets[0].levelId), 1);
    EXPECT_EQ(DepthOf(targets[1].levelId), 2);
    EXPECT_EQ(DepthOf(targets[2].levelId), 2);
    EXPECT_EQ(Order(2).GetLevelIdAt(3), before);  // what stood at the column follows them
    // The target also remembers which content the dragged level had in the source scene, which is
    // how dropped cells can be tied back to their level.
    EXPECT_EQ(targets[1].draggedContentId, Scene(1).GetLevel(a)->GetCommonId());
    EXPECT_EQ(Scene(2).GetLevel(targets[1].levelId)->GetName(), u"A");
}

TEST_F(DroppedLevelsTest, LevelsThatSharedContentShareItAgainAndATakenNameIsMadeUnique) {
    const std::int32_t clone = Scene(1).CloneLevel(a, -1, 0);
    ASSERT_NE(clone, -1);
    (void)AddVectorLevel(2, u"A");  // the name is taken in the target scene
    // Read after the level named A was added, because that used up an id too. With the counter at
    // 7, the first dropped level must get 8 and the second 9.
    const std::int32_t nextId = Scene(2).GetLevelIdCounter() + 1;
    std::vector<DD_DropTarget> targets;
    ASSERT_TRUE(Insert(Drag({a, clone}), true, 0, false, targets));
    ASSERT_EQ(targets.size(), 2U);
    EXPECT_EQ(targets[0].levelId, nextId);
    EXPECT_EQ(targets[1].levelId, nextId + 1);  // the id the second would have had
    // The clone shares its content with a in scene 1, and the two new levels must share one
    // content between them as well, not receive a copy each.
    EXPECT_EQ(targets[1].contentId, targets[0].contentId);
    EXPECT_NE(Scene(2).GetLevel(targets[0].levelId)->GetName(), u"A");
}

TEST_F(DroppedLevelsTest, AsChildrenTheFirstLevelBecomesTheFirstChildRightAfterTheColumnsLevel) {
    const std::int32_t parent = AddPegLevel(2, u"Target");
    const std::int32_t child = AddVectorLevel(2, u"Child");
    Reparent(2, child, parent);
    // The column is the parent's own view index. With asChildren set, the level goes inside
    // whatever stands there instead of taking its place.
    const std::int32_t column = Order(2).GetViewPosition(kAllEntries, parent).index;
    std::vector<DD_DropTarget> targets;
    ASSERT_TRUE(Insert(Drag({a}), true, column, true, targets));
    ASSERT_EQ(targets.size(), 1U);
    EXPECT_EQ(IndexOf(targets[0].levelId), IndexOf(parent) + 1);
    EXPECT_EQ(DepthOf(targets[0].levelId), DepthOf(parent) + 1);
    // The child that was there before is pushed back by one, so the order reads parent, dropped
    // level, old child.
    EXPECT_EQ(IndexOf(child), IndexOf(targets[0].levelId) + 1);
}

TEST_F(DroppedLevelsTest, WithoutCreateTheLevelsMapOntoTheColumnsFromTheTargetOn) {
    // Five added levels make sure that columns 3 and 4 exist, whatever the scene held before.
    for (const char16_t* name : {u"C0", u"C1", u"C2", u"C3", u"C4"}) (void)AddVectorLevel(2, name);
    const std::vector<std::uint8_t> state = State();
    std::vector<DD_DropTarget> targets;
    ASSERT_TRUE(Insert(Drag({a, b}), false, 3, false, targets));
    ASSERT_EQ(targets.size(), 2U);
    // Without create, targets name levels that already exist: two dragged levels dropped at column
    // 3 map to columns 3 and 4. The state check shows that the mapping itself edits nothing.
    EXPECT_EQ(targets[0].levelId, Order(2).GetViewLevelId({kAllEntries, 3}));
    EXPECT_EQ(targets[1].levelId, Order(2).GetViewLevelId({kAllEntries, 4}));
    EXPECT_EQ(State(), state);

    // A column past the view's end refuses the mapping.
    const std::int32_t last = Order(2).GetViewCount(kAllEntries) - 1;
    // The first level would still fit on the last column, but the second would not, so the whole
    // mapping is refused. The vector still holds two targets from the call above, and the refusal
    // must clear them.
    EXPECT_FALSE(Insert(Drag({a, b}), false, last, false, targets));
    EXPECT_TRUE(targets.empty());
    EXPECT_FALSE(Insert(Drag({a}), false, last + 1, false, targets));
    EXPECT_EQ(State(), state);
}

TEST_F(DroppedLevelsTest, DepthsThatSkipALevelRefuseTheDropWithTheSceneUnchanged) {
    // Each list breaks the nesting in its own way: {1, 3} has no level at depth 2 to hold the
    // second, {2} has no parent at all, and {0} lies above the top depth of 1.
    for (const std::vector<std::int32_t>& depths : {std::vector<std::int32_t>{1, 3}, {2}, {0}}) {
        // The lists are built by hand because a real drag would carry valid depths. They run in
        // parallel, so the descriptor at index i gives the depth of the level at index i.
        DD_DragLevelList levels(u"Drop", 1);
        DD_DragLevelDescriptorList descriptors;
        for (const std::int32_t depth : depths) {
            auto level = std::make_unique<DD_DragLevel>();
            // The data is that of a real level, so the depth is the only thing that can make the
            // drop fail.
            level->SetLevelData(Scene(1).GetLevel(a)->CreateDragData());
            levels.Add(std::move(level));
            descriptors.Add(std::make_unique<DD_DragVectorLevelDescriptor>(depth));
        }
        const std::vector<std::uint8_t> state = State();
        std::vector<DD_DropTarget> targets;
        EXPECT_FALSE(DD_InsertDroppedLevels(levels, descriptors, Scene(2), Order(2), true, kAllEntries, 0, false, targets));
        EXPECT_TRUE(targets.empty());
        EXPECT_EQ(State(), state);
    }
}

TEST_F(DroppedLevelsTest, ParameterGroupsOfOneNameEachGetTheirOwnContent) {
    std::vector<std::int32_t> groups;
    for (int i = 0; i < 2; ++i) {
        // The two groups share a name but were created separately, each with an id of its own.
        const std::int32_t id = Scene(1).NewLevelId();
        ASSERT_TRUE(Scene(1).AddLevel(CreateParamGroupLevel(u"Group", id)));
        groups.push_back(id);
    }
    std::vector<DD_DropTarget> targets;
    ASSERT_TRUE(Insert(Drag(groups), true, 0, false, targets));
    ASSERT_EQ(targets.size(), 2U);
    // Sharing must follow the content the levels had in the source and not their names. Otherwise
    // both groups would end up on one content, and editing one would change the other.
    EXPECT_NE(targets[0].contentId, targets[1].contentId);
}

TEST_F(DroppedLevelsTest, AnInsertionThatFailsPartWayLeavesTheSceneAndItsIdsAsTheyWere) {
    DD_DragLevelList levels(u"Drop", 1);
    DD_DragLevelDescriptorList descriptors;
    for (int i = 0; i < 3; ++i) {
        auto level = std::make_unique<DD_DragLevel>();
        // The levels carry the data of a, b and a, so the first two insertions bring in different
        // content.
        level->SetLevelData(Scene(1).GetLevel(i == 1 ? b : a)->CreateDragData());
        levels.Add(std::move(level));
    }
    descriptors.Add(std::make_unique<DD_DragVectorLevelDescriptor>(1));
    descriptors.Add(std::make_unique<DD_DragVectorLevelDescriptor>(1));
    // All three depths are valid, so the depth check cannot stop this drop early. The first two
    // levels have descriptors a level can be made from, and the failure comes with the third.
    descriptors.Add(std::make_unique<DD_DragLevelDescriptor>(1));  // no level can be made for it
    const std::vector<std::uint8_t> state = State();
    const std::int32_t counter = Scene(2).GetLevelIdCounter();
    std::vector<DD_DropTarget> targets;
    EXPECT_FALSE(DD_InsertDroppedLevels(levels, descriptors, Scene(2), Order(2), true, kAllEntries, 0, false, targets));
    EXPECT_TRUE(targets.empty());
    // The counter is compared on its own, because taking the two levels out again is not enough:
    // ids used up by the failed attempt would give later levels different numbers.
    EXPECT_EQ(Scene(2).GetLevelIdCounter(), counter);
    EXPECT_EQ(State(), state);
}

}  // namespace dd_dropped_levels_test
