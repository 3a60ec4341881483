#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_HandleShapes.h"
#include "commands/DC_InteractiveRotatePegCommand.h"
#include "commands/DC_UpdateElementCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_ToolContext.h"
#include "commands/SPO_SettingsMgr.h"
#include "commands/detail/transformSelection.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "canvas/VL_View.h"

#include "functions/C3DFunction.h"
#include "functions/C3DInterpolation.h"
#include "functions/CFunctionBase.h"

#include "tests/support/RecordingCanvas.h"

#include <numbers>
#include <string>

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
    ASSERT_NEAR(start, 90.0, 1e-3);  // the handle turned with the image: it points down the y axis
    // 10 degrees clockwise of the handle, with Shift, turn by 15.
    const double ten = 10.0 * std::numbers::pi / 180.0;
    Drag(shifted, pegId, DC_InteractiveRotateCommand::kMainHandlePart,
         {{-static_cast<float>(std::sin(ten)), -static_cast<float>(std::cos(ten)), 0.0F}}, true);
    const double turned = Peg().GetRotation()->Evaluate(2.0) - start;
    EXPECT_NEAR(turned, 15.0, 1e-3);
}

// The pointer's path a quarter turn clockwise from the handle (0.5, 0) about the origin, in
// steps of the given degrees, ending at the given turn.
std::vector<C3DPoint> ArcPath(double step, double end) {
    std::vector<C3DPoint> path;
    for (double d = step; d <= end + 1e-9; d += step) {
        const double r = d * std::numbers::pi / 180.0;
        path.push_back({static_cast<float>(0.5 * std::cos(r)), static_cast<float>(-0.5 * std::sin(r)), 0.0F});
    }
    return path;
}

// The turn follows the pointer whether or not the handles are drawn between the moves: nine
// moves of 10 degrees clockwise key 90 degrees either way; with Shift the steps of 10 degrees
// snap to 15-degree stops that stay within half a stop of the pointer.
TEST_F(RotateDragTest, TurnFollowsThePointerWithOrWithoutAPaintBetweenMoves) {
    struct Case {
        double step;
        double end;
        bool shift;
        double keyed;
    };
    const std::unique_ptr<CFunctionBase> unturned = Peg().GetRotation()->Clone(true);
    for (const Case& c : {Case{10.0, 90.0, false, 90.0}, Case{30.0, 150.0, false, 150.0}, Case{10.0, 40.0, true, 45.0},
                          Case{5.0, 65.0, true, 60.0}}) {
        for (const bool paint : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.step << " to " << c.end << (c.shift ? " shift" : "")
                                            << (paint ? " painted" : " unpainted"));
            (void)Peg().SetRotation(unturned->Clone(true));
            DC_InteractiveRotatePegCommand command(nullptr);
            ASSERT_TRUE(command.SetTarget(Level(pegId)));
            command.Draw(&ops);  // the handles as the press found them
            command.SetPickedPart(DC_InteractiveRotateCommand::kMainHandlePart);
            command.Begin(project.get(), Level(pegId));
            for (const C3DPoint& p : ArcPath(c.step, c.end)) {
                if (paint) command.Draw(&ops);
                C3DPoint used;
                (void)command.DragTo(used, &ops, p, c.shift);
            }
            command.End(&context);
            EXPECT_NEAR(Peg().GetRotation()->Evaluate(2.0), c.keyed, 1e-3);
        }
    }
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

// ---- The handles as drawn on a recording canvas.

// The square handles, logged on the canvas as ("RotatedHandle", x, y, z, angle, outline r, g, b, size).
class RecordingShapes : public DC_HandleShapes {
public:
    explicit RecordingShapes(RecordingCanvas& canvas) : m_canvas(canvas) {}
    void DrawRotatedHandle(GR_GraphicOps& /*context*/, const VS_Vec3& p, double angle, CM_ColorRGBA outline,
                           CM_ColorRGBA /*fill*/, std::int32_t size) override {
        m_canvas.Log("RotatedHandle", {p.x, p.y, p.z, angle, double(outline.r), double(outline.g), double(outline.b),
                                       double(size)});
    }

private:
    RecordingCanvas& m_canvas;
};

// Logs separate triangles too.
class TriangleLoggingCanvas : public RecordingCanvas {
public:
    void BeginPrimitive(std::int32_t type) override {
        RecordingCanvas::BeginPrimitive(type);
        if (type == kTriangles) Log("BeginTriangles");
    }
};

struct Primitive {
    CM_ColorRGBA color;
    std::string kind;
    std::vector<VS_Vec3> vertices;
};

class RotateHandleDrawingTest : public RotateDragTest {
protected:
    RotateHandleDrawingTest() {
        ops.SetCanvas(&canvas);
        DC_InstallHandleShapes(&shapes);
    }
    ~RotateHandleDrawingTest() override {
        DC_InstallHandleShapes(nullptr);
        ops.SetColorTransform(nullptr);
        ops.SetCanvas(nullptr);
    }

    void SetAngle(double degrees) { setValueAt(Peg().GetRotation(), 2.0, degrees); }

    void DrawAgain(DC_InteractiveRotatePegCommand& command) {
        canvas.Clear();
        command.Draw(&ops);
    }

    [[nodiscard]] std::vector<Primitive> Primitives() const {
        std::vector<Primitive> out;
        CM_ColorRGBA color{0, 0, 0, 0};
        for (const auto& call : canvas.GetCalls()) {
            if (call.op == "AddColor") {
                color = CM_ColorRGBA(static_cast<std::uint8_t>(call.args[0]), static_cast<std::uint8_t>(call.args[1]),
                                     static_cast<std::uint8_t>(call.args[2]), static_cast<std::uint8_t>(call.args[3]));
            } else if (call.op.rfind("Begin", 0) == 0 && call.op != "BeginGroup") {
                out.push_back({color, call.op, {}});
            } else if (call.op == "AddVertex" && !out.empty()) {
                out.back().vertices.push_back({static_cast<float>(call.args[0]), static_cast<float>(call.args[1]),
                                               static_cast<float>(call.args[2])});
            }
        }
        return out;
    }
    [[nodiscard]] std::vector<Primitive> InColor(CM_ColorRGBA color) const {
        std::vector<Primitive> out;
        for (const Primitive& p : Primitives())
            if (p.color == color) out.push_back(p);
        return out;
    }
    [[nodiscard]] std::vector<std::vector<double>> Handles() const {
        std::vector<std::vector<double>> out;
        for (const auto& call : canvas.GetCalls())
            if (call.op == "RotatedHandle") out.push_back(call.args);
        return out;
    }
    // The parts registered in a picking pass of Draw (or of DrawPivots), in order.
    [[nodiscard]] std::vector<std::int32_t> PickedParts(DC_InteractiveRotatePegCommand& command, bool pivotsOnly = false) {
        GR_PickingColorTransform picking;
        (void)ops.SetColorTransform(&picking);
        ops.SetPickingMode(GR_GraphicOps::kPickParts);
        if (pivotsOnly) {
            command.DrawPivots(&ops);
        } else {
            command.Draw(&ops);
        }
        ops.SetPickingMode(GR_GraphicOps::kPickNone);
        (void)ops.SetColorTransform(nullptr);
        std::vector<std::int32_t> parts;
        for (std::size_t i = 1; i <= picking.GetPickableCount(); ++i) {
            const auto* pickable =
                dynamic_cast<const DC_RotateHandlePickable*>(picking.LookupPickable(GR_PickingColorTransform::ColorOfIndex(i)));
            parts.push_back(pickable != nullptr ? pickable->GetPart() : -1);
        }
        return parts;
    }

    // Two elements under the peg, the first exposed at frames 0 to 2, the second at 0 to 5,
    // each with its offset; the frame 4 current.
    void AddArms(const C3DPoint& first, const C3DPoint& second) {
        firstArmId = AddVectorLevel(2, u"Arm");
        secondArmId = AddVectorLevel(2, u"Leg");
        auto& longer = dynamic_cast<AS_DrawingLevelObj&>(*Level(secondArmId));
        longer.SetCells(longer.GetDrawingAtFrame(0)->GetId(), 0, 6);
        for (const auto& [id, offset] : {std::pair{firstArmId, first}, std::pair{secondArmId, second}}) {
            Reparent(2, id, pegId);
            auto& element = dynamic_cast<AS_BaseLevelElement&>(*Level(id));
            element.SetOffsetX(offset.x);
            element.SetOffsetY(offset.y);
            element.SetOffsetZ(offset.z);
        }
        settings.SetShowElementsArms(true);
        MakeCurrent(pegId, 4);
    }

    static constexpr CM_ColorRGBA kLightGrey{192, 192, 192, 255};
    static constexpr CM_ColorRGBA kPivotGreen{0, 150, 0, 255};

    TriangleLoggingCanvas canvas;
    RecordingShapes shapes{canvas};
    SPO_SettingsMgr settings;
    std::int32_t firstArmId = -1;
    std::int32_t secondArmId = -1;
};

bool near(const VS_Vec3& a, const VS_Vec3& b, float tolerance = 1e-4F) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// A level on its pivot: the main handle 50 pixels out along its angle, turned back by the
// angle, black; the pivot marker green; the picking parts 1 and 2.
TEST_F(RotateHandleDrawingTest, MainHandleStandsFiftyPixelsOutAlongTheAngle) {
    SetAngle(30.0);
    DC_InteractiveRotatePegCommand command(nullptr);
    ASSERT_TRUE(command.SetTarget(Level(pegId)));
    command.Draw(&ops);
    const double r = 30.0 * std::numbers::pi / 180.0;
    EXPECT_NEAR(command.GetHandleStart().x, 0.5 * std::cos(r), 1e-4);
    EXPECT_NEAR(command.GetHandleStart().y, -0.5 * std::sin(r), 1e-4);  // turned clockwise, with the image
    const auto handles = Handles();
    ASSERT_EQ(handles.size(), 1U);
    EXPECT_NEAR(handles[0][0], 0.5 * std::cos(r), 1e-4);
    EXPECT_NEAR(handles[0][3], -30.0, 1e-9);
    EXPECT_EQ((std::vector<double>(handles[0].begin() + 4, handles[0].end())), (std::vector<double>{0, 0, 0, 10}));
    // The pivot marker: a ring of 5 root 2 pixels and a dot a third of it, in green.
    const auto green = InColor(kPivotGreen);
    ASSERT_EQ(green.size(), 2U);
    EXPECT_EQ(green[0].kind, "BeginLineStrip");
    EXPECT_NEAR(green[0].vertices[0].Length(), 0.05 * std::numbers::sqrt2, 1e-5);
    EXPECT_EQ(green[1].kind, "BeginTriangleFan");
    // The circle about the pivot through the handle: moved out, so the darker green.
    const auto circle = InColor(CM_ColorRGBA{0, 64, 0, 255});
    ASSERT_EQ(circle.size(), 1U);
    EXPECT_NEAR(circle[0].vertices[0].Length(), 0.5, 1e-5);
    EXPECT_EQ(PickedParts(command), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(PickedParts(command, true), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(command.GetHandleStart(), C3DPoint());  // the pivots alone keep the origin
}

// The arc: none below 3 degrees, one point every 2 degrees from R back to H, an arrowhead from
// 13 degrees, a full circle from 360.
TEST_F(RotateHandleDrawingTest, AngleArcFollowsTheAngle) {
    struct Case {
        double angle;
        std::size_t arcPoints;  // 0 none; 65 the full circle
        bool arrow;
    };
    for (const Case& c : {Case{2.0, 0, false}, Case{-2.9, 0, false}, Case{3.0, 2, false}, Case{10.0, 6, false},
                          Case{13.0, 7, true}, Case{-20.0, 11, true}, Case{359.0, 180, true}, Case{360.0, 65, true},
                          Case{-400.0, 65, true}}) {
        SCOPED_TRACE(c.angle);
        SetAngle(c.angle);
        DC_InteractiveRotatePegCommand command(nullptr);
        ASSERT_TRUE(command.SetTarget(Level(pegId)));
        DrawAgain(command);
        const auto grey = InColor(kLightGrey);
        ASSERT_FALSE(grey.empty());
        // First the line from the pivot to R, the handle turned by the angle.
        const VS_Vec3 h = VS_Vec3{command.GetHandleStart().x, command.GetHandleStart().y, 0.0F};
        const double a = c.angle * std::numbers::pi / 180.0;
        const VS_Vec3 rPoint{static_cast<float>(h.x * std::cos(a) - h.y * std::sin(a)),
                             static_cast<float>(h.x * std::sin(a) + h.y * std::cos(a)), 0.0F};
        EXPECT_TRUE(near(grey[0].vertices.back(), rPoint));
        std::size_t arc = 0;
        bool arrow = false;
        for (std::size_t i = 1; i < grey.size(); ++i) {
            if (grey[i].kind == "BeginLineStrip") arc = grey[i].vertices.size();
            if (grey[i].kind == "BeginTriangles") arrow = true;
            if (grey[i].kind == "BeginLineStrip" && arc != 65) {
                // From half-way to R round to half-way to H.
                EXPECT_TRUE(near(grey[i].vertices.front(), VS_Vec3{rPoint.x / 2, rPoint.y / 2, 0.0F}));
                EXPECT_TRUE(near(grey[i].vertices.back(), VS_Vec3{h.x / 2, h.y / 2, 0.0F}));
            }
        }
        EXPECT_EQ(arc, c.arcPoints);
        EXPECT_EQ(arrow, c.arrow);
    }
}

// Arms: an element not exposed at the frame keeps its slot (as the origin), so the next one
// carries the parts 5 and 6; its handle turns the peg about the pivot.
TEST_F(RotateHandleDrawingTest, ArmsKeepTheirSlotsAndTurnThePeg) {
    AddArms({2.0F, 0.0F, 0.0F}, {0.0F, 1.0F, -3.0F});
    DC_InteractiveRotatePegCommand command(&settings);
    ASSERT_TRUE(command.SetTarget(Level(pegId)));
    command.Draw(&ops);
    // One arm line (the exposed arm), the depth axis's markers over [-3, 0].
    const auto grey = InColor(kLightGrey);
    const auto arm = std::find_if(grey.begin(), grey.end(), [](const Primitive& p) {
        return p.kind == "BeginLineStrip" && p.vertices.size() == 2 && near(p.vertices[0], VS_Vec3{0.0F, 1.0F, -3.0F});
    });
    ASSERT_NE(arm, grey.end());
    EXPECT_TRUE(near(arm->vertices[1], VS_Vec3{0.0F, 0.0F, -3.0F}));
    EXPECT_FALSE(InColor(CM_ColorRGBA{0, 150, 150, 255}).empty());
    const auto handles = Handles();
    ASSERT_EQ(handles.size(), 2U);  // the exposed arm's, then the main one
    EXPECT_NEAR(handles[0][1], 1.0, 1e-5);
    EXPECT_NEAR(handles[0][3], -0.0, 1e-9);  // straight up from its pivot
    EXPECT_EQ(PickedParts(command), (std::vector<std::int32_t>{5, 6, 1, 2}));
    EXPECT_EQ(PickedParts(command, true), (std::vector<std::int32_t>{5, 1}));
    C3DPoint pivot;
    command.SetPickedPart(6);
    EXPECT_EQ(command.GetPivot(pivot), (C3DPoint{0.0F, 0.0F, -3.0F}));

    // Dragged from straight up to the right: a quarter turn clockwise, keyed as 90 degrees.
    DC_InteractiveRotatePegCommand drag(&settings);
    Drag(drag, pegId, 6, {{1.0F, 0.0F, -3.0F}});
    EXPECT_NEAR(Peg().GetRotation()->Evaluate(4.0), 90.0, 1e-3);
}

// With the pivot applying to scaling the pivot markers are light grey and carry no part.
TEST_F(RotateHandleDrawingTest, ScalingPivotMarkersAreGreyAndNotPickable) {
    AddArms({2.0F, 0.0F, 0.0F}, {0.0F, 1.0F, 0.0F});
    Peg().SetPivotAppliesToScaling(true);
    DC_InteractiveRotatePegCommand command(&settings);
    ASSERT_TRUE(command.SetTarget(Level(pegId)));
    command.Draw(&ops);
    EXPECT_TRUE(InColor(kPivotGreen).empty());
    EXPECT_EQ(PickedParts(command), (std::vector<std::int32_t>{6, 2}));
    EXPECT_TRUE(PickedParts(command, true).empty());
}

// Deeper than the depth limit nothing is drawn.
TEST_F(RotateHandleDrawingTest, NothingIsDrawnBeyondTheDepthLimit) {
    Peg().SetOffsetZ(2.0);
    DC_InteractiveRotatePegCommand command(nullptr);
    ASSERT_TRUE(command.SetTarget(Level(pegId)));
    command.SetDepthLimit(1.0);
    DrawAgain(command);
    EXPECT_TRUE(canvas.GetCalls().empty());
    command.SetDepthLimit(3.0);
    command.Draw(&ops);
    EXPECT_FALSE(Handles().empty());
}

// While the view looks through a camera below the peg, a pivot drag changes nothing.
TEST_F(RotateDragTest, PivotDragStopsWhileTheViewLooksThroughACameraBelow) {
    const std::int32_t cameraId = Scene(2).NewLevelId();
    (void)Scene(2).AddLevel(CreateCameraLevel(u"Camera", cameraId, 10, 640, 480));
    Reparent(2, cameraId, pegId);
    MakeCurrent(pegId, 0);
    (void)Peg().SetPivotPath(std::make_unique<C3DInterpolation>(C3DPoint(), 0, C3DPoint(1, 2, 0), 9, C3DPoint(4, 5, 0)));
    view.SetCameraElement(dynamic_cast<AS_CameraLevelObj*>(Level(cameraId)));
    const C3DPoint before = Peg().GetPivotPath()->Evaluate(0.0);
    DC_InteractiveRotatePegCommand command(nullptr);
    Drag(command, pegId, DC_InteractiveRotateCommand::kPivotPart, {{3.0F, 3.0F, 0.0F}});
    EXPECT_EQ(Peg().GetPivotPath()->Evaluate(0.0), before);

    view.SetCameraElement(nullptr);
    DC_InteractiveRotatePegCommand unblocked(nullptr);
    Drag(unblocked, pegId, DC_InteractiveRotateCommand::kPivotPart, {{3.0F, 3.0F, 0.0F}});
    EXPECT_NEAR(Peg().GetPivotPath()->Evaluate(0.0).x, 3.0, 1e-4);
}

}  // namespace
