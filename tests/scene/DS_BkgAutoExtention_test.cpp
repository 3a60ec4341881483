/*
 * Checks that background levels are stretched to end one frame past the last exposed frame of the
 * other visible levels, called M below. The tests build levels from run lengths, register some as
 * backgrounds with the single DS_BkgAutoExtention instance, then call Extend or send a level
 * change through the project's notification proxy, which makes it extend or forget them. Its lists
 * belong to the current animation set, so the fixture sets one before each test and clears it
 * afterwards. Imported levels are kept in a second list that is independent of the backgrounds.
 */
#include "scene/DS_BkgAutoExtention.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"

#include "tests/scene/ProjectTestSupport.h"
#include "tests/support/TestConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

UT_String BkgNumberName(std::int32_t number) {
    UT_String name;
    // The digits are copied one at a time because std::to_string gives narrow characters and
    // UT_String holds 16-bit ones.
    for (const char digit : std::to_string(number)) name.push_back(static_cast<char16_t>(digit));
    return name;
}

// Counts the broadcasts of the project's scene-change channel.
class BkgBroadcastCounter : public AS_DopeSheetObserverInterface {
public:
    void Update(const AS_DopeSheetUpdateData& /*data*/) override { ++count; }
    int count = 0;
};

class BkgAutoExtentionTest : public ProjectTest {
protected:
    BkgAutoExtentionTest() {
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Scene 1");
        // The extension works on the current set, so the project has to be made current before a
        // test uses it.
        SetCurrentAnimationSet(&project);
    }
    // The body of the destructor runs before the members are destroyed, so the current set is
    // cleared while the project still exists.
    ~BkgAutoExtentionTest() override { SetCurrentAnimationSet(nullptr); }

    // A vector level of runs (drawing count) from frame 0, one drawing per run.
    AS_VectorGraphicLevelObj* AddRuns(CDopeSheetObj& target, const std::vector<std::int32_t>& runs) {
        auto level =
            AS_VectorGraphicLevelObj::Create(u"L" + BkgNumberName(target.GetLevelIdCounter() + 1), target.NewLevelId());
        std::int32_t frame = 0;
        // Each run starts where the one before it ended: {4, 6} gives frames 0 to 3 and 4 to 9,
        // with drawings named "1" and "5" after their first frames.
        for (const std::int32_t length : runs) {
            AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(BkgNumberName(frame + 1));
            level->SetCells(drawing->GetId(), frame, length);
            frame += length;
        }
        // The pointer is taken before the move. From then on the scene owns the level, and the
        // pointer is good as long as the scene keeps it.
        AS_VectorGraphicLevelObj* added = level.get();
        (void)target.AddLevel(std::move(level));
        return added;
    }
    // The ids matter for a removal, where they name the levels to forget. The other tests leave
    // them empty.
    void Broadcast(std::int32_t code, CDopeSheetObj* target, std::vector<std::int32_t> ids = {}) {
        project.GetNotifProxy()->NotifyLevelsChange(nullptr, code, target, ids, {});
    }
    static DS_BkgAutoExtention& Extension() { return DS_BkgAutoExtention::GetInstance(); }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
};

TEST_F(BkgAutoExtentionTest, BackgroundsEndOneFramePastTheOtherVisibleLevels) {
    EXPECT_EQ(Extension().GetLastFrame(scene), 0);  // an empty scene still has frame 0
    AS_VectorGraphicLevelObj* background = AddRuns(*scene, {1});
    Extension().AddBackgroundLevel(background->GetId());
    Broadcast(AS_DopeSheetUpdateData::kCodeLevelsAdded, scene);
    EXPECT_EQ(background->GetFirstExposedFrame(), 0);  // only a background: one run, frames 0-1
    EXPECT_EQ(background->GetLastExposedFrame(), 1);

    AS_VectorGraphicLevelObj* other = AddRuns(*scene, {4, 6});  // last exposed frame 9
    Broadcast(AS_DopeSheetUpdateData::kCodeLevelCreated, scene);
    EXPECT_EQ(background->GetLastExposedFrame(), 10);
    // A repeated broadcast must not add another frame. Backgrounds do not count towards M; if they
    // did, the level would grow by one frame each time.
    Broadcast(AS_DopeSheetUpdateData::kCodeLevelCreated, scene);  // already there
    EXPECT_EQ(background->GetLastExposedFrame(), 10);
    // The animation end leaves the background out and stays at 9, while the last frame takes it in
    // and is 10.
    EXPECT_EQ(Extension().GetAnimationEnd(scene), 9);
    EXPECT_EQ(Extension().GetLastFrame(scene), 10);

    AS_CompositionOrder* order = scene->GetCompositionOrder();
    order->SetVisibleAt(order->FindLevelIndex(other->GetId()), false);  // all others hidden: M = 0
    Broadcast(AS_DopeSheetUpdateData::kCodeLevelsAdded, scene);
    EXPECT_EQ(background->GetLastExposedFrame(), 1);
}

TEST_F(BkgAutoExtentionTest, TheRunHoldingTheLastFrameOfASeveralRunBackgroundEndsAtTheEnd) {
    AS_VectorGraphicLevelObj* background = AddRuns(*scene, {2, 3, 1});  // runs 0-1, 2-4, 5
    (void)AddRuns(*scene, {12});                                         // M = 11
    Extension().AddBackgroundLevel(background->GetId(), scene);
    Extension().Extend(scene);
    // The end is M + 1 = 12. The last run began at frame 5 and now covers 5 to 12, which makes the
    // 8 frames checked below.
    EXPECT_EQ(background->GetLastExposedFrame(), 12);
    std::int32_t first = 2;
    std::vector<std::int32_t> runs;
    background->GetRunLengths(first, 12, runs);
    EXPECT_EQ(runs, (std::vector<std::int32_t>{3, 8}));  // the earlier runs are kept
}

TEST_F(BkgAutoExtentionTest, TheSameLevelIdInAnotherSceneIsNotABackground) {
    CDopeSheetObj* second = project.CreateBaseScene(u"Scene 2");
    ASSERT_NE(second->GetNumber(), scene->GetNumber());
    AS_VectorGraphicLevelObj* background = AddRuns(*scene, {1});
    AS_VectorGraphicLevelObj* namesake = AddRuns(*second, {3});
    // The test proves something only if both levels have the same id, so this is required before
    // going on.
    ASSERT_EQ(background->GetId(), namesake->GetId());  // ids start again in every scene
    (void)AddRuns(*second, {8});
    Extension().AddBackgroundLevel(background->GetId(), scene);
    Broadcast(AS_DopeSheetUpdateData::kCodeLevelsAdded, second);
    // The namesake keeps its run of frames 0 to 2. As a background it would have been stretched to
    // 8, one past the 7 of the other level.
    EXPECT_EQ(namesake->GetLastExposedFrame(), 2);
    EXPECT_EQ(Extension().GetAnimationEnd(second), 7);
    EXPECT_TRUE(Extension().GetBackgroundLevelIds(second->GetNumber()).empty());
    EXPECT_EQ(Extension().GetBackgroundLevelIds(scene->GetNumber()), (std::vector<std::int32_t>{background->GetId()}));
}

TEST_F(BkgAutoExtentionTest, ExtendingRecordsNoUndoStepAndSendsNoBroadcast) {
    AS_VectorGraphicLevelObj* background = AddRuns(*scene, {1});
    (void)AddRuns(*scene, {5});
    Extension().AddBackgroundLevel(background->GetId());
    BkgBroadcastCounter counter;
    // The counter is registered after the levels are built, so their changes are not counted. It
    // is a local and the project outlives it, so it has to be removed again.
    project.GetNotifProxy()->AddObserver(&counter);
    // The number of undo steps is compared with its value before the call, so steps left by the
    // setup do not matter.
    const std::size_t undoSteps = project.GetCommandHistory()->GetUndoCount();
    // Extend is called directly, because a broadcast that triggers it would itself be counted.
    Extension().Extend();
    project.GetNotifProxy()->RemoveObserver(&counter);
    EXPECT_EQ(background->GetLastExposedFrame(), 5);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(project.GetCommandHistory()->GetUndoCount(), undoSteps);
}

TEST_F(BkgAutoExtentionTest, ARemovalErasesTheIdAndLaterBroadcastsLeaveTheLevelAlone) {
    AS_VectorGraphicLevelObj* background = AddRuns(*scene, {1});
    (void)AddRuns(*scene, {5});
    Extension().AddBackgroundLevel(background->GetId());
    // Only the message says that the level was removed; it is still in the scene. That lets the
    // test see that the next broadcast leaves it at frame 0 instead of stretching it to 5.
    Broadcast(AS_DopeSheetUpdateData::kCodeLevelsRemoved, scene, {background->GetId()});
    EXPECT_TRUE(Extension().GetBackgroundLevels().empty());
    Broadcast(AS_DopeSheetUpdateData::kCodeLevelsAdded, scene);
    EXPECT_EQ(background->GetLastExposedFrame(), 0);
}

TEST_F(BkgAutoExtentionTest, AnotherProjectStartsWithAnEmptyListAndNoProjectHasNoFrames) {
    AS_VectorGraphicLevelObj* background = AddRuns(*scene, {1});
    Extension().AddBackgroundLevel(background->GetId());
    Extension().AddImportedLevel(scene->GetNumber(), background->GetId());
    CAnimationSetObj other;
    other.CreateBaseScene(u"Scene 1");
    // Changing the current set empties both lists, the backgrounds and the imported levels,
    // without a call to clear them.
    SetCurrentAnimationSet(&other);
    EXPECT_TRUE(Extension().GetBackgroundLevels().empty());
    EXPECT_TRUE(Extension().GetImportedSceneNumbers().empty());
    SetCurrentAnimationSet(nullptr);
    // Without a project the first and last frame are -1, unlike an empty scene, whose last frame
    // is 0. The animation end is 0.
    EXPECT_EQ(Extension().GetFirstFrame(), -1);
    EXPECT_EQ(Extension().GetLastFrame(), -1);
    EXPECT_EQ(Extension().GetAnimationEnd(), 0);
}

class BkgFixedEndConfig : public ProjectTestConfig {
protected:
    bool FillTables() override {
        // The base fills its tables first, so the two values set here are added on top of them and
        // win over any it set for the same entries.
        ProjectTestConfig::FillTables();
        SetFlag(46, true);
        SetInt(2, 7);
        return true;
    }
};

TEST_F(BkgAutoExtentionTest, TheAnimationEndLeavesTheBackgroundsOutUnlessTheConfigurationFixesIt) {
    (void)AddRuns(*scene, {11});
    AS_VectorGraphicLevelObj* background = AddRuns(*scene, {31});
    EXPECT_EQ(Extension().GetAnimationEnd(scene), 30);
    Extension().AddBackgroundLevel(background->GetId(), scene);
    // The run of 31 frames ends at 30 and no longer counts once its level is a background, which
    // leaves the 11 frames of the other level, ending at 10.
    EXPECT_EQ(Extension().GetAnimationEnd(scene), 10);
    // The levels stay as they are; the configuration alone changes the result from 10 to 7.
    UT_Config::SetInstance(new BkgFixedEndConfig());
    EXPECT_EQ(Extension().GetAnimationEnd(scene), 7);
}

TEST(DS_BkgAutoExtentionImports, ImportedLevelsAreKeptOncePerSceneUntilRemovedOrCleared) {
    DS_BkgAutoExtention& extension = DS_BkgAutoExtention::GetInstance();
    // The instance is shared by the whole process and this test has no fixture to reset it, so it
    // starts by clearing the list.
    extension.ClearImportedLevels();
    extension.AddImportedLevel(3, 7);
    extension.AddImportedLevel(1, 7);
    extension.AddImportedLevel(3, 9);
    extension.AddImportedLevel(3, 7);  // once only
    EXPECT_EQ(extension.GetImportedLevelIds(3), (std::vector<std::int32_t>{7, 9}));
    EXPECT_EQ(extension.GetImportedLevelIds(1), (std::vector<std::int32_t>{7}));
    EXPECT_TRUE(extension.GetImportedLevelIds(2).empty());
    // The scene numbers come back in ascending order, although scene 3 was added first.
    EXPECT_EQ(extension.GetImportedSceneNumbers(), (std::vector<std::int32_t>{1, 3}));
    extension.RemoveImportedLevel(3, 7);
    // An entry is the pair of scene and level. Scene 2 has no level 9, so nothing is removed and
    // the 9 of scene 3 stays.
    extension.RemoveImportedLevel(2, 9);  // another scene's id stays
    EXPECT_EQ(extension.GetImportedLevelIds(3), (std::vector<std::int32_t>{9}));
    EXPECT_TRUE(extension.GetBackgroundLevels().empty());  // the background list is apart
    extension.ClearImportedLevels();
    EXPECT_TRUE(extension.GetImportedSceneNumbers().empty());
}

}  // namespace
