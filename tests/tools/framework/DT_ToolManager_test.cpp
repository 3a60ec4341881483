/*
 * Tests how tool managers share the active state and how edit commands reach them by name.
 * Switching a manager passes the opposite state to the one it links to, and on along the chain. An
 * activation partner is a callback that is told to give up instead, and destroying the active
 * manager of a linked pair hands activity to the other. A small concrete subclass fills in the
 * overrides so that the base behaviour can be tried without real tools.
 */
#include "tools/framework/DT_ToolManager.h"

#include "platform/GUT_CmdUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TestManager : public DT_ToolManager {
public:
    using DT_ToolManager::DT_ToolManager;
    void OnKeyUp(PL_KeyCode /*key*/) override {}
    void OnKeyDown(PL_KeyCode /*key*/, bool /*autoRepeat*/, const std::u16string& /*text*/) override {}
    bool OnPointerEvent(std::int32_t /*kind*/, PL_KeyModifiers /*modifiers*/, const UT_Point* /*points*/,
                        const float* /*pressures*/, std::int32_t /*count*/, const PL_WindowRef& /*window*/) override {
        return false;
    }
    void UpdateCursor(UT_Point /*point*/) override {}
    void Reset() override {}
    void Suspend() override {}
    void Resume() override {}
    // The one override with an effect: it turns the flag on, so a call by slot name can be seen to
    // reach the derived class.
    void updateCut(GUT_CmdUI* ui) override { ui->Enable(true); }
};

}  // namespace

TEST(DT_ToolManager, NewManagerIsActiveAndUnlinked) {
    TestManager manager(QStringLiteral("DrawingToolManager"));
    EXPECT_EQ(manager.objectName(), QStringLiteral("DrawingToolManager"));
    EXPECT_TRUE(manager.IsActive());
    EXPECT_EQ(manager.GetLinkedManager(), nullptr);
    manager.SetActive(false);
    EXPECT_FALSE(manager.IsActive());
}

TEST(DT_ToolManager, LinkedManagersAlternate) {
    TestManager drawing(QStringLiteral("DrawingToolManager"));
    TestManager planning(QStringLiteral("ScenePlanningToolManager"));
    drawing.SetLinkedManager(&planning);
    // The links point at each other, so a switch that follows them comes back to where it started
    // and has to end there.
    planning.SetLinkedManager(&drawing);
    drawing.SetActive(true);
    EXPECT_TRUE(drawing.IsActive());
    EXPECT_FALSE(planning.IsActive());
    planning.SetActive(true);
    EXPECT_FALSE(drawing.IsActive());
    EXPECT_TRUE(planning.IsActive());
    // a chain of three: each link takes the opposite of the one before
    TestManager third(QStringLiteral("Third"));
    // Drawing now leads to planning and planning to third. Third is switched off first so that its
    // change shows: drawing on, planning off, third on.
    planning.SetLinkedManager(&third);
    third.SetActive(false);
    drawing.SetActive(true);
    EXPECT_FALSE(planning.IsActive());
    EXPECT_TRUE(third.IsActive());
    // Locals are destroyed in reverse order, so without this planning would outlive the manager it
    // points to.
    planning.SetLinkedManager(&drawing);  // third goes first
}

TEST(DT_ToolManager, AnActivationPartnerIsToldToGiveUpWheneverTheManagerIsMadeActive) {
    TestManager drawing(QStringLiteral("DrawingToolManager"));
    std::vector<bool> told;
    drawing.SetActivationPartner([&told](bool active) { told.push_back(active); });
    // A new manager is already active, so neither of these calls changes its own state, yet both
    // tell the partner false. Switching off tells it nothing, which leaves two entries.
    drawing.SetActive(true);
    drawing.SetActive(true);  // already active: the partner may have taken over meanwhile
    drawing.SetActive(false);
    EXPECT_FALSE(drawing.IsActive());
    EXPECT_EQ(told, (std::vector<bool>{false, false}));
}

TEST(DT_ToolManager, DestroyingOneLeavesThePartnerUnlinkedAndActive) {
    TestManager drawing(QStringLiteral("DrawingToolManager"));
    auto planning = std::make_unique<TestManager>(QStringLiteral("ScenePlanningToolManager"));
    drawing.SetLinkedManager(planning.get());
    planning->SetLinkedManager(&drawing);
    planning->SetActive(true);
    ASSERT_FALSE(drawing.IsActive());
    // Destroying the active manager must clear the pointer the other one holds and switch that one
    // on, or the pair would be left with no active manager.
    planning.reset();
    EXPECT_EQ(drawing.GetLinkedManager(), nullptr);
    EXPECT_TRUE(drawing.IsActive());
}

TEST(DT_ToolManager, BaseEnablersOnlyDisableAndSlotsReachTheDerivedManager) {
    TestManager manager(QStringLiteral("DrawingToolManager"));
    for (const char* enabler : {"updateCopy", "updatePaste", "OnUpdateEditPasteSpecial", "OnUpdateClear",
                                "updateSelectAll", "updateDeselect"}) {
        GUT_CmdUI ui;
        ui.enabled = true;
        ui.text = u"Paste";
        ui.SetCheck(true, true);
        // invokeMethod looks the slot up by name at run time and returns false if none takes these
        // arguments, so a renamed slot fails here and not at compile time. The text and check
        // marks are set beforehand to show that the enabler changes the enabled flag and leaves
        // them alone.
        ASSERT_TRUE(QMetaObject::invokeMethod(&manager, enabler, Q_ARG(GUT_CmdUI*, &ui))) << enabler;
        EXPECT_FALSE(ui.enabled) << enabler;
        EXPECT_EQ(ui.text, u"Paste") << enabler;
        EXPECT_TRUE(ui.check) << enabler;
        EXPECT_TRUE(ui.menuCheck) << enabler;
    }
    GUT_CmdUI ui;
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "updateCut", Q_ARG(GUT_CmdUI*, &ui)));
    EXPECT_TRUE(ui.enabled);
    for (const char* command : {"cut", "copy", "paste", "OnClear", "selectAll", "deselect"}) {
        EXPECT_TRUE(QMetaObject::invokeMethod(&manager, command)) << command;
    }
}
