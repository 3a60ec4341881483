/*
 * Drives the level, close and new-project commands through the application and checks the
 * document, level, menu bar and save questions that result. A command that replaces the document
 * finishes in the event loop, so the tests call it and then run the loop with RunUntil until the
 * expected state appears. Answerer, installed by a UT_MessageHandlerScope, replies to the save
 * question in the user's place, and its count tells whether and how often the question came.
 */
#include "app/JyxUserLevels.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "timeline/TL_StrivelTimeline.h"
#include "app/Jyx_RecentFileList.h"
#include "app/WqApplication.h"
#include "app/JyxMenuBar.h"

#include "tests/app/AppProjectLevelsFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"

#include "gui/FUI_FontTabDlg.h"
#include "gui/GUT_MenuHandlers.h"
#include "gui/command/GUT_PopupMenu.h"
#include "gui/UI_OKCancelButtons.h"
#include "render/views/CScrollDrawView.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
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

// Counts the save questions and answers each with a fixed reply.
struct Answerer : MessageRecorder {
    explicit Answerer(int answer) : answer(answer) {}
    int AskSaveChanges(QWidget* /*parent*/, const UT_String& /*name*/, const UT_String& /*further*/) override {
        ++asked;
        return answer;
    }
    int answer;
    int asked = 0;
};

}  // namespace

TEST_F(ProjectLevels, EachLevelReopensTheProjectInItsLayoutWithItsUnsavedChanges) {
    EXPECT_TRUE(Enabled(0));
    EXPECT_TRUE(Enabled(1));
    EXPECT_TRUE(Enabled(2));
    EXPECT_FALSE(Enabled(3));

    application->SetUserLevel(1);
    // The modified flag makes each level step ask, and it has to survive the reopening although
    // the answer is to discard.
    application->GetDocument()->GetAnimationSet()->SetModified(true);
    Answerer discard(kDiscard);
    const UT_MessageHandlerScope scope(&discard);
    // The comma expression rebuilds the bar for level 1 before the titles are read; otherwise they
    // could still be those of the level before.
    const QStringList levelOne = (application->GetMenuBar().BuildMenuBar(), Titles(application->GetMainWindow()->menuBar()));
    for (const int level : {2, 3}) {
        const JyxDocument* before = application->GetDocument();
        application->GetUserLevels().OnGoToNextLevel();
        // The document goes at once; its project comes back from the event loop.
        EXPECT_EQ(application->GetDocument(), nullptr) << level;
        // Between the two documents the title is the configured string alone.
        EXPECT_EQ(application->GetMainWindow()->windowTitle(), UT_QStringFromWString(UT_Config::Instance()->GetString(9)))
            << level;
        ASSERT_TRUE(RunUntil([&] { return application->GetDocument() != nullptr; })) << level;
        EXPECT_NE(application->GetDocument(), before);
        EXPECT_EQ(application->GetUserLevel(), level);
        EXPECT_TRUE(application->GetDocument()->GetAnimationSet()->IsModified()) << level;
        EXPECT_EQ(HostCount(), 2) << level;
    }
    // One question for the step from 1 to 2 and one for 2 to 3: the project came back modified, so
    // the second step had to ask again.
    EXPECT_EQ(discard.asked, 2);
    // The third level's bar has more than the first's; its order is the fixed one.
    const QStringList levelThree = Titles(application->GetMainWindow()->menuBar());
    EXPECT_GT(levelThree.size(), levelOne.size());
    EXPECT_EQ(levelThree.front(), QStringLiteral("File"));
    EXPECT_EQ(levelThree.back(), QStringLiteral("Help"));
    // At the last level the question comes, the level stays.
    const JyxDocument* last = application->GetDocument();
    application->GetUserLevels().OnGoToNextLevel();
    EXPECT_EQ(discard.asked, 3);
    EXPECT_EQ(application->GetDocument(), last);
    EXPECT_EQ(application->GetUserLevel(), 3);
    // At level 0 with a project the third level's bar shows.
    application->SetUserLevel(0);
    application->GetMenuBar().BuildMenuBar();
    EXPECT_EQ(Titles(application->GetMainWindow()->menuBar()), levelThree);
    // Back to level 2, the one that tests setting no level of their own expect to find.
    application->SetUserLevel(2);
    EXPECT_TRUE(discard.texts.empty());
}

// More Features on a project the user has not touched: each level's project comes back
// unmodified, with nothing to undo, and closing it asks nothing.
TEST_F(ProjectLevels, AnUntouchedProjectGoesThroughTheLevelsUnmodifiedAndClosesWithoutAQuestion) {
    application->SetUserLevel(1);
    // With the flag cleared no step has a reason to ask. The discarding answer would let the steps
    // go on even if a question came, so only the count of 0 at the end proves that none did.
    application->GetDocument()->GetAnimationSet()->SetModified(false);
    Answerer discard(kDiscard);
    const UT_MessageHandlerScope scope(&discard);
    for (const int level : {2, 3}) {
        const JyxDocument* before = application->GetDocument();
        application->GetUserLevels().OnGoToNextLevel();
        // After the command the document may be gone or still be the old one, so the wait asks for
        // a different document and for both view hosts before anything is read from it.
        ASSERT_TRUE(RunUntil([&] {
            return application->GetDocument() != nullptr && application->GetDocument() != before && HostCount() == 2;
        })) << level;
        ASSERT_EQ(application->GetUserLevel(), level);
        CAnimationSetObj* project = application->GetDocument()->GetAnimationSet();
        EXPECT_FALSE(project->IsModified()) << level;
        EXPECT_TRUE(project->GetCommandHistory()->IsUndoEmpty()) << level;
        // updateSave writes the Save command's state into this object; a reopened project with
        // nothing to save has to leave it disabled.
        GUT_CmdUI save;
        application->GetDocument()->updateSave(&save);
        EXPECT_FALSE(save.enabled) << level;
    }
    // A true result alone could also follow from the discarding answer; together with the count of
    // 0 it means that closing went ahead unasked.
    EXPECT_TRUE(application->GetDocument()->CanClose());
    EXPECT_EQ(discard.asked, 0);
    application->SetUserLevel(2);
    EXPECT_TRUE(discard.texts.empty());
}

TEST_F(ProjectLevels, WithoutAProjectLevelCommandsDoNothingAndAsk) {
    application->OnFileClose();
    ASSERT_EQ(application->GetDocument(), nullptr);
    Answerer cancel(0);
    const UT_MessageHandlerScope scope(&cancel);
    application->GetUserLevels().OnGoToNextLevel();
    application->ReloadCurrentDocument();
    // Gives a reopening that was posted by mistake time to run, so that the null document checked
    // next means that nothing was started.
    QTest::qWait(50);
    EXPECT_EQ(application->GetDocument(), nullptr);
    EXPECT_EQ(application->GetUserLevel(), 2);
    EXPECT_EQ(cancel.asked, 0);
    EXPECT_TRUE(cancel.texts.empty());
}

TEST_F(ProjectLevels, AfterCloseNewAndOpenGiveAWindowWithBothViews) {
    // The bar without a project: the welcome file's menus, the recent files attached.
    application->OnFileClose();
    // Three top-level menus mark the bar without a project. It is awaited because the bar may be
    // rebuilt only after OnFileClose has returned.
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
    // The settings dialog needs an OK from inside the event loop. The timer therefore starts
    // before the command, ticks every 20 ms, ignores ticks until the active modal widget has the
    // expected buttons, then stops itself and clicks OK.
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
    // The handler is installed only after the command has returned, so the one question it counts
    // comes from the event loop run below.
    Answerer discard(kDiscard);
    {
        const UT_MessageHandlerScope scope(&discard);
        ASSERT_TRUE(RunUntil([&] {
            // The old project was marked modified above, so an unmodified document is the new one;
            // without this condition the wait could end on the old project. The stopped timer
            // shows that the dialog was answered.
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
    // A zero timer queued behind each command looks at the document once that command's work is
    // done. The order is new, look, new, look, so seen[0] is the first new project and seen[1] the
    // one that replaced it.
    QTimer::singleShot(0, application.get(), [&] { seen.push_back(application->GetDocument()); });
    application->OnFileNew();
    QTimer::singleShot(0, application.get(), [&] { seen.push_back(application->GetDocument()); });
    // Both commands are only queued at this point, so the project from the start is still open.
    EXPECT_EQ(application->GetDocument(), first);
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
    // The command's behaviour depends on a popup being active, so the menu has to be really on the
    // screen before the command is called.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    application->GetUserLevels().OnFileNewWizardIndirect();
    // Checked with the popup still open: the command has returned and the project is untouched.
    EXPECT_EQ(application->GetDocument(), document);
    popup.close();
}
