#include "render/views/MMX_SceneFrameRenderer.h"

#include "tests/scene/SquareLevelSupport.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"

#include "scene/AS_SPCompositionOrder.h"
#include "scene/CAnimationSetObj.h"

#include <QtGui/QColor>

#include <gtest/gtest.h>

namespace {

class SceneFrameRendererTest : public ProjectTest {
protected:
    SceneFrameRendererTest() {
        project.CreateDefaultPalette();
        project.CreateBaseScene(u"Scene 1");
        scene = project.GetCurrentScene();
        red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
    }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    UT_UniqueId red;
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{true, true, false, false, true, true, false};
    MMX_SceneFrameRenderer frames;
};

TEST_F(SceneFrameRendererTest, ADrawingShowsThroughTheCameraOverTheSceneBackground) {
    AddSquareLevel(*scene, red, 200.0, 2);
    scene->SetBackgroundColor(0xff00ff00u);  // opaque green, red byte lowest
    ASSERT_TRUE(frames.Setup(true, 100, 100, &canvas, nullptr, &renderer, 32));
    EXPECT_EQ(canvas.GetImage().size(), QSize(100, 100));
    frames.SetScene(scene);
    CM_ColorRGBA background;
    canvas.GetBackgroundColor(background);
    EXPECT_EQ(background, CM_ColorRGBA(0, 255, 0, 0));
    frames.RenderFrame(0);
    const QImage image = canvas.GetImage();
    EXPECT_EQ(image.pixelColor(50, 50).rgb(), QColor(255, 0, 0).rgb());
    EXPECT_EQ(image.pixelColor(1, 1).rgb(), QColor(0, 255, 0).rgb());
    // a frame the level does not expose shows the background only
    frames.RenderFrame(5);
    EXPECT_EQ(canvas.GetImage().pixelColor(50, 50).rgb(), QColor(0, 255, 0).rgb());
    EXPECT_EQ(renderer.GetStackDepth(), 0U);
}

TEST_F(SceneFrameRendererTest, TheSceneIsTakenOnceWithAPrivateOrderEveryEntryOfWhichIsRendered) {
    AddSquareLevel(*scene, red, 200.0);
    ASSERT_TRUE(frames.Setup(true, 40, 30, &canvas, nullptr, &renderer, 32));
    frames.SetScene(scene);
    const AS_SPCompositionOrder* order = frames.GetCompositionOrder();
    ASSERT_NE(order, nullptr);
    EXPECT_NE(static_cast<const AS_CompositionOrder*>(order), scene->GetCompositionOrder());
    for (std::int32_t i = 0; i < order->GetCount(); ++i) EXPECT_TRUE(order->IsRenderedAt(i)) << i;
    frames.SetScene(scene);
    EXPECT_EQ(frames.GetCompositionOrder(), order);
    frames.SetScene(nullptr);
    EXPECT_EQ(frames.GetCompositionOrder(), nullptr);
    // without a scene nothing is drawn
    canvas.SetBackgroundColor(CM_ColorRGBA(1, 2, 3, 255));
    (void)canvas.BeginFrame(true, true, false);
    frames.RenderFrame(0);
    EXPECT_EQ(canvas.GetImage().pixelColor(20, 15).rgb(), QColor(1, 2, 3).rgb());
}

}  // namespace
