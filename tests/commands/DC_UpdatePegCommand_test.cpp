#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_UpdatePegCommand.h"

#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/C3DFunction.h"
#include "functions/CFunctionBase.h"

#include "platform/PR_Preferences.h"

#include <cstring>

namespace {

class UpdatePegTest : public CommandTest {
protected:
    UpdatePegTest() {
        project->SelectScene(2);
        pegId = AddPegLevel(2, u"Arm");
    }
    ~UpdatePegTest() override { PR_Preferences::Instance().SetShouldSnapLastFrame(false); }

    [[nodiscard]] AS_PegLevelBase& Peg() const { return *AS_GetPegSide(Scene(2).GetLevel(pegId)); }
    bool Run(std::int32_t kind, const PegUpdateData& data) {
        DC_UpdatePegCommand command(project.get(), pegId, kind, data, 2);
        return History().Execute(command, DC_UpdatePegCommand::GetLabel(kind));
    }
    // A rotation function of the peg's kind with keys at frames 0 and 5.
    [[nodiscard]] std::unique_ptr<CFunctionBase> Rotation(double first, double last) const {
        std::unique_ptr<CFunctionBase> function = Peg().GetRotation()->Clone(false);
        function->AddKey(true, false, 0.0, first, false);
        function->AddKey(true, false, 5.0, last, false);
        return function;
    }

    std::int32_t pegId = -1;
};

TEST(UpdatePegKinds, EveryKindHasItsInverseAndLabelKey) {
    const std::int32_t inverse[DC_UpdatePegCommand::kKindCount] = {
        0,  1,  2,  3,  5,  4,  12, 13, 14, 15, 10, 16, 12, 13, 14, 15, 16, 18, 18, 20,
        20, 21, 22, 23, 24, 25, 27, 26, 28, 29, 30, 32, 31, 34, 33, 35, 36, 38, 38, 39};
    const char* labels[DC_UpdatePegCommand::kKindCount] = {
        "IDS_SC_MOVE_PEG", "IDS_SC_LOOP_PEG", "IDS_SC_CHANGE_LOOP_TYPE", "IDS_SC_CHANGE_LOOP",
        "IDS_SC_EXTEND_PEG", "IDS_SC_EXTEND_PEG", "IDS_SC_ROTATE_PEG", "IDS_SC_SHEAR_PEG",
        "IDS_SC_SCALE_PEG", "IDS_SC_SCALE_PEG", "IDS_SC_CHANGE_VELOCITY", "IDS_SC_MOVE_PIVOT_POINT",
        "IDS_SC_ROTATE_PEG", "IDS_SC_SHEAR_PEG", "IDS_SC_SCALE_PEG", "IDS_SC_SCALE_PEG",
        "IDS_SC_MOVE_PIVOT_POINT", "IDS_SC_CHANGE_MOTION", "IDS_SC_CHANGE_MOTION", "IDS_SC_TRANSFORM",
        "IDS_SC_TRANSFORM", "IDS_SC_SCALE_PEG", "IDS_SC_SCALE_PEG", "IDS_SC_ROTATE_PEG",
        "IDS_SC_SHEAR_PEG", "IDS_SC_KEEP_PROPORTIONS", "", "", "", "", "IDS_SC_CHANGE_PIVOT_TYPE",
        "", "", "", "", "IDS_SC_GROUP_ON_EXPORT", "IDS_SC_ADD_COMPOSITE_FOR_GROUP",
        "IDS_SC_ADD_REMOVE_EXPOSURE", "IDS_SC_ADD_REMOVE_EXPOSURE", "IDS_SC_CONSTANT_Z"};
    for (std::int32_t kind = 0; kind < DC_UpdatePegCommand::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(DC_UpdatePegCommand::InverseKind(kind), inverse[kind]);
        EXPECT_STREQ(DC_UpdatePegCommand::LabelKey(kind), labels[kind]);
        if (labels[kind][0] == '\0') {
            EXPECT_TRUE(DC_UpdatePegCommand::GetLabel(kind).empty());
        }
        const std::int32_t code = kind == 11 || kind == 30 ? 33 : kind == 17 ? 32 : 29;
        EXPECT_EQ(DC_UpdatePegCommand::UpdateCode(kind), code);
    }
    EXPECT_EQ(DC_UpdatePegCommand::InverseKind(40), -1);
    EXPECT_EQ(DC_UpdatePegCommand::InverseKind(-1), -1);
}

// Each carried-out kind changes the peg, broadcasts kind 5 with its code and the level, and
// undo gives back the project's exact bytes and the old value (some values are not stored);
// redo gives back the changed bytes.
TEST_F(UpdatePegTest, EachKindChangesThePegAndUndoRestoresIt) {
    struct Case {
        std::int32_t kind;
        PegUpdateData data;
        bool (*changed)(const AS_PegLevelBase&);
    };
    auto with = [](auto fill) {
        PegUpdateData data;
        fill(data);
        return data;
    };
    const Case cases[] = {
        {0, with([](PegUpdateData& d) { d.offsetEW = 3; d.offsetNS = -2; d.offsetFB = 1; }),
         [](const AS_PegLevelBase& p) { return p.GetOffsetX() == 3 && p.GetOffsetY() == -2 && p.GetOffsetZ() == 1; }},
        {1, with([](PegUpdateData& d) { d.flagA = true; }), [](const AS_PegLevelBase& p) { return p.IsLoopEnabled(); }},
        {2, with([](PegUpdateData& d) { d.loopType = 1; }), [](const AS_PegLevelBase& p) { return p.GetLoopMode() == 1; }},
        {3, with([](PegUpdateData& d) { d.value = 24.9; }), [](const AS_PegLevelBase& p) { return p.GetLoopValue() == 24; }},
        {21, with([](PegUpdateData& d) { d.value = 2.5; }), [](const AS_PegLevelBase& p) { return p.GetScaleFactorX() == 2.5; }},
        {22, with([](PegUpdateData& d) { d.value = 0.5; }), [](const AS_PegLevelBase& p) { return p.GetScaleFactorY() == 0.5; }},
        {23, with([](PegUpdateData& d) { d.value = 45; }), [](const AS_PegLevelBase& p) { return p.GetRotationOffset() == 45; }},
        {24, with([](PegUpdateData& d) { d.value = 10; }), [](const AS_PegLevelBase& p) { return p.GetSkewOffset() == 10; }},
        {28, with([](PegUpdateData& d) { d.start = 4; d.length = 20; }),
         [](const AS_PegLevelBase& p) { return p.GetStartFrame() == 4 && p.GetPassLength() == 20; }},
        {29, PegUpdateData{}, [](const AS_PegLevelBase&) { return true; }},
        {30, with([](PegUpdateData& d) { d.flagA = !PegUpdateData{}.flagA; }),
         [](const AS_PegLevelBase& p) { return p.GetPivotAppliesToScaling(); }},
        {35, with([](PegUpdateData& d) { d.flagA = true; }), [](const AS_PegLevelBase& p) { return p.GetGroupOnExport(); }},
        {36, with([](PegUpdateData& d) { d.flagA = false; }),
         [](const AS_PegLevelBase& p) { return !p.GetAddCompositeForGroup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<std::uint8_t> before = State();
        UpdateRecorder recorder(*project->GetNotifProxy());
        ASSERT_TRUE(Run(c.kind, c.data));
        EXPECT_TRUE(c.changed(Peg()));
        ASSERT_FALSE(recorder.seen.empty());
        EXPECT_EQ(recorder.seen.back().kind, 5);
        EXPECT_EQ(recorder.seen.back().code, DC_UpdatePegCommand::UpdateCode(c.kind));
        EXPECT_EQ(recorder.seen.back().object, Scene(2).GetLevel(pegId));
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
        if (c.kind != 29) {
            EXPECT_FALSE(c.changed(Peg()));
        }
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(UpdatePegTest, StaticScaleSetsBothScalesUnderKeepProportions) {
    Peg().SetProportionalScaling(true);
    PegUpdateData data;
    data.value = 3.0;
    ASSERT_TRUE(Run(21, data));
    EXPECT_EQ(Peg().GetScaleFactorX(), 3.0);
    EXPECT_EQ(Peg().GetScaleFactorY(), 3.0);
}

// The replacement ending with a hold is repaired only with the preference on, the old function
// ending on a hold and the change not keeping its end; undo puts the old object back.
TEST_F(UpdatePegTest, RotationReplacementRepairsTheEndingHold) {
    struct Case {
        bool preference;
        double oldLast;
        bool keepEndAsIs;
        double expectedLast;
    };
    const Case cases[] = {
        {true, 0.00005, false, 10.0},  // within 0.0001 of the key before: repaired
        {false, 0.00005, false, 90.0},
        {true, 0.5, false, 90.0},
        {true, 0.00005, true, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedLast + (c.preference ? 1000 : 0) + (c.keepEndAsIs ? 100 : 0));
        PR_Preferences::Instance().SetShouldSnapLastFrame(c.preference);
        CFunctionBase* old = Peg().SetRotation(Rotation(0.0, c.oldLast)).release();
        delete old;
        const CFunctionBase* installed = Peg().GetRotation();
        PegUpdateData data;
        data.function = Rotation(10.0, 90.0).release();
        data.keepEndAsIs = c.keepEndAsIs;
        ASSERT_TRUE(Run(6, data));
        EXPECT_EQ(Peg().GetRotation()->GetKeys().back()->GetValue(), c.expectedLast);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Peg().GetRotation(), installed);
    }
}

// A command that never runs deletes the objects it carries; the leak checker sees the rest.
TEST_F(UpdatePegTest, UnexecutedReplacementDeletesWhatItCarries) {
    for (std::int32_t kind : {6, 7, 8, 9, 10, 12, 13, 14, 15}) {
        PegUpdateData data;
        data.function = Rotation(1.0, 2.0).release();
        if (kind == 14 || kind == 15) data.velocityFunction = Peg().GetVelocity()->Clone(true).release();
        DC_UpdatePegCommand never(project.get(), pegId, kind, data, 2);
    }
    for (std::int32_t kind : {11, 16, 17, 18}) {
        PegUpdateData data;
        data.path = Peg().GetMotionPath()->Clone(true).release();
        if (kind == 18) data.velocityFunction = Peg().GetVelocity()->Clone(true).release();
        DC_UpdatePegCommand never(project.get(), pegId, kind, data, 2);
    }
    PegUpdateData data;
    data.scaleNSFunction = Peg().GetScaleY()->Clone(true).release();
    DC_UpdatePegCommand never(project.get(), pegId, 25, data, 2);
}

// Every replacement installs the carried object; undo gives back the exact bytes and the old
// object itself, redo the changed bytes.
TEST_F(UpdatePegTest, ReplacementsInstallTheObjectAndUndoPutsTheOldOneBack) {
    for (std::int32_t kind : {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
        SCOPED_TRACE(kind);
        const bool isPath = kind == 11 || kind == 16 || kind == 17 || kind == 18;
        PegUpdateData data;
        const void* carried = nullptr;
        if (isPath) {
            data.path = (kind == 17 || kind == 18 ? Peg().GetMotionPath() : Peg().GetPivotPath())->Clone(true).release();
            carried = data.path;
        } else {
            data.function = Rotation(2.0, 3.0).release();
            carried = data.function;
        }
        if (kind == 14 || kind == 15 || kind == 18) data.velocityFunction = Peg().GetVelocity()->Clone(true).release();
        auto current = [&]() -> const void* {
            switch (kind) {
            case 6: case 12: return Peg().GetRotation();
            case 7: case 13: return Peg().GetSkew();
            case 8: case 14: return Peg().GetScaleY();
            case 9: case 15: return Peg().GetScaleX();
            case 10: return Peg().GetVelocity();
            case 11: case 16: return Peg().GetPivotPath();
            default: return Peg().GetMotionPath();
            }
        };
        const void* old = current();
        const std::vector<std::uint8_t> before = State();
        ASSERT_TRUE(Run(kind, data));
        EXPECT_EQ(current(), carried);
        const std::vector<std::uint8_t> after = State();
        if (!isPath) {
            EXPECT_NE(after, before);
        }
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(current(), old);
        EXPECT_EQ(State(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(UpdatePegTest, ProportionalEastWestScalingCopiesItIntoNorthSouthAndUndoRestores) {
    Peg().SetProportionalScaling(true);
    const std::vector<std::uint8_t> before = State();
    const CFunctionBase* oldEastWest = Peg().GetScaleX();
    PegUpdateData data;
    data.function = Rotation(1.0, 4.0).release();
    data.flagA = true;
    ASSERT_TRUE(Run(9, data));
    EXPECT_NE(Peg().GetScaleY(), Peg().GetScaleX());
    EXPECT_EQ(Peg().GetScaleY()->GetKeys().back()->GetValue(), 4.0);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Peg().GetScaleX(), oldEastWest);
    EXPECT_EQ(State(), before);
}

TEST_F(UpdatePegTest, KeepProportionsOnCopiesNorthSouthAndUndoRestores) {
    Peg().SetScaleFactorX(2.0);
    Peg().SetScaleFactorY(3.0);
    const CFunctionBase* oldNorthSouth = Peg().GetScaleY();
    const std::vector<std::uint8_t> before = State();
    PegUpdateData data;
    data.flagA = true;
    ASSERT_TRUE(Run(25, data));
    EXPECT_TRUE(Peg().GetProportionalScaling());
    EXPECT_EQ(Peg().GetScaleFactorX(), 3.0);
    EXPECT_NE(Peg().GetScaleY(), oldNorthSouth);
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(Peg().GetProportionalScaling());
    EXPECT_EQ(Peg().GetScaleFactorX(), 2.0);
    EXPECT_EQ(Peg().GetScaleY(), oldNorthSouth);
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_TRUE(Peg().GetProportionalScaling());
}

TEST_F(UpdatePegTest, UnknownLevelOrKindIsRefusedAndLeavesTheHistory) {
    const std::vector<std::uint8_t> before = State();
    DC_UpdatePegCommand missing(project.get(), 9999, 23, PegUpdateData{}, 2);
    EXPECT_EQ(missing.Execute(), nullptr);
    DC_UpdatePegCommand unsupported(project.get(), pegId, 40, PegUpdateData{}, 2);
    EXPECT_EQ(unsupported.Execute(), nullptr);
    EXPECT_EQ(State(), before);
}

}  // namespace
