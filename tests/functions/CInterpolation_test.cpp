/*
 * Checks two keyed functions: one that runs straight between its keys, and one that maps the curve
 * shape of another function onto its own key values. Tests build a function from two keys or with
 * AddKeys, edit it, and read it back through Evaluate, Sample or the key lists. The velocity-based
 * tests share one arrangement: a unique_ptr holds the reference, and the function is given the
 * address of that holder, so the holder has to outlive the evaluations.
 */
#include "FunctionTestSupport.h"

#include "functions/CDiscretizedCurve.h"
#include "functions/CInterpolation.h"
#include "functions/CSpline.h"
#include "functions/CVelocityBased.h"

#include <gtest/gtest.h>

#include <memory>

TEST(CInterpolation, InterpolatesLinearlyBetweenKeys) {
    const CInterpolation function(0.0f, 0, 0.0, 10, 100.0);
    EXPECT_DOUBLE_EQ(function.Evaluate(2.5), 25.0);
    EXPECT_DOUBLE_EQ(function.Evaluate(10), 100.0);
    // Extending the line would give 110 at frame 11 and -10 at frame -1, so the zeros show that a
    // segment does not extrapolate.
    EXPECT_EQ(function.InterpolateSegment(0, 1, 11.0), 0.0);   // outside the two keys
    EXPECT_EQ(function.InterpolateSegment(0, 1, -1.0), 0.0);  // before the first key: the default
    EXPECT_EQ(function.InterpolateSegment(0, 2, 5.0), 0.0);   // not a segment
}

TEST(CInterpolation, AddingAKeySetsTheHoldFlagOfEveryKey) {
    CInterpolation function(0.0f, 0, 0.0, 10, 100.0);
    function.AddKey(false, true, 5, 50.0, false);
    // The hold flag passed for one key spreads to its neighbours: the keys at 0 and 10 change too.
    // With key 5 holding, frame 7 reads 50 instead of a value on the way to 100.
    for (const auto& key : function.GetKeys()) EXPECT_TRUE(key->IsHold());
    EXPECT_DOUBLE_EQ(function.Evaluate(7), 50.0);
    function.AddKey(false, false, 7, 70.0, false);
    for (const auto& key : function.GetKeys()) EXPECT_FALSE(key->IsHold());
    EXPECT_EQ(Indices(function), (std::vector<int>{0, 1, 2, 3}));
}

TEST(CInterpolation, RemovingAKeyRenumbersTheFollowingKeys) {
    CInterpolation function;
    AddKeys(function, {{0, 0}, {3, 3}, {6, 6}});
    function.RemoveKey(1);
    EXPECT_EQ(Frames(function), (std::vector<double>{0, 6}));
    EXPECT_EQ(Indices(function), (std::vector<int>{0, 1}));
}

TEST(CInterpolation, SamplesAtTheKeysOnly) {
    CInterpolation function;
    AddKeys(function, {{2, 1}, {6, 3}});
    CDiscretizedCurve curve;
    function.Sample(curve, 35);
    // The requested count of 35 has no effect on straight segments. Because the first key lies at
    // frame 2, a leading sample at frame 0 carries that key's value, with its last flag set.
    EXPECT_EQ(curve.GetSamples(), (std::vector<CCurveSample>{{0, 1, false, true}, {2, 1, false, false}, {6, 3, false, false}}));
    CInterpolation empty(4.0f);
    empty.Sample(curve, 35);
    // Sampling replaces what the curve held before, and a function without keys yields one sample
    // of its default value.
    EXPECT_EQ(curve.GetSamples(), (std::vector<CCurveSample>{{0, 4, false, true}}));
}

TEST(CInterpolation, BuildFromValuesMakesOneKeyPerFrame) {
    CInterpolation function;
    function.BuildFromValues(std::vector<double>{5, 6, 7}, 3, false);
    EXPECT_EQ(Frames(function), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(Indices(function), (std::vector<int>{0, 1, 2}));
}

TEST(CVelocityBased, FollowsTheShapeOfItsReference) {
    const auto reference = std::make_unique<CSpline>(0.0f, 0, 0.0, 10, 100.0, false);  // eased
    std::unique_ptr<CFunctionBase> place = std::make_unique<CSpline>(0.0f, 0, 0.0, 10, 100.0, false);
    CVelocityBased function(0.0f, 0, 0.0, 10, 1.0);
    // The address of the holder is passed, not the function inside it; this is what lets the later
    // replacement of place take effect without another SetReference.
    function.SetReference(&place);
    for (const double frame : {1.0, 2.5, 5.0, 8.0})
        EXPECT_NEAR(function.Evaluate(frame), reference->Evaluate(frame) / 100.0, 1e-12) << frame;
    EXPECT_LT(function.Evaluate(2.5), 0.25);

    // The holder may replace its function: the next evaluation follows the new one.
    place = std::make_unique<CInterpolation>(0.0f, 0, 0.0, 10, 100.0);
    EXPECT_NEAR(function.Evaluate(2.5), 0.25, 1e-12);
}

TEST(CVelocityBased, IsLinearWhereTheReferenceDoesNotMoveOrIsMissing) {
    // The reference does not change between its keys (5 to 5), so there is no span to divide by;
    // progress falls back to time, 2.5 / 10 = 0.25.
    std::unique_ptr<CFunctionBase> flat = std::make_unique<CInterpolation>(0.0f, 0, 5.0, 10, 5.0);
    CVelocityBased function(0.0f, 0, 0.0, 10, 1.0);
    function.SetReference(&flat);
    EXPECT_DOUBLE_EQ(function.Evaluate(2.5), 0.25);

    CVelocityBased unreferenced(0.0f, 0, 0.0, 10, 1.0);
    EXPECT_DOUBLE_EQ(unreferenced.Evaluate(7.5), 0.75);
    // A holder that exists but contains no function counts the same as having no holder.
    std::unique_ptr<CFunctionBase> empty;
    unreferenced.SetReference(&empty);
    EXPECT_DOUBLE_EQ(unreferenced.Evaluate(7.5), 0.75);
    CDiscretizedCurve curve;
    unreferenced.Sample(curve, 4);
    // Four samples for the single segment plus one for the first key.
    EXPECT_EQ(curve.GetCount(), 5);
}

TEST(CVelocityBased, AddingAKeyAtAnExistingFrameKeepsNoNewKey) {
    CVelocityBased function(0.0f, 0, 0.0, 10, 1.0);
    function.AddKey(false, true, 10, 5.0, false);
    // Both the value 5 and the hold flag offered for frame 10 are dropped.
    EXPECT_EQ(Values(function), (std::vector<double>{0, 1}));
    function.AddKey(false, true, 4, 0.5, false);
    function.AddKey(false, false, 12, 2.0, false);
    EXPECT_EQ(Frames(function), (std::vector<double>{0, 4, 10, 12}));
    EXPECT_EQ(Indices(function), (std::vector<int>{0, 1, 2, 3}));
    // Unlike CInterpolation, the hold flag stays with the key it was given for: frame 4 holds,
    // frame 10 does not.
    EXPECT_TRUE(function.GetKeys()[1]->IsHold());
    EXPECT_FALSE(function.GetKeys()[2]->IsHold());
    function.RemoveKey(1);
    EXPECT_EQ(Indices(function), (std::vector<int>{0, 1, 2}));
}

TEST(CVelocityBased, SegmentValuesAndCopies) {
    CVelocityBased function(0.0f, 0, 0.0, 10, 1.0);
    function.SetSegmentValue(0, 3.0);
    // A segment value is written to the keys at both ends of the segment.
    EXPECT_EQ(Values(function), (std::vector<double>{3, 3}));
    function.SetAllValues(4.0);
    EXPECT_EQ(Values(function), (std::vector<double>{4, 4}));
    std::unique_ptr<CFunctionBase> place = std::make_unique<CInterpolation>();
    function.SetReference(&place);
    const std::unique_ptr<CFunctionBase> copy = function.Clone(true);
    // The clone refers to the same holder, not to a copy of the function in it, so replacing that
    // function affects both.
    EXPECT_EQ(dynamic_cast<CVelocityBased&>(*copy).GetReference(), &place);
    EXPECT_EQ(Values(*copy), Values(function));
}

TEST(CVelocityBased, ResizeWithReferenceResizesBothFunctions) {
    ScenePreferences preferences(false, true);
    std::unique_ptr<CFunctionBase> place = std::make_unique<CSpline>(0.0f, 0, 0.0, 10, 100.0, false);
    CVelocityBased function(0.0f, 0, 0.0, 10, 1.0);
    function.SetReference(&place);
    // The reference is resized through its holder, so place itself changes length along with the
    // function.
    function.ResizeWithReference(16);
    EXPECT_EQ(place->GetLength(), 16);
    EXPECT_EQ(function.GetLength(), 16);
}
