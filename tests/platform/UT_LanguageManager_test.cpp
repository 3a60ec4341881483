/*
 * Builds small resource trees on disk and checks which folders count as languages, how they are
 * ordered and numbered, which one is current after startup and how names are looked up. The
 * fixture writes three language folders and several decoys before each of its tests; the tests
 * then query the shared Instance(). The startup table calls ResetRun() before each row so that a
 * row does not inherit the choice of the row before. ReadLocaleInfo() is also tested by itself on
 * single XML documents.
 */
#include "platform/UT_LanguageManager.h"

#include "tests/platform/ResourceTestRoot.h"

#include <gtest/gtest.h>

namespace {

std::vector<UT_String> folderNames(const std::vector<UT_LanguageInfo>& languages) {
    std::vector<UT_String> names;
    for (const auto& l : languages) names.push_back(l.folderName);
    return names;
}

// A.lproj (en), b.lproj (de), C.lproj (fr), and between them folders that are not languages.
class Languages : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders are created as C, A, b, so creation order cannot pass for sorted order. The
        // lower-case b matters as well: a case-sensitive sort would put it after C.lproj.
        root.AddLanguage("C.lproj", "fr", "Francais");
        root.AddLanguage("A.lproj", "en", "English");
        root.AddLanguage("b.lproj", "de", "Deutsch");
        // Ignoring case, B2.lproj and Bad.lproj sort between b.lproj and C.lproj, so counting
        // either of them would push C.lproj from index 2 to 3.
        root.Write("B2.lproj/readme.txt");                                  // no localeInfo.xml
        root.Write("Bad.lproj/localeInfo.xml", "<locale-def><shortName");  // not well-formed
        // Well-formed, but its root element is locale instead of locale-def.
        root.Write("Other.lproj/localeInfo.xml", "<locale><shortName value=\"xx\"/></locale>");
        // The document has the accepted root element; the folder name lacks the .lproj ending.
        root.Write("NotALanguage/localeInfo.xml", "<locale-def/>");
    }
    ResourceTestRoot root;
};

TEST_F(Languages, FoldersGetConsecutiveIndexesInNameOrderIgnoringCase) {
    const auto languages = UT_LanguageManager::Instance().GetLanguages();
    // ASSERT stops the test on a mismatch, because the lines below index three elements.
    ASSERT_EQ(folderNames(languages), (std::vector<UT_String>{u"A.lproj", u"b.lproj", u"C.lproj"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(languages[i].index, i);
    EXPECT_EQ(languages[1].shortName, u"de");
    EXPECT_EQ(languages[1].localizedName, u"Deutsch");
    // No startup choice was made here, so the first language in order is the current one.
    EXPECT_EQ(UT_LanguageManager::Instance().GetCurrentLanguage(), languages[0]);
}

TEST_F(Languages, StartupChoosesThePreferenceThenTheLastArgument) {
    struct Case {
        std::optional<UT_String> preference;
        std::vector<UT_String> arguments;
        const char16_t* expectedShortName;
    };
    const Case cases[] = {
        {std::nullopt, {}, u"en"},                                 // absent preference reads "en"
        {UT_String(u"FR"), {}, u"fr"},                              // short names ignore case
        {UT_String(u"EN"), {}, u"en"},
        {UT_String(u"fr"), {u"-lde"}, u"de"},                       // an argument overrides
        {UT_String(u"en"), {u"-lde", u"file.zvp", u"-lfr"}, u"fr"},  // the last one wins
        {UT_String(u"fr"), {u"-lxx"}, u"fr"},                       // unknown names change nothing
        {UT_String(u"xx"), {}, u"en"},                              // the first language stays
        {UT_String(u"fr"), {u"-l"}, u"fr"},
    };
    for (const Case& c : cases) {
        // The row with "xx" expects "en" directly after a row that ended at "fr", which only works
        // when each row starts from a fresh run.
        ResourceTestRoot::ResetRun();
        UT_ChooseStartupLanguage(c.preference, c.arguments);
        EXPECT_EQ(UT_LanguageManager::Instance().GetCurrentLanguage().shortName, c.expectedShortName);
    }
}

TEST_F(Languages, QueriesFindLanguagesByAnyOfTheirNames) {
    const UT_LanguageManager& m = UT_LanguageManager::Instance();
    // One lookup accepts the folder name, the short name or the localised name, in each case
    // ignoring case.
    EXPECT_EQ(m.GetIndex(u"c.LPROJ"), 2);
    EXPECT_EQ(m.GetIndex(u"DE"), 1);
    EXPECT_EQ(m.GetIndex(u"francais"), 2);
    // An unknown name also gives 0, the index of A.lproj, so a result of 0 alone does not prove a
    // match.
    EXPECT_EQ(m.GetIndex(u"nowhere"), 0);
    EXPECT_EQ(m.GetShortNameOfIndex(2), u"fr");
    // Index 3 is one past the last language and gives an empty name.
    EXPECT_EQ(m.GetShortNameOfIndex(3), u"");
    EXPECT_EQ(m.GetLocalizedName(u"b.lproj"), u"Deutsch");
    EXPECT_EQ(m.GetLocalizedName(u"Deutsch"), u"");  // not by its localised name
}

TEST(UT_LanguageManager, LocaleInfoReadsNamesAndRefusesOtherDocuments) {
    TestFolder folder;
    struct Case {
        const char* xml;
        bool ok;
        const char16_t* localized;
        const char16_t* shortName;
    };
    const Case cases[] = {
        {"<locale-def><localizedName value=\"One\"/><shortName value=\"o\"/></locale-def>", true, u"One", u"o"},
        {"<locale-def/>", true, u"", u""},
        {"<locale-def><shortName value=\"a\"/><shortName value=\"b\"/><x/>text<!-- c --></locale-def>", true, u"",
         u"b"},
        {"<locale-def><shortName/></locale-def>", true, u"", u""},
        {"<other/>", false, u"", u""},
        {"<locale-def>", false, u"", u""},
        {"", false, u"", u""},
    };
    for (const Case& c : cases) {
        const auto path = folder.WriteFile("localeInfo.xml", c.xml);
        // A fresh object for each row, so the empty names expected after a refusal cannot be
        // hidden by values from the row before. The repeated shortName row shows that the last one
        // wins.
        UT_LanguageInfo info;
        EXPECT_EQ(UT_LanguageManager::ReadLocaleInfo(path.u16string(), info), c.ok) << c.xml;
        EXPECT_EQ(info.localizedName, c.localized) << c.xml;
        EXPECT_EQ(info.shortName, c.shortName) << c.xml;
    }
    UT_LanguageInfo info;
    EXPECT_FALSE(UT_LanguageManager::ReadLocaleInfo((folder.Path() / "missing.xml").u16string(), info));
}

TEST(UT_LanguageManager, NoLanguageFolderLeavesEverythingEmpty) {
    // A local root instead of the fixture, which would have added its three languages.
    ResourceTestRoot root;
    root.Write("plain.txt");
    UT_LanguageManager& m = UT_LanguageManager::Instance();
    EXPECT_TRUE(m.GetLanguages().empty());
    UT_ChooseStartupLanguage(UT_String(u"en"), {u"-lfr"});
    // With no language to choose, the preference and the argument have no effect and the current
    // language equals a default-constructed one.
    EXPECT_EQ(m.GetCurrentLanguage(), UT_LanguageInfo());
    EXPECT_EQ(m.GetIndex(u"en"), 0);
    EXPECT_EQ(m.GetLocalizedName(u"en"), u"");
}

}  // namespace
