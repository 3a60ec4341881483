/*
 * Checks which drawing tool options survive a restart, when they are written and where their
 * starting values come from. Each test runs on a settings store in its own folder and on a test
 * configuration, both set up and removed by the fixture. Changes go through the setters of an
 * options object and are then read back past it, from the store, or through a second object that
 * stands for the next start.
 */
#include "tools/framework/DT_DrawingToolOptions.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Registry.h"
#include "tests/support/TestConfig.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// The test edition, which, like the shipped one, does not show the current drawing on top
// unless asked to.
class EditionConfig : public TestProductConfig {
public:
    explicit EditionConfig(bool onTop = false) : m_onTop(onTop) {}

protected:
    bool FillTables() override {
        // The one entry that matters here; the options object takes its starting value for showing
        // the current drawing on top from this flag.
        SetFlag(DT_DrawingToolOptions::kShowCurrentDrawingOnTopFlag, m_onTop);
        return true;
    }

private:
    bool m_onTop;
};

// A private settings store and the test edition, put back afterwards.
class DrawingToolOptionsTest : public ::testing::Test {
protected:
    // Both replacements must be in place before a test constructs its options, since the stored
    // switches and the flag give the starting values.
    DrawingToolOptionsTest() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "settings");
        UT_Config::SetInstance(new EditionConfig());
    }
    ~DrawingToolOptionsTest() override {
        UT_Config::SetInstance(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    // Reads past the options object. The default of -1 is no valid switch value, so it shows that
    // nothing was stored, as distinct from a stored 0.
    static std::int32_t Stored(const char16_t* name) { return PR_Preferences::ReadInt(u"DrawingTools", name, -1); }

    // As a member it exists before the constructor body points the store into it, and it goes only
    // after the destructor body has pointed the store elsewhere.
    TestFolder m_folder;
};

TEST_F(DrawingToolOptionsTest, AFirstStartHasEverySwitchOffAndTheBrushAsInitialTool) {
    const DT_DrawingToolOptions options;
    EXPECT_FALSE(options.GetSnapToContour());
    EXPECT_FALSE(options.GetDrawOnTop());
    EXPECT_FALSE(options.GetDrawBehind());
    EXPECT_FALSE(options.GetShowStrokes());
    EXPECT_EQ(options.GetGapClosing(), DT_DrawingToolOptions::kGapDisabled);
    EXPECT_EQ(options.GetInitialToolId(), 7);
    EXPECT_FALSE(options.GetShowCurrentDrawingOnTop());
    EXPECT_EQ(Stored(u"SnapToContour"), -1);  // reading writes nothing
}

TEST_F(DrawingToolOptionsTest, StoredSwitchesAreWrittenTheMomentTheyChange) {
    DT_DrawingToolOptions options;
    options.SetSnapToContour(true);
    EXPECT_EQ(Stored(u"SnapToContour"), 1);
    options.SetSnapToContour(false);
    // Switching off writes 0 and does not remove the entry, so the store can tell a switch turned
    // off from one never touched.
    EXPECT_EQ(Stored(u"SnapToContour"), 0);
    options.SetDrawOnTop(true);
    EXPECT_EQ(Stored(u"DrawOnTop"), 1);
    options.SetGapClosing(DT_DrawingToolOptions::kGapLarge);
    EXPECT_EQ(Stored(u"GapClosing"), 3);
    EXPECT_TRUE(options.GetDrawOnTop());
    EXPECT_EQ(options.GetGapClosing(), 3);
}

TEST_F(DrawingToolOptionsTest, TheNextStartReadsTheStoredSwitchesButNotTheOthers) {
    {
        DT_DrawingToolOptions options;
        options.SetDrawOnTop(true);
        options.SetGapClosing(DT_DrawingToolOptions::kGapMedium);
        // This and the next two switches last only as long as the object. Setting this one does
        // not clear draw-on-top, which is still on at the next start.
        options.SetDrawBehind(true);
        options.SetShowStrokes(true);
        options.SetShowCurrentDrawingOnTop(true);
        EXPECT_TRUE(options.GetDrawBehind());
        EXPECT_TRUE(options.GetShowStrokes());
    }
    const DT_DrawingToolOptions next;
    EXPECT_TRUE(next.GetDrawOnTop());
    EXPECT_FALSE(next.GetSnapToContour());
    EXPECT_EQ(next.GetGapClosing(), DT_DrawingToolOptions::kGapMedium);
    EXPECT_FALSE(next.GetDrawBehind());
    EXPECT_FALSE(next.GetShowStrokes());
    EXPECT_FALSE(next.GetShowCurrentDrawingOnTop());
}

TEST_F(DrawingToolOptionsTest, TheConfigurationDecidesWhetherTheCurrentDrawingIsShownOnTop) {
    UT_Config::SetInstance(new EditionConfig(true));
    EXPECT_TRUE(DT_DrawingToolOptions().GetShowCurrentDrawingOnTop());
    // Without a configuration the option has to fall back to off and must not depend on an
    // instance being there.
    UT_Config::SetInstance(nullptr);
    EXPECT_FALSE(DT_DrawingToolOptions().GetShowCurrentDrawingOnTop());  // no configuration: off
}

}  // namespace
