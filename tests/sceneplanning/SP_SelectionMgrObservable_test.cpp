/*
 * Sends change records to a selection manager attached to a small scene and checks what is left of
 * the cell selection. Two tests call Update directly with a kind and code; the third installs the
 * manager and lets a project switch scenes. The selection itself lives in the global cell
 * iterator, which the fixture binds to the scene in Arrange, so a case that needs something
 * selected has to select it again first.
 */
#include "sceneplanning/SP_SelectionMgrObservable.h"

#include "tests/sceneplanning/SceneSelectionFixture.h"

#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"

#include <string>

namespace {

// Peg 1 with drawing 2 below it, and a second peg 3 with drawing 4.
class SelectionManagerTest : public SceneSelectionFixture {
protected:
    SelectionManagerTest() {
        Peg(1);
        Drawing(2);
        Peg(3);
        Drawing(4);
        Arrange("1:1 2:2 3:1 4:2");
        manager.AttachScene(&scene);
    }
    // Peg 1 current with its path point 1 selected.
    void SelectPathPoint() {
        (void)Cell().SelectPathPoint(*scene.GetLevel(1), 1);
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_EQ(Cell().GetSelectedPathPointIndex(), 1);
    }
    static AS_DopeSheetUpdateData Record(std::int32_t kind, std::int32_t code) {
        AS_DopeSheetUpdateData data;
        data.kind = kind;
        data.code = code;
        return data;
    }

    SP_SelectionMgrObservable manager;
};

TEST_F(SelectionManagerTest, KeepsTheSelectionValidAsTheSceneChanges) {
    struct Case {
        std::string what;
        AS_DopeSheetUpdateData data;
        bool pointKept;
        bool empty;
    };
    AS_DopeSheetUpdateData pointOfCurrentPeg = Record(5, 34);
    pointOfCurrentPeg.object = scene.GetLevel(1);
    AS_DopeSheetUpdateData pointOfOtherPeg = Record(5, 34);
    pointOfOtherPeg.object = scene.GetLevel(3);
    AS_DopeSheetUpdateData currentRemoved = Record(1, 16);
    // The current level 1 stands second in the list, so looking at the first removed id alone
    // would miss it.
    currentRemoved.levelIds = {4, 1};
    AS_DopeSheetUpdateData otherRemoved = Record(1, 16);
    otherRemoved.levelIds = {4};
    const Case cases[] = {
        {"code 6 of any kind", Record(1, 6), true, false},
        {"a path point of the current peg deleted", pointOfCurrentPeg, false, false},
        {"a path point of another peg deleted", pointOfOtherPeg, true, false},
        {"the current level removed", currentRemoved, false, true},
        {"other levels removed", otherRemoved, true, false},
        {"a scene made current", Record(0, 5), false, true},
        {"another change", Record(3, 24), true, false},
    };
    for (const Case& c : cases) {
        SelectPathPoint();
        manager.Update(c.data);
        EXPECT_EQ(Cell().GetSelectedPathPointIndex(), c.pointKept ? 1 : -1) << c.what;
        EXPECT_EQ(Cell().IsSelectionEmpty(), c.empty) << c.what;
        // Losing the path point must not cost the column: after the current peg's point is deleted
        // the index is -1, yet column 1 stays selected.
        if (!c.empty) {
            EXPECT_TRUE(Cell().IsColumnSelected(1, Column(1))) << c.what;
        }
    }
}

TEST_F(SelectionManagerTest, WhileDisabledTheSelectionIsLeftAlone) {
    // Enable calls are counted: two false calls need two true calls before a record has an effect
    // again.
    manager.Enable(false);
    manager.Enable(false);
    manager.Enable(true);  // still one short of enabled
    SelectPathPoint();
    manager.Update(Record(0, 5));
    EXPECT_EQ(Cell().GetSelectedPathPointIndex(), 1);
    manager.Enable(true);
    manager.Update(Record(0, 5));
    EXPECT_TRUE(Cell().IsSelectionEmpty());
    manager.Detach();  // detached: nothing either
    SelectPathPoint();
    manager.Update(Record(0, 5));
    EXPECT_EQ(Cell().GetSelectedPathPointIndex(), 1);
}

TEST_F(SelectionManagerTest, ASceneSwitchEmptiesTheSelection) {
    SP_SelectionManager::Install(&manager);
    {
        CAnimationSetObj project;
        project.SetCurrentScene(&scene, 0);
        EXPECT_EQ(manager.GetAnimationSet(), &project);
        EXPECT_EQ(manager.GetCompositionOrder(), Order());
        Cell().SelectColumn(1, Column(3));
        ASSERT_FALSE(Cell().IsSelectionEmpty());
        // Making the same scene current a second time still counts as a switch and drops the
        // column selected above.
        project.SetCurrentScene(&scene, 0);
        EXPECT_TRUE(Cell().IsSelectionEmpty());
        project.SetCurrentScene(nullptr, 0);
    }
    EXPECT_EQ(manager.GetAnimationSet(), nullptr);
    // The installed pointer refers to a fixture member, so it is taken back before the fixture is
    // destroyed.
    SP_SelectionManager::Install(nullptr);
}

}  // namespace
