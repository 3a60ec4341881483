/*
 * Sets the onion skin's switch and its counts of previous and next drawings in three ways: through
 * stored preferences, through the menu entries and by calling the commands directly. Each test
 * begins with StoreOnionSkin, which takes the switch, the previous count and the next count in
 * that order. The results are then read back from the command enablers, from the getters of
 * JyxOnionCounts and from g_AppRenderInterface, which the views read, and these must agree. Within
 * a test the counts carry over from one step to the next, so the order of the steps matters.
 */
#include "app/JyxOnionCounts.h"

#include "app/WqApplication.h"
#include "app/JyxMenuBar.h"

#include "tests/app/AppDisplaySwitches.h"

#include "render/views/CToolManagerInterface.h"
#include "render/views/JyxAppServices.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/PL_WindowRef.h"
#include "platform/PR_PrefsRend.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // A null widget is accepted and leaves the count at zero, so a counter can be built before the
    // test asserts that its widget exists.
    explicit PaintCounter(QWidget* widget) {
        if (widget != nullptr) widget->installEventFilter(this);
    }
    // Returning false passes the event on, so the watched widget still paints as usual.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
    // Public so that a test can set it back to zero before each step it measures.
    int count = 0;
};

}  // namespace

TEST_F(DisplaySwitches, WithTheOnionSkinOffTheCountCommandsAreDisabledAndReadZero) {
    StoreOnionSkin(false, 2, 3);
    // The order matters to the loop further down: the next entries for 0 to 3 stand at indexes 0
    // to 3, the previous entries for 0 to 3 at indexes 4 to 7, and the two cycles come last.
    void (JyxOnionCounts::*const enablers[])(GUT_CmdUI*) const = {
        &JyxOnionCounts::OnUpdateNextDrawingNone,      &JyxOnionCounts::OnUpdateNextDrawingOne,
        &JyxOnionCounts::OnUpdateNextDrawingTwo,       &JyxOnionCounts::OnUpdateNextDrawingThree,
        &JyxOnionCounts::OnUpdatePreviousDrawingNone,  &JyxOnionCounts::OnUpdatePreviousDrawingOne,
        &JyxOnionCounts::OnUpdatePreviousDrawingTwo,   &JyxOnionCounts::OnUpdatePreviousDrawingThree,
        &JyxOnionCounts::OnUpdateNextDrawingCycle,     &JyxOnionCounts::OnUpdatePreviousDrawingCycle,
    };
    for (const auto enabler : enablers) {
        const GUT_CmdUI ui = Fill(enabler);
        EXPECT_FALSE(ui.enabled || ui.check || ui.menuCheck);
    }
    // The stored counts are 2 and 3, yet the views must read zero: the switch hides the counts
    // from them.
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinPrevious(), 0);
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinNext(), 0);

    // On, the entry of each count checks in both forms and the views read the counts.
    StoreOnionSkin(true, 2, 3);
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinPrevious(), 2);
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinNext(), 3);
    // With 2 and 3 stored, only n == 2 may check a previous entry (index 6) and only n == 3 a next
    // entry (index 3).
    for (int n = 0; n < 4; ++n) {
        const GUT_CmdUI previous = Fill(enablers[4 + n]);
        const GUT_CmdUI next = Fill(enablers[n]);
        EXPECT_TRUE(previous.enabled && next.enabled);
        EXPECT_EQ(previous.check, n == 2) << n;
        EXPECT_EQ(previous.menuCheck, n == 2) << n;
        EXPECT_EQ(next.check, n == 3) << n;
        EXPECT_EQ(next.menuCheck, n == 3) << n;
    }
    EXPECT_TRUE(Fill(&JyxOnionCounts::OnUpdateNextDrawingCycle).enabled);
}

TEST_F(DisplaySwitches, EachCountEntryOfTheOnionSkinMenuSetsItsCountAndTheChecksFollow) {
    StoreOnionSkin(true, 0, 0);
    // The count entries are in the third level's View › Onion Skin menu, as More Features gives it.
    application->SetUserLevel(3);
    // Built after the level is set, so that the menu bar holds the entries of that level.
    application->GetMenuBar().BuildMenuBar();
    struct Case {
        const char* id;
        int previous;
        int next;
    };
    // The rows share one running state, and each gives both counts after its entry is chosen.
    // After onionNextTwo the pair is 0 and 2, so onionPreviousTwo must give 2 and 2, leaving the
    // next count alone. Moving a row changes what the rows after it expect.
    const Case cases[] = {
        {"onionNextOne", 0, 1},      {"onionNextThree", 0, 3},   {"onionNextTwo", 0, 2},
        {"onionPreviousTwo", 2, 2},  {"onionPreviousOne", 1, 2}, {"onionPreviousThree", 3, 2},
        {"onionPreviousNone", 0, 2}, {"onionNextNone", 0, 0},
    };
    // The position of an id in this array and the one below is the count its entry sets.
    const char* const nextEntries[] = {"onionNextNone", "onionNextOne", "onionNextTwo", "onionNextThree"};
    const char* const previousEntries[] = {"onionPreviousNone", "onionPreviousOne", "onionPreviousTwo",
                                           "onionPreviousThree"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A fatal failure inside a helper only returns from the helper; this wrapper ends the test
        // as well.
        ASSERT_NO_FATAL_FAILURE(Choose(c.id));
        EXPECT_EQ(application->GetOnionCounts().GetPreviousDrawingCount(), c.previous);
        EXPECT_EQ(application->GetOnionCounts().GetNextDrawingCount(), c.next);
        EXPECT_EQ(g_AppRenderInterface->GetOnionSkinNext(), c.next);
        // The menu, opened again, checks the entry of each count and no other.
        for (int n = 0; n < 4; ++n) {
            const QAction* next = MenuItem(nextEntries[n]);
            const QAction* previous = MenuItem(previousEntries[n]);
            ASSERT_TRUE(next != nullptr && previous != nullptr);
            EXPECT_EQ(next->isChecked(), n == c.next) << nextEntries[n];
            EXPECT_EQ(previous->isChecked(), n == c.previous) << previousEntries[n];
        }
    }
    // With the onion skin off the entries are greyed.
    StoreOnionSkin(false, 1, 1);
    const QAction* off = MenuItem("onionNextThree");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->isEnabled());
}

TEST_F(DisplaySwitches, FourCyclePressesComeBackAndEachRepaintsBothViews) {
    StoreOnionSkin(true, 1, 2);
    PaintCounter drawing(CanvasWidget(JyxApplication::kDrawingView));
    PaintCounter camera(CanvasWidget(JyxApplication::kCameraView));
    ASSERT_NE(CanvasWidget(JyxApplication::kDrawingView), nullptr);
    ASSERT_NE(CanvasWidget(JyxApplication::kCameraView), nullptr);
    // Lets the paints still pending from the setup run first, so that they are not taken for the
    // answer to the first press.
    QTest::qWait(100);
    // The presses start from the stored next count of 2 and wrap after 3: 2, 3, 0, 1, 2.
    const std::array<int, 4> expected{3, 0, 1, 2};
    for (const int count : expected) {
        // Both counters restart at every press, so that each press has to bring a paint of its own
        // to each view.
        drawing.count = 0;
        camera.count = 0;
        application->GetOnionCounts().OnNextDrawingCycle();
        EXPECT_EQ(application->GetOnionCounts().GetNextDrawingCount(), count);
        // Paint events can arrive later through the event loop, so the test waits for both
        // counters instead of reading them straight away.
        EXPECT_TRUE(RunUntil([&] { return drawing.count > 0 && camera.count > 0; })) << count;
    }
    EXPECT_EQ(application->GetOnionCounts().GetNextDrawingCount(), 2);
    // Starting at 1, the previous count passes 2, 3 and 0 and is back at 1 after the fourth press.
    for (int press = 0; press < 4; ++press) application->GetOnionCounts().OnPreviousDrawingCycle();
    EXPECT_EQ(application->GetOnionCounts().GetPreviousDrawingCount(), 1);
}

TEST_F(DisplaySwitches, WhileThePointerIsDownTheCyclesAreDisabledAndChangeNothing) {
    StoreOnionSkin(true, 1, 1);
    application->GetMainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(application->GetMainWindow()));
    DT_DrawingToolManager* tools = application->GetDrawingToolManager();
    ASSERT_NE(tools, nullptr);
    // The press below is sent straight to this manager, so it has to be the current one. The cast
    // gives null for another kind of manager and the assertion then fails.
    ASSERT_EQ(dynamic_cast<DT_DrawingToolManager*>(application->GetCurrentToolManager()), tools);
    (void)tools->OnPointerEvent(CToolManagerInterface::kPress, PL_KeyModifiers(), nullptr, nullptr, 0, PL_WindowRef());
    // Without a registered press, the checks below would say nothing about a pointer held down.
    ASSERT_TRUE(tools->IsButtonDown());
    EXPECT_FALSE(Fill(&JyxOnionCounts::OnUpdateNextDrawingCycle).enabled);
    EXPECT_FALSE(Fill(&JyxOnionCounts::OnUpdatePreviousDrawingCycle).enabled);
    // The commands are called directly, past their enablers, so the handlers themselves have to
    // refuse. If OnNextDrawingNone got through, the next count would be 0 and not 1.
    application->GetOnionCounts().OnNextDrawingCycle();
    application->GetOnionCounts().OnPreviousDrawingCycle();
    application->GetOnionCounts().OnNextDrawingNone();
    EXPECT_EQ(application->GetOnionCounts().GetPreviousDrawingCount(), 1);
    EXPECT_EQ(application->GetOnionCounts().GetNextDrawingCount(), 1);
    (void)tools->OnPointerEvent(CToolManagerInterface::kRelease, PL_KeyModifiers(), nullptr, nullptr, 0,
                                PL_WindowRef());
    // The release alone brings the commands back, and the next press counts from the untouched 1
    // to 2.
    EXPECT_TRUE(Fill(&JyxOnionCounts::OnUpdateNextDrawingCycle).enabled);
    application->GetOnionCounts().OnNextDrawingCycle();
    EXPECT_EQ(application->GetOnionCounts().GetNextDrawingCount(), 2);
}

TEST_F(DisplaySwitches, AStoredCountOutOfRangeIsTakenAndTheNextPressBringsItBack) {
    StoreOnionSkin(true, 5, 7);
    EXPECT_EQ(application->GetOnionCounts().GetPreviousDrawingCount(), 5);
    EXPECT_EQ(application->GetOnionCounts().GetNextDrawingCount(), 7);
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinNext(), 7);
    application->GetOnionCounts().OnPreviousDrawingCycle();
    application->GetOnionCounts().OnNextDrawingCycle();
    // The counts wrap by remainder and are not first cut to the range: 5 + 1 = 6 leaves 2 when
    // divided by 4, and 7 + 1 = 8 leaves 0. Cutting 5 to 3 first would have given 0.
    EXPECT_EQ(application->GetOnionCounts().GetPreviousDrawingCount(), 2);
    EXPECT_EQ(application->GetOnionCounts().GetNextDrawingCount(), 0);
    // The render services give way when the application goes.
    JyxAppRenderInterface* ours = g_AppRenderInterface;
    // Clears the modified mark before the application is destroyed, so that the project has no
    // change to save at that point.
    application->GetDocument()->GetAnimationSet()->SetModified(false);
    application.reset();
    // The old pointer is only compared here, never followed, as the application that set it is
    // gone.
    EXPECT_NE(g_AppRenderInterface, ours);
    // The global pointer is followed after the application's end, so a usable object has to be in
    // its place, one that answers with zero drawings.
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinNext(), 0);
}
