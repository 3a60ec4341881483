/*
 * Exercises the preferences singleton against a real settings store kept in a private test folder.
 * The tests write entries through the static typed operations, call Load to bring them into the
 * object, read them through getters, then call Save and inspect the store again. Configuration,
 * physical memory, store folder and the singleton itself are process-wide state, so the fixture
 * sets them before a test and puts them aside afterwards. Load reads the store once, and Reset is
 * what makes a further read possible.
 */
#include "platform/PR_Preferences.h"
#include "platform/UT_Registry.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "tests/platform/TestEditionConfig.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

constexpr std::int64_t k32GiB = std::int64_t{32} << 30;

// A private settings folder, the test edition and a machine of 32 GiB; the preferences start
// from their defaults, unloaded.
class PR_PreferencesStoreTest : public ::testing::Test {
protected:
    PR_PreferencesStoreTest() {
        // Folder, memory and configuration are in place before Reset, because defaults checked
        // below, such as texture memory and the onion-skin shade, follow from them.
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path());
        UT_SimpleCacheMgr::SetPhysicalMemory(k32GiB);
        UT_Config::SetInstance(new TestEditionConfig());
        Prefs().Reset();
    }
    ~PR_PreferencesStoreTest() override {
        // The singleton outlives the fixture, so values loaded here would reach the next test
        // without this Reset.
        Prefs().Reset();
        UT_Config::SetInstance(nullptr);
        UT_SimpleCacheMgr::SetPhysicalMemory(0);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    static PR_Preferences& Prefs() { return PR_Preferences::Instance(); }
    // The fallback -12345 is a value no test expects, so a missing entry fails the comparison
    // instead of passing as 0.
    static std::int32_t Stored(const UT_String& group, const UT_String& name) {
        return PR_Preferences::ReadInt(group, name, -12345);
    }
    // ASSERT_TRUE returns from this helper alone: a failed write marks the test as failed, but the
    // calling test runs on.
    static void Store(const UT_String& group, const UT_String& name, std::int32_t value) {
        ASSERT_TRUE(PR_Preferences::WriteInt(group, name, value));
    }
    // The file name is string 8 of the current configuration, so an instance must be set when this
    // is called.
    [[nodiscard]] std::filesystem::path StoreFile() const {
        return UT_RegGetStoreFile(UT_RegRoot::CurrentUser, UT_Config::Instance()->GetString(8));
    }

    // Destroyed after the destructor body has run, so the store is already turned away from this
    // folder by then.
    TestFolder m_folder;
};

TEST_F(PR_PreferencesStoreTest, FirstRunWithoutAStoreGivesTheDefaultsAndTheFirstExitWritesEveryGroup) {
    // Precondition of the test: a store left by an earlier run would make this no first run.
    ASSERT_FALSE(std::filesystem::exists(StoreFile()));
    EXPECT_TRUE(PR_Preferences::IsFirstRunOfUser());
    ASSERT_TRUE(Prefs().Load());

    EXPECT_EQ(Prefs().GetFrameRate(), 12);
    EXPECT_EQ(Prefs().GetCameraWidth(), 640);
    EXPECT_EQ(Prefs().GetCameraHeight(), 480);
    EXPECT_EQ(Prefs().GetRendererType(), 12);
    EXPECT_EQ(Prefs().GetBitmapRAMPercent(), 10);
    EXPECT_TRUE(Prefs().IsSmoothPegs());
    EXPECT_EQ(Prefs().GetCoordinateUnit(), 3);
    EXPECT_EQ(Prefs().GetUIColor(PR_Preferences::UIColor::Sound), (CM_ColorRGBA{185, 169, 214, 255}));
    EXPECT_EQ(Prefs().GetOnionSkinColorAfter(), (CM_ColorRGBA{0, 255, 0, 255}));
    EXPECT_FALSE(Prefs().GetEnableOSShade());  // configuration flag 9 of the test edition
    EXPECT_EQ(Prefs().GetTemplateName(), u"Unknown Author");
    EXPECT_EQ(Prefs().GetLanguage(), u"en");
    EXPECT_EQ(Prefs().GetSkinName(), u"Classic.skin");
    EXPECT_EQ(Prefs().GetStartupBehavior(), 4);
    EXPECT_TRUE(PR_Preferences::IsFirstRunOfUser());  // the whole first run answers true

    ASSERT_TRUE(Prefs().Save());
    EXPECT_FALSE(PR_Preferences::IsFirstRunOfUser());
    EXPECT_EQ(PR_Preferences::ReadString(u"", u"FirstRunUser", u""), u"false");
    const struct {
        // Group, entry name and expected integer. Colours are packed with red in the lowest byte:
        // pegColor is 128 + 32768 + 16711680 = 16744576, and colorBefore 255 is pure red.
        const char16_t* group;
        const char16_t* name;
        std::int32_t value;
    } kWritten[] = {
        {u"Animation", u"frameRate", 12},          {u"Animation", u"LastUsedPresetCamHeight", 0},
        {u"Renderer", u"Type", 12},                {u"Renderer", u"smoothDrawings", 0},
        {u"Renderer", u"useStencilForPencils", 1}, {u"Scene", u"selectionAlwaysVisible", 1},
        {u"UIUnits", u"coordinateUnit", 3},        {u"UIColors", u"pegColor", 128 + 256 * 128 + 65536 * 255},
        {u"UIColors", u"timeMeasurementUnit", 1},  {u"OnionSkinColor", u"colorBefore", 255},
        {u"OnionSkinColor", u"enableALTShade", 1}, {u"General", u"StartupBehavior", 4},
        {u"General", u"exportID", 0},
    };
    // The loop variable has to stay a reference: its address minus the start of the array gives
    // the index shown on failure, which a copy could not give.
    for (const auto& w : kWritten) EXPECT_EQ(Stored(w.group, w.name), w.value) << "entry " << (&w - kWritten);
    EXPECT_EQ(PR_Preferences::ReadString(u"Template", u"copyright", u"-"), Prefs().GetTemplateCopyright());
    // The fallback "-" tells a missing entry from one that is stored empty.
    EXPECT_EQ(PR_Preferences::ReadString(u"", u"skin", u"-"), u"Classic.skin");
    // The figure is kept as decimal text, being too large for a 32-bit entry. It is two fifths of
    // 32 GiB: 34359738368 * 2 / 5 = 13743895347.2, with the fraction dropped.
    EXPECT_EQ(PR_Preferences::ReadString(u"SoftRender", u"TextureMemory", u"-"), u"13743895347");
}

TEST_F(PR_PreferencesStoreTest, LoadReadsTheStoreOnlyOnce) {
    Store(u"Animation", u"cameraWidth", 800);
    ASSERT_TRUE(Prefs().Load());
    EXPECT_EQ(Prefs().GetCameraWidth(), 800);
    // Changes the store behind the loaded object. The second Load still reports success, but keeps
    // the 800 it read first.
    Store(u"Animation", u"cameraWidth", 1024);
    ASSERT_TRUE(Prefs().Load());
    EXPECT_EQ(Prefs().GetCameraWidth(), 800);
}

TEST_F(PR_PreferencesStoreTest, StoredFormsOfColoursAndPercentFloats) {
    // 0.375 is 37.5 percent and goes to 38, so the value is rounded, where cutting off would give
    // 37. The negative value mirrors it.
    EXPECT_EQ(PR_Preferences::PercentToStored(0.375F), 38);
    EXPECT_EQ(PR_Preferences::PercentToStored(-0.375F), -38);
    EXPECT_FLOAT_EQ(PR_Preferences::PercentFromStored(37), 0.37F);
    // Far beyond the integer range, so the result stays at the largest 32-bit value.
    EXPECT_EQ(PR_Preferences::PercentToStored(1.0e30F), INT32_MAX);
    // 1 + 512 + 196608 = 197121, or 0x030201. Alpha has no part in the stored number and comes
    // back as 255.
    EXPECT_EQ(PR_Preferences::ColorToStored({1, 2, 3, 255}), 1 + 256 * 2 + 65536 * 3);
    EXPECT_EQ(PR_Preferences::ColorFromStored(0x7F030201), (CM_ColorRGBA{1, 2, 3, 255}));  // high byte ignored
}

TEST_F(PR_PreferencesStoreTest, StoredValuesReadBackByTheirKindsRules) {
    Store(u"Scene", u"Tension", 37);
    // The default is true, so reading false below shows that the 2 was really evaluated and not
    // skipped.
    Store(u"Renderer", u"smoothPegs", 2);
    Store(u"Renderer", u"Direct3DSoftware", 1);
    Store(u"Scene", u"ShouldSnapLastFrame", 2);
    Store(u"General", u"OutlineOnSelection", 2);
    // An exception to the rule for "Renderer" bools: even a stored 1 loads as false, and Save then
    // writes 0 over it.
    Store(u"Renderer", u"smoothDrawings", 1);
    // A frame rate of 0 is raised to 1 on loading.
    Store(u"Animation", u"frameRate", 0);
    Store(u"UIColors", u"drawingViewBGColor", 10 + 256 * 20 + 65536 * 30);
    ASSERT_TRUE(PR_Preferences::WriteString(u"", u"lang", u""));
    ASSERT_TRUE(PR_Preferences::WriteString(u"Template", u"name", u""));
    ASSERT_TRUE(PR_Preferences::WriteString(u"Template", u"copyright", u""));
    ASSERT_TRUE(Prefs().Load());

    EXPECT_FALSE(Prefs().IsSmoothPegs());  // "Renderer" bools are true only as 1
    EXPECT_TRUE(Prefs().IsDirect3DSoftware());
    EXPECT_TRUE(Prefs().GetShouldSnapLastFrame());  // others are true when not 0
    EXPECT_TRUE(Prefs().GetOutlineOnSelection());
    EXPECT_FALSE(Prefs().IsSmoothDrawings());
    EXPECT_EQ(Prefs().GetFrameRate(), 1);
    EXPECT_EQ(Prefs().GetUIColor(PR_Preferences::UIColor::DrawingViewBG), (CM_ColorRGBA{10, 20, 30, 255}));
    EXPECT_EQ(Prefs().GetLanguage(), u"");  // a stored empty language stays empty
    EXPECT_EQ(Prefs().GetTemplateName(), PR_Preferences::GetDefaultAuthorName());
    EXPECT_EQ(Prefs().GetTemplateCopyright(), PR_Preferences::GetDefaultCopyright());

    // This ratio is stored as a whole number with the fraction cut off, so 1.9 becomes 1, unlike
    // the percent values, which are rounded.
    Prefs().SetTextureReductionSizeRatio(1.9F);
    ASSERT_TRUE(Prefs().Save());
    EXPECT_EQ(Stored(u"Scene", u"Tension"), 37);
    EXPECT_EQ(Stored(u"Renderer", u"smoothDrawings"), 0);
    // Save writes bools back as 0 or 1. The stored 2 was read as false here and becomes 0; the 2
    // of ShouldSnapLastFrame was read as true and becomes 1.
    EXPECT_EQ(Stored(u"Renderer", u"smoothPegs"), 0);
    EXPECT_EQ(Stored(u"Scene", u"ShouldSnapLastFrame"), 1);
    EXPECT_EQ(Stored(u"Renderer", u"textureReductionSizeRatio"), 1);
}

TEST_F(PR_PreferencesStoreTest, AFolderFoundOnlyUnderTheKeyIsUsedAndSavedIntoTemplate) {
    const PL_FileSpec folder(m_folder.Path().u16string());
    // Written with an empty group, directly under the key, and not in "Template", where Save puts
    // it.
    ASSERT_TRUE(PR_Preferences::WritePathString(u"", u"globaltemplatepath", folder));
    ASSERT_TRUE(Prefs().Load());
    EXPECT_EQ(Prefs().GetGlobalTemplatePath(), folder);
    EXPECT_FALSE(Prefs().GetExportDir().IsSet());
    ASSERT_TRUE(Prefs().Save());
    EXPECT_EQ(PR_Preferences::ReadPathString(u"Template", u"globaltemplatepath", PL_FileSpec()), folder);
}

TEST_F(PR_PreferencesStoreTest, MemoryFiguresAreSixtyFourBit) {
    ASSERT_TRUE(Prefs().Load());
    EXPECT_EQ(PR_Preferences::DefaultTextureMemory(), 13743895347);
    EXPECT_EQ(Prefs().GetTextureMemory(), 13743895347);
    EXPECT_EQ(Prefs().GetBitmapMemoryBudget(), 3435973836);
    EXPECT_EQ(PR_Preferences::GetMaxBitmapBytes(), 80000000);

    Prefs().SetBitmapRAMPercent(INT32_MAX);  // a hand-edited store: no overflow on the way
    // 34359738368 * 2147483647 is close to 2^66 and does not fit 64 bits, so the percentage cannot
    // be taken by multiplying first in that width. The exact result is 737869762604784680.96, cut
    // to a whole number.
    EXPECT_EQ(Prefs().GetBitmapMemoryBudget(), 737869762604784680);
    Prefs().SetBitmapRAMPercent(10);

    ASSERT_TRUE(Prefs().Save());
    Prefs().Reset();
    // With 1 GiB the default would be 429496729, so the old figure can come only from the store.
    UT_SimpleCacheMgr::SetPhysicalMemory(std::int64_t{1} << 30);  // another default, the stored value wins
    ASSERT_TRUE(Prefs().Load());
    EXPECT_EQ(Prefs().GetTextureMemory(), 13743895347);

    ASSERT_TRUE(PR_Preferences::WriteString(u"SoftRender", u"TextureMemory", u"12x"));
    // Needed before the next Load, which would otherwise keep the values it has already read.
    Prefs().Reset();
    ASSERT_TRUE(Prefs().Load());
    EXPECT_EQ(Prefs().GetTextureMemory(), (std::int64_t{1} << 30) * 2 / 5);  // malformed: the default
}

TEST_F(PR_PreferencesStoreTest, AnEmptyLanguageFieldIsReadAgainFromTheStore) {
    // An empty field means "not read yet": the getter asks the store, finds no entry, answers "en"
    // and keeps that. Setting the field empty again is what lets the later "fr" through.
    Prefs().SetLanguage(u"");
    EXPECT_EQ(Prefs().GetLanguage(), u"en");
    ASSERT_TRUE(PR_Preferences::WriteString(u"", u"lang", u"fr"));
    EXPECT_EQ(Prefs().GetLanguage(), u"en");  // kept once read
    Prefs().SetLanguage(u"");
    EXPECT_EQ(Prefs().GetLanguage(), u"fr");
}

TEST_F(PR_PreferencesStoreTest, TypedOperationsAddressGroupsNamesAndDeeperGroups) {
    ASSERT_TRUE(PR_Preferences::WriteInt(u"General/Window", u"width", 900));
    // Group and name are joined into one path, so the slash may stand in either of them.
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"Window/width", 0), 900);
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"missing", 7), 7);
    // The length 2 is given explicitly, as the data is raw bytes. In the store it becomes text
    // with two upper-case hex digits per byte.
    ASSERT_TRUE(PR_Preferences::WriteHexString(u"Export", u"options", std::string("\x01\xAB", 2)));
    EXPECT_EQ(PR_Preferences::ReadString(u"Export", u"options", u""), u"01AB");
    EXPECT_EQ(PR_Preferences::ReadHexString(u"Export", u"options", "x"), std::string("\x01\xAB", 2));
    ASSERT_TRUE(PR_Preferences::WriteBinary(u"Export", u"blob", "abc", 3));
    EXPECT_EQ(PR_Preferences::ReadBinary(u"Export", u"blob"), std::optional<std::string>("abc"));

    PR_Preferences::DeleteEntry(u"Export", u"blob");
    EXPECT_FALSE(PR_Preferences::ReadBinary(u"Export", u"blob"));
    // Removes the deeper group "General/Window" as well, and leaves its neighbour "Export" alone.
    PR_Preferences::DeleteGroup(u"General");
    EXPECT_EQ(PR_Preferences::ReadInt(u"General/Window", u"width", 0), 0);
    EXPECT_EQ(PR_Preferences::ReadString(u"Export", u"options", u""), u"01AB");
}

// A plain TEST without the fixture, so no test edition is installed. Reads then return the
// caller's fallback, writes report failure, and Reset still works.
TEST(PR_PreferencesWithoutConfiguration, ReadsGiveDefaultsAndWritesFail) {
    UT_Config::SetInstance(nullptr);
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"x", 5), 5);
    EXPECT_EQ(PR_Preferences::ReadString(u"General", u"x", u"d"), u"d");
    EXPECT_FALSE(PR_Preferences::WriteInt(u"General", u"x", 1));
    PR_Preferences::Instance().Reset();
    EXPECT_EQ(PR_Preferences::Instance().GetCameraWidth(), PR_Preferences::kDefaultCameraWidth);
}

}  // namespace
