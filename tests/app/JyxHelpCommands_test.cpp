/*
 * Checks the help commands by the URLs they hand to the opener and by the state of their menu
 * items. Local pages are looked up in the folder of the current language and in the English one,
 * while the tour and the help page come from the program folder. The tests switch the language,
 * the resources or the program folder, run a command and compare the recorded URLs. The last test
 * covers the introduction switch, which two menu items show in opposite ways, and the library
 * organizer's enabling at each user level.
 */
#include "app/JyxHelpCommands.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/JyxMainWindow.h"
#include "timeline/TL_StrivelTimeline.h"
#include "app/Jyx_RecentFileList.h"
#include "app/WqApplication.h"
#include "app/JyxArtLibraryCommands.h"

#include "tests/app/AppProjectLevelsFixture.h"
#include "tests/app/AppWiringFixture.h"
#include "tests/platform/ResourceTestRoot.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/FUI_FontTabDlg.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_MenuHandlers.h"
#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_PopupMenu.h"
#include "render/views/CCanvasView.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/CameraListWidget.h"
#include "render/views/JyxAppServices.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ShellOpen.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtGui/QWindowStateChangeEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QWhatsThis>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Resources with English and French, French current; the desktop's opener records the URLs.
class LocalPages : public ::testing::Test {
protected:
    void SetUp() override {
        root.AddLanguage("English.lproj", "en", "English");
        root.AddLanguage("French.lproj", "fr", "Francais");
        UT_LanguageManager::Instance().SetCurrentLanguage(u"fr");
        UT_SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { UT_SetUrlOpener({}); }
    // Builds the expected URL from the same Resources folder the pages are written to. The
    // relative part starts with a slash.
    [[nodiscard]] QUrl File(const char* relative) const {
        return QUrl::fromLocalFile(QString::fromStdU16String(root.Resources()) + QLatin1String(relative));
    }

    ResourceTestRoot root;
    std::vector<QUrl> opened;
};

// Each case writes at most one page. With French current, an English page alone is opened, a
// French page alone is opened, and with neither nothing is opened.
TEST_F(LocalPages, ThePageOfTheLanguageComesFirstThenTheEnglishOne) {
    const struct {
        const char* written;  // below Resources, null for none
        const char* expected;  // the opened file, null for nothing opened
    } cases[] = {
        {"/English.lproj/MoreClipArt/more_clips.html", "/English.lproj/MoreClipArt/more_clips.html"},
        {"/French.lproj/MoreClipArt/more_clips.html", "/French.lproj/MoreClipArt/more_clips.html"},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Both folders are cleared first, so a page written for an earlier case cannot answer for
        // this one.
        std::filesystem::remove_all(root.Folder().Path() / "Resources/English.lproj/MoreClipArt");
        std::filesystem::remove_all(root.Folder().Path() / "Resources/French.lproj/MoreClipArt");
        if (c.written != nullptr) root.Folder().WriteFile(std::string("Resources") + c.written, "<html/>");
        ResourceTestRoot::ResetRun();
        // French is chosen again after the reset, so that every case starts from the same
        // language.
        UT_LanguageManager::Instance().SetCurrentLanguage(u"fr");
        opened.clear();
        JyxHelpCommands::OpenLocalPage(u"MoreClipArt/more_clips.html");
        if (c.expected == nullptr) {
            EXPECT_TRUE(opened.empty());
        } else {
            // Stops here when the count is wrong, since the next line reads the first entry.
            ASSERT_EQ(opened.size(), 1u) << c.expected;
            EXPECT_EQ(opened[0], File(c.expected));
        }
    }
}

TEST_F(Wiring, TheHelpCommandsOpenTheirPagesThroughTheOpener) {
    RecordOpenings();
    application->OnTroubleShootingHelp();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(UT_QStringFromWString(UT_GetLocalizedString("IDS_WEB_SUPPORT_URL"))));

    // The tour opens only a help page that can be read.
    const UT_String programFolder = UT_GetApplicationFolder();
    const TestFolder without;
    // This folder is empty, so there is no help page and the tour must open nothing.
    UT_SetApplicationFolder(without.Path().u16string());
    opened.clear();
    application->OnHelpTakeATour();
    EXPECT_TRUE(opened.empty());
    const TestFolder with;
    (void)with.WriteFile("Resources/help/full/help.html", "<html/>");
    UT_SetApplicationFolder(with.Path().u16string());
    // Both commands run with the page in place, and both must open the same file.
    application->OnHelpTakeATour();
    application->OnHelp();
    // Put back before the checks: an ASSERT that fails below leaves the test at once and would
    // otherwise leave the temporary folder set.
    UT_SetApplicationFolder(programFolder);
    ASSERT_EQ(opened.size(), 2u);
    // The configured text is compared with the end of the path only, because the front part is the
    // temporary folder.
    const QString expected = UT_QStringFromWString(UT_Config::Instance()->GetString(22));
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(expected));
    EXPECT_EQ(opened[1], opened[0]);
}

TEST_F(ProjectLevels, TheIntroductionTogglesAndTheLibraryCommands) {
    // The class is deduced from the member pointer, so one helper serves the handlers of different
    // command classes. Each call starts with a fresh GUT_CmdUI, so no state carries over from an
    // earlier update.
    const auto fill = []<class Target>(void (Target::*enabler)(GUT_CmdUI*) const) {
        GUT_CmdUI ui;
        (CommandTargetOf<Target>().*enabler)(&ui);
        return ui;
    };
    PR_Preferences::Instance().SetShowIntroductionDlg(true);
    // Both commands flip the same preference, whatever their names say. Starting from true, the
    // three calls give false, true and false, so the second handler is tried in both directions.
    for (auto toggle : {&JyxHelpCommands::OnToggleShowIntroductionDlg, &JyxHelpCommands::OnToggleDontShowIntroductionDlg,
                        &JyxHelpCommands::OnToggleDontShowIntroductionDlg}) {
        // Read before the toggle: the menu marks must match this value and the preference must be
        // its opposite afterwards.
        const bool shown = PR_Preferences::Instance().GetShowIntroductionDlg();
        const GUT_CmdUI show = fill(&JyxHelpCommands::OnUpdateToggleShowIntroductionDlg);
        const GUT_CmdUI dontShow = fill(&JyxHelpCommands::OnUpdateToggleDontShowIntroductionDlg);
        EXPECT_TRUE(show.enabled && dontShow.enabled);
        EXPECT_EQ(show.check, shown);
        EXPECT_EQ(show.menuCheck, shown);
        EXPECT_EQ(dontShow.check, !shown);
        EXPECT_EQ(dontShow.menuCheck, !shown);
        (application->GetHelpCommands().*toggle)();
        EXPECT_EQ(PR_Preferences::Instance().GetShowIntroductionDlg(), !shown);
    }
    // Indexed by user level: the organizer is enabled at levels 0 and 3 and disabled at 1 and 2.
    const bool organizer[] = {true, false, false, true};
    for (int level = 0; level < 4; ++level) {
        application->SetUserLevel(level);
        const GUT_CmdUI ui = fill(&JyxArtLibraryCommands::OnUpdateOpenLibraryOrganizer);
        EXPECT_EQ(ui.enabled, organizer[level]) << level;
        EXPECT_FALSE(ui.check || ui.menuCheck);
    }
    application->GetHelpCommands().OnReloadJyxTemplates();  // no template browser: nothing changes
    EXPECT_NE(application->GetDocument(), nullptr);
}

}  // namespace
