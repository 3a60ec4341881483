/*
 * Checks a spline whose keys each carry an in-handle and an out-handle, from handle placement
 * through editing to reading the curve. Handles are addressed by running ids, two per key, so
 * edits that insert or remove keys are followed by checks that the numbering has no gaps.
 * Evaluation finds the curve parameter for a frame and reads the value there; sampling and the
 * search for a value work on a discretized curve that the caller passes in and may reuse. The last
 * test compares a table built from a finished spline with the spline itself.
 */
#include "FunctionTestSupport.h"

#include "functions/CDiscretizedCurve.h"
#include "functions/CInterpolation.h"
#include "functions/CSpline.h"
#include "functions/CSplinePoint.h"
#include "functions/CSplineTable.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

// Seven halvings leave the parameter 1/128 wide; the straight read between the bracket
// points is then within this of the curve for the value ranges used here.
constexpr double kCurveTolerance = 1e-3;

// Lists the in-handle before the out-handle for each key in order. A correctly numbered spline
// therefore yields 0, 1, 2 and so on, key k owning 2k and 2k + 1; MoveHandle and GetHandle pick
// handles by these ids.
std::vector<int> HandleIds(const CFunctionBase& function) {
    std::vector<int> ids;
    for (const auto& key : function.GetKeys()) {
        ids.push_back(key->GetInHandleId());
        ids.push_back(key->GetOutHandleId());
    }
    return ids;
}

}  // namespace

TEST(CSpline, TwoKeysGetFlatHandlesAThirdOfTheSpanInWholeFrames) {
    const CSpline eased(0.0f, 0, 0.0, 10, 10.0, false);
    const auto& keys = eased.GetKeys();
    // A third of the span is 10 / 3, cut to 3 whole frames. The outward handles of the end keys
    // get the same length although no segment lies there, and each handle keeps its key's value,
    // which makes the curve leave and arrive flat.
    EXPECT_EQ(keys[0]->GetInHandle()->GetPosition(), C2DPoint(-3, 0));
    EXPECT_EQ(keys[0]->GetOutHandle()->GetPosition(), C2DPoint(3, 0));
    EXPECT_EQ(keys[1]->GetInHandle()->GetPosition(), C2DPoint(7, 10));
    EXPECT_EQ(keys[1]->GetOutHandle()->GetPosition(), C2DPoint(13, 10));
    EXPECT_EQ(HandleIds(eased), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(eased.Evaluate(5), 5.0, kCurveTolerance);  // symmetric ease
    EXPECT_LT(eased.Evaluate(2.5), 2.5);                    // slow start
    EXPECT_GT(eased.Evaluate(7.5), 7.5);

    const CSpline linear(0.0f, 0, 0.0, 10, 10.0, true);
    EXPECT_NEAR(linear.Evaluate(2.5), 2.5, 0.01);
    EXPECT_NEAR(linear.Evaluate(7.5), 7.5, 0.01);
}

TEST(CSpline, AddingAKeyWithKeepShapeLeavesTheCurveAsItWas) {
    CSpline reference(0.0f, 0, 0.0, 20, 100.0, false);
    reference.AddKey(false, false, 12, 90.0, true);  // a bent curve
    CSpline edited;
    edited.CopyFrom(reference, true);
    // The value is read from the curve itself, so the new key lies on it; with any other value the
    // shape could not be kept. The two insertions fall on either side of the key at 12 and so
    // split different segments.
    edited.AddKey(false, false, 5, reference.Evaluate(5), true);
    edited.AddKey(false, false, 16.5, reference.Evaluate(16.5), true);
    EXPECT_EQ(Indices(edited), (std::vector<int>{0, 1, 2, 3, 4}));
    // A step of 0.25 is exact in binary, so the loop reaches 20.0 and lands precisely on the whole
    // frames.
    for (double frame = 0.0; frame <= 20.0; frame += 0.25)
        EXPECT_NEAR(edited.Evaluate(frame), reference.Evaluate(frame), 0.05) << frame;
}

TEST(CSpline, AddingAKeyAtAnExistingFrameChangesNothing) {
    CSpline function(0.0f, 0, 0.0, 10, 10.0, false);
    // The frame is already taken, so the value 50 and the hold flag are both ignored.
    function.AddKey(false, true, 10, 50.0, true);
    EXPECT_EQ(Values(function), (std::vector<double>{0, 10}));
    EXPECT_FALSE(function.GetKeys()[1]->IsHold());
}

TEST(CSpline, AddingAKeyOutsideTheKeysPlacesTheHandlesAThirdOfTheWay) {
    CSpline function(0.0f, 0, 0.0, 10, 10.0, false);
    function.AddKey(false, false, 16, 40.0, false);
    // Here the handles follow the straight line between the keys instead of lying flat. From (10,
    // 10) to (16, 40) a third is (2, 10), giving (12, 20) and (14, 30); the old last key's
    // out-handle moves from (13, 10) to get there.
    EXPECT_EQ(function.GetKeys()[1]->GetOutHandle()->GetPosition(), C2DPoint(12, 20));
    EXPECT_EQ(function.GetKeys()[2]->GetInHandle()->GetPosition(), C2DPoint(14, 30));
    function.AddKey(false, false, -3, 3.0, false);
    EXPECT_EQ(function.GetKeys()[0]->GetOutHandle()->GetPosition(), C2DPoint(-2, 2));
    EXPECT_EQ(function.GetKeys()[1]->GetInHandle()->GetPosition(), C2DPoint(-1, 1));
    // Inserting in front shifts the ids of the handles behind it, so they are numbered afresh from
    // 0.
    EXPECT_EQ(HandleIds(function), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(CSpline, RemovingTheFirstKeyRenumbersKeysAndHandles) {
    CSpline function(0.0f, 0, 0.0, 10, 10.0, false);
    function.AddKey(false, false, 5, 5.0, true);
    function.RemoveKey(0);
    EXPECT_EQ(Frames(function), (std::vector<double>{5, 10}));
    EXPECT_EQ(Indices(function), (std::vector<int>{0, 1}));
    // The former keys 1 and 2 take over indices 0 and 1, and their handle ids drop by two to
    // match.
    EXPECT_EQ(HandleIds(function), (std::vector<int>{0, 1, 2, 3}));
    function.RemoveKey(7);  // no such index
    EXPECT_EQ(function.GetKeys().size(), 2u);
}

TEST(CSpline, SegmentShapesPlaceTheHandlesOfTheTable) {
    struct Case {
        int shape;
        C2DPoint out;
        C2DPoint in;
    };
    // The segment runs from (0, 0) to (10, 1), so y reads directly as a fraction of the value
    // change and x as tenths of the length. Shape 0 puts the handles at one and two thirds of the
    // straight line; shape 2 puts both at mid-segment, on the values of their own keys, which
    // gives a strong ease at both ends.
    const std::vector<Case> cases = {
        {0, {10.0 / 3.0, 1.0 / 3.0}, {20.0 / 3.0, 2.0 / 3.0}},
        {1, {2.5, 0}, {7.5, 1}},
        {2, {5, 0}, {5, 1}},
        {3, {0, 1}, {1, 1}},
        {4, {9, 0}, {10, 0}},
        {5, {0, 0.25}, {10, 0.75}},
        {6, {0, 0.5}, {10, 0.5}},
    };
    for (const Case& c : cases) {
        CSpline function(0.0f, 0, 0.0, 10, 1.0, true);
        function.SetSegmentShape(0, c.shape);
        EXPECT_NEAR(function.GetKeys()[0]->GetOutHandle()->x, c.out.x, 1e-12) << c.shape;
        EXPECT_NEAR(function.GetKeys()[0]->GetOutHandle()->y, c.out.y, 1e-12) << c.shape;
        EXPECT_NEAR(function.GetKeys()[1]->GetInHandle()->x, c.in.x, 1e-12) << c.shape;
        EXPECT_NEAR(function.GetKeys()[1]->GetInHandle()->y, c.in.y, 1e-12) << c.shape;
    }
    // A shape number outside the table leaves the out-handle on its key, here at (0, 0).
    CSpline unknown(0.0f, 0, 0.0, 10, 1.0, true);
    unknown.SetAllSegmentShapes(9);
    EXPECT_EQ(unknown.GetKeys()[0]->GetOutHandle()->GetPosition(), C2DPoint(0, 0));
}

TEST(CSpline, SetLaysTheHandlesAlongTheTangent) {
    CSplinePoint key;
    // The tangent is scaled to one frame in x, so its sign does not matter: (-2, 1) has slope -0.5
    // and gives (5, 1.5) after the key and (3, 2.5) before it.
    key.Set(4, 2, {-2, 1});
    EXPECT_EQ(key.GetInHandle()->GetPosition(), C2DPoint(3, 2.5));
    EXPECT_EQ(key.GetOutHandle()->GetPosition(), C2DPoint(5, 1.5));
    // Scaling this tangent to one frame would put the handles 100 units above and below the key,
    // so the vector is added and subtracted unscaled.
    key.Set(4, 2, {0.01, 1});  // nearly vertical: used as it is
    EXPECT_EQ(key.GetInHandle()->GetPosition(), C2DPoint(4 - 0.01, 1));
    EXPECT_EQ(key.GetOutHandle()->GetPosition(), C2DPoint(4 + 0.01, 3));
}

TEST(CSpline, MoveHandleKeepsHandlesInsideTheirSegment) {
    CSpline function(0.0f, 0, 0.0, 10, 10.0, false);
    // With three keys the handle ids are 0 and 1, 2 and 3, 4 and 5; the middle key at frame 10
    // owns 2 and 3 and has a segment on either side.
    function.AddKey(true, false, 20, 10.0, false);
    const std::vector<std::uint8_t> before = StoredBytes(function);
    // An unknown handle id is answered with (-1, -1), and the byte comparison shows that nothing
    // in the function was touched.
    EXPECT_EQ(function.MoveHandle({99, 0, {1, 1}}), C2DPoint(-1, -1));
    EXPECT_EQ(StoredBytes(function), before);

    // Free: the out-handle of key 0 cannot pass key 1's in-handle (frame 7).
    EXPECT_EQ(function.MoveHandle({1, 0, {9, 4}}), C2DPoint(7, 4));
    // Only the frame is limited, from 9 to 7; the value 4 is taken as asked. The returned point is
    // the stored one, so a caller can follow the handle to where it really ended up.
    EXPECT_EQ(function.GetKeys()[0]->GetOutHandle()->GetPosition(), C2DPoint(7, 4));

    // Aligned: the opposite handle of the inner key turns onto the line through the key.
    function.MoveHandle({2, 1, {8, 8}});  // key 1's in-handle
    const C2DPoint in = function.GetKeys()[1]->GetInHandle()->GetPosition();
    const C2DPoint out = function.GetKeys()[1]->GetOutHandle()->GetPosition();
    EXPECT_EQ(in, C2DPoint(8, 8));
    // Key and in-handle span (2, 2), a slope of 1, and the out-handle must show the same slope.
    // The next check makes sure that it lies on the far side of the key and not on top of the
    // in-handle.
    EXPECT_NEAR((out.y - 10.0) / (out.x - 10.0), (10.0 - 8.0) / (10.0 - 8.0), 1e-12);
    EXPECT_GT(out.x, 10.0);

    // Mirrored onto the key itself: both handles on the key.
    function.MoveHandle({3, 2, {10, 10}});
    // A handle dropped on its key has no direction to mirror, so the opposite one collapses onto
    // the key as well.
    EXPECT_EQ(function.GetKeys()[1]->GetInHandle()->GetPosition(), C2DPoint(10, 10));
    EXPECT_EQ(function.GetKeys()[1]->GetOutHandle()->GetPosition(), C2DPoint(10, 10));

    // Mirrored: both offsets take the shorter length.
    function.MoveHandle({3, 2, {12, 10}});
    // This move starts with both handles on the key, so it also shows that a length of zero does
    // not stick: an offset of +2 gives frames 12 and 8.
    EXPECT_NEAR(function.GetKeys()[1]->GetOutHandle()->x, 12.0, 1e-6);
    EXPECT_NEAR(function.GetKeys()[1]->GetInHandle()->x, 8.0, 1e-6);
}

TEST(CSpline, FindHandleAtNeedsAPositionStrictlyWithinATenthOfAFrame) {
    CSpline function(0.0f, 0, 0.0, 10, 10.0, false);
    // The in-handle of key 1 lies at (7, 10), 0.05 away, so its id 2 is found.
    EXPECT_EQ(function.FindHandleAt(7.05, 10.0), 2);
    EXPECT_EQ(function.FindHandleAt(13.0, 10.05), 3);
    // The distance is a tenth of a frame, which is no longer a hit. A miss answers 0, and 0 is
    // also the id of key 0's in-handle.
    EXPECT_EQ(function.FindHandleAt(3.1, 0.0), 0);  // key 0's out-handle lies at (3, 0)
    EXPECT_EQ(function.GetHandle(3), function.GetKeys()[1]->GetOutHandle());
    EXPECT_EQ(function.GetHandle(8), nullptr);
}

TEST(CSpline, SolveSegmentParameterFindsTheFrameOnTheCurve) {
    // Over 12 frames the handles sit at 4 and 8, so the frame grows evenly with the parameter
    // (frame = 12t) and the expected results can be read off: frame 6 is 0.5.
    const CSpline function(0.0f, 0, 0.0, 12, 10.0, false);
    const CFunctionPoint& a = *function.GetKeys()[0];
    const CFunctionPoint& b = *function.GetKeys()[1];
    EXPECT_NEAR(CSpline::SolveSegmentParameter(a, b, 6.0), 0.5, 1e-12);
    EXPECT_NEAR(CSpline::SolveSegmentParameter(a, b, 0.0), 0.0, 1e-12);
    EXPECT_NEAR(CSpline::SolveSegmentParameter(a, b, 12.0), 1.0, 1e-12);

    // Handles on keys over a zero-length segment: no division by zero, the segment's start.
    CSplinePoint p;
    CSplinePoint q;
    p.Set(3, 1, {});
    q.Set(3, 2, {});
    EXPECT_EQ(CSpline::SolveSegmentParameter(p, q, 3.0), 0.0);
}

TEST(CSpline, SamplesNPerSegment) {
    const CSpline function(0.0f, 0, 2.0, 10, 8.0, false);
    CDiscretizedCurve curve;
    function.Sample(curve, 35);
    // The first key gives one sample and the segment 35 more, so the last index is 35 and falls
    // exactly on the second key.
    EXPECT_EQ(curve.GetCount(), 36);
    EXPECT_DOUBLE_EQ(curve.GetMinValue(), 2.0);
    EXPECT_DOUBLE_EQ(curve.GetMaxValue(), 8.0);
    CCurveSample last;
    ASSERT_TRUE(curve.GetSample(35, last));
    EXPECT_EQ(last, (CCurveSample{10.0, 8.0, false, false}));

    CSpline held(0.0f, 0, 2.0, 10, 8.0, false);
    held.EditKey(0, [](CFunctionPoint& key) { key.SetHold(true); });
    // Moving the keys to 3 and 13 opens a gap before the first key, which is what brings in the
    // leading sample at frame 0.
    held.OffsetFrames(3);
    held.Sample(curve, 4);
    ASSERT_EQ(curve.GetCount(), 6);  // a leading sample at frame 0, the first key, four more
    // The loop stops before the sixth sample, which belongs to the second key; the five before it
    // keep the held value 2 instead of easing towards 8.
    for (int i = 0; i < 5; ++i) {
        CCurveSample s;
        ASSERT_TRUE(curve.GetSample(i, s));
        EXPECT_EQ(s.value, 2.0);
        EXPECT_TRUE(s.hold);
    }
}

TEST(CSpline, FindFrameOfValueSearchesTheSampledCurve) {
    const CSpline function(0.0f, 0, 0.0, 10, 100.0, false);
    CDiscretizedCurve curve;
    const double frame = function.FindFrameOfValue(curve, 50.0, 0.0);
    EXPECT_NEAR(frame, 5.0, 0.01);
    // The search fills the caller's curve itself, with 35 samples for the segment plus the first
    // key.
    EXPECT_EQ(curve.GetCount(), 36);
    // The curve never reaches 150, and -1 reports that no frame was found.
    EXPECT_EQ(function.FindFrameOfValue(curve, 150.0, 0.0), -1.0);
    // Checked as a round trip: the frame found for 20 must evaluate back to about 20, with some
    // room because the search works on samples.
    EXPECT_NEAR(function.Evaluate(function.FindFrameOfValue(curve, 20.0, 1.0)), 20.0, 0.05);
}

TEST(CSpline, BuildFromValuesPutsInnerHandlesOnTheirKeys) {
    CSpline function;
    const std::vector<double> values = {1, 4, 2, 8, 5, 7, 3};
    function.BuildFromValues(values, 10, false);
    EXPECT_EQ(Frames(function), (std::vector<double>{10, 11, 12, 13, 14, 15, 16}));
    // The outer handles reach a third of the whole run, 6 / 3 = 2 frames, and not of the one-frame
    // segment beside them, so they pass the neighbouring keys.
    EXPECT_EQ(function.GetKeys()[0]->GetOutHandle()->GetPosition(), C2DPoint(12, 1));
    EXPECT_EQ(function.GetKeys()[6]->GetInHandle()->GetPosition(), C2DPoint(14, 3));
    for (std::size_t k = 1; k + 1 < values.size(); ++k) {
        EXPECT_EQ(function.GetKeys()[k]->GetInHandle()->GetPosition(), C2DPoint(10.0 + k, values[k]));
        EXPECT_EQ(function.GetKeys()[k]->GetOutHandle()->GetPosition(), C2DPoint(10.0 + k, values[k]));
    }
    // Handles lying on their keys make a straight segment, so halfway between 2 at frame 12 and 8
    // at frame 13 the curve reads 5.
    EXPECT_NEAR(function.Evaluate(12.5), 5.0, kCurveTolerance);  // inner segments are straight
    // An empty list still replaces the content: the seven keys from before are gone.
    function.BuildFromValues(std::vector<double>{}, 0, true);
    EXPECT_TRUE(function.GetKeys().empty());
}

TEST(CSpline, CopyValueToFrameCarriesTheHandlesAlong) {
    ScenePreferences preferences(false, true);
    CSpline function(0.0f, 0, 0.0, 10, 10.0, false);
    function.AddKey(true, false, 20, 0.0, false);
    // The new key at 15 goes between those at 10 and 20, and its index 2 is returned. Its handles
    // keep the source's offsets of -3 and +3 frames.
    EXPECT_EQ(function.CopyValueToFrame(10, 15, false), 2);
    const CFunctionPoint& target = *function.GetKeys()[2];
    EXPECT_EQ(target.GetValue(), 10.0);
    EXPECT_EQ(target.GetInHandle()->GetPosition(), C2DPoint(12, 10));
    EXPECT_EQ(target.GetOutHandle()->GetPosition(), C2DPoint(18, 10));
}

TEST(CSpline, SetKeyValueMovesTheHandlesWithTheKey) {
    CSpline function(0.0f, 0, 0.0, 10, 10.0, false);
    // The previous value is returned, and the in-handle drops by the same 6 as the key, from (7,
    // 10) to (7, 4). An index without a key returns nothing.
    EXPECT_EQ(function.SetKeyValue(1, 4.0), std::optional<double>(10.0));
    EXPECT_EQ(function.GetKeys()[1]->GetInHandle()->GetPosition(), C2DPoint(7, 4));
    EXPECT_EQ(function.SetKeyValue(5, 4.0), std::nullopt);
}

TEST(CSpline, CopyKeysFromEstimatesHandlesFromTheOtherFunction) {
    CInterpolation line;
    AddKeys(line, {{0, 0}, {6, 12}});
    CSpline spline;
    spline.CopyKeysFrom(line);
    // The handles are read off the other function at a third and two thirds of the segment: the
    // line has slope 2, so frames 2 and 4 give 4 and 8, and the spline stays straight.
    EXPECT_EQ(spline.GetKeys()[0]->GetOutHandle()->GetPosition(), C2DPoint(2, 4));
    EXPECT_EQ(spline.GetKeys()[1]->GetInHandle()->GetPosition(), C2DPoint(4, 8));
    EXPECT_EQ(HandleIds(spline), (std::vector<int>{0, 1, 2, 3}));
    for (double f = 0; f <= 6; f += 0.5) EXPECT_NEAR(spline.Evaluate(f), 2.0 * f, kCurveTolerance);
}

TEST(CSpline, CloneCopiesKeysHandlesAndFlags) {
    CSpline function(2.0f, 0, 0.0, 10, 10.0, false);
    function.SetNoHold(true);
    const std::unique_ptr<CFunctionBase> copy = function.Clone(true);
    // Comparing the stored bytes covers keys, handles and default value without naming each one;
    // the hold setting is checked separately through AllowsHold.
    EXPECT_EQ(StoredBytes(*copy), StoredBytes(function));
    EXPECT_FALSE(copy->AllowsHold());
    EXPECT_TRUE(function.Clone(false)->GetKeys().empty());
}

// The table stands in for the spline where a path is timed: it must answer exactly what the
// spline answers, also for hold keys, handles that make the frame run backwards, frames on
// keys, between grid points and outside the keys, in any order of the frames asked.
TEST(CSplineTable, AnswersExactlyWhatTheSplineAnswers) {
    // A fixed seed repeats the same sequence on each run, so a reported round and frame can be
    // reproduced.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-50.0, 50.0);
    std::uniform_real_distribution<double> handle(-15.0, 15.0);
    for (int round = 0; round < 20; ++round) {
        CSpline spline(3.5f);
        // Rounds 0, 5, 10 and 15 have no keys and so test the default value 3.5; the others have
        // one to four.
        const int keys = round % 5;
        for (int k = 0; k < keys; ++k) spline.AddKey(round % 2 == 0, k == 2 && round % 3 == 0, 10.0 * k + round % 4, value(random), false);
        if (round >= 10) {
            // From round 10 the handles may land 15 frames away from keys that are 10 apart, which
            // is what makes the frame turn back inside a segment.
            for (std::int16_t k = 0; k < keys; ++k) {
                spline.EditKey(k, [&](CFunctionPoint& key) {
                    key.GetOutHandle()->Set(key.GetFrame() + handle(random), value(random));
                    key.GetInHandle()->Set(key.GetFrame() + handle(random), value(random));
                });
            }
        }
        // The table is made after the last edit of the round, so both sides describe the same
        // keys.
        const auto table = CSplineTable::For(spline);
        ASSERT_TRUE(table.has_value());
        std::uniform_real_distribution<double> frame(-5.0, 10.0 * keys + 5.0);
        for (int i = 0; i < 400; ++i) {
            // The first hundred frames rise in steps of 0.37 from -3 to 33.63; after that they
            // jump about, and each seventh is rounded to a whole frame so that some fall on keys.
            const double x = i < 100 ? i * 0.37 - 3.0 : (i % 7 == 0 ? std::round(frame(random)) : frame(random));
            // Comparing bits is stricter than comparing doubles: it also tells 0.0 from -0.0.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(table->Evaluate(x)), std::bit_cast<std::uint64_t>(spline.Evaluate(x)))
                << "round " << round << " frame " << x;
        }
    }
    // A table is only offered for a spline; for a linear function the result is empty, so a caller
    // has to check it before use.
    const CInterpolation linear(0.0f);
    EXPECT_FALSE(CSplineTable::For(linear).has_value());
}
