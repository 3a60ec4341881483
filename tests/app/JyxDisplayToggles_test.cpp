/*
 * Checks the commands that switch display aids on and off, together with the enablers that
 * describe them in toolbars and menus. A test usually reads a state, runs the command and compares
 * the state afterwards, while Fill runs an enabler and hands back the UI object it filled. Some
 * switches are backed by preferences, others act on the rows of the scene's composition order or
 * on a list widget found by name. The user level decides whether the onion skin carries the auto
 * light table with it, so tests set the level before they rely on either behavior.
 */
#include "app/JyxDisplayToggles.h"

#include "app/WqApplication.h"

#include "tests/app/AppDisplaySwitches.h"

#include "gui/command/GUT_ActionTargetList.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_QtString.h"

#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Converts the UI text to a plain string, so that it can be compared with literals and is readable
// in a failure message.
std::string Text(const GUT_CmdUI& ui) { return UT_QStringFromWString(ui.text).toStdString(); }

}  // namespace

// Stands in for the static light table's list: it takes the show-all and hide-all commands
// while it has the focus.
// Stands in for the exposure sheet's light-table strip, the commands' named target.
class LightTableList : public QWidget {
    Q_OBJECT
public:
    // Commands for the strip look for a target by name, so the widget needs both this object name
    // and its entry in the target list to be found.
    LightTableList() {
        setObjectName(QStringLiteral("SLTListBox"));
        GUT_ActionTargetList::Instance()->AddTarget(this);
    }
    std::vector<std::string> calls;
public slots:
    // Both slots add to the same list, so it keeps the order of the calls as well as their kind.
    void OnShowAll() { calls.emplace_back("show"); }
    void OnHideAll() { calls.emplace_back("hide"); }
};

// Runs both starting states of the light table at three user levels. At level 1 the light table
// ends equal to the new onion skin state, so a skin going from off to on leaves it on even if it
// started off. At levels 2 and 3 it keeps its starting value.
TEST_F(DisplaySwitches, TheOnionSkinTakesTheAutoLightTableAlongOnlyAtTheFirstLevel) {
    for (const int level : {1, 2, 3}) {
        for (const bool lightTable : {false, true}) {
            application->SetUserLevel(level);
            // The command only flips, so it is called just when the state differs from the one
            // wanted. This has to come before the onion skin is switched, because the result is
            // compared with this starting value.
            if (application->GetDisplayToggles().IsAutoLightTableOn() != lightTable) application->GetDisplayToggles().OnAutoLightTable();
            const bool onion = application->GetDisplayToggles().IsOnionSkinOn();
            application->GetDisplayToggles().OnTurnOnOffOnion();
            EXPECT_EQ(application->GetDisplayToggles().IsOnionSkinOn(), !onion);
            EXPECT_EQ(PR_PrefsRend::Instance().IsOnionSkinEnabled(), !onion);
            EXPECT_EQ(application->GetDisplayToggles().IsAutoLightTableOn(), level == 1 ? !onion : lightTable) << level << lightTable;
        }
    }
}

TEST_F(DisplaySwitches, ToolbarFormsCheckWhileOnAndMenuFormsNever) {
    // At level 2 the onion skin leaves the light table alone, so the two switches can be flipped
    // side by side without disturbing each other's checks.
    application->SetUserLevel(2);
    for (int round = 0; round < 2; ++round) {
        const bool onion = application->GetDisplayToggles().IsOnionSkinOn();
        const GUT_CmdUI bar = Fill(&JyxDisplayToggles::OnUpdateTurnOnOffOnion);
        const GUT_CmdUI menu = Fill(&JyxDisplayToggles::OnUpdateTurnOnOffOnionMenu);
        EXPECT_TRUE(bar.enabled && menu.enabled);
        EXPECT_EQ(bar.check, onion);
        EXPECT_FALSE(bar.menuCheck || menu.check || menu.menuCheck);
        // The text names what the command would do next, not the present state: while the skin is
        // on it offers to turn it off.
        EXPECT_EQ(Text(bar), onion ? "Turn Onion Skin Off" : "Turn Onion Skin On");
        EXPECT_EQ(Text(menu), Text(bar));

        const bool lightTable = application->GetDisplayToggles().IsAutoLightTableOn();
        const GUT_CmdUI lightBar = Fill(&JyxDisplayToggles::OnUpdateAutoLightTable);
        const GUT_CmdUI lightMenu = Fill(&JyxDisplayToggles::OnUpdateAutoLightTableMenu);
        EXPECT_EQ(lightBar.check, lightTable);
        EXPECT_FALSE(lightBar.menuCheck || lightMenu.check || lightMenu.menuCheck);
        EXPECT_EQ(Text(lightBar), lightTable ? "Turn Auto Light Table Off" : "Turn Auto Light Table On");

        // The menu commands are used for the flip, so the second round shows the toolbar enablers
        // following a change made from the menu form.
        application->GetDisplayToggles().OnTurnOnOffOnionMenu();
        application->GetDisplayToggles().OnAutoLightTableMenu();
        EXPECT_NE(application->GetDisplayToggles().IsOnionSkinOn(), onion);
        EXPECT_NE(application->GetDisplayToggles().IsAutoLightTableOn(), lightTable);
    }

    // The preference switches check both forms and flip their preference.
    struct Switch {
        // The commands are called through member pointers on the live toggles object; the reader
        // beside them looks at the preference itself.
        void (JyxDisplayToggles::*command)();
        void (JyxDisplayToggles::*enabler)(GUT_CmdUI*) const;
        std::function<bool()> read;
    };
    PR_Preferences& preferences = PR_Preferences::Instance();
    const Switch switches[] = {
        {&JyxDisplayToggles::OnShowOutlineOnSelection, &JyxDisplayToggles::OnUpdateShowOutlineOnSelection,
         [&] { return preferences.GetOutlineOnSelection(); }},
        {&JyxDisplayToggles::OnShowOutlineOnOnionSkin, &JyxDisplayToggles::OnUpdateShowOutlineOnOnionSkin,
         [&] { return preferences.GetOutlineOnOnionSkin(); }},
        {&JyxDisplayToggles::OnSnapLastKeyFrame, &JyxDisplayToggles::OnUpdateSnapLastKeyFrame,
         [&] { return preferences.GetShouldSnapLastFrame(); }},
    };
    for (const Switch& entry : switches) {
        // The second round flips the preference back, so the shared preferences are left as they
        // were.
        for (int round = 0; round < 2; ++round) {
            const bool on = entry.read();
            const GUT_CmdUI ui = Fill(entry.enabler);
            EXPECT_TRUE(ui.enabled);
            EXPECT_EQ(ui.check, on);
            // Unlike the onion skin and light table enablers above, these set the menu check as
            // well.
            EXPECT_EQ(ui.menuCheck, on);
            (application->GetDisplayToggles().*entry.command)();
            EXPECT_EQ(entry.read(), !on);
        }
    }
}

TEST_F(DisplaySwitches, WithoutADocumentTheSwitchesAreDisabledAndOnlyThePreferenceChanges) {
    // Closing the project leaves the application without a document, which is asserted before
    // anything else is tried.
    application->OnFileClose();
    ASSERT_EQ(application->GetDocument(), nullptr);
    // Level 1 is chosen because there the light table follows the onion skin, and that link is
    // expected to hold without a document too.
    application->SetUserLevel(1);
    const bool onion = application->GetDisplayToggles().IsOnionSkinOn();
    application->GetDisplayToggles().OnTurnOnOffOnion();
    EXPECT_EQ(PR_PrefsRend::Instance().IsOnionSkinEnabled(), !onion);
    EXPECT_EQ(application->GetDisplayToggles().IsAutoLightTableOn(), !onion);

    // The text passed in shows whether an enabler writes one. The onion skin's replaces it even
    // when disabled, while the auto light table's leaves it as it was.
    const GUT_CmdUI onionUi = Fill(&JyxDisplayToggles::OnUpdateTurnOnOffOnion, u"before");
    EXPECT_FALSE(onionUi.enabled);
    EXPECT_EQ(Text(onionUi), "Turn Onion Skin On");
    const GUT_CmdUI lightUi = Fill(&JyxDisplayToggles::OnUpdateAutoLightTable, u"before");
    EXPECT_FALSE(lightUi.enabled);
    EXPECT_EQ(Text(lightUi), "before");
    for (const auto enabler : {&JyxDisplayToggles::OnUpdateShowOutlineOnSelection,
                                  &JyxDisplayToggles::OnUpdateShowOutlineOnOnionSkin,
                                  &JyxDisplayToggles::OnUpdateSnapLastKeyFrame, &JyxDisplayToggles::OnUpdateEditVelocity})
        EXPECT_FALSE(Fill(enabler).enabled);
    // Nothing to show or hide, and nothing happens.
    application->GetDisplayToggles().OnShowHideBkg();
    EXPECT_FALSE(application->GetDisplayToggles().IsBackgroundShown());
}

TEST_F(DisplaySwitches, TheStaticLightTableSwitchHidesAllFirstThenShowsAll) {
    // The strip hears the switch wherever the keyboard is.
    LightTableList list;

    // The light table starts out shown, so the first switch has to hide and the second has to
    // show.
    EXPECT_TRUE(application->GetDisplayToggles().IsStaticLightTableShown());
    EXPECT_TRUE(Fill(&JyxDisplayToggles::OnUpdateSltOnOff).check);
    application->GetDisplayToggles().OnSltOnOff();
    EXPECT_FALSE(application->GetDisplayToggles().IsStaticLightTableShown());
    const GUT_CmdUI hidden = Fill(&JyxDisplayToggles::OnUpdateSltOnOff);
    EXPECT_FALSE(hidden.check || hidden.menuCheck);
    application->GetDisplayToggles().OnSltOnOff();
    EXPECT_TRUE(application->GetDisplayToggles().IsStaticLightTableShown());
    const GUT_CmdUI shown = Fill(&JyxDisplayToggles::OnUpdateSltOnOff);
    EXPECT_TRUE(shown.check);
    EXPECT_FALSE(shown.menuCheck);
    // One call per switch and in this order; a command sent twice, or not delivered to the named
    // widget, would change the list.
    EXPECT_EQ(list.calls, (std::vector<std::string>{"hide", "show"}));
}

TEST_F(DisplaySwitches, TheBackgroundSwitchShowsAHiddenBitmapRowThenHidesIt) {
    CDopeSheetObj* scene = Scene();
    ASSERT_NE(scene, nullptr);
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    // The current cell and the scene must share one composition order, so that a row changed
    // through either is seen in the checks here.
    ASSERT_EQ(AS_CellIteratorObservable::GetGlobal().GetCompositionOrder(), order);
    // Without a bitmap row the switch changes nothing.
    application->GetDisplayToggles().OnShowHideBkg();
    EXPECT_FALSE(application->GetDisplayToggles().IsBackgroundShown());

    const std::int32_t id = scene->NewLevelId();
    ASSERT_TRUE(scene->AddLevel(AS_BitmapLevelObj::Create(u"Background", id)));
    // The new row is hidden by hand, so the first switch has something to show.
    order->SetVisibleAt(order->FindLevelIndex(id), false);
    // Counts the visible rows other than the bitmap's. The count is taken before the switching and
    // compared after each step.
    const auto visibleOthers = [&] {
        int count = 0;
        for (std::int32_t index = 0; index < order->GetCount(); ++index)
            if (order->GetLevelIdAt(index) != id && order->IsVisibleAt(index)) ++count;
        return count;
    };
    const int before = visibleOthers();
    // The expected visibility after each of three switches: the hidden row appears, disappears and
    // appears again. The row's index is looked up from its id each time.
    for (const bool visible : {true, false, true}) {
        application->GetDisplayToggles().OnShowHideBkg();
        EXPECT_EQ(order->IsVisibleAt(order->FindLevelIndex(id)), visible);
        EXPECT_EQ(application->GetDisplayToggles().IsBackgroundShown(), visible);
        EXPECT_EQ(visibleOthers(), before);  // the other rows stay as they are
    }
    // Its enabler shows nothing of its own.
    const GUT_CmdUI ui = Fill(&JyxDisplayToggles::OnUpdateShowHideBkg, u"text");
    EXPECT_TRUE(ui.enabled);
    EXPECT_FALSE(ui.check || ui.menuCheck);
    EXPECT_EQ(Text(ui), "text");
}

TEST_F(DisplaySwitches, EditVelocityStaysOffOnEveryKindOfLevelForWantOfAnEditor) {
    CDopeSheetObj* scene = Scene();
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    const std::int32_t bitmap = scene->NewLevelId();
    ASSERT_TRUE(scene->AddLevel(AS_BitmapLevelObj::Create(u"Picture", bitmap)));
    const std::int32_t sound = scene->NewLevelId();
    ASSERT_TRUE(scene->AddLevel(AS_SoundLevel::CreateWithNewContent(u"Voice", sound)));
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    for (const std::int32_t id : {sound, bitmap}) {
        // The third argument is the row in the composition order, found from the level's id. The
        // assertion after it makes sure that the enabler is asked about the intended level.
        cell.SetCurrentCell(0, 1, order->FindLevelIndex(id));
        ASSERT_EQ(cell.GetCurrentLevel(), scene->GetLevel(id));
        EXPECT_FALSE(Fill(&JyxDisplayToggles::OnUpdateEditVelocity).enabled);
    }
    // The bitmap came last in the loop, so it is still the current level. Having a peg side, it
    // shows that the command is not disabled for lack of one.
    ASSERT_NE(cell.GetCurrentPegBase(), nullptr);  // the bitmap level has a peg side
}

#include "JyxDisplayToggles_test.moc"
