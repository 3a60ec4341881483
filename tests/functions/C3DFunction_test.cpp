/*
 * Checks the editing and lookup operations that C3DInterpolation and CCatmullCurve have in common.
 * Most tests build a path with AddPoints from a frame, a position and flags for key and constant,
 * run one operation and compare the frames that remain. Lengths are given in frames counted from
 * 0, so a path resized to 11 ends at frame 10. Free points may lie between whole frames, while
 * several operations round keys to whole ones.
 */
#include "FunctionTestSupport.h"
#include "PathTestSupport.h"

#include "functions/C3DInterpolation.h"
#include "functions/CCatmullCurve.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"

#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The two positions lie 100 apart on x alone, so x reads as a percentage of the way.
const C3DPoint kA(0, 0, 0);
const C3DPoint kB(100, 0, 0);

}  // namespace

TEST(C3DFunction, LookupsByFrameAreExact) {
    C3DInterpolation path;
    AddPoints(path, {{0, kA}, {12.5, kB}});
    EXPECT_EQ(path.FindPointAtFrame(12.5), 1);
    // There is no tolerance: a point at 12.5 is not found at 12.
    EXPECT_EQ(path.FindPointAtFrame(12), -1);
    EXPECT_TRUE(path.HasPointAtFrame(0));
    // The last point lies between two frames and the later one counts, so 12.5 gives 13.
    EXPECT_EQ(path.GetEndFrame(), 13);
    EXPECT_EQ(C3DInterpolation().GetEndFrame(), 0);
    EXPECT_EQ(path.GetPoint(2), nullptr);
    EXPECT_EQ(path.GetPoint(-1), nullptr);
    EXPECT_EQ(path.NextPointAfter(3), 1);
    // The next point after frame 3 is number 1 at 12.5, so the one before it is number 0. Past the
    // end there is no next point and the answer is -1.
    EXPECT_EQ(path.PointBeforeNextAfter(3), 0);
    EXPECT_EQ(path.NextPointAfter(13), -1);
    EXPECT_EQ(path.LastKeyAtOrBefore(12), path.GetPoint(0));
    EXPECT_EQ(path.LastKeyAtOrBefore(-1), nullptr);
}

TEST(C3DFunction, PathsWithoutPointsGiveTheirDefaultPosition) {
    const C3DPoint home(1, 2, 3);
    CCatmullCurve motion(home);
    C3DInterpolation pivot(home);
    // Filled with other values first, so the check below shows that Evaluate writes the output
    // even when the path has no points.
    C3DPoint first(9, 9, 9);
    EXPECT_EQ(motion.Evaluate(5, &first), home);
    EXPECT_EQ(first, C3DPoint());
    EXPECT_EQ(pivot.Evaluate(5), home);
    pivot.Rebuild(false);
    // Even an empty path is rebuilt to one sample and one table entry.
    EXPECT_EQ(pivot.GetSampledCurve().GetSampleCount(), 1);
    EXPECT_EQ(pivot.GetSampledCurve().GetEntryCount(), 1);
    EXPECT_EQ(motion.GetPositionAtFrame(3), home);
}

TEST(C3DFunction, RescaleTimingMovesKeysToWholeFrames) {
    struct Case {
        std::vector<TestPathPoint> points;
        std::vector<double> expected;
    };
    // A new length of 11 puts the end at 10, so frames from 0 to 20 are halved. In the third row 7
    // and 8 become 3.5 and 4, both landing on 4 as keys; in the fourth, 0.8 becomes 0.4 and rounds
    // to the first point's 0.
    const std::vector<Case> cases = {
        {{{0, kA}, {7, kB}, {20, kA}}, {0, 4, 10}},                     // 3.5 rounds up for a key
        {{{0, kA}, {7, kB, false}, {20, kA}}, {0, 3.5, 10}},            // not for a free point
        {{{0, kA}, {7, kB}, {8, kA}, {20, kB}}, {0, 4, 10}},            // two keys on frame 4: one stays
        {{{0, kA}, {0.8, kB}, {20, kA}}, {0, 10}},                      // a key on the first point's frame goes
        {{{0, kA}, {20, kB}}, {0, 10}},
    };
    for (const Case& c : cases) {
        CCatmullCurve path;
        AddPoints(path, c.points);
        path.RescaleTiming(11);
        EXPECT_EQ(PathFrames(path), c.expected);
        // Dropped points must leave no gap: the stored indexes have to match the positions in the
        // list again.
        for (std::size_t i = 0; i < path.GetPoints().size(); ++i) EXPECT_EQ(path.GetPoints()[i]->GetIndex(), static_cast<int>(i));
    }
}

TEST(C3DFunction, RescaleTimingKeepsFreePointsBetweenTheirKeys) {
    CCatmullCurve path;
    AddPoints(path, {{0, kA}, {7, kB}, {7.2, kA, false}, {8.8, kB, false}, {9, kA}, {20, kB}});
    path.RescaleTiming(11);  // the key at 7 rounds up to 4, past the free point at 3.6
    // Halving gives 3.5, 3.6, 4.4 and 4.5 for the middle points. The keys round to 4 and 5, the
    // free 3.6 is raised to 4 to keep the order, and 4.4 already fits.
    EXPECT_EQ(PathFrames(path), (std::vector<double>{0, 4, 4, 4.4, 5, 10}));
}

TEST(C3DFunction, RescalingAPathThatEndsBeforeFrameOneKeepsItsFrames) {
    CCatmullCurve path;
    AddPoints(path, {{0, kA}, {0.25, kB, false}, {0.5, kA}});
    // Stretching an end at 0.5 to frame 29 would take a factor of 58; the frames are left alone
    // instead.
    path.RescaleTiming(30);
    EXPECT_EQ(PathFrames(path), (std::vector<double>{0, 0.25, 0.5}));
    C3DInterpolation pivot;
    AddPoints(pivot, {{0, kA}, {0.5, kB}});
    pivot.RescaleFrames(30);
    EXPECT_EQ(PathFrames(pivot), (std::vector<double>{0, 0.5}));
}

TEST(C3DFunction, InsertFramesMovesLaterPointsAndDropsCoveredOnes) {
    C3DInterpolation path;
    AddPoints(path, {{0, kA}, {5, kB}, {6, kA}, {9, kB}});
    // A negative count removes frames: 5 and 6 are taken out with their points, and the point at 9
    // moves to 7.
    path.InsertFrames(5, -2);
    EXPECT_EQ(PathFrames(path), (std::vector<double>{0, 7}));
    // Four frames go in at 3, so the point at 7 moves to 11 and the one at 0 stays.
    path.InsertFrames(3, 4);
    EXPECT_EQ(PathFrames(path), (std::vector<double>{0, 11}));
    // The second argument is a count, not an end: frames 10 to 14 are covered, which includes the
    // point at 11.
    EXPECT_EQ(path.DeletePointsInRange(10, 5), 1);
    EXPECT_EQ(PathFrames(path), (std::vector<double>{0}));
}

TEST(C3DFunction, ResizeHoldsThePathStillOverAddedFrames) {
    ScenePreferences preferences(false, true);
    C3DInterpolation moving;
    AddPoints(moving, {{0, kA}, {10, kB}});
    // The path gets five more frames; a key at the new end, 15, repeats the last position, so the
    // object stands still from 10 on.
    moving.Resize(16, false);
    EXPECT_EQ(PathFrames(moving), (std::vector<double>{0, 10, 15}));
    EXPECT_EQ(moving.Evaluate(12.5), kB);

    C3DInterpolation still;  // already at the last position there: no key is added
    // The first point is constant and has the same position as the last, so the path already rests
    // there and the end point moves from 10 to 15.
    AddPoints(still, {{0, kB, true, true}, {10, kB}});
    still.Resize(16, false);
    EXPECT_EQ(PathFrames(still), (std::vector<double>{0, 15}));

    moving.Resize(11, false);
    EXPECT_EQ(PathFrames(moving), (std::vector<double>{0, 10}));
}

TEST(C3DFunction, LockEndsLocksTheEndsOnWholeFramesAndWarnsOnce) {
    // Declared before the scope that refers to it, so the scope ends first.
    MessageRecorder handler;
    UT_MessageHandlerScope scope(&handler);
    CCatmullCurve path;
    AddPoints(path, {{2.6, kA, false}, {5, kB}, {9.2, kA, false}});
    int lastFrame = 0;
    EXPECT_TRUE(path.LockEnds(lastFrame));
    EXPECT_EQ(lastFrame, 10);
    // The ends move outwards to whole frames, 2.6 down to 2 and 9.2 up to 10, so the locked path
    // still covers the old one.
    EXPECT_EQ(PathFrames(path), (std::vector<double>{2, 5, 10}));
    EXPECT_TRUE(path.GetPoints().front()->IsKeyFrame());
    EXPECT_TRUE(path.GetPoints().back()->IsKeyFrame());
    ASSERT_EQ(handler.texts.size(), 1u);
    EXPECT_EQ(handler.kinds[0], UT_MessageKind::Warning);
    EXPECT_EQ(handler.texts[0], UT_GetLocalizedString("IDS_SUI_LOCKING_KEY_MSG", "SceneUI_Strings"));
    // The ends are keys on whole frames by now, so the second call has nothing to do and must not
    // warn again.
    EXPECT_FALSE(path.LockEnds(lastFrame));
    EXPECT_EQ(handler.texts.size(), 1u);
    EXPECT_FALSE(CCatmullCurve().LockEnds(lastFrame));
}

TEST(C3DFunction, EnsureEndKeysKeepsTheFrameOrder) {
    CCatmullCurve path;
    AddPoints(path, {{1.5, kA, false}, {4, kB}, {12.5, kA, false}});
    // The free point at 1.5 keeps its place and a new key goes in front of it at 1, the whole
    // frame below.
    path.EnsureEndKeys(10);
    path.Renumber();
    EXPECT_EQ(PathFrames(path), (std::vector<double>{1, 1.5, 4, 12.5}));
    EXPECT_TRUE(path.GetPoints().front()->IsKeyFrame());
    EXPECT_TRUE(path.GetPoints().back()->IsKeyFrame());  // beyond the length: made a key where it is

    CCatmullCurve inside;
    AddPoints(inside, {{0, kA}, {6.5, kB, false}});
    inside.EnsureEndKeys(10);
    // The key follows at 7, the next whole frame after the free end at 6.5, and not at the end of
    // the given length.
    EXPECT_EQ(PathFrames(inside), (std::vector<double>{0, 6.5, 7}));
}

TEST(C3DFunction, CopyKeyAndPasteRange) {
    ScenePreferences preferences(false, true);
    C3DInterpolation path;
    AddPoints(path, {{0, kA}, {10, kB}});
    // Frame 5 has no key yet, so one is added there as well as the copy at 8, both with the
    // position at 5, which is x = 50.
    path.CopyKey(5, 8, true);
    EXPECT_EQ(PathFrames(path), (std::vector<double>{0, 5, 8, 10}));
    ExpectNear(path.Evaluate(8), C3DPoint(50, 0, 0), 1e-4);

    C3DInterpolation target;
    AddPoints(target, {{0, kA}, {30, kB}});
    // Takes frames 4, 5 and 6 to 20, 21 and 22. The source's key at 5 arrives at 21, and keys at
    // 20 and 22 fix both edges of the pasted range.
    target.PasteRange(path, 4, 3, 20, true, false);
    target.Renumber();
    EXPECT_EQ(PathFrames(target), (std::vector<double>{0, 20, 21, 22, 30}));
    ExpectNear(target.Evaluate(21), C3DPoint(50, 0, 0), 1e-4);

    C3DInterpolation inserted;
    AddPoints(inserted, {{0, kA}, {30, kB}});
    // With the last two flags swapped, no edge keys are added and the three frames are inserted,
    // which pushes the end from 30 to 33.
    inserted.PasteRange(path, 4, 3, 20, false, true);
    EXPECT_EQ(PathFrames(inserted), (std::vector<double>{0, 21, 33}));
}

TEST(C3DFunction, TranslateAndDeletePoints) {
    C3DInterpolation path;
    AddPoints(path, {{0, kA}, {5, kB}, {10, kA}});
    path.Translate(C3DPoint(1, 2, 3));
    EXPECT_EQ(path.GetPoint(1)->GetPosition(), C3DPoint(101, 2, 3));
    EXPECT_TRUE(path.DeletePointAtFrame(5));
    EXPECT_FALSE(path.DeletePointAtFrame(5));
    EXPECT_EQ(path.GetPoint(1)->GetIndex(), 1);
    // There is no point 7; the call must change nothing.
    path.DeletePoint(7);
    EXPECT_EQ(path.GetPoints().size(), 2u);
}
