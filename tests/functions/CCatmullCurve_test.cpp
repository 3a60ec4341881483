/*
 * Checks how CCatmullCurve turns points, their shape values and a velocity function into timed
 * samples. Positions come from a Hermite curve through the points; the time of a sample comes from
 * the velocity, whose rise over a stretch says what share of its length has been travelled. The
 * curve is given the address of the pointer that owns the velocity, so the tests declare the
 * velocity first and let it outlive the curve. Results are compared with hand-worked values and
 * with a separate evaluation in double precision. The last test covers the search from a velocity
 * value back to its frame.
 */
#include "FunctionTestSupport.h"
#include "PathTestSupport.h"

#include "functions/CCatmullCurve.h"
#include "functions/CCatmullPoint.h"
#include "functions/CInterpolation.h"
#include "functions/CSpline.h"
#include "functions/CVelocityInverse.h"
#include "functions/CDiscretizedCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

const C3DPoint kCurveA(0, 0, 0);
const C3DPoint kCurveB(100, 0, 0);

// A velocity rising evenly from 0 at frame 0 to 100 at the last frame.
std::unique_ptr<CFunctionBase> EvenVelocity(int lastFrame) {
    // The value at a frame reads as a percentage of the path travelled. The last frame has to fit
    // 16 bits.
    return std::make_unique<CInterpolation>(0.0f, 0, 0.0, static_cast<std::int16_t>(lastFrame), 100.0);
}

// Kochanek-Bartels Hermite segment in double precision, written from the formulas alone.
struct Knot {
    // Position, then tension, continuity and bias.
    double p[3];
    double t, c, b;
};

double Distance(const Knot& u, const Knot& v) {
    return std::sqrt((u.p[0] - v.p[0]) * (u.p[0] - v.p[0]) + (u.p[1] - v.p[1]) * (u.p[1] - v.p[1]) +
                     (u.p[2] - v.p[2]) * (u.p[2] - v.p[2]));
}

// Evaluates segment i, from knot i to knot i + 1, at s from 0 to 1. Knot i + 1 must exist.
std::array<double, 3> Hermite(const std::vector<Knot>& k, std::size_t i, double s) {
    const Knot& p0 = k[i];
    const Knot& p1 = k[i + 1];
    // At the ends the missing neighbour is the end point itself. Its difference is then 0 and the
    // chord share puts no weight on the other difference, so the path starts and stops with a zero
    // tangent.
    const Knot& pm = i == 0 ? p0 : k[i - 1];
    const Knot& p2 = i + 2 < k.size() ? k[i + 2] : p1;
    const double sumO = Distance(p0, p1) + Distance(pm, p0);
    const double sumT = Distance(p1, p2) + Distance(p0, p1);
    // The share of the segment's own chord in the two chords at the knot: with 30 before and 10
    // ahead it is 10 / 40 = 0.25. Coinciding points would give 0 / 0, so the share is set to 0
    // then.
    const double o = sumO == 0 ? 0 : Distance(p0, p1) / sumO;
    const double t = sumT == 0 ? 0 : Distance(p1, p2) / sumT;
    std::array<double, 3> out{};
    for (int a = 0; a < 3; ++a) {
        // The tangents leaving p0 and arriving at p1. Each mixes the differences on both sides of
        // its knot, weighted so that the shorter chord counts more. A tension of 1 makes the
        // factor (1 - t) zero and removes the tangent.
        const double d0 = (1 - p0.t) * (1 + p0.c) * (1 + p0.b) * o * (p0.p[a] - pm.p[a]) +
                          (1 - p0.t) * (1 - p0.c) * (1 - p0.b) * (1 - o) * (p1.p[a] - p0.p[a]);
        const double d1 = (1 - p1.t) * (1 - p1.c) * (1 + p1.b) * t * (p1.p[a] - p0.p[a]) +
                          (1 - p1.t) * (1 + p1.c) * (1 - p1.b) * (1 - t) * (p2.p[a] - p1.p[a]);
        // The Hermite weights. At s = 0 only h00 is 1 and at s = 1 only h01, so the curve passes
        // through both knots; halfway they are 0.5, 0.125, 0.5 and -0.125.
        const double h00 = 2 * s * s * s - 3 * s * s + 1;
        const double h10 = s * s * s - 2 * s * s + s;
        const double h01 = -2 * s * s * s + 3 * s * s;
        const double h11 = s * s * s - s * s;
        out[a] = h00 * p0.p[a] + h10 * d0 + h01 * p1.p[a] + h11 * d1;
    }
    return out;
}

}  // namespace

TEST(CCatmullCurve, TwoPointsMoveAtTheVelocitysPace) {
    const std::unique_ptr<CFunctionBase> velocity = EvenVelocity(10);
    CCatmullCurve path(C3DPoint(), 0, kCurveA, 10, kCurveB, &velocity);
    path.Rebuild(false);
    const CDiscretized3DCurve& curve = path.GetSampledCurve();
    // The count is one more than the steps because the starting position is a sample too; the
    // table has one entry for each of the frames 0 to 10.
    EXPECT_EQ(curve.GetSampleCount(), 21);  // n = min(40, 2 * 10) = 20 steps
    EXPECT_EQ(curve.GetEntryCount(), 11);
    // The tangents are zero at both ends, so the samples crowd there: the first step of 20 gets
    // only to x = 0.725. The timing must make up for this, putting that sample near frame 0.07,
    // for the pace to come out even.
    for (int frame = 0; frame <= 10; ++frame)
        ExpectNear(path.GetPositionAtFrame(frame), C3DPoint(10.0f * frame, 0, 0), 1e-3, "even pace");
    ExpectNear(path.Evaluate(5), C3DPoint(50, 0, 0), 1e-3);
    ExpectNear(path.Evaluate(2.5), C3DPoint(25, 0, 0), 1e-3);
}

TEST(CCatmullCurve, FramesBeforeTheFirstPointHoldItsPosition) {
    const std::unique_ptr<CFunctionBase> velocity = EvenVelocity(10);
    // The velocity starts rising at frame 0 but the path at 4. Within the path only the rise from
    // 40 to 100 counts, so the object stands still at first and then still arrives at frame 10.
    CCatmullCurve path(C3DPoint(), 4, kCurveA, 10, kCurveB, &velocity);
    for (int frame = 0; frame <= 4; ++frame) EXPECT_EQ(path.GetPositionAtFrame(frame), kCurveA) << frame;
    EXPECT_GT(path.GetPositionAtFrame(5).x, 0.0f);
    EXPECT_EQ(path.GetPositionAtFrame(10), kCurveB);
    C3DPoint first;
    C3DPoint second;
    // Ahead of the first point both outputs get that point's position as well.
    EXPECT_EQ(path.Evaluate(2, &first, &second), kCurveA);
    EXPECT_EQ(first, kCurveA);
    EXPECT_EQ(second, kCurveA);
}

TEST(CCatmullCurve, AConstantKeyHoldsUntilTheNextKey) {
    const std::unique_ptr<CFunctionBase> velocity = EvenVelocity(12);
    CCatmullCurve path(C3DPoint(), &velocity);
    const C3DPoint held(30, 0, 0);
    const C3DPoint next(80, 10, 0);
    // The point at 3 is constant and the one at 5 is free. The free point lies inside the hold, so
    // the path must jump from the held position straight to the key at 8.
    AddPoints(path, {{0, kCurveA}, {3, held, true, true}, {5, C3DPoint(50, 50, 0), false}, {8, next}, {12, kCurveB}});
    for (int frame = 3; frame <= 7; ++frame) EXPECT_EQ(path.GetPositionAtFrame(frame), held) << frame;
    EXPECT_EQ(path.GetPositionAtFrame(8), next);
    EXPECT_EQ(path.GetPoint(2)->GetFrame(), 3.0);  // the skipped point is not on the path
    EXPECT_EQ(path.Evaluate(6.5), held);
}

TEST(CCatmullCurve, FreePointsAreRetimedByChordLength) {
    const std::unique_ptr<CFunctionBase> velocity = EvenVelocity(10);
    CCatmullCurve path(C3DPoint(), &velocity);
    AddPoints(path, {{0, kCurveA}, {5, C3DPoint(10, 0, 0), false}, {10, kCurveB}});
    path.Rebuild(false);
    // The chords are 10 and 90 long, so the free point belongs where the velocity reaches 10
    // percent, at frame 1; the 5 it was given does not count. Moved to x = 50 below, it splits the
    // path evenly and goes to frame 5.
    EXPECT_NEAR(path.GetPoint(1)->GetFrame(), 1.0, 1e-6);
    (void)path.SetPointPosition(1, C3DPoint(50, 0, 0));
    path.Rebuild(false);
    EXPECT_NEAR(path.GetPoint(1)->GetFrame(), 5.0, 1e-6);
}

TEST(CCatmullCurve, TensionOneMakesACorner) {
    auto run = [](float tension) {
        const std::unique_ptr<CFunctionBase> velocity = EvenVelocity(20);
        CCatmullCurve path(C3DPoint(), &velocity);
        AddPoints(path, {{0, kCurveA}, {10, kCurveB}, {20, C3DPoint(100, 100, 0)}});
        // The tension is set on the point and not through the path, so the path has to be
        // invalidated before the rebuild.
        static_cast<CCatmullPoint*>(path.GetPoint(1))->SetTension(tension);
        path.Invalidate();
        path.Rebuild(false);
        double bulge = 0.0;
        // Both ends of the first segment have y = 0, so any y on it is swing caused by the turn
        // that follows.
        for (double s = 0.05; s < 1.0; s += 0.05) bulge = std::max(bulge, std::abs(static_cast<double>(path.SegmentPosition(0, s).y)));
        return bulge;
    };
    // The formulas in Hermite give an arriving tangent of 50 in y here, and a swing of 50 * 4 /
    // 27, about 7.4, two thirds along the segment.
    EXPECT_GT(run(0.0f), 1.0);    // a smooth turn swings the first segment off the line
    EXPECT_LT(run(1.0f), 1e-4);   // a corner: both segments run straight into the point
}

TEST(CCatmullCurve, ConstantZKeepsTheDepthOfTheStretchStart) {
    const std::unique_ptr<CFunctionBase> velocity = EvenVelocity(10);
    // Two curves that differ only in the constant Z option, so one serves as the reference for the
    // other.
    CCatmullCurve free(C3DPoint(), 0, C3DPoint(0, 0, 5), 10, C3DPoint(100, 40, 50), &velocity);
    CCatmullCurve flat(C3DPoint(), 0, C3DPoint(0, 0, 5), 10, C3DPoint(100, 40, 50), &velocity);
    flat.SetConstantZ(true);
    EXPECT_TRUE(flat.GetOptionFlag());
    for (int frame = 1; frame < 10; ++frame) {
        const C3DPoint a = free.GetPositionAtFrame(frame);
        const C3DPoint b = flat.GetPositionAtFrame(frame);
        EXPECT_EQ(b.z, 5.0f) << frame;
        // Both paths are straight, so leaving out z changes no share of the distance, and x and y
        // agree frame by frame.
        EXPECT_NEAR(b.x, a.x, 1e-4) << frame;
        EXPECT_NEAR(b.y, a.y, 1e-4) << frame;
        EXPECT_GT(a.z, 5.0f) << frame;
    }
    // The depth is held up to frame 9 and jumps from 5 to 50 on the key.
    EXPECT_EQ(flat.GetPositionAtFrame(10).z, 50.0f);
}

TEST(CCatmullCurve, NewPointsTakeTheScenePreferences) {
    // The preferences are one shared instance. Without the Reset at the end, points made in later
    // tests would start with these values.
    PR_Preferences::Instance().SetTension(0.5f);
    PR_Preferences::Instance().SetContinuity(-0.25f);
    PR_Preferences::Instance().SetBias(1.0f);
    CCatmullCurve path;
    AddPoints(path, {{0, kCurveA}});
    const auto& point = static_cast<const CCatmullPoint&>(*path.GetPoint(0));
    EXPECT_FLOAT_EQ(point.GetTension(), 0.5f);
    EXPECT_FLOAT_EQ(point.GetContinuity(), -0.25f);
    EXPECT_FLOAT_EQ(point.GetBias(), 1.0f);
    // The positions go on successive whole frames starting at 3.
    path.SetFromPositions({kCurveA, kCurveB, kCurveA}, 3, nullptr);
    EXPECT_EQ(PathFrames(path), (std::vector<double>{3, 4, 5}));
    // The middle point gets tension 0 whatever the preference says, while the last one takes the
    // preferred 0.5.
    EXPECT_EQ(static_cast<const CCatmullPoint&>(*path.GetPoint(1)).GetTension(), 0.0f);
    EXPECT_FLOAT_EQ(static_cast<const CCatmullPoint&>(*path.GetPoint(2)).GetTension(), 0.5f);
    PR_Preferences::Instance().Reset();
}

TEST(CCatmullCurve, InsertPointKeepsOrderAndRefusesTakenFrames) {
    ScenePreferences preferences(false, true);
    const std::unique_ptr<CFunctionBase> velocity = EvenVelocity(10);
    CCatmullCurve path(C3DPoint(), 0, kCurveA, 10, kCurveB, &velocity);
    C3DPointInsertion record;
    record.position = C3DPoint(1, 1, 1);
    record.frame = 10;
    // An arbitrary mark: it must survive the refused insertion.
    record.index = 7;
    path.InsertPoint(record);
    EXPECT_EQ(record.index, 7);  // a point has that frame
    record.frame = 4;
    record.keyFrame = true;
    path.InsertPoint(record);
    EXPECT_EQ(record.index, 1);
    EXPECT_EQ(path.GetPoint(2)->GetIndex(), 2);
    // With the check, a point where the path already passes is not added.
    C3DPointInsertion onPath;
    // The position is taken from the curve itself, so it lies within the tolerance and the path
    // stays at three points.
    onPath.position = path.Evaluate(7);
    onPath.frame = 7;
    onPath.check = true;
    onPath.tolerance = 0.01;
    path.InsertPoint(onPath);
    EXPECT_EQ(path.GetPoints().size(), 3u);
    // SetKeyAtFrame moves an existing point.
    C3DPointInsertion key;
    key.position = C3DPoint(7, 7, 7);
    key.frame = 4;
    // Frame 4 already has the point added above, so that one is moved and its index reported.
    path.SetKeyAtFrame(key);
    EXPECT_EQ(key.index, 1);
    EXPECT_EQ(path.GetPoint(1)->GetPosition(), C3DPoint(7, 7, 7));
}

TEST(CCatmullCurve, SamplesAndTimingAgreeWithAPlainHermiteEvaluation) {
    // The fixed seed repeats the same paths on each run, so a failure can be traced by its trial
    // number.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-200.0, 200.0);
    std::uniform_real_distribution<double> shape(-1.0, 1.0);
    std::uniform_int_distribution<int> gap(3, 15);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<Knot> knots;
        std::vector<TestPathPoint> points;
        int frame = 0;
        // Gives 3, 4, 5 or 6 knots in turn.
        const int count = 3 + trial % 4;
        for (int i = 0; i < count; ++i) {
            Knot k{{coordinate(random), coordinate(random), coordinate(random)}, shape(random), shape(random), shape(random)};
            // The curve stores floats. Rounding the reference's input the same way keeps that loss
            // out of the comparison.
            k.p[0] = static_cast<float>(k.p[0]);
            k.p[1] = static_cast<float>(k.p[1]);
            k.p[2] = static_cast<float>(k.p[2]);
            k.t = static_cast<float>(k.t);
            k.c = static_cast<float>(k.c);
            k.b = static_cast<float>(k.b);
            knots.push_back(k);
            points.push_back({static_cast<double>(frame),
                              C3DPoint(static_cast<float>(k.p[0]), static_cast<float>(k.p[1]), static_cast<float>(k.p[2]))});
            frame += gap(random);
        }
        const std::unique_ptr<CFunctionBase> velocity =
            std::make_unique<CSpline>(0.0f, 0, 0.0, static_cast<int>(points.back().frame), 100.0, false);
        CCatmullCurve path(C3DPoint(), &velocity);
        AddPoints(path, points);
        // The points were created with shape values of their own, so the random ones are set
        // afterwards and the path is invalidated and rebuilt.
        for (std::size_t i = 0; i < knots.size(); ++i) {
            auto& point = static_cast<CCatmullPoint&>(*path.GetPoint(static_cast<int>(i)));
            point.SetTension(static_cast<float>(knots[i].t));
            point.SetContinuity(static_cast<float>(knots[i].c));
            point.SetBias(static_cast<float>(knots[i].b));
        }
        path.Invalidate();
        path.Rebuild(false);

        // Positions: every sample of segment i at step k of n lies on the Hermite curve.
        const CDiscretized3DCurve& curve = path.GetSampledCurve();
        int sample = 0;
        for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
            // Must match the curve's own number of steps, or the samples would be compared at the
            // wrong s. Gaps of 3 to 15 frames give 6 to 30 steps, below the limit of 40.
            const int n = std::min(40, 2 * static_cast<int>(std::ceil(points[i + 1].frame - points[i].frame)));
            // Starts at 1 because neighbouring segments share a sample: step 0 is the last step of
            // the segment before. The variable sample is the index of that shared sample.
            for (int k = 1; k <= n; ++k) {
                const std::array<double, 3> expected = Hermite(knots, i, static_cast<double>(k) / n);
                const C3DPoint& actual = curve.GetSample(sample + k).position;
                EXPECT_NEAR(actual.x, expected[0], 1e-4) << trial << " segment " << i << " step " << k;
                EXPECT_NEAR(actual.y, expected[1], 1e-4);
                EXPECT_NEAR(actual.z, expected[2], 1e-4);
            }
            sample += n;
        }

        // Timing: inside each stretch a sample lies at the frame where the velocity reaches
        // the share of the stretch's arc length travelled, and the frames follow in order.
        // The check is on the velocity's value: where the velocity is nearly flat the frame
        // itself is ill-conditioned for any inversion on a sampled form.
        sample = 0;
        for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
            const int n = std::min(40, 2 * static_cast<int>(std::ceil(points[i + 1].frame - points[i].frame)));
            // The length is the sum of the distances between samples, so the shares travelled
            // below add up to exactly the measure the samples define.
            double length = 0.0;
            for (int k = 1; k <= n; ++k) length += curve.GetSample(sample + k).position.Distance(curve.GetSample(sample + k - 1).position);
            const double va = velocity->Evaluate(points[i].frame);
            const double dv = velocity->Evaluate(points[i + 1].frame) - va;
            double travelled = 0.0;
            // The last step is left out, since it is the next knot and the velocity there is the
            // stretch's end value by definition.
            for (int k = 1; k < n; ++k) {
                const C3DSample& s = curve.GetSample(sample + k);
                travelled += s.position.Distance(curve.GetSample(sample + k - 1).position);
                EXPECT_NEAR(velocity->Evaluate(s.frame), va + travelled / length * dv, 0.01) << trial << " " << i << " " << k;
                EXPECT_GE(s.frame, curve.GetSample(sample + k - 1).frame);
            }
            sample += n;
        }
        // One table entry per whole frame, from 0 up to and including the last.
        EXPECT_EQ(curve.GetEntryCount(), static_cast<int>(points.back().frame) + 1);
    }
}

TEST(CCatmullCurve, CloneAndCopyKeepPointsAndSettings) {
    const std::unique_ptr<CFunctionBase> velocity = EvenVelocity(10);
    CCatmullCurve path(C3DPoint(1, 1, 1), 0, kCurveA, 10, kCurveB, &velocity);
    path.SetConstantZ(true);
    path.SetResolution(12);
    const std::unique_ptr<C3DFunction> copy = path.Clone(true);
    const auto& typed = dynamic_cast<const CCatmullCurve&>(*copy);
    EXPECT_EQ(PathFrames(*copy), PathFrames(path));
    // Compared by address: the copy follows the same velocity pointer as the original and has no
    // velocity of its own.
    EXPECT_EQ(typed.GetVelocityLink(), &velocity);
    EXPECT_TRUE(typed.GetOptionFlag());
    EXPECT_EQ(copy->GetResolution(), 12);
    EXPECT_EQ(copy->GetDefaultPosition(), C3DPoint(1, 1, 1));
    const std::unique_ptr<C3DFunction> empty = path.Clone(false);
    EXPECT_TRUE(empty->GetPoints().empty());
    // Without the points the clone has no velocity link either.
    EXPECT_EQ(dynamic_cast<const CCatmullCurve&>(*empty).GetVelocityLink(), nullptr);
}

TEST(CVelocityInverse, FindsTheFirstFrameThatReachesAValue) {
    const CSpline eased(0.0f, 0, 0.0, 30, 100.0, false);
    const CVelocityInverse inverse(eased);
    CDiscretizedCurve samples;
    // The frame found is put back through the function and the values are compared, which stays
    // meaningful where the curve is nearly flat and a small change in value moves the frame a lot.
    for (const double value : {0.5, 10.0, 50.0, 90.0, 99.5})
        EXPECT_NEAR(eased.Evaluate(inverse.FrameOf(value)), value, 0.01) << value;
    // The function ends at 100, so 150 is not reached and the answer is -1.
    EXPECT_EQ(inverse.FrameOf(150.0), -1.0);
    // The function's own search must find the same frame.
    EXPECT_NEAR(inverse.FrameOf(50.0), eased.FindFrameOfValue(samples, 50.0, 0.0), 0.01);

    CInterpolation upAndDown;  // 0 -> 100 -> 0: the first rise is taken
    // The value 50 occurs at frame 5 on the way up and at 15 on the way down.
    AddKeys(upAndDown, {{0, 0}, {10, 100}, {20, 0}});
    EXPECT_NEAR(CVelocityInverse(upAndDown).FrameOf(50.0), 5.0, 1e-9);
}
