/*
 * Drives a running application through level changes, new, close and reload commands, menu
 * building, panel placement and appearance settings, and checks the state each one leaves behind.
 * A new document is made from the event loop, not inside the command, so the tests issue a
 * command, check what holds at once and then poll with RunUntil until the document or the menu bar
 * has arrived. Save questions go to an Answerer, which is in force while a UT_MessageHandlerScope
 * holds it. Several tests end by setting the user level to 2, because others read that level
 * without setting it first.
 */
#include "app/JyxApplication.h"
#include "app/Jyx_RecentFileList.h"
#include "app/CViewHolder.h"
#include "app/WqApplication.h"
#include "tests/app/AppTestSupport.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_Config.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "gui/GUT_MenuHandlers.h"
#include "gui/FUI_FontTabDlg.h"
#include "app/JyxWorkspacePanels.h"
#include "platform/PL_FileSpec.h"
#include "gui/command/GUT_PopupMenu.h"
#include "gui/UI_OKCancelButtons.h"
#include "tests/support/TestFolder.h"
#include "render/views/CScrollDrawView.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"
#include "tests/support/MessageRecorder.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kDiscard = 2;  // the save question's answer that keeps the changes unsaved

// Polls while the event loop keeps running, so posted work can make the condition true. After 5000
// ms it gives up and returns false, which is why callers wrap it in ASSERT_TRUE before they use
// the awaited document.
bool RunUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

QStringList Titles(const QMenuBar* bar) {
    QStringList titles;
    for (const QAction* entry : bar->actions()) titles << entry->text();
    return titles;
}

// Counts the save questions and answers each with a fixed reply.
struct Answerer : MessageRecorder {
    explicit Answerer(int answer) : answer(answer) {}
    // Replies without opening a dialog, so a command that asks is never left waiting for a user.
    // The counter lets a test tell one question from two, or prove that none came.
    int AskSaveChanges(QWidget* /*parent*/, const UT_String& /*name*/, const UT_String& /*further*/) override {
        ++asked;
        return answer;
    }
    int answer;
    int asked = 0;
};

class ProjectLevels : public AppProjectTest {
protected:
    // Leaves the application at the given level, so a caller that needs another level must set it
    // afterwards. The flag starts as false, so a true result can only come from the update
    // handler.
    [[nodiscard]] bool Enabled(int level) {
        application->SetUserLevel(level);
        GUT_CmdUI ui;
        ui.Enable(false);
        application->OnUpdateGoToNextLevel(&ui);
        return ui.enabled;
    }
    // The search goes through the whole widget tree below the central widget, so hosts nested in
    // frames count too, while a host placed outside the central widget does not.
    [[nodiscard]] int HostCount() const {
        return static_cast<int>(application->GetMainWindow()->centralWidget()->findChildren<CScrollDrawView*>().size());
    }
};

}  // namespace

TEST_F(ProjectLevels, EachLevelReopensTheProjectInItsLayoutWithItsUnsavedChanges) {
    EXPECT_TRUE(Enabled(0));
    EXPECT_TRUE(Enabled(1));
    EXPECT_TRUE(Enabled(2));
    EXPECT_FALSE(Enabled(3));

    // The checks above left the level at 3, so the climb starts again from 1.
    application->SetUserLevel(1);
    application->GetDocument()->GetAnimationSet()->SetModified(true);
    Answerer discard(kDiscard);
    const UT_MessageHandlerScope scope(&discard);
    // The comma expression rebuilds the bar before its titles are read; both belong to level 1 and
    // serve as the measure for level 3 below.
    const QStringList levelOne = (application->BuildMenuBar(), Titles(application->GetMainWindow()->menuBar()));
    // Each value is the level expected after the step: the first pass goes from 1 to 2, the second
    // from 2 to 3. The changes marked before the loop have to survive both passes.
    for (const int level : {2, 3}) {
        const JyxDocument* before = application->GetDocument();
        application->OnGoToNextLevel();
        // The document goes at once; its project comes back from the event loop.
        EXPECT_EQ(application->GetDocument(), nullptr) << level;
        EXPECT_EQ(application->GetMainWindow()->windowTitle(), UT_QStringFromWString(UT_Config::Instance()->GetString(9)))
            << level;
        ASSERT_TRUE(RunUntil([&] { return application->GetDocument() != nullptr; })) << level;
        // The old document is gone by now, so its pointer serves only as an address to compare and
        // must not be dereferenced.
        EXPECT_NE(application->GetDocument(), before);
        EXPECT_EQ(application->GetUserLevel(), level);
        // The answer was to discard, yet the reopened project still counts as modified: a change
        // of level carries the unsaved work over instead of dropping it.
        EXPECT_TRUE(application->GetDocument()->GetAnimationSet()->IsModified()) << level;
        EXPECT_EQ(HostCount(), 2) << level;
    }
    // One question for each of the two steps; a reload that asked a second time would raise the
    // count to 3 or 4.
    EXPECT_EQ(discard.asked, 2);
    // The third level's bar has more than the first's; its order is the fixed one.
    const QStringList levelThree = Titles(application->GetMainWindow()->menuBar());
    EXPECT_GT(levelThree.size(), levelOne.size());
    EXPECT_EQ(levelThree.front(), QStringLiteral("File"));
    EXPECT_EQ(levelThree.back(), QStringLiteral("Help"));
    // At the last level the question comes, the level stays.
    const JyxDocument* last = application->GetDocument();
    // The command still asks at level 3, which takes the count from 2 to 3, but it must neither
    // close the document nor raise the level.
    application->OnGoToNextLevel();
    EXPECT_EQ(discard.asked, 3);
    EXPECT_EQ(application->GetDocument(), last);
    EXPECT_EQ(application->GetUserLevel(), 3);
    // At level 0 with a project the third level's bar shows.
    application->SetUserLevel(0);
    application->BuildMenuBar();
    EXPECT_EQ(Titles(application->GetMainWindow()->menuBar()), levelThree);
    application->SetUserLevel(2);
    // The recorder collected no message text during any of the steps above, so the save questions
    // were the only thing put to the user.
    EXPECT_TRUE(discard.texts.empty());
}

TEST_F(ProjectLevels, TheIntroductionTogglesAndTheLibraryCommands) {
    // Takes the update handler as a member pointer and hands it a fresh GUT_CmdUI on every call,
    // so no check mark or enabled flag is carried over from an earlier query.
    const auto fill = [&](void (JyxApplication::*enabler)(GUT_CmdUI*)) {
        GUT_CmdUI ui;
        (application.get()->*enabler)(&ui);
        return ui;
    };
    PR_Preferences::Instance().SetShowIntroductionDlg(true);
    // The preference starts as true and flips on every pass: the first command makes it false, the
    // second true, the third false. Running the second command twice shows that it works in both
    // directions and does not merely switch the dialog off.
    for (auto toggle : {&JyxApplication::OnToggleShowIntroductionDlg, &JyxApplication::OnToggleDontShowIntroductionDlg,
                        &JyxApplication::OnToggleDontShowIntroductionDlg}) {
        const bool shown = PR_Preferences::Instance().GetShowIntroductionDlg();
        const GUT_CmdUI show = fill(&JyxApplication::OnUpdateToggleShowIntroductionDlg);
        const GUT_CmdUI dontShow = fill(&JyxApplication::OnUpdateToggleDontShowIntroductionDlg);
        EXPECT_TRUE(show.enabled && dontShow.enabled);
        EXPECT_EQ(show.check, shown);
        EXPECT_EQ(show.menuCheck, shown);
        // The two menu entries describe one preference from opposite sides, so exactly one of them
        // is checked at any time.
        EXPECT_EQ(dontShow.check, !shown);
        EXPECT_EQ(dontShow.menuCheck, !shown);
        (application.get()->*toggle)();
        EXPECT_EQ(PR_Preferences::Instance().GetShowIntroductionDlg(), !shown);
    }
    // Indexed by user level: the organizer command is available at levels 0 and 3 and disabled at
    // 1 and 2.
    const bool organizer[] = {true, false, false, true};
    for (int level = 0; level < 4; ++level) {
        application->SetUserLevel(level);
        const GUT_CmdUI ui = fill(&JyxApplication::OnUpdateOpenLibraryOrganizer);
        EXPECT_EQ(ui.enabled, organizer[level]) << level;
        EXPECT_FALSE(ui.check || ui.menuCheck);
    }
    application->OnReloadJyxTemplates();  // no template browser: nothing changes
    EXPECT_NE(application->GetDocument(), nullptr);
}

TEST_F(ProjectLevels, WithoutAProjectLevelCommandsDoNothingAndAsk) {
    application->OnFileClose();
    ASSERT_EQ(application->GetDocument(), nullptr);
    // The reply given here plays no part, since the test expects that no question is asked without
    // a document.
    Answerer cancel(0);
    const UT_MessageHandlerScope scope(&cancel);
    application->OnGoToNextLevel();
    application->ReloadCurrentDocument();
    // There is no condition to wait for when nothing should happen, so a fixed pause gives wrongly
    // posted work the time to run before the checks.
    QTest::qWait(50);
    EXPECT_EQ(application->GetDocument(), nullptr);
    EXPECT_EQ(application->GetUserLevel(), 2);
    EXPECT_EQ(cancel.asked, 0);
    EXPECT_TRUE(cancel.texts.empty());
}

TEST_F(ProjectLevels, AfterCloseNewAndOpenGiveAWindowWithBothViews) {
    // The bar without a project: the welcome file's menus, the recent files attached.
    application->OnFileClose();
    // The bar for the state without a project is awaited rather than read at once; three entries
    // mark it as ready, and the titles are compared only then.
    ASSERT_TRUE(RunUntil([&] { return application->GetMainWindow()->menuBar()->actions().size() == 3; }));
    EXPECT_EQ(Titles(application->GetMainWindow()->menuBar()),
              (QStringList{QStringLiteral("File"), QStringLiteral("Goodies"), QStringLiteral("Help")}));
    ASSERT_NE(application->GetRecentFileList()->GetMenu(), nullptr);
    EXPECT_EQ(application->GetRecentFileList()->GetMenu()->title(), QStringLiteral("Recent Files"));

    application->OnFileNew();
    EXPECT_EQ(application->GetDocument(), nullptr);  // posted, not run inside the command
    ASSERT_TRUE(RunUntil([&] { return application->GetDocument() != nullptr; }));
    EXPECT_EQ(HostCount(), 2);
    EXPECT_GT(application->GetMainWindow()->menuBar()->actions().size(), 3);

    // New with settings asks for them first, then closes the project (the changes are
    // dropped) and makes the new one at the same level.
    application->GetDocument()->GetAnimationSet()->SetModified(true);
    // The settings dialog is modal and would hold up the test, so a timer looks for it every 20 ms
    // from whichever event loop is running. It stops only once it has found the buttons; a tick
    // that comes before the dialog is up returns and tries again.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* buttons = dialog != nullptr ? dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons")) : nullptr;
        if (buttons == nullptr) return;
        answer.stop();
        buttons->GetOKButton()->click();
    });
    answer.start(20);
    application->OnFileNewWizard();
    // Installed after the command has returned, so the one question counted below must have come
    // from the event loop during the wait.
    Answerer discard(kDiscard);
    {
        const UT_MessageHandlerScope scope(&discard);
        // All three parts are needed. The stopped timer shows that the dialog was answered, the
        // document must exist, and the cleared modified flag tells the new project from the old
        // one, which was marked modified above and would otherwise satisfy the wait at once.
        ASSERT_TRUE(RunUntil([&] {
            return !answer.isActive() && application->GetDocument() != nullptr &&
                   !application->GetDocument()->GetAnimationSet()->IsModified();
        }));
    }
    EXPECT_EQ(discard.asked, 1);
    EXPECT_EQ(application->GetUserLevel(), 2);
    EXPECT_GT(application->GetMainWindow()->menuBar()->actions().size(), 3);
    EXPECT_EQ(HostCount(), 2);
}

TEST_F(ProjectLevels, TwoNewCommandsRunInTurn) {
    const JyxDocument* first = application->GetDocument();
    std::vector<const JyxDocument*> seen;
    application->OnFileNew();
    // A zero delay probe is queued behind each command, giving the order new, probe, new, probe.
    // The first probe therefore sees the document of the first command before the second command
    // replaces it; if both commands were merged or run together, the two recorded pointers would
    // be equal.
    QTimer::singleShot(0, application.get(), [&] { seen.push_back(application->GetDocument()); });
    application->OnFileNew();
    QTimer::singleShot(0, application.get(), [&] { seen.push_back(application->GetDocument()); });
    EXPECT_EQ(application->GetDocument(), first);
    // Waiting for both entries also makes sure that both probes have run before the vector they
    // write to goes out of scope.
    ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }));
    EXPECT_NE(seen[0], nullptr);
    EXPECT_NE(seen[1], nullptr);
    EXPECT_NE(seen[0], first);
    EXPECT_NE(seen[1], seen[0]);
}

TEST_F(ProjectLevels, NewWithTheWelcomeScreenWaitsForAnOpenPopup) {
    const JyxDocument* document = application->GetDocument();
    QMenu popup;
    popup.addAction(QStringLiteral("item"));
    popup.popup(QPoint(100, 100));
    // The popup has to be really on screen before Qt reports it as the active popup, and that is
    // the state under test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    application->OnFileNewWizardIndirect();
    // Checked straight after the call, with no event loop pass between, so this covers only what
    // the command itself does while the popup is open.
    EXPECT_EQ(application->GetDocument(), document);
    popup.close();
}

TEST_F(ProjectLevels, EveryMenuOfEveryLevelOpensWithoutAFaultOrAnUntranslatedText) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    QStringList untranslated;
    // A std::function because the lambda calls itself for submenus. The signal is sent before the
    // actions are read, so entries that a menu fills in only on opening are visited as well.
    const std::function<void(QMenu*)> open = [&](QMenu* menu) {
        emit menu->aboutToShow();
        for (QAction* item : menu->actions()) {
            if (item->text().startsWith(QStringLiteral("IDS_"))) untranslated << item->text();
            if (item->menu() != nullptr) open(item->menu());
        }
    };
    // The value -1 stands for the state without a project. It has to come last, because closing
    // removes the document and nothing in the loop opens another.
    for (const int level : {1, 2, 3, -1}) {
        if (level < 0) {
            application->OnFileClose();
            ASSERT_TRUE(RunUntil([&] { return application->GetDocument() == nullptr; }));
            QTest::qWait(20);
        } else {
            application->SetUserLevel(level);
        }
        application->BuildMenuBar();
        for (QAction* entry : application->GetMainWindow()->menuBar()->actions())
            if (entry->menu() != nullptr) open(entry->menu());
    }
    application->SetUserLevel(2);
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QLatin1Char(' ')).toStdString();
    // Each message raised while the menus were built or opened becomes a failure of its own, with
    // its text in the report.
    for (const UT_String& text : messages.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

TEST_F(ProjectLevels, TheBarShowsTheStandardMenusOfItsFileInTheirFixedOrder) {
    TestFolder other;
    other.WriteFile("Resources/menuBarLevelThree.xml", R"xml(<?xml version="1.0" encoding="UTF-8"?>
<menu-def>
  <menu text="Help"><menu text="Goodies"/></menu>
  <menu text="Extras"><element text="About" slot="OnAppAbout()"/></menu>
  <menu text="File"><menu text="Recent Files"/></menu>
</menu-def>
)xml");
    // The application folder is redirected only around the one build that should read the test's
    // XML. It goes back before the checks, so the later rebuild finds the real resources.
    const UT_String program = UT_GetApplicationFolder();
    UT_SetApplicationFolder(other.Path().u16string());
    application->SetUserLevel(3);
    application->BuildMenuBar();
    UT_SetApplicationFolder(program);
    QMenuBar* bar = application->GetMainWindow()->menuBar();
    // The file lists Help, Extras, File. The bar puts File before Help whatever the order in the
    // file, and leaves out Extras, which is not a standard menu.
    EXPECT_EQ(Titles(bar), (QStringList{QStringLiteral("File"), QStringLiteral("Help")}));
    // No item of id 1: the recent files stay unattached; the Goodies submenu takes the tutorials.
    EXPECT_EQ(application->GetRecentFileList()->GetMenu(), nullptr);
    QMenu* goodies = GUT_FindSubMenu(bar, "Goodies");
    ASSERT_NE(goodies, nullptr);
    emit goodies->aboutToShow();
    // The XML gives this submenu no entries, so whatever it holds now was added by the program.
    EXPECT_FALSE(goodies->actions().isEmpty());
    EXPECT_EQ(application->findChildren<GUT_TutorialsMenuHandler*>().size(), 1);
    EXPECT_TRUE(application->findChildren<GUT_LanguageMenuHandler*>().isEmpty());

    // The program's own bar again: every kind of handler once, the recent files attached.
    application->BuildMenuBar();
    // Still one after a second build: handlers of the earlier bar must not pile up beside the new
    // ones.
    EXPECT_EQ(application->findChildren<GUT_TutorialsMenuHandler*>().size(), 1);
    EXPECT_EQ(application->findChildren<GUT_LanguageMenuHandler*>().size(), 1);
    EXPECT_EQ(application->findChildren<GUT_SkinMenuHandler*>().size(), 1);
    ASSERT_NE(application->GetRecentFileList()->GetMenu(), nullptr);
    application->SetUserLevel(2);
}

TEST_F(ProjectLevels, ThePanelsGoIntoTheirPlacesOfTheLayout) {
    QWidget* central = application->GetMainWindow()->centralWidget();
    // The second level has every place.
    JyxTimelinePanel* timeline = application->GetTimeline();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->parentWidget(), central->findChild<QFrame*>(QStringLiteral("timelineview")));
    EXPECT_EQ(timeline->GetProject(), application->GetDocument()->GetAnimationSet());
    JyxExposureSheetPanel* grid = application->GetExposureSheet();
    ASSERT_NE(grid, nullptr);
    QWidget* place = central->findChild<QWidget*>(QStringLiteral("xsheet"));
    // Only the parent is compared, so the test does not depend on where inside its place the grid
    // is laid out.
    EXPECT_EQ(grid->parentWidget(), place);
    // A second build keeps the grid where it is.
    application->BuildExposureSheet();
    EXPECT_EQ(application->GetExposureSheet(), grid);
    EXPECT_EQ(grid->parentWidget(), place);
    // Without its frame the timeline is made anew, follows the project and is not shown.
    central->findChild<QFrame*>(QStringLiteral("timelineview"))->setObjectName(QStringLiteral("elsewhere"));
    application->BuildTimeline();
    ASSERT_NE(application->GetTimeline(), nullptr);
    EXPECT_NE(application->GetTimeline(), timeline);
    EXPECT_FALSE(application->GetTimeline()->isVisible());
    EXPECT_EQ(application->GetTimeline()->GetProject(), application->GetDocument()->GetAnimationSet());

    // The top and side views get no host here; the drawing view may get two, and both go.
    const auto hostsOf = [&](JyxApplication::ViewWindow view) {
        int count = 0;
        for (const CScrollDrawView* host : application->GetCanvasHosts())
            count += host->GetViewRecord() == static_cast<CViewRecord*>(application->GetViewHolder(view)) ? 1 : 0;
        return count;
    };
    const std::size_t before = application->GetCanvasHosts().size();
    application->CreateCanvasHost(JyxApplication::kTopView);
    application->CreateCanvasHost(JyxApplication::kSideView);
    EXPECT_EQ(application->GetCanvasHosts().size(), before);
    application->CreateCanvasHost(JyxApplication::kDrawingView);
    // One host came with the layout and one from the call above. Removal takes both but must leave
    // the camera view's single host alone.
    EXPECT_EQ(hostsOf(JyxApplication::kDrawingView), 2);
    application->RemoveCanvasHosts(JyxApplication::kDrawingView);
    EXPECT_EQ(hostsOf(JyxApplication::kDrawingView), 0);
    EXPECT_EQ(hostsOf(JyxApplication::kCameraView), 1);

    // The first level has no font frame: no font panel.
    application->SetUserLevel(1);
    application->BuildLayout();
    EXPECT_EQ(application->GetMainWindow()->centralWidget()->findChild<FUI_FontTabDlg*>(), nullptr);
    application->SetUserLevel(2);
}

TEST_F(ProjectLevels, TheAppearanceFollowsTheInterfacePreferences) {
    PR_PrefsGUI& prefs = PR_PrefsGUI::Instance();
    // Reads the palette anew on each call, because every ApplyAppearance below may have set
    // another brush.
    const auto brush = [&] { return application->GetBackgroundFrame()->palette().brush(QPalette::Window); };
    prefs.SetBackgroundColor(CM_ColorRGBA(10, 20, 30, 255));
    // A picture that cannot be read: the colour.
    prefs.SetUseBackgroundImage(true);
    // The name promises a picture but the content is plain text, so loading fails and the
    // background falls back to the plain colour 10, 20, 30.
    prefs.SetBackgroundImage(PL_FileSpec(AppTestWorld::Text(world.WriteFile("broken.png", "not a picture"))));
    application->ApplyAppearance();
    ASSERT_NE(application->GetBackgroundFrame(), nullptr);
    EXPECT_TRUE(application->GetBackgroundFrame()->autoFillBackground());
    EXPECT_EQ(brush().color(), QColor(10, 20, 30));
    EXPECT_TRUE(brush().texture().isNull());
    // A readable picture, used only when asked for.
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    const std::filesystem::path file = world.WriteFile("background.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
    prefs.SetBackgroundImage(PL_FileSpec(AppTestWorld::Text(file)));
    application->ApplyAppearance();
    EXPECT_FALSE(brush().texture().isNull());
    // The path to the readable picture stays set; only the switch changes, so the picture must
    // vanish because of the switch alone.
    prefs.SetUseBackgroundImage(false);
    application->ApplyAppearance();
    EXPECT_TRUE(brush().texture().isNull());

    // The selection-order buttons of the third level follow the advanced options.
    application->SetUserLevel(3);
    prefs.SetAdvancedOptionsEnabled(false);
    application->BuildLayout();
    QWidget* central = application->GetMainWindow()->centralWidget();
    for (const char* name : {"sendSelToFront", "sendSelToBack", "drawBehindLayer"}) {
        auto* button = central->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // isHidden reports the button's own hidden state, so the result does not depend on whether
        // the windows around it are on screen.
        EXPECT_TRUE(button->isHidden()) << name;
    }
    prefs.SetAdvancedOptionsEnabled(true);
    // The layout is not built again here: applying the appearance alone has to bring back the
    // buttons that were hidden when the layout was built.
    application->ApplyAppearance();
    for (const char* name : {"sendSelToFront", "sendSelToBack", "drawBehindLayer"})
        EXPECT_FALSE(central->findChild<QAbstractButton*>(QString::fromLatin1(name))->isHidden()) << name;
    application->SetUserLevel(2);
}
