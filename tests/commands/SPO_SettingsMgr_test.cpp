#include "commands/SPO_SettingsMgr.h"

#include "scene/CAnimationSetObj.h"

#include <gtest/gtest.h>

TEST(SPO_SettingsMgr, ThePlaybackRangeIsTheCustomOneOrTheScenes) {
    CAnimationSetObj project;
    SPO_SettingsMgr settings(&project);
    EXPECT_EQ(settings.GetPlaybackStartFrame(), 0);
    EXPECT_EQ(settings.GetPlaybackEndFrame(), 0);  // no scene
    settings.SetCustomPlaybackRange(4, 9);
    EXPECT_EQ(settings.GetPlaybackStartFrame(), 4);
    EXPECT_EQ(settings.GetPlaybackEndFrame(), 9);
    settings.ClearCustomPlaybackRange();
    EXPECT_EQ(settings.GetPlaybackStartFrame(), 0);
    SPO_SettingsMgr none;
    EXPECT_EQ(none.GetPlaybackEndFrame(), 0);
}
