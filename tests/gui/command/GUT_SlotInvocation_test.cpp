#include "gui/command/GUT_SlotInvocation.h"

#include "CommandTargets_helpers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct EnablerCase {
    const char* command;
    const char* enabler;
};

}  // namespace

TEST(GUT_DeriveEnablerName, FollowsTheNamingRule) {
    const EnablerCase cases[] = {
        {"1OnShowHideGrid()", "1OnUpdateShowHideGrid(GUT_CmdUI*)"},
        {"1On12FieldGrid()", "1OnUpdate12FieldGrid(GUT_CmdUI*)"},
        {"1paste()", "1updatePaste(GUT_CmdUI*)"},
        {"1save()", "1updateSave(GUT_CmdUI*)"},
        {"1ExportTemplate()", "1UpdateExportTemplate(GUT_CmdUI*)"},
        {"1DoPlay()", "1DoUpdatePlay(GUT_CmdUI*)"},
        {"1onSelect()", "1onUpdateSelect(GUT_CmdUI*)"},   // either case of On
        {"1dO_Thing()", "1dOUpdate_Thing(GUT_CmdUI*)"},   // anything but a lower-case letter after Do
        {"1Onion()", "1UpdateOnion(GUT_CmdUI*)"},         // On followed by a lower-case letter
        {"1donate()", "1updateDonate(GUT_CmdUI*)"},
        {"1On()", "1OnUpdate(GUT_CmdUI*)"},               // five characters: still behind On
        {"1On)", "1UpdateOnGUT_CmdUI*)"},                 // four characters: never behind On
        {"1do)", "1updateDoGUT_CmdUI*)"},
        {"1_hidden()", "1update_hidden(GUT_CmdUI*)"},
        {"", ""},
    };
    for (const EnablerCase& c : cases)
        EXPECT_EQ(GUT_DeriveEnablerName(QByteArray(c.command)), QByteArray(c.enabler)) << c.command;
}

TEST(GUT_HasSlot, KnowsOnlySlotsOfExactlyTheCodedSignature) {
    TestView view;
    EXPECT_TRUE(GUT_HasSlot(&view, "1OnToggle()"));
    EXPECT_TRUE(GUT_HasSlot(&view, "1OnUpdateToggle(GUT_CmdUI*)"));
    EXPECT_FALSE(GUT_HasSlot(&view, "OnToggle()"));            // not coded
    EXPECT_FALSE(GUT_HasSlot(&view, "2OnToggle()"));           // the signal code
    EXPECT_FALSE(GUT_HasSlot(&view, "1OnToggle( )"));          // not normalised
    EXPECT_FALSE(GUT_HasSlot(&view, "1destroyed(QObject*)"));  // a signal
    EXPECT_FALSE(GUT_HasSlot(&view, "1OnMissing()"));
    EXPECT_FALSE(GUT_HasSlot(nullptr, "1OnToggle()"));
    EXPECT_FALSE(GUT_HasSlot(&view, nullptr));
}

TEST(GUT_InvokeSlot, CallsTheSlotAndPassesThePointerArgument) {
    TestView view;
    GUT_InvokeSlot(&view, "1OnToggle()");
    EXPECT_EQ(view.calls, QStringList{"OnToggle"});

    view.answer.enable = false;
    view.answer.text = "Toggle grid";
    GUT_CmdUI ui;
    ui.enabled = true;
    GUT_InvokeSlotWithPointer(&view, "1OnUpdateToggle(GUT_CmdUI*)", &ui);
    EXPECT_EQ(view.answer.calls, 1);
    EXPECT_FALSE(ui.enabled);
    EXPECT_EQ(ui.text, u"Toggle grid");

    GUT_InvokeSlot(nullptr, "1OnToggle()");  // nothing
    GUT_InvokeSlot(&view, nullptr);
    EXPECT_EQ(view.calls.size(), 1);
}

TEST(GUT_InvokeSlot, ASlotThatNeedsArgumentsThrowsNamingClassAndSlot) {
    TestView view;
    ASSERT_TRUE(GUT_HasSlot(&view, "1OnTakesInt(int)"));
    try {
        GUT_InvokeSlot(&view, "1OnTakesInt(int)");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "TestView::OnTakesInt slot not reconized");
    }
    try {
        GUT_InvokeSlotWithBool(&view, "1OnPlain(bool)", true);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "TestView::OnPlain(bool) slot not reconized");
    }
    EXPECT_TRUE(view.calls.isEmpty());
}
