/*
 * Edits a peg's rotation, scale and pivot keys and the points of its motion path through commands,
 * and checks that undo and redo lead back to the right state. A typical test takes the bytes of
 * State(), runs a command through the history, looks at the peg itself, then undoes and redoes and
 * compares the bytes again, so a side effect the direct checks overlook still shows. Where an
 * UpdateRecorder is used, it is created just before the run and its whole list is compared, so an
 * extra broadcast fails as much as a missing one.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_SplineCommands.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/C3DFunction.h"
#include "functions/CCatmullPoint.h"
#include "functions/CFunctionBase.h"

#include "platform/PR_Preferences.h"

namespace {

// Keeps one peg level in scene 2 that starts at frame 2. The commands take frames of the scene,
// while the peg's functions and paths are read in frames relative to its start: 5 given to a
// command is found at 3.0, and 6 at 4.0.
class SplineCommandTest : public CommandTest {
protected:
    SplineCommandTest() {
        project->SelectScene(2);
        pegId = AddPegLevel(2, u"Arm");
        Peg().SetStartFrame(2);
    }
    // The preference belongs to a singleton that outlives the test. Resetting it here, not at the
    // end of the test body, also covers a test that an ASSERT leaves early.
    ~SplineCommandTest() override { PR_Preferences::Instance().SetShouldSnapLastFrame(false); }

    // Finds the level by its id at each call, so a test holds no pointer to the peg across an undo
    // or redo.
    [[nodiscard]] AS_PegLevelBase& Peg() const { return *AS_GetPegSide(Scene(2).GetLevel(pegId)); }
    [[nodiscard]] C3DFunction& Path() const { return *Peg().GetMotionPath(); }
    bool Run(UT_Command& command, const UT_String& label) { return History().Execute(command, label); }
    // A motion path with points at relative frames 0, 4 and 9.
    void ThreePointPath() {
        // The path already has its two end points, so one insertion makes three: the new point
        // gets index 1 and the end point moves to index 2. The tests below use these indices.
        C3DPointInsertion record;
        record.frame = 4.0;
        record.position = {1.0, 2.0, 0.0};
        Path().InsertPoint(record);
        Path().Rebuild(true);  // free points take their timing from the velocity
        // An ASSERT in a helper returns from the helper alone; the calling test goes on with
        // whatever path there is.
        ASSERT_EQ(Path().GetPoints().size(), 3U);
    }

    std::int32_t pegId = -1;
};

TEST(SplineCommandLabels, KeysPerKindAndType) {
    EXPECT_STREQ(DC_UpdateSplineCommand::LabelKey(0), "IDS_SC_ROTATE_PEG");
    EXPECT_STREQ(DC_UpdateSplineCommand::LabelKey(1), "IDS_SC_MOVE_PIVOT_POINT");
    // The three scale kinds share one text. A kind past the last one gives an empty string, not
    // null: EXPECT_STREQ would tell the two apart.
    for (int kind : {2, 3, 4}) EXPECT_STREQ(DC_UpdateSplineCommand::LabelKey(kind), "IDS_SC_SCALE_PEG");
    EXPECT_STREQ(DC_UpdateSplineCommand::LabelKey(5), "");
    const char* types[] = {"IDS_SC_MOVE_POINT",        "IDS_SC_CHANGE_BIAS",  "IDS_SC_CHANGE_TENSION",
                           "IDS_SC_CHANGE_CONTINUITY", "IDS_SC_LOCK_IN_TIME", "IDS_SC_LOCK_IN_SPACE",
                           "IDS_SC_CONSTANT_INTERVAL"};
    for (int type = 0; type < 7; ++type) {
        EXPECT_STREQ(DC_UpdateSplinePointCommand::LabelKey(type), types[type]);
        // Only asks for some text, so a change of wording leaves the test valid.
        EXPECT_FALSE(DC_UpdateSplinePointCommand::GetLabel(type).empty());
    }
    EXPECT_STREQ(DC_UpdateSplinePointCommand::LabelKey(7), "");
    EXPECT_FALSE(DC_AddSplinePointCommand::GetLabel().empty());
    EXPECT_FALSE(DC_DeleteSplinePointCommand::GetLabel().empty());
}

// A value at a frame without a key creates the key there; undo removes that key (not just its
// value), redo brings it back.
TEST_F(SplineCommandTest, SettingRotationWithoutKeyCreatesItAndUndoRemovesIt) {
    const std::vector<std::uint8_t> before = State();
    SplineKeyData data;
    data.frame = 5;  // relative frame 3
    data.rotation = 45.0;
    DC_UpdateSplineCommand command(project.get(), pegId, 0, data, 2);
    UpdateRecorder recorder(*project->GetNotifProxy());
    ASSERT_TRUE(Run(command, DC_UpdateSplineCommand::GetLabel(0)));
    ASSERT_TRUE(Peg().GetRotation()->IsKeyFrame(3.0));
    EXPECT_DOUBLE_EQ(Peg().GetRotation()->Evaluate(3.0), 45.0);
    // Creating a key sends exactly one update; 29 is the code of key changes here, while adding a
    // path point sends 32 and deleting one sends 34.
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 29}}));
    const std::vector<std::uint8_t> after = State();
    // The result of Undo is not checked here, but an undo that did nothing would fail both
    // expectations that follow.
    History().Undo();
    EXPECT_FALSE(Peg().GetRotation()->IsKeyFrame(3.0));
    EXPECT_EQ(State(), before);
    History().Redo();
    EXPECT_EQ(State(), after);

    // Both scale functions at once, and their undo.
    SplineKeyData scale;
    // Scene frame 4 is relative frame 2. The two factors differ so that a mix-up would show:
    // scaleNS must reach the Y function and scaleEW the X function.
    scale.frame = 4;
    scale.scaleNS = 2.0;
    scale.scaleEW = 3.0;
    DC_UpdateSplineCommand both(project.get(), pegId, 2, scale, 2);
    ASSERT_TRUE(Run(both, DC_UpdateSplineCommand::GetLabel(2)));
    EXPECT_DOUBLE_EQ(Peg().GetScaleY()->Evaluate(2.0), 2.0);
    EXPECT_DOUBLE_EQ(Peg().GetScaleX()->Evaluate(2.0), 3.0);
    History().Undo();
    // Compared with the state after the rotation change, not the first one, because the redo above
    // left the rotation key in place.
    EXPECT_EQ(State(), after);
}

// A removed key comes back as it was (a constant key, its neighbours' curve untouched), not
// as a new key of the preferences' kind holding the old value.
TEST_F(SplineCommandTest, UndoOfAKeyRemovalGivesBackTheKeyAsItWas) {
    CFunctionBase& rotation = *Peg().GetRotation();
    rotation.AddKey(false, false, 0.0, 10.0, false);
    // The second flag sets this key apart from its neighbours. It is the key removed below, so an
    // undo that rebuilt it from frame and value alone would give other bytes than before.
    rotation.AddKey(false, true, 3.0, 45.0, false);
    rotation.AddKey(false, false, 8.0, -20.0, false);
    const std::vector<std::uint8_t> before = State();
    SplineKeyData data;
    data.frame = 5;  // relative frame 3
    data.remove = true;
    DC_UpdateSplineCommand command(project.get(), pegId, 0, data, 2);
    ASSERT_TRUE(Run(command, DC_UpdateSplineCommand::GetLabel(0)));
    ASSERT_FALSE(Peg().GetRotation()->IsKeyFrame(3.0));
    const std::vector<std::uint8_t> after = State();
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(Peg().GetRotation()->IsKeyFrame(3.0));
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
}

// Scene frame 6 is relative frame 4, where the rotation has no key. The command still returns an
// inverse and sends its update, so a caller can't read a missing effect from a null result.
TEST_F(SplineCommandTest, RemovingAMissingKeyChangesNothingButBroadcasts) {
    const std::vector<std::uint8_t> before = State();
    SplineKeyData data;
    data.frame = 6;
    data.remove = true;
    DC_UpdateSplineCommand command(project.get(), pegId, 0, data, 2);
    UpdateRecorder recorder(*project->GetNotifProxy());
    // Executed directly, not through the history, because the returned inverse is what the test
    // wants to see.
    std::unique_ptr<UT_Command> inverse = command.Execute();
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 29}}));
}

TEST_F(SplineCommandTest, PivotKeyByFrameAndItsUndo) {
    const std::vector<std::uint8_t> before = State();
    SplineKeyData data;
    data.frame = 5;
    data.pivot = {3.0, 4.0, 0.0};
    DC_UpdateSplineCommand command(project.get(), pegId, 1, data, 2);
    ASSERT_TRUE(Run(command, DC_UpdateSplineCommand::GetLabel(1)));
    // The pivot is kept as a point on a path of its own and is looked up by relative frame. A
    // negative index means that no point lies there, so the assertion has to come before GetPoint
    // uses the index.
    const std::int16_t at = Peg().GetPivotPath()->FindPointAtFrame(3.0);
    ASSERT_GE(at, 0);
    EXPECT_EQ(Peg().GetPivotPath()->GetPoint(at)->GetPosition(), (C3DPoint{3.0, 4.0, 0.0}));
    History().Undo();
    EXPECT_EQ(State(), before);
}

// Undo of an added point gives back the whole path and velocity function as they were.
TEST_F(SplineCommandTest, AddedPointUndoRestoresPathAndVelocity) {
    const std::vector<std::uint8_t> before = State();
    const std::size_t points = Path().GetPoints().size();
    // Scene frame 6.0 puts the new point at relative frame 4.0, between the two end points.
    DC_AddSplinePointCommand command(project.get(), pegId, {5.0, 6.0, 0.0}, 6.0, true, 2, false, true, false);
    UpdateRecorder recorder(*project->GetNotifProxy());
    ASSERT_TRUE(Run(command, DC_AddSplinePointCommand::GetLabel()));
    EXPECT_EQ(Path().GetPoints().size(), points + 1);
    EXPECT_GE(Path().FindPointAtFrame(4.0), 0);
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 32}}));
    const std::vector<std::uint8_t> after = State();
    History().Undo();
    EXPECT_EQ(Path().GetPoints().size(), points);
    EXPECT_EQ(State(), before);
    History().Redo();
    EXPECT_EQ(State(), after);
}

// With the peg current, the added point is the selected one; its undo leaves the peg's column
// selected and no point (the index would name another), and the redo selects it again.
TEST_F(SplineCommandTest, TheAddedPointIsSelectedUntilItsUndo) {
    // The selection read back below lives in an iterator shared by the whole process. It is tied
    // to this scene first, then the peg is made both selected and current, all before the command
    // runs.
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.Reset(&Scene(2), &Order(2));
    const AS_DopeSheetLevelObj& peg = *Scene(2).GetLevel(pegId);
    cell.SelectLevel(peg);
    cell.SetCurrentCell(0, 1, Order(2).GetViewPosition(1, pegId).index);
    DC_AddSplinePointCommand command(project.get(), pegId, {5.0, 6.0, 0.0}, 6.0, true, 2, false, true, false);
    ASSERT_TRUE(Run(command, DC_AddSplinePointCommand::GetLabel()));
    // The index is looked up by frame after the run, since it depends on where the point was
    // sorted in. The redo must select this same index again.
    const std::int32_t added = Path().FindPointAtFrame(4.0);
    ASSERT_GE(added, 0);
    EXPECT_EQ(cell.GetSelectedPathPointIndex(), added);
    History().Undo();
    // -1 stands for no selected point.
    EXPECT_EQ(cell.GetSelectedPathPointIndex(), -1);
    EXPECT_TRUE(cell.IsLevelSelected(pegId));
    History().Redo();
    EXPECT_EQ(cell.GetSelectedPathPointIndex(), added);
}

TEST_F(SplineCommandTest, DeletedPointUndoRestoresPath) {
    ThreePointPath();
    const std::vector<std::uint8_t> before = State();
    // Index 1 is the inner point, so the two end points remain.
    DC_DeleteSplinePointCommand command(project.get(), pegId, 1, 2, false);
    UpdateRecorder recorder(*project->GetNotifProxy());
    ASSERT_TRUE(Run(command, DC_DeleteSplinePointCommand::GetLabel()));
    EXPECT_EQ(Path().GetPoints().size(), 2U);
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 34}}));
    History().Undo();
    EXPECT_EQ(Path().GetPoints().size(), 3U);
    EXPECT_EQ(State(), before);
}

// With a path that ends on a hold, moving an inner point repairs the hold; moving the last
// point never does.
TEST_F(SplineCommandTest, MovingTheLastPointNeverRepairsTheEndHold) {
    ThreePointPath();
    // Switched on once the path is built. Giving point 2 the position of point 1 then makes the
    // path end on two equal points, the hold that the assertion below confirms.
    PR_Preferences::Instance().SetShouldSnapLastFrame(true);
    (void)Path().SetPointPosition(2, {1.0, 2.0, 0.0});  // ends on a hold
    ASSERT_TRUE(Peg().IsLastKeySnapped(AS_PegLevelBase::kMotionPath));
    SplinePointData last;
    last.pointIndex = 2;
    last.position = {7.0, 7.0, 0.0};
    // Kind 0 moves a point; the 0 after it means the single point described in the record, so the
    // list of values stays empty.
    DC_UpdateSplinePointCommand moveLast(project.get(), pegId, 0, 0, last, {}, 2);
    ASSERT_TRUE(Run(moveLast, DC_UpdateSplinePointCommand::GetLabel(0)));
    EXPECT_EQ(Path().GetPoint(2)->GetPosition(), (C3DPoint{7.0, 7.0, 0.0}));
    History().Undo();
    // This also prepares the second half: with point 2 back on the position of point 1, the path
    // ends on a hold again.
    EXPECT_EQ(Path().GetPoint(2)->GetPosition(), (C3DPoint{1.0, 2.0, 0.0}));

    SplinePointData inner;
    inner.pointIndex = 1;
    inner.position = {5.0, 5.0, 0.0};
    DC_UpdateSplinePointCommand moveInner(project.get(), pegId, 0, 0, inner, {}, 2);
    ASSERT_TRUE(Run(moveInner, DC_UpdateSplinePointCommand::GetLabel(0)));
    // The command named only point 1, yet point 2 followed it from (1, 2, 0) to (5, 5, 0).
    EXPECT_EQ(Path().GetPoint(2)->GetPosition(), (C3DPoint{5.0, 5.0, 0.0}));
}

// Undo unlocks the point and puts it back on the frame it had before (a free point's frame
// comes from the timing and need not be whole).
TEST_F(SplineCommandTest, LockInTimeUndoUnlocksAtTheSameFrame) {
    ThreePointPath();
    SplinePointData data;
    data.pointIndex = 1;
    data.frame = 6;  // relative 4
    data.lock = true;
    DC_UpdateSplinePointCommand command(project.get(), pegId, 4, 0, data, {}, 2);
    // Has to be read before the run, while the point is still free; afterwards it sits on exactly
    // 4.0.
    const double frame = Path().GetPoint(1)->GetFrame();
    ASSERT_TRUE(Run(command, DC_UpdateSplinePointCommand::GetLabel(4)));
    EXPECT_TRUE(Path().GetPoint(1)->IsKeyFrame());
    EXPECT_DOUBLE_EQ(Path().GetPoint(1)->GetFrame(), 4.0);
    History().Undo();
    EXPECT_FALSE(Path().GetPoint(1)->IsKeyFrame());
    EXPECT_DOUBLE_EQ(Path().GetPoint(1)->GetFrame(), frame);
}

// Tension of one point, then of every point through the prepared list; undo of each.
TEST_F(SplineCommandTest, TensionOfOnePointAndOfAllPoints) {
    ThreePointPath();
    // A cast to a reference throws if a point is of another type, so the test fails instead of
    // reading a wrong object.
    auto tension = [this](int i) { return dynamic_cast<CCatmullPoint&>(*Path().GetPoint(i)).GetTension(); };
    const float old = tension(1);
    SplinePointData one;
    one.pointIndex = 1;
    one.value = 0.5F;
    DC_UpdateSplinePointCommand single(project.get(), pegId, 2, 0, one, {}, 2);
    ASSERT_TRUE(Run(single, DC_UpdateSplinePointCommand::GetLabel(2)));
    EXPECT_FLOAT_EQ(tension(1), 0.5F);
    History().Undo();
    EXPECT_FLOAT_EQ(tension(1), old);

    const std::vector<std::uint8_t> before = State();
    std::vector<SplinePointValue> values;
    // The list first takes the present value of each point, end points included, and then gets
    // -0.25 in each entry. The 2 is the kind number of tension, the same one the command gets.
    DC_GetCatmullParameters(Path(), values, 2);
    DC_SetCatmullParameterAll(Path(), values, 2, -0.25F);
    ASSERT_EQ(values.size(), 3U);
    // The 1 after the kind makes the command use the list; the record for a single point is left
    // at its defaults.
    DC_UpdateSplinePointCommand all(project.get(), pegId, 2, 1, {}, values, 2);
    ASSERT_TRUE(Run(all, DC_UpdateSplinePointCommand::GetLabel(2)));
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(tension(i), -0.25F);
    History().Undo();
    EXPECT_EQ(State(), before);
}

}  // namespace
