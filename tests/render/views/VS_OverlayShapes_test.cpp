/*
 * Checks the overlay shapes drawn over a scene (circles, rectangles, handles, lines and the origin
 * cross) and the helpers that convert pixel sizes and boxes between spaces. Shapes are drawn on a
 * recording canvas, and primitives() turns its flat call log into a list of primitives with their
 * vertices. The canvas subclass also notes the colour current at each start, which shows the order
 * of fill and outline. Tests that depend on pixels use Scene, whose projection fixes how many
 * pixels a world unit covers. They map drawn vertices back to the screen and check sizes there.
 */
#include "render/views/VS_OverlayShapes.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"

#include "geometry/GR_BoundingBox.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr CM_ColorRGBA kRed{255, 0, 0, 255};
constexpr CM_ColorRGBA kBlue{0, 0, 255, 255};

// One primitive as the recording canvas saw it: its kind and vertices.
struct RecordedPrimitive {
    std::string kind;
    std::vector<VS_Vec3> vertices;
    std::vector<CM_ColorRGBA> colors;  // added while it was open
};

// Walks the log once: a Begin call opens a new entry, vertices and colours go to the last entry
// while it is open, and EndPrimitive closes it.
std::vector<RecordedPrimitive> primitives(const RecordingCanvas& canvas) {
    std::vector<RecordedPrimitive> out;
    bool open = false;
    for (const auto& call : canvas.GetCalls()) {
        // rfind with position 0 tests for the prefix alone. Groups and frames also start with
        // "Begin" but hold no vertices of their own, so they must not open an entry.
        if (call.op.rfind("Begin", 0) == 0 && call.op != "BeginGroup" && call.op != "BeginFrame") {
            RecordedPrimitive next;
            next.kind = call.op;
            out.push_back(std::move(next));
            open = true;
        } else if (call.op == "EndPrimitive") {
            open = false;
        } else if (open && call.op == "AddVertex") {
            out.back().vertices.push_back(
                {static_cast<float>(call.args[0]), static_cast<float>(call.args[1]), static_cast<float>(call.args[2])});
        } else if (open && call.op == "AddColor") {
            out.back().colors.push_back(CM_ColorRGBA(static_cast<std::uint8_t>(call.args[0]),
                                                     static_cast<std::uint8_t>(call.args[1]),
                                                     static_cast<std::uint8_t>(call.args[2]),
                                                     static_cast<std::uint8_t>(call.args[3])));
        }
    }
    return out;
}

// The colour current when each primitive began, read from the canvas.
class ColorWatchingCanvas : public RecordingCanvas {
public:
    void BeginPrimitive(std::int32_t type) override {
        VS_Canvas::BeginPrimitive(type);
        // Read after the base call, at the moment the primitive starts, so later colour changes do
        // not alter the entry.
        colorsAtBegin.push_back(GetCurrentColor());
        // Gives primitives() a Begin entry for triangle lists, under the kind the octagon test
        // expects.
        if (type == kTriangles) Log("BeginTriangles");
    }
    std::vector<CM_ColorRGBA> colorsAtBegin;
};

// A rendering context on a 200 x 100 viewport whose world units are pixels, y up, with the
// canvas bound, at the given zoom around the origin.
struct Scene {
    // Declared before ops, which keeps a pointer to it, so the canvas is destroyed last.
    ColorWatchingCanvas canvas;
    GR_GraphicOps ops;

    explicit Scene(float zoom = 1.0f) {
        ops.SetViewport(0, 0, 200, 100);
        VS_Matrix4 projection;
        // Device space is 2 wide over 200 pixels and 2 high over 100. At zoom 1 a world unit
        // becomes 0.01 in x and 0.02 in y, one pixel each way.
        projection.SetScale(zoom * 2.0f / 200.0f, zoom * 2.0f / 100.0f, 1.0f);
        ops.SetProjectionMatrix(projection);
        ops.SetCanvas(&canvas);
        // Binding may log calls of its own; each test starts from an empty log.
        canvas.Clear();
    }

    // The screen position of a vertex drawn under the model matrix now in force.
    VS_Vec3 OnScreen(const VS_Vec3& v) const {
        return ops.WorldToScreen3d(ops.GetModelMatrix().TransformPoint(v));
    }
};

bool near(const VS_Vec3& a, const VS_Vec3& b, float tolerance = 1e-3f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

}  // namespace

TEST(VS_OverlayShapes, CirclesDiscsAndRingsUseTheirPointCounts) {
    struct Case {
        const char* shape;
        std::int32_t level;
        std::size_t vertices;
    };
    // A full turn has 4 * 2^level segments. Circles hold the level between 2 and 8, giving 16 + 1
    // to 1024 + 1 points. Discs and rings accept level 0: a disc has the centre, 4 points and the
    // closing one, 6 in all, and a ring has 5 pairs. A disc at -1 is left with the centre and the
    // closing point.
    const Case cases[] = {
        {"circle", -3, 17},   {"circle", 0, 17},  {"circle", 1, 17},   {"circle", 2, 17},   {"circle", 3, 33},
        {"circle", 8, 1025},  {"circle", 12, 1025}, {"disc", 0, 6},    {"disc", 3, 34},     {"disc", -1, 2},
        {"ring", 0, 10},      {"ring", 3, 66},
    };
    const VS_Vec3 center{1, 2, 3};
    const VS_Vec3 zAxis{0, 0, 1};
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        const std::string shape = c.shape;
        if (shape == "circle") VS_DrawCircle(canvas, center, zAxis, 2.0f, c.level);
        if (shape == "disc") VS_DrawDisc(canvas, center, zAxis, 2.0f, c.level);
        if (shape == "ring") VS_DrawCircleHandle(canvas, center, zAxis, 2.0f, c.level, 1.0f);
        const auto drawn = primitives(canvas);
        ASSERT_EQ(drawn.size(), 1U) << shape << c.level;
        const auto& v = drawn[0].vertices;
        EXPECT_EQ(v.size(), c.vertices) << shape << c.level;
        // Every shape closes at angle 0: on +x of the centre for the z axis.
        if (shape == "circle") {
            EXPECT_TRUE(near(v.front(), VS_Vec3{3, 2, 3})) << c.level;
            // Exact equality, not nearness: the closing point must leave no gap.
            EXPECT_EQ(v.front(), v.back());
            for (const VS_Vec3& p : v) EXPECT_NEAR(p.Minus(center).Length(), 2.0f, 1e-5f);
        } else if (shape == "disc") {
            EXPECT_EQ(drawn[0].kind, "BeginTriangleFan");
            EXPECT_EQ(v.front(), center);
            EXPECT_TRUE(near(v.back(), VS_Vec3{3, 2, 3}));
        } else {
            EXPECT_EQ(drawn[0].kind, "BeginTriangleStrip");
            // The width of 1 is centred on the radius of 2, so the edges lie at 2.5 and 1.5 from
            // the centre at x = 1.
            EXPECT_TRUE(near(v[v.size() - 2], VS_Vec3{3.5f, 2, 3}));  // outer, then inner
            EXPECT_TRUE(near(v.back(), VS_Vec3{2.5f, 2, 3}));
        }
    }

    // Exponent 0: a square from angle 0, a quarter turn at a time, towards +y.
    RecordingCanvas canvas;
    VS_DrawDisc(canvas, VS_Vec3{}, zAxis, 1.0f, 0);
    const auto square = primitives(canvas)[0].vertices;
    const VS_Vec3 expected[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    for (std::size_t i = 0; i < square.size(); ++i) EXPECT_TRUE(near(square[i], expected[i])) << i;

    // The x axis: the circle in the y-z plane.
    RecordingCanvas side;
    VS_DrawCircle(side, VS_Vec3{}, VS_Vec3{1, 0, 0}, 1.0f, 2);
    const auto sideCircle = primitives(side);
    // Exactly 0, so the circle is not tilted by rounding.
    for (const VS_Vec3& p : sideCircle[0].vertices) EXPECT_EQ(p.x, 0.0f);
}

TEST(VS_OverlayShapes, OutlinedDiscFillsThenOutlinesInItsColours) {
    ColorWatchingCanvas canvas;
    VS_DrawOutlinedDisc(canvas, VS_Vec3{}, VS_Vec3{0, 0, 1}, 4.0f, 1, kRed, kBlue);
    const auto drawn = primitives(canvas);
    ASSERT_EQ(drawn.size(), 2U);
    EXPECT_EQ(drawn[0].kind, "BeginTriangleFan");
    EXPECT_EQ(drawn[1].kind, "BeginLineStrip");
    // Level 1 gives 8 segments here, so the outline matches the disc and is not raised to the 16
    // segments VS_DrawCircle starts from.
    EXPECT_EQ(drawn[1].vertices.size(), 9U);
    EXPECT_EQ(canvas.colorsAtBegin, (std::vector<CM_ColorRGBA>{kRed, kBlue}));
}

TEST(VS_OverlayShapes, RectFrameIsATenVertexStripOrTheFilledOuterRectangle) {
    RecordingCanvas frame;
    VS_DrawRectFrame(frame, VS_Vec3{10, 20, 5}, 8.0f, 6.0f, 2.0f);
    const auto strip = primitives(frame)[0].vertices;
    ASSERT_EQ(strip.size(), 10U);
    // Inner half sizes are (8 - 2) / 2 = 3 and (6 - 2) / 2 = 2, outer ones 5 and 4, around (10,
    // 20). Even entries are inner corners and odd ones outer.
    EXPECT_EQ(strip[0], (VS_Vec3{7, 18, 5}));  // inner lower left
    EXPECT_EQ(strip[1], (VS_Vec3{5, 16, 5}));  // outer lower left
    EXPECT_EQ(strip[5], (VS_Vec3{15, 24, 5}));  // outer upper right
    // The first pair is repeated to close the frame.
    EXPECT_EQ(strip[8], strip[0]);
    EXPECT_EQ(strip[9], strip[1]);

    // Thicker than the width: the outer rectangle, (w + t) x (h + t), filled.
    RecordingCanvas thick;
    VS_DrawRectFrame(thick, VS_Vec3{0, 0, 1}, 2.0f, 6.0f, 4.0f);
    const auto filled = primitives(thick);
    ASSERT_EQ(filled.size(), 1U);
    EXPECT_EQ(filled[0].kind, "BeginTriangleStrip");
    // Width 2 + 4 and height 6 + 4 give half sizes 3 and 5. The corners run left, right, left,
    // right, the order a strip needs to cover the rectangle with two triangles.
    EXPECT_EQ(filled[0].vertices, (std::vector<VS_Vec3>{{-3, -5, 1}, {3, -5, 1}, {-3, 5, 1}, {3, 5, 1}}));

    RecordingCanvas plain;
    VS_DrawFilledRect(plain, VS_Vec3{1, 1, 2}, 4.0f, 2.0f);
    EXPECT_EQ(primitives(plain)[0].vertices, (std::vector<VS_Vec3>{{-1, 0, 2}, {3, 0, 2}, {-1, 2, 2}, {3, 2, 2}}));
}

TEST(VS_OverlayShapes, RectSetsTheLineWidthOnlyWithItsFill) {
    Scene scene;
    // The flag before each colour switches that part on: first the fill in red, then the outline
    // in blue. The last argument is the line width.
    VS_DrawRect(scene.ops, scene.canvas, UT_DoubleRect(0, 0, 4, 2), false, kRed, true, kBlue, 3);
    EXPECT_EQ(scene.canvas.Count("SetLineWidth"), 0U);
    auto drawn = primitives(scene.canvas);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].kind, "BeginLineStrip");
    // Four corners and the first one again.
    EXPECT_EQ(drawn[0].vertices.size(), 5U);
    EXPECT_EQ(scene.canvas.colorsAtBegin.back(), kBlue);

    scene.canvas.Clear();
    VS_DrawRect(scene.ops, scene.canvas, UT_DoubleRect(0, 0, 4, 2), true, kRed, false, kBlue, 3);
    ASSERT_EQ(scene.canvas.Count("SetLineWidth"), 1U);
    drawn = primitives(scene.canvas);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].kind, "BeginTriangleFan");
    EXPECT_EQ(drawn[0].vertices, (std::vector<VS_Vec3>{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}));
    // Clear empties the call log but not colorsAtBegin, which still holds the blue entry; hence
    // back().
    EXPECT_EQ(scene.canvas.colorsAtBegin.back(), kRed);
}

TEST(VS_OverlayShapes, HandlesKeepTheirPixelSizeAtEveryZoomAndRestoreTheModelMatrix) {
    for (const float zoom : {0.25f, 1.0f, 8.0f}) {
        Scene scene(zoom);
        VS_Matrix4 model;
        model.SetTranslation(3, 2, 0);
        scene.ops.SetModelMatrix(model);
        // Drops the matrix call made by the setup, so the first one logged belongs to the handle.
        scene.canvas.Clear();
        VS_DrawRotatedHandle(scene.ops, VS_Vec3{1, 1, 0}, 0.0, kBlue, kRed, 7);
        // The vertices went through the model matrix in force while they were drawn.
        VS_Matrix4 drawnUnder;
        // drawnUnder equals the default matrix until the first copy, which keeps later matrices,
        // such as the restored one, from replacing it.
        for (const auto& call : scene.canvas.GetCalls())
            if (call.op == "SetModelViewMatrix" && drawnUnder == VS_Matrix4{})
                std::copy(call.args.begin(), call.args.end(), drawnUnder.Data());
        const auto fan = primitives(scene.canvas)[0].vertices;
        ASSERT_EQ(fan.size(), 4U);
        // The handle is at (1, 1) in model space and the model moves it by (3, 2), so its centre
        // is at (4, 3) in the world.
        const VS_Vec3 center = scene.ops.WorldToScreen3d(VS_Vec3{4, 3, 0});
        const VS_Vec3 lowerLeft = scene.ops.WorldToScreen3d(drawnUnder.TransformPoint(fan[0]));
        const VS_Vec3 upperRight = scene.ops.WorldToScreen3d(drawnUnder.TransformPoint(fan[2]));
        // Entries 0 and 2 of the fan are opposite corners, so their difference is the full size: 7
        // pixels whatever the zoom.
        EXPECT_NEAR(upperRight.x - lowerLeft.x, 7.0f, 1e-3f) << zoom;
        EXPECT_NEAR(upperRight.y - lowerLeft.y, 7.0f, 1e-3f) << zoom;
        EXPECT_NEAR((upperRight.x + lowerLeft.x) / 2, center.x, 1e-3f) << zoom;
        EXPECT_NEAR((upperRight.y + lowerLeft.y) / 2, center.y, 1e-3f) << zoom;
        EXPECT_EQ(scene.ops.GetModelMatrix(), model);
        VS_Matrix4 canvasModelView;
        scene.canvas.GetModelViewMatrix(canvasModelView);
        // The canvas must be restored along with the context, or later drawing would use the
        // handle's matrix. With no camera matrix set, its model-view equals the model matrix.
        EXPECT_EQ(canvasModelView, model);
    }
}

TEST(VS_OverlayShapes, SquareHandleIsAnOctagonOnTheHandleCircle) {
    Scene scene(2.0f);
    VS_DrawSquareHandle(scene.ops, VS_Vec3{5, -5, 0}, kBlue, kRed, 8);
    const auto drawn = primitives(scene.canvas);
    ASSERT_EQ(drawn.size(), 2U);
    EXPECT_EQ(drawn[0].kind, "BeginTriangles");
    // An octagon split from one corner needs 8 - 2 = 6 triangles of 3 vertices.
    EXPECT_EQ(drawn[0].vertices.size(), 18U);  // six triangles from vertex 0
    ASSERT_EQ(drawn[1].kind, "BeginLineStrip");
    ASSERT_EQ(drawn[1].vertices.size(), 9U);
    EXPECT_EQ(drawn[1].vertices.front(), drawn[1].vertices.back());
    // The fill comes first so that the outline stays on top. The outline colour is the earlier
    // argument, the fill colour the later one.
    EXPECT_EQ(scene.canvas.colorsAtBegin, (std::vector<CM_ColorRGBA>{kRed, kBlue}));
    // The vertices are screen pixels (the model matrix was the screen-to-world matrix).
    const VS_Vec3 s = scene.ops.WorldToScreen3d(VS_Vec3{5, -5, 0});
    for (std::size_t i = 0; i < 8; ++i) {
        const VS_Vec3 p = drawn[1].vertices[i];
        EXPECT_NEAR(std::hypot(p.x - s.x, p.y - s.y), 4.0, 1e-4) << i;
    }
    // The size of 8 is a diameter. Vertex 0 lies at angle 0 and, at 45 degrees a step, vertex 2 at
    // a quarter turn.
    EXPECT_NEAR(drawn[1].vertices[0].x - s.x, 4.0f, 1e-4f);
    EXPECT_NEAR(drawn[1].vertices[2].y - s.y, 4.0f, 1e-4f);
}

TEST(VS_OverlayShapes, PickingModeDrawsHandlesInTheDrawColourOfColourZero) {
    const CM_ColorRGBA picking{7, 0, 0, 255};
    for (const std::int32_t mode : {GR_GraphicOps::kPickNone, GR_GraphicOps::kPickElements, GR_GraphicOps::kPickParts}) {
        Scene scene;
        GR_PickingColorTransform transform;
        transform.SetCurrentColor(picking);
        scene.ops.SetColorTransform(&transform);
        scene.ops.SetPickingMode(mode);
        VS_DrawSquareHandle(scene.ops, VS_Vec3{}, kBlue, kRed, 6);
        VS_DrawRotatedHandle(scene.ops, VS_Vec3{}, 30.0, kBlue, kRed, 6);
        // Handles change colour in part picking alone; in element picking they keep their own. The
        // four entries are fill and outline of the two handles.
        const bool replaced = mode == GR_GraphicOps::kPickParts;
        const std::vector<CM_ColorRGBA> expected =
            replaced ? std::vector<CM_ColorRGBA>(4, picking) : std::vector<CM_ColorRGBA>{kRed, kBlue, kRed, kBlue};
        EXPECT_EQ(scene.canvas.colorsAtBegin, expected) << mode;
        // transform is declared after scene and destroyed before it, so the context must let go of
        // it here.
        scene.ops.SetColorTransform(nullptr);
    }
}

TEST(VS_OverlayShapes, LinesAndTheOriginCrossUseTheTransformedColour) {
    Scene scene;
    GR_PickingColorTransform transform;
    transform.SetCurrentColor(CM_ColorRGBA(9, 0, 0, 255));
    scene.ops.SetColorTransform(&transform);
    scene.ops.SetPickingMode(GR_GraphicOps::kPickElements);
    VS_DrawLine(scene.ops, scene.canvas, VS_Vec3{1, 2, 0}, VS_Vec3{3, 4, 0}, kRed);
    // Unlike the handles, a line takes the picking colour in element picking too.
    EXPECT_EQ(scene.canvas.colorsAtBegin.back(), CM_ColorRGBA(9, 0, 0, 255));
    // With picking off and the transform removed, the cross below is drawn in the blue it is
    // given.
    scene.ops.SetPickingMode(GR_GraphicOps::kPickNone);
    scene.ops.SetColorTransform(nullptr);

    scene.canvas.Clear();
    // The line above left its colour here, and clearing the canvas log does not remove it.
    scene.canvas.colorsAtBegin.clear();
    VS_Matrix4 pan;
    pan.SetTranslation(10, -5, 0);
    // Moves the origin off the viewport centre, to x = 100 + 10 = 110 on screen, so the cross must
    // follow the camera.
    scene.ops.SetCameraMatrix(pan);
    VS_DrawOriginCross(scene.ops, kBlue);
    const auto drawn = primitives(scene.canvas);
    ASSERT_EQ(drawn.size(), 2U);
    // Across the whole viewport through the origin's screen position.
    const VS_Vec3 origin = scene.ops.WorldToScreen3d(VS_Vec3{});
    // The cross has its vertices in world space, so they convert without a model matrix, unlike
    // those of the handles.
    EXPECT_TRUE(near(scene.ops.WorldToScreen3d(drawn[0].vertices[0]), VS_Vec3{0, origin.y, 0}));
    EXPECT_TRUE(near(scene.ops.WorldToScreen3d(drawn[0].vertices[1]), VS_Vec3{200, origin.y, 0}));
    EXPECT_TRUE(near(scene.ops.WorldToScreen3d(drawn[1].vertices[0]), VS_Vec3{origin.x, 0, 0}));
    EXPECT_TRUE(near(scene.ops.WorldToScreen3d(drawn[1].vertices[1]), VS_Vec3{origin.x, 100, 0}));
    EXPECT_EQ(scene.canvas.colorsAtBegin, (std::vector<CM_ColorRGBA>{kBlue, kBlue}));
}

TEST(VS_OverlayShapes, PixelLengthsAndOffsetsInTheWorld) {
    Scene scene(4.0f);  // 4 pixels a world unit
    // The length is spread equally over x and y and each share is cut to whole pixels, so short
    // lengths can vanish.
    EXPECT_EQ(VS_PixelsToWorldLength(scene.ops, 1.0), 0.0);  // 1 / sqrt 2 truncates to 0
    // 10 pixels: an offset of 7 pixels in x and y.
    EXPECT_NEAR(VS_PixelsToWorldLength(scene.ops, 10.0), std::hypot(7.0, 7.0) / 4.0, 1e-5);
    // At 4 pixels a unit, 8 and 4 pixels become 2 and 1 units.
    const VS_Vec3 offset = VS_ScreenOffsetToWorld(scene.ops, VS_Vec3{3, 3, 0}, 8, 4);
    EXPECT_TRUE(near(offset, VS_Vec3{2, -1, 0}));  // screen y runs down
}

TEST(VS_OverlayShapes, ScreenSquareToModelRectFollowsTheModelAxes) {
    Scene scene(2.0f);  // 2 pixels a world unit
    VS_Matrix4 modelToWorld;
    modelToWorld.SetScale(0.5f, 0.25f, 1.0f);  // a model unit is 1 x 0.5 pixels
    VS_Matrix4 worldToModel;
    ASSERT_TRUE(worldToModel.Invert(modelToWorld));
    UT_DoubleRect rect;
    // The point and the resulting rectangle are in model space, while the 3 is in pixels and is
    // the distance from the centre to a side.
    VS_ScreenSquareToModelRect(modelToWorld, worldToModel, scene.ops, VS_Vec3{10, 20, 0}, 3.0, rect);
    // 3 pixels each side: 3 model units along x, 6 along y (the y axis points down on screen).
    EXPECT_NEAR(rect.x0, 7.0, 1e-3);
    EXPECT_NEAR(rect.x1, 13.0, 1e-3);
    // y0 is the larger value here: the corners follow the screen's direction and are not sorted,
    // so code using the rectangle cannot assume y0 < y1.
    EXPECT_NEAR(rect.y0, 26.0, 1e-3);
    EXPECT_NEAR(rect.y1, 14.0, 1e-3);
}

TEST(VS_OverlayShapes, TransformBoxBoundsTakesTheCornersThroughTheMatrix) {
    VS_Matrix4 rotate;
    rotate.SetRotationZ(static_cast<float>(M_PI / 2));
    rotate.Translate3(0, 0, 2);
    // Starts larger than the answer, so the test fails if the new bounds are merged into the old
    // ones instead of replacing them.
    GR_BoundingBox result(-100, -100, 100, 100);
    float depth = 0.0f;
    VS_TransformBoxBounds(result, GR_BoundingBox(1, 2, 3, 5), rotate, &depth, 1.0f);
    // This rotation takes (x, y) to (y, -x): y from 2 to 5 becomes the x range, and x from 1 to 3
    // becomes -3 to -1 in y.
    EXPECT_NEAR(result.GetXMin(), 2.0, 1e-5);
    EXPECT_NEAR(result.GetXMax(), 5.0, 1e-5);
    EXPECT_NEAR(result.GetYMin(), -3.0, 1e-5);
    EXPECT_NEAR(result.GetYMax(), -1.0, 1e-5);
    // The depth passed in, 1, goes through the same matrix and gains its shift of 2.
    EXPECT_FLOAT_EQ(depth, 3.0f);
    // The depth arguments may be left out, and the identity must return the box exactly.
    VS_TransformBoxBounds(result, GR_BoundingBox(1, 2, 3, 5), VS_Matrix4::MakeIdentity());
    EXPECT_EQ(result, GR_BoundingBox(1, 2, 3, 5));
}
