/*
 * Checks the animation edit values of the "Scene" group, from store to getter and from setter back
 * to store. The three curve values are floats in the program and whole percentages in the store.
 */
#include "platform/PR_Preferences.h"
#include "tests/platform/PrefsTestWorld.h"

#include <gtest/gtest.h>

namespace {

class PR_PrefsSceneTest : public ::testing::Test {
protected:
    // Enough as a fixture, because the world itself resets PR_Preferences at both ends of a test.
    PrefsTestWorld m_world;
};

TEST_F(PR_PrefsSceneTest, AnimationEditValuesHaveTheirDefaults) {
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.Load();
    EXPECT_FALSE(preferences.GetCreateConstantKeyFrame());
    EXPECT_TRUE(preferences.GetUseLinearSpline());
    EXPECT_EQ(preferences.GetTension(), 0.0f);
    EXPECT_EQ(preferences.GetContinuity(), 0.0f);
    EXPECT_EQ(preferences.GetBias(), 0.0f);
}

TEST_F(PR_PrefsSceneTest, AnimationEditValuesAreReadFromTheSceneGroup) {
    ASSERT_TRUE(PR_Preferences::WriteInt(u"Scene", u"CreateConstantKeyFrame", 1));
    ASSERT_TRUE(PR_Preferences::WriteInt(u"Scene", u"useLinearSpline", 0));
    // Percent to float: 50 reads as 0.5, -25 as -0.25 and 100 as 1.0. Saving -1.0 gives -100.
    ASSERT_TRUE(PR_Preferences::WriteInt(u"Scene", u"Tension", 50));
    ASSERT_TRUE(PR_Preferences::WriteInt(u"Scene", u"Continuity", -25));
    ASSERT_TRUE(PR_Preferences::WriteInt(u"Scene", u"Bias", 100));
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.Load();
    EXPECT_TRUE(preferences.GetCreateConstantKeyFrame());
    EXPECT_FALSE(preferences.GetUseLinearSpline());
    EXPECT_FLOAT_EQ(preferences.GetTension(), 0.5f);
    EXPECT_FLOAT_EQ(preferences.GetContinuity(), -0.25f);
    EXPECT_FLOAT_EQ(preferences.GetBias(), 1.0f);

    preferences.SetUseLinearSpline(true);
    preferences.SetTension(-1.0f);
    preferences.Save();
    EXPECT_EQ(PR_Preferences::ReadInt(u"Scene", u"useLinearSpline", -1), 1);
    EXPECT_EQ(PR_Preferences::ReadInt(u"Scene", u"Tension", 0), -100);
    // Reset returns to the defaults without looking at the store, which still holds the -100 just
    // saved for the tension.
    preferences.Reset();
    EXPECT_TRUE(preferences.GetUseLinearSpline());
    EXPECT_EQ(preferences.GetTension(), 0.0f);
}

}  // namespace
