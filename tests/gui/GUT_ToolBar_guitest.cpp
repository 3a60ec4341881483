/*
 * Tests check that a toolbar makes itself known under its object name and can be hidden and shown
 * by a command addressed to that name. The action holds no pointer to the toolbar: validating it
 * asks the target for its state, and activating it toggles the target's visibility.
 */
#include "gui/GUT_ToolBar.h"

#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTarget.h"
#include "gui/command/GUT_ActionTargetList.h"

#include "platform/GUT_CmdUI.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

namespace {

TEST(GUT_ToolBar, RegistersUnderItsNameInTheMainWindow) {
    QMainWindow window;
    auto* toolbar = new GUT_ToolBar(QStringLiteral("Tools"), &window, QStringLiteral("toolsBar"));  // owned by the window
    EXPECT_EQ(toolbar->windowTitle(), QStringLiteral("Tools"));
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget("toolsBar"), toolbar);
    // The test does not add the toolbar to the window; constructing it is enough.
    EXPECT_EQ(window.toolBarArea(toolbar), Qt::TopToolBarArea);
    GUT_CmdUI ui;
    toolbar->OnUpdateShowToolBar(&ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_FALSE(ui.check);  // the window is not shown
}

TEST(GUT_ToolBar, ItsCommandChecksWhileVisibleAndHidesAndShowsIt) {
    QMainWindow window;
    auto* toolbar = new GUT_ToolBar(&window, QStringLiteral("viewBar"));  // owned by the window
    auto* neighbour = new GUT_ToolBar(&window, QStringLiteral("otherBar"));  // owned by the window
    window.show();
    // A toolbar counts as visible only when its window is shown too.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    GUT_Action action(QStringLiteral("View bar"), QKeySequence(), nullptr, QStringLiteral("showViewBar"));
    action.SetCheckable(true);
    // The leading 1 is what Qt's SLOT macro puts before a signature.
    action.SetCommand(GUT_ActionTarget(QByteArray("viewBar")), "1OnShowToolBar()");
    action.validateAction();
    EXPECT_TRUE(action.IsEnabled());
    EXPECT_TRUE(action.IsChecked());

    action.activateAction();
    EXPECT_FALSE(toolbar->isVisible());
    // Validation comes before the check mark is read, so that the mark reflects the new
    // visibility.
    action.validateAction();
    EXPECT_FALSE(action.IsChecked());

    action.activateAction();
    EXPECT_TRUE(toolbar->isVisible());
    // The neighbour has the same slot, so this shows that the name selects the target.
    EXPECT_TRUE(neighbour->isVisible());
    action.validateAction();
    EXPECT_TRUE(action.IsChecked());
}

}  // namespace
