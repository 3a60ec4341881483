/*
 * Calls the window commands directly on a running application and checks what they do to the main
 * window, the project and the keyboard focus. A function set in place of the animation properties
 * dialog edits the values and returns whether they were accepted, so the undo history can be
 * compared without a user. The focus test needs a really active window and therefore waits in the
 * event loop after each change of focus.
 */
#include "app/JyxWindowCommands.h"

#include "app/CViewHolder.h"
#include "app/JyxMainWindow.h"
#include "app/WqApplication.h"

#include "tests/app/AppWiringFixture.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/UI_ActionTable.h"
#include "render/views/CCanvasView.h"
#include "render/views/CInteractivePlaybackControl.h"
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
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ShellOpen.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QUrl>
#include <QtGui/QWindowStateChangeEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QWhatsThis>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

TEST_F(Wiring, TheTitleNamesTheProjectAndTheStatusBarCommandNeverChecks) {
    const QString name = UT_QStringFromWString(application->GetWindowCommands().GetApplicationName());
    // An empty project name leaves the application's name alone, without the separator.
    project->SetName(u"");
    application->GetWindowCommands().UpdateWindowTitle();
    EXPECT_EQ(application->GetMainWindow()->windowTitle(), name);
    project->SetName(u"Walk cycle");
    application->GetWindowCommands().UpdateWindowTitle();
    EXPECT_EQ(application->GetMainWindow()->windowTitle(), name + QStringLiteral(" - Walk cycle"));

    QStatusBar* status = application->GetMainWindow()->statusBar();
    // Each round sets the bar's state by hand, so the command is seen showing a hidden bar and
    // hiding a shown one. The update handler leaves both check flags off in either state and
    // supplies a text.
    for (const bool shown : {false, true}) {
        status->setVisible(shown);
        GUT_CmdUI ui;
        application->GetWindowCommands().OnUpdateShowStatusBar(&ui);
        EXPECT_TRUE(ui.enabled);
        EXPECT_FALSE(ui.check || ui.menuCheck);
        EXPECT_FALSE(ui.text.empty());
        application->GetWindowCommands().OnShowStatusBar();
        EXPECT_EQ(status->isVisible(), !shown);
    }
}

TEST_F(Wiring, AnAcceptedAnimationPropertiesDialogIsOneUndoStepACancelledOneChangesNothing) {
    UT_CommandHistory& history = *project->GetCommandHistory();
    const std::size_t before = history.GetUndoCount();
    // Returning false is the cancel. The undo count is compared as well as the frame rate, because
    // a step that changes nothing would still be one the user has to undo.
    application->GetWindowCommands().SetAnimPropertiesDialog([](QWidget*, int&, int&, int&) { return false; });
    application->GetWindowCommands().OnShowAnimProperties();
    EXPECT_EQ(history.GetUndoCount(), before);
    EXPECT_EQ(project->GetFrameRate(), CAnimationSetObj::kDefaultFrameRate);

    const int width = project->GetCameraWidth();
    const int height = project->GetCameraHeight();
    // The references arrive holding the project's current rate, width and height, which is checked
    // before they are overwritten; returning true accepts the new values.
    application->GetWindowCommands().SetAnimPropertiesDialog([&](QWidget*, int& r, int& w, int& h) {
        EXPECT_EQ(std::vector<int>({r, w, h}), std::vector<int>({CAnimationSetObj::kDefaultFrameRate, width, height}));
        r = 24;
        w = 720;
        h = 540;
        return true;
    });
    application->GetWindowCommands().OnShowAnimProperties();
    // Three values change but the count rises by exactly one, so the single Undo below has to
    // bring all three back.
    ASSERT_EQ(history.GetUndoCount(), before + 1);
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_CHANGE_AS_PROPERTIES"));
    EXPECT_EQ(project->GetFrameRate(), 24);
    EXPECT_EQ(project->GetCameraWidth(), 720);
    EXPECT_EQ(project->GetCameraHeight(), 540);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(project->GetFrameRate(), CAnimationSetObj::kDefaultFrameRate);
    EXPECT_EQ(project->GetCameraWidth(), width);
    EXPECT_EQ(project->GetCameraHeight(), height);
}

TEST_F(Wiring, TheWhatsThisBubbleGivesTheFocusBackAndARestoredWindowBringsItsDialogBack) {
    QWidget* central = application->GetMainWindow()->centralWidget();
    auto* first = new QLineEdit(central);
    auto* second = new QLineEdit(central);
    first->show();
    second->show();
    application->GetMainWindow()->activateWindow();
    first->setFocus();
    // Focus arrives only once the window is active, so it is awaited; the help command must find
    // it on the first field.
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == first; }));
    application->GetWindowCommands().OnContextHelp();
    QWhatsThis::leaveWhatsThisMode();
    // The focus moves on before the bubble opens, so its return to the first field can only come
    // from what was remembered when the help command ran.
    second->setFocus();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == second; }));
    // The bubble closes as it does on a click.
    QWhatsThis::showText(QPoint(10, 10), QStringLiteral("help"), central);
    QWidget* bubble = nullptr;
    // The bubble's class is private to Qt and showText returns nothing, so the widget is found by
    // class name among the top-level ones.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QWhatsThat")) bubble = widget;
    ASSERT_NE(bubble, nullptr);
    bubble->hide();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == first; }));

    QDialog dialog(application->GetMainWindow());
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeModalWidget() == &dialog; }));
    dialog.setWindowState(Qt::WindowMinimized);
    // The event carries the old state. The main window is not minimized itself, so an old state of
    // minimized reads as a window just restored, and the minimized modal dialog has to come back
    // with it.
    QWindowStateChangeEvent restored(Qt::WindowMinimized);
    QApplication::sendEvent(application->GetMainWindow(), &restored);
    EXPECT_FALSE(dialog.windowState() & Qt::WindowMinimized);
    dialog.hide();
}
