#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_InteractiveSelectCameraCommand.h"
#include "commands/DC_InteractiveSelectElementCommand.h"
#include "commands/DC_InteractiveSelectPegCommand.h"
#include "commands/DC_InteractiveSelectSplinePointByChildCommand.h"
#include "commands/DC_InteractiveSelectSplinePointCommand.h"
#include "commands/DC_SplineCommands.h"
#include "commands/DC_UpdateCameraCommand.h"
#include "commands/DC_UpdateElementCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_ToolContext.h"
#include "commands/SPO_SettingsMgr.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/C3DFunction.h"
#include "functions/CFunctionBase.h"

#include "platform/PR_Preferences.h"

#include "tests/scene/SquareLevelSupport.h"

#include <functional>

namespace {

using Codes = std::vector<std::pair<std::int32_t, std::int32_t>>;

class DragTest : public CommandTest {
protected:
    DragTest() {
        project->SelectScene(2);
        pegId = AddPegLevel(2, u"Peg");
        elementId = AddVectorLevel(2, u"Walk");
        Reparent(2, elementId, pegId);
        cameraId = Scene(2).NewLevelId();
        (void)Scene(2).AddLevel(CreateCameraLevel(u"Camera", cameraId, 10, 640, 480));
        context.project = project.get();
        context.history = &History();
        context.settings = &settings;
        MakeCurrent(pegId, 0);
    }
    ~DragTest() override {
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        PR_Preferences::Instance().SetShouldSnapLastFrame(false);
    }

    // The level becomes the application's current level, at the frame.
    void MakeCurrent(std::int32_t levelId, std::int32_t frame) {
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        cells.Reset(&Scene(2), &Order(2));
        const std::int32_t column = Order(2).GetViewPosition(AS_CellIterator::kGlobalViewKind, levelId).index;
        cells.SetCurrentCell(frame, AS_CellIterator::kGlobalViewKind, column);
    }
    [[nodiscard]] AS_DopeSheetLevelObj* Level(std::int32_t id) const { return Scene(2).GetLevel(id); }
    [[nodiscard]] AS_BaseLevelElement& Element() const { return *dynamic_cast<AS_BaseLevelElement*>(Level(elementId)); }
    [[nodiscard]] AS_PegLevelBase& Peg() const { return *AS_GetPegSide(Level(pegId)); }
    [[nodiscard]] C3DFunction& Path() const { return *Peg().GetMotionPath(); }
    [[nodiscard]] AS_CameraLevelObj& Camera() const { return *dynamic_cast<AS_CameraLevelObj*>(Level(cameraId)); }

    // Press (picked part), Begin on the level, the steps, release.
    void Drag(DC_InteractiveSelectCommand& command, std::int32_t levelId, const std::vector<C3DPoint>& steps,
              std::int32_t part = -1) {
        command.SetPickedPart(part);
        command.Begin(project.get(), Level(levelId));
        EXPECT_TRUE(command.IsActive());
        for (const C3DPoint& p : steps) command.MoveTo(p);
        command.End(&context);
        EXPECT_FALSE(command.IsActive());
    }

    // Undo gives back `before`, redo `after`, and the history is left as it was before undo.
    void ExpectOneStep(const std::vector<std::uint8_t>& before, std::size_t undoCount) {
        ASSERT_EQ(History().GetUndoCount(), undoCount + 1);
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
    }

    std::int32_t pegId = -1;
    std::int32_t elementId = -1;
    std::int32_t cameraId = -1;
    SPO_SettingsMgr settings;
    SP_ToolContext context;
};

// The select family submits nothing for a press and release without a step.
TEST_F(DragTest, PressAndReleaseWithoutMoveLeavesTheHistoryAsItWas) {
    const std::vector<std::uint8_t> before = State();
    const std::vector<std::pair<std::int32_t, std::function<std::unique_ptr<DC_InteractiveSelectCommand>()>>> cases = {
        {elementId, [&] { return std::make_unique<DC_InteractiveSelectElementCommand>(&settings); }},
        {pegId, [&] { return std::make_unique<DC_InteractiveSelectPegCommand>(&settings, false, nullptr); }},
        {pegId, [&] { return std::make_unique<DC_InteractiveSelectPegCommand>(&settings, true, &Element()); }},
        {cameraId, [&] { return std::make_unique<DC_InteractiveSelectCameraCommand>(&settings); }},
        {pegId, [&] { return std::make_unique<DC_InteractiveSelectSplinePointCommand>(&settings, nullptr); }},
        {elementId, [&] { return std::make_unique<DC_InteractiveSelectSplinePointByChildCommand>(&settings); }},
    };
    MakeCurrent(pegId, 14);  // beyond the peg: the point commands lengthen it at Begin
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<DC_InteractiveSelectCommand> command = cases[i].second();
        EXPECT_EQ(command->Execute(), nullptr);
        Drag(*command, cases[i].first, {});
        EXPECT_TRUE(History().IsUndoEmpty());
        EXPECT_EQ(State(), before);
    }
}

// The changed flag, not a difference of values, makes the select drags record.
TEST_F(DragTest, ElementDragEndingWhereItBeganStillRecordsOneStep) {
    Element().SetOffsetX(2.0);
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveSelectElementCommand command(&settings);
    Drag(command, elementId, {{5, 5, 0}, {2, 0, 0}});
    ExpectOneStep(before, 0);
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdateElementCommand::GetLabel(0));
}

// Offsets the model holds as doubles come back exactly, as do the stored bytes; redo sets the
// produced offset.
TEST_F(DragTest, ElementDragUndoGivesBackTheExactOffsetsAndGhost) {
    Element().SetOffsetX(0.1);
    Element().SetOffsetY(1.0 / 3.0);
    Element().SetOffsetZ(1e-9);
    Element().SetThirdPivot({0.25F, -0.5F, 0.0F});
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveSelectElementCommand command(&settings);
    Drag(command, elementId, {{1, 1, 1}, {7, -3, 0.5F}});
    EXPECT_STREQ(DC_UpdateElementCommand::LabelKey(0), "IDS_SC_MOVE_DRAWING");
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdateElementCommand::GetLabel(0));
    EXPECT_EQ(Element().GetOffsetX(), 7.0);
    EXPECT_EQ(Element().GetOffsetY(), -3.0);
    EXPECT_EQ(Element().GetOffsetZ(), 0.5);
    ExpectOneStep(before, 0);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Element().GetOffsetX(), 0.1);
    EXPECT_EQ(Element().GetOffsetY(), 1.0 / 3.0);
    EXPECT_EQ(Element().GetOffsetZ(), 1e-9);
    EXPECT_EQ(Element().GetThirdPivot(), (AS_BaseLevelElement::Point3{0.25F, -0.5F, 0.0F}));
}

TEST_F(DragTest, PegAndCameraDragsRecordTheirChanges) {
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveSelectPegCommand peg(&settings, false, nullptr);
    Drag(peg, pegId, {{3, 4, 5}});
    EXPECT_EQ(Peg().GetOffsetX(), 3.0);
    EXPECT_EQ(Peg().GetOffsetZ(), 5.0);
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdatePegCommand::GetLabel(0));
    ExpectOneStep(before, 0);

    const std::vector<std::uint8_t> beforeCamera = State();
    DC_InteractiveSelectCameraCommand camera(&settings);
    Drag(camera, cameraId, {{1, 2, 3}, {-4, 5, 6}});
    EXPECT_EQ(Camera().GetEastWest(), -4.0);
    EXPECT_EQ(Camera().GetFrontBack(), 6.0);
    EXPECT_TRUE(camera.AllowsDepthDrag());
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdateCameraCommand::GetLabel(0));
    ExpectOneStep(beforeCamera, 1);
}

// Each drag step broadcasts kind 5 with the code of what it changed, naming the level.
TEST_F(DragTest, StepsBroadcastTheirCodes) {
    Path().Rebuild(true);
    struct Case {
        std::int32_t levelId;
        std::function<void()> step;
        std::int32_t code;
    };
    DC_InteractiveSelectElementCommand element(&settings);
    DC_InteractiveSelectPegCommand peg(&settings, false, nullptr);
    DC_InteractiveSelectPegCommand ghost(&settings, false, &Element());
    DC_InteractiveSelectSplinePointCommand point(&settings, Path().GetPoint(0));
    DC_InteractiveSelectCameraCommand camera(&settings);
    DC_InteractiveSelectCameraCommand fieldOfView(&settings);
    const std::vector<std::pair<DC_InteractiveSelectCommand*, Case>> cases = {
        {&element, {elementId, [&] { element.MoveTo({1, 1, 0}); }, 28}},
        {&peg, {pegId, [&] { peg.MoveTo({1, 1, 0}); }, 29}},
        {&ghost, {pegId, [&] { ghost.MoveTo({1, 1, 0}); }, 29}},
        {&point, {pegId, [&] { point.MoveTo({1, 1, 0}); }, 29}},
        {&camera, {cameraId, [&] { camera.MoveTo({1, 1, 0}); }, 30}},
        {&fieldOfView, {cameraId, [&] { fieldOfView.SetFieldOfView(40.0); }, 31}},
    };
    for (const auto& [command, c] : cases) {
        SCOPED_TRACE(c.code);
        command->Begin(project.get(), Level(c.levelId));
        UpdateRecorder recorder(*project->GetNotifProxy());
        c.step();
        EXPECT_EQ(recorder.Codes(), (Codes{{5, c.code}}));
        ASSERT_FALSE(recorder.seen.empty());
        EXPECT_EQ(recorder.seen.back().object, dynamic_cast<CPersistentObjBase*>(Level(c.levelId)));
        command->End(&context);
    }
}

// The level matrix is what the current level's parents apply to it, taken at construction
// and again on request; identity without a current level.
TEST_F(DragTest, LevelMatrixFollowsTheCurrentLevelsParents) {
    Peg().SetOffsetX(5.0);
    MakeCurrent(elementId, 0);
    DC_InteractiveSelectElementCommand command(&settings);
    EXPECT_FLOAT_EQ(command.GetLevelMatrix().GetTranslation().x, 5.0F);
    EXPECT_FLOAT_EQ(command.GetInverseLevelMatrix().GetTranslation().x, -5.0F);
    Peg().SetOffsetX(-2.0);
    command.RefreshLevelMatrix();
    EXPECT_FLOAT_EQ(command.GetLevelMatrix().GetTranslation().x, -2.0F);
    AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
    command.RefreshLevelMatrix();
    EXPECT_EQ(command.GetLevelMatrix(), VS_Matrix4::MakeIdentity());
}

class GhostDragTest : public DragTest {
protected:
    GhostDragTest() {
        square = AddSquareLevel(Scene(2), UT_UniqueId::New(), 10.0, 10);
        Reparent(2, square->GetId(), pegId);
        square->SetOffsetX(5.0);
        square->SetOffsetY(0.3);
    }
    AS_VectorGraphicLevelObj* square = nullptr;
};

// The ghost stays inside the element's box (from -10 to 10, moved by the offset) however far
// the pointer goes; undo gives back the ghost.
TEST_F(GhostDragTest, GhostWithoutAltStaysInsideTheElementsBox) {
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveSelectPegCommand command(&settings, false, square);
    for (const C3DPoint far : {C3DPoint(1000, -1000, 0), C3DPoint(-50, 3, 0)}) {
        command.Begin(project.get(), Level(pegId));
        command.MoveTo(far);
        VS_Matrix4 own;
        square->GetMatrix(own, 0);
        const AS_BaseLevelElement::Point3 g = square->GetThirdPivot();
        const VS_Vec3 world = own.TransformPoint(VS_Vec3{g[0], g[1], g[2]});
        EXPECT_GE(world.x, -5.0 - 1e-4);
        EXPECT_LE(world.x, 15.0 + 1e-4);
        EXPECT_GE(world.y, -9.7 - 1e-4);
        EXPECT_LE(world.y, 10.3 + 1e-4);
        command.End(&context);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
    }
    EXPECT_EQ(History().GetRedoLabel(), DC_UpdateElementCommand::GetLabel(10));
}

// With Alt the element's offset follows the pointer; the one step takes back the offset and
// the ghost together.
TEST_F(GhostDragTest, AltGhostDragRecordsTheOffsetInTheSameStep) {
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveSelectPegCommand command(&settings, true, square);
    command.Begin(project.get(), Level(pegId));
    command.MoveTo({2, 2, 0});
    EXPECT_NE(square->GetOffsetX(), 5.0);
    const double movedX = square->GetOffsetX();
    command.End(&context);
    EXPECT_EQ(square->GetOffsetX(), movedX);
    ExpectOneStep(before, 0);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(square->GetOffsetX(), 5.0);
    EXPECT_EQ(square->GetOffsetY(), 0.3);
}

TEST_F(DragTest, StaticFieldOfViewIsClampedAndUndoRestoresIt) {
    for (const auto& [degrees, expected] : {std::pair{200.0, 150.0}, std::pair{5.0, 10.0}, std::pair{45.0, 45.0}}) {
        SCOPED_TRACE(degrees);
        const std::vector<std::uint8_t> before = State();
        DC_InteractiveSelectCameraCommand command(&settings);
        command.SetPickedPart(0);
        EXPECT_FALSE(command.AllowsDepthDrag());
        command.Begin(project.get(), Level(cameraId));
        command.SetFieldOfView(degrees);
        EXPECT_EQ(Camera().GetStaticFieldOfView(), expected);
        command.End(&context);
        EXPECT_EQ(Camera().GetStaticFieldOfView(), expected);
        EXPECT_EQ(History().GetUndoLabel(), DC_UpdateCameraCommand::GetLabel(4));
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
    }
}

// An animated field of view takes the value unclamped as a key at the current frame relative
// to the camera's first frame; undo gives back the function the camera had.
TEST_F(DragTest, AnimatedFieldOfViewGetsAKeyAtTheCameraFrame) {
    Camera().SetFieldOfViewStatic(false);
    Camera().SetStartFrame(2);
    MakeCurrent(cameraId, 5);
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveSelectCameraCommand command(&settings);
    command.Begin(project.get(), Level(cameraId));
    command.SetFieldOfView(170.0);
    command.SetFieldOfView(175.0);  // each step starts from the snapshot: one key
    EXPECT_TRUE(command.IsFieldOfViewMode());
    command.End(&context);
    const CFunctionBase& function = *Camera().GetFieldOfViewFunction();
    ASSERT_TRUE(function.IsKeyFrame(3.0));
    EXPECT_DOUBLE_EQ(function.Evaluate(3.0), 175.0);
    ExpectOneStep(before, 0);
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(Camera().GetFieldOfViewFunction()->IsKeyFrame(3.0));
}

// ---- Motion-path points.

class PointDragTest : public DragTest {
protected:
    PointDragTest() {
        Peg().SetStartFrame(2);
        Path().Rebuild(true);
    }
    [[nodiscard]] C3DPoint PointAt(int index) const { return Path().GetPoint(index)->GetPosition(); }
};

TEST_F(PointDragTest, DraggingAPointMovesItAndUndoRestoresIt) {
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveSelectSplinePointCommand command(&settings, Path().GetPoint(0));
    Drag(command, pegId, {{1, 2, 3}, {4, 5, 6}});
    EXPECT_FALSE(command.IsBetweenPoints());
    EXPECT_EQ(PointAt(0), (C3DPoint{4, 5, 6}));
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdateSplinePointCommand::GetLabel(0));
    ExpectOneStep(before, 0);
}

// Releasing a point where it was pressed records nothing, also after steps.
TEST_F(PointDragTest, ReleasingWherePressedRecordsNothing) {
    const std::vector<std::uint8_t> before = State();
    const C3DPoint start = PointAt(0);
    DC_InteractiveSelectSplinePointCommand command(&settings, Path().GetPoint(0));
    Drag(command, pegId, {{9, 9, 9}, start});
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(State(), before);
}

// At a frame without a point the point is made only at the release, as one step whose undo
// removes it; beyond the peg's end it also takes back the peg's extension. Released where it
// was pressed, the drag leaves the peg as it was.
TEST_F(PointDragTest, DraggingAtAFrameWithoutAPointAddsItAtTheRelease) {
    for (const std::int32_t frame : {6, 15}) {
        SCOPED_TRACE(frame);
        MakeCurrent(pegId, frame);
        const std::vector<std::uint8_t> before = State();
        const std::size_t points = Path().GetPoints().size();
        {
            DC_InteractiveSelectSplinePointCommand still(&settings, nullptr);
            still.Begin(project.get(), Level(pegId));
            EXPECT_TRUE(still.IsBetweenPoints());
            const C3DPoint start{static_cast<float>(still.GetStartPosition()[0]),
                                 static_cast<float>(still.GetStartPosition()[1]),
                                 static_cast<float>(still.GetStartPosition()[2])};
            still.MoveTo({30, 30, 0});
            EXPECT_EQ(Path().GetPoints().size(), points + 1);
            still.MoveTo(start);
            still.End(&context);
            EXPECT_TRUE(History().IsUndoEmpty());
            EXPECT_EQ(State(), before);
        }
        DC_InteractiveSelectSplinePointCommand command(&settings, nullptr);
        command.Begin(project.get(), Level(pegId));
        command.MoveTo({20, 20, 0});
        command.MoveTo({25, 20, 0});
        EXPECT_EQ(Path().GetPoints().size(), points + 1);  // steps never build on each other
        command.End(&context);
        const std::int16_t at = Path().FindPointAtFrame(frame - Peg().GetStartFrame());
        ASSERT_GE(at, 0);
        EXPECT_EQ(PointAt(at), (C3DPoint{25, 20, 0}));
        EXPECT_EQ(History().GetUndoLabel(), DC_AddSplinePointCommand::GetLabel());
        ExpectOneStep(before, 0);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Peg().GetLastFrameOfAnimation(), 11);
        History().Init();
    }
}

// With the last two points equal and snapping of the last frame on, the last point moves
// alone; moving another point keeps the last one equal to the point before it.
TEST_F(PointDragTest, SnappedLastPointKeepsItsHold) {
    PR_Preferences::Instance().SetShouldSnapLastFrame(true);
    C3DPointInsertion record;
    record.frame = 4.0;
    record.position = {1.0, 2.0, 0.0};
    Path().InsertPoint(record);
    Peg().SnapLastKey(AS_PegLevelBase::kMotionPath);
    ASSERT_EQ(Path().GetPoints().size(), 3U);
    const C3DPoint middle = PointAt(1);
    ASSERT_EQ(PointAt(2), middle);

    DC_InteractiveSelectSplinePointCommand last(&settings, Path().GetPoint(2));
    Drag(last, pegId, {{7, 7, 0}});
    EXPECT_EQ(PointAt(2), (C3DPoint{7, 7, 0}));
    EXPECT_EQ(PointAt(1), middle);
    ASSERT_TRUE(History().Undo());

    DC_InteractiveSelectSplinePointCommand other(&settings, Path().GetPoint(1));
    other.Begin(project.get(), Level(pegId));
    other.MoveTo({-3, 4, 0});
    EXPECT_EQ(PointAt(2), (C3DPoint{-3, 4, 0}));  // during the drag too
    other.End(&context);
    EXPECT_EQ(PointAt(1), (C3DPoint{-3, 4, 0}));
    EXPECT_EQ(PointAt(2), (C3DPoint{-3, 4, 0}));
}

// A child dragged beyond the peg's last frame lengthens the peg and adds a point there; one
// undo step takes back both.
TEST_F(PointDragTest, ChildDragBeyondThePegsEndAddsAPointInOneStep) {
    MakeCurrent(pegId, 20);
    const std::vector<std::uint8_t> before = State();
    const std::int32_t lastFrame = Peg().GetLastFrameOfAnimation();
    ASSERT_LT(lastFrame, 20);
    DC_InteractiveSelectSplinePointByChildCommand command(&settings);
    command.Begin(project.get(), Level(elementId));
    EXPECT_EQ(Peg().GetLastFrameOfAnimation(), 20);
    C3DPoint atFrame;
    (void)Peg().GetPosition(atFrame, 20);
    command.MoveTo({3, 4, 0});
    command.End(&context);
    const std::int16_t at = Path().FindPointAtFrame(20 - Peg().GetStartFrame());
    ASSERT_GE(at, 0);
    // The element hangs straight under the peg: its displacement is the point's.
    EXPECT_NEAR(PointAt(at).x, atFrame.x + 3, 1e-4);
    EXPECT_NEAR(PointAt(at).y, atFrame.y + 4, 1e-4);
    EXPECT_EQ(History().GetUndoLabel(), DC_AddSplinePointCommand::GetLabel());
    ExpectOneStep(before, 0);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Peg().GetLastFrameOfAnimation(), lastFrame);
}

TEST_F(PointDragTest, ChildDragMovesAnExistingPointThroughThePegsTurn) {
    MakeCurrent(pegId, 2);  // the path's first point
    Peg().SetRotationOffset(90.0);
    const C3DPoint start = PointAt(0);
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveSelectSplinePointByChildCommand command(&settings);
    Drag(command, elementId, {{1, 0, 0}});
    // The element's displacement turned by the peg's rotation into the path's space.
    VS_Matrix4 turn;
    AS_ComputeLevelMatrix(&Order(2), 2, elementId, kLevelMatrixWhole, turn, pegId);
    const VS_Vec3 d = turn.TransformVector(VS_Vec3{1, 0, 0});
    EXPECT_NEAR(PointAt(0).x, start.x + d.x, 1e-4);
    EXPECT_NEAR(PointAt(0).y, start.y + d.y, 1e-4);
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdateSplinePointCommand::GetLabel(0));
    ExpectOneStep(before, 0);
}

}  // namespace
