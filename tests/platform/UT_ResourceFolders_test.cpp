/*
 * Tests how resource names turn into paths: the current language's folder first, then the base
 * folder, then English. Each test builds a small Resources tree on disk through ResourceTestRoot
 * and asks the lookup functions for paths in it. Folder listings and the chosen language folder
 * are remembered for a run, so files and language must be in place before the first lookup, and
 * ResetRun starts a new run. Further tests cover the override folder, sorted template and add-on
 * lists, cursor ids and the shipped resources.
 */
#include "platform/UT_ResourceFolders.h"

#include "platform/UT_LanguageManager.h"
#include "platform/UT_StringsFileReader.h"
#include "tests/platform/ResourceTestRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// Resources/ with the languages English (en) and French (fr), French current.
class ResourceLookup : public ::testing::Test {
protected:
    void SetUp() override {
        root.AddLanguage("English.lproj", "en", "English");
        root.AddLanguage("French.lproj", "fr", "Francais");
        root.Write("French.lproj/both.png");
        root.Write("both.png");
        root.Write("baseonly.png");
        root.Write("English.lproj/englishonly.png");
        root.Write("French.lproj/icons/add.png");
        root.Write("icons/remove.png");
        root.Write("English.lproj/icons/help.png");
        root.Write("Mixed.png");
        // Comes after the languages are added and before any lookup, because the first resolution
        // fixes the language folder.
        UT_LanguageManager::Instance().SetCurrentLanguage(u"fr");
    }
    UT_String R(const char16_t* tail) const { return root.Resources() + tail; }

    ResourceTestRoot root;
};

TEST_F(ResourceLookup, ResolvesInLanguageThenBaseThenEnglish) {
    struct Case {
        const char16_t* relative;
        const char16_t* expected;  // below Resources; null for not found
    };
    // Each file is looked up on its own, not its folder as a whole: French has an "icons" folder,
    // yet icons/remove.png is still found in the base and icons/help.png in English.
    const Case cases[] = {
        {u"both.png", u"/French.lproj/both.png"},
        {u"baseonly.png", u"/baseonly.png"},
        {u"englishonly.png", u"/English.lproj/englishonly.png"},
        {u"icons/add.png", u"/French.lproj/icons/add.png"},
        {u"icons/remove.png", u"/icons/remove.png"},
        {u"icons/help.png", u"/English.lproj/icons/help.png"},
        {u"icons\\add.png", u"/French.lproj/icons/add.png"},  // back slashes read as "/"
        {u"mixed.png", nullptr},                              // case differs: not found
        {u"MIXED.PNG", nullptr},
        {u"missing.png", nullptr},
        {u"icons/missing.png", nullptr},
        {u"French.lproj", u"/French.lproj"},  // folders resolve as files do
        {u".", u""},                          // the base folder itself
    };
    for (const Case& c : cases) {
        // Narrowing unit by unit is enough because the names in the table are plain ASCII.
        SCOPED_TRACE(std::string(c.relative, c.relative + std::char_traits<char16_t>::length(c.relative)));
        EXPECT_EQ(UT_GetResourcePath(c.relative), c.expected ? R(c.expected) : UT_String());
    }
}

TEST_F(ResourceLookup, FileAddedAfterTheFirstListingIsFoundOnlyInTheNextRun) {
    // This failed lookup is what lists the folder; the file written next is not in that remembered
    // listing.
    EXPECT_EQ(UT_GetResourcePath(u"late.png"), UT_String());
    root.Write("late.png");
    EXPECT_EQ(UT_GetResourcePath(u"late.png"), UT_String());
    ResourceTestRoot::ResetRun();
    EXPECT_EQ(UT_GetResourcePath(u"late.png"), R(u"/late.png"));
}

TEST_F(ResourceLookup, LanguageFolderIsFixedByTheFirstResolution) {
    EXPECT_EQ(UT_GetLanguageFolderName(root.Resources()), "French.lproj");
    UT_LanguageManager::Instance().SetCurrentLanguage(u"en");
    // The change to English comes too late: the lookup above already settled on French for this
    // run.
    EXPECT_EQ(UT_GetLanguageFolderName(root.Resources()), "French.lproj");
    EXPECT_EQ(UT_GetResourcePath(u"both.png"), R(u"/French.lproj/both.png"));
}

TEST_F(ResourceLookup, OverrideFolderResolvesUnderItsOwnBase) {
    root.Write("OverwrittenResources/English.lproj/Table.strings");
    // The override tree has no French folder, so its own English one answers. The search does not
    // go on into the ordinary Resources, which is why both.png is not found below.
    EXPECT_EQ(UT_GetOverwrittenResourcePath(u"Table.strings"),
              R(u"/OverwrittenResources/English.lproj/Table.strings"));
    EXPECT_EQ(UT_GetOverwrittenResourcePath(u"both.png"), UT_String());
}

TEST(UT_ResourceFolders, WithoutLanguagesLooksInTheBaseAndEnglish) {
    ResourceTestRoot root;
    root.Write("English.lproj/only.txt");  // no localeInfo.xml: not a language
    root.Write("plain.txt");
    EXPECT_EQ(UT_GetResourcePath(u"plain.txt"), root.Resources() + u"/plain.txt");
    // English.lproj serves as the last resort by its folder name, even when it does not count as a
    // language.
    EXPECT_EQ(UT_GetResourcePath(u"only.txt"), root.Resources() + u"/English.lproj/only.txt");
    EXPECT_EQ(UT_GetLanguageFolderName(root.Resources()), "");
}

TEST(UT_ResourceFolders, FolderTextsAreBuiltFromTheProgramFolder) {
    ResourceTestRoot root;
    const UT_String app = root.Folder().Path().u16string();
    EXPECT_EQ(UT_GetResourcesFolder(), app + u"/Resources");
    EXPECT_EQ(UT_GetOverwrittenResourcesFolder(), app + u"/Resources/OverwrittenResources");
    // The Styles and Tutorials texts end in a slash and the two Resources texts do not, so callers
    // append names differently. Tutorials lies beside Resources, not in it.
    EXPECT_EQ(UT_GetStylesFolder(), app + u"/Resources/Styles/");
    EXPECT_EQ(UT_GetTutorialsFolder(), app + u"/Tutorials/");
}

TEST(UT_ResourceFolders, HiddenNamesAreNotListed) {
    ResourceTestRoot root;
    root.Write(".hidden");
    // "." stands for the base folder itself. The file exists on disk, so false can only come from
    // leaving out hidden names.
    EXPECT_FALSE(UT_FolderHasEntry(root.Resources(), u".", u".hidden"));
    EXPECT_FALSE(UT_FolderHasEntry(root.Resources(), u"NoSuchFolder", u"x"));
}

TEST(UT_ResourceFolders, TemplateCataloguesAreOrderedByTheirFolderName) {
    ResourceTestRoot root;
    root.Write("Templates/b-set/one.kxc");
    root.Write("Templates/b-set/ignored.txt");
    root.Write("Templates/A-set/Two.kxc");
    root.Write("Templates/A-set/three.kxc");
    root.Write("LocalizedTemplates/a-set/four.kxc");
    const UT_String r = root.Resources();
    // Folders of both template roots are sorted together, then the files in each. Plain code order
    // would put "Two" before "three", since "T" is lower than "t"; ignoring case, "h" comes before
    // "w". ignored.txt is left out for its extension.
    const std::vector<UT_String> expected = {
        r + u"/Templates/A-set/three.kxc", r + u"/Templates/A-set/Two.kxc",  // name order ignoring case
        r + u"/LocalizedTemplates/a-set/four.kxc",                           // "A-set" < "a-set" < "b-set"
        r + u"/Templates/b-set/one.kxc",
    };
    EXPECT_EQ(UT_GetTemplateCatalogFiles(), expected);
}

TEST(UT_ResourceFolders, AddOnsAreTheXmlFilesInNameOrder) {
    ResourceTestRoot root;
    root.Write("add-ons/b.xml");
    root.Write("add-ons/A.xml");
    root.Write("add-ons/notes.txt");
    // This makes a folder whose name ends in ".xml"; it must not be listed, as only files count.
    root.Write("add-ons/folder.xml/inner");
    const UT_String r = root.Resources();
    EXPECT_EQ(UT_GetAddOnFiles(), (std::vector<UT_String>{r + u"/add-ons/A.xml", r + u"/add-ons/b.xml"}));
    // Without any template folder the list is empty, not an error.
    EXPECT_TRUE(UT_GetTemplateCatalogFiles().empty());
}

TEST(UT_ResourceFolders, DirectionCursorIds) {
    // Whole turns drop out: 382.5 is 360 + 22.5 and gives 52 like 22.5, and -735 is two turns
    // below -15 and gives 58 like it.
    const std::pair<double, int> cases[] = {
        {0, 51},    {11.2, 51}, {-11.2, 51}, {22.5, 52}, {90, 57},    {105, 62},  {180, 51},
        {175, 58},  {-15, 58},  {360, 51},   {382.5, 52}, {-720.0 - 15, 58},
    };
    for (const auto& [angle, id] : cases) EXPECT_EQ(UT_GetDirectionCursorId(angle), id) << angle;
    // Converting a double that is too large, infinite or NaN to an integer is undefined in C++, so
    // such angles need handling first. No particular id is required, only one from 51 to 62.
    for (const double odd : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        const int id = UT_GetDirectionCursorId(odd);
        EXPECT_TRUE(id >= 51 && id <= 62) << odd;
    }
}

// The program's own "Resources" (linked beside the test programs by the build): English is
// installed and every shipped table reads to its end.
TEST(UT_ResourceFolders, ShippedResourcesLieBesideTheProgram) {
    // Clears what earlier tests left remembered, so that the answers below come from the real
    // folder.
    ResourceTestRoot::ResetRun();
    UT_SetApplicationFolder(UT_String());
    const UT_String resources = UT_GetResourcesFolder();
    // Stops the test here if the folder is missing; the recursive iterator further down would
    // throw on it.
    ASSERT_TRUE(std::filesystem::is_directory(std::filesystem::path(std::u16string(resources)))) << "no Resources beside the program";
    EXPECT_EQ(UT_LanguageManager::Instance().GetIndex(u"en"), 0);
    EXPECT_EQ(UT_LanguageManager::Instance().GetLocalizedName(u"English.lproj"), u"English");
    EXPECT_EQ(UT_GetResourcePath(u"StrMacro.strings"), resources + u"/StrMacro.strings");

    // A line that opens an entry: optional blanks, a quoted key, optional blanks, "=".
    const auto startsEntry = [](const std::string& line) {
        // For the line "key" = "text"; open is 0, close is 4 and next is 6, where "=" stands, so
        // it counts. A line whose first non-blank is not a quote, such as a comment, does not.
        const std::size_t open = line.find_first_not_of(" \t");
        if (open == std::string::npos || line[open] != '"') return false;
        const std::size_t close = line.find('"', open + 1);
        if (close == std::string::npos) return false;
        const std::size_t next = line.find_first_not_of(" \t", close + 1);
        return next != std::string::npos && line[next] == '=';
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(std::u16string(resources)))) {
        if (entry.path().extension() != ".strings") continue;
        std::ifstream in(entry.path());
        std::size_t expected = 0;
        for (std::string line; std::getline(in, line);) expected += startsEntry(line) ? 1 : 0;
        UT_StringTable table;
        UT_ReadStringsFile(entry.path().u16string(), table);
        // A reader that stopped early would leave the table smaller than the count taken from the
        // raw lines.
        EXPECT_EQ(table.size(), expected) << entry.path();
    }
    // Later tests must not inherit the listings and languages of the shipped folder.
    ResourceTestRoot::ResetRun();
}

}  // namespace
