/*
 * Checks the coordinate mappings of a drawing context and the matrices and colours it passes on.
 * Points go from model to world through the model matrix, then through camera and projection, and
 * last through the viewport, which flips y. Combined and inverse matrices are cached: setters mark
 * them with dirty bits, and the next mapping that needs one recomputes it and clears its bit. A
 * bound canvas doesn't wait for that, as the matrix setters send to it at once.
 */
#include "drawing/render/GR_GraphicOps.h"

#include "drawing/render/GR_GraphicNormalColorTransform.h"
#include "drawing/render/GR_RendererAdaptor.h"

#include "canvas/VL_View.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kTolerance = 1e-4;

VS_Matrix4 translation(float x, float y, float z) {
    VS_Matrix4 m;
    m.SetTranslation(x, y, z);
    return m;
}

VS_Matrix4 scale(float s) {
    VS_Matrix4 m;
    m.SetScale(s, s, s);
    return m;
}

// A projection that divides by a w growing with depth, as a perspective camera does.
VS_Matrix4 perspective() {
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    // Points are row vectors, so this entry makes w = 1 - 0.5z: a point at z 0.8 is divided by
    // 0.6.
    m.Set(2, 3, -0.5f);
    return m;
}

// A top view zoomed in twice, panned right by half the device square.
class ZoomedView : public VL_View {
public:
    [[nodiscard]] std::int32_t GetViewType() const override { return kTopView; }
    void GetViewMatrix(VS_Matrix4& out) const override {
        out.SetScale(2, 2, 1);
        // The pan follows the zoom, so 0.5 is in device units; the other order would double it to
        // 1.
        out.Translate3(0.5f, 0, 0);
    }
};

}  // namespace

TEST(GR_GraphicOps, FreshContextMapsTheDefaultViewportWithYFlipped) {
    const GR_GraphicOps ops;
    EXPECT_EQ(ops.GetViewport(), (std::array<std::int32_t, 4>{-100, -100, 100, 100}));
    const GR_Point2d screen = ops.WorldToScreen(GR_Point2d(1, 1));
    EXPECT_NEAR(screen.x, 100, kTolerance);
    // Device y points up and screen y down, so world y 1 lands at the viewport's -100.
    EXPECT_NEAR(screen.y, -100, kTolerance);
    const GR_Point2d origin = ops.ModelToScreen(GR_Point2d(0, 0));
    EXPECT_NEAR(origin.x, 0, kTolerance);
    EXPECT_NEAR(origin.y, 0, kTolerance);
    const GR_Point2d back = ops.ScreenToWorld(GR_Point2d(100, -100));
    EXPECT_NEAR(back.x, 1, kTolerance);
    EXPECT_NEAR(back.y, 1, kTolerance);
}

TEST(GR_GraphicOps, MappingsRoundTripThroughAViewportAndModelMatrix) {
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, 640, 480);
    ops.SetCameraMatrix(scale(0.01f));
    ops.SetModelMatrix(translation(10, -20, 0));
    const GR_Point2d model(3.5, 7.25);
    const GR_Point2d screen = ops.ModelToScreen(model);
    const GR_Point2d back = ops.ScreenToModel(screen);
    EXPECT_NEAR(back.x, model.x, 1e-3);
    EXPECT_NEAR(back.y, model.y, 1e-3);
    const GR_Point2d world = ops.ModelToWorld(model);
    EXPECT_NEAR(world.x, 13.5, kTolerance);
    EXPECT_NEAR(world.y, -12.75, kTolerance);
    const GR_Point2d again = ops.WorldToModel(world);
    EXPECT_NEAR(again.x, model.x, kTolerance);
    EXPECT_NEAR(again.y, model.y, kTolerance);
    // A vector ignores translations: the model offset of (10, -20) and the viewport centre must
    // not show up in the result.
    const GR_Point2d v = ops.ModelVectorToScreen(GR_Point2d(1, 0));
    EXPECT_NEAR(v.x, 3.2, kTolerance);  // 0.01 x 320 pixels per device unit
    EXPECT_NEAR(v.y, 0, kTolerance);
    // Lengths measure the unit diagonal: 3.2 and 2.4 pixels per unit give sqrt(8) per unit.
    EXPECT_NEAR(ops.ModelLengthToScreen(2.0), 2 * std::sqrt(8.0), 1e-4);
}

TEST(GR_GraphicOps, ScreenToModelLandsOnTheModelPlaneUnderPerspective) {
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, 200, 200);
    ops.SetProjectionMatrix(perspective());
    // The model plane sits at z 0.8, off the world plane. The way back has to meet that plane
    // along the line of sight; a point taken at another depth would be divided by another w and
    // miss.
    ops.SetModelMatrix(translation(0.25f, 0.1f, 0.8f));
    const GR_Point2d originOnScreen = ops.ModelToScreen(GR_Point2d(0, 0));
    const GR_Point2d back = ops.ScreenToModel(originOnScreen);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    const GR_Point2d p = ops.ScreenToModel(ops.ModelToScreen(GR_Point2d(0.3, -0.2)));
    EXPECT_NEAR(p.x, 0.3, 1e-4);
    EXPECT_NEAR(p.y, -0.2, 1e-4);
}

// Halves go up, also below zero: -2.5 + 0.5 floors to -2, where rounding away from zero would give
// -3.
TEST(GR_GraphicOps, RoundedPixelsUseFloorOfValuePlusHalf) {
    GR_GraphicOps ops;
    ops.SetViewport(-100, -100, 100, 100);
    struct Case {
        double world;
        std::int32_t pixel;
    };
    // World x maps to screen x times 100.
    for (const Case c : {Case{0.025, 3}, Case{-0.025, -2}, Case{0.024, 2}, Case{-0.026, -3}}) {
        EXPECT_EQ(ops.WorldToScreenPixel(GR_Point2d(c.world, 0)).x, c.pixel) << c.world;
        EXPECT_EQ(ops.ModelToScreenPixel(GR_Point2d(c.world, 0)).x, c.pixel) << c.world;
    }
}

TEST(GR_GraphicOps, SettersMarkTheirDirtyBits) {
    struct Case {
        const char* setter;
        void (*apply)(GR_GraphicOps&);
        std::uint8_t marked;
    };
    // The masks tell which cached matrices a setter makes stale. Bit 0x04 is marked by the two
    // model setters and is the one bit the viewport leaves alone; projection and camera leave the
    // low three.
    const Case cases[] = {
        {"SetViewport", [](GR_GraphicOps& o) { o.SetViewport(0, 0, 10, 10); }, 0xfb},
        {"SetProjectionMatrix", [](GR_GraphicOps& o) { o.SetProjectionMatrix(scale(2)); }, 0xf8},
        {"SetCameraMatrix", [](GR_GraphicOps& o) { o.SetCameraMatrix(scale(2)); }, 0xf8},
        {"SetModelMatrix", [](GR_GraphicOps& o) { o.SetModelMatrix(scale(2)); }, 0xe4},
        {"ConcatModelTransform", [](GR_GraphicOps& o) { o.ConcatModelTransform(GR_Matrix2d(2, 0, 0, 2, 1, 1)); },
         0xe4},
    };
    for (const Case& c : cases) {
        GR_GraphicOps ops;
        static_cast<void>(ops.ScreenToModel(GR_Point2d(0, 0)));  // refreshes every matrix but the tessellation
        static_cast<void>(ops.GetTessellationScale());
        // Starting from no dirty bits, what is set afterwards was set by the setter alone.
        ASSERT_EQ(ops.GetDirtyFlags(), 0) << c.setter;
        c.apply(ops);
        EXPECT_EQ(ops.GetDirtyFlags(), c.marked) << c.setter;
    }
}

TEST(GR_GraphicOps, ModelChangeRecomputesOnlyModelDependentMatricesOnFirstUse) {
    GR_GraphicOps ops;
    static_cast<void>(ops.ScreenToModel(GR_Point2d(0, 0)));
    ops.SetModelMatrix(translation(5, 0, 0));
    // A model move must leave the world and screen pair valid, or each change of model would cost
    // their recomputation.
    EXPECT_EQ(ops.GetDirtyFlags() & (GR_GraphicOps::kDirtyWorldToScreen | GR_GraphicOps::kDirtyScreenToWorld), 0);
    EXPECT_NE(ops.GetDirtyFlags() & GR_GraphicOps::kDirtyInverseModel, 0);
    const GR_Point2d p = ops.WorldToModel(GR_Point2d(5, 0));
    EXPECT_NEAR(p.x, 0, kTolerance);
    EXPECT_EQ(ops.GetDirtyFlags() & GR_GraphicOps::kDirtyInverseModel, 0);
    // The model origin now lies at world x 5, at 100 pixels per unit.
    EXPECT_NEAR(ops.ModelToScreen(GR_Point2d(0, 0)).x, 500, kTolerance);
    EXPECT_EQ(ops.GetDirtyFlags() & GR_GraphicOps::kDirtyModelToScreen, 0);
}

// The scale is the on-screen length of a model unit times 1.25: 2.5 pixels give 3.125, and 1250 is
// cut to 4.
TEST(GR_GraphicOps, TessellationScaleIsAModelUnitOnScreenCappedAtFour) {
    GR_GraphicOps ops;
    ops.SetViewport(-1, -1, 1, 1);  // one pixel per device unit
    EXPECT_NEAR(ops.GetTessellationScale(), 1.25, 1e-6);
    ops.SetModelMatrix(scale(2.5f));
    EXPECT_NEAR(ops.GetTessellationScale(), 3.125, 1e-6);
    ops.SetModelMatrix(scale(1000.0f));
    EXPECT_EQ(ops.GetTessellationScale(), 4.0);
}

// Camera and projection share one canvas matrix, so both setters send their product as the
// projection; the model matrix goes out alone as the model-view.
TEST(GR_GraphicOps, CanvasReceivesMatricesWhenBoundAndOnEverySetter) {
    GR_GraphicOps ops;
    RecordingCanvas canvas;
    EXPECT_EQ(ops.SetCanvas(&canvas), nullptr);
    EXPECT_EQ(canvas.GetOps(), (std::vector<std::string>{"SetProjectionMatrix", "SetModelViewMatrix"}));
    canvas.Clear();
    ops.SetCameraMatrix(scale(2));
    ops.SetProjectionMatrix(translation(1, 0, 0));
    ops.SetModelMatrix(scale(3));
    ops.ConcatModelTransform(GR_Matrix2d(1, 0, 0, 1, 4, 0));
    ASSERT_EQ(canvas.GetOps(), (std::vector<std::string>{"SetProjectionMatrix", "SetProjectionMatrix",
                                                         "SetModelViewMatrix", "SetModelViewMatrix"}));
    // camera x projection: scale 2, then move by 1.
    EXPECT_FLOAT_EQ(static_cast<float>(canvas.GetCalls()[1].args[0]), 2.0f);
    // The move stays 1 because it comes after the scale; the reverse product would give 2.
    EXPECT_FLOAT_EQ(static_cast<float>(canvas.GetCalls()[1].args[12]), 1.0f);
    // T x model: move by 4, then scale 3.
    EXPECT_FLOAT_EQ(static_cast<float>(canvas.GetCalls()[3].args[12]), 12.0f);

    canvas.Clear();
    // Unbinding returns the canvas that was bound and sends nothing, and later setters must cope
    // with having none.
    EXPECT_EQ(ops.SetCanvas(nullptr), &canvas);
    EXPECT_TRUE(canvas.GetCalls().empty());
    ops.SetModelMatrix(scale(1));
    EXPECT_TRUE(canvas.GetCalls().empty());
}

TEST(GR_GraphicOps, ColourTransformDefaultsToTheSharedIdentity) {
    GR_GraphicOps ops;
    EXPECT_TRUE(ops.IsDefaultColorTransform());
    EXPECT_EQ(ops.GetPickingColorTransform(), nullptr);
    // Gives the same colours as the identity, yet is a different object: the default is recognised
    // by address, not by effect.
    GR_GraphicNormalColorTransform mine;
    EXPECT_EQ(ops.SetColorTransform(&mine), &GR_GraphicNormalColorTransform::GetIdentity());
    EXPECT_FALSE(ops.IsDefaultColorTransform());
    // Picking mode 0: alpha forced to 255 before the transform.
    EXPECT_EQ(ops.TransformRgba(CM_ColorRGBA(1, 2, 3, 4)), CM_ColorRGBA(1, 2, 3, 255));
    // No palette list: nothing found, drawn opaque black.
    EXPECT_EQ(ops.LookupColor(UT_UniqueId(5)).color, nullptr);
    EXPECT_EQ(ops.GetDrawColor(UT_UniqueId(5)), CM_ColorRGBA(0, 0, 0, 255));
}

TEST(GR_GraphicOps, CameraPlaneMappingsGoThroughTheViewMatrix) {
    GR_GraphicOps ops;
    EXPECT_EQ(ops.GetViewType(), 0);
    ZoomedView view;
    ops.SetView(&view);
    EXPECT_EQ(ops.GetViewType(), VL_View::kTopView);
    // Camera point (0.25, 0.5): zoomed to (0.5, 1), panned to (1, 1), on screen (100, -100).
    const GR_Point2d screen = ops.CameraToScreen(GR_Point2d(0.25, 0.5));
    EXPECT_NEAR(screen.x, 100, kTolerance);
    EXPECT_NEAR(screen.y, -100, kTolerance);
    const GR_Point2d camera = ops.ScreenToCamera(screen);
    EXPECT_NEAR(camera.x, 0.25, kTolerance);
    EXPECT_NEAR(camera.y, 0.5, kTolerance);
    // 100 pixels are one device unit, halved by the zoom of 2; the pan doesn't touch a vector.
    const GR_Point2d v = ops.ScreenVectorToCamera(GR_Point2d(100, 0));
    EXPECT_NEAR(v.x, 0.5, kTolerance);
    EXPECT_NEAR(v.y, 0, kTolerance);
}

TEST(GR_GraphicOps, BoxesAreGrownByTheirFourMappedCorners) {
    GR_GraphicOps ops;
    // The y flip swaps top and bottom: world y -0.5 maps to 50 and 0.5 to -50. Mapping min and max
    // and keeping their roles would turn the box inside out.
    const GR_BoundingBox screen = ops.WorldBoxToScreenBox(GR_BoundingBox(-1, -0.5, 1, 0.5));
    EXPECT_NEAR(screen.GetXMin(), -100, kTolerance);
    EXPECT_NEAR(screen.GetYMin(), -50, kTolerance);
    EXPECT_NEAR(screen.GetXMax(), 100, kTolerance);
    EXPECT_NEAR(screen.GetYMax(), 50, kTolerance);
    // An empty box has no corners to map and must stay empty.
    EXPECT_TRUE(ops.ModelBoxToScreenBox(GR_BoundingBox()).IsEmpty());
    // A screen transform taken to the model: moving 100 pixels right is one model unit.
    const GR_Matrix2d m = ops.ScreenTransformToModel(GR_Matrix2d(1, 0, 0, 1, 100, 0));
    EXPECT_NEAR(m.GetTx(), 1, kTolerance);
    EXPECT_NEAR(m.GetA(), 1, kTolerance);
}
