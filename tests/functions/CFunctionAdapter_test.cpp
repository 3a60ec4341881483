/*
 * Checks that a scale adapter clamps values, forwards calls and converts the kind of the function
 * it works on, and that a discretized curve stores its samples. The adapter gets the address of a
 * unique_ptr rather than the function itself, so replacing what that pointer owns changes what the
 * adapter sees. Tests therefore edit through the adapter and read back through the place.
 */
#include "FunctionTestSupport.h"

#include "functions/CDiscretizedCurve.h"
#include "functions/CInterpolation.h"
#include "functions/CScaleFunctionAdapter.h"
#include "functions/CSpline.h"
#include "functions/CVelocityBased.h"

#include <gtest/gtest.h>

#include <memory>

TEST(CFunctionAdapter, KeyValuesSetThroughTheAdapterStayInTheRange) {
    std::unique_ptr<CFunctionBase> place = std::make_unique<CSpline>(0.0f, 0, 0.0, 10, 1.0, false);
    CScaleFunctionAdapter adapter(&place, nullptr);
    // The returned 10.0 equals key 1's frame; the clamped value has to be read from the key.
    EXPECT_EQ(adapter.SetKeyValue(1, 20000.0), std::optional<double>(10.0));
    EXPECT_EQ(place->GetKeys()[1]->GetValue(), 10000.0);
    EXPECT_EQ(place->GetKeys()[1]->GetInHandle()->y, 10000.0);
    (void)adapter.SetKeyValue(0, -20000.0);
    EXPECT_EQ(place->GetKeys()[0]->GetValue(), -10000.0);
    (void)place->SetKeyValue(0, -20000.0);  // directly: no clamping
    EXPECT_EQ(place->GetKeys()[0]->GetValue(), -20000.0);

    // Narrowing the range first makes the handle's y of 5 come back as 1, while its x of 14 is not
    // limited.
    adapter.SetRange(-1.0, 1.0);
    EXPECT_EQ(adapter.MoveHandle({3, 0, {14, 5}}), C2DPoint(14, 1));  // key 1's out-handle, clamped
    adapter.ResetRange();
    EXPECT_EQ(adapter.GetMinimum(), -10000.0);
    EXPECT_EQ(adapter.GetMaximum(), 10000.0);
}

TEST(CFunctionAdapter, ForwardsToWhateverFunctionThePlaceHolds) {
    ScenePreferences preferences(false, true);
    std::unique_ptr<CFunctionBase> place = std::make_unique<CInterpolation>(0.0f, 0, 0.0, 10, 100.0);
    CScaleFunctionAdapter adapter(&place, nullptr);
    EXPECT_DOUBLE_EQ(adapter.Evaluate(5), 50.0);
    EXPECT_EQ(adapter.GetLength(), 11);
    EXPECT_EQ(adapter.GetKeys().size(), 2u);
    // The new key falls between frames 0 and 10, hence index 1.
    EXPECT_EQ(adapter.SetValueAt(5, 30000.0, false, 0.01, false), 1);  // through the adapter: clamped
    EXPECT_EQ(place->GetKeys()[1]->GetValue(), 10000.0);
    EXPECT_TRUE(adapter.IsKeyFrame(5));
    adapter.ResizeTarget(21);
    EXPECT_EQ(place->GetLength(), 21);
    // Destroys the function the adapter has been using; its next Evaluate must reach the new one.
    place = std::make_unique<CInterpolation>(0.0f, 0, 7.0);
    EXPECT_DOUBLE_EQ(adapter.Evaluate(5), 7.0);
}

TEST(CFunctionAdapter, TargetKindAndConversion) {
    std::unique_ptr<CFunctionBase> place = std::make_unique<CVelocityBased>(3.0f, 0, 0.0, 10, 100.0);
    place->AddKey(false, false, 5, 50.0, false);
    std::unique_ptr<CFunctionBase> reference = std::make_unique<CInterpolation>(0.0f, 0, 0.0, 10, 100.0);
    CScaleFunctionAdapter adapter(&place, &reference);
    EXPECT_EQ(adapter.GetTargetKind(), 2);

    // 3 converts nothing: the place still holds a CVelocityBased.
    adapter.ConvertTarget(3);
    EXPECT_NE(dynamic_cast<CVelocityBased*>(place.get()), nullptr);

    adapter.ConvertTarget(1);
    ASSERT_NE(dynamic_cast<CSpline*>(place.get()), nullptr);
    EXPECT_EQ(adapter.GetTargetKind(), 1);
    EXPECT_EQ(Frames(*place), (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(place->GetDefaultValue(), 0.0f);  // not carried over
    const CFunctionPoint& middle = *place->GetKeys()[1];
    // Handles sit a third of the 5-frame gap from the key, at about 3.33 and 6.67.
    EXPECT_DOUBLE_EQ(middle.GetInHandle()->x, 5.0 - 5.0 / 3.0);
    EXPECT_DOUBLE_EQ(middle.GetOutHandle()->x, 5.0 + 5.0 / 3.0);

    adapter.ConvertTarget(2);
    auto* velocity = dynamic_cast<CVelocityBased*>(place.get());
    ASSERT_NE(velocity, nullptr);
    // The velocity function keeps the address of the reference's holder, as passed to the adapter.
    EXPECT_EQ(velocity->GetReference(), &reference);
    EXPECT_EQ(Values(*place), (std::vector<double>{0, 50, 100}));

    std::unique_ptr<CFunctionBase> linear = std::make_unique<CInterpolation>();
    EXPECT_EQ(CScaleFunctionAdapter(&linear, nullptr).GetTargetKind(), 0);
}

TEST(CDiscretizedCurve, KeepsSamplesInTheOrderAppended) {
    CDiscretizedCurve curve;
    EXPECT_EQ(curve.GetMinValue(), 0.0);
    curve.Append({2, 5, false, false});
    curve.Append({1, -3, false, true});
    curve.SetSample(0, {2, 9, true, false});
    // The clone must own its samples, since the source is cleared before the clone is read.
    const std::unique_ptr<CDiscretizedCurve> copy = curve.Clone();
    curve.Clear();
    EXPECT_EQ(curve.GetCount(), 0);
    EXPECT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->GetMaxValue(), 9.0);
    EXPECT_EQ(copy->GetMinValue(), -3.0);
    CCurveSample sample;
    // With two samples, index 2 is the first one out of range.
    EXPECT_FALSE(copy->GetSample(2, sample));
}
