/*
 * Checks the zoom, pan, state and matrix rules of the drawing, side, top and camera views, and the
 * adapters that forward a draw call to a wrapped object. A view keeps a current and a second state
 * record; zoom calls change a step count in the current one, and reading the zoom factor clamps
 * that count and turns it into a scale. The matrix tests compare the projection, view and
 * model-view matrices with matrices or points worked out by hand. The last view test binds views
 * to a graphics context, because zooming to a rectangle or pointer starts from screen pixels.
 */
#include "render/views/VL_Views.h"

#include "drawing/render/GR_GraphicOps.h"
#include "render/views/CCanvasObjAdapter.h"
#include "scene/AS_CameraLevelObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kTolerance = 1e-4;

void ExpectMatrixNear(const VS_Matrix4& a, const VS_Matrix4& b) {
    // A mismatch does not stop the loop, so one run reports each wrong element by its index.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.Data()[i], b.Data()[i], kTolerance) << "element " << i;
}

VS_Matrix4 Scaled(double sx, double sy) {
    VS_Matrix4 m;
    m.SetScale(static_cast<float>(sx), static_cast<float>(sy), 1.0f);
    return m;
}

}  // namespace

TEST(VL_View, ZoomStepsClampAtTheNextUpdate) {
    VL_DrawingView view;
    for (int i = 0; i < 20; ++i) view.ZoomIn();
    EXPECT_EQ(view.GetState().zoomStep, 20);
    // Reading the factor is what clamps: the count runs freely to 20, then the getter cuts the
    // stored step to 17 as well as the result.
    EXPECT_NEAR(view.GetZoomFactor(), 0.94 * std::pow(4.0 / 3.0, 17), 1e-9);
    EXPECT_EQ(view.GetState().zoomStep, 17);
    for (int i = 0; i < 30; ++i) view.ZoomOut();
    // Counting resumes from the clamped 17, so 30 steps out reach -13, which is cut to -7; 0.75 is
    // the inverse of one 4/3 step.
    EXPECT_NEAR(view.GetZoomFactor(), 0.94 * std::pow(0.75, 7), 1e-9);
    EXPECT_EQ(view.GetState().zoomStep, -7);
    // The other views keep the default range and base factor.
    VL_CameraView camera;
    for (int i = 0; i < 20; ++i) camera.ZoomIn();
    EXPECT_NEAR(camera.GetZoomFactor(), 0.99 * std::pow(4.0 / 3.0, 14), 1e-9);
    EXPECT_DOUBLE_EQ(VL_CameraView(1.0).GetZoomFactor(), 1.0);
}

TEST(VL_View, ZoomByCountsWholeSteps) {
    struct Case {
        double factor;
        int startStep;
        int expectedStep;
    };
    // A step is a factor of 4/3 and a part step is dropped: 1.5 lies between 4/3 and 16/9 and
    // gives one step, 2.0 lies between 16/9 and 64/27 and gives two, 1.3 gives none. Exactly 1
    // sets the count back to 0, while zero, negative and infinite factors leave it alone.
    const Case cases[] = {{1.0, 3, 0}, {1.5, 0, 1}, {1.3, 2, 2}, {1.0 / 1.5, 0, -1}, {2.0, 0, 2}, {0.0, 4, 4},
                          {-2.0, 4, 4}, {INFINITY, 4, 4}};
    for (const Case& c : cases) {
        VL_TopView view;
        view.GetState().zoomStep = c.startStep;
        view.ZoomBy(c.factor);
        EXPECT_EQ(view.GetState().zoomStep, c.expectedStep) << "factor " << c.factor;
        if (c.factor > 0 && std::isfinite(c.factor)) {
            // An accepted factor leaves no update pending, even when it adds no step.
            EXPECT_FALSE(view.IsDirty());
        }
    }
}

TEST(VL_View, ResetsAndSwapState) {
    VL_SideView view;
    view.SetPan(3, 4);
    view.ZoomIn();
    view.GetState().resetAngle = 12;
    // ResetZoom restores the step and the angle of 30 but keeps the pan; Reset below clears the
    // pan too.
    view.ResetZoom();
    EXPECT_EQ(view.GetState().zoomStep, 0);
    EXPECT_EQ(view.GetState().resetAngle, 30.0);
    EXPECT_EQ(view.GetState().panX, 3.0);
    view.Reset();
    EXPECT_EQ(view.GetState().panX, 0.0);
    view.Pan(1, 2);
    view.ZoomIn();
    // The record swapped in has no pan and no zoom, and the second swap brings back the pan of (1,
    // 2) with its one step.
    view.SwapState();
    EXPECT_EQ(view.GetState().panX, 0.0);
    EXPECT_EQ(view.GetState().zoomStep, 0);
    view.SwapState();
    EXPECT_EQ(view.GetState().panY, 2.0);
    EXPECT_EQ(view.GetState().zoomStep, 1);
    EXPECT_TRUE(view.IsDirty());
}

TEST(VL_View, DrawingViewSetsOnlyTheCurrentRecordAndCopiesBoth) {
    VL_DrawingView view;
    // The second record keeps the default base factor and limit; 0.94 and 17 apply to the current
    // record.
    EXPECT_EQ(view.GetSecondState().baseFactor, 0.99);
    EXPECT_EQ(view.GetSecondState().maxZoomStep, 14);
    view.SetFieldSize(5000);
    view.SetPan(0.25, 0);
    const VL_DrawingView copy(view);
    EXPECT_EQ(copy.GetFieldSize(), 5000);
    EXPECT_EQ(copy.GetState().panX, 0.25);
    EXPECT_EQ(copy.GetState().maxZoomStep, 17);
}

TEST(VL_View, ViewMatrixAspectAndRotation) {
    VL_DrawingView view;
    view.SetAspectRatio(2.0);
    view.SetReferenceAspect(4.0 / 3.0);
    view.UpdateZoom();
    VS_Matrix4 m;
    view.GetViewMatrix(m);
    // y doubled for the aspect, then both shrunk by 2/3 to keep the 4:3 frame in view
    ExpectMatrixNear(m, Scaled(0.94 * 2.0 / 3.0, 0.94 * 2.0 * 2.0 / 3.0));
    // below the reference only the aspect applies
    view.SetAspectRatio(1.0);
    view.GetViewMatrix(m);
    ExpectMatrixNear(m, Scaled(0.94, 0.94));

    // 390 and 30 differ by one full turn and must give the same matrix.
    view.SetRotation(390);
    VS_Matrix4 wrapped;
    view.GetViewMatrix(wrapped);
    view.SetRotation(30);
    VS_Matrix4 plain;
    view.GetViewMatrix(plain);
    ExpectMatrixNear(wrapped, plain);
    // counter-clockwise: the x axis turns towards y
    double x = 0, y = 0;
    plain.TransformPoint2D(1, 0, x, y);
    EXPECT_NEAR(x, 0.94 * std::cos(std::numbers::pi / 6), kTolerance);
    EXPECT_NEAR(y, 0.94 * std::sin(std::numbers::pi / 6), kTolerance);

    // pan comes first, before the zoom
    view.SetRotation(0);
    view.SetPan(0.5, 0);
    view.GetViewMatrix(m);
    m.TransformPoint2D(0, 0, x, y);
    // Panned by 0.5 and then scaled by 0.94; the opposite order would leave the point at 0.5.
    EXPECT_NEAR(x, 0.47, kTolerance);
}

TEST(VL_View, DrawingProjectionMapsTheFieldToTheDeviceSquare) {
    VL_DrawingView view;
    view.SetFieldSize(5000);
    view.SetDrawingOffset(100, 0);
    VS_Matrix4 projection;
    view.GetProjectionMatrix(projection, 0);
    double x = 0, y = 0;
    // The offset puts the field's centre at x = 100, so 2600 is 2500 away from it, half of the
    // field of 5000. That is the device edge at 1, times the base factor of 0.94.
    projection.TransformPoint2D(2600, -2500, x, y);
    EXPECT_NEAR(x, 0.94, kTolerance);
    EXPECT_NEAR(y, -0.94, kTolerance);
    VS_Matrix4 modelView;
    view.GetModelViewMatrix(modelView, 0);
    ExpectMatrixNear(modelView, VS_Matrix4::MakeIdentity());
}

TEST(VL_View, OrthographicFarPlanesFollowTheSceneBounds) {
    VL_SideView side;
    EXPECT_DOUBLE_EQ(side.GetFarPlane(), 2002.0);
    C3DBoundingBox bounds;
    bounds.AddPoints(VS_Vec3{-500, -10, 0}, VS_Vec3{1500, 30, 0});
    side.SetSceneBounds(bounds);
    // The box is 2000 long in x and 40 in y: the side view takes its depth from x, the top view
    // from y.
    EXPECT_DOUBLE_EQ(side.GetFarPlane(), 2.0 * (1001 + 2000));
    VL_TopView top;
    top.SetSceneBounds(bounds);
    EXPECT_DOUBLE_EQ(top.GetFarPlane(), 2.0 * (1001 + 40));

    // the side view widens with the aspect, the top view shortens
    side.SetSceneBounds(C3DBoundingBox());
    side.SetAspectRatio(2.0);
    top.SetAspectRatio(2.0);
    VS_Matrix4 expected;
    // The bounds are empty again, so the far plane is back at 2002, and the aspect of 2 doubles
    // the half-width of 5000.
    expected.SetOrtho(-10000, 10000, 5000, -5000, 1, 2002);
    expected.SetProduct(expected, Scaled(0.99, 0.99));
    VS_Matrix4 m;
    side.GetProjectionMatrix(m, 0);
    ExpectMatrixNear(m, expected);
    EXPECT_EQ(side.GetBackgroundColor(), 0x00e0ffffU);
    EXPECT_EQ(top.GetBackgroundColor(), 0x00e0ffffU);
}

TEST(VL_View, CameraFrustumClampsTheAngle) {
    const VS_Matrix4 identity = VS_Matrix4::MakeIdentity();
    C3DBoundingBox bounds;
    bounds.AddPoints(VS_Vec3{0, 0, -2000}, VS_Vec3{0, 0, -800});
    const VL_CameraFrustum wide = VL_ComputeCameraFrustum(identity, bounds, 170, 1, 150);
    const VL_CameraFrustum limit = VL_ComputeCameraFrustum(identity, bounds, 150, 1, 150);
    EXPECT_DOUBLE_EQ(wide.halfWidth, limit.halfWidth);
    // Seven eighths of the 800 to the nearest point of the box, the same ratio as 875 for 1000 in
    // the next test.
    EXPECT_DOUBLE_EQ(wide.nearZ, 700.0);
    EXPECT_DOUBLE_EQ(wide.farZ, 4500.0);
    EXPECT_NEAR(wide.halfWidth, 700.0 * std::tan(75.0 * std::numbers::pi / 180.0), 1e-6);
    // an empty box sits at the origin: near 1
    EXPECT_DOUBLE_EQ(VL_ComputeCameraFrustum(identity, C3DBoundingBox(), 30, 1, 150).nearZ, 1.0);
}

TEST(VL_View, CameraViewDrawsAWideCameraAtTheMaximumAngle) {
    auto camera = CreateDefaultCameraLevel(u"Camera", 7);
    camera->SetOffsets(0, 0, 1000);
    camera->SetStaticFieldOfView(170);
    // A base factor of 1 keeps zoom scaling out of the projection, so it can equal a bare frustum.
    VL_CameraView view(1.0);
    view.SetCameraElement(camera.get());
    VS_Matrix4 modelView;
    view.GetModelViewMatrix(modelView, 0);
    EXPECT_NEAR(modelView.TransformPoint(VS_Vec3{0, 0, 0}).z, -1000.0, 1e-3);
    VS_Matrix4 projection;
    view.GetProjectionMatrix(projection, 0);
    VS_Matrix4 expected;
    // the empty scene sits at the origin, 1000 in front of the camera: near 875
    const double t = 875.0 * std::tan(75.0 * std::numbers::pi / 180.0);
    expected.SetFrustum(static_cast<float>(-t), static_cast<float>(t), static_cast<float>(t), static_cast<float>(-t), 875,
                        4500);
    ExpectMatrixNear(projection, expected);
}

TEST(VL_View, ZoomToRectAndZoomAtPoint) {
    VL_TopView view;
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, 400, 400);
    view.SetupRenderContext(ops, 0);
    EXPECT_EQ(ops.GetView(), &view);
    // no area: nothing changes
    view.ZoomToRect(ops, 10, 50, 110, 50);
    view.ZoomToRect(ops, 10, 50, 10, 150);
    EXPECT_EQ(view.GetState().zoomStep, 0);
    EXPECT_EQ(view.GetState().panX, 0.0);
    // a quarter of the width: a factor of 4 holds four whole steps of 4/3
    view.ZoomToRect(ops, 100, 100, 200, 200);
    EXPECT_EQ(view.GetState().zoomStep, 4);
    // The rectangle is centred at (150, 150) and the viewport at (200, 200), so zooming to it
    // needs a pan.
    EXPECT_NE(view.GetState().panX, 0.0);

    // the point under the pointer stays put
    VL_TopView other;
    other.SetupRenderContext(ops, 0);
    // Has to be read before the zoom, while the factor is still 0.99.
    const GR_Point2d before = ops.ScreenToCamera(GR_Point2d(300, 120));
    other.ZoomInAt(ops, 300, 120, 0);
    const double zoom = other.GetZoomFactor();
    double px = 0, py = 0;
    other.GetPan(px, py);
    // camera point c sits at (c + pan) * zoom in device units after the zoom
    const GR_Point2d deviceBefore(before.x * 0.99, before.y * 0.99);
    // Solving for the pan gives c * (0.99 / zoom - 1), which is minus a quarter of c after one
    // step of 4/3.
    EXPECT_NEAR((before.x + px) * zoom, deviceBefore.x, 1e-3);
    EXPECT_NEAR((before.y + py) * zoom, deviceBefore.y, 1e-3);
}

namespace {
// Counts the two draw calls separately, so a test can tell which method an adapter reached.
struct Layer {
    void Draw(GR_GraphicOps& /*context*/) { ++draws; }
    void DrawOverlay(GR_GraphicOps& /*context*/) { ++overlays; }
    int draws = 0;
    int overlays = 0;
};
}  // namespace

TEST(CCanvasObjAdapter, CallsTheWrappedObjectWhileThereIsOne) {
    Layer layer;
    GR_GraphicOps ops;
    CCanvasObjAdapter<Layer> adapter(&layer);
    CCanvasObjFunctionAdapter<Layer> overlay(&layer, &Layer::DrawOverlay);
    adapter.Draw(ops);
    overlay.Draw(ops);
    EXPECT_EQ(layer.draws, 1);
    EXPECT_EQ(layer.overlays, 1);
    // With no object set, Draw does nothing, so both counters stay at 1.
    adapter.SetObject(nullptr);
    overlay.SetObject(nullptr);
    adapter.Draw(ops);
    overlay.Draw(ops);
    EXPECT_EQ(layer.draws, 1);
    EXPECT_EQ(layer.overlays, 1);
}
