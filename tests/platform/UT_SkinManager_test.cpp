/*
 * Checks how skins are found on disk and how a picture name becomes a path. The tests build a
 * resource tree with a Styles folder, then ask the shared UT_SkinManager, which reads the info.xml
 * descriptions and has a current skin and language. A path lookup tries candidate folders that
 * depend on both, and falls back to the Styles folder itself. The manager is one instance for the
 * process, so it is reset before and after each test.
 */
#include "platform/UT_SkinManager.h"

#include "platform/PR_PrefsGUI.h"

#include "tests/platform/ResourceTestRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Info(const std::string& locals) {
    return "<?xml version=\"1.0\"?>\n<def-skin>" + locals + "</def-skin>\n";
}
std::string Local(const std::string& lang, const std::string& folder, const std::string& name) {
    return "<local><lang value=\"" + lang + "\"/><folder value=\"" + folder + "\"/><localized value=\"" + name +
           "\"/></local>";
}

// Three skins: "Blue.skin" (English and French sub-folders), the default "Ormidge.skin", and
// two folders that are no skins (no description, a description of the wrong kind).
class SkinManagerTest : public ::testing::Test {
protected:
    SkinManagerTest() {
        // A manager left by an earlier test would still describe that test's tree; the reset lets
        // the next Instance call read this one.
        UT_SkinManager::ResetInstance();
        m_root.Write("Styles/Blue.skin/info.xml", Info(Local("en", "english", "Blue") + Local("fr", "french", "Bleu")));
        // One-letter contents are enough, as the tests compare paths; they also serve as PNG files
        // that cannot be loaded.
        m_root.Write("Styles/Blue.skin/english/both.png", "e");
        m_root.Write("Styles/Blue.skin/both.png", "s");
        m_root.Write("Styles/Blue.skin/french/onlyFrench.png", "f");
        m_root.Write("Styles/Blue.skin/backgrounds/a.png", "b");
        m_root.Write("Styles/Ormidge.skin/info.xml", Info(Local("en", "english", "Ormidge")));
        m_root.Write("Styles/Ormidge.skin/onlyDefault.png", "o");
        // Each of the last four folders misses one condition: well-formed XML, a description file
        // at all, the def-skin root element, or a folder name ending in .skin.
        m_root.Write("Styles/Broken.skin/info.xml", "<def-skin><local>");
        m_root.Write("Styles/Plain.skin/picture.png", "p");
        m_root.Write("Styles/Wrong.skin/info.xml", "<?xml version=\"1.0\"?>\n<other-skin>" +
                                                       Local("en", "english", "Wrong") + "</other-skin>\n");
        m_root.Write("Styles/notaskin/info.xml", Info(Local("en", "english", "No")));
    }
    // This body runs before m_root is destroyed, so the manager is gone before its files are.
    ~SkinManagerTest() override { UT_SkinManager::ResetInstance(); }

    [[nodiscard]] std::u16string Styles() const { return m_root.Resources() + u"/Styles"; }

    ResourceTestRoot m_root;
};

TEST_F(SkinManagerTest, OnlyWellDescribedSkinFoldersAreInstalledAndNumberedFromOne) {
    UT_SkinManager& skins = UT_SkinManager::Instance();
    ASSERT_EQ(skins.GetSkins().size(), 2u);
    EXPECT_EQ(skins.GetSkinName(1), u"Blue.skin");
    EXPECT_EQ(skins.GetSkinName(2), u"Ormidge.skin");
    EXPECT_EQ(skins.GetSkinName(3), u"");
    EXPECT_EQ(skins.GetCurrentSkin().name, u"Blue.skin");
    EXPECT_EQ(skins.GetSkinLanguage(), u"en");
    const UT_SkinInfo& blue = skins.GetSkins().front();
    ASSERT_EQ(blue.localizedNames.size(), 2u);
    EXPECT_EQ(blue.localizedNames[1], (std::pair<UT_String, UT_String>(u"Bleu", u"fr")));
    EXPECT_EQ(blue.folders[1], (std::pair<UT_String, UT_String>(u"fr", u"french")));
}

TEST_F(SkinManagerTest, PicturesResolveThroughTheCandidatesInOrderWithForwardSlashes) {
    UT_SkinManager& skins = UT_SkinManager::Instance();
    const std::u16string blue = Styles() + u"/Blue.skin/";
    struct Case {
        std::u16string name, expected;
    };
    // A name found nowhere gives the Styles folder, not an empty string, so callers cannot detect
    // a miss by testing for emptiness. A folder name with its closing slash is resolved like a
    // picture name.
    const Case cases[] = {
        {u"both.png", blue + u"english/both.png"},           // the language's sub-folder wins
        {u"onlyDefault.png", Styles() + u"/Ormidge.skin/onlyDefault.png"},  // the default skin
        {u"onlyFrench.png", blue + u"french/onlyFrench.png"},  // another language's sub-folder
        {u"missing.png", Styles()},                            // found nowhere
        {u"", Styles()},
        {u"backgrounds/", blue + u"backgrounds/"},
    };
    for (const Case& c : cases) {
        const UT_String path = skins.GetSkinResourcePath(c.name);
        EXPECT_EQ(path, c.expected) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(path.find(u'\\'), UT_String::npos);
    }
    EXPECT_EQ(UT_GetBackgroundsFolder(), blue + u"backgrounds/");
    // The GUI preferences take their default background from the skin.
    EXPECT_EQ(PR_PrefsGUI::DefaultBackgroundImage().GetString(),
              PL_FileSpec(blue + u"backgrounds/a.png").GetString());
}

TEST_F(SkinManagerTest, LanguagesMatchExactlyAndUnknownSkinsLeaveTheCurrentOne) {
    UT_SkinManager& skins = UT_SkinManager::Instance();
    // Skin names are matched without regard to case, language codes with regard to it: EN below
    // leaves the language empty although both skins describe en.
    skins.ApplySkin(u"ormidge.SKIN", u"en");
    EXPECT_EQ(skins.GetSkinLanguage(), u"en");
    EXPECT_EQ(skins.GetCurrentSkin().name, u"Ormidge.skin");
    // Ormidge describes English only, so this answer cannot come from the current skin's own list.
    EXPECT_EQ(skins.GetLanguageCode(u"french"), u"fr");  // a sub-folder name finds its code too

    skins.ApplySkin(u"Nothing.skin", u"EN");
    EXPECT_EQ(skins.GetSkinLanguage(), u"");
    EXPECT_EQ(skins.GetCurrentSkin().name, u"Ormidge.skin");
    EXPECT_FALSE(skins.SetCurrentSkin(u"Plain.skin"));
    // The empty language stays in force when the skin changes, which the lookup of both.png below
    // relies on.
    EXPECT_TRUE(skins.SetCurrentSkin(u"Blue.skin"));
    EXPECT_EQ(skins.GetFolderForLanguage(u"FR"), u"french");
    // With no skin language, the plain skin folder comes before the language folders.
    EXPECT_EQ(skins.GetSkinResourcePath(u"both.png"), Styles() + u"/Blue.skin/both.png");
}

TEST_F(SkinManagerTest, StyleSheetPathsStartAtTheResourcesFolderAndMissingPicturesAreNull) {
    UT_SkinManager& skins = UT_SkinManager::Instance();
    const UT_String found = skins.GetSkinStyleSheetPath(u"both.png");
    // A picture that is found gives a path cut to start at Resources, while one that is not gives
    // the full Styles path.
    EXPECT_EQ(found, u"Resources/Styles/Blue.skin/english/both.png");
    EXPECT_EQ(skins.GetSkinStyleSheetPath(u"missing.png"), Styles());
    EXPECT_TRUE(skins.LoadSkinImage(u"missing.png").isNull());
    EXPECT_TRUE(skins.LoadSkinImage(u"both.png").isNull());  // no picture inside
}

TEST(SkinManager, NoSkinInstalledStillLooksInTheDefaultSkin) {
    UT_SkinManager::ResetInstance();
    {
        ResourceTestRoot root;
        // The default skin's folder is searched by its name, so it serves pictures even when no
        // description makes it an installed skin.
        root.Write("Styles/Ormidge.skin/x.png", "o");  // no description: not installed
        UT_SkinManager& skins = UT_SkinManager::Instance();
        EXPECT_TRUE(skins.GetSkins().empty());
        EXPECT_TRUE(skins.GetCurrentSkin().name.empty());
        EXPECT_EQ(skins.GetSkinResourcePath(u"x.png"), root.Resources() + u"/Styles/Ormidge.skin/x.png");
        UT_SkinInfo info;
        EXPECT_FALSE(UT_SkinManager::ReadSkinInfo(root.Resources() + u"/Styles/Ormidge.skin/info.xml", info));
    }
    UT_SkinManager::ResetInstance();
}

}  // namespace
