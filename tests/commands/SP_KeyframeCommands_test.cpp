/*
 * Checks the commands that add, remove, level out and hold keyframes on a peg. The adding,
 * removing and uniform functions change the peg at once and return the undo step, or null when
 * there is nothing to do; Record puts that step in the history, and the tests compare the whole
 * saved state before the edit and after Undo. SP_SetConstantInterval differs: it only appends to a
 * command that the caller must execute. Frames given to the key functions count from the peg's
 * start, which is frame 0 here.
 */
#include "commands/SP_KeyframeCommands.h"

#include "tests/commands/CommandTestSupport.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/C3DFunction.h"
#include "functions/CFunctionBase.h"
#include "functions/CFunctionPoint.h"
#include "functions/CUIControlPoint.h"

#include "platform/PR_Preferences.h"

#include "platform/UT_ComplexCommand.h"

#include <gtest/gtest.h>

namespace sp_keyframe_commands_test {

// A peg of 10 frames from frame 0 in scene 1, bound to the global current cell.
class KeyframeTest : public CommandTest {
protected:
    KeyframeTest() {
        pegId = AddPegLevel(1, u"Peg");
        AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
    }
    // Clears the shared current cell so that it keeps no pointers to this test's scene and order.
    ~KeyframeTest() override { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    [[nodiscard]] AS_PegLevelBase& Peg() const { return *AS_GetPegSide(Scene(1).GetLevel(pegId)); }
    [[nodiscard]] std::int32_t Entry() const { return Order(1).FindLevelIndex(pegId); }
    // The column in view kind 1, which SP_AddKeyframes takes. Removal and uniform take the
    // composition index from Entry instead, so the two must not be swapped.
    [[nodiscard]] std::int32_t Column() const { return Order(1).GetViewPosition(1, pegId).index; }
    // Keys the rotation at the local frame with the value.
    void RotationKey(double frame, double value) const {
        // Goes straight to the function and leaves no undo step, so a state to compare with must
        // be taken after these calls.
        Peg().GetRotation()->AddKey(true, false, frame, value, false);
    }
    [[nodiscard]] std::vector<double> RotationKeyFrames() const {
        std::vector<double> frames;
        for (const CFunctionPoint* key : Peg().GetRotation()->GetKeys()) frames.push_back(key->GetFrame());
        return frames;
    }
    // A failed ASSERT returns from this helper only; the test body goes on.
    void Record(std::unique_ptr<UT_ComplexCommand> command) {
        ASSERT_NE(command, nullptr);
        History().Record(std::move(command), u"Edit");
    }

    std::int32_t pegId = -1;
};

TEST_F(KeyframeTest, AnAddedKeyTakesTheValueThereAndUndoPutsTheFunctionBack) {
    RotationKey(0, 0);
    RotationKey(8, 80);
    const std::vector<std::uint8_t> before = State();
    Record(SP_AddKeyframes(4, Column(), true, false, false, false, true, false, false, false, false, false));
    // Frame 9 is the last of the peg's ten frames. It gets a key here, where the third argument is
    // true, but not in the hold cases below, which pass false.
    EXPECT_EQ(RotationKeyFrames(), (std::vector<double>{0, 4, 8, 9}));
    EXPECT_NEAR(Peg().GetRotation()->Evaluate(4), Peg().GetRotation()->GetKeys()[1]->GetValue(), 1e-9);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

TEST_F(KeyframeTest, HoldKeysBesideTheAddedKey) {
    // Each case starts from a key of value 10 at frame 0 and one of value 50 at nextKey, then adds
    // a key at a = 4.
    const struct {
        double nextKey;
        bool left;
        bool right;
        std::vector<double> frames;
    } cases[] = {
        // A right hold keys a + 1 with the next key's value...
        {8, false, true, {0, 4, 5, 8}},
        // ...but not when the next key is at a + 1 already.
        {5, false, true, {0, 4, 5}},
        // A left hold keys a - 1 with the previous key's value.
        {8, true, false, {0, 3, 4, 8}},
        {8, true, true, {0, 3, 4, 5, 8}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.nextKey);
        // The rotation is replaced outside the history, so older undo steps no longer fit and are
        // dropped. The clone carries no keys over: the first case leaves a key at 8, which the
        // second, expecting 0, 4 and 5, must not see.
        History().Clear();
        (void)Peg().SetRotation(Peg().GetRotation()->Clone(false));
        RotationKey(0, 10);
        RotationKey(test.nextKey, 50);
        Record(SP_AddKeyframes(4, Column(), false, test.left, test.right, false, true, false, false, false, false,
                               false));
        EXPECT_EQ(RotationKeyFrames(), test.frames);
        // The added key at 5 and the next one at 8 both hold 50, so frame 6 between them reads 50.
        if (test.right && test.nextKey > 5) {
            EXPECT_NEAR(Peg().GetRotation()->Evaluate(6), 50, 1e-9);
        }
        // The key added at 3 repeats the 10 of the key at 0.
        if (test.left) {
            EXPECT_NEAR(Peg().GetRotation()->Evaluate(3), 10, 1e-9);
        }
    }
}

// A left hold at the peg's first frame is dropped: with no key asked at the frame, nothing.
TEST_F(KeyframeTest, AddLeftAtTheFirstFrameDoesNothing) {
    EXPECT_EQ(SP_AddKeyframes(0, Column(), false, true, false, true, true, true, true, false, false, false), nullptr);
    // The mirror case: a right hold at frame 9 would need a key at 10, past the peg's end.
    EXPECT_EQ(SP_AddKeyframes(9, Column(), false, false, true, true, true, true, true, false, false, false), nullptr);
}

// A key at the peg's first or last frame updates the velocity too; unless new keys are linear,
// the velocity segment at that key is re-smoothed to the flat shape of the key creation
// (handles flat at a quarter of the segment from either end).
TEST_F(KeyframeTest, AKeyAtTheEndsReSmoothsTheVelocityUnlessSplinesAreLinear) {
    struct Handles {
        double outX, outY, inX, inY;
        bool operator==(const Handles&) const = default;
    };
    // Reads the handles between the first two keys. ASSERT needs a void function, so a missing key
    // or handle is reported by EXPECT and zeros are returned instead of following a null pointer.
    const auto firstSegment = [this] {
        const CFunctionBase::KeyView keys = Peg().GetVelocity()->GetKeys();
        EXPECT_GE(keys.size(), 2U);
        if (keys.size() < 2) return Handles{};
        const CUIControlPoint* out = keys[0]->GetOutHandle();
        const CUIControlPoint* in = keys[1]->GetInHandle();
        EXPECT_NE(out, nullptr);
        EXPECT_NE(in, nullptr);
        if (out == nullptr || in == nullptr) return Handles{};
        return Handles{out->x, out->y, in->x, in->y};
    };
    // The preference is shared by the whole process; the destructor turns linear splines back on
    // even when an ASSERT ends the test early.
    struct PreferenceBack {
        ~PreferenceBack() { PR_Preferences::Instance().SetUseLinearSpline(true); }
    } back;
    for (const bool linear : {true, false}) {
        for (const std::int32_t frame : {0, 9}) {
            SCOPED_TRACE(std::to_string(frame) + (linear ? " linear" : " smooth"));
            History().Clear();
            (void)Peg().SetRotation(Peg().GetRotation()->Clone(false));
            // A straight velocity, with its handles at the thirds.
            Peg().GetVelocity()->SetAllSegmentShapes(0);
            const Handles straight = firstSegment();
            PR_Preferences::Instance().SetUseLinearSpline(linear);
            // Taken after the resets above, which are not in the history, so Undo has to lead back
            // to exactly this state.
            const std::vector<std::uint8_t> before = State();
            Record(SP_AddKeyframes(frame, Column(), true, false, false, false, true, false, false, false, false,
                                   false));
            const CFunctionBase::KeyView keys = Peg().GetVelocity()->GetKeys();
            ASSERT_GE(keys.size(), 2U);
            if (linear) {
                // Compared exactly, without a tolerance, because the segment must not have been
                // touched at all.
                EXPECT_EQ(firstSegment(), straight);
            } else {
                const double l = keys[0]->GetFrame();
                const double m = keys[1]->GetFrame();
                // Keys at 0 and 9, for example, would give handles at 2.25 and 6.75, each at the
                // height of its own key.
                const Handles smooth{l + (m - l) / 4.0, keys[0]->GetValue(), m - (m - l) / 4.0, keys[1]->GetValue()};
                const Handles now = firstSegment();
                EXPECT_NEAR(now.outX, smooth.outX, 1e-9);
                EXPECT_NEAR(now.outY, smooth.outY, 1e-9);
                EXPECT_NEAR(now.inX, smooth.inX, 1e-9);
                EXPECT_NEAR(now.inY, smooth.inY, 1e-9);
            }
            ASSERT_TRUE(History().Undo());
            EXPECT_EQ(State(), before);
        }
    }
}

TEST_F(KeyframeTest, RemovingTheFirstKeyMovesTheStartToTheNextKey) {
    RotationKey(0, 0);
    RotationKey(3, 30);
    RotationKey(9, 90);
    const std::int32_t start = Peg().GetStartFrame();
    const std::int32_t length = Peg().GetPassLength();
    const std::vector<std::uint8_t> before = State();
    Record(SP_RemoveKeyframes(start, Entry(), true, true, true, true, true, true));
    // Start goes from 0 to 3 and length from 10 to 7, so the last frame stays 9.
    EXPECT_EQ(Peg().GetStartFrame(), start + 3);
    EXPECT_EQ(Peg().GetPassLength(), length - 3);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

TEST_F(KeyframeTest, OutsideThePegRemovalAndUniformGiveNothing) {
    EXPECT_EQ(SP_RemoveKeyframes(40, Entry(), true, true, true, true, false, false), nullptr);
    EXPECT_EQ(SP_UniformKeyframes(40, Entry(), true, true, true, true, true), nullptr);
    // Frame 0 lies inside the peg, so this null does not come from the range; the fourth argument
    // is false here.
    EXPECT_EQ(SP_UniformKeyframes(0, Entry(), true, false, true, true, true), nullptr);
}

TEST_F(KeyframeTest, UniformTakesTheNeighboursToTheKeyValueAndTheSkewOnlyWithEverything) {
    RotationKey(0, 0);
    RotationKey(4, 40);
    RotationKey(8, 80);
    Peg().GetSkew()->AddKey(true, false, 4, 7, false);
    Peg().GetSkew()->AddKey(true, false, 8, 9, false);
    Record(SP_UniformKeyframes(4, Entry(), false, true, false, true, false));
    // The key at 8 drops from 80 to the 40 of the key at 4, while the skew keeps its 9. The second
    // call, with more flags set, takes the skew at 8 to the 7 it has at 4.
    EXPECT_NEAR(Peg().GetRotation()->Evaluate(8), 40, 1e-9);
    EXPECT_NEAR(Peg().GetSkew()->Evaluate(8), 9, 1e-9);
    Record(SP_UniformKeyframes(4, Entry(), false, true, true, true, true));
    EXPECT_NEAR(Peg().GetSkew()->Evaluate(8), 7, 1e-9);
}

TEST_F(KeyframeTest, ConstantIntervalGoesIntoTheCommandUnperformed) {
    RotationKey(0, 0);
    RotationKey(4, 40);
    UT_ComplexCommand command;
    SP_SetConstantInterval(Peg(), 4, true, false, true, false, false, command);
    SP_SetConstantInterval(Peg(), 5, true, false, true, false, false, command);  // no key there
    SP_SetConstantInterval(Peg(), -1, true, false, true, false, false, command);
    // Key 1 is the one at frame 4. It is not held yet, as the calls above only filled the command;
    // Execute makes the change and returns the undo that is recorded.
    EXPECT_FALSE(Peg().GetRotation()->GetKeys()[1]->IsHold());
    ASSERT_FALSE(command.IsEmpty());
    History().Record(command.Execute(), u"Edit");
    EXPECT_TRUE(Peg().GetRotation()->GetKeys()[1]->IsHold());
}

}  // namespace sp_keyframe_commands_test
