/*
 * Checks the display switches and the playback range of the settings against a project with one
 * current scene. The range comes from the scene's exposures until a custom range is switched on,
 * and from the custom values after that. Observers are reached through Notify, which skips the
 * sender, and not through the setters.
 */
#include "commands/SPO_SettingsMgr.h"

#include "tests/scene/CurrentCellTestScene.h"

#include "scene/CAnimationSetObj.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SettingsRecorder : public SPO_SettingsObserverInterface {
public:
    void Update(const SPO_SettingsUpdateData& data) override { codes.push_back(data.code); }
    std::vector<std::int32_t> codes;
};

class SPO_SettingsMgrTest : public CurrentCellTest {
protected:
    SPO_SettingsMgrTest() { project.SetCurrentScene(&scene, 0); }
    // Detached in the destructor body, while project and the base's scene both still exist;
    // project goes before the base's members.
    ~SPO_SettingsMgrTest() override { project.SetCurrentScene(nullptr, 0); }

    // Exposes the drawing level from first to last and lets the scene's range follow.
    void Expose(std::int32_t first, std::int32_t last) {
        Level(1).SetExposed(first, last);
        // The level is changed behind the order's back, so the order has to be told before the
        // range is read again.
        Order()->InvalidateFrameRange();
    }

    CAnimationSetObj project;
    // Declared after project, whose address it takes, so it is also destroyed first.
    SPO_SettingsMgr settings{&project};
};

TEST_F(SPO_SettingsMgrTest, ANewProjectShowsFramesOnlyAndFollowsTheScene) {
    EXPECT_TRUE(settings.IsShowFrames());
    EXPECT_FALSE(settings.IsShowAllPegs());
    EXPECT_FALSE(settings.IsShowPegGhosts());
    EXPECT_FALSE(settings.IsShowElementsArms());
    EXPECT_FALSE(settings.IsShowPivotPath());
    EXPECT_FALSE(settings.IsDisableAllEffects());
    EXPECT_FALSE(settings.IsPegOnlyMode());
    EXPECT_FALSE(settings.IsCustomPlaybackRange());
    // Nothing exposed: no range.
    EXPECT_EQ(settings.GetPlaybackStartFrame(), -1);
    EXPECT_EQ(settings.GetPlaybackEndFrame(), -1);
    AddLevels({{1, kDrawing, 2, 6}});
    Order()->InvalidateFrameRange();
    EXPECT_EQ(settings.GetPlaybackStartFrame(), 2);
    EXPECT_EQ(settings.GetPlaybackEndFrame(), 6);
    Expose(2, 12);  // a new exposure after the last one
    EXPECT_EQ(settings.GetPlaybackEndFrame(), 12);
}

TEST_F(SPO_SettingsMgrTest, SwitchingTheCustomRangeOnStartsFromTheScenesRange) {
    AddLevels({{1, kDrawing, 0, 20}});
    Order()->InvalidateFrameRange();
    settings.SetCustomPlaybackRange(true);
    EXPECT_EQ(settings.GetPlaybackStartFrame(), 0);
    EXPECT_EQ(settings.GetPlaybackEndFrame(), 20);
    // Only the end moves: 0 to 20 becomes 0 to 30. Switching the custom range off and on again
    // copies the scene's 0 to 20 anew.
    settings.SetPlaybackEndFrame(30);
    EXPECT_TRUE(settings.IsCustomPlaybackRange());
    EXPECT_EQ(settings.GetPlaybackStartFrame(), 0);
    EXPECT_EQ(settings.GetPlaybackEndFrame(), 30);
    settings.SetCustomPlaybackRange(false);
    settings.SetCustomPlaybackRange(true);
    EXPECT_EQ(settings.GetPlaybackEndFrame(), 20);  // the custom end was discarded
}

TEST_F(SPO_SettingsMgrTest, OnlyTheTimelinesRangeChangesReachTheObserversButTheSender) {
    SettingsRecorder timeline;
    SettingsRecorder view;
    settings.AddObserver(&timeline);
    settings.AddObserver(&view);
    settings.SetShowPegGhosts(true);
    settings.SetPegOnlyMode(true);
    settings.SetPlaybackStartFrame(3);
    settings.SetCustomPlaybackRange(true);
    EXPECT_TRUE(view.codes.empty());
    for (const std::int32_t code : {SPO_SettingsUpdateData::kCodePlaybackStart, SPO_SettingsUpdateData::kCodePlaybackEnd,
                                    SPO_SettingsUpdateData::kCodeCustomRange})
        settings.Notify(&timeline, SPO_SettingsUpdateData{code});
    // Start, end and custom range arrive as 6, 7 and 8 in the order sent; the timeline named
    // itself as sender and gets none.
    EXPECT_EQ(view.codes, (std::vector<std::int32_t>{6, 7, 8}));
    EXPECT_TRUE(timeline.codes.empty());
    // The recorders are destroyed before settings, which was given their addresses.
    settings.RemoveObserver(&view);
    settings.RemoveObserver(&timeline);
}

TEST(SPO_SettingsMgr, WithoutAProjectTheRangeIsTheCustomOneOrFrameZero) {
    SPO_SettingsMgr settings;
    // Without a project the answer is 0, unlike the -1 of a project whose scene has nothing
    // exposed.
    EXPECT_EQ(settings.GetPlaybackStartFrame(), 0);
    EXPECT_EQ(settings.GetPlaybackEndFrame(), 0);
    settings.SetCustomPlaybackRange(4, 9);
    EXPECT_EQ(settings.GetPlaybackStartFrame(), 4);
    EXPECT_EQ(settings.GetPlaybackEndFrame(), 9);
}

}  // namespace
