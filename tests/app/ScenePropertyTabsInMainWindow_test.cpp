// The peg property tab in the real main window: a peg carrying a square element is selected in
// the top view, a rotation of 30 typed into the peg tab of the property dock and Return pressed
// make one undo step and turn the element in the camera view (the pictures before and after are
// kept with the test artifacts); leaving the field with Tab and an unchanged value makes none.
#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"
#include "app/JyxPropertyDock.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/scene/SquareDrawing.h"

#include "sceneplanning/CElementTabDlg.h"
#include "sceneplanning/CPegTabDlg.h"
#include "sceneplanning/SP_ScenePropertyTabs.h"

#include "gui/command/GUT_Action.h"
#include "platform/UT_CommandHistory.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace scene_property_tabs_app_test {

// Drives the running program through its widgets and checks the outcome in the scene model, the
// undo history and the painted canvas. One shared helper builds a small scene and moves the global
// cell iterator onto its peg; both tests rely on that iterator to make the peg current for the
// property tabs. The first test sends real key events, so it needs the active window and keyboard
// focus before typing. The second looks at how a command's action is wired to buttons on two tabs
// and at their enabled state.
class ScenePropertyTabsInMainWindow : public AppRunTest {};

// A peg at the origin carrying a 600-unit square element; the peg selected and current.
AS_PegLevelObj* BuildAndSelectPeg(CAnimationSetObj& project) {
    // The scene is dereferenced unchecked, so the project must already have a current scene.
    CDopeSheetObj& scene = *project.GetCurrentScene();
    const UT_UniqueId color = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(160, 40, 40, 255));
    auto peg = CreatePegLevel(u"Turner", scene.NewLevelId(), 24);
    // The raw pointer and the id are taken before the move, because the unique owner is empty once
    // AddLevel has been given it. The returned pointer is therefore non-owning.
    AS_PegLevelObj* added = peg.get();
    const std::int32_t pegId = peg->GetId();
    scene.AddLevel(std::move(peg));
    auto element = AS_VectorGraphicLevelObj::Create(u"Plate", scene.NewLevelId());
    AS_DopeSheetDrawingObj* drawing = element->NewDrawingNamed(u"1");
    // 300 is half the side: the square reaches 300 units each way from its centre, which gives the
    // 600 units named above.
    drawing->SetDrawing(MakeSquareDrawing(color, 300));
    element->SetCells(drawing->GetId(), 0, 24);
    const std::int32_t id = element->GetId();
    scene.AddLevel(std::move(element));
    // Reparenting works on indexes, so both are looked up by id here, after both levels have been
    // added.
    AS_CompositionOrder& order = *scene.GetCompositionOrder();
    (void)order.Reparent(order.FindLevelIndex(id), order.FindLevelIndex(pegId));
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // The iterator is global, so it is pointed at this scene and order before anything is selected
    // through it.
    cell.Reset(&scene, &order);
    AS_DopeSheetUpdateData levelsAdded;
    levelsAdded.kind = 1;
    levelsAdded.code = AS_DopeSheetUpdateData::kCodeLevelsAdded;
    project.GetNotifProxy()->NotifyObservers(nullptr, levelsAdded);
    // Selection and current cell are set separately, and observers are told of the move last, when
    // both already name the peg.
    cell.SelectLevel(*added);
    const AS_ViewPosition column = order.GetViewPosition(1, pegId);
    cell.SetCurrentCell(2, column.kind, column.index);
    cell.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    return added;
}

TEST_F(ScenePropertyTabsInMainWindow, ARotationTypedIntoThePegTabTurnsTheElementInOneStep) {
    ProgramRun run;
    WqApplication& application = run.application;
    // A fatal assertion inside a helper only returns from that helper; this wrapper also ends the
    // test when one fails there.
    ASSERT_NO_FATAL_FAILURE(WaitForTheActiveMainWindow(application));
    QMainWindow* window = application.GetMainWindow();
    CAnimationSetObj* project = application.GetProject();
    ASSERT_NE(project, nullptr);
    JyxPropertyDock* dock = application.GetPanelBuilder().GetPropertyDock();
    SP_ScenePropertyTabs* tabs = application.GetPanelBuilder().GetSceneTabs();
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(tabs, nullptr);
    CPegTabDlg* pegTab = tabs->GetPegTab();
    ASSERT_NE(pegTab, nullptr);
    dock->show();
    dock->GetTabs()->setCurrentWidget(pegTab);

    ASSERT_NE(ShowViewCanvas(application, "viewSwitchToTop", JyxApplication::kTopView, kViewPaintMilliseconds),
              nullptr);
    AS_PegLevelObj* peg = BuildAndSelectPeg(*project);
    // The peg tab was already brought to the front before the peg existed, so this checks the kind
    // chosen for the selection, and the next line that the dock has not switched away.
    ASSERT_EQ(tabs->GetCurrentKindTab(), pegTab);
    EXPECT_EQ(dock->GetTabs()->currentWidget(), pegTab);

    QWidget* camera =
        ShowViewCanvas(application, "viewSwitchToCamera", JyxApplication::kCameraView, kViewPaintMilliseconds);
    ASSERT_NE(camera, nullptr);
    const QImage before = KeepWidgetPicture(window, QStringLiteral("peg-tab-1-before.png"), 150);
    // Only the canvas is grabbed for the comparison. In a picture of the whole window, the changed
    // text in the field alone would make a difference.
    const QImage cameraBefore = camera->grab().toImage();

    UT_CommandHistory& history = *project->GetCommandHistory();
    // Counted after the scene is built, so that only steps made by the typing are measured.
    const std::size_t steps = history.GetUndoCount();
    auto* rotation = pegTab->findChild<QLineEdit*>(QStringLiteral("rotation"));
    ASSERT_NE(rotation, nullptr);
    ASSERT_TRUE(rotation->isEnabled());
    rotation->setFocus();
    ASSERT_TRUE(RunUntilLong([&] { return rotation->hasFocus(); }));
    // With all the text selected, the typed digits replace the old value instead of being inserted
    // into it.
    rotation->selectAll();
    QTest::keyClicks(rotation, QStringLiteral("30"));
    QTest::keyClick(rotation, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    EXPECT_DOUBLE_EQ(peg->GetRotationOffset(), 30.0);
    camera->update();
    (void)KeepWidgetPicture(window, QStringLiteral("peg-tab-2-rotated.png"), 150);
    // This shows only that the pixels changed; the angle itself is checked on the peg above.
    EXPECT_NE(camera->grab().toImage(), cameraBefore);
    (void)before;

    // Tab away with the value as it stands: no step.
    rotation->setFocus();
    ASSERT_TRUE(RunUntilLong([&] { return rotation->hasFocus(); }));
    QTest::keyClick(rotation, Qt::Key_Tab);
    QTest::qWait(50);
    // Proves that the Tab really left the field, without which the unchanged count below would say
    // nothing. That count still includes the one step made by Return.
    EXPECT_FALSE(rotation->hasFocus());
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
}

TEST_F(ScenePropertyTabsInMainWindow, TheVelocityButtonsCarryTheVelocityCommandAndStayOffWithoutAnEditor) {
    ProgramRun run;
    WqApplication& application = run.application;
    // No keys are sent in this test, so it waits for the document and not for an active window.
    ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
    CAnimationSetObj* project = application.GetProject();
    ASSERT_NE(project, nullptr);
    JyxPropertyDock* dock = application.GetPanelBuilder().GetPropertyDock();
    SP_ScenePropertyTabs* tabs = application.GetPanelBuilder().GetSceneTabs();
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(tabs, nullptr);
    dock->show();
    GUT_Action* velocity = application.GetActionTable().FindAction(QStringLiteral("EditVelocityCurve"));
    ASSERT_NE(velocity, nullptr);
    // Qt's SLOT macro puts the digit 1 before a slot's signature, hence the leading 1 in the text.
    EXPECT_EQ(velocity->GetSlot(), QByteArray("1OnEditVelocity()"));  // a coded slot
    // Both tabs use the same object name for their button, so each search starts from its own tab.
    QToolButton* buttons[] = {tabs->GetPegTab()->findChild<QToolButton*>(QStringLiteral("m_btnEditVelocity")),
                              tabs->GetElementTab()->findChild<QToolButton*>(QStringLiteral("m_btnEditVelocity"))};
    for (QToolButton* button : buttons) {
        ASSERT_NE(button, nullptr);
        // A tool button takes its enabled state from its default action, which is why the buttons
        // can be checked at the end straight after the action.
        EXPECT_EQ(button->defaultAction(), velocity->GetAction());
    }

    // A peg is current: the command is validated at idle time and stays off all the same.
    dock->GetTabs()->setCurrentWidget(tabs->GetPegTab());
    (void)BuildAndSelectPeg(*project);
    ASSERT_TRUE(RunUntilLong([&] { return AS_CellIteratorObservable::GetGlobal().GetCurrentPegBase() != nullptr; }));
    EXPECT_TRUE(RunUntilLong([&] { return !velocity->GetAction()->isEnabled(); }));
    for (QToolButton* button : buttons) EXPECT_FALSE(button->isEnabled());
}

}  // namespace scene_property_tabs_app_test
