/*
 * Checks the onion-skin preferences: whether they are on, and how many drawings are shown before
 * and after. Values come from the configuration on a first run and otherwise from the "General"
 * group, while configuration flag 12 overrides the counts.
 */
#include "platform/PR_PrefsRend.h"
#include "tests/platform/PrefsTestWorld.h"

#include <gtest/gtest.h>

namespace {

class PR_PrefsRendTest : public ::testing::Test {
protected:
    // m_world is constructed before this body and destroyed after the destructor's, so both resets
    // happen inside the test's world.
    PR_PrefsRendTest() { PR_PrefsRend::ResetInstance(); }
    ~PR_PrefsRendTest() override { PR_PrefsRend::ResetInstance(); }
    PrefsTestWorld m_world;
};

TEST_F(PR_PrefsRendTest, FirstRunGivesTheConfigurationsValuesAndSaveWritesThem) {
    PR_PrefsRend& rend = PR_PrefsRend::Instance();
    rend.Load();
    EXPECT_TRUE(rend.IsOnionSkinEnabled());
    EXPECT_EQ(rend.GetFramesBefore(), 1);
    EXPECT_EQ(rend.GetFramesAfter(), 0);
    rend.SetOnionSkinEnabled(false);
    rend.SetFramesBefore(3);
    rend.Save();
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"onionSkinEnabled", -1), 0);
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"onionSkinPrev", -1), 3);
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"onionSkinNext", -1), 0);
}

TEST_F(PR_PrefsRendTest, WithConfigurationFlag12TheCountsAreTheConfigurations) {
    ASSERT_TRUE(PR_Preferences::WriteInt(u"General", u"onionSkinPrev", 4));
    ASSERT_TRUE(PR_Preferences::WriteInt(u"General", u"onionSkinNext", 5));
    PR_PrefsRend& rend = PR_PrefsRend::Instance();
    rend.Load();
    EXPECT_EQ(rend.GetFramesBefore(), 4);
    EXPECT_EQ(rend.GetFramesAfter(), 5);

    // Swapped after Load and without another one: the getters ask the current configuration when
    // called, so the loaded 4 and 5 give way at once.
    UT_Config::SetInstance(new PrefsTestConfig(true));
    EXPECT_EQ(rend.GetFramesBefore(), 1);  // configuration number 5
    EXPECT_EQ(rend.GetFramesAfter(), 0);   // configuration number 6
}

}  // namespace
