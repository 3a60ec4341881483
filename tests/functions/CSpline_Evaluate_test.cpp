#include "FunctionTestSupport.h"

#include "functions/CHandleMoveRequest.h"
#include "functions/CSpline.h"
#include "functions/CSplinePoint.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace {

// The frames asked: on and around the keys, between grid points, outside the keys, and not
// a number.
std::vector<double> ProbeFrames(const CFunctionBase& function, std::mt19937& random) {
    std::vector<double> frames{-1e9, -3.0, 0.0, 1e9, std::numeric_limits<double>::quiet_NaN()};
    for (const CFunctionPoint* key : function.GetKeys()) {
        const double f = key->GetFrame();
        for (const double d : {0.0, -1e-9, 1e-9, 0.25, -0.5, 0.5}) frames.push_back(f + d);
    }
    const double end = function.GetKeys().empty() ? 10.0 : function.GetKeys().back()->GetFrame() + 2.0;
    std::uniform_real_distribution<double> anywhere(-2.0, end);
    for (int i = 0; i < 60; ++i) frames.push_back(i % 5 == 0 ? std::round(anywhere(random)) : anywhere(random));
    return frames;
}

// The spline's evaluation against the search over its keys themselves, bit for bit (both not
// a number counts as equal).
void ExpectSameAsKeys(const CSpline& spline, std::mt19937& random, int round) {
    for (const double x : ProbeFrames(spline, random)) {
        const double cached = spline.Evaluate(x);
        const double direct = spline.CFunctionBase::Evaluate(x);
        if (std::isnan(direct)) {
            ASSERT_TRUE(std::isnan(cached)) << "round " << round << " frame " << x;
        } else {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(cached), std::bit_cast<std::uint64_t>(direct))
                << "round " << round << " frame " << x << ": " << cached << " against " << direct;
        }
    }
}

}  // namespace

// Every kind of edit, in random order, each followed by evaluations that build the segment
// table again: the table must follow each edit and answer exactly what the keys answer, for
// straight, eased and backward-running segments and hold keys.
TEST(CSplineEvaluate, TableAnswersWhatTheKeysAnswerAfterEveryEdit) {
    const ScenePreferences preferences(false, false);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    std::uniform_real_distribution<double> offset(-12.0, 12.0);
    for (int round = 0; round < 12; ++round) {
        CSpline spline(1.5f);
        ExpectSameAsKeys(spline, random, round);
        for (int edit = 0; edit < 40; ++edit) {
            const auto count = static_cast<int>(spline.GetKeys().size());
            const auto someKey = static_cast<std::int16_t>(count > 0 ? static_cast<int>(unit(random) * count) % count : 0);
            const double frame = std::round(unit(random) * 200.0) + (edit % 3 == 0 ? unit(random) : 0.0);
            switch (static_cast<int>(unit(random) * 12.0)) {
            case 0:
            case 1:
            case 2:
                spline.AddKey(edit % 2 == 0, edit % 7 == 0, frame, value(random), edit % 4 == 0);
                break;
            case 3:
                spline.RemoveKey(someKey);
                break;
            case 4:
                spline.MoveHandle(CHandleMoveRequest{static_cast<std::int16_t>(2 * someKey + edit % 2), edit % 3,
                                                     C2DPoint(frame, value(random))});
                break;
            case 5:
                // Handles anywhere: frames may run backwards inside a segment.
                spline.EditKey(someKey, [&](CFunctionPoint& key) {
                    key.GetOutHandle()->Set(key.GetFrame() + offset(random), value(random));
                    key.GetInHandle()->Set(key.GetFrame() + offset(random), value(random));
                });
                break;
            case 6:
                spline.SetHold(someKey, edit % 2 == 0);
                break;
            case 7:
                spline.SetKeyValue(someKey, value(random));
                break;
            case 8:
                spline.SetSegmentShape(someKey, edit % 7);
                break;
            case 9:
                (void)spline.SetValueAt(frame, value(random), edit % 2 == 0, 0.5, true);
                break;
            case 10:
                spline.OffsetValues(offset(random));
                spline.SetDefaultValue(static_cast<float>(value(random)));
                break;
            default:
                spline.ShiftKeys(static_cast<int>(frame), edit % 2 == 0 ? 3 : -2);
                spline.RenumberKeys();
                break;
            }
            ExpectSameAsKeys(spline, random, round);
        }
        spline.Resize(static_cast<std::int16_t>(spline.GetLength() / 2 + 1), round % 2 == 0, round % 3 == 0, round % 4 == 0);
        ExpectSameAsKeys(spline, random, round);
    }
}

// A key changed through the function after the table was built is seen by the next evaluation.
TEST(CSplineEvaluate, EditAfterEvaluationIsSeen) {
    CSpline spline(0.0f, 0, 0.0, 10, 100.0, true);
    EXPECT_DOUBLE_EQ(spline.Evaluate(10.0), 100.0);
    const double before = spline.Evaluate(5.0);
    ASSERT_TRUE(spline.EditKey(1, [](CFunctionPoint& key) { key.SetValue(200.0); }));
    EXPECT_DOUBLE_EQ(spline.Evaluate(10.0), 200.0);
    EXPECT_NE(spline.Evaluate(5.0), before);
    EXPECT_FALSE(spline.EditKey(2, [](CFunctionPoint&) {}));
    spline.SetHold(0, true);
    EXPECT_DOUBLE_EQ(spline.Evaluate(5.0), 0.0);
    spline.DeleteAllKeys();
    spline.SetDefaultValue(4.0f);
    EXPECT_DOUBLE_EQ(spline.Evaluate(5.0), 4.0);
}

// Threads evaluating one unchanged spline at once may each build the table; all answers agree.
TEST(CSplineEvaluate, ConcurrentEvaluationsAgree) {
    CSpline spline(0.0f, 0, 0.0, 100, 100.0, false);
    spline.AddKey(false, false, 40.0, 70.0, true);
    std::vector<double> expected;
    for (int i = 0; i < 400; ++i) expected.push_back(spline.CFunctionBase::Evaluate(i * 0.25));
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 400; ++i)
                if (std::bit_cast<std::uint64_t>(spline.Evaluate(i * 0.25)) != std::bit_cast<std::uint64_t>(expected[i]))
                    ++mismatches[static_cast<std::size_t>(t)];
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
