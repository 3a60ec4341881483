#include "swf/export/FL_ViewTransform.h"

#include "tests/swf/FlashExportTestSupport.h"

namespace FL_ViewTransformTest {

using namespace FlashExportTestSupport;

TEST(FL_ViewTransform, ThroughTheDrawingViewTheFieldSpansTheMovieAndBehindTheCameraIsNothing) {
    const VL_DrawingView view;
    for (const double aspect : {1.0, 4.0 / 3.0}) {
        const FL_ViewTransform transform(nullptr, nullptr, aspect);
        const auto identity = transform.DrawingViewPlacement(VS_Matrix4::MakeIdentity(), view);
        ASSERT_TRUE(identity);
        EXPECT_NEAR(identity->a, 1.0f, 1e-6f);
        EXPECT_NEAR(identity->b, 0.0f, 1e-6f);
        EXPECT_NEAR(identity->c, 0.0f, 1e-6f);
        EXPECT_NEAR(identity->d, 1.0f, 1e-6f);
        EXPECT_NEAR(identity->tx, 0.0f, 1e-6f);
        EXPECT_NEAR(identity->ty, 0.0f, 1e-6f);
        // Moved half the field's width right and 1875 units up: half the movie's width right
        // and 0.375 of it up, whatever the aspect.
        VS_Matrix4 moved = VS_Matrix4::MakeIdentity();
        moved.SetTranslation(2500.0f, 1875.0f, 0.0f);
        const auto edge = transform.DrawingViewPlacement(moved, view);
        ASSERT_TRUE(edge);
        EXPECT_NEAR(edge->a, 1.0f, 1e-6f);
        EXPECT_NEAR(edge->tx, 0.5f, 1e-5f);
        EXPECT_NEAR(edge->ty, -0.375f, 1e-5f);
    }
    VS_Matrix4 behind = VS_Matrix4::MakeIdentity();
    behind.Set(3, 3, 0.04f);
    EXPECT_FALSE(FL_ViewTransform::FromProduct(behind));
    behind.Set(3, 3, 0.05f);
    EXPECT_TRUE(FL_ViewTransform::FromProduct(behind));
    EXPECT_FALSE(FL_ViewTransform(nullptr, nullptr, 1.0).DrawingViewPlacement(
        [] {
            VS_Matrix4 m = VS_Matrix4::MakeIdentity();
            m.Set(3, 3, 0.01f);
            return m;
        }(),
        view));
}

TEST(FL_ViewTransform, ThroughTheCameraTheOriginIsTheMovieCentre) {
    TestScene test(u"A", 1);
    test.scene.EnsureDefaultCamera(320.0, 240.0);
    test.Bitmap(1, 0, 1);
    test.Arrange("1:1");
    const FL_ViewTransform transform(test.scene.GetCurrentCamera(), test.scene.GetCompositionOrder(), 4.0 / 3.0);
    C3DBoundingBox bounds;
    bounds.AddPoints(VS_Vec3{-100.0f, -100.0f, 0.0f}, VS_Vec3{100.0f, 100.0f, 0.0f});
    const auto placement = transform.CameraPlacement(VS_Matrix4::MakeIdentity(), 0.0, bounds);
    ASSERT_TRUE(placement);
    EXPECT_GT(placement->a, 0.0f);
    EXPECT_GT(placement->d, 0.0f);
    // The origin of the level: the image of the movie point that drawing unit 0 stands for.
    const float x = placement->a * 0.5f + placement->c * 0.375f + placement->tx;
    const float y = placement->b * 0.5f + placement->d * 0.375f + placement->ty;
    EXPECT_NEAR(x, 0.5f, 1e-3f);
    EXPECT_NEAR(y, 0.375f, 1e-3f);
    // The camera's frame spans the movie's width as the drawing view's field does: a drawing
    // unit keeps its size (within the camera view's own fit, about 1%), a wide movie is not
    // shrunk by its aspect into a wider field (3/4 here).
    EXPECT_NEAR(placement->a, 1.0f, 0.02f);
    EXPECT_NEAR(placement->d, 1.0f, 0.02f);
    EXPECT_FALSE(FL_ViewTransform(nullptr, nullptr, 1.0).CameraPlacement(VS_Matrix4::MakeIdentity(), 0.0, bounds));
}

}  // namespace FL_ViewTransformTest
