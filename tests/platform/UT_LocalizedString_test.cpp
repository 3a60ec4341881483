/*
 * Checks how a key and a table name become display text: the override table is asked first, then
 * the table of the current language, and macros in the value found are then replaced. The fixture
 * lays out main tables, overrides and a macro table before the first lookup, because tables are
 * read once and kept until ResetRun(). Macro values come from StrMacro.strings, the application
 * name and version from the installed configuration.
 */
#include "platform/UT_LocalizedString.h"

#include "tests/platform/ResourceTestRoot.h"
#include "tests/platform/TestEditionConfig.h"

#include <gtest/gtest.h>

namespace {

// Main tables in English.lproj (the current language), overrides in OverwrittenResources.
class Lookup : public ::testing::Test {
protected:
    void SetUp() override {
        // The language has to exist, since the tables below are found through its folder.
        root.AddLanguage("English.lproj", "en", "English");
        root.Write("English.lproj/DS_Strings.strings",
                   "\"IDS_MAIN_ONLY\" = \"main\";\n\"IDS_BOTH\" = \"main both\";\n\"IDS_EMPTY\" = \"\";\n"
                   "\"IDS_RENAME_IMAGE\" = \"Rename %COMPANY%\";\n");
        // Holds just one of the table's keys, so the other keys must still be found in the main
        // table.
        root.Write("OverwrittenResources/English.lproj/DS_Strings.strings", "\"IDS_BOTH\" = \"override both\";\n");
        root.Write("OverwrittenResources/OnlyOverride.strings", "\"IDS_O\" = \"o\";\n");
        root.Write("English.lproj/Localizable.strings", "\"Close\" = \"Close it\";\n");
        // PRODUCT has a macro as its value, which lets a test see that replacement makes a single
        // pass.
        root.Write("StrMacro.strings", "\"COMPANY\" = \"Kestrava\";\n\"PRODUCT\" = \"%APPLICATION_NAME%\";\n");
        root.Write("English.lproj/Macros.strings",
                   "\"exact\" = \"by %COMPANY%\";\n\"case\" = \"by %company%\";\n"
                   "\"app\" = \"%APPLICATION_NAME% %APPLICATION_VERSION_NUMBER%\";\n"
                   "\"macro_of_app\" = \"%PRODUCT%\";\n\"unknown\" = \"%NOPE% 100%\";\n");
    }
    ResourceTestRoot root;
};

TEST_F(Lookup, OverrideWinsAndMissingKeysFallThrough) {
    struct Case {
        const char* key;
        const char* table;
        const char16_t* expected;
    };
    // A miss has two outcomes. IDS_MISSING gives its own key because DS_Strings exists as a main
    // table; IDS_OTHER gives empty text because OnlyOverride exists among the overrides alone.
    const Case cases[] = {
        {"IDS_BOTH", "DS_Strings", u"override both"},
        {"IDS_MAIN_ONLY", "DS_Strings", u"main"},
        {"IDS_MISSING", "DS_Strings", u"IDS_MISSING"},   // a missing key gives the key
        {"IDS_EMPTY", "DS_Strings", u""},                // an empty value is a hit
        {"ids_main_only", "DS_Strings", u"ids_main_only"},  // keys are case-exact
        {"IDS_ANY", "NoSuchTable", u""},                 // no file anywhere: empty text
        {"IDS_O", "OnlyOverride", u"o"},                 // a file only among the overrides
        {"IDS_OTHER", "OnlyOverride", u""},
        {"Close", nullptr, u"Close it"},                 // the default table
        {"Close", "", u"Close it"},
        {"Open", nullptr, u"Open"},
    };
    for (const Case& c : cases) EXPECT_EQ(UT_GetLocalizedString(c.key, c.table), c.expected) << c.key;
    EXPECT_EQ(UT_GetLocalizedString(UT_String(u"IDS_BOTH"), UT_String(u"DS_Strings")), u"override both");
}

TEST_F(Lookup, PackedFormGivesTheSameText) {
    // The literal carries key and table in one array, separated by a NUL, so reading it as an
    // ordinary C string would lose the table name.
    EXPECT_EQ(UT_GetLocalizedStringPacked("IDS_RENAME_IMAGE\0DS_Strings"),
              UT_GetLocalizedString("IDS_RENAME_IMAGE", "DS_Strings"));
    EXPECT_EQ(UT_GetLocalizedStringPacked("IDS_RENAME_IMAGE\0DS_Strings"), u"Rename Kestrava");
    // Nothing follows the separator, so the table name is empty and the default table is used, as
    // with nullptr above.
    EXPECT_EQ(UT_GetLocalizedStringPacked("Close\0"), u"Close it");
}

TEST_F(Lookup, MacrosAreReplacedCaseExactly) {
    // Supplies the application name and version, which together give "Test Product 9.1" for the
    // key "app".
    UT_Config::SetInstance(new TestEditionConfig);
    const std::pair<const char*, const char16_t*> cases[] = {
        {"exact", u"by Kestrava"},
        {"case", u"by %company%"},
        {"app", u"Test Product 9.1"},
        {"macro_of_app", u"%APPLICATION_NAME%"},  // macro values themselves are not expanded
        {"unknown", u"%NOPE% 100%"},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(UT_GetLocalizedString(key, "Macros"), expected) << key;
}

TEST_F(Lookup, ApplicationMacrosWithoutStrMacro) {
    // Removed before the first lookup, because a table already read would stay in memory. Without
    // it %COMPANY% stays as written, while the application macros still get their values from the
    // configuration.
    std::filesystem::remove(root.Folder().Path() / "Resources/StrMacro.strings");
    UT_Config::SetInstance(new TestEditionConfig);
    EXPECT_EQ(UT_GetLocalizedString("app", "Macros"), u"Test Product 9.1");
    EXPECT_EQ(UT_GetLocalizedString("exact", "Macros"), u"by %COMPANY%");
}

TEST_F(Lookup, TablesAreReadOncePerRun) {
    EXPECT_EQ(UT_GetLocalizedString("IDS_MAIN_ONLY", "DS_Strings"), u"main");
    // Both files change after the first lookup. The text stays "main" until the run is reset; then
    // the new override is read and wins over "changed".
    root.Write("English.lproj/DS_Strings.strings", "\"IDS_MAIN_ONLY\" = \"changed\";\n");
    root.Write("OverwrittenResources/English.lproj/DS_Strings.strings", "\"IDS_MAIN_ONLY\" = \"new override\";\n");
    EXPECT_EQ(UT_GetLocalizedString("IDS_MAIN_ONLY", "DS_Strings"), u"main");
    ResourceTestRoot::ResetRun();
    EXPECT_EQ(UT_GetLocalizedString("IDS_MAIN_ONLY", "DS_Strings"), u"new override");
}

TEST_F(Lookup, UnreadableTableIsCachedEmpty) {
    // Starts like a UTF-8 byte order mark but has X as the third byte, so the file cannot be
    // decoded. The lookup then gives the key, as for a table that exists and lacks it, and not
    // empty text.
    root.Write("English.lproj/Broken.strings", "\xEF\xBBX\"k\" = \"v\";");
    EXPECT_EQ(UT_GetLocalizedString("k", "Broken"), u"k");
}

TEST(UT_LocalizedString, LooksInTheCurrentLanguageFirst) {
    ResourceTestRoot root;
    root.AddLanguage("English.lproj", "en", "English");
    root.AddLanguage("German.lproj", "de", "Deutsch");
    root.Write("English.lproj/T.strings", "\"a\" = \"A\";\n\"b\" = \"B\";\n");
    root.Write("German.lproj/T.strings", "\"a\" = \"Ä\";\n");
    UT_ChooseStartupLanguage(UT_String(u"de"), {});
    EXPECT_EQ(UT_GetLocalizedString("a", "T"), u"Ä");
    // English.lproj does define "b", but it is not consulted while German is current.
    EXPECT_EQ(UT_GetLocalizedString("b", "T"), u"b");  // the language's table lacks it: the key
}

}  // namespace
