/*
 * Checks the drawables of elements, cameras and pegs by what reaches a recording canvas. A test
 * sets a view on the graphics context, draws, and turns the recorded calls into primitives with
 * the colour, line width and model shift in force when each began; colours then tell the parts of
 * a drawing apart. The canvas is cleared between cases, since otherwise the strips of earlier
 * drawings would be counted again. Picking tests add a colour transform that hands out an index
 * per pickable and look the registered objects up by that colour.
 */
#include "sceneplanning/SP_ElementDrawingObj.h"
#include "sceneplanning/SP_PegDrawingObj.h"
#include "sceneplanning/SP_PickableGhostSpline.h"
#include "sceneplanning/SP_PickableHandle.h"

#include "tests/scene/SceneTestLevels.h"
#include "tests/sceneplanning/SceneSelectionFixture.h"
#include "tests/support/RecordingCanvas.h"

#include "render/views/VL_Views.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/SP_CameraDrawingObj.h"

#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"
#include "functions/CSpline.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using Rgb = std::array<double, 3>;

// One primitive as the canvas received it, with the colour and line width in force.
struct Primitive {
    // The operation keeps the name of the call that opened it, such as BeginLineStrip, and the
    // tests filter on it. Colour leaves out alpha, with components from 0 to 255.
    std::string op;
    Rgb color{};
    double width = 1.0;
    std::vector<std::array<double, 3>> vertices;
    std::array<double, 3> modelShift{};  // the translation of the model matrix in force
};

// Replays the calls in order and carries the state along, copying it into a primitive at its Begin
// call. A colour or width set after that counts for the next primitive only. Calls dropped by
// Clear are not seen, so state set before it falls back to black, width 1 and no shift.
std::vector<Primitive> Primitives(const RecordingCanvas& canvas) {
    std::vector<Primitive> out;
    Rgb color{};
    double width = 1.0;
    std::array<double, 3> shift{};
    bool open = false;
    for (const RecordingCanvas::Call& call : canvas.GetCalls()) {
        if (call.op == "SetModelViewMatrix") {
            // Elements 12 to 14 hold the translation of a 4 by 4 matrix stored by columns.
            shift = {call.args[12], call.args[13], call.args[14]};
        } else if (call.op == "AddColor") {
            color = {call.args[0], call.args[1], call.args[2]};
        } else if (call.op == "SetLineWidth") {
            width = call.args[0];
        } else if (call.op.starts_with("Begin") && call.op != "BeginGroup") {
            out.push_back({call.op, color, width, {}, shift});
            open = true;
        } else if (call.op == "AddVertex" && open) {
            out.back().vertices.push_back({call.args[0], call.args[1], call.args[2]});
        } else if (call.op == "EndPrimitive") {
            open = false;
        }
    }
    return out;
}

// Line strips of exactly this colour, in drawing order. Components are compared without tolerance,
// which works because they are whole numbers.
std::vector<Primitive> Strips(const RecordingCanvas& canvas, const Rgb& color) {
    std::vector<Primitive> strips;
    for (Primitive& p : Primitives(canvas))
        if (p.op == "BeginLineStrip" && p.color == color) strips.push_back(std::move(p));
    return strips;
}

class DrawablesTest : public ::testing::Test {
protected:
    DrawablesTest() {
        context.SetCanvas(&canvas);
        UseView(camera);
    }
    // Switches the view and then clears, so calls made by the switch do not count. It also
    // discards whatever was drawn before, so primitives must be read before the next switch.
    void UseView(VL_View& view) {
        context.SetView(&view);
        canvas.Clear();
    }

    // The picking transform and the canvas are declared before the context that is given their
    // addresses, so they outlive it.
    GR_PickingColorTransform picking;
    RecordingCanvas canvas;
    GR_GraphicOps context;
    VL_CameraView camera;
    VL_SideView side;
    VL_TopView top;
};

// ---- Elements.

TEST_F(DrawablesTest, AnElementOutlineIsAClosedStripWithinTheLevelsFrames) {
    // The level covers frames 2 to 6 with both ends included: the loops below draw at 2, 4 and 6
    // and expect nothing at 1 and 7.
    TestLevel level(1, AS_DopeSheetLevelObj::kVectorDrawing, 2, 6);
    const SP_ElementDrawingObj element(&level, {-10.0, -5.0, 30.0, 15.0});
    for (const bool underSelectedPeg : {true, false}) {
        canvas.Clear();
        element.DrawInCameraView(context, 4.0, underSelectedPeg);
        const std::vector<Primitive> strips = Primitives(canvas);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(strips[0].color, underSelectedPeg ? (Rgb{200, 200, 200}) : (Rgb{64, 64, 220}));
        EXPECT_EQ(strips[0].width, 2.0);
        ASSERT_EQ(strips[0].vertices.size(), 5u);
        EXPECT_EQ(strips[0].vertices.front(), strips[0].vertices.back());
        // Vertex 2 is the corner opposite the start, which takes its x and y from the last two
        // bounds, 30 and 15.
        EXPECT_EQ(strips[0].vertices[2], (std::array<double, 3>{30.0, 15.0, 0.0}));
    }
    CAnimationSetObj project;
    for (const bool pick : {false, true}) {
        SP_ElementDrawingObj sideElement(&level, {0.0, 0.0, 1.0, 1.0});
        sideElement.SetPickMode(pick);
        UseView(side);
        sideElement.DrawInSideView(&project, context, 2.0);
        // This clears the side view's strip, so the checks below see the top view's outline at the
        // last frame, 6.
        UseView(top);
        sideElement.DrawInTopView(&project, context, 6.0);
        const std::vector<Primitive> strips = Primitives(canvas);
        ASSERT_EQ(strips.size(), 1u);
        // In pick mode the line is one unit wider, which gives the pointer a larger target.
        EXPECT_EQ(strips[0].width, pick ? 4.0 : 3.0);
    }
    // Just outside either end. The canvas must stay entirely empty, without even a colour or width
    // call.
    for (const double frame : {1.0, 7.0}) {
        UseView(camera);
        element.DrawInCameraView(context, frame, false);
        UseView(side);
        element.DrawInSideView(&project, context, frame);
        EXPECT_TRUE(canvas.GetCalls().empty()) << "frame " << frame;
    }
}

// ---- Cameras.

TEST_F(DrawablesTest, ACamerasColourSaysDefaultSelectedOrNeither) {
    const std::unique_ptr<AS_CameraLevelObj> level = CreateDefaultCameraLevel(u"C", 3);
    SP_CameraDrawingObj drawable(level.get(), level.get());
    struct Case {
        bool isDefault;
        bool selected;
        Rgb color;
    };
    // Being the default camera decides first: it is grey even when selected. Otherwise a selected
    // camera is bright red and an unselected one dark red.
    for (const Case& c : {Case{true, true, {192, 192, 192}}, Case{false, true, {255, 0, 0}}, Case{false, false, {64, 0, 0}}}) {
        canvas.Clear();
        drawable.Draw(context, 0.0, c.selected, true, c.isDefault, false);
        const std::vector<Primitive> strips = Primitives(canvas);
        ASSERT_FALSE(strips.empty());
        EXPECT_EQ(strips[0].color, c.color);
    }
    // The view camera shows its field: 4000 tan(fov / 2) either side of x.
    canvas.Clear();
    drawable.Draw(context, 0.0, false, true, false, false);
    const std::vector<Primitive> field = Primitives(canvas);
    ASSERT_EQ(field.size(), 1u);
    ASSERT_EQ(field[0].vertices.size(), 5u);
    // The angle is the full field in degrees, so multiplying by pi / 360 halves it and converts it
    // to radians in one step.
    const double w = 4000.0 * std::tan(level->GetFieldOfView(0.0) * std::numbers::pi / 360.0);
    const double x = level->GetEastWest();
    // Vertices 0 and 2 are opposite corners of the closed outline, so together they give its full
    // width of 2w.
    EXPECT_NEAR(field[0].vertices[0][0], x - w, 1e-2);
    EXPECT_NEAR(field[0].vertices[2][0], x + w, 1e-2);
    EXPECT_EQ(field[0].width, 4.0);
}

// In the side and top views the camera is a V from its point to the viewport's edges: the
// middle vertex is the camera's point and the ends lie on the far edges of the view.
TEST_F(DrawablesTest, SideAndTopViewsShowTheCameraAsAVToTheViewportsEdges) {
    const std::unique_ptr<AS_CameraLevelObj> level = CreateDefaultCameraLevel(u"C", 3);
    for (const bool pick : {false, true}) {
        SP_CameraDrawingObj drawable(level.get(), level.get());
        drawable.SetPickMode(pick);
        for (const bool sideView : {true, false}) {
            SCOPED_TRACE(testing::Message() << (sideView ? "side" : "top") << (pick ? ", picking" : ""));
            if (sideView)
                UseView(side);
            else
                UseView(top);
            // With this viewport the edges lie at pixels 0 and 300 in y and at 0 and 400 in x,
            // which are the values the ends are compared with.
            context.SetViewport(0, 0, 400, 300);
            drawable.Draw(context, 0.0, false, true, false, false);
            const std::vector<Primitive> strips = Primitives(canvas);
            ASSERT_EQ(strips.size(), 1u);
            ASSERT_EQ(strips[0].vertices.size(), 3u);
            EXPECT_EQ(strips[0].width, pick ? 4.0 : 1.0);
            // The recorded vertices are in world space. Projecting them back to pixels lets the
            // ends be compared with the viewport's edges.
            const auto screen = [&](std::size_t i) {
                const auto& v = strips[0].vertices[i];
                return context.WorldToScreen3d(
                    {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
            };
            const VS_Vec3 camera = context.WorldToScreen3d({static_cast<float>(level->GetEastWest()),
                                                            static_cast<float>(level->GetNorthSouth()),
                                                            static_cast<float>(level->GetFrontBack())});
            EXPECT_NEAR(screen(1).x, camera.x, 0.05);
            EXPECT_NEAR(screen(1).y, camera.y, 0.05);
            // The V opens along the screen's vertical in the side view and along its horizontal in
            // the top view, so only that coordinate of the ends is fixed.
            if (sideView) {
                EXPECT_NEAR(screen(0).y, 0.0, 0.05);
                EXPECT_NEAR(screen(2).y, 300.0, 0.05);
            } else {
                EXPECT_NEAR(screen(0).x, 0.0, 0.05);
                EXPECT_NEAR(screen(2).x, 400.0, 0.05);
            }
        }
    }
}

TEST_F(DrawablesTest, TheFieldOfViewHandleSpansNinetyPercentOfTheField) {
    const auto halfWidth = [](double fov) { return 4000.0 * std::tan(fov * std::numbers::pi / 360.0); };
    // The handle runs from the left end at 10 degrees to the right end at 150, and 80, midway
    // between them, sits at the centre. The sign of the offset therefore tells on which side of 80
    // the field lies.
    EXPECT_NEAR(SP_CameraDrawingObj::GetFovHandleOffset(10.0), -0.9 * halfWidth(10.0), 1e-9);
    EXPECT_NEAR(SP_CameraDrawingObj::GetFovHandleOffset(150.0), 0.9 * halfWidth(150.0), 1e-9);
    EXPECT_NEAR(SP_CameraDrawingObj::GetFovHandleOffset(80.0), 0.0, 1e-9);

    const std::unique_ptr<AS_CameraLevelObj> level = CreateDefaultCameraLevel(u"C", 3);
    const SP_CameraDrawingObj drawable(level.get(), level.get());
    const double fov = level->GetFieldOfView(0.0);
    // The way back from pointer to angle uses the width of the camera's current field, while the
    // offsets above use the width of the angle passed in.
    const double reach = 0.9 * halfWidth(fov);
    const double depth = level->GetFrontBack() - 4000.0;
    const auto screenX = [&](double x) {
        return context.WorldToScreen3d({static_cast<float>(x), static_cast<float>(level->GetNorthSouth()),
                                        static_cast<float>(depth)}).x;
    };
    const double left = screenX(level->GetEastWest() - reach);
    const double right = screenX(level->GetEastWest() + reach);
    ASSERT_GT(std::abs(right - left), 1e-3);
    const double lo = std::min(left, right);
    const double hi = std::max(left, right);
    // Five pixels beyond either end the result stops at 10 or 150. The conditions put the pointer
    // beyond the right end whichever way world x runs on screen.
    EXPECT_EQ(drawable.GetFovFromPointer(context, 0.0, left < right ? lo - 5.0 : hi + 5.0), 10.0);
    EXPECT_EQ(drawable.GetFovFromPointer(context, 0.0, left < right ? hi + 5.0 : lo - 5.0), 150.0);
    EXPECT_NEAR(drawable.GetFovFromPointer(context, 0.0, (left + right) / 2.0), 80.0, 1e-3);
    // Seen edge-on the field has no width on screen: the field of view stays.
    VS_Matrix4 edgeOn;
    // A zero scale in x puts both ends of the field on the same pixel. Converting the pointer
    // would then divide by zero, so the current field of view is returned.
    edgeOn.SetScale(0.0F, 1.0F, 1.0F);
    context.SetCameraMatrix(edgeOn);
    EXPECT_EQ(drawable.GetFovFromPointer(context, 0.0, 12.0), fov);
}

TEST_F(DrawablesTest, InAPickingPassTheViewCamerasHandleIsRegisteredAsHandleZero) {
    const std::unique_ptr<AS_CameraLevelObj> level = CreateDefaultCameraLevel(u"C", 3);
    context.SetColorTransform(&picking);
    context.SetPickingMode(GR_GraphicOps::kPickElements);
    SP_CameraDrawingObj drawable(level.get(), level.get());
    drawable.SetPickMode(true);
    drawable.Draw(context, 0.0, false, true, false, true);  // not selected: no handle
    EXPECT_EQ(picking.GetPickableCount(), 0u);
    drawable.Draw(context, 0.0, true, true, false, true);
    ASSERT_EQ(picking.GetPickableCount(), 1u);
    // Colours count from 1, so the first registered pickable is looked up with index 1.
    const auto* handle = dynamic_cast<SP_PickableHandle*>(picking.LookupPickable(GR_PickingColorTransform::ColorOfIndex(1)));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetHandleId(), SP_CameraDrawingObj::kFovHandleId);
    EXPECT_EQ(picking.GetPickingColor(), CM_ColorRGBA(0, 0, 0, 255));  // restored after the handle
    context.SetColorTransform(nullptr);
}

// ---- Pegs.

class PegDrawableTest : public DrawablesTest {
protected:
    // Two key frames on a straight line, x = 0 at frame 0 and x = 90 at frame 9, on a peg of 10
    // frames. The counts and distances in the tests rest on these numbers: 10 ticks, 2 keys, and a
    // shift of 90 per repeat.
    PegDrawableTest() {
        for (const double frame : {0.0, 9.0}) {
            C3DPointInsertion insertion;
            insertion.frame = frame;
            insertion.position = C3DPoint{static_cast<float>(frame * 10.0), 0.0F, 0.0F};
            insertion.keyFrame = true;
            peg->GetMotionPath()->SetKeyAtFrame(insertion);
        }
    }
    // With loop mode 0 the value is the total number of passes, the first one included: 3 gives
    // the path itself and two repeats.
    void Loop(std::int32_t times) {
        peg->SetLoopEnabled(true);
        peg->SetLoopMode(0);
        peg->SetLoopValue(times);
    }
    std::unique_ptr<AS_PegLevelObj> peg = CreatePegLevel(u"P", 1, 10);
};

TEST_F(PegDrawableTest, CyclesFollowTheAnimationLength) {
    // A pass of 10 frames advances by 9, as its last position is the next one's first. A length of
    // 28 has 27 steps, which 3 passes cover, and 29 needs a fourth. With 0 or 1 frames there is
    // nothing to advance by, and the count is 1.
    EXPECT_EQ(SP_PegDrawingObj::GetCycleCount(1, 40), 1);
    EXPECT_EQ(SP_PegDrawingObj::GetCycleCount(0, 40), 1);
    EXPECT_EQ(SP_PegDrawingObj::GetCycleCount(10, 10), 1);
    EXPECT_EQ(SP_PegDrawingObj::GetCycleCount(10, 28), 3);
    EXPECT_EQ(SP_PegDrawingObj::GetCycleCount(10, 29), 4);

    SP_PegDrawingObj drawable(peg.get());
    drawable.Draw(context, false, false, false, 0.0, false, false);
    EXPECT_EQ(Strips(canvas, {100, 75, 40}).size(), 1u);
    EXPECT_TRUE(Strips(canvas, {0, 0, 64}).empty());
    Loop(3);
    for (const bool selected : {false, true}) {
        canvas.Clear();
        drawable.Draw(context, false, false, false, 0.0, false, selected);
        // The first pass and its repeats have different colours, and selecting the peg brightens
        // both. The tests use this to tell the passes apart.
        const Rgb first = selected ? Rgb{190, 150, 80} : Rgb{100, 75, 40};
        const Rgb later = selected ? Rgb{0, 0, 192} : Rgb{0, 0, 64};
        EXPECT_EQ(Strips(canvas, first).size(), 1u);
        const std::vector<Primitive> repeats = Strips(canvas, later);
        ASSERT_EQ(repeats.size(), 2u);
        // Each repeat moves by the path's end less its start.
        EXPECT_NEAR(repeats[1].vertices.front()[0] - repeats[0].vertices.front()[0], 90.0, 1e-3);
    }
}

TEST_F(PegDrawableTest, FrameTicksAndControlPoints) {
    SP_PegDrawingObj drawable(peg.get());
    drawable.Draw(context, false, false, true, 0.0, false, false);
    const std::vector<Primitive> ticks = Strips(canvas, {0, 0, 128});
    ASSERT_EQ(ticks.size(), 10u);
    // A tick has a fixed size in pixels, not in world units, so its ends are projected before the
    // length is measured.
    const auto a = context.WorldToScreen3d({static_cast<float>(ticks[3].vertices[0][0]), static_cast<float>(ticks[3].vertices[0][1]),
                                            static_cast<float>(ticks[3].vertices[0][2])});
    const auto b = context.WorldToScreen3d({static_cast<float>(ticks[3].vertices[1][0]), static_cast<float>(ticks[3].vertices[1][1]),
                                            static_cast<float>(ticks[3].vertices[1][2])});
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 14.0, 1e-3);  // 7 pixels each side
    // With the control points shown, frames carrying one lose their tick; key frames are red squares.
    canvas.Clear();
    drawable.Draw(context, false, false, true, 0.0, true, false);
    // The ticks at the key frames 0 and 9 give way to squares, which leaves 8 of the 10.
    EXPECT_EQ(Strips(canvas, {0, 0, 128}).size(), 8u);
    std::size_t squares = 0;
    for (const Primitive& p : Primitives(canvas))
        if (p.op == "BeginTriangleStrip" && p.color == Rgb{128, 0, 0}) ++squares;
    EXPECT_EQ(squares, 2u);
}

TEST_F(PegDrawableTest, ThePivotPathIsSampledFinerOnATurningPeg) {
    SP_PegDrawingObj drawable(peg.get());
    std::vector<double> times = drawable.GetPivotSampleTimes();
    ASSERT_GE(times.size(), 3u);
    // The step between samples is 0.1 frames and halves once the peg has a rotation.
    EXPECT_NEAR(times[1] - times[0], 0.1, 1e-12);
    // Compared exactly: the last sample must be the end frame itself, since adding up steps of 0.1
    // could fall just short of it.
    EXPECT_EQ(times.back(), 9.0);
    peg->SetRotationOffset(45.0);
    times = drawable.GetPivotSampleTimes();
    EXPECT_NEAR(times[1] - times[0], 0.05, 1e-12);
    EXPECT_EQ(times.back(), 9.0);
}

// The current peg of a scene shows its pivot path with the pivot's offsets from the motion
// path: at the pivot path's own keys (with a square marker while control points show) and at
// the motion path's key frames where the pivot path has none.
class CurrentPegDrawableTest : public SceneSelectionFixture {
protected:
    CurrentPegDrawableTest() {
        context.SetCanvas(&canvas);
        context.SetView(&camera);
    }

    RecordingCanvas canvas;
    GR_GraphicOps context;
    VL_CameraView camera;
};

TEST_F(CurrentPegDrawableTest, ThePivotsOffsetsAreDrawnFromTheMotionPath) {
    AS_PegLevelObj& peg = Peg(1);
    // Frame 6 is a key of the motion path only, while the pivot path gets its own key at 4. This
    // yields both sorts of offset line in one drawing.
    for (const double frame : {0.0, 6.0, 9.0}) {
        C3DPointInsertion insertion;
        insertion.frame = frame;
        insertion.position = C3DPoint{static_cast<float>(frame * 10.0), 0.0F, 0.0F};
        insertion.keyFrame = true;
        peg.GetMotionPath()->SetKeyAtFrame(insertion);
    }
    C3DPointInsertion pivotKey;
    pivotKey.frame = 4.0;
    pivotKey.position = C3DPoint{0.0F, 20.0F, 0.0F};
    peg.GetPivotPath()->SetKeyAtFrame(pivotKey);
    Arrange("1:0");
    // Makes the peg the current level, which the assertion below confirms; the offset lines are
    // drawn for the current peg.
    Cell().SetCurrentCell(0, 1, Column(1));
    ASSERT_EQ(Cell().GetCurrentLevel(), &peg);

    // The pivot path keeps keys at its ends besides the one set; of the motion path's key
    // frames only frame 6 lacks a pivot key.
    std::vector<double> pivotFrames;
    for (const auto& key : peg.GetPivotPath()->GetPoints()) pivotFrames.push_back(key->GetFrame());
    ASSERT_EQ(pivotFrames, (std::vector<double>{0.0, 4.0, 9.0}));
    C3DPoint at4;
    peg.GetPosition(at4, 4.0);
    C3DPoint pivotAt6;
    peg.GetPivotPosition(pivotAt6, 6.0, true);
    // The interpolated pivot offset at frame 6 must be clearly above zero, or the line expected
    // there would have no length to check.
    ASSERT_GT(pivotAt6.y, 1.0F);
    // Two-point strips in this colour are offset lines here. Frame ticks look the same, so the
    // drawings in this test leave the ticks switched off.
    const auto offsets = [&] {
        std::vector<Primitive> lines;
        for (Primitive& p : Primitives(canvas))
            if (p.op == "BeginLineStrip" && p.color == Rgb{0, 0, 128} && p.vertices.size() == 2) lines.push_back(p);
        return lines;
    };
    SP_PegDrawingObj drawable(&peg);
    for (const bool showControlPoints : {false, true}) {
        SCOPED_TRACE(showControlPoints);
        canvas.Clear();
        drawable.Draw(context, true, false, false, 0.0, showControlPoints, false);
        const std::vector<Primitive> lines = offsets();
        // Three lines for the pivot keys 0, 4 and 9 come first, then one for the motion key 6.
        // Frame 4 is therefore at index 1 and frame 6 at index 3. The markers belong to the pivot
        // keys alone, hence 3 of them.
        ASSERT_EQ(lines.size(), 4u);
        // The key at frame 4: from the motion path there, up by the key's offset.
        EXPECT_NEAR(lines[1].vertices[0][0], at4.x, 1e-4);
        EXPECT_NEAR(lines[1].vertices[1][1] - lines[1].vertices[0][1], 20.0, 1e-4);
        // The motion path's key frame 6, from its point by the pivot path's value there.
        EXPECT_EQ(lines[3].vertices[0], (std::array<double, 3>{60.0, 0.0, 0.0}));
        EXPECT_NEAR(lines[3].vertices[1][1], pivotAt6.y, 1e-4);
        std::size_t markers = 0;
        for (const Primitive& p : Primitives(canvas))
            if (p.op == "BeginTriangleStrip" && p.color == Rgb{0, 0, 128}) ++markers;
        EXPECT_EQ(markers, showControlPoints ? 3u : 0u);
    }
    // Turned a quarter, the offset turns with the peg.
    (void)peg.SetRotation(std::make_unique<CSpline>(0.0F, 0, 90.0, 9, 90.0, true));
    canvas.Clear();
    drawable.Draw(context, true, false, false, 0.0, false, false);
    const std::vector<Primitive> turned = offsets();
    ASSERT_EQ(turned.size(), 4u);
    // A quarter turn counter-clockwise carries the offset (0, 20) to (-20, 0).
    EXPECT_NEAR(turned[1].vertices[1][0] - turned[1].vertices[0][0], -20.0, 1e-3);
    EXPECT_NEAR(turned[1].vertices[1][1] - turned[1].vertices[0][1], 0.0, 1e-3);
}

TEST_F(CurrentPegDrawableTest, GhostPathsCarryTheCurrentPegsPathOntoItsVisibleChildElements) {
    AS_PegLevelObj& peg = Peg(1);
    for (const double frame : {0.0, 9.0}) {
        C3DPointInsertion insertion;
        insertion.frame = frame;
        insertion.position = C3DPoint{static_cast<float>(frame * 10.0), 0.0F, 0.0F};
        insertion.keyFrame = true;
        peg.GetMotionPath()->SetKeyAtFrame(insertion);
    }
    // A pivot at the origin adds nothing to the peg's placement, so the shifts expected below are
    // just the elements' own offsets.
    peg.SetPivotPosition(C3DPoint{});
    Drawing(2).SetOffsetY(50.0);
    Drawing(3).SetOffsetX(20.0);
    (void)Peg(4);
    (void)Drawing(5);
    // 2 and 3 are the peg's elements, 5 sits below another peg.
    Arrange("1:1 2:2 3:2 4:2 5:3");
    Cell().SetCurrentCell(0, 1, Column(1));
    ASSERT_EQ(Cell().GetCurrentLevel(), &peg);
    const Rgb ghost{160, 120, 65};
    SP_PegDrawingObj drawable(&peg);

    drawable.Draw(context, false, false, false, 3.0, false, false);
    EXPECT_TRUE(Strips(canvas, ghost).empty());  // ghosts off

    // Hiding element 3 leaves element 2 as the only visible child, so one ghost is expected until
    // it is shown again.
    Order()->SetVisibleAt(Order()->FindLevelIndex(3), false);
    canvas.Clear();
    drawable.Draw(context, false, true, false, 3.0, false, false);
    std::vector<Primitive> ghosts = Strips(canvas, ghost);
    ASSERT_EQ(ghosts.size(), 1u);
    // The path moved by where the element sits less where the peg is: 50 up.
    EXPECT_EQ(ghosts[0].vertices, Strips(canvas, {100, 75, 40}).at(0).vertices);
    EXPECT_EQ(ghosts[0].modelShift, (std::array<double, 3>{0.0, 50.0, 0.0}));
    ASSERT_FALSE(Primitives(canvas).empty());
    EXPECT_EQ(Primitives(canvas).back().modelShift, (std::array<double, 3>{}));  // the model matrix is restored
    EXPECT_EQ(context.GetModelMatrix().GetTranslation(), (VS_Vec3{}));

    Order()->SetVisibleAt(Order()->FindLevelIndex(3), true);
    canvas.Clear();
    drawable.Draw(context, false, true, false, 3.0, false, false);
    ghosts = Strips(canvas, ghost);
    ASSERT_EQ(ghosts.size(), 2u);
    EXPECT_EQ(ghosts[1].modelShift, (std::array<double, 3>{20.0, 0.0, 0.0}));

    // In a picking pass each ghost registers the element it passes through.
    GR_PickingColorTransform picking;
    context.SetColorTransform(&picking);
    context.SetPickingMode(GR_GraphicOps::kPickElements);
    drawable.SetPickMode(true);
    drawable.Draw(context, false, true, false, 3.0, false, false);
    std::vector<AS_DopeSheetLevelObj*> elements;
    // Index 0 is skipped because pickable colours start at 1, so the last index equals the count.
    for (std::size_t i = 1; i <= picking.GetPickableCount(); ++i) {
        const auto* pickable = dynamic_cast<SP_PickableGhostSpline*>(
            picking.LookupPickable(GR_PickingColorTransform::ColorOfIndex(i)));
        // Other kinds of pickable can be registered in the same pass; they are passed over here.
        if (pickable == nullptr) continue;
        EXPECT_EQ(pickable->GetLevel(), &peg);
        elements.push_back(pickable->GetElement());
    }
    EXPECT_EQ(elements, (std::vector<AS_DopeSheetLevelObj*>{Order()->GetLevelAt(1), Order()->GetLevelAt(2)}));
    // The transform is local to this test and is destroyed before the fixture's context, so it has
    // to be detached.
    context.SetColorTransform(nullptr);
}

TEST_F(CurrentPegDrawableTest, TheCurrentPegsChosenFrameMarkAndPathPointAreBright) {
    AS_PegLevelObj& peg = Peg(1);
    for (const double frame : {0.0, 9.0}) {
        C3DPointInsertion insertion;
        insertion.frame = frame;
        insertion.position = C3DPoint{static_cast<float>(frame * 10.0), 0.0F, 0.0F};
        insertion.keyFrame = true;
        peg.GetMotionPath()->SetKeyAtFrame(insertion);
    }
    Arrange("1:1");
    Cell().SetCurrentCell(0, 1, Column(1));
    SP_PegDrawingObj drawable(&peg);
    // Counts two-point strips of a colour, leaving out longer strips such as the path itself.
    const auto ticks = [&](const Rgb& color) {
        std::size_t count = 0;
        for (const Primitive& p : Strips(canvas, color)) count += p.vertices.size() == 2 ? 1 : 0;
        return count;
    };
    const auto squares = [&](const Rgb& color) {
        std::size_t count = 0;
        for (const Primitive& p : Primitives(canvas)) count += p.op == "BeginTriangleStrip" && p.color == color ? 1 : 0;
        return count;
    };
    drawable.Draw(context, false, false, true, 0.0, true, false);
    // The position marker is red too.
    const std::size_t redLines = ticks({255, 0, 0});
    const std::size_t redFills = squares({255, 0, 0});
    EXPECT_EQ(ticks({0, 0, 128}), 8u);
    EXPECT_EQ(squares({128, 0, 0}), 2u);

    // A frame mark picked in the canvas.
    (void)Cell().PickPathPoint(peg, 4);
    canvas.Clear();
    drawable.Draw(context, false, false, true, 0.0, true, false);
    // The picked mark at frame 4 changes from the dim colour to red, so one of the 8 dim ticks is
    // gone and one red tick is added.
    EXPECT_EQ(ticks({0, 0, 128}), 7u);
    EXPECT_EQ(ticks({255, 0, 0}), redLines + 1);

    // A selected key-frame point.
    const std::int32_t last = peg.GetMotionPath()->GetPoints().back()->GetIndex();
    (void)Cell().SelectPathPoint(peg, last);
    canvas.Clear();
    drawable.Draw(context, false, false, true, 0.0, true, false);
    // Selecting a key point replaces the picked frame mark: one square turns red, one of the two
    // dim squares remains, and the mark at frame 4 is dim again, which brings the ticks back to 8.
    EXPECT_EQ(squares({255, 0, 0}), redFills + 1);
    EXPECT_EQ(squares({128, 0, 0}), 1u);
    EXPECT_EQ(ticks({0, 0, 128}), 8u);
}

// ---- Picking.

TEST_F(DrawablesTest, BeginPickRegistersAndEndPickRestoresTheColour) {
    context.SetColorTransform(&picking);
    context.SetPickingMode(GR_GraphicOps::kPickElements);
    const CM_ColorRGBA before(9, 0, 0, 255);
    // A colour unlike any index used here, so that the restored value can be told from a leftover
    // picking colour.
    picking.SetCurrentColor(before);
    SP_DrawingObj drawable;
    drawable.SetPickMode(true);
    EXPECT_EQ(drawable.BeginPick(context, std::make_unique<SP_PickableHandle>(0)), &canvas);
    EXPECT_EQ(picking.GetPickableCount(), 1u);
    EXPECT_EQ(picking.GetPickingColor(), CM_ColorRGBA(1, 0, 0, 255));
    // Starting a pick sends the picking colour to the canvas but draws nothing itself.
    EXPECT_EQ(Primitives(canvas).size(), 0u);
    ASSERT_FALSE(canvas.GetCalls().empty());
    EXPECT_EQ(canvas.GetCalls().back().args, (std::vector<double>{1, 0, 0, 255}));
    drawable.EndPick(context);
    EXPECT_EQ(picking.GetPickingColor(), before);
    (void)drawable.BeginPick(context, std::make_unique<SP_PickableHandle>(1));
    // The index goes on from the first pick: EndPick restores the colour but does not free the
    // entry, so the second handle gets 2.
    EXPECT_EQ(picking.GetPickingColor(), CM_ColorRGBA(2, 0, 0, 255));
    drawable.EndPick(context);
    context.SetColorTransform(nullptr);
}

}  // namespace
