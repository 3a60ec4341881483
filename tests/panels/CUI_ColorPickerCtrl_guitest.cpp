/*
 * Drives a colour picker controller and its real Qt window and checks what a recording listener
 * receives. A palette colour goes in through Attach, a change is made through the window's own
 * entry points or buttons, and the outcome is read in three places: the controller's edited
 * colour, the sub-widgets, and the log of picks and mode switches. The fixture gives each case its
 * own controller, window and log. Attaching must come before changing, because it sets the
 * listener, the starting colour and whether gradients are allowed.
 */
#include "tests/gui/ProgramResources.h"
#include "tests/panels/PickerListenerLog.h"

#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_ColorPickerQt.h"
#include "panels/CUI_CaptureRGBWidget.h"
#include "panels/CUI_ColorButton.h"
#include "panels/CUI_ColorMemory.h"
#include "panels/CUI_ColorTypeQt.h"
#include "panels/CUI_ColorWheelQt.h"
#include "panels/CUI_GradientPickerQt.h"
#include "panels/CUI_PickerEditDlgQt.h"
#include "panels/CUI_PickerPickModeQt.h"
#include "panels/CUI_ShadePickerQt.h"

#include "gui/GUT_LineEdit.h"

#include "color/CM_RegisterColorTypes.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>

#include <QtWidgets/QFrame>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr CM_ColorRGBA kRed{255, 0, 0, 255};
constexpr CM_ColorRGBA kGreen{0, 255, 0, 255};
constexpr CM_ColorRGBA kBlue{0, 0, 255, 255};

// Reduces a colour to its stop colours in stored order, so gradients can be compared without their
// keys and positions.
std::vector<CM_ColorRGBA> StopColors(const CM_SingleVersionColor& color) {
    std::vector<CM_ColorRGBA> colors;
    for (const CM_GradientData& stop : color.GetGradientStops()) colors.push_back(stop.color);
    return colors;
}

}  // namespace

// A controller whose picker window has no parent.
class ColorPickerCtrlTest : public ::testing::Test {
protected:
    ColorPickerCtrlTest() { CM_RegisterColorTypes(); }

    // Looks the window up on each call and dereferences it unchecked, so it must not be called
    // once the window has been deleted.
    CUI_ColorPickerQt& Picker() { return *dynamic_cast<CUI_ColorPickerQt*>(ctrl.GetPicker()); }

    ProgramResources resources;
    CUI_ColorPickerCtrl ctrl{nullptr};
    PickerListenerLog log;
};

TEST_F(ColorPickerCtrlTest, ASolidAttachedWithGradientsAllowedStaysSolidWithTwoGradientStops) {
    const auto solid = MakePickerColor(u"Skin", CM_Color::kSolid, {{10, 20, 30, 200}});
    ctrl.Attach(&log, *solid, true);

    EXPECT_FALSE(ctrl.IsGradientMode());
    EXPECT_EQ(ctrl.GetEditedKind(), CM_Color::kSolid);
    EXPECT_EQ(ctrl.GetGradientData().GetGradientType(), CM_Color::kLinear);
    EXPECT_EQ(StopColors(ctrl.GetGradientData()),
              (std::vector<CM_ColorRGBA>{{10, 20, 30, 200}, {10, 20, 30, 200}}));
    EXPECT_EQ(ctrl.GetSelectedKey(), ctrl.GetGradientData().GetGradientStops().front().key);
    EXPECT_EQ(ctrl.GetStopRange(), (std::pair<double, double>{0.0, 1.0}));
    EXPECT_TRUE(Picker().isEnabled());
    EXPECT_EQ(Picker().GetCurrentColor(), (CM_ColorRGBA{10, 20, 30, 200}));
    EXPECT_EQ(Picker().GetStartingColor(), (CM_ColorRGBA{10, 20, 30, 200}));
    EXPECT_EQ(Picker().GetName(), UT_String(u"Skin"));
    EXPECT_FALSE(Picker().GetTypeSwitch()->IsGradient());
    EXPECT_TRUE(log.picks.empty());  // showing a colour commits nothing
}

TEST_F(ColorPickerCtrlTest, AGradientEditsItsSelectedStopAndTheModeSwitchesBetweenSolidAndStops) {
    const auto gradient = MakePickerColor(u"Sky", CM_Color::kRadial, {kRed, kGreen, kBlue});
    ctrl.Attach(&log, *gradient, true);
    ASSERT_TRUE(ctrl.IsGradientMode());
    EXPECT_TRUE(Picker().GetTypeSwitch()->IsGradient());
    // A copy, so the keys stay usable after the stop colours are changed below.
    const auto stops = ctrl.GetGradientData().GetGradientStops();
    EXPECT_EQ(ctrl.GetSelectedKey(), stops.front().key);
    EXPECT_EQ(Picker().GetEditedKind(), CM_Color::kRadial);

    // Selecting a stop only loads its colour into the picker. Nothing is edited, so the listener
    // hears nothing.
    Picker().SelectStop(stops[1].key);  // as the gradient editor does
    EXPECT_EQ(Picker().GetCurrentColor(), kGreen);
    EXPECT_TRUE(log.picks.empty());

    // The two arguments describe different colours: hue 60 at half saturation and half value is an
    // olive, while the RGBA is nearly black. The RGBA is what reaches the selected stop and the
    // listener, and the outer stops keep red and blue.
    Picker().SetColorFromEditor({60.0f, 0.5f, 0.5f}, {1, 2, 3, 200});
    EXPECT_EQ(StopColors(ctrl.GetEditedColor()), (std::vector<CM_ColorRGBA>{kRed, {1, 2, 3, 200}, kBlue}));
    EXPECT_EQ(ctrl.GetEditedKind(), CM_Color::kRadial);
    ASSERT_EQ(log.picks.size(), 1u);
    EXPECT_EQ(log.picks[0].value, (CM_ColorRGBA{1, 2, 3, 200}));

    // Going solid takes the colour of the selected stop, here the edited middle one, and not that
    // of the first stop.
    Picker().GetTypeSwitch()->GetButtons()->button(0)->click();  // solid
    EXPECT_FALSE(ctrl.IsGradientMode());
    EXPECT_EQ(ctrl.GetEditedKind(), CM_Color::kSolid);
    EXPECT_EQ(ctrl.GetEditedColor().GetColor().GetColorValue(ctrl.GetEditedColor().GetVersion()),
              (CM_ColorRGBA{1, 2, 3, 200}));
    EXPECT_FALSE(Picker().GetGradientEditor()->isEnabled());

    // The stops outlive the time spent in solid mode: going back brings all three, including the
    // edited middle one.
    Picker().GetTypeSwitch()->GetButtons()->button(1)->click();  // gradient
    EXPECT_TRUE(ctrl.IsGradientMode());
    EXPECT_EQ(StopColors(ctrl.GetEditedColor()), (std::vector<CM_ColorRGBA>{kRed, {1, 2, 3, 200}, kBlue}));
    // Each switch is reported once with its new mode, and attaching a gradient reports no switch.
    EXPECT_EQ(log.modes, (std::vector<bool>{false, true}));
}

TEST_F(ColorPickerCtrlTest, WithoutGradientsTheSwitchIsIgnoredAndTheGradientControlsAreOff) {
    const auto gradient = MakePickerColor(u"Sky", CM_Color::kLinear, {kRed, kBlue});
    // The last argument forbids gradients, so even a colour that has stops is edited as a solid.
    ctrl.Attach(&log, *gradient, false);
    EXPECT_FALSE(ctrl.IsGradientMode());
    EXPECT_EQ(ctrl.GetEditedKind(), CM_Color::kSolid);
    // A request for gradient mode is dropped without telling the listener, so the log holds no
    // switch that did not happen.
    ctrl.SetGradientMode(true);
    EXPECT_FALSE(ctrl.IsGradientMode());
    EXPECT_TRUE(log.modes.empty());
    EXPECT_FALSE(Picker().GetTypeSwitch()->isEnabled());
    EXPECT_FALSE(Picker().GetTypeSwitch()->IsGradient());
    EXPECT_FALSE(Picker().GetGradientEditor()->isEnabled());
    EXPECT_FALSE(Picker().GetNameRow()->GetNameEdit()->isEnabled());
}

TEST_F(ColorPickerCtrlTest, WithoutAListenerThePickerIsDisabledAndAReattachEnablesIt) {
    const auto solid = MakePickerColor(u"Skin", CM_Color::kSolid, {kRed});
    // A null listener is accepted; it leaves the window disabled until a later Attach brings a
    // real one.
    ctrl.Attach(nullptr, *solid, true);
    EXPECT_FALSE(Picker().isEnabled());
    Picker().SetColorFromEditor({0.0f, 1.0f, 1.0f}, kBlue);  // told to no one
    ctrl.Attach(&log, *solid, true);
    EXPECT_TRUE(Picker().isEnabled());
    EXPECT_EQ(ctrl.GetListener(), &log);
}

TEST_F(ColorPickerCtrlTest, AWindowDestroyedFirstIsForgottenAndItsCommitsGoNowhere) {
    const auto solid = MakePickerColor(u"Skin", CM_Color::kSolid, {kRed});
    ctrl.Attach(&log, *solid, true);
    // The controller must notice that its window has gone, otherwise the Attach and ShowPicker
    // below would use a dangling pointer. From here on only the controller is asked, never the
    // Picker() helper.
    delete &Picker();  // as its parent window would
    EXPECT_EQ(ctrl.GetPicker(), nullptr);
    ctrl.Attach(&log, *solid, true);  // no window to tell
    ctrl.ShowPicker();
    EXPECT_TRUE(log.picks.empty());
}

// Which sub-widgets show the new colour after each way of changing it, and what is committed.
TEST_F(ColorPickerCtrlTest, EachEntryPointUpdatesTheOtherSubWidgetsAndCommitsOnce) {
    constexpr CM_ColorRGBA kStart{50, 60, 70, 128};
    // The first three flags say whether that sub-widget must show the new colour afterwards. False
    // marks the widget the change came from, which is not written back to; the last flag says
    // whether the listener gets a pick.
    struct Case {
        const char* entry;
        std::function<void(CUI_ColorPickerQt&)> change;
        CM_ColorRGBA expected;
        bool wheel, editor, nameRow, committed;
    };
    // Alpha tells the entries apart. The wheel, the shades and the capture keep the 128 of the
    // starting colour, so a captured {10, 200, 30, 77} becomes {10, 200, 30, 128}; the value
    // editor, the name row and the memory bring their own alpha. Selecting the stop again shows
    // the starting colour and commits nothing.
    const std::vector<Case> cases = {
        {"wheel", [](CUI_ColorPickerQt& p) { p.SetColorFromWheel({0.0f, 1.0f, 1.0f}, {255, 0, 0}); },
         {255, 0, 0, 128}, false, true, true, true},
        {"value editor", [](CUI_ColorPickerQt& p) { p.SetColorFromEditor({120.0f, 1.0f, 1.0f}, {0, 255, 0, 99}); },
         {0, 255, 0, 99}, true, false, true, true},
        {"name", [](CUI_ColorPickerQt& p) { p.SetColorAndName({1, 2, 3, 4}, u"Renamed"); }, {1, 2, 3, 4}, true, true,
         false, true},
        {"shade", [](CUI_ColorPickerQt& p) { p.GetShades()->GetButtons().back()->click(); }, {0, 0, 0, 128}, true,
         true, true, true},
        {"capture", [](CUI_ColorPickerQt& p) { emit p.GetCapture()->ColorChanged({10, 200, 30, 77}); },
         {10, 200, 30, 128}, true, true, true, true},
        {"memory", [](CUI_ColorPickerQt& p) { emit p.GetMemory()->ColorChanged({9, 8, 7, 6}); }, {9, 8, 7, 6}, true,
         true, true, true},
        {"gradient stop", [this](CUI_ColorPickerQt& p) { p.SelectStop(ctrl.GetSelectedKey()); }, kStart, true, true,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto start = MakePickerColor(u"Start", CM_Color::kSolid, {kStart});
        // Attaching again resets the shared window to the starting colour, so no case sees what
        // the one before it left behind.
        ctrl.Attach(&log, *start, true);
        log.picks.clear();
        CUI_ColorPickerQt& picker = Picker();
        // Read before the change, because the click moves the base colour and the expected value
        // is the colour the button had when it was clicked.
        const QColor brightest = picker.GetShades()->GetButtons().back()->GetColor();
        c.change(picker);
        CM_ColorRGBA expected = c.expected;
        if (std::string(c.entry) == "shade") {  // the shade's colour with the base colour's alpha
            expected = {static_cast<std::uint8_t>(brightest.red()), static_cast<std::uint8_t>(brightest.green()),
                        static_cast<std::uint8_t>(brightest.blue()), 128};
        }
        EXPECT_EQ(picker.GetCurrentColor(), expected);
        const CUI_ColorWheelQt::Rgb rgb{expected.r, expected.g, expected.b};
        // Comparing the match with the flag checks both directions: a widget marked false fails
        // the case if it does show the new colour.
        EXPECT_EQ(picker.GetWheel()->GetRgb() == rgb, c.wheel);
        EXPECT_EQ(picker.GetEditor()->GetCurrentColor() == expected, c.editor);
        EXPECT_EQ(picker.GetNameRow()->GetColorRect()->GetCurrent() == expected, c.nameRow);
        const QColor bar = picker.GetShades()->GetBaseBar()->palette().color(QPalette::Window);
        EXPECT_EQ(bar, QColor(expected.r, expected.g, expected.b));
        EXPECT_EQ(picker.GetStartingColor(), kStart);
        ASSERT_EQ(log.picks.size(), c.committed ? 1u : 0u);
        if (c.committed) {
            EXPECT_EQ(log.picks[0].value, expected);
            EXPECT_EQ(log.picks[0].kind, CM_Color::kSolid);
            // A commit carries a version of its own, so it can't be mistaken for the colour that
            // was attached.
            EXPECT_NE(log.picks[0].version, start->GetVersion());
            EXPECT_EQ(ctrl.GetEditedColor().GetColor().GetColorValue(ctrl.GetEditedColor().GetVersion()), expected);
        }
    }
}

TEST_F(ColorPickerCtrlTest, EveryCommitHasAFreshVersionAndNothingIsSentAfterDetaching) {
    const auto start = MakePickerColor(u"Start", CM_Color::kSolid, {kRed});
    ctrl.Attach(&log, *start, true);
    // Committing twice without a change still gives two picks. They differ in version and keep the
    // attached name.
    Picker().CommitColor();
    Picker().CommitColor();
    ASSERT_EQ(log.picks.size(), 2u);
    EXPECT_NE(log.picks[0].version, log.picks[1].version);
    EXPECT_EQ(log.picks[1].name, UT_String(u"Start"));
    // After detaching, the window still accepts and shows a colour, but the pick count stays at
    // two.
    Picker().DetachController();
    Picker().SetColorFromEditor({0.0f, 0.0f, 0.0f}, kBlue);
    EXPECT_EQ(log.picks.size(), 2u);
    EXPECT_EQ(Picker().GetCurrentColor(), kBlue);
}
