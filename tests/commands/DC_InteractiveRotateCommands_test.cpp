#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_InteractiveRotatePegCommand.h"
#include "commands/DC_UpdateElementCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_ToolContext.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "drawing/render/GR_GraphicOps.h"
#include "render/canvas/VL_View.h"

#include "functions/C3DFunction.h"
#include "functions/C3DInterpolation.h"
#include "functions/CFunctionBase.h"

#include <numbers>

namespace {

// A camera view with the context's default mapping: 100 pixels a world unit, y up.
class CameraView : public VL_View {
public:
    [[nodiscard]] std::int32_t GetViewType() const override { return kCameraView; }
    void GetViewMatrix(VS_Matrix4& out) const override { out.SetIdentity(); }
};

class RotateDragTest : public CommandTest {
protected:
    RotateDragTest() {
        project->SelectScene(2);
        pegId = AddPegLevel(2, u"Peg");
        elementId = AddVectorLevel(2, u"Walk");
        ops.SetView(&view);
        context.project = project.get();
        context.history = &History();
        context.graphicOps = &ops;
        MakeCurrent(pegId, 2);
    }
    ~RotateDragTest() override { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    void MakeCurrent(std::int32_t id, std::int32_t frame) {
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        cells.Reset(&Scene(2), &Order(2));
        const std::int32_t kind = AS_CellIterator::kGlobalViewKind;
        cells.SetCurrentCell(frame, kind, Order(2).GetViewPosition(kind, id).index);
    }
    [[nodiscard]] AS_DopeSheetLevelObj* Level(std::int32_t id) const { return Scene(2).GetLevel(id); }
    [[nodiscard]] AS_PegLevelBase& Peg() const { return *AS_GetPegSide(Level(pegId)); }
    [[nodiscard]] AS_BaseLevelElement& Element() const { return *dynamic_cast<AS_BaseLevelElement*>(Level(elementId)); }

    // Press on the part, the steps (the handles drawn before each), release.
    void Drag(DC_InteractiveRotatePegCommand& command, std::int32_t id, std::int32_t part,
              const std::vector<C3DPoint>& steps, bool shift = false) {
        ASSERT_TRUE(command.SetTarget(Level(id)));
        command.SetPickedPart(part);
        command.Begin(project.get(), Level(id));
        for (const C3DPoint& p : steps) {
            command.Draw(&ops);
            C3DPoint used;
            (void)command.DragTo(used, &ops, p, shift);
        }
        command.End(&context);
    }

    std::int32_t pegId = -1;
    std::int32_t elementId = -1;
    CameraView view;
    GR_GraphicOps ops;
    SP_ToolContext context;
};

TEST(RotateSnapping, ShiftTurnsByMultiplesOf15Degrees) {
    for (const auto& [step, snapped] : {std::pair{10.0, 15.0}, std::pair{7.0, 0.0}, std::pair{-10.0, 0.0},
                                        std::pair{22.0, 15.0}, std::pair{23.0, 30.0}, std::pair{-30.0, -30.0}}) {
        SCOPED_TRACE(step);
        EXPECT_DOUBLE_EQ(DC_InteractiveRotatePegCommand::SnapAngle(step), snapped);
    }
}

// A level whose origin lies on its pivot gets its main handle 50 pixels out in the
// direction of its angle.
TEST_F(RotateDragTest, HandleOfALevelOnItsPivotStandsFiftyPixelsOut) {
    DC_InteractiveRotatePegCommand command(nullptr);
    ASSERT_TRUE(command.SetTarget(Level(pegId)));
    command.Draw(&ops);
    EXPECT_NEAR(command.GetHandleStart().x, 0.5, 1e-4);
    EXPECT_NEAR(command.GetHandleStart().y, 0.0, 1e-4);
    C3DPoint pivot;
    EXPECT_EQ(command.GetPivot(pivot), C3DPoint());
}

// A quarter turn of the pointer (clockwise on the screen) keys 90 degrees at the frame; undo
// gives back the rotation function. A press and release without a move records one step too.
TEST_F(RotateDragTest, RotationDragKeysTheTurnAndUndoRestoresIt) {
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveRotatePegCommand still(nullptr);
    Drag(still, pegId, DC_InteractiveRotateCommand::kMainHandlePart, {});
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdatePegCommand::GetLabel(6));
    EXPECT_EQ(State(), before);
    History().Init();

    DC_InteractiveRotatePegCommand command(nullptr);
    Drag(command, pegId, DC_InteractiveRotateCommand::kMainHandlePart, {{0.0F, -1.0F, 0.0F}});
    EXPECT_NEAR(Peg().GetRotation()->Evaluate(2.0), 90.0, 1e-3);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    const std::vector<std::uint8_t> after = State();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);

    DC_InteractiveRotatePegCommand shifted(nullptr);
    History().Init();
    ASSERT_TRUE(History().IsUndoEmpty());
    const double start = Peg().GetRotation()->Evaluate(2.0);
    ASSERT_NEAR(start, 90.0, 1e-3);  // the handle now points up the y axis
    // 10 degrees clockwise of the handle, with Shift, turn by 15.
    const double ten = 10.0 * std::numbers::pi / 180.0;
    Drag(shifted, pegId, DC_InteractiveRotateCommand::kMainHandlePart,
         {{static_cast<float>(std::sin(ten)), static_cast<float>(std::cos(ten)), 0.0F}}, true);
    const double turned = Peg().GetRotation()->Evaluate(2.0) - start;
    EXPECT_NEAR(turned, 15.0, 1e-3);
}

// Under a mirroring parent the level turns with the pointer: the step's sign flips.
TEST_F(RotateDragTest, MirroredLevelTurnsWithThePointer) {
    const std::int32_t parentId = AddPegLevel(2, u"Mirror");
    Reparent(2, pegId, parentId);
    AS_GetPegSide(Level(parentId))->SetScaleFactorX(-1.0);
    MakeCurrent(pegId, 2);
    DC_InteractiveRotatePegCommand command(nullptr);
    ASSERT_TRUE(command.SetTarget(Level(pegId)));
    command.Draw(&ops);
    const C3DPoint handle = command.GetHandleStart();
    ASSERT_NEAR(handle.x, 0.5, 1e-4);
    command.SetPickedPart(DC_InteractiveRotateCommand::kMainHandlePart);
    command.Begin(project.get(), Level(pegId));
    command.Draw(&ops);
    C3DPoint used;
    (void)command.DragTo(used, &ops, {0.0F, -1.0F, 0.0F}, false);  // a quarter turn clockwise on the screen
    command.End(&context);
    // The mirrored image turns clockwise by a negative key.
    EXPECT_NEAR(Peg().GetRotation()->Evaluate(2.0), -90.0, 1e-3);
}

// With points on the pivot path the whole path moves; with Shift only the point at the frame.
TEST_F(RotateDragTest, PivotDragMovesThePathOrWithShiftThePointAtTheFrame) {
    (void)Peg().SetPivotPath(std::make_unique<C3DInterpolation>(C3DPoint(), 0, C3DPoint(1, 2, 0), 9, C3DPoint(4, 5, 0)));
    MakeCurrent(pegId, 0);
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveRotatePegCommand command(nullptr);
    Drag(command, pegId, DC_InteractiveRotateCommand::kPivotPart, {{3.0F, 3.0F, 0.0F}});
    const C3DFunction& path = *Peg().GetPivotPath();
    EXPECT_NEAR(path.GetPoint(0)->GetPosition().x, 3.0, 1e-4);
    EXPECT_NEAR(path.GetPoint(1)->GetPosition().x, 6.0, 1e-4);
    EXPECT_NEAR(path.GetPoint(1)->GetPosition().y, 6.0, 1e-4);
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdatePegCommand::GetLabel(11));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);

    DC_InteractiveRotatePegCommand shifted(nullptr);
    Drag(shifted, pegId, DC_InteractiveRotateCommand::kPivotPart, {{3.0F, 3.0F, 0.0F}}, true);
    EXPECT_EQ(Peg().GetPivotPath()->GetPoint(0)->GetPosition(), (C3DPoint{3, 3, 0}));
    EXPECT_EQ(Peg().GetPivotPath()->GetPoint(1)->GetPosition(), (C3DPoint{4, 5, 0}));
}

TEST_F(RotateDragTest, PivotHandleChangesNothingWhenThePivotAppliesToScaling) {
    (void)Peg().SetPivotPath(std::make_unique<C3DInterpolation>(C3DPoint(), 0, C3DPoint(1, 2, 0), 9, C3DPoint(4, 5, 0)));
    Peg().SetPivotAppliesToScaling(true);
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveRotatePegCommand command(nullptr);
    Drag(command, pegId, DC_InteractiveRotateCommand::kPivotPart, {{3.0F, 3.0F, 0.0F}});
    EXPECT_EQ(State(), before);
}

TEST_F(RotateDragTest, ElementPivotDragIsOneStep) {
    MakeCurrent(elementId, 0);
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveRotatePegCommand command(nullptr);
    Drag(command, elementId, DC_InteractiveRotateCommand::kPivotPart, {{2.0F, -1.0F, 0.0F}});
    EXPECT_EQ(Element().GetRotationPivot(), (AS_BaseLevelElement::Point3{2.0F, -1.0F, 0.0F}));
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdateElementCommand::GetLabel(5));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

// About a reference the pivot moves so that the image follows the pointer; where A - I cannot
// be inverted (a quarter turn with the scales 1 and -1) nothing changes.
TEST_F(RotateDragTest, ReferenceDragMovesThePivotUnlessATurnCannotFollow) {
    MakeCurrent(elementId, 0);
    Element().SetRotationOffset(90.0);
    DC_InteractiveRotatePegCommand command(nullptr);
    ASSERT_TRUE(command.SetTarget(Level(elementId)));
    EXPECT_TRUE(command.SetReference(Level(elementId)));
    EXPECT_TRUE(command.HasReference());
    EXPECT_FALSE(command.SetReference(Level(pegId)));  // not below the element
    command.SetPressPoint({0.0F, 0.0F, 0.0F});
    command.Begin(project.get(), Level(elementId));
    C3DPoint used;
    (void)command.DragTo(used, &ops, {1.0F, 0.0F, 0.0F}, false);
    const AS_BaseLevelElement::Point3 moved = Element().GetRotationPivot();
    EXPECT_NE(moved, (AS_BaseLevelElement::Point3{0.0F, 0.0F, 0.0F}));
    command.End(&context);
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdateElementCommand::GetLabel(5));
    EXPECT_FALSE(command.HasReference());
    ASSERT_TRUE(History().Undo());

    Element().SetScaleFactorY(-1.0);
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveRotatePegCommand singular(nullptr);
    ASSERT_TRUE(singular.SetTarget(Level(elementId)));
    ASSERT_TRUE(singular.SetReference(Level(elementId)));
    singular.Begin(project.get(), Level(elementId));
    (void)singular.DragTo(used, &ops, {1.0F, 0.0F, 0.0F}, false);
    EXPECT_EQ(Element().GetRotationPivot(), (AS_BaseLevelElement::Point3{0.0F, 0.0F, 0.0F}));
    singular.End(&context);
    // Begin gave the element's empty animation its first frame; undo takes that back too.
    EXPECT_EQ(Element().GetRotationPivot(), (AS_BaseLevelElement::Point3{0.0F, 0.0F, 0.0F}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

}  // namespace
