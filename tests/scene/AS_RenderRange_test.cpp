/*
 * Checks how AS_RenderRange turns a project and a frame range into selections, each handed out
 * through an AS_CellIterator. A test builds scenes from short level lists, calls Setup or
 * SetupAllScenes, then calls NextPart until it returns false. Frames passed to Setup count from 1,
 * while frames read back from the iterator count from 0. Some tests drive the user's selection
 * through the global AS_CellIteratorObservable, which the fixture clears when it goes away.
 */
#include "tests/scene/ProjectTestSupport.h"
#include "tests/scene/SceneTestLevels.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_RenderRange.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr std::int32_t kDrawing = AS_DopeSheetLevelObj::kVectorDrawing;
constexpr std::int32_t kSound = AS_DopeSheetLevelObj::kSound;
constexpr std::int32_t kPeg = AS_DopeSheetLevelObj::kPeg;
constexpr std::int32_t kExposureView = AS_CellIterator::kDopeSheetViewKind;

struct LevelSpec {
    std::int32_t id;
    std::int32_t kind;
    std::int32_t last;  // exposed from frame 0; -1 for nothing
    bool visible = true;
};

// The ids of the levels in the iterator's selected columns.
std::set<std::int32_t> SelectedLevelIds(const AS_CellIterator& iterator) {
    std::set<std::int32_t> ids;
    // Walking moves the current column, so a copy does the walking and the caller's iterator keeps
    // its place for later checks.
    AS_CellIterator walker(iterator);
    for (bool more = walker.FirstSelectedColumn(); more; more = walker.NextSelectedColumn())
        ids.insert(walker.GetCurrentLevelId());
    return ids;
}

// A project whose scenes are made of test levels, listed in column order.
class AS_RenderRangeTest : public ProjectTest {
protected:
    // The observable is global and outlives the test. This body runs before the project member is
    // destroyed, so the observable is emptied while the scenes still exist.
    ~AS_RenderRangeTest() override { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    // The project takes ownership of the scene; the returned pointer only observes it and is valid
    // as long as the project keeps the scene.
    CDopeSheetObj* AddScene(const std::vector<LevelSpec>& levels, bool included = true) {
        auto scene = std::make_unique<CDopeSheetObj>();
        scene->Init(project.NewSceneNumber(), u"Scene", project.GetPaletteList());
        // The scene puts each new level in front, so they go in last first.
        for (auto level = levels.rbegin(); level != levels.rend(); ++level)
            scene->AddLevel(std::make_unique<TestLevel>(level->id, level->kind, level->last < 0 ? -1 : 0, level->last));
        // Indexes depend on the order of insertion, so visibility is set once every level is in
        // and each level is looked up by id.
        AS_CompositionOrder& order = *scene->GetCompositionOrder();
        for (const LevelSpec& level : levels) order.SetVisibleAt(order.FindLevelIndex(level.id), level.visible);
        scene->SetIncluded(included);
        CDopeSheetObj* added = scene.get();
        project.AddScene(std::move(scene));
        // Only a scene added while none is current becomes the current one. A test that adds more
        // must switch to them itself.
        if (project.GetCurrentScene() == nullptr) project.SetCurrentScene(added, CAnimationSetObj::kProjectSceneKind);
        return added;
    }

    // Drawing 11 to frame `drawingEnd`, a hidden drawing 12 to frame 30, a peg 13 to frame 40
    // and a sound 14 to frame `soundEnd`.
    CDopeSheetObj* AddMixedScene(std::int32_t drawingEnd, std::int32_t soundEnd = 5) {
        return AddScene(
            {{11, kDrawing, drawingEnd}, {12, kDrawing, 30, false}, {13, kPeg, 40}, {14, kSound, soundEnd}});
    }

    CAnimationSetObj project;
};

// With true as its second argument, Setup selects columns from a private copy of the composition
// order, leaving out hidden levels and pegs, and pulls the last frame back to where the longest
// selected level ends.
TEST_F(AS_RenderRangeTest, AFrameRangeSelectsTheVisibleExposureColumnsTrimmedWhereTheirLevelsEnd) {
    struct Case {
        std::int32_t drawingEnd;
        std::int32_t soundEnd;
        std::int32_t first;  // from 1
        std::int32_t last;
        std::int32_t selectedFirst;  // from 0
        std::int32_t selectedLast;
    };
    // Frames 3..10 become 2..9. A drawing that ends at 6 trims that to 2..6, although the hidden
    // drawing and the peg run longer. -1..-1 means the whole scene, trimmed to 0..20. When both
    // levels end at 1, before frame 2, a single cell at frame 0 remains.
    for (const Case c : {Case{20, 5, 3, 10, 2, 9}, Case{6, 5, 3, 10, 2, 6}, Case{20, 5, -1, -1, 0, 20},
                         Case{1, 1, 3, 10, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.drawingEnd << " " << c.first << ".." << c.last);
        CDopeSheetObj* scene = AddMixedScene(c.drawingEnd, c.soundEnd);
        // AddScene made only the first case's scene current, and Setup works on the current scene.
        project.SetCurrentScene(scene, CAnimationSetObj::kProjectSceneKind);
        AS_RenderRange range;
        range.Setup(&project, true, c.first, c.last);
        EXPECT_FALSE(range.HasNoScene());

        AS_CellIterator iterator;
        ASSERT_TRUE(range.NextPart(iterator));
        // The one pending scene has been handed out, so the range is now spent.
        EXPECT_TRUE(range.HasNoScene());
        EXPECT_EQ(iterator.GetScene(), scene);
        EXPECT_NE(iterator.GetCompositionOrder(), scene->GetCompositionOrder());  // a private copy
        EXPECT_EQ(iterator.GetSelectionViewKind(), kExposureView);
        EXPECT_EQ(iterator.GetSelectionFirstFrame(), c.selectedFirst);
        EXPECT_EQ(iterator.GetSelectionLastFrame(), c.selectedLast);
        EXPECT_EQ(iterator.GetCurrentFrame(), c.selectedFirst);
        // 12 is hidden and 13 is a peg, so only the drawing and the sound are selected.
        if (c.selectedLast > 0) EXPECT_EQ(SelectedLevelIds(iterator), (std::set<std::int32_t>{11, 14}));
        else EXPECT_TRUE(iterator.IsSingleCell());
        EXPECT_FALSE(range.NextPart(iterator));  // one piece only
    }
}

TEST_F(AS_RenderRangeTest, OnlyEachElementsOwnVisibleFlagCountsAndTheScenesOrderIsLeftAlone) {
    // A hidden peg with a visible drawing under it, a hidden drawing shown in the sheet.
    CDopeSheetObj* scene = AddScene({{21, kPeg, 10, false}, {22, kDrawing, 8}, {23, kDrawing, 12, false}});
    AS_CompositionOrder& order = *scene->GetCompositionOrder();
    // The drawing now hangs under the hidden peg, which would drop it if a parent's visibility
    // counted.
    ASSERT_TRUE(order.Reparent(order.FindLevelIndex(22), order.FindLevelIndex(21)));
    for (std::int32_t i = 0; i < order.GetCount(); ++i) {
        ASSERT_TRUE(order.IsShownAt(i));
        // The rendered flags start off in the scene, so that flags switched on in the range's copy
        // can be told apart from changes to the scene itself.
        order.SetRenderedAt(i, false);
    }

    AS_RenderRange range;
    range.Setup(&project, true, -1, -1);
    AS_CellIterator iterator;
    ASSERT_TRUE(range.NextPart(iterator));
    EXPECT_EQ(SelectedLevelIds(iterator), std::set<std::int32_t>{22});
    // 8 is the end of drawing 22; neither the peg's 10 nor the hidden drawing's 12 has a say.
    EXPECT_EQ(iterator.GetSelectionLastFrame(), 8);
    for (std::int32_t i = 0; i < order.GetCount(); ++i) {
        EXPECT_TRUE(order.IsShownAt(i)) << i;
        EXPECT_FALSE(order.IsRenderedAt(i)) << i;
        EXPECT_TRUE(iterator.GetCompositionOrder()->IsRenderedAt(i)) << i;
    }
}

// With false, the scene's own composition order is used and hidden levels and pegs stay in. The
// frame pair picks the source: 0 and -1 take the user's selection, -1 and -1 the whole scene, and
// a pair from 1 those frames of every column.
TEST_F(AS_RenderRangeTest, ASelectionRangeTakesTheUsersSelectionOrTheWholeSceneWhenItIsEmpty) {
    CDopeSheetObj* scene = AddMixedScene(20);
    AS_CellIteratorObservable& current = AS_CellIteratorObservable::GetGlobal();
    AS_CellIterator iterator;
    AS_RenderRange range;

    current.ClearSelection();
    range.Setup(&project, false, 0, -1);
    ASSERT_TRUE(range.NextPart(iterator));
    EXPECT_EQ(iterator.GetScene(), scene);
    EXPECT_EQ(iterator.GetCompositionOrder(), scene->GetCompositionOrder());
    EXPECT_EQ(iterator.GetSelection().Count(), scene->GetCompositionOrder()->GetViewCount(1));
    EXPECT_EQ(iterator.GetSelectionFirstFrame(), 0);
    // The peg is the longest level and reaches frame 40, so it sets the end here.
    EXPECT_EQ(iterator.GetSelectionLastFrame(), 40);
    EXPECT_FALSE(range.NextPart(iterator));

    // Frames 5..9 of the first two columns; the user's selection is kept, not touched.
    current.SelectRange(1, 4, 0, 8, 1);
    range.Setup(&project, false, 0, -1);
    ASSERT_TRUE(range.NextPart(iterator));
    EXPECT_EQ(iterator.GetSelection(), current.GetSelection());
    EXPECT_EQ(iterator.GetCurrentCell(), (AS_CellRef{4, 1, 0}));

    // The whole scene, and frames 3..10 of every column, whatever the user selected.
    range.Setup(&project, false, -1, -1);
    ASSERT_TRUE(range.NextPart(iterator));
    EXPECT_EQ(iterator.GetSelectionLastFrame() - iterator.GetSelectionFirstFrame(), 40);
    range.Setup(&project, false, 3, 10);
    ASSERT_TRUE(range.NextPart(iterator));
    EXPECT_EQ(iterator.GetSelection().Count(), 4);
    EXPECT_EQ(iterator.GetSelectionFirstFrame(), 2);
    EXPECT_EQ(iterator.GetSelectionLastFrame(), 9);
    EXPECT_EQ(iterator.GetCurrentFrame(), 2);
}

TEST_F(AS_RenderRangeTest, TrimmingCountsEverySelectedColumnInTheOrderTheUserPickedThem) {
    AddScene({{31, kDrawing, 3}, {32, kDrawing, 4}, {33, kDrawing, 15}});
    AS_CellIteratorObservable& current = AS_CellIteratorObservable::GetGlobal();
    // Column 2 ends at 15 and column 0 at 3. Looking only at the column picked last would trim to
    // 3; the longest of the picked columns gives 15.
    current.SelectColumnsRange({{1, 2}, {1, 0}}, 0, 20);  // the last column first

    AS_RenderRange range;
    range.Setup(&project, false, 0, -1);
    AS_CellIterator iterator;
    ASSERT_TRUE(range.NextPart(iterator));
    EXPECT_EQ(iterator.GetSelectionLastFrame(), 15);
    EXPECT_EQ(SelectedLevelIds(iterator), (std::set<std::int32_t>{31, 33}));  // column 1 stays out
}

TEST_F(AS_RenderRangeTest, AllScenesHandsOutTheIncludedScenesInOrder) {
    CDopeSheetObj* a = AddScene({{41, kDrawing, 9}});
    AddScene({{42, kDrawing, 99}}, false);
    CDopeSheetObj* c = AddScene({{43, kDrawing, 4}, {44, kSound, 2}});

    AS_RenderRange range;
    range.SetupAllScenes(&project);
    // True although pieces are waiting: with all scenes, the result of NextPart is what tells when
    // to stop.
    EXPECT_TRUE(range.HasNoScene());
    // Frames 0..9 give 10, and the longer of the last scene's two levels gives 0..4, so 5. The
    // excluded scene's 100 frames are not counted.
    EXPECT_EQ(range.CountFrames(), 10 + 5);

    AS_CellIterator iterator;
    ASSERT_TRUE(range.NextPart(iterator));
    EXPECT_EQ(iterator.GetScene(), a);
    EXPECT_EQ(iterator.GetSelectionLastFrame(), 9);
    ASSERT_TRUE(range.NextPart(iterator));
    EXPECT_EQ(iterator.GetScene(), c);
    EXPECT_EQ(SelectedLevelIds(iterator), (std::set<std::int32_t>{43, 44}));
    EXPECT_FALSE(range.NextPart(iterator));
    EXPECT_FALSE(range.NextPart(iterator));
    EXPECT_EQ(range.CountFrames(), 0);
}

TEST_F(AS_RenderRangeTest, CountFramesAddsThePiecesAndLeavesTheRangeAsItWas) {
    AddMixedScene(6);
    AS_RenderRange range;
    EXPECT_EQ(range.CountFrames(), 0);  // no project
    AS_CellIterator iterator;
    EXPECT_FALSE(range.NextPart(iterator));

    struct Case {
        std::int32_t first;
        std::int32_t last;
        int frames;
    };
    // The visible levels end at 6 and 5. So 3..10 covers 2..6, five frames; 3..5 covers 2..4; the
    // whole scene is 0..6; and 9..12 starts past the end, which leaves one cell.
    for (const Case c : {Case{3, 10, 5}, Case{3, 5, 3}, Case{-1, -1, 7}, Case{9, 12, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last);
        range.Setup(&project, true, c.first, c.last);
        EXPECT_EQ(range.CountFrames(), c.frames);
        EXPECT_EQ(range.CountFrames(), c.frames);
        // A copy keeps its own pending piece, so taking the piece from the range does not spend
        // the copy.
        const AS_RenderRange copy = range;
        ASSERT_TRUE(range.NextPart(iterator));
        EXPECT_EQ(iterator.GetSelectionLastFrame() - iterator.GetSelectionFirstFrame() + 1, c.frames);
        EXPECT_EQ(copy.CountFrames(), c.frames);
        EXPECT_EQ(range.CountFrames(), 0);
    }
}

}  // namespace
