/*
 * Checks the two transform drags: the animated one, which sets keys at the current frame, and the
 * static one, which changes a peg's fixed offsets, rotation and scales. Select writes the
 * selection into the global cell iterator; the commands are given no levels, so their items come
 * from there at Begin. A drag is then Begin, any number of Previews and one End with the final
 * matrix, which records the step. ExpectOneStep undoes and redoes that step and compares the
 * stored project each time.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_InteractiveDynamicTransformCommand.h"
#include "commands/DC_InteractiveStaticTransformCommand.h"
#include "commands/SP_ToolContext.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "drawing/render/GR_GraphicOps.h"
#include "functions/C3DFunction.h"
#include "functions/CFunctionBase.h"

#include "platform/UT_LocalizedString.h"

#include <numbers>

namespace {

// Scene 2 is current and holds two pegs and a camera, none of them selected until a test calls
// Select.
class TransformDragTest : public CommandTest {
protected:
    TransformDragTest() {
        project->SelectScene(2);
        pegId = AddPegLevel(2, u"Peg");
        otherId = AddPegLevel(2, u"Other");
        cameraId = Scene(2).NewLevelId();
        (void)Scene(2).AddLevel(CreateCameraLevel(u"Camera", cameraId, 10, 640, 480));
        context.project = project.get();
        context.history = &History();
        context.graphicOps = &ops;
        // Times the path before any state is taken. Reading an untimed path can store new point
        // frames outside the history, and the undo of a drag would not take those back.
        Path().Rebuild(true);
    }
    // The iterator is global and would go on pointing at this project's scene and order after the
    // project is gone.
    ~TransformDragTest() override { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    // The levels' columns become the selection, the first current, at the frame.
    void Select(const std::vector<std::int32_t>& ids, std::int32_t frame) {
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        cells.Reset(&Scene(2), &Order(2));
        const std::int32_t kind = AS_CellIterator::kGlobalViewKind;
        // Columns are positions, not ids, so each id is looked up in the global view, after the
        // iterator has been bound to scene 2.
        for (const std::int32_t id : ids) cells.AddColumn(kind, Order(2).GetViewPosition(kind, id).index);
        // The list must not be empty, since its first id gives the current column.
        cells.SetCurrentCell(frame, kind, Order(2).GetViewPosition(kind, ids.front()).index);
    }
    // Dereferences unchecked, so the id must belong to a level with a peg side; the camera has
    // none.
    [[nodiscard]] AS_PegLevelBase& Peg(std::int32_t id) const { return *AS_GetPegSide(Scene(2).GetLevel(id)); }
    [[nodiscard]] C3DFunction& Path() const { return *Peg(pegId).GetMotionPath(); }
    [[nodiscard]] static VS_Matrix4 Translation(float x, float y, float z) {
        VS_Matrix4 m;
        m.SetTranslation(x, y, z);
        return m;
    }
    [[nodiscard]] static UT_String TransformLabel() { return UT_GetLocalizedString("IDS_SC_TRANSFORM", "SceneCmd_Strings"); }

    // Preview and End get the same matrix, which counts from the start of the drag and does not
    // add up: a translation of 1 moves the path by 1, not by 2.
    void Drag(DC_InteractiveTransformCommand& command, const VS_Matrix4& matrix, bool moveDepth, bool skewOnly) {
        command.Begin();
        EXPECT_TRUE(command.IsActive());
        command.Preview(&context, matrix, false, false, moveDepth, skewOnly);
        command.End(&context, matrix, false, false, false);
        EXPECT_FALSE(command.IsActive());
    }
    // Ends with the step redone, so a caller can undo it once more. A failing ASSERT leaves only
    // this helper; the calling test goes on.
    void ExpectOneStep(const std::vector<std::uint8_t>& before) {
        ASSERT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), TransformLabel());
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
    }

    std::int32_t pegId = -1;
    std::int32_t otherId = -1;
    std::int32_t cameraId = -1;
    GR_GraphicOps ops;
    SP_ToolContext context;
};

// ---- Animated transform.

// Even a drag that changes nothing sets every peg again through one step, and keep
// proportions ends off on every peg; undo turns it back on where it was.
TEST_F(TransformDragTest, AnimatedDragRecordsOneStepAndTurnsKeepProportionsOff) {
    // Only one of the two pegs starts with the flag on, so an undo that set both alike would be
    // noticed.
    Peg(pegId).SetProportionalScaling(true);
    Select({pegId, otherId}, 3);
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveDynamicTransformCommand command;
    // A drag command is not run through Execute; its step reaches the history at End.
    EXPECT_EQ(command.Execute(), nullptr);
    command.Begin();
    EXPECT_EQ(command.GetItems().size(), 2U);
    command.End(&context, VS_Matrix4::MakeIdentity(), false, false, false);
    EXPECT_FALSE(Peg(pegId).GetProportionalScaling());
    EXPECT_FALSE(Peg(otherId).GetProportionalScaling());
    ExpectOneStep(before);
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(Peg(pegId).GetProportionalScaling());
    EXPECT_FALSE(Peg(otherId).GetProportionalScaling());
}

// A move keys the path at the frame; without move-depth the front-back value stays.
TEST_F(TransformDragTest, AnimatedMoveKeysThePathAndKeepsDepthWithoutMoveDepth) {
    Select({pegId}, 4);
    // Read before the drag, as the move is expected relative to the path's value at this frame.
    const C3DPoint start = Path().Evaluate(4.0);
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveDynamicTransformCommand command;
    Drag(command, Translation(1, 2, 3), false, false);
    ASSERT_TRUE(Path().HasPointAtFrame(4.0));
    const C3DPoint moved = Path().GetPoint(Path().FindPointAtFrame(4.0))->GetPosition();
    EXPECT_NEAR(moved.x, start.x + 1, 1e-4);
    EXPECT_NEAR(moved.y, start.y + 2, 1e-4);
    // The matrix moves depth by 3, but move-depth is off, so the value must be untouched and is
    // compared exactly. The other two pass through a matrix of floats and get a tolerance.
    EXPECT_EQ(moved.z, start.z);
    ExpectOneStep(before);
}

// The skew tool keys the skew alone: position, rotation and scales keep their keys.
TEST_F(TransformDragTest, SkewOnlyKeepsPositionRotationAndScaleKeys) {
    Select({pegId}, 4);
    AS_PegLevelBase& peg = Peg(pegId);
    // Key counts from before the drag: a key added at frame 4 by mistake would raise one of them.
    const std::size_t points = Path().GetPoints().size();
    const std::size_t rotationKeys = peg.GetRotation()->GetKeys().size();
    const std::size_t scaleKeys = peg.GetScaleX()->GetKeys().size();
    VS_Matrix4 skew;
    skew.SetSkewX(static_cast<float>(20.0 * std::numbers::pi / 180.0));
    DC_InteractiveDynamicTransformCommand command;
    command.Begin();
    // Move-depth is on as well, yet skew-only wins and the path gets no point.
    command.Preview(&context, skew, false, false, true, true);
    EXPECT_TRUE(peg.GetSkew()->IsKeyFrame(4.0));
    EXPECT_NE(peg.GetSkew()->Evaluate(4.0), 0.0);
    EXPECT_EQ(Path().GetPoints().size(), points);
    EXPECT_EQ(peg.GetRotation()->GetKeys().size(), rotationKeys);
    EXPECT_EQ(peg.GetScaleX()->GetKeys().size(), scaleKeys);
    // Compared with the count taken from the other scale, which holds as long as both scale
    // functions start with equally many keys.
    EXPECT_EQ(peg.GetScaleY()->GetKeys().size(), scaleKeys);
    command.End(&context, skew, false, false, true);
    EXPECT_TRUE(peg.GetSkew()->IsKeyFrame(4.0));
    EXPECT_EQ(Path().GetPoints().size(), points);
}

// A selected camera has no peg side of its own: its parent peg moves.
TEST_F(TransformDragTest, SelectedCameraMovesItsParentPeg) {
    Reparent(2, cameraId, otherId);
    Select({cameraId}, 4);
    const C3DPoint start = Peg(otherId).GetMotionPath()->Evaluate(4.0);
    DC_InteractiveDynamicTransformCommand command;
    Drag(command, Translation(5, 0, 0), true, false);
    EXPECT_NEAR(Peg(otherId).GetMotionPath()->Evaluate(4.0).x, start.x + 5, 1e-4);
    // The whole move went into the parent. In the static move test, where the camera is not put
    // under a peg, its own position changes instead.
    EXPECT_EQ(Scene(2).FindCamera(cameraId)->GetEastWest(), 0.0);
}

// ---- Static transform.

TEST_F(TransformDragTest, StaticPressAndReleaseRecordsOneStepThatChangesNothing) {
    // Neither 0.1 nor 1/3 is exact in binary, so values recomputed through the matrix rather than
    // kept could differ in the stored bytes.
    Peg(pegId).SetOffsetX(0.1);
    Peg(pegId).SetRotationOffset(1.0 / 3.0);
    Select({pegId, cameraId}, 2);
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveStaticTransformCommand command;
    command.Begin();
    EXPECT_EQ(command.GetItems().size(), 2U);
    command.End(&context, VS_Matrix4::MakeIdentity(), false, false, false);
    // The state is the same although a step is recorded, so its undo and redo must both be without
    // effect too.
    EXPECT_EQ(State(), before);
    ExpectOneStep(before);
}

TEST_F(TransformDragTest, StaticMoveChangesTheOffsetsAndMovesCameras) {
    Select({pegId, cameraId}, 2);
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveStaticTransformCommand command;
    Drag(command, Translation(3, -4, 7), true, false);
    EXPECT_NEAR(Peg(pegId).GetOffsetX(), 3.0, 1e-4);
    EXPECT_NEAR(Peg(pegId).GetOffsetY(), -4.0, 1e-4);
    EXPECT_NEAR(Peg(pegId).GetOffsetZ(), 7.0, 1e-4);
    const AS_CameraLevelObj& camera = *Scene(2).FindCamera(cameraId);
    EXPECT_NEAR(camera.GetEastWest(), 3.0, 1e-4);
    ExpectOneStep(before);
}

// A rotation past a full turn is stored modulo 360; keep proportions is as before the drag.
TEST_F(TransformDragTest, StaticRotationPastAFullTurnIsStoredModulo360) {
    // 350 + 20 = 370 during the preview; End stores 10.
    Peg(pegId).SetRotationOffset(350.0);
    Peg(pegId).SetProportionalScaling(true);
    Select({pegId}, 2);
    VS_Matrix4 turn;
    turn.SetRotationZ(static_cast<float>(20.0 * std::numbers::pi / 180.0));
    DC_InteractiveStaticTransformCommand command;
    command.Begin();
    command.Preview(&context, turn, false, false, true, false);
    const double during = Peg(pegId).GetRotationOffset();
    command.End(&context, turn, false, false, true);
    EXPECT_NEAR(std::fmod(during, 360.0), Peg(pegId).GetRotationOffset(), 1e-6);
    EXPECT_GE(Peg(pegId).GetRotationOffset(), 0.0);
    EXPECT_LT(Peg(pegId).GetRotationOffset(), 360.0);
    // Shows that the preview had not wrapped the angle yet, so the wrapping seen above is the work
    // of End.
    EXPECT_NE(during, Peg(pegId).GetRotationOffset());
    EXPECT_TRUE(Peg(pegId).GetProportionalScaling());
}

// With keep proportions on, the east-west change runs first and the north-south one last, so
// both scales end at the produced north-south scale.
TEST_F(TransformDragTest, StaticScaleWithKeepProportionsEndsAtTheNorthSouthScale) {
    Peg(pegId).SetProportionalScaling(true);
    Select({pegId}, 2);
    VS_Matrix4 scale;
    scale.SetScale(2.0F, 3.0F, 1.0F);
    DC_InteractiveStaticTransformCommand command;
    command.Begin();
    command.Preview(&context, scale, false, false, true, false);
    // The matrix asks for 2 east-west and 3 north-south; with proportions kept both scales end at
    // 3. The previewed value is kept so that End can be held to exactly the same number.
    const double northSouth = Peg(pegId).GetScaleFactorY();
    EXPECT_NEAR(northSouth, 3.0, 1e-4);
    command.End(&context, scale, false, false, true);
    EXPECT_EQ(Peg(pegId).GetScaleFactorY(), northSouth);
    EXPECT_EQ(Peg(pegId).GetScaleFactorX(), northSouth);
}

// Where the scale function is 0 at the frame no static scale gives the drag's scale: the
// static scale keeps its value instead of becoming infinite.
TEST_F(TransformDragTest, StaticScaleOverAZeroScaleFunctionKeepsItsValue) {
    Select({pegId}, 2);
    // Every key is set to 0, so the function gives 0 at the frame whatever its interpolation. The
    // assertion below guards this precondition.
    CFunctionBase& function = *Peg(pegId).GetScaleX();
    for (std::size_t k = 0; k < function.GetKeys().size(); ++k)
        (void)function.SetKeyValue(static_cast<std::int16_t>(k), 0.0);
    ASSERT_EQ(function.Evaluate(2.0), 0.0);
    Peg(pegId).SetScaleFactorX(1.5);
    VS_Matrix4 scale;
    scale.SetScale(2.0F, 1.0F, 1.0F);
    DC_InteractiveStaticTransformCommand command;
    Drag(command, scale, true, false);
    EXPECT_EQ(Peg(pegId).GetScaleFactorX(), 1.5);
    EXPECT_TRUE(std::isfinite(Peg(pegId).GetScaleFactorY()));
}

// Over a scale function that is not 1 at the frame the static scale takes the drag's ratio:
// a press and release keeps it, a doubling doubles it (and the scale the peg shows).
TEST_F(TransformDragTest, StaticScaleOverAScaleFunctionTakesTheRatio) {
    Select({pegId}, 2);
    CFunctionBase& function = *Peg(pegId).GetScaleX();
    for (std::size_t k = 0; k < function.GetKeys().size(); ++k)
        (void)function.SetKeyValue(static_cast<std::int16_t>(k), 2.0);
    ASSERT_EQ(function.Evaluate(2.0), 2.0);
    Peg(pegId).SetScaleFactorX(1.5);
    DC_InteractiveStaticTransformCommand still;
    // The result must be 1.5, not 1.5 x 2 = 3.0: the function's own factor may not leak into the
    // static scale.
    Drag(still, VS_Matrix4::MakeIdentity(), true, false);
    EXPECT_NEAR(Peg(pegId).GetScaleFactorX(), 1.5, 1e-6);

    VS_Matrix4 scale;
    scale.SetScale(2.0F, 1.0F, 1.0F);
    DC_InteractiveStaticTransformCommand doubled;
    // 1.5 x 2 = 3.0 as the stored scale; with the function's factor of 2 the peg then shows 6
    // where it showed 3.
    Drag(doubled, scale, true, false);
    EXPECT_NEAR(Peg(pegId).GetScaleFactorX(), 3.0, 1e-5);
    EXPECT_NEAR(Peg(pegId).GetScaleFactorY(), 1.0, 1e-6);
}

}  // namespace
