/*
 * Runs the application's display commands (onion skin, light tables, background row, outline and
 * snapping preferences, velocity editing) and compares what they change with what their enablers
 * then report. A test usually reads a state, runs a command through the application, and reads the
 * state again from the application, the preferences or the render interface that the views use.
 * The preferences, the cell iterator and the render interface are reached through globals, so
 * tests read a starting value or store their own instead of assuming a default. LightTableList
 * declares Q_OBJECT in a source file, which is why the .moc file is included at the end.
 */
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "tests/app/AppTestSupport.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/PL_WindowRef.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_QtString.h"
#include "render/views/CCanvasView.h"
#include "render/views/CToolManagerInterface.h"
#include "render/views/JyxAppServices.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Enabler = void (JyxApplication::*)(GUT_CmdUI*);
using Command = void (JyxApplication::*)();

// Keeps the event loop running while it polls, so repaints and focus changes can arrive. Returns
// false if the condition still fails after 5000 ms.
bool RunUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

std::string Text(const GUT_CmdUI& ui) { return UT_QStringFromWString(ui.text).toStdString(); }

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // A null widget is accepted because the repaint test builds its counters before it asserts
    // that the canvases exist; the count then stays 0.
    explicit PaintCounter(QWidget* widget) {
        if (widget != nullptr) widget->installEventFilter(this);
    }
    // Returning false passes the event on, so the widget still paints as usual while it is being
    // counted.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
    // Public so that a test can set it back to 0 before the step it measures.
    int count = 0;
};

class DisplaySwitches : public AppProjectTest {
protected:

    // Runs one enabler on a fresh GUT_CmdUI, so no check mark or text is left over from an earlier
    // call. Passing a text lets a test tell an enabler that writes its own text from one that
    // leaves it alone.
    GUT_CmdUI Fill(Enabler enabler, const UT_String& text = {}) {
        GUT_CmdUI ui;
        ui.text = text;
        // Starting enabled means that a disabled result must come from the enabler itself.
        ui.Enable(true);  // as the route hands it over
        (application.get()->*enabler)(&ui);
        return ui;
    }
    // Needs an open document: neither the document nor its animation set is checked for null.
    [[nodiscard]] CDopeSheetObj* Scene() const { return application->GetDocument()->GetAnimationSet()->GetCurrentScene(); }
    // Gives null when the view has no holder or no canvas view, so callers have to check before
    // using the widget.
    [[nodiscard]] QWidget* CanvasWidget(JyxApplication::ViewWindow view) const {
        const CViewHolder* holder = application->GetViewHolder(view);
        return holder != nullptr && holder->canvasView != nullptr ? holder->canvasView->GetCanvasWidget() : nullptr;
    }
    // Sets the onion-skin preferences and has the application take them.
    void StoreOnionSkin(bool on, int previous, int next) {
        // The counts are stored exactly as given, without a range check, which lets a test put 5
        // and 7 there. The reload comes last so that it sees all three values.
        PR_PrefsRend& preferences = PR_PrefsRend::Instance();
        preferences.SetOnionSkinEnabled(on);
        preferences.SetFramesBefore(previous);
        preferences.SetFramesAfter(next);
        application->ReloadOnionSkinSettings();
    }
};

}  // namespace

// Stands in for the static light table's list: it takes the show-all and hide-all commands
// while it has the focus.
class LightTableList : public QWidget {
    Q_OBJECT
public:
    // Holds the calls in the order they arrive, so a test can check the sequence as well as the
    // number.
    std::vector<std::string> calls;
public slots:
    // The test makes no connection to these slots. Q_OBJECT makes them callable by name, so
    // renaming one can break a caller without a compile error.
    void OnShowAll() { calls.emplace_back("show"); }
    void OnHideAll() { calls.emplace_back("hide"); }
};

// Runs six combinations of user level and starting light table state. The onion skin state carries
// over from one round to the next, so it is read just before the switch and not assumed.
TEST_F(DisplaySwitches, TheOnionSkinTakesTheAutoLightTableAlongOnlyAtTheFirstLevel) {
    for (const int level : {1, 2, 3}) {
        for (const bool lightTable : {false, true}) {
            application->SetUserLevel(level);
            // The command is a toggle, so it runs only when the light table is not yet in the
            // wanted starting state.
            if (application->IsAutoLightTableOn() != lightTable) application->OnAutoLightTable();
            const bool onion = application->IsOnionSkinOn();
            application->OnTurnOnOffOnion();
            EXPECT_EQ(application->IsOnionSkinOn(), !onion);
            EXPECT_EQ(PR_PrefsRend::Instance().IsOnionSkinEnabled(), !onion);
            // At level 1 the light table takes the onion skin's new value: onion off and light
            // table off end with both on. At levels 2 and 3 the same press leaves the light table
            // off.
            EXPECT_EQ(application->IsAutoLightTableOn(), level == 1 ? !onion : lightTable) << level << lightTable;
        }
    }
}

// Compares the toolbar and menu enablers of the same switch, then the preference switches, whose
// single enabler sets both kinds of check mark.
TEST_F(DisplaySwitches, ToolbarFormsCheckWhileOnAndMenuFormsNever) {
    // Above level 1 the onion skin switch does not move the light table, so the two can be flipped
    // independently below.
    application->SetUserLevel(2);
    // The commands at the end of the round flip both switches, so the second round sees the
    // opposite state whatever the first one started with.
    for (int round = 0; round < 2; ++round) {
        const bool onion = application->IsOnionSkinOn();
        const GUT_CmdUI bar = Fill(&JyxApplication::OnUpdateTurnOnOffOnion);
        const GUT_CmdUI menu = Fill(&JyxApplication::OnUpdateTurnOnOffOnionMenu);
        EXPECT_TRUE(bar.enabled && menu.enabled);
        EXPECT_EQ(bar.check, onion);
        EXPECT_FALSE(bar.menuCheck || menu.check || menu.menuCheck);
        // The text names what the next press will do, not the current state: while the onion skin
        // is on it reads "Turn Onion Skin Off".
        EXPECT_EQ(Text(bar), onion ? "Turn Onion Skin Off" : "Turn Onion Skin On");
        EXPECT_EQ(Text(menu), Text(bar));

        const bool lightTable = application->IsAutoLightTableOn();
        const GUT_CmdUI lightBar = Fill(&JyxApplication::OnUpdateAutoLightTable);
        const GUT_CmdUI lightMenu = Fill(&JyxApplication::OnUpdateAutoLightTableMenu);
        EXPECT_EQ(lightBar.check, lightTable);
        EXPECT_FALSE(lightBar.menuCheck || lightMenu.check || lightMenu.menuCheck);
        EXPECT_EQ(Text(lightBar), lightTable ? "Turn Auto Light Table Off" : "Turn Auto Light Table On");

        application->OnTurnOnOffOnionMenu();
        application->OnAutoLightTableMenu();
        EXPECT_NE(application->IsOnionSkinOn(), onion);
        EXPECT_NE(application->IsAutoLightTableOn(), lightTable);
    }

    // The preference switches check both forms and flip their preference.
    struct Switch {
        Command command;
        Enabler enabler;
        // A callable, so that one table can hold switches whose preferences have different
        // getters.
        std::function<bool()> read;
    };
    PR_Preferences& preferences = PR_Preferences::Instance();
    const Switch switches[] = {
        {&JyxApplication::OnShowOutlineOnSelection, &JyxApplication::OnUpdateShowOutlineOnSelection,
         [&] { return preferences.GetOutlineOnSelection(); }},
        {&JyxApplication::OnShowOutlineOnOnionSkin, &JyxApplication::OnUpdateShowOutlineOnOnionSkin,
         [&] { return preferences.GetOutlineOnOnionSkin(); }},
        {&JyxApplication::OnSnapLastKeyFrame, &JyxApplication::OnUpdateSnapLastKeyFrame,
         [&] { return preferences.GetShouldSnapLastFrame(); }},
    };
    for (const Switch& entry : switches) {
        // Two presses cover both directions and leave the shared preference as it was found: off
        // becomes on, then off again.
        for (int round = 0; round < 2; ++round) {
            const bool on = entry.read();
            const GUT_CmdUI ui = Fill(entry.enabler);
            EXPECT_TRUE(ui.enabled);
            EXPECT_EQ(ui.check, on);
            EXPECT_EQ(ui.menuCheck, on);
            (application.get()->*entry.command)();
            EXPECT_EQ(entry.read(), !on);
        }
    }
}

// Closes the document first, then calls handlers and enablers directly, so the handlers themselves
// have to cope with a null document.
TEST_F(DisplaySwitches, WithoutADocumentTheSwitchesAreDisabledAndOnlyThePreferenceChanges) {
    application->OnFileClose();
    ASSERT_EQ(application->GetDocument(), nullptr);
    // Level 1 is chosen because there the light table follows the onion skin, and the test shows
    // that it still does so with no document open.
    application->SetUserLevel(1);
    const bool onion = application->IsOnionSkinOn();
    application->OnTurnOnOffOnion();
    EXPECT_EQ(PR_PrefsRend::Instance().IsOnionSkinEnabled(), !onion);
    EXPECT_EQ(application->IsAutoLightTableOn(), !onion);

    // The text "before" is a probe. The onion skin enabler replaces it even while disabling the
    // command, whereas the light table enabler disables the command and leaves the text alone.
    const GUT_CmdUI onionUi = Fill(&JyxApplication::OnUpdateTurnOnOffOnion, u"before");
    EXPECT_FALSE(onionUi.enabled);
    EXPECT_EQ(Text(onionUi), "Turn Onion Skin On");
    const GUT_CmdUI lightUi = Fill(&JyxApplication::OnUpdateAutoLightTable, u"before");
    EXPECT_FALSE(lightUi.enabled);
    EXPECT_EQ(Text(lightUi), "before");
    for (const Enabler enabler : {&JyxApplication::OnUpdateShowOutlineOnSelection,
                                  &JyxApplication::OnUpdateShowOutlineOnOnionSkin,
                                  &JyxApplication::OnUpdateSnapLastKeyFrame, &JyxApplication::OnUpdateEditVelocity})
        EXPECT_FALSE(Fill(enabler).enabled);
    // Nothing to show or hide, and nothing happens.
    application->OnShowHideBkg();
    EXPECT_FALSE(application->IsBackgroundShown());
}

// The commands go to the widget that has the focus, so a focused list has to exist before the
// first press.
TEST_F(DisplaySwitches, TheStaticLightTableSwitchHidesAllFirstThenShowsAll) {
    LightTableList list;
    list.setFocusPolicy(Qt::StrongFocus);
    list.show();
    list.activateWindow();
    // A widget can hold the keyboard focus only in an active window, so activation is awaited
    // before the focus is requested.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.setFocus();
    ASSERT_TRUE(RunUntil([&] { return list.hasFocus(); }));

    // The switch starts in the shown state, which is why the first press hides.
    EXPECT_TRUE(application->IsStaticLightTableShown());
    EXPECT_TRUE(Fill(&JyxApplication::OnUpdateSltOnOff).check);
    application->OnSltOnOff();
    EXPECT_FALSE(application->IsStaticLightTableShown());
    const GUT_CmdUI hidden = Fill(&JyxApplication::OnUpdateSltOnOff);
    EXPECT_FALSE(hidden.check || hidden.menuCheck);
    application->OnSltOnOff();
    EXPECT_TRUE(application->IsStaticLightTableShown());
    const GUT_CmdUI shown = Fill(&JyxApplication::OnUpdateSltOnOff);
    EXPECT_TRUE(shown.check);
    EXPECT_FALSE(shown.menuCheck);
    // One call for each press, in order: the first press sent "hide" and the second "show".
    EXPECT_EQ(list.calls, (std::vector<std::string>{"hide", "show"}));
}

// Uses a bitmap row that starts hidden, so the first press has something to show, and watches that
// other rows are not touched.
TEST_F(DisplaySwitches, TheBackgroundSwitchShowsAHiddenBitmapRowThenHidesIt) {
    CDopeSheetObj* scene = Scene();
    ASSERT_NE(scene, nullptr);
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    // The result is read from the scene's order, so the global cell iterator must be working on
    // that same order for the checks to mean anything.
    ASSERT_EQ(AS_CellIteratorObservable::GetGlobal().GetCompositionOrder(), order);
    // Without a bitmap row the switch changes nothing.
    application->OnShowHideBkg();
    EXPECT_FALSE(application->IsBackgroundShown());

    const std::int32_t id = scene->NewLevelId();
    ASSERT_TRUE(scene->AddLevel(AS_BitmapLevelObj::Create(u"Background", id)));
    // Rows are addressed by index but identified by id, so the index is looked up from the id here
    // and again after each press.
    order->SetVisibleAt(order->FindLevelIndex(id), false);
    // Counts the visible rows apart from the background. It compares a total, not the state of
    // each single row.
    const auto visibleOthers = [&] {
        int count = 0;
        for (std::int32_t index = 0; index < order->GetCount(); ++index)
            if (order->GetLevelIdAt(index) != id && order->IsVisibleAt(index)) ++count;
        return count;
    };
    const int before = visibleOthers();
    // From the hidden start, three presses must give shown, hidden, shown.
    for (const bool visible : {true, false, true}) {
        application->OnShowHideBkg();
        EXPECT_EQ(order->IsVisibleAt(order->FindLevelIndex(id)), visible);
        EXPECT_EQ(application->IsBackgroundShown(), visible);
        EXPECT_EQ(visibleOthers(), before);  // the other rows stay as they are
    }
    // Its enabler shows nothing of its own.
    const GUT_CmdUI ui = Fill(&JyxApplication::OnUpdateShowHideBkg, u"text");
    EXPECT_TRUE(ui.enabled);
    EXPECT_FALSE(ui.check || ui.menuCheck);
    EXPECT_EQ(Text(ui), "text");
}

// Selects a sound level and then a bitmap level as the current one; the enabler must refuse the
// first and accept the second.
TEST_F(DisplaySwitches, EditVelocityNeedsALevelWithAPegSide) {
    CDopeSheetObj* scene = Scene();
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    const std::int32_t bitmap = scene->NewLevelId();
    ASSERT_TRUE(scene->AddLevel(AS_BitmapLevelObj::Create(u"Picture", bitmap)));
    const std::int32_t sound = scene->NewLevelId();
    ASSERT_TRUE(scene->AddLevel(AS_SoundLevel::CreateWithNewContent(u"Voice", sound)));
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SetCurrentCell(0, 1, order->FindLevelIndex(sound));
    // Confirms that the sound level really is current. Without this, the disabled result could
    // just as well come from having no current level.
    ASSERT_EQ(cell.GetCurrentLevel(), scene->GetLevel(sound));
    EXPECT_FALSE(Fill(&JyxApplication::OnUpdateEditVelocity).enabled);
    cell.SetCurrentCell(0, 1, order->FindLevelIndex(bitmap));
    ASSERT_EQ(cell.GetCurrentLevel(), scene->GetLevel(bitmap));
    EXPECT_TRUE(Fill(&JyxApplication::OnUpdateEditVelocity).enabled);
    application->OnEditVelocity();  // no effect of its own
    EXPECT_EQ(cell.GetCurrentLevel(), scene->GetLevel(bitmap));
}

// Covers the enablers and count commands with the onion skin off and then on, using the same
// stored counts in both halves.
TEST_F(DisplaySwitches, WithTheOnionSkinOffTheCountCommandsAreDisabledAndReadZero) {
    // The stored counts are not zero, so the zeros read below must come from the onion skin being
    // off.
    StoreOnionSkin(false, 2, 3);
    // The order matters, because the loop further down indexes this table: 0 to 3 are the next
    // counts, 4 to 7 the previous counts, and the two cycle commands come last.
    const Enabler enablers[] = {
        &JyxApplication::OnUpdateNextDrawingNone,      &JyxApplication::OnUpdateNextDrawingOne,
        &JyxApplication::OnUpdateNextDrawingTwo,       &JyxApplication::OnUpdateNextDrawingThree,
        &JyxApplication::OnUpdatePreviousDrawingNone,  &JyxApplication::OnUpdatePreviousDrawingOne,
        &JyxApplication::OnUpdatePreviousDrawingTwo,   &JyxApplication::OnUpdatePreviousDrawingThree,
        &JyxApplication::OnUpdateNextDrawingCycle,     &JyxApplication::OnUpdatePreviousDrawingCycle,
    };
    for (const Enabler enabler : enablers) {
        const GUT_CmdUI ui = Fill(enabler);
        EXPECT_FALSE(ui.enabled || ui.check || ui.menuCheck);
    }
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinPrevious(), 0);
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinNext(), 0);

    // On, the entry of each count checks in both forms and the views read the counts.
    StoreOnionSkin(true, 2, 3);
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinPrevious(), 2);
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinNext(), 3);
    // With 2 before and 3 after, the previous entry is checked at n = 2 (index 6) and the next
    // entry at n = 3 (index 3); the others stay unchecked.
    for (int n = 0; n < 4; ++n) {
        const GUT_CmdUI previous = Fill(enablers[4 + n]);
        const GUT_CmdUI next = Fill(enablers[n]);
        EXPECT_TRUE(previous.enabled && next.enabled);
        EXPECT_EQ(previous.check, n == 2) << n;
        EXPECT_EQ(previous.menuCheck, n == 2) << n;
        EXPECT_EQ(next.check, n == 3) << n;
        EXPECT_EQ(next.menuCheck, n == 3) << n;
    }
    EXPECT_TRUE(Fill(&JyxApplication::OnUpdateNextDrawingCycle).enabled);
    // The entries other than "none after" leave the counts; that one clears the next count.
    for (const Command command : {&JyxApplication::OnNextDrawingOne, &JyxApplication::OnNextDrawingTwo,
                                  &JyxApplication::OnNextDrawingThree, &JyxApplication::OnPreviousDrawingNone,
                                  &JyxApplication::OnPreviousDrawingOne, &JyxApplication::OnPreviousDrawingTwo,
                                  &JyxApplication::OnPreviousDrawingThree})
        (application.get()->*command)();
    EXPECT_EQ(application->GetPreviousDrawingCount(), 2);
    EXPECT_EQ(application->GetNextDrawingCount(), 3);
    application->OnNextDrawingNone();
    EXPECT_EQ(application->GetNextDrawingCount(), 0);
}

// A cycle press adds one and wraps from 3 to 0, so four presses return to the starting count.
TEST_F(DisplaySwitches, FourCyclePressesComeBackAndEachRepaintsBothViews) {
    StoreOnionSkin(true, 1, 2);
    PaintCounter drawing(CanvasWidget(JyxApplication::kDrawingView));
    PaintCounter camera(CanvasWidget(JyxApplication::kCameraView));
    ASSERT_NE(CanvasWidget(JyxApplication::kDrawingView), nullptr);
    ASSERT_NE(CanvasWidget(JyxApplication::kCameraView), nullptr);
    // Gives paints still pending from start-up time to finish, so they are not mistaken for the
    // repaint caused by a press.
    QTest::qWait(100);
    // The next count starts at 2, so the presses give 3, 0, 1 and 2.
    const std::array<int, 4> expected{3, 0, 1, 2};
    for (const int count : expected) {
        // Both counters are cleared before the press; a paint seen afterwards in the wait is then
        // taken as its result.
        drawing.count = 0;
        camera.count = 0;
        application->OnNextDrawingCycle();
        EXPECT_EQ(application->GetNextDrawingCount(), count);
        EXPECT_TRUE(RunUntil([&] { return drawing.count > 0 && camera.count > 0; })) << count;
    }
    EXPECT_EQ(application->GetNextDrawingCount(), 2);
    // The previous count starts at 1 and runs through 2, 3 and 0 back to 1.
    for (int press = 0; press < 4; ++press) application->OnPreviousDrawingCycle();
    EXPECT_EQ(application->GetPreviousDrawingCount(), 1);
}

// Holds the drawing tool's button down between a press and a release event, and checks that the
// count commands are blocked just for that time.
TEST_F(DisplaySwitches, WhileThePointerIsDownTheCyclesAreDisabledAndChangeNothing) {
    StoreOnionSkin(true, 1, 1);
    application->GetMainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(application->GetMainWindow()));
    DT_DrawingToolManager* tools = application->GetDrawingToolManager();
    ASSERT_NE(tools, nullptr);
    // The press is sent to the drawing tool manager, so that one has to be the application's
    // current manager for the button state to count.
    ASSERT_EQ(dynamic_cast<DT_DrawingToolManager*>(application->GetCurrentToolManager()), tools);
    (void)tools->OnPointerEvent(CToolManagerInterface::kPress, PL_KeyModifiers(), nullptr, nullptr, 0, PL_WindowRef());
    ASSERT_TRUE(tools->IsButtonDown());
    EXPECT_FALSE(Fill(&JyxApplication::OnUpdateNextDrawingCycle).enabled);
    EXPECT_FALSE(Fill(&JyxApplication::OnUpdatePreviousDrawingCycle).enabled);
    // The handlers are called directly, past their disabled enablers, so they must refuse on their
    // own. This includes the command that would otherwise set the next count to 0.
    application->OnNextDrawingCycle();
    application->OnPreviousDrawingCycle();
    application->OnNextDrawingNone();
    EXPECT_EQ(application->GetPreviousDrawingCount(), 1);
    EXPECT_EQ(application->GetNextDrawingCount(), 1);
    (void)tools->OnPointerEvent(CToolManagerInterface::kRelease, PL_KeyModifiers(), nullptr, nullptr, 0,
                                PL_WindowRef());
    EXPECT_TRUE(Fill(&JyxApplication::OnUpdateNextDrawingCycle).enabled);
    // After the release the same press works again and takes the next count from 1 to 2.
    application->OnNextDrawingCycle();
    EXPECT_EQ(application->GetNextDrawingCount(), 2);
}

// Counts above 3 are accepted from the preferences and handed to the views unchanged; a cycle
// press then brings them back into 0 to 3.
TEST_F(DisplaySwitches, AStoredCountOutOfRangeIsTakenAndTheNextPressBringsItBack) {
    StoreOnionSkin(true, 5, 7);
    EXPECT_EQ(application->GetPreviousDrawingCount(), 5);
    EXPECT_EQ(application->GetNextDrawingCount(), 7);
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinNext(), 7);
    application->OnPreviousDrawingCycle();
    application->OnNextDrawingCycle();
    // The results match adding one and taking the remainder by 4: 5 gives 6, remainder 2, and 7
    // gives 8, remainder 0.
    EXPECT_EQ(application->GetPreviousDrawingCount(), 2);
    EXPECT_EQ(application->GetNextDrawingCount(), 0);
    // The render services give way when the application goes.
    JyxAppRenderInterface* ours = g_AppRenderInterface;
    // Clears the modified mark so that the application goes down without unsaved changes.
    application->GetDocument()->GetAnimationSet()->SetModified(false);
    // The fixture's pointer is null from here on, so nothing below may go through the application.
    application.reset();
    // The old pointer is only compared, never dereferenced, since its object may be gone. The
    // global must still lead to a usable interface, which reports 0.
    EXPECT_NE(g_AppRenderInterface, ours);
    EXPECT_EQ(g_AppRenderInterface->GetOnionSkinNext(), 0);
}

#include "JyxApplication_Display_test.moc"
