#include "gui/command/FocusSniffer.h"
#include "gui/command/GUT_ActionTarget.h"
#include "gui/command/GUT_CommandRoute.h"

#include "CommandTargets_helpers.h"

#include "scene/document/JyxDocument.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace {

// A window holding a canvas host (whose delegate is a view object) and a line edit, shown and
// active, with the command document set for the test's lifetime.
class CommandRoute : public ::testing::Test {
protected:
    void SetUp() override {
        GUT_InstallFocusSniffer();
        canvas = new TestCanvasHost(&window);  // owned by the window
        canvas->setGeometry(0, 0, 200, 200);
        canvas->delegate = &view;
        edit = new QLineEdit(&window);  // owned by the window
        edit->setGeometry(0, 210, 200, 20);
        GUT_SetCommandDocument(&document);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { GUT_SetCommandDocument(nullptr); }

    // Gives the widget the keyboard focus as a click or tab would.
    static void Focus(QWidget* widget) {
        widget->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }

    TestView view{"canvasView"};
    TestDocument document;
    TestWindow window;
    TestCanvasHost* canvas = nullptr;
    QLineEdit* edit = nullptr;
};

TEST_F(CommandRoute, AFocusedCanvasHandsCommandsToItsViewBeforeTheApplication) {
    Focus(canvas);
    ASSERT_EQ(GUT_GetFocusWidget(), canvas);

    GUT_CmdUI ui;
    view.answer.text = "Close all views";
    GUT_RouteEnablerForSlot(nullptr, "1closeAllWindows()", &ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, u"Close all views");
    GUT_RouteCommand(nullptr, "1closeAllWindows()");
    EXPECT_EQ(view.calls, QStringList{"closeAllWindows"});
    EXPECT_TRUE(window.isVisible());  // the application's slot did not run

    GUT_RouteCommand(nullptr, "1OnPlain()");  // the host comes before its delegate
    EXPECT_EQ(canvas->calls, QStringList{"OnPlain"});
    EXPECT_EQ(view.calls.size(), 1);
}

TEST_F(CommandRoute, ParentsComeBeforeTheDocumentAndTheDocumentBeforeTheApplication) {
    Focus(canvas);
    GUT_RouteCommand(nullptr, "1OnWindowOnly()");  // the window and the document have it
    EXPECT_EQ(window.calls, QStringList{"OnWindowOnly"});
    EXPECT_TRUE(document.calls.isEmpty());

    document.answer.enable = false;
    GUT_CmdUI ui;
    GUT_RouteEnablerForSlot(nullptr, "1OnDocumentOnly()", &ui);
    EXPECT_EQ(document.answer.calls, 1);
    EXPECT_FALSE(ui.enabled);
    GUT_RouteCommand(nullptr, "1OnDocumentOnly()");
    EXPECT_EQ(document.calls, QStringList{"OnDocumentOnly"});

    GUT_CmdUI applicationUi;  // only the application has it; it has no enabler
    GUT_RouteEnablerForSlot(nullptr, "1aboutQt()", &applicationUi);
    EXPECT_TRUE(applicationUi.enabled);
    EXPECT_FALSE(applicationUi.check || applicationUi.menuCheck);
}

TEST_F(CommandRoute, ACommandNoObjectHasLeavesTheRecordDisabledAndRunsNothing) {
    Focus(canvas);
    GUT_CmdUI ui;
    GUT_RouteEnablerForSlot(nullptr, "1OnNobodyHasThis()", &ui);
    EXPECT_FALSE(ui.enabled);
    EXPECT_FALSE(ui.check || ui.menuCheck);
    GUT_RouteCommand(nullptr, "1OnNobodyHasThis()");
    EXPECT_TRUE(view.calls.isEmpty() && canvas->calls.isEmpty() && window.calls.isEmpty() && document.calls.isEmpty());
}

TEST_F(CommandRoute, ANamedTargetIsTheOnlyCandidate) {
    Focus(canvas);
    TestView panel("panel");
    GUT_CmdUI ui;
    GUT_RouteEnablerForSlot(&panel, "1aboutQt()", &ui);  // the application has it, the panel does not
    EXPECT_FALSE(ui.enabled);
    GUT_RouteCommand(&panel, "1OnWindowOnly()");
    EXPECT_TRUE(window.calls.isEmpty());
    GUT_RouteCommand(&panel, "1OnToggle()");
    EXPECT_EQ(panel.calls, QStringList{"OnToggle"});
    EXPECT_TRUE(view.calls.isEmpty());

    GUT_ActionTarget application("qApp");
    ASSERT_TRUE(application.Resolve());
    EXPECT_EQ(application.GetTarget(), QCoreApplication::instance());
    GUT_CmdUI applicationUi;
    GUT_RouteEnablerForSlot(application.GetTarget(), "1aboutQt()", &applicationUi);
    EXPECT_TRUE(applicationUi.enabled);
}

TEST_F(CommandRoute, WithoutAFocusWidgetTheRouteStartsAtTheDocument) {
    Focus(canvas);
    canvas->clearFocus();  // focus leaves the tracked widget
    EXPECT_EQ(GUT_GetFocusWidget(), nullptr);
    GUT_RouteCommand(nullptr, "1OnWindowOnly()");
    EXPECT_EQ(document.calls, QStringList{"OnWindowOnly"});
    EXPECT_TRUE(window.calls.isEmpty());

    // The project document's own commands and enablers answer on the route.
    auto* project = new JyxDocument(nullptr);  // owned by the test until deleted below
    GUT_SetCommandDocument(project);
    GUT_CmdUI save;
    GUT_RouteEnablerForSlot(nullptr, "1save()", &save);
    EXPECT_FALSE(save.enabled);  // no project to save
    GUT_CmdUI undo;
    GUT_RouteEnablerForSlot(nullptr, "1undo()", &undo);
    EXPECT_TRUE(undo.enabled);
    delete project;
    EXPECT_EQ(GUT_GetCommandDocument(), nullptr);  // a destroyed document is forgotten
}

TEST_F(CommandRoute, TheSceneTargetComesLastAndTakesOnlyWhatNothingNearerTheFocusHas) {
    auto* sheet = new TestView("sheet");  // owned by the test until deleted below
    GUT_SetSceneCommandTarget(sheet);
    Focus(edit);  // a field of the window: nothing on its way has the scene's commands

    sheet->answer.check = true;
    sheet->answer.alsoInMenu = true;
    GUT_CmdUI ui;
    GUT_RouteEnablerForSlot(nullptr, "1OnToggle()", &ui);
    EXPECT_TRUE(ui.enabled && ui.menuCheck);
    EXPECT_EQ(sheet->answer.calls, 1);
    GUT_RouteCommand(nullptr, "1OnToggle()");
    EXPECT_EQ(sheet->calls, QStringList{"OnToggle"});
    // What the window, the document or the application has stays theirs.
    GUT_RouteCommand(nullptr, "1OnWindowOnly()");
    EXPECT_EQ(window.calls, QStringList{"OnWindowOnly"});
    GUT_CmdUI application;
    GUT_RouteEnablerForSlot(nullptr, "1closeAllWindows()", &application);
    EXPECT_TRUE(application.enabled);
    EXPECT_EQ(sheet->answer.calls, 1);

    // A focused view that has the command takes it first.
    Focus(canvas);
    GUT_RouteCommand(nullptr, "1OnToggle()");
    EXPECT_EQ(view.calls, QStringList{"OnToggle"});
    EXPECT_EQ(sheet->calls.size(), 1);
    // Without a focus widget the walk still ends at it; a named target alone is asked.
    canvas->clearFocus();
    GUT_RouteCommand(nullptr, "1OnPlain()");
    EXPECT_EQ(sheet->calls, (QStringList{"OnToggle", "OnPlain"}));
    QObject panel;
    GUT_CmdUI named;
    GUT_RouteEnablerForSlot(&panel, "1OnToggle()", &named);
    EXPECT_FALSE(named.enabled);

    delete sheet;
    EXPECT_EQ(GUT_GetSceneCommandTarget(), nullptr);  // a destroyed target is forgotten
    GUT_CmdUI gone;
    GUT_RouteEnablerForSlot(nullptr, "1OnToggle()", &gone);
    EXPECT_FALSE(gone.enabled);
}

TEST_F(CommandRoute, TheSceneTargetsDelegateTakesWhatTheSceneTargetHasNot) {
    TestCanvasHost sheet;  // a scene target that hands some commands on to another object
    TestView sound("sound");
    sheet.delegate = &sound;
    GUT_SetSceneCommandTarget(&sheet);
    Focus(edit);

    GUT_RouteCommand(nullptr, "1OnToggle()");  // only the delegate has it
    EXPECT_EQ(sound.calls, QStringList{"OnToggle"});
    GUT_RouteCommand(nullptr, "1OnCanvasOnly()");  // the scene target itself has it
    EXPECT_EQ(sheet.calls, QStringList{"OnCanvasOnly"});
    GUT_RouteCommand(nullptr, "1OnPlain()");  // both have it: the scene target comes first
    EXPECT_EQ(sheet.calls, (QStringList{"OnCanvasOnly", "OnPlain"}));
    EXPECT_EQ(sound.calls.size(), 1);
    GUT_SetSceneCommandTarget(nullptr);
}

TEST_F(CommandRoute, SeveralDelegatesAreAskedInTheirOrderBeforeTheParent) {
    auto* host = new TestMultiHost(&window);  // owned by the window
    host->setGeometry(0, 240, 200, 20);
    host->setFocusPolicy(Qt::StrongFocus);
    host->show();  // made after the window was shown
    TestView first("first");
    TestCanvasHost second;  // has OnPlain and OnCanvasOnly; its own delegate is never asked
    TestView behindSecond("behind");
    second.delegate = &behindSecond;
    host->delegates = {&first, nullptr, &second};
    Focus(host);
    ASSERT_EQ(GUT_GetFocusWidget(), host);

    GUT_RouteCommand(nullptr, "1OnPlain()");  // both have it: the first in order takes it
    EXPECT_EQ(first.calls, QStringList{"OnPlain"});
    GUT_RouteCommand(nullptr, "1OnCanvasOnly()");
    EXPECT_EQ(second.calls, QStringList{"OnCanvasOnly"});
    GUT_RouteCommand(nullptr, "1OnWindowOnly()");  // then the parent
    EXPECT_EQ(window.calls, QStringList{"OnWindowOnly"});
    EXPECT_TRUE(behindSecond.calls.isEmpty());
}

TEST_F(CommandRoute, AFocusedTextFieldTakesUndoAndRedoOnlyWhileItHasTypingOfItsOwn) {
    Focus(edit);
    ASSERT_EQ(GUT_GetFocusWidget(), edit);
    // Nothing typed: the document's history answers.
    GUT_RouteCommand(nullptr, "1undo()");
    GUT_RouteCommand(nullptr, "1redo()");
    EXPECT_EQ(document.calls, (QStringList{"undo", "redo"}));

    // Typing of its own: the field takes it back and gives it again.
    document.calls.clear();
    QTest::keyClicks(edit, QStringLiteral("12"));
    GUT_RouteCommand(nullptr, "1undo()");
    EXPECT_TRUE(edit->text().isEmpty());
    GUT_RouteCommand(nullptr, "1redo()");
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_TRUE(document.calls.isEmpty());
    GUT_RouteCommand(nullptr, "1redo()");  // nothing left to give again in the field
    EXPECT_EQ(document.calls, QStringList{"redo"});

    // The value written back by its owner (a committed step): the history's again.
    edit->setText(QStringLiteral("12"));
    GUT_RouteCommand(nullptr, "1undo()");
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(document.calls, (QStringList{"redo", "undo"}));

    // Other commands of the field still stop at it.
    GUT_RouteCommand(nullptr, "1clear()");
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(CommandRoute, OpeningAMenuKeepsTheTrackedWidget) {
    Focus(canvas);
    QMenu menu;
    menu.addAction("Item");
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QCoreApplication::processEvents();
    EXPECT_EQ(GUT_GetFocusWidget(), canvas);
    menu.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(GUT_GetFocusWidget(), canvas);
}

TEST_F(CommandRoute, FocusMovesHiddenWidgetsAndDestroyedWidgetsUpdateTheTrackedWidget) {
    Focus(canvas);
    Focus(edit);
    EXPECT_EQ(GUT_GetFocusWidget(), edit);

    QWidget hidden(&window);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&hidden, &focusIn);
    EXPECT_EQ(GUT_GetFocusWidget(), nullptr);

    Focus(canvas);
    canvas->hide();  // the focus moves on (to the line edit) or nowhere
    EXPECT_NE(GUT_GetFocusWidget(), canvas);

    canvas->show();
    Focus(canvas);
    ASSERT_EQ(GUT_GetFocusWidget(), canvas);
    QFocusEvent popupIn(QEvent::FocusIn, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(edit, &popupIn);  // focus given for a popup is ignored
    EXPECT_EQ(GUT_GetFocusWidget(), canvas);
    delete canvas;
    canvas = nullptr;
    EXPECT_EQ(GUT_GetFocusWidget(), nullptr);
}

}  // namespace
