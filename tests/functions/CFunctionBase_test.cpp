/*
 * Exercises the behaviour that functions of every kind inherit from their base: evaluation, key
 * lookup, retiming, resizing, pasting and value changes. Tests build a key list, apply one or more
 * edits, then compare the frames, values and sometimes handles or indices that remain. Splines are
 * used where handles matter, since their handles must follow or be limited as keys move. Tests
 * that create keys by setting values set up ScenePreferences first, because new keys depend on it.
 * The last test mixes edits with evaluation to check the segment that evaluation remembers between
 * calls.
 */
#include "FunctionTestSupport.h"

#include "functions/CInterpolation.h"
#include "functions/CSpline.h"
#include "functions/CVelocityBased.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using Factory = std::function<std::unique_ptr<CFunctionBase>(float)>;

// The three kinds share evaluation and the key-list edits of the base.
const std::vector<std::pair<std::string, Factory>>& Kinds() {
    // A local static is built once and lives until the program ends, so the returned reference
    // stays valid.
    static const std::vector<std::pair<std::string, Factory>> kinds = {
        {"spline", [](float d) { return std::make_unique<CSpline>(d); }},
        {"interpolation", [](float d) { return std::make_unique<CInterpolation>(d); }},
        {"velocity", [](float d) { return std::make_unique<CVelocityBased>(d); }},
    };
    return kinds;
}

std::unique_ptr<CFunctionBase> Make(const Factory& factory, const std::vector<TestKey>& keys, float defaultValue = 0.0f) {
    std::unique_ptr<CFunctionBase> function = factory(defaultValue);
    AddKeys(*function, keys);
    return function;
}

}  // namespace

TEST(CFunctionBase, EvaluatesAtAndAroundTheKeys) {
    struct Case {
        std::vector<TestKey> keys;
        double frame;
        double expected;
    };
    // No case asks for a frame strictly inside a segment whose first key does not hold, because
    // there the kinds may interpolate differently. At keys, outside them and on hold segments all
    // must agree.
    const std::vector<Case> cases = {
        {{}, -3.0, 7.0},                              // no key: the default value
        {{}, 100.0, 7.0},
        {{{0, 1}, {10, 3}}, -5.0, 1.0},               // before the first key: its value
        {{{0, 1}, {10, 3}}, 12.0, 3.0},               // after the last: its value
        {{{0, 1}, {10, 3}}, 10.0, 3.0},
        {{{4, 2, true}, {8, 6}}, 7.9, 2.0},           // a hold key holds until the next key
        {{{4, 2, true}, {8, 6}}, 8.0, 6.0},
        {{{2, 5}}, -1.0, 5.0},                        // one key gives its value everywhere
        {{{2, 5}}, 50.0, 5.0},
        {{{0, 0}, {1, 1}, {2, 4}, {3, 9}, {4, 16}}, 3.0, 9.0},
    };
    for (const auto& [name, factory] : Kinds()) {
        for (const Case& c : cases) {
            // A new function for each case keeps a segment remembered from an earlier evaluation
            // out of the result.
            const auto function = Make(factory, c.keys, 7.0f);
            EXPECT_DOUBLE_EQ(function->Evaluate(c.frame), c.expected) << name << " at " << c.frame;
        }
    }
}

TEST(CFunctionBase, LengthIsTheLastKeysWholeFramePlusOne) {
    for (const auto& [name, factory] : Kinds()) {
        EXPECT_EQ(Make(factory, {})->GetLength(), 0) << name;
        // 9.7 is cut to 9 before one is added, giving 10, the same as for a last key exactly at 9.
        EXPECT_EQ(Make(factory, {{0, 0}, {9.7, 1}})->GetLength(), 10) << name;
        EXPECT_EQ(Make(factory, {{0, 0}, {9, 1}})->GetLength(), 10) << name;
    }
}

// The searched range runs from the first key's frame to the last key's, both included; outside it
// the result is null and not the nearest key.
TEST(CFunctionBase, FindSegmentStartKeyGivesTheKeyAtOrBeforeTheFrameInsideTheRange) {
    CInterpolation function;
    AddKeys(function, {{1, 0}, {5, 1}, {9, 2}});
    EXPECT_EQ(function.FindSegmentStartKey(-0.5), nullptr);
    EXPECT_EQ(function.FindSegmentStartKey(0.5), nullptr);  // before the first key
    EXPECT_EQ(function.FindSegmentStartKey(3.0), function.GetKeys()[0]);
    EXPECT_EQ(function.FindSegmentStartKey(5.0), function.GetKeys()[1]);
    EXPECT_EQ(function.FindSegmentStartKey(8.99), function.GetKeys()[1]);
    EXPECT_EQ(function.FindSegmentStartKey(9.0), function.GetKeys()[2]);
    EXPECT_EQ(function.FindSegmentStartKey(9.5), nullptr);  // after the last key
}

TEST(CFunctionBase, LookupsByFrameAndByIndex) {
    CSpline function;
    AddKeys(function, {{1, 0}, {5, 1}, {9, 2}});
    EXPECT_EQ(function.GetKeyIndexAt(5.0), 1);
    // Lookup by frame needs an exact match; 5.5 does not fall back to the key at 5.
    EXPECT_EQ(function.GetKeyIndexAt(5.5), -1);
    EXPECT_TRUE(function.IsKeyFrame(9.0));
    EXPECT_FALSE(function.IsKeyFrame(8.0));
    EXPECT_EQ(function.GetKey(2), function.GetKeys()[2]);
    EXPECT_EQ(function.GetKey(3), nullptr);
    EXPECT_TRUE(function.RemoveKeyAt(5.0));
    EXPECT_FALSE(function.RemoveKeyAt(5.0));
    EXPECT_EQ(Frames(function), (std::vector<double>{1, 9}));
}

TEST(CFunctionBase, RescaleTimingSpreadsTheKeysOverTheNewLength) {
    struct Case {
        std::vector<double> frames;
        int length;
        std::vector<double> expectedFrames;
        std::vector<double> expectedValues;  // values are the frames' order numbers
    };
    // Because each value is the key's original position, the expected values tell which keys
    // survived. For example {0, 2} means the middle key was dropped and the last one kept.
    const std::vector<Case> cases = {
        {{0, 5, 10}, 1, {0}, {2}},            // only the last key is kept, at frame 0
        {{0, 5, 10}, 0, {}, {}},              // every key deleted
        {{0, 5, 10}, -4, {}, {}},
        {{0, 5, 10}, 3, {0, 1, 2}, {0, 1, 2}},  // 1.5 truncates to 1
        {{0, 5, 10}, 21, {0, 10, 20}, {0, 1, 2}},
        {{0, 5, 10}, 11, {0, 5, 10}, {0, 1, 2}},  // factor 1: nothing moves
        {{4}, 6, {5}, {0}},                   // a single key goes to the last frame
        {{0, 9, 10}, 3, {0, 2}, {0, 2}},      // the last two land on one frame: the last stays
        {{0, 1, 2, 10}, 3, {0, 2}, {0, 3}},   // later keys landing on the first go
        {{0.2, 0.7}, 5, {0.2, 0.7}, {0, 1}},  // one whole frame: nothing to spread
    };
    for (const Case& c : cases) {
        CSpline function;
        for (std::size_t i = 0; i < c.frames.size(); ++i) function.AddKey(true, false, c.frames[i], static_cast<double>(i), false);
        function.RescaleTiming(c.length);
        EXPECT_EQ(Frames(function), c.expectedFrames) << "length " << c.length;
        EXPECT_EQ(Values(function), c.expectedValues) << "length " << c.length;
        // A single key, or keys within one whole frame, leave no span to scale by; dividing by it
        // would give infinite or NaN frames.
        for (const auto& key : function.GetKeys()) EXPECT_TRUE(std::isfinite(key->GetFrame()));
    }
}

TEST(CFunctionBase, RescaleTimingScalesTheHandleDistances) {
    CSpline function(0.0f, 0, 0.0, 9, 9.0, false);  // handles 3 frames out
    // The last key goes from 9 to 18, so a handle distance of 3 becomes 6: the out-handle lands at
    // 0 + 6 and the in-handle at 18 - 6 = 12.
    function.RescaleTiming(19);                      // factor 2
    EXPECT_EQ(Frames(function), (std::vector<double>{0, 18}));
    EXPECT_DOUBLE_EQ(function.GetKeys()[0]->GetOutHandle()->x, 6.0);
    EXPECT_DOUBLE_EQ(function.GetKeys()[1]->GetInHandle()->x, 12.0);
}

TEST(CFunctionBase, ShiftKeysMovesLaterKeysAndDropsOverrunOnes) {
    CInterpolation function;
    AddKeys(function, {{0, 0}, {5, 5}, {6, 6}, {7, 7}, {8, 8}});
    // Key 8 moves to 5 and stays. Keys 6 and 7 would land on 3 and 4, before the start frame 5,
    // and are dropped; the old key at 5 does not remain either. Key 0 lies before the start and is
    // untouched.
    function.ShiftKeys(5, -3);
    EXPECT_EQ(Frames(function), (std::vector<double>{0, 5}));
    EXPECT_EQ(Values(function), (std::vector<double>{0, 8}));

    CInterpolation forward;
    AddKeys(forward, {{0, 0}, {5, 5}});
    // The start frame need not hold a key: 5 lies after 3 and moves to 9.
    forward.ShiftKeys(3, 4);
    EXPECT_EQ(Frames(forward), (std::vector<double>{0, 9}));
    forward.ShiftKeys(3, 0);
    EXPECT_EQ(Frames(forward), (std::vector<double>{0, 9}));
}

TEST(CFunctionBase, ShiftingBackClampsTheHandlesOfTheJoinedSegment) {
    CSpline function(0.0f, 0, 0.0, 60, 1.0, false);  // key 0's out-handle at 20, key 60's in-handle at 40
    // The last key moves from 60 to 10. Its in-handle would go from 40 to -10 and is limited to
    // the previous key's frame 0, while key 0's out-handle at 20 is pulled back to the new segment
    // end, 10.
    function.ShiftKeys(5, -50);
    ASSERT_EQ(Frames(function), (std::vector<double>{0, 10}));
    EXPECT_DOUBLE_EQ(function.GetKeys()[0]->GetOutHandle()->x, 10.0);
    EXPECT_DOUBLE_EQ(function.GetKeys()[1]->GetInHandle()->x, 0.0);
}

TEST(CFunctionBase, ResizeHoldingEndsInsertsFramesBeforeTheLastKey) {
    ScenePreferences preferences(false, true);
    CSpline function(0.0f, 0, 0.0, 10, 5.0, false);
    // Length 16 puts the last key at 15. The old end frame 10 keeps a key with the same value,
    // which makes the added stretch flat.
    EXPECT_TRUE(function.ResizeHoldingEnds(16, false));
    EXPECT_EQ(Frames(function), (std::vector<double>{0, 10, 15}));
    EXPECT_DOUBLE_EQ(function.Evaluate(12.5), 5.0);  // the end value is held over the new frames
    EXPECT_EQ(Indices(function), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(function.ResizeHoldingEnds(16, false));  // same length: no change
    // Shrinking back to 11 frames must leave one key at 10, not both the old end key and the moved
    // one.
    EXPECT_TRUE(function.ResizeHoldingEnds(11, false));   // and back
    EXPECT_EQ(Frames(function), (std::vector<double>{0, 10}));
}

TEST(CFunctionBase, ResizeScalingValuesScalesInnerKeysTowardTheFixedEnd) {
    CInterpolation function;
    AddKeys(function, {{0, 0}, {5, 50}, {10, 100}});
    // The length goes from 11 to 21. The inner key stays at frame 5 but its value shrinks from 50
    // to 50 * 11 / 21, about 26.19; the end keys keep their values and only the last one moves, to
    // 20.
    EXPECT_TRUE(function.ResizeScalingValues(21, false));  // ratio 11/21: anchored at the start
    EXPECT_EQ(Frames(function), (std::vector<double>{0, 5, 20}));
    EXPECT_DOUBLE_EQ(function.GetKeys()[1]->GetValue(), 50.0 * 11.0 / 21.0);
    EXPECT_DOUBLE_EQ(function.GetKeys()[2]->GetValue(), 100.0);
}

TEST(CFunctionBase, SetValueAtWithinTheToleranceAddsNoKey) {
    ScenePreferences preferences(false, true);
    CInterpolation function;
    AddKeys(function, {{0, 0}, {10, 100}});
    // The line already gives 50 at frame 5, and 50.005 differs by less than 0.01, so -1 reports
    // that nothing was added.
    EXPECT_EQ(function.SetValueAt(5, 50.005, true, 0.01, false), -1);
    EXPECT_EQ(function.GetKeys().size(), 2u);
    EXPECT_EQ(function.SetValueAt(5, 60, true, 0.01, false), 1);
    EXPECT_EQ(Values(function), (std::vector<double>{0, 60, 100}));
    // Frame 10 already has a key, so its value is replaced and its own index returned.
    EXPECT_EQ(function.SetValueAt(10, 90, false, 0.01, false), 2);
    EXPECT_DOUBLE_EQ(function.Evaluate(10), 90.0);
}

TEST(CFunctionBase, NewKeysFollowTheConstantKeyPreferenceUnlessHoldIsBarred) {
    {
        ScenePreferences preferences(true, true);
        CVelocityBased function;
        AddKeys(function, {{0, 0}, {10, 100}});
        const std::int16_t at = function.SetValueAt(5, 7, false, 0.01, false);
        EXPECT_TRUE(function.GetKeys()[static_cast<std::size_t>(at)]->IsHold());
        function.SetNoHold(true);
        // The hold key at 5 already gives 7 at frame 7, yet a key is still expected: with false as
        // the third argument an equal value does not suppress it, unlike the true used in the
        // tolerance test. The constant-key preference is still on, so only SetNoHold can explain
        // the missing hold.
        const std::int16_t other = function.SetValueAt(7, 7, false, 0.01, false);
        EXPECT_FALSE(function.GetKeys()[static_cast<std::size_t>(other)]->IsHold());
    }
    {
        ScenePreferences preferences(false, false);  // smooth splines
        CSpline spline;
        AddKeys(spline, {{0, 0}, {10, 100}});
        const std::int16_t at = spline.SetValueAt(5, 50, false, 0.01, false);
        EXPECT_FALSE(spline.GetKeys()[static_cast<std::size_t>(at)]->IsHold());
        EXPECT_NE(spline.GetKeys()[static_cast<std::size_t>(at)]->GetOutHandle()->x, 5.0);  // not on the key
    }
}

TEST(CFunctionBase, CopyValueToFrameCopiesValueAndHoldFlag) {
    ScenePreferences preferences(false, true);
    CInterpolation function;
    AddKeys(function, {{0, 0}, {10, 100}});
    // No key exists at 2.5, so one is made there with the interpolated 25, as well as the copy at
    // 6. The result, 2, is the index of the copy.
    EXPECT_EQ(function.CopyValueToFrame(2.5, 6, true), 2);
    EXPECT_EQ(Frames(function), (std::vector<double>{0, 2.5, 6, 10}));
    EXPECT_DOUBLE_EQ(function.Evaluate(6), 25.0);
}

TEST(CFunctionBase, PasteRangeReplacesOrInsertsKeys) {
    CInterpolation source;
    AddKeys(source, {{0, 1}, {2, 3}, {4, 5}, {9, 9}});
    {
        CInterpolation target;
        AddKeys(target, {{0, 0}, {11, 11}, {12, 12}, {20, 20}});
        // Five source frames from 0 cover the keys at 0, 2 and 4 but not 9. They land on 10, 12
        // and 14 with 100 added, and the target's keys at 11 and 12 make way; 20 lies beyond the
        // pasted stretch.
        target.PasteRange(&source, 0, 5, 10, false, false, 100.0f, 1.0f);
        EXPECT_EQ(Frames(target), (std::vector<double>{0, 10, 12, 14, 20}));
        EXPECT_EQ(Values(target), (std::vector<double>{0, 101, 103, 105, 20}));
    }
    {
        CInterpolation target;
        AddKeys(target, {{0, 0}, {11, 11}, {20, 20}});
        // Inserting moves the target's later keys by the five pasted frames, 11 to 16 and 20 to
        // 25, instead of replacing them.
        target.PasteRange(&source, 0, 5, 10, false, true, 100.0f, 1.0f);  // insert: no offset
        EXPECT_EQ(Frames(target), (std::vector<double>{0, 10, 12, 14, 16, 25}));
        EXPECT_EQ(Values(target), (std::vector<double>{0, 1, 3, 5, 11, 20}));
    }
    {
        CInterpolation target;
        // The two source frames are 1 and 2. Frame 1 has no key, so its interpolated value 2 is
        // pasted at 30, and the 3 from frame 2 goes to 31.
        target.PasteRange(&source, 1, 2, 30, true, false, 0.0f, 1.0f);  // boundary keys only
        EXPECT_EQ(Frames(target), (std::vector<double>{30, 31}));
        EXPECT_EQ(Values(target), (std::vector<double>{2, 3}));
    }
    CInterpolation unchanged;
    AddKeys(unchanged, {{0, 0}});
    // A count of zero and a null source are both accepted and change nothing.
    unchanged.PasteRange(&source, 0, 0, 10, true, false, 0.0f, 1.0f);
    unchanged.PasteRange(nullptr, 0, 5, 10, true, false, 0.0f, 1.0f);
    EXPECT_EQ(Frames(unchanged), (std::vector<double>{0}));
}

TEST(CFunctionBase, RemapValueRangeMapsKeysAndHandlesIntoTheRange) {
    CInterpolation function;
    AddKeys(function, {{0, 10}, {5, 30}, {10, 20}});
    // The values span 10 to 30, so 20 maps to (20 - 10) / 20 = 0.5.
    function.RemapValueRange(0, 1);
    EXPECT_EQ(Values(function), (std::vector<double>{0, 1, 0.5}));
    CInterpolation flat;
    AddKeys(flat, {{0, 3}, {5, 3}, {10, 3}});
    // Equal values have no span to divide by; the keys are spread from the low end to the high end
    // instead.
    flat.RemapValueRange(0, 100);
    EXPECT_EQ(Values(flat), (std::vector<double>{0, 50, 100}));
    CSpline two(0.0f, 0, 4.0, 10, 4.0, false);
    two.RemapValueRange(-1, 1);
    EXPECT_EQ(Values(two), (std::vector<double>{-1, 1}));
    EXPECT_DOUBLE_EQ(two.GetKeys()[1]->GetInHandle()->y, 1.0);
}

TEST(CFunctionBase, InsertKeyReplacingHandsBackTheKeyItReplaces) {
    CInterpolation function;
    AddKeys(function, {{0, 0}, {5, 5}});
    auto key = function.CreateKey();
    key->Set(5, 50, {});
    // The list takes ownership of the new key and gives up ownership of the old one at the same
    // frame. The caller can keep the replaced key, and the list never holds two keys at frame 5.
    const std::unique_ptr<CFunctionPoint> replaced = function.InsertKeyReplacing(std::move(key));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->GetValue(), 5.0);
    EXPECT_EQ(Values(function), (std::vector<double>{0, 50}));
}

TEST(CFunctionBase, RemoveKeysInRangeReturnsTheNewLength) {
    CInterpolation function;
    AddKeys(function, {{0, 0}, {3, 3}, {4, 4}, {8, 8}});
    // The arguments are a start frame and a count: 3 to 7 are cleared and the key at 8 stays, for
    // a length of 9.
    EXPECT_EQ(function.RemoveKeysInRange(3, 5), 9);
    EXPECT_EQ(Frames(function), (std::vector<double>{0, 8}));
    // Removing the key at 8 leaves only frame 0, so the length is 1.
    EXPECT_EQ(function.RemoveKeysInRange(8, 1), 1);
}

TEST(CFunctionBase, RepairVelocityValuesRebuildsAFallingVelocity) {
    CSpline rising(0.0f, 0, 0.0, 10, 100.0, false);
    rising.RepairVelocityValues();
    EXPECT_EQ(Values(rising), (std::vector<double>{0, 100}));  // well formed: untouched

    CSpline falling;
    // The drop from 80 to 40 is what triggers the rebuild. Values then follow the frames from 0 to
    // 100, so the key at 5 of 9 gets about 55.6.
    AddKeys(falling, {{0, 0}, {5, 80}, {9, 40}});
    falling.RepairVelocityValues();
    EXPECT_EQ(Values(falling), (std::vector<double>{0, 5.0 / 9.0 * 100.0, 100}));
    // Handles are checked too, because one reaching below the segment's start value or above its
    // end value could make the curve fall again between rising keys.
    for (std::size_t k = 1; k < falling.GetKeys().size(); ++k) {
        const double low = falling.GetKeys()[k - 1]->GetValue();
        const double high = falling.GetKeys()[k]->GetValue();
        EXPECT_GE(falling.GetKeys()[k - 1]->GetOutHandle()->y, low);
        EXPECT_LE(falling.GetKeys()[k]->GetInHandle()->y, high);
    }
}

TEST(CFunctionBase, NormaliseVelocityRunsFromZeroToOneHundred) {
    CSpline empty;
    // Without keys, a pair is created at frame 0 and at the last frame, 10 - 1 = 9.
    empty.NormaliseVelocity(10, true);
    EXPECT_EQ(Frames(empty), (std::vector<double>{0, 9}));
    EXPECT_EQ(Values(empty), (std::vector<double>{0, 100}));

    CSpline shifted;
    AddKeys(shifted, {{2, 0}, {5, 50}, {7, 60}});
    shifted.NormaliseVelocity(10, false);
    EXPECT_EQ(Frames(shifted), (std::vector<double>{2, 5, 7}));  // apply false: nothing
    // The first key is pulled from 2 to 0. The last key, at 7 with 60, does not reach the end, so
    // a key with 100 is added at 9 and the inner keys stay as they are.
    shifted.NormaliseVelocity(10, true);
    EXPECT_EQ(Frames(shifted), (std::vector<double>{0, 5, 7, 9}));
    EXPECT_EQ(Values(shifted), (std::vector<double>{0, 50, 60, 100}));
    EXPECT_EQ(Indices(shifted), (std::vector<int>{0, 1, 2, 3}));
}

TEST(CFunctionBase, OffsetValuesAndFramesMoveEveryKey) {
    CSpline function(0.0f, 0, 1.0, 10, 2.0, false);
    function.OffsetValues(3);
    function.OffsetFrames(2);
    EXPECT_EQ(Frames(function), (std::vector<double>{2, 12}));
    EXPECT_EQ(Values(function), (std::vector<double>{4, 5}));
    // The out-handle started at frame 3 and moves by 2 with its key.
    EXPECT_DOUBLE_EQ(function.GetKeys()[0]->GetOutHandle()->x, 5.0);
    EXPECT_DOUBLE_EQ(function.GetKeys()[0]->GetOutHandle()->y, 1.0);  // handles keep their values
}

TEST(CFunctionBase, EvaluationAgreesWithAFreshCopyAfterEditsInAnyOrder) {
    // Evaluation remembers the last segment it used; edits must never make it answer wrongly.
    CSpline function(0.0f, 0, 0.0, 40, 100.0, false);
    // Adds seven keys between the ends, with the one at 15 holding, so the queries cross both held
    // and interpolated segments.
    for (int f = 5; f < 40; f += 5) function.AddKey(false, f == 15, f, f * 3.0, true);
    // The order repeats a frame, stays within a segment, jumps forward and back, and hits the last
    // key, so the remembered segment is sometimes right and sometimes stale.
    const std::vector<double> frames = {1, 7.5, 7.5, 8, 38, 22.25, 22.5, 3, 40, 15.5, 0.5};
    for (int round = 0; round < 3; ++round) {
        for (const double frame : frames) {
            // The clone is new for each query and has answered none itself. Comparing exactly,
            // without a tolerance, exposes even a slight difference caused by using the wrong
            // segment.
            const std::unique_ptr<CFunctionBase> fresh = function.Clone(true);
            EXPECT_EQ(function.Evaluate(frame), fresh->Evaluate(frame)) << round << " at " << frame;
        }
        // In the first round there are nine keys, so index 4, the key at 20, is removed. The shift
        // then moves later keys back by 2, so segment borders change between rounds while the
        // function object, and what it remembers, stays the same.
        function.RemoveKey(static_cast<std::int16_t>(function.GetKeys().size() / 2));
        function.ShiftKeys(10, -2);
        function.RenumberKeys();
    }
}
