/*
 * Checks the preferences of the user interface: themes, icon size, background picture, layout and
 * favourite projects. Each test runs in its own world with a private store and program folder,
 * where it first creates the resource files or store entries it needs. It then calls Load or a
 * setter on the singleton, and looks at the getters or, after Save, at the "General" and "Favorite
 * Prj List" groups of the store.
 */
#include "platform/PR_PrefsGUI.h"
#include "tests/platform/PrefsTestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class PR_PrefsGUITest : public ::testing::Test {
protected:
    // The world is a member and so already exists here: store and configuration are in place
    // before the program folder is switched and the old singleton dropped.
    PR_PrefsGUITest() {
        m_world.UseOwnProgramFolder();
        PR_PrefsGUI::ResetInstance();
    }
    // Runs before m_world is destroyed, so the singleton goes while its configuration and folders
    // are still there.
    ~PR_PrefsGUITest() override { PR_PrefsGUI::ResetInstance(); }

    // Two theme folders, plus a dotted folder that must not be listed. Blue.qss lies beside the
    // folders, where GetStyleSheetPath points for the theme "Blue".
    void MakeStyles() const {
        m_world.WriteResource("Styles/Blue/styles.xml");
        m_world.WriteResource("Styles/Amber/styles.xml");
        m_world.WriteResource("Styles/.svn/entries");
        m_world.WriteResource("Styles/Blue.qss");  // a plain file is no theme
    }

    PrefsTestWorld m_world;
};

TEST_F(PR_PrefsGUITest, ThemesAreTheBuiltInOneAndTheStyleFoldersNotStartingWithADot) {
    MakeStyles();
    // The built-in theme comes first and the folders follow by name: Amber precedes Blue although
    // it was created later.
    const std::vector<UT_String> expected{u"qstyle", u"Amber", u"Blue"};
    EXPECT_EQ(PR_PrefsGUI::Instance().GetThemes(), expected);
    const std::vector<UT_String> sizes{u"24", u"32", u"48"};
    EXPECT_EQ(PR_PrefsGUI::Instance().GetIconSizes(), sizes);
}

TEST_F(PR_PrefsGUITest, WithoutAStylesFolderOnlyTheBuiltInThemeIsListed) {
    EXPECT_EQ(PR_PrefsGUI::Instance().GetThemes(), std::vector<UT_String>{u"qstyle"});
}

TEST_F(PR_PrefsGUITest, IconFolderAndStyleSheetOfATheme) {
    MakeStyles();
    PR_PrefsGUI& gui = PR_PrefsGUI::Instance();
    const UT_String styles = PrefsTestWorld::Text(m_world.Path() / "program/Resources/Styles/");
    EXPECT_EQ(gui.GetIconFolder(), u"");  // "qstyle"
    gui.SetTheme(u"Blue");
    EXPECT_EQ(gui.GetIconFolder(), u"/Themes/Blue/");
    EXPECT_EQ(gui.GetStyleSheetPath(), styles + u"Blue.qss");
    // There is no folder for this theme, so the icon folder is empty as for the built-in one. The
    // style sheet path is still composed from the name, without regard to whether the file exists.
    gui.SetTheme(u"Gone");
    EXPECT_EQ(gui.GetIconFolder(), u"");
    EXPECT_EQ(gui.GetStyleSheetPath(), styles + u"Gone.qss");
}

TEST_F(PR_PrefsGUITest, FirstRunTakesTheFirstBackgroundPictureAndTheDefaults) {
    // b.png is written before a.png, so the expected a.png shows that the choice goes by name. The
    // text file is there to be passed over.
    m_world.WriteResource("English.lproj/backgrounds/b.png");
    m_world.WriteResource("English.lproj/backgrounds/a.png");
    m_world.WriteResource("English.lproj/backgrounds/notes.txt");
    PR_PrefsGUI& gui = PR_PrefsGUI::Instance();
    gui.Load();
    EXPECT_EQ(gui.GetTheme(), u"qstyle");
    EXPECT_EQ(gui.GetIconSize(), 48);
    EXPECT_EQ(gui.GetBackgroundImage().GetFileName(true), u"a.png");
    EXPECT_TRUE(gui.GetUseBackgroundImage());  // configuration flag 26
    EXPECT_EQ(gui.GetBackgroundColor(), (CM_ColorRGBA{255, 255, 255, 255}));
    EXPECT_TRUE(gui.GetAdvancedOptionsEnabled());
    EXPECT_TRUE(gui.GetFavoriteProjects().empty());
}

TEST_F(PR_PrefsGUITest, WithoutBackgroundPicturesTheDefaultIsInvalidAndUnused) {
    PR_PrefsGUI& gui = PR_PrefsGUI::Instance();
    gui.Load();
    // Flag 26 asks for a background picture, but with none to be found the path is a placeholder
    // and the use is switched off.
    EXPECT_EQ(gui.GetBackgroundImage().GetFileName(true), u"invalid");
    EXPECT_FALSE(gui.GetUseBackgroundImage());
}

TEST_F(PR_PrefsGUITest, AVanishedBackgroundPictureIsNotUsedAndSavedAsNotUsed) {
    const std::filesystem::path picture = m_world.WriteFile("sky.png");
    ASSERT_TRUE(PR_Preferences::WritePathString(u"General", u"appBGImage", PL_FileSpec(PrefsTestWorld::Text(picture))));
    ASSERT_TRUE(PR_Preferences::WriteInt(u"General", u"useAppBGImage", 1));
    // Removed after its path was stored and before Load, so the store still asks for a picture
    // that is gone.
    std::filesystem::remove(picture);
    PR_PrefsGUI& gui = PR_PrefsGUI::Instance();
    gui.Load();
    EXPECT_FALSE(gui.GetUseBackgroundImage());
    gui.Save();
    // The stored 1 has been overwritten with 0. The fallback -1 would show an entry that is
    // missing.
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"useAppBGImage", -1), 0);
}

TEST_F(PR_PrefsGUITest, StoredValuesAreReadAndWrittenBack) {
    const std::filesystem::path picture = m_world.WriteFile("sky.png");
    ASSERT_TRUE(PR_Preferences::WritePathString(u"General", u"appBGImage", PL_FileSpec(PrefsTestWorld::Text(picture))));
    ASSERT_TRUE(PR_Preferences::WriteInt(u"General", u"useAppBGImage", 2));  // only 1 is true
    ASSERT_TRUE(PR_Preferences::WriteInt(u"General", u"appBGColor", 1 + 256 * 2 + 65536 * 3));
    ASSERT_TRUE(PR_Preferences::WriteInt(u"General", u"advancedOptionsEnabled", 2));  // not 0 is true
    ASSERT_TRUE(PR_Preferences::WriteString(u"General", u"theme", u"Blue"));
    ASSERT_TRUE(PR_Preferences::WriteInt(u"General", u"LayoutMode", 7));
    PR_PrefsGUI& gui = PR_PrefsGUI::Instance();
    gui.Load();
    EXPECT_EQ(gui.GetBackgroundImage().GetString(), PrefsTestWorld::Text(picture));
    // The picture exists in this test, so the stored 2 is the sole reason for false.
    EXPECT_FALSE(gui.GetUseBackgroundImage());
    EXPECT_EQ(gui.GetBackgroundColor(), (CM_ColorRGBA{1, 2, 3, 255}));
    EXPECT_TRUE(gui.GetAdvancedOptionsEnabled());
    EXPECT_EQ(gui.GetTheme(), u"Blue");
    EXPECT_EQ(gui.GetLayoutMode(), 7);

    gui.SetIconSize(32);
    gui.SetStartingLayout(2);
    gui.Save();
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"iconSize", -1), 32);
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"StartingLayout", -1), 2);
    // The 2 was read as true and is written back as 1.
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"advancedOptionsEnabled", -1), 1);
    EXPECT_EQ(PR_Preferences::ReadInt(u"General", u"appBGColor", -1), 1 + 256 * 2 + 65536 * 3);
}

TEST_F(PR_PrefsGUITest, FavouritesAreSavedWithoutGapsAndLoadedUpToTheFirstGap) {
    PR_PrefsGUI& gui = PR_PrefsGUI::Instance();
    // Left over from a longer list. Save has to remove it, or a later list could run into it.
    ASSERT_TRUE(PR_Preferences::WriteString(u"Favorite Prj List", u"File5", u"/old/stale.zvp"));
    // The empty middle name is dropped and the next one moves up, so c.zvp is saved as File1 and
    // not as File2.
    gui.SetFavoriteProjects({u"/p/a.zvp", u"", u"/p/c.zvp"});
    gui.Save();
    EXPECT_EQ(PR_Preferences::ReadString(u"Favorite Prj List", u"File0", u"-"), u"/p/a.zvp");
    EXPECT_EQ(PR_Preferences::ReadString(u"Favorite Prj List", u"File1", u"-"), u"/p/c.zvp");
    EXPECT_EQ(PR_Preferences::ReadString(u"Favorite Prj List", u"File2", u"-"), u"-");
    EXPECT_EQ(PR_Preferences::ReadString(u"Favorite Prj List", u"File5", u"-"), u"-");

    // File2 is missing, so loading ends after File1 and never reaches this entry.
    ASSERT_TRUE(PR_Preferences::WriteString(u"Favorite Prj List", u"File3", u"/p/d.zvp"));
    gui.Load();
    const std::vector<UT_String> expected{u"/p/a.zvp", u"/p/c.zvp"};
    EXPECT_EQ(gui.GetFavoriteProjects(), expected);
}

}  // namespace
