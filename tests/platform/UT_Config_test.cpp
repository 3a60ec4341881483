#include "platform/UT_Config.h"
#include "platform/UT_PrivateFolder.h"

#include "tests/platform/ResourceTestRoot.h"
#include "tests/platform/TestEditionConfig.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The base defaults alone: an edition that overrides nothing.
class PlainEdition : public TestEditionConfig {
protected:
    bool FillTables() override { return false; }
};

class Config : public ::testing::Test {
protected:
    void SetUp() override {
        root.Write("English.lproj/AS_Strings.strings",
                   "\"Foreground\" = \"Front\";\n\"Background\" = \"Back\";\n"
                   "\"IDS_AS_DRAWING_BASE_NAME\" = \"Drawing\";\n");
        UT_Config::SetInstance(new TestEditionConfig);  // owned by the global slot from here
    }
    ResourceTestRoot root;  // uninstalls the configuration at the end
};

TEST_F(Config, IdsNeverSetReadTrueZeroAndEmpty) {
    const UT_Config& c = *UT_Config::Instance();
    for (const int id : {56, 100, -1}) {
        EXPECT_TRUE(c.GetFlag(id));
        EXPECT_EQ(c.GetInt(id), 0);
        EXPECT_EQ(c.GetString(id), u"");
    }
    EXPECT_EQ(c.GetInt(8), 0);  // a gap in the numbers
    EXPECT_EQ(c.GetString(15), u"");
}

TEST_F(Config, DefaultsAndTheEditionsOverrides) {
    const UT_Config& c = *UT_Config::Instance();
    struct FlagCase { int id; bool value; };
    const FlagCase flags[] = {{0, false}, {8, false}, {9, false /* edition */}, {7, true /* edition */},
                              {14, true}, {19, false}, {24, true}, {25, false}, {29, false}, {30, true},
                              {35, false}, {41, true}, {46, false}, {53, true}, {54, false}, {55, true},
                              {200, false /* edition only */}};
    for (const auto& f : flags) EXPECT_EQ(c.GetFlag(f.id), f.value) << "flag " << f.id;
    const std::pair<int, int> numbers[] = {{0, 1}, {1, 1 /* edition */}, {2, 100000}, {7, 4}, {12, 18},
                                           {17, 58 /* edition */}, {18, 63}, {21, 6}, {27, 53}};
    for (const auto& [id, value] : numbers) EXPECT_EQ(c.GetInt(id), value) << "number " << id;
    const std::pair<int, UT_String> strings[] = {
        {2, u"zvp"}, {3, u"*.zvp"}, {4, u"kxpd"}, {5, u"kxd"}, {6, u"kwy"}, {7, u"ProjectTmpFile"},
        {8, u"Software\\Maker\\Test Product 9.1\\"}, {9, u"Test Product Deluxe"}, {10, u"Test Product"},
        {11, u"AppIconPng.png"}, {12, u"AppIconPng_small.png"}, {13, u"Test Product"}, {14, u"9.1"},
        {18, u"UI_HelpStringsPC"}, {19, u"application/x-test.dd"}, {20, u"Kestrava Gundrel - Libraries 1.0"},
        {22, u""},
    };
    for (const auto& [id, value] : strings) EXPECT_EQ(c.GetString(id), value) << "string " << id;
    const UT_String ownTemp = TestProcessTempFolderName(u"TestProductTemp");  // this test process's own
    EXPECT_EQ(c.GetString(1), UT_GetUserCacheFolder() + u"/" + ownTemp + u"/");
    EXPECT_FALSE(c.GetString(16).empty());
    EXPECT_EQ(c.GetProjectFileFilters(), std::vector<UT_String>{u"*.zvp"});
}

TEST_F(Config, LookupsGiveTheInstalledValuesOrTheFallbackWithoutAConfiguration) {
    EXPECT_FALSE(UT_Config::FlagOr(0, true));  // installed: the configuration's values
    EXPECT_TRUE(UT_Config::FlagOr(7, false));
    EXPECT_EQ(UT_Config::IntOr(2, -5), 100000);
    UT_Config::SetInstance(nullptr);
    EXPECT_TRUE(UT_Config::FlagOr(0, true));
    EXPECT_FALSE(UT_Config::FlagOr(7, false));
    EXPECT_EQ(UT_Config::IntOr(2, -5), -5);
}

TEST_F(Config, BaseDefaultsWithoutOverrides) {
    EXPECT_FALSE(UT_Config::SetInstance(new PlainEdition));  // returns what FillTables returned
    const UT_Config& c = *UT_Config::Instance();
    EXPECT_TRUE(c.GetFlag(9));
    EXPECT_FALSE(c.GetFlag(7));
    EXPECT_EQ(c.GetInt(1), 100);
    EXPECT_EQ(c.GetInt(17), 100);
    EXPECT_EQ(c.GetString(2), u"kxp");
    EXPECT_EQ(c.GetString(3), u"*.kxp");
}

TEST_F(Config, InstallingTheSameObjectAgainInitialisesItAgain) {
    auto* edition = static_cast<TestEditionConfig*>(UT_Config::Instance());
    EXPECT_EQ(edition->fillCount, 1);
    EXPECT_TRUE(UT_Config::SetInstance(edition));
    EXPECT_EQ(UT_Config::Instance(), edition);
    EXPECT_EQ(edition->fillCount, 2);
    UT_Config::SetInstance(nullptr);
    EXPECT_EQ(UT_Config::Instance(), nullptr);
}

TEST_F(Config, ProjectFileNamesMatchTheExtensionExactly) {
    const UT_Config& c = *UT_Config::Instance();
    EXPECT_TRUE(c.IsProjectFileName(u"/home/a/film.zvp"));
    EXPECT_TRUE(c.IsProjectFileName(u"\\home\\a\\film.zvp"));
    EXPECT_FALSE(c.IsProjectFileName(u"/home/a/film.ZVP"));
    EXPECT_FALSE(c.IsProjectFileName(u"/home/a/film.kxp"));
    EXPECT_FALSE(c.IsProjectFileName(u"/home/a/film"));
    EXPECT_FALSE(c.IsProjectFileName(u""));
}

TEST_F(Config, DefaultLevelNamesAreLocalised) {
    const UT_Config& c = *UT_Config::Instance();
    EXPECT_EQ(c.GetDefaultLevelName(0), u"Front");
    EXPECT_EQ(c.GetDefaultLevelName(1), u"Back");
    EXPECT_EQ(c.GetDefaultLevelName(2), u"Drawing 3");
    EXPECT_EQ(c.GetDefaultLevelName(9), u"Drawing 10");
}

TEST_F(Config, EightDefaultColoursAreAppended) {
    std::vector<CM_ColorRGBA> colors{CM_ColorRGBA(1, 2, 3, 4)};
    UT_Config::Instance()->FillDefaultColors(colors);
    const std::vector<CM_ColorRGBA> expected = {
        {1, 2, 3, 4},        {0, 0, 0, 255},     {0, 129, 199, 255}, {0, 178, 239, 255}, {0, 172, 81, 255},
        {237, 24, 141, 255}, {235, 42, 46, 255}, {247, 175, 38, 255}, {253, 234, 41, 255},
    };
    EXPECT_EQ(colors, expected);
}

TEST_F(Config, ExpandApplicationMacros) {
    const UT_Config& c = *UT_Config::Instance();
    const std::pair<UT_String, UT_String> cases[] = {
        {u"%APPLICATION_NAME% %APPLICATION_VERSION_NUMBER%", u"Test Product 9.1"},
        {u"%APPLICATION_NAME_SAVE_CHARACTERS%.log", u"Test Product.log"},
        {u"%application_name% stays", u"%application_name% stays"},
        {u"no macros", u"no macros"},
        {u"%APPLICATION_NAME%%APPLICATION_NAME%", u"Test ProductTest Product"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(c.ExpandApplicationMacros(text), expected);
}

}  // namespace
