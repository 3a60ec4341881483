/*
 * Exercises the animated placement that a vector graphic level carries: looping, its settings
 * record, snapping of last keys, a pivot taken from a child, removal of cells and the bounds of a
 * motion path. The fixture gives each test a level with a ten-frame pass, and the tests set start
 * frame and loop on top of it. Loop lengths depend on pass length, start frame, mode and value
 * together, so those are set before a length is checked. Settings tests write a record by hand and
 * load it as a file or as drag data.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_PasteOptions.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "canvas/C3DBoundingBox.h"

#include "functions/C3DInterpolation.h"
#include "functions/CSpline.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/PR_Preferences.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

// A vector level whose peg animates over ten frames: rotation F(0) = 0 to F(10) = 90.
class AS_PegLevelBaseTest : public DrawingTest {
protected:
    // A pass of ten frames covers local frames 0 to 9, while the second rotation key sits at frame
    // 10. The expected values below depend on both numbers, so changing one means working them out
    // again.
    AS_PegLevelBaseTest() : level(AS_VectorGraphicLevelObj::Create(u"Walk", 2001)) {
        level->SetPassLength(10);
        (void)level->SetRotation(std::make_unique<CSpline>(0.0f, 0, 0.0, 10, 90.0, true));
    }
    // The preferences are one shared instance, so the switch is put back here, where it also
    // happens after a failed assertion.
    ~AS_PegLevelBaseTest() override { PR_Preferences::Instance().SetShouldSnapLastFrame(false); }

    // The mode goes in before the value, because the value is read according to it: 3 is a number
    // of passes in mode 0 but a scene frame in mode 1.
    void Loop(std::int32_t mode, std::int32_t value) {
        level->SetLoopEnabled(true);
        level->SetLoopMode(mode);
        level->SetLoopValue(value);
    }
    // The 5 stands for the start frame, so the argument is a local frame only while the level
    // starts at 5.
    double Rotation(double localFrame) { return level->EvaluateLooped(*level->GetRotation(), localFrame + 5); }

    std::unique_ptr<AS_VectorGraphicLevelObj> level;
};

// The peg settings record as a file of that version writes it.
void WriteSettings(DB_Archive& archive, std::int32_t start, bool loop, std::int32_t mode, std::int32_t value) {
    archive.WriteInt32(start);
    // The first three doubles are the Y, X and Z offsets in that order, so a loaded record has
    // offsetY 1, offsetX 2 and offsetZ 3. Distinct values make a swapped pair show up.
    for (const double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) archive.WriteDouble(v);
    archive.WriteBool(loop);
    archive.WriteInt32(mode);
    archive.WriteInt32(value);
    archive.WriteInt32(77);
}

TEST_F(AS_PegLevelBaseTest, LoopsRepeatCountAndClampTheAnimation) {
    level->SetStartFrame(5);
    // Without loop: one pass, and frames before the start evaluate at local frame 0.
    EXPECT_EQ(level->GetAnimationLength(), 10);
    EXPECT_DOUBLE_EQ(level->EvaluateLooped(*level->GetRotation(), 0.0), 0.0);
    EXPECT_DOUBLE_EQ(level->ToLocalFrame(2.0, false, 0), 0.0);

    // Mode 0, three repeats: passes share their end frames, each adds one pass's change.
    Loop(0, 3);
    EXPECT_TRUE(level->IsLoopEnabled());
    // Neighbouring passes share a frame, so three passes of ten give (10 - 1) * 3 + 1 = 28 frames,
    // and from start 5 the last one is 5 + 28 - 1 = 32. Frames past the end are held at local
    // frame 28 in mode 0, but at length - 1 in mode 2.
    EXPECT_EQ(level->GetAnimationLength(), 28);
    EXPECT_EQ(level->GetLastFrameOfAnimation(), 32);
    EXPECT_DOUBLE_EQ(level->ToLocalFrame(5.0 + 40.0, true, 0), 28.0);
    // Passes follow each other every 9 frames. Local frame 18 is frame 0 of the third pass, so 0 +
    // 2 * 90 = 180; frame 10 is frame 1 of the second, so 9 + 90.
    EXPECT_NEAR(Rotation(18), 180.0, 1e-9);
    EXPECT_NEAR(Rotation(10), 9.0 + 90.0, 1e-9);
    EXPECT_NEAR(Rotation(4.5), level->GetRotation()->Evaluate(4.5), 1e-9);

    // Mode 2 counts frames; mode 1 runs to a scene frame, never before the single pass ends.
    Loop(2, 20);
    EXPECT_EQ(level->GetAnimationLength(), 20);
    EXPECT_DOUBLE_EQ(level->ToLocalFrame(100.0, true, 2), 19.0);
    level->SetLoopMode(1);
    // A single pass from frame 5 ends at scene frame 10 + 5 - 1 = 14, so the value 3 is raised to
    // 14 and the length stays 10. An end at frame 30 gives 30 - 5 + 1 = 26.
    level->SetLoopValue(3);
    EXPECT_EQ(level->GetLoopValue(), 14);  // L + start - 1
    EXPECT_EQ(level->GetLiveSettings().loopValue, 14);
    EXPECT_EQ(level->GetAnimationLength(), 10);
    level->SetLoopValue(30);
    EXPECT_EQ(level->GetAnimationLength(), 26);
}

TEST_F(AS_PegLevelBaseTest, AStoredLoopTooLongForAFrameNumberSaturates) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    level->SetStartFrame(5);
    Loop(0, 1065353216);  // what a damaged file held: (L - 1) * count overflows
    EXPECT_EQ(level->GetAnimationLength(), kMax);
    EXPECT_EQ(level->GetLastFrameOfAnimation(), kMax);
    // Here the length itself still fits, and it is adding the start frame 5 that would pass the
    // limit.
    Loop(2, kMax);
    EXPECT_EQ(level->GetLastFrameOfAnimation(), kMax);
    // A start frame as low as a frame number goes.
    level->SetPassLength(0);
    // With an empty pass the last frame would be start - 1, one below the lowest int32, so it is
    // held at the start frame.
    level->SetStartFrame(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(level->GetSinglePassLastFrame(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(AS_PegLevelBaseTest, ALoopOverASingleFrameSwitchesItselfOff) {
    level->SetPassLength(1);
    Loop(0, 4);
    EXPECT_FALSE(level->IsLoopEnabled());
    // The stored flag is checked too, so the loop is off in the settings themselves and not just
    // in the getter's answer.
    EXPECT_FALSE(level->GetLiveSettings().loopEnabled);
    // No division by L - 1 = 0 anywhere.
    EXPECT_TRUE(std::isfinite(level->EvaluateLooped(*level->GetRotation(), 7.0)));
    C3DPoint position;
    level->GetPosition(position, 7.0);
    EXPECT_TRUE(std::isfinite(position.x));
}

TEST_F(AS_PegLevelBaseTest, MakeLoopAbsoluteKeepsTheLength) {
    Loop(0, 3);
    // The three passes are rewritten as the number of frames they cover, (10 - 1) * 3 + 1 = 28.
    level->MakeLoopAbsolute();
    EXPECT_EQ(level->GetLoopMode(), 2);
    EXPECT_EQ(level->GetLoopValue(), 28);
    EXPECT_EQ(level->GetAnimationLength(), 28);
}

TEST_F(AS_PegLevelBaseTest, LoadedLoopsAreHeldInModeTwoAndTheSwitchesReset) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    WriteSettings(writer, 4, true, 0, 3);
    // The record holds none of these three switches. Each is first set to the opposite of what is
    // expected after loading, so that the reset can be seen.
    level->SetPivotFromDrawing(true);
    level->SetGroupOnExport(true);
    level->SetAddCompositeForGroup(false);
    DB_Archive reader(&file, true);
    // A count of passes becomes frames by way of the level's own pass length, which therefore has
    // to be set before loading: 3 passes of 10 turn into 28 frames in mode 2.
    level->LoadSettings(reader, false, true);
    EXPECT_EQ(file.GetRemaining(), 0u);
    const AS_PegSettings& live = level->GetLiveSettings();
    EXPECT_EQ(live.startFrame, 4);
    EXPECT_EQ(live.loopMode, 2);
    EXPECT_EQ(live.loopValue, 28);
    EXPECT_EQ(live.reserved, 77);
    EXPECT_DOUBLE_EQ(live.offsetY, 1.0);
    EXPECT_DOUBLE_EQ(live.offsetX, 2.0);
    EXPECT_DOUBLE_EQ(live.offsetZ, 3.0);
    EXPECT_FALSE(live.pivotFromDrawing);
    EXPECT_FALSE(live.groupOnExport);
    EXPECT_TRUE(live.addCompositeForGroup);

    // A saved element comes back with the same loop and offsets.
    DB_MemFile saved;
    DB_Archive out(&saved, true);
    level->StoreSettings(out);
    auto other = AS_VectorGraphicLevelObj::Create(u"Run", 2002);
    other->SetPassLength(10);
    DB_Archive in(&saved, true);
    other->LoadSettings(in, false, true);
    EXPECT_EQ(other->GetLiveSettings(), live);
}

TEST_F(AS_PegLevelBaseTest, DragDataThatIsNotAppliedGoesAsideButTheLiveLoopBecomesAbsolute) {
    level->SetStartFrame(2);
    Loop(1, 20);
    DB_MemFile file;
    DB_Archive writer(&file, true);
    WriteSettings(writer, 9, false, 2, 5);
    DB_Archive reader(&file, true);
    // As drag data that is not applied, the record lands in the spare settings, with its start
    // frame in droppedStartFrame. The live side keeps its start and offsets, yet its loop is still
    // converted from mode 1 to mode 2.
    level->LoadSettings(reader, true, false);
    const AS_PegSettings& live = level->GetLiveSettings();
    EXPECT_EQ(live.startFrame, 2);
    EXPECT_DOUBLE_EQ(live.offsetX, 0.0);
    EXPECT_EQ(live.loopMode, 2);
    EXPECT_EQ(live.loopValue, 19);  // the former length: 20 - 2 + 1
    const AS_PegSettings& spare = level->GetSpareSettings();
    EXPECT_EQ(spare.droppedStartFrame, 9);
    EXPECT_DOUBLE_EQ(spare.offsetX, 2.0);
    EXPECT_EQ(spare.loopValue, 5);

    // Applied drag data keeps the start frame aside and takes the rest.
    DB_MemFile applied;
    DB_Archive applyWriter(&applied, true);
    WriteSettings(applyWriter, 9, false, 2, 5);
    DB_Archive applyReader(&applied, true);
    level->LoadSettings(applyReader, true, true);
    EXPECT_EQ(level->GetStartFrame(), 2);
    EXPECT_EQ(level->GetLiveSettings().droppedStartFrame, 9);
    EXPECT_DOUBLE_EQ(level->GetOffsetX(), 2.0);
}

TEST_F(AS_PegLevelBaseTest, OldFilesStoreTheLoopValueAsADouble) {
    for (const std::int32_t version : {30, 31}) {
        DB_MemFile file;
        DB_Archive writer(&file, true);
        writer.WriteInt32(0);
        for (int i = 0; i < 6; ++i) writer.WriteDouble(0.0);
        writer.WriteBool(true);
        writer.WriteInt32(2);
        writer.WriteDouble(12.75);
        writer.WriteInt32(0);
        DB_Archive reader(&file, true);
        // The version has to be set before loading, since it decides whether the loop value is
        // read as an eight-byte double or as an int32. The fraction is cut off, not rounded: 12.75
        // gives 12.
        reader.SetVersion(version);
        level->LoadSettings(reader, false, true);
        EXPECT_EQ(level->GetLoopValue(), 12) << version;

        // A value no int32 holds is damaged data.
        DB_MemFile bad;
        DB_Archive badWriter(&bad, true);
        badWriter.WriteInt32(0);
        for (int i = 0; i < 6; ++i) badWriter.WriteDouble(0.0);
        badWriter.WriteBool(true);
        badWriter.WriteInt32(2);
        // Converting a double this large to an int32 is undefined in C++, so the range has to be
        // checked before the cast.
        badWriter.WriteDouble(1e300);
        badWriter.WriteInt32(0);
        DB_Archive badReader(&bad, true);
        badReader.SetVersion(version);
        EXPECT_THROW(level->LoadSettings(badReader, false, true), DB_Exception) << version;
    }
}

TEST_F(AS_PegLevelBaseTest, TheLastKeyIsSnappedOnlyWithThePreferenceAndForKnownComponents) {
    // Scale Y ends on two equal keys; rotation ends 0 -> 90.
    (void)level->SetScaleY(std::make_unique<CSpline>(1.0f, 0, 2.0, 10, 2.00005, true));
    // The scale keys 2.0 and 2.00005 differ by 0.00005 and still count as equal, so here the
    // answer follows the preference alone. Rotation, 0 against 90, is not snapped either way.
    for (const bool preference : {false, true}) {
        PR_Preferences::Instance().SetShouldSnapLastFrame(preference);
        EXPECT_EQ(level->IsLastKeySnapped(AS_PegLevelBase::kScaleY), preference);
        EXPECT_FALSE(level->IsLastKeySnapped(AS_PegLevelBase::kRotation));
    }
    // The preference is still on after the loop above, so these answers are false because of the
    // codes themselves. The snapping checks further down rely on it being on as well.
    for (const std::int32_t code : {0, 6, 9, -1})
        EXPECT_FALSE(level->IsLastKeySnapped(code)) << code;

    level->SnapLastKey(AS_PegLevelBase::kRotation);
    EXPECT_TRUE(level->IsLastKeySnapped(AS_PegLevelBase::kRotation));
    EXPECT_DOUBLE_EQ(level->GetRotation()->GetKeys().back()->GetValue(), 0.0);

    // Paths: the last control point takes the position of the one before.
    (void)level->SetPivotPath(std::make_unique<C3DInterpolation>(C3DPoint(), 0, C3DPoint(1, 2, 3), 9, C3DPoint(4, 5, 6)));
    EXPECT_FALSE(level->IsLastKeySnapped(AS_PegLevelBase::kPivotPath));
    level->SnapLastKey(AS_PegLevelBase::kPivotPath);
    EXPECT_TRUE(level->IsLastKeySnapped(AS_PegLevelBase::kPivotPath));

    // Fewer than two keys: nothing to snap, nothing changes.
    (void)level->SetSkew(std::make_unique<CSpline>(0.0f, std::int16_t{0}, 30.0));
    // A lone key has no neighbour to copy from, so its value 30 must survive and the component
    // does not count as snapped.
    level->SnapLastKey(AS_PegLevelBase::kSkew);
    EXPECT_FALSE(level->IsLastKeySnapped(AS_PegLevelBase::kSkew));
    EXPECT_DOUBLE_EQ(level->GetSkew()->GetKeys().back()->GetValue(), 30.0);
}

TEST_F(AS_PegLevelBaseTest, ThePivotFollowsTheFirstVectorChildWhenAsked) {
    CDopeSheetObj scene;
    scene.Init(1, u"Scene", nullptr);
    auto parentLevel = AS_VectorGraphicLevelObj::Create(u"Parent", 2001);
    auto childLevel = AS_VectorGraphicLevelObj::Create(u"Child", 2002);
    // The references are taken before the pointers are moved into the scene, which owns both
    // levels from then on.
    AS_VectorGraphicLevelObj& parent = *parentLevel;
    AS_VectorGraphicLevelObj& child = *childLevel;
    ASSERT_TRUE(scene.AddLevel(std::move(childLevel)));
    ASSERT_TRUE(scene.AddLevel(std::move(parentLevel)));
    AS_CompositionOrder& order = *scene.GetCompositionOrder();
    ASSERT_TRUE(order.Reparent(order.FindLevelIndex(2002), order.FindLevelIndex(2001)));
    ASSERT_EQ(parent.GetCompositionOrder(), &order);

    (void)parent.SetPivotPath(std::make_unique<C3DInterpolation>(C3DPoint(5, 6, 0)));
    // The child, with no drawing at the frame, turns its rotation pivot (1, 0) by 90 degrees
    // and moves it by its offsets.
    child.SetRotationPivot({1.0f, 0.0f, 0.0f});
    child.SetOffsetX(10.0);
    child.SetRotationOffset(90.0);
    C3DPoint pathOnly;
    parent.GetPivotPosition(pathOnly, 3.0, true);
    EXPECT_FLOAT_EQ(pathOnly.x, 5.0f);
    EXPECT_FLOAT_EQ(pathOnly.y, 6.0f);
    C3DPoint off;
    parent.GetPivotPosition(off, 3.0, false);
    EXPECT_FLOAT_EQ(off.x, 5.0f);  // the switch is off

    parent.SetPivotFromDrawing(true);
    C3DPoint followed;
    parent.GetPivotPosition(followed, 3.0, false);
    // Turning (1, 0) about itself leaves it in place and the offset moves it to (11, 0). Added to
    // the path's (5, 6), that makes (16, 6), so the child's pivot adds to the path and does not
    // replace it.
    EXPECT_NEAR(followed.x, 5.0 + 11.0, 1e-4);
    EXPECT_NEAR(followed.y, 6.0, 1e-4);
    parent.GetPivotPosition(pathOnly, 3.0, true);
    EXPECT_FLOAT_EQ(pathOnly.x, 5.0f);

    // A drawing with its own pivot gives that pivot instead.
    child.SetCell(child.CreateDrawingNamed(u"A"), 3);
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    drawing->SetPivot(GR_Point2d(0.0, 2.0));
    child.GetDrawingAtFrame(3)->SetDrawing(std::move(drawing));
    parent.GetPivotPosition(followed, 3.0, false);
    C3DPoint expected;
    // Step by step, (0, 2) - (1, 0) = (-1, 2), which a rotation of 90 takes to (2, 1); adding the
    // pivot back gives (3, 1) and the offset (13, 1). A positive angle thus maps (x, y) to (y,
    // -x).
    ASSERT_TRUE(GetDrawingPivotInScene(&order, 2001, 3, expected));
    EXPECT_NEAR(followed.x, 5.0 + expected.x, 1e-4);
    // (0, 2) less the rotation pivot, turned by 90 degrees, back and moved: (13, 1).
    EXPECT_NEAR(expected.x, 13.0, 1e-4);
    EXPECT_NEAR(expected.y, 1.0, 1e-4);
    bool first = false;
    EXPECT_TRUE(IsPivotDrawingOfParent(&order, &child, first));
    EXPECT_TRUE(first);
    EXPECT_FALSE(IsPivotDrawingOfParent(&order, &parent, first));
}

TEST_F(AS_PegLevelBaseTest, RemovedCellsMoveTheStartOrCutTheAnimation) {
    DS_PasteOptions closeUp;
    closeUp.subMode = DS_PasteOptions::kSubModeCloseUp;
    level->SetStartFrame(10);
    level->FollowCellRemoval(4, 3, closeUp);  // all before the start
    EXPECT_EQ(level->GetStartFrame(), 7);
    // The calls build on each other. The start is now 7 and frames 5 to 8 go: 5 and 6 lie before
    // it and pull it back to 5, while 7 and 8 shorten the pass from 10 to 8.
    level->FollowCellRemoval(5, 4, closeUp);  // straddles the start: 2 frames of animation go
    EXPECT_EQ(level->GetStartFrame(), 5);
    EXPECT_EQ(level->GetPassLength(), 8);
    level->FollowCellRemoval(8, 2, closeUp);  // inside the animation
    EXPECT_EQ(level->GetStartFrame(), 5);
    EXPECT_EQ(level->GetPassLength(), 6);

    DS_PasteOptions cellsOnly;
    cellsOnly.subMode = DS_PasteOptions::kSubModeCellsUnchanged;
    level->FollowCellRemoval(0, 5, cellsOnly);
    EXPECT_EQ(level->GetStartFrame(), 5);
    EXPECT_EQ(level->GetPassLength(), 6);
}

TEST_F(AS_PegLevelBaseTest, PathBoundsTakeInTheRepeatsOfTheLoop) {
    (void)level->SetMotionPath(
        std::make_unique<C3DInterpolation>(C3DPoint(), 0, C3DPoint(0, 0, 0), 9, C3DPoint(10, 5, 0)));
    const VS_Matrix4 identity = VS_Matrix4::MakeIdentity();
    C3DBoundingBox single;
    level->GetPathBounds(single, identity);
    ASSERT_FALSE(single.IsEmpty());
    EXPECT_NEAR(single.GetMax().x, 10.0f, 1e-4f);

    // In the frame-based modes the repeats are the whole passes of ten in the length: 25 frames
    // give 2, and an end at frame 40 from start 5 gives 36 frames and so 3. The box reaches one
    // pass further, to 10 * (2 + 1) = 30 in the first of these.
    const struct {
        std::int32_t mode, value, repeats;
    } cases[] = {{0, 3, 3}, {2, 25, 2}, {1, 5 + 35, 3}, {2, 1'000'000'000, 100'000'000}};
    level->SetStartFrame(5);
    for (const auto& c : cases) {
        Loop(c.mode, c.value);
        C3DBoundingBox box;
        level->GetPathBounds(box, identity);
        EXPECT_NEAR(box.GetMin().x, single.GetMin().x, 1e-3f) << c.mode;
        // The tolerance grows with the repeats because floats get coarser: near x = 1e9
        // neighbouring values are 64 apart, so a fixed 1e-3 could not hold.
        EXPECT_NEAR(box.GetMax().x, 10.0f * static_cast<float>(c.repeats + 1), 1e-3f * c.repeats) << c.mode;
        EXPECT_NEAR(box.GetMax().y, 5.0f * static_cast<float>(c.repeats + 1), 1e-3f * c.repeats) << c.mode;
    }
    level->SetLoopEnabled(false);
    C3DBoundingBox unlooped;
    level->GetPathBounds(unlooped, identity);
    EXPECT_EQ(unlooped, single);
}

}  // namespace
