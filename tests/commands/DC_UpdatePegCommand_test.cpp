/*
 * Checks the peg commands, which change static values, replace whole animation functions and
 * paths, or alter a peg's timing and keys. A kind number picks the change, and a record carries
 * plain values or raw pointers to objects that the command takes over. Each forward kind has an
 * inverse kind, and undo must restore the stored bytes and, after a replacement, the very same old
 * object, so many checks compare addresses. A second fixture adds a marker key and a start offset
 * to follow frames through timing changes. Its tests also compare the live loop record, which the
 * bytes show only in part.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_UpdatePegCommand.h"

#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/C3DFunction.h"
#include "functions/CCatmullCurve.h"
#include "functions/CFunctionBase.h"

#include "platform/PR_Preferences.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

class UpdatePegTest : public CommandTest {
protected:
    UpdatePegTest() {
        project->SelectScene(2);
        pegId = AddPegLevel(2, u"Arm");
    }
    // The preferences are a single instance shared by the whole test program, so the flag is
    // switched off after each test and cannot change the results of later ones.
    ~UpdatePegTest() override { PR_Preferences::Instance().SetShouldSnapLastFrame(false); }

    // Gives the peg part of the level. Broadcasts carry the level itself, so those checks compare
    // with GetLevel and not with this.
    [[nodiscard]] AS_PegLevelBase& Peg() const { return *AS_GetPegSide(Scene(2).GetLevel(pegId)); }
    // Pointers in the record belong to the command from here on: it installs them or deletes them.
    // A caller may still compare their addresses afterwards but must not free them or use them in
    // another record.
    bool Run(std::int32_t kind, const PegUpdateData& data) {
        DC_UpdatePegCommand command(project.get(), pegId, kind, data, 2);
        return History().Execute(command, DC_UpdatePegCommand::GetLabel(kind));
    }
    // A rotation function of the peg's kind with keys at frames 0 and 5.
    [[nodiscard]] std::unique_ptr<CFunctionBase> Rotation(double first, double last) const {
        // Cloning the peg's function gives an object of the same concrete class. The key at frame
        // 5 is the last one, so tests recognise an installed function by the value of its final
        // key.
        std::unique_ptr<CFunctionBase> function = Peg().GetRotation()->Clone(false);
        function->AddKey(true, false, 0.0, first, false);
        function->AddKey(true, false, 5.0, last, false);
        return function;
    }

    std::int32_t pegId = -1;
};

TEST(UpdatePegKinds, EveryKindHasItsInverseAndLabelKey) {
    // Indexed by kind. Many kinds undo themselves, such as 0 to 3; pairs undo each other, such as
    // 4 and 5 or 26 and 27; others lead to a separate undo form that is its own inverse, such as 6
    // to 12, 17 to 18 and 37 to 38. A new kind needs an entry here and in the labels, since
    // missing entries at the end are silently filled with 0 or null.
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
        // Every key has its English text.
        EXPECT_EQ(DC_UpdatePegCommand::GetLabel(kind).empty(), labels[kind][0] == '\0');
        // Kinds 16 and 18 are the inverses of 11 and 17 but share the common code 29, so undoing a
        // path change broadcasts another code than making it.
        const std::int32_t code = kind == 11 || kind == 30 ? 33 : kind == 17 ? 32 : 29;
        EXPECT_EQ(DC_UpdatePegCommand::UpdateCode(kind), code);
    }
    // The numbers just outside the range at both ends have no inverse.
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
    // Starts from a default record, so that a case states just the fields it sets.
    auto with = [](auto fill) {
        PegUpdateData data;
        fill(data);
        return data;
    };
    // Each value must differ from the peg's starting one, because the check is run again after the
    // undo and has to fail there. Kind 3 is given 24.9 and holds 24: the fraction is cut off, not
    // rounded. Kind 30 takes the opposite of the record's default, so it stays a change if that
    // default is altered.
    const Case cases[] = {
        {0, with([](PegUpdateData& d) { d.offsetEW = 3; d.offsetNS = -2; d.offsetFB = 1; }),
         [](const AS_PegLevelBase& p) { return p.GetOffsetX() == 3 && p.GetOffsetY() == -2 && p.GetOffsetZ() == 1; }},
        {1, with([](PegUpdateData& d) { d.enabled = true; }), [](const AS_PegLevelBase& p) { return p.IsLoopEnabled(); }},
        {2, with([](PegUpdateData& d) { d.loopType = 1; }), [](const AS_PegLevelBase& p) { return p.GetLoopMode() == 1; }},
        {3, with([](PegUpdateData& d) { d.value = 24.9; }), [](const AS_PegLevelBase& p) { return p.GetLoopValue() == 24; }},
        {21, with([](PegUpdateData& d) { d.value = 2.5; }), [](const AS_PegLevelBase& p) { return p.GetScaleFactorX() == 2.5; }},
        {22, with([](PegUpdateData& d) { d.value = 0.5; }), [](const AS_PegLevelBase& p) { return p.GetScaleFactorY() == 0.5; }},
        {23, with([](PegUpdateData& d) { d.value = 45; }), [](const AS_PegLevelBase& p) { return p.GetRotationOffset() == 45; }},
        {24, with([](PegUpdateData& d) { d.value = 10; }), [](const AS_PegLevelBase& p) { return p.GetSkewOffset() == 10; }},
        {28, with([](PegUpdateData& d) { d.start = 4; d.length = 20; }),
         [](const AS_PegLevelBase& p) { return p.GetStartFrame() == 4 && p.GetPassLength() == 20; }},
        {29, PegUpdateData{}, [](const AS_PegLevelBase&) { return true; }},
        {30, with([](PegUpdateData& d) { d.enabled = !PegUpdateData{}.enabled; }),
         [](const AS_PegLevelBase& p) { return p.GetPivotAppliesToScaling(); }},
        {35, with([](PegUpdateData& d) { d.enabled = true; }), [](const AS_PegLevelBase& p) { return p.GetGroupOnExport(); }},
        {36, with([](PegUpdateData& d) { d.enabled = false; }),
         [](const AS_PegLevelBase& p) { return !p.GetAddCompositeForGroup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<std::uint8_t> before = State();
        UpdateRecorder recorder(*project->GetNotifProxy());
        ASSERT_TRUE(Run(c.kind, c.data));
        EXPECT_TRUE(c.changed(Peg()));
        // The last broadcast is the one compared, so a kind may send others before it.
        ASSERT_FALSE(recorder.seen.empty());
        EXPECT_EQ(recorder.seen.back().kind, 5);
        EXPECT_EQ(recorder.seen.back().code, DC_UpdatePegCommand::UpdateCode(c.kind));
        EXPECT_EQ(recorder.seen.back().object, Scene(2).GetLevel(pegId));
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
        // Kind 29 has a check that is true for any peg, so it cannot fail after an undo and is
        // left out here.
        if (c.kind != 29) {
            EXPECT_FALSE(c.changed(Peg()));
        }
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
        ASSERT_TRUE(History().Undo());
    }
}

// The command is given one scale, but with proportions kept it writes 3.0 to both. Here the option
// is set on the peg, not in the record.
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
    // In the first case the old function ends on 0.0 and 0.00005, which counts as a hold, so the
    // new last key of 90 is pulled to the 10 before it. Each other case breaks one of the three
    // conditions and keeps 90.
    const Case cases[] = {
        {true, 0.00005, false, 10.0},  // within 0.0001 of the key before: repaired
        {false, 0.00005, false, 90.0},
        {true, 0.5, false, 90.0},
        {true, 0.00005, true, 90.0},
    };
    for (const Case& c : cases) {
        // Makes the four traces distinct: 1010, 90, 1090 and 1190.
        SCOPED_TRACE(c.expectedLast + (c.preference ? 1000 : 0) + (c.keepEndAsIs ? 100 : 0));
        PR_Preferences::Instance().SetShouldSnapLastFrame(c.preference);
        // SetRotation hands the replaced function back along with its ownership; the test has no
        // use for it and deletes it at once.
        CFunctionBase* old = Peg().SetRotation(Rotation(0.0, c.oldLast)).release();
        delete old;
        // Remembered by address, because the undo must reinstall this object and not an equal
        // copy.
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
    // The command goes out of scope in each round without having run, so its destructor is what
    // gets tested. Kinds 14 and 15 carry a velocity function besides their own function, and both
    // have to be freed.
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
    // Kind 25 carries its object in the north-south slot, not in the general function slot, so it
    // needs a case of its own.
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
            // Kinds 17 and 18 replace the motion path, 11 and 16 the pivot path. The clone is of
            // the matching path so that it has the right type for its place.
            data.path = (kind == 17 || kind == 18 ? Peg().GetMotionPath() : Peg().GetPivotPath())->Clone(true).release();
            carried = data.path;
        } else {
            data.function = Rotation(2.0, 3.0).release();
            carried = data.function;
        }
        if (kind == 14 || kind == 15 || kind == 18) data.velocityFunction = Peg().GetVelocity()->Clone(true).release();
        // Asks the peg again on each call, since the object in place changes with execute, undo
        // and redo.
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
        // Taken before the run. The old object must stay alive while it is out of the peg, or the
        // undo could not put it back.
        const void* old = current();
        const std::vector<std::uint8_t> before = State();
        ASSERT_TRUE(Run(kind, data));
        EXPECT_EQ(current(), carried);
        const std::vector<std::uint8_t> after = State();
        // A path is installed as an unchanged clone, so its bytes may equal the old ones. The
        // functions carry new keys with values 2 and 3 and must differ.
        if (!isPath) {
            EXPECT_NE(after, before);
        }
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(current(), old);
        EXPECT_EQ(State(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
        // Leaves the peg with its original objects for the next kind.
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(UpdatePegTest, ProportionalEastWestScalingCopiesItIntoNorthSouthAndUndoRestores) {
    Peg().SetProportionalScaling(true);
    const std::vector<std::uint8_t> before = State();
    const CFunctionBase* oldEastWest = Peg().GetScaleX();
    PegUpdateData data;
    data.function = Rotation(1.0, 4.0).release();
    // Asks for the copy into north-south in this record; setting the option on the peg is a
    // separate step.
    data.proportional = true;
    ASSERT_TRUE(Run(9, data));
    // The two scales must hold separate objects with equal keys. Sharing one object would give it
    // two owners.
    EXPECT_NE(Peg().GetScaleY(), Peg().GetScaleX());
    EXPECT_EQ(Peg().GetScaleY()->GetKeys().back()->GetValue(), 4.0);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Peg().GetScaleX(), oldEastWest);
    EXPECT_EQ(State(), before);
}

// A north-south scaling keyed apart (a key edit sets one scale alone) comes back whole from
// the undo of a proportional east-west change, for both kinds that make one.
TEST_F(UpdatePegTest, ProportionalScalingUndoGivesBackANorthSouthScalingOfItsOwn) {
    Peg().SetProportionalScaling(true);
    std::unique_ptr<CFunctionBase> own = Peg().GetScaleY()->Clone(true);
    // Gives north-south a key that east-west lacks. An undo that merely copied the restored
    // east-west function across would lose it.
    own->AddKey(true, false, 5.0, 2.0, false);
    (void)Peg().SetScaleY(std::move(own));
    const std::vector<std::uint8_t> before = State();
    // Kind 15 is the inverse of 9 and can also be run forward; it takes a velocity function as
    // well, which is filled in below.
    for (const std::int32_t kind : {9, 15}) {
        PegUpdateData data;
        data.function = Rotation(1.0, 4.0).release();
        if (kind == 15) data.velocityFunction = Peg().GetVelocity()->Clone(true).release();
        data.proportional = true;
        ASSERT_TRUE(Run(kind, data));
        EXPECT_EQ(Peg().GetScaleY()->GetKeys().back()->GetValue(), 4.0) << kind;
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before) << kind;
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after) << kind;
        ASSERT_TRUE(History().Undo());
    }
}

// Nothing but the flag is carried here, yet the command puts a new north-south function in place
// and copies the static scale 3.0 over the 2.0. The undo has to reverse all three effects, with
// the old function coming back as the same object.
TEST_F(UpdatePegTest, KeepProportionsOnCopiesNorthSouthAndUndoRestores) {
    Peg().SetScaleFactorX(2.0);
    Peg().SetScaleFactorY(3.0);
    const CFunctionBase* oldNorthSouth = Peg().GetScaleY();
    const std::vector<std::uint8_t> before = State();
    PegUpdateData data;
    data.proportional = true;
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
    // Kinds run from 0 to 39, so 40 is the first unknown one. A refused command returns null and
    // so leaves nothing to undo.
    DC_UpdatePegCommand unsupported(project.get(), pegId, 40, PegUpdateData{}, 2);
    EXPECT_EQ(unsupported.Execute(), nullptr);
    EXPECT_EQ(State(), before);
}

}  // namespace

namespace {

// The peg's seven animation objects as clones, filled into the record's snapshot slots.
void FillSlots(const AS_PegLevelBase& peg, PegUpdateData& data) {
    // Each release leaves the clone with a bare pointer. The filled record must therefore reach a
    // command, or be freed by hand, for the clones not to leak.
    data.rotationFunction = peg.GetRotation()->Clone(true).release();
    data.skewFunction = peg.GetSkew()->Clone(true).release();
    data.scaleEWFunction = peg.GetScaleX()->Clone(true).release();
    data.scaleNSFunction = peg.GetScaleY()->Clone(true).release();
    data.velocityFunction = peg.GetVelocity()->Clone(true).release();
    data.motionPath = peg.GetMotionPath()->Clone(true).release();
    data.pivotPath = peg.GetPivotPath()->Clone(true).release();
}

// A whole transform carries no pivot path (a velocity function it carries going forward is
// deleted, not installed).
void ClearPivotPath(PegUpdateData& data) {
    delete data.pivotPath;
    // Cleared after the delete so that the command does not receive a pointer to freed memory.
    data.pivotPath = nullptr;
}

class UpdatePegTimingTest : public UpdatePegTest {
protected:
    UpdatePegTimingTest() {
        // This key is the marker that the timing tests follow. It counts from the peg's start, so
        // with the start at 2 it sits at scene frame 5.
        Peg().GetRotation()->AddKey(true, false, 3.0, 30.0, false);
        Peg().SetStartFrame(2);
    }
    // The whole loop record, which stored bytes show only in part.
    [[nodiscard]] AS_PegSettings Loop() const { return Peg().GetLiveSettings(); }
    void SetLoop(bool on, std::int32_t mode, std::int32_t value) {
        // Starts from the present record so that settings other than the three loop fields stay as
        // they are. Writing it directly sets up a loop without leaving a step in the history.
        AS_PegSettings settings = Peg().GetLiveSettings();
        settings.loopEnabled = on;
        settings.loopMode = mode;
        settings.loopValue = value;
        Peg().SetLiveSettings(settings);
    }
};

// Every timing, transform, reset and option change changes the peg and broadcasts code 29;
// undo gives back the stored bytes and the whole loop record, redo the changed bytes.
TEST_F(UpdatePegTimingTest, EachKindChangesThePegAndUndoRestoresIt) {
    struct Case {
        const char* what;
        std::int32_t kind;
        // A function and not a ready record, because the transform cases clone the peg's objects.
        // The clones have to be made when the case runs, and each set can be handed to one command
        // only.
        std::function<void(PegUpdateData&)> fill;
        std::function<bool()> changed;
        bool looped = false;
    };
    // A plain extension to 16 frames moves the last key to 15, since frames count from 0. With the
    // loop on, the pass keeps its 10 frames and the loop grows instead, switching to mode 2 with a
    // total of 25.
    const std::vector<Case> cases = {
        {"extend", 4, [](PegUpdateData& d) { d.length = 16; },
         [this] { return Peg().GetPassLength() == 16 && Peg().GetRotation()->GetKeys().back()->GetFrame() == 15; }},
        {"extend looped", 4, [](PegUpdateData& d) { d.length = 25; },
         [this] { return Peg().GetLoopMode() == 2 && Peg().GetLoopValue() == 25 && Peg().GetPassLength() == 10; }, true},
        {"whole transform", 19,
         [this](PegUpdateData& d) {
             FillSlots(Peg(), d);
             ClearPivotPath(d);
             // The peg's own rotation has no key at 6, so finding one there proves that the
             // carried function was installed.
             d.rotationFunction->AddKey(true, false, 6.0, 90.0, false);
             d.proportional = true;
         },
         [this] { return Peg().GetRotation()->IsKeyFrame(6.0) && Peg().GetProportionalScaling(); }},
        {"transform undo form", 20,
         [this](PegUpdateData& d) {
             FillSlots(Peg(), d);
             delete d.pivotPath;
             d.pivotPath = nullptr;
             d.skewFunction->AddKey(true, false, 4.0, 9.0, false);
         },
         [this] { return Peg().GetSkew()->IsKeyFrame(4.0); }},
        {"timing", 26,
         [](PegUpdateData& d) {
             d.start = 5;
             d.length = 20;
             d.value = 30;
             d.stretch = true;
         },
         [this] { return Peg().GetStartFrame() == 5 && Peg().GetPassLength() == 20 && Peg().IsLoopEnabled(); }, true},
        {"timing shift", 26,
         [](PegUpdateData& d) {
             d.start = 0;
             d.length = 12;
             d.value = 12;
             // Moves the keys along by 2, which takes the marker from 3 to 5.
             d.secondValue = 2;
         },
         [this] { return Peg().GetRotation()->IsKeyFrame(5.0) && !Peg().IsLoopEnabled(); }, true},
        {"reset", 31, [](PegUpdateData&) {},
         [this] { return Peg().GetPassLength() == 0 && Peg().GetStartFrame() == 0 && Peg().GetOffsetX() == 0; }},
        {"key shift", 33,
         [](PegUpdateData& d) {
             d.frame = 5;
             // With this flag set, the marker in the rotation turns up at 6 instead of 3.
             d.shiftRotationAndSkew = true;
         },
         [this] { return Peg().GetRotation()->IsKeyFrame(6.0) && !Peg().GetScaleX()->IsKeyFrame(3.0); }},
        {"insert", 37,
         [](PegUpdateData& d) {
             // Scene frame 4 is the peg's frame 2, before the marker. Three frames put in there
             // push the marker from 3 to 6 and lengthen the pass from 10 to 13.
             d.frame = 4;
             d.length = 3;
         },
         [this] { return Peg().GetPassLength() == 13 && Peg().GetRotation()->IsKeyFrame(6.0); }, true},
        {"remove", 37,
         [](PegUpdateData& d) {
             // Scene frame 3 is the peg's frame 1. A negative length removes frames: two fewer
             // bring the marker from 3 to 1 and the pass from 10 to 8.
             d.frame = 3;
             d.length = -2;
         },
         [this] { return Peg().GetPassLength() == 8 && Peg().GetRotation()->IsKeyFrame(1.0); }},
        {"constant Z", 39, [](PegUpdateData& d) { d.enabled = true; },
         [this] { return dynamic_cast<CCatmullCurve&>(*Peg().GetMotionPath()).GetOptionFlag(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the reset case an offset to clear; with 0 its effect on the offset would not show.
        Peg().SetOffsetX(4.0);
        SetLoop(c.looped, 1, 3);  // loop until frame 3, below the pass: read as its last frame
        // Both snapshots are taken after the setup, so the undo is measured against the case's own
        // start and not the fixture's.
        const AS_PegSettings loop = Loop();
        const std::vector<std::uint8_t> before = State();
        PegUpdateData data;
        c.fill(data);
        UpdateRecorder recorder(*project->GetNotifProxy());
        ASSERT_TRUE(Run(c.kind, data));
        EXPECT_TRUE(c.changed());
        ASSERT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 29}}));
        const std::vector<std::uint8_t> after = State();
        // Unlike the replaced paths above, each of these changes must show in the stored bytes.
        EXPECT_NE(after, before);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
        EXPECT_EQ(Loop(), loop);
        EXPECT_FALSE(c.changed());
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
        ASSERT_TRUE(History().Undo());
    }
}

// The loop of a timing change follows its value: a repeat count above 1, an end frame other
// than the pass's last, a total other than the length.
TEST_F(UpdatePegTimingTest, TimingChangeLoopsByItsValue) {
    struct Case {
        std::int32_t loopType;
        double value;
        bool looped;
    };
    // All cases have start 3 and length 12, so the pass ends at frame 14. In mode 1 an end of 14
    // is no loop and 20 is one; in mode 0 a count of 1 is none and 3 is one; in mode 2 a total of
    // 12 is none and 13 is one. A total of 11.6 does not loop either.
    for (const Case& c : {Case{2, 12, false}, Case{2, 13, true}, Case{2, 11.6, false}, Case{0, 1, false},
                          Case{0, 3, true}, Case{1, 14, false}, Case{1, 20, true}}) {
        SCOPED_TRACE(std::to_string(c.loopType) + " " + std::to_string(c.value));
        PegUpdateData data;
        data.start = 3;
        data.length = 12;
        data.loopType = c.loopType;
        data.value = c.value;
        ASSERT_TRUE(Run(26, data));
        EXPECT_EQ(Peg().IsLoopEnabled(), c.looped);
        EXPECT_EQ(Peg().GetLoopMode(), c.loopType);
        ASSERT_TRUE(History().Undo());
    }
}

// Frames inserted at the last frame hold its value; before the peg the start moves; inside
// a looped peg the loop grows with the length; past the pass it grows by the count.
TEST_F(UpdatePegTimingTest, FrameInsertionCases) {
    struct Case {
        const char* what;
        std::int32_t frame;
        std::int32_t count;
        bool looped;
        std::int32_t start;
        std::int32_t length;
        // A value of -1 means that the loop value is not checked.
        std::int32_t loopValue;
    };
    // The peg starts at 2 with 10 frames (to 11).
    const Case cases[] = {
        {"at the last frame", 11, 2, false, 2, 12, -1},
        {"before the peg", 0, 3, false, 5, 10, -1},
        {"removal reaching into the peg", 0, -4, false, 0, 8, -1},
        {"inside a looped peg", 5, 2, true, 2, 12, 32},
        {"past the pass of a looped peg", 14, 3, true, 2, 10, 33},
    };
    // Removing 4 frames at 0 takes 2 from the empty stretch before the peg, so the start goes from
    // 2 to 0, and the other 2 from the pass, which goes from 10 to 8. Two frames added at 5 lie
    // inside and raise both the length and the loop total of 30 by 2. Three added at 14 lie past
    // the pass, so the length stays 10 and just the total grows, to 33.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLoop(c.looped, 2, 30);
        const std::vector<std::uint8_t> before = State();
        PegUpdateData data;
        data.frame = c.frame;
        data.length = c.count;
        ASSERT_TRUE(Run(37, data));
        EXPECT_EQ(Peg().GetStartFrame(), c.start);
        EXPECT_EQ(Peg().GetPassLength(), c.length);
        if (c.loopValue >= 0) {
            EXPECT_EQ(Peg().GetLoopValue(), c.loopValue);
        }
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
    }
    // Added at the last frame, the frames hold the last value.
    PegUpdateData data;
    data.frame = 11;
    data.length = 3;
    // Read before the insertion. Scene frame 11 is the peg's frame 9, its last; the three added
    // frames become 10 to 12, so frame 12 must give this same value.
    const double last = Peg().GetRotation()->Evaluate(9.0);
    ASSERT_TRUE(Run(37, data));
    EXPECT_EQ(Peg().GetRotation()->Evaluate(12.0), last);
}

// Undo of a loop value puts back the value as it was held, below the clamp of an end-frame
// loop, which a later change of the pass would show.
TEST_F(UpdatePegTimingTest, LoopValueUndoKeepsTheHeldValue) {
    // An end frame of 3 lies before the pass's last frame, so the getter would report the clamped
    // value and not the 3 that is held.
    SetLoop(true, 1, 3);
    const AS_PegSettings loop = Loop();
    PegUpdateData data;
    data.value = 20;
    ASSERT_TRUE(Run(3, data));
    EXPECT_EQ(Peg().GetLoopValue(), 20);
    ASSERT_TRUE(History().Undo());
    // Compares the whole record, because GetLoopValue would hide a wrongly restored value behind
    // the clamp.
    EXPECT_EQ(Loop(), loop);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Loop().loopValue, 20);
}

// An animation too short to loop still holds its loop flag: switching the loop on or off
// changes nothing there, and the undo leaves the held flag as it was.
TEST_F(UpdatePegTimingTest, LoopSwitchUndoKeepsTheHeldFlagOfAShortAnimation) {
    // With one frame the peg reports no loop whatever its flag says, so the flag can be seen only
    // in the live record.
    Peg().SetPassLength(1);
    for (const bool on : {true, false}) {
        SetLoop(true, 2, 4);
        const AS_PegSettings loop = Loop();
        const std::vector<std::uint8_t> before = State();
        PegUpdateData data;
        data.enabled = on;
        // The command still succeeds and enters the history although the reported loop state does
        // not change; the undo below depends on that entry.
        ASSERT_TRUE(Run(1, data));
        EXPECT_FALSE(Peg().IsLoopEnabled());
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Loop(), loop) << on;
        EXPECT_EQ(State(), before) << on;
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after) << on;
    }
}

TEST_F(UpdatePegTimingTest, ExtendToFrame) {
    struct Case {
        std::int32_t start;
        std::int32_t length;
        std::int32_t frame;
        std::int32_t newStart;
        std::int32_t newLength;
    };
    // The frame counts from the peg's start. Frame 12 needs frames 0 to 12, so the length becomes
    // 13. Frame -3 moves the start from 5 to 2 and adds 3 frames to the 10.
    const Case cases[] = {
        {0, 0, 4, 4, 1},    // an empty peg starts at the frame
        {2, 10, 12, 2, 13},  // past the end: longer
        {5, 10, -3, 2, 13},  // before the start: earlier and longer, the keys moved along
        {2, 10, 6, 2, 10},   // inside: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Peg().SetPassLength(c.length);
        Peg().SetStartFrame(c.start);
        // Earlier rounds shorten the pass, even to 0, so the marker key is looked up and not taken
        // for granted.
        const bool keyAt3 = Peg().GetRotation()->IsKeyFrame(3.0);
        const std::vector<std::uint8_t> before = State();
        // This helper changes the peg at once, outside the history, and returns the inverse, or
        // null when the frame is already inside the pass.
        std::unique_ptr<UT_Command> inverse = DC_ExtendPegToFrame(Peg(), c.frame, project.get());
        EXPECT_EQ(Peg().GetStartFrame(), c.newStart);
        EXPECT_EQ(Peg().GetPassLength(), c.newLength);
        if (c.newStart == c.start && c.newLength == c.length) {
            EXPECT_EQ(inverse, nullptr);
            continue;
        }
        ASSERT_NE(inverse, nullptr);
        if (c.frame < 0 && keyAt3) {
            // The start moved 3 frames earlier, so the key moves from 3 to 6 and keeps its scene
            // frame: 5 + 3 and 2 + 6 are both 8.
            EXPECT_TRUE(Peg().GetRotation()->IsKeyFrame(6.0));
        }
        EXPECT_NE(inverse->Execute(), nullptr);
        EXPECT_EQ(State(), before);
    }
}

// An empty peg keeps its start frame through the undo of an extension.
TEST_F(UpdatePegTimingTest, ExtensionOfAnEmptyPegUndoesToItsStart) {
    Peg().SetPassLength(0);
    Peg().SetStartFrame(4);
    const std::vector<std::uint8_t> before = State();
    PegUpdateData data;
    data.length = 6;
    ASSERT_TRUE(Run(4, data));
    // The empty peg is extended through kind 4 here, which sets a length, and not through the
    // helper above, which moves an empty peg to the given frame.
    EXPECT_EQ(Peg().GetPassLength(), 6);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Peg().GetStartFrame(), 4);
    EXPECT_EQ(State(), before);
}

// Commands that never run delete the snapshots they carry (the leak checker sees the rest).
TEST_F(UpdatePegTimingTest, UnexecutedCommandsDeleteTheirSnapshots) {
    // Apart from 19, these are the kinds that InverseKind gives for 4, 19, 26, 31, 33 and 37. They
    // hold the state to go back to, so a step dropped from the history without being undone has to
    // free all its clones.
    for (std::int32_t kind : {5, 19, 20, 27, 32, 34, 38}) {
        PegUpdateData data;
        FillSlots(Peg(), data);
        if (kind == 19 || kind == 20) {
            delete data.pivotPath;  // not carried by a whole transform
            data.pivotPath = nullptr;
        }
        DC_UpdatePegCommand never(project.get(), pegId, kind, data, 2);
    }
}

}  // namespace
