/*
 * Checks C3DInterpolation, which joins its points by straight lines, together with the sampled
 * curve behind it. The tests read positions through Evaluate and then look at the samples and
 * table entries to see that edits have reached them. Edits here need no explicit rebuild before
 * the path is read.
 */
#include "PathTestSupport.h"

#include "functions/C3DInterpolation.h"

#include <gtest/gtest.h>

namespace {

// The axes start at different values and y falls while x and z rise, so a swapped axis or a lost
// sign shows.
const C3DPoint kInterpA(10, 20, 30);
const C3DPoint kInterpB(50, -20, 70);

}  // namespace

TEST(C3DInterpolation, BlendsStraightBetweenPoints) {
    C3DInterpolation path(C3DPoint(), 0, kInterpA, 10, kInterpB);
    EXPECT_EQ(path.GetResolution(), 1);
    // Halfway on each axis: x from 10 to 50 gives 30, y from 20 to -20 gives 0, z from 30 to 70
    // gives 50.
    ExpectNear(path.Evaluate(5), C3DPoint(30, 0, 50), 1e-5);
    ExpectNear(path.Evaluate(2.5), C3DPoint(20, 10, 40), 1e-5);
    // Before the first point the path stays at that point's position.
    EXPECT_EQ(path.Evaluate(-3), kInterpA);
    EXPECT_EQ(path.Evaluate(10), kInterpB);
    // A straight line needs one step per segment, so two points give two samples.
    EXPECT_EQ(path.GetSampledCurve().GetSampleCount(), 2);
    EXPECT_EQ(path.GetSampledCurve().GetEntryCount(), 2);
}

TEST(C3DInterpolation, AConstantPointHoldsUntilTheNext) {
    C3DInterpolation path;
    // The last flag makes the point constant, so no blending takes place before frame 10.
    AddPoints(path, {{0, kInterpA, true, true}, {10, kInterpB}});
    EXPECT_EQ(path.Evaluate(9.99), kInterpA);
    EXPECT_EQ(path.Evaluate(5), kInterpA);
    EXPECT_EQ(path.Evaluate(10), kInterpB);
    EXPECT_TRUE(path.GetSampledCurve().GetSample(0).hold);
}

TEST(C3DInterpolation, InsertPointRefusesNegativeAndTakenFrames) {
    C3DInterpolation path(C3DPoint(), 0, kInterpA, 10, kInterpB);
    C3DPointInsertion record;
    record.position = kInterpB;
    record.frame = -1;
    path.InsertPoint(record);
    record.frame = 10;
    path.InsertPoint(record);
    EXPECT_EQ(path.GetPoints().size(), 2u);
    // Refused insertions leave the record's index as it was; it is set only when a point goes in.
    EXPECT_EQ(record.index, -1);
    record.frame = 4;
    path.InsertPoint(record);
    EXPECT_EQ(record.index, 1);
    EXPECT_TRUE(path.GetPoint(1)->IsKeyFrame());
    EXPECT_EQ(path.GetPoint(2)->GetIndex(), 2);
    EXPECT_EQ(path.GetSampledCurve().GetSampleCount(), 3);  // rebuilt at once
}

TEST(C3DInterpolation, RescaleFramesPutsPointsOnWholeFrames) {
    C3DInterpolation path;
    AddPoints(path, {{0, kInterpA}, {7, kInterpB}, {8, kInterpA}, {20, kInterpB}});
    path.RescaleFrames(11);
    EXPECT_EQ(PathFrames(path), (std::vector<double>{0, 4, 10}));  // 3.5 rounds up; 8 -> 4 goes
    EXPECT_EQ(path.GetPoint(1)->GetPosition(), kInterpB);            // the first of the two stays
    EXPECT_EQ(path.GetPoint(2)->GetIndex(), 2);
    // The path already ends at 10, so repeating the call must not move or drop anything.
    path.RescaleFrames(11);
    EXPECT_EQ(PathFrames(path), (std::vector<double>{0, 4, 10}));
}

TEST(C3DInterpolation, SetPointPositionOfAnUnknownIndexChangesNothing) {
    C3DInterpolation path(C3DPoint(), 0, kInterpA, 10, kInterpB);
    // The result is the frame of the moved point, and -1 says that no point has the index.
    EXPECT_EQ(path.SetPointPosition(5, kInterpB), -1.0);
    EXPECT_EQ(path.GetPoint(0)->GetPosition(), kInterpA);
    EXPECT_EQ(path.SetPointPosition(1, kInterpA), 10.0);
    EXPECT_EQ(path.Evaluate(10), kInterpA);
}

TEST(C3DInterpolation, StartSampleAndTable) {
    C3DInterpolation path(C3DPoint(), 3, kInterpA, 10, kInterpB);
    const CDiscretized3DCurve& curve = path.GetSampledCurve();
    // The first point is at frame 3, so a sample at frame 0 is put in front and two points give
    // three samples.
    ASSERT_EQ(curve.GetSampleCount(), 3);
    EXPECT_EQ(curve.GetSample(0).frame, 0.0);
    EXPECT_EQ(curve.GetEntryFirstSample(2), 1);
    EXPECT_EQ(curve.GetEntrySecondSample(2), 2);
    C3DPoint previous;
    C3DPoint next;
    EXPECT_EQ(path.GetPositionAtFrame(1, &previous, &next), kInterpA);
    EXPECT_EQ(previous, kInterpA);
    EXPECT_EQ(next, kInterpB);
    const C3DInterpolation single(C3DPoint(), 0, kInterpA);
    // A lone point has no pair to blend between, so the entry's first sample is -1.
    EXPECT_EQ(single.GetSampledCurve().GetEntryFirstSample(0), -1);
}
