/*
 * Renders small scenes, single drawings and media into a software canvas and checks the resulting
 * pixels and framings. The renderer is first set up with a mode, a size, a canvas and a renderer
 * adaptor, then given a scene, and then asked for a frame or a range of cells. Camera mode works
 * on a private composition order, while drawing mode uses a drawing view and the cells it is
 * handed. The fixture shares one project, canvas and renderer among these steps, and the media
 * tests add a scene embedded in a media object.
 */
#include "render/views/MMX_SceneFrameRenderer.h"

#include "render/views/MMX_RenderDrawingToCanvas.h"
#include "render/views/MMX_RenderMediaFrame.h"
#include "render/views/VL_Views.h"

#include "tests/scene/SquareLevelSupport.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_MediaObj.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"

#include "scene/AS_SPCompositionOrder.h"
#include "scene/CAnimationSetObj.h"

#include <QtCore/QRect>
#include <QtGui/QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace scene_frame_renderer_test {

// A software renderer that counts its renders, or throws when it begins one.
class CountingRenderer : public SR_BitMapRenderer {
public:
    explicit CountingRenderer(bool throws = false) : SR_BitMapRenderer(true, true, false, false, true, true, false), m_throws(throws) {}
    // The count goes up before the throw, so a failed render is counted too and a test can tell
    // that rendering was really reached.
    void BeginRender() override {
        ++renders;
        if (m_throws) throw std::runtime_error("render failed");
        SR_BitMapRenderer::BeginRender();
    }
    std::int32_t renders = 0;

private:
    bool m_throws;
};

// A drawing of one filled rectangle from (-halfWidth, -halfHeight) to (halfWidth, halfHeight).
std::unique_ptr<GR_VectorDrawingObj> MakeRectangleDrawing(const UT_UniqueId& color, double halfWidth,
                                                          double halfHeight) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    // The layer is built on the drawing's raw pointer and then handed to a node, which the drawing
    // takes in. The drawing must therefore exist first.
    auto layer = std::make_unique<GR_Layer>(drawing.get(), static_cast<std::int16_t>(0));
    const GR_Point2d corners[] = {
        {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    for (int i = 0; i < 4; ++i) {
        // Each side is a stroke of its own. The modulo closes the outline: for i = 3 the line runs
        // from the last corner back to corner 0.
        GR_ColoredBezierPath2d path;
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        // All four strokes run the same way round, so colouring side 0 of each puts the colour on
        // the same side of the whole outline.
        path.GetSideColorRef(0) = GR_Color::CreateFromId(color);
        (void)layer->CreateStroke(path);
    }
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    return drawing;
}

// The exposure-sheet column of a level; -1 when it has none.
std::int32_t ExposureColumnOf(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj* level) {
    // Levels are compared by pointer, so the level has to be the very object in this scene and not
    // a copy of it.
    const AS_CompositionOrder* order = scene.GetCompositionOrder();
    for (std::int32_t i = 0; i < order->GetViewCount(AS_CellIterator::kDopeSheetViewKind); ++i)
        if (order->GetViewLevel2(AS_CellIterator::kDopeSheetViewKind, i) == level) return i;
    return -1;
}

class SceneFrameRendererTest : public ProjectTest {
protected:
    SceneFrameRendererTest() {
        project.CreateDefaultPalette();
        project.CreateBaseScene(u"Scene 1");
        scene = project.GetCurrentScene();
        // The colour needs the palette created above. The id is what the drawings refer to.
        red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
    }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    UT_UniqueId red;
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{true, true, false, false, true, true, false};
    // Declared last and so destroyed first, while the canvas and the renderer handed to it still
    // exist.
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
    // The canvas gets the scene's colour with alpha 0, although the scene's own value has full
    // alpha.
    EXPECT_EQ(background, CM_ColorRGBA(0, 255, 0, 0));
    frames.RenderFrame(0);
    const QImage image = canvas.GetImage();
    // The square lies round the centre of the picture and is far smaller than the camera's frame,
    // so the centre shows the drawing and the corner the background.
    EXPECT_EQ(image.pixelColor(50, 50).rgb(), QColor(255, 0, 0).rgb());
    EXPECT_EQ(image.pixelColor(1, 1).rgb(), QColor(0, 255, 0).rgb());
    // a frame the level does not expose shows the background only
    frames.RenderFrame(5);
    EXPECT_EQ(canvas.GetImage().pixelColor(50, 50).rgb(), QColor(0, 255, 0).rgb());
    // Whatever the renders pushed has been popped again, also for the frame that had no drawing.
    EXPECT_EQ(renderer.GetStackDepth(), 0U);
}

TEST_F(SceneFrameRendererTest, TheSceneIsTakenOnceWithAPrivateOrderEveryEntryOfWhichIsRendered) {
    AddSquareLevel(*scene, red, 200.0);
    ASSERT_TRUE(frames.Setup(true, 40, 30, &canvas, nullptr, &renderer, 32));
    frames.SetScene(scene);
    const AS_SPCompositionOrder* order = frames.GetCompositionOrder();
    ASSERT_NE(order, nullptr);
    // A different object from the scene's own order, so marking entries as rendered for a movie
    // leaves the scene's order alone.
    EXPECT_NE(static_cast<const AS_CompositionOrder*>(order), scene->GetCompositionOrder());
    for (std::int32_t i = 0; i < order->GetCount(); ++i) EXPECT_TRUE(order->IsRenderedAt(i)) << i;
    // Setting the same scene again keeps the order already made, as the unchanged pointer shows.
    frames.SetScene(scene);
    EXPECT_EQ(frames.GetCompositionOrder(), order);
    frames.SetScene(nullptr);
    EXPECT_EQ(frames.GetCompositionOrder(), nullptr);
    // without a scene nothing is drawn
    canvas.SetBackgroundColor(CM_ColorRGBA(1, 2, 3, 255));
    (void)canvas.BeginFrame(true, true, false);
    // The canvas was just filled with a colour no scene here uses, so finding it unchanged proves
    // that the call painted nothing.
    frames.RenderFrame(0);
    EXPECT_EQ(canvas.GetImage().pixelColor(20, 15).rgb(), QColor(1, 2, 3).rgb());
}

TEST_F(SceneFrameRendererTest, DrawingModeMakesADrawingViewAndDrawsTheFirstColumnOnTop) {
    const UT_UniqueId blue = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(0, 0, 255, 255));
    // Both squares are centred and of equal size, so the colour of the middle pixel tells which of
    // them was drawn last.
    AS_DopeSheetLevelObj* first = AddSquareLevel(*scene, red, 400.0);
    AS_DopeSheetLevelObj* second = AddSquareLevel(*scene, blue, 400.0);
    ASSERT_TRUE(frames.Setup(false, 60, 60, &canvas, nullptr, &renderer, 32));
    EXPECT_FALSE(frames.IsCameraMode());
    const auto* view = dynamic_cast<const VL_DrawingView*>(frames.GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetFieldSize(), MMX_SceneFrameRenderer::kDrawingField);
    frames.SetScene(scene);
    EXPECT_EQ(frames.GetCompositionOrder(), nullptr);  // no private order in drawing mode

    const std::int32_t a = ExposureColumnOf(*scene, first);
    const std::int32_t b = ExposureColumnOf(*scene, second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // The same two columns are selected from left to right and then from right to left, to show
    // that the result follows the iterator's own first column in both cases.
    for (const bool firstIsLeft : {true, false}) {
        const std::int32_t head = firstIsLeft ? std::min(a, b) : std::max(a, b);
        const std::int32_t tail = firstIsLeft ? std::max(a, b) : std::min(a, b);
        AS_CellIterator cells(scene, scene->GetCompositionOrder(), AS_CellRef(0, AS_CellIterator::kDopeSheetViewKind, head),
                              AS_CellRef(0, AS_CellIterator::kDopeSheetViewKind, tail));
        frames.RenderCells(cells);
        // The expected colour comes from a copy of the iterator, so the order is asked of the
        // iterator and not assumed from the column numbers.
        AS_CellIterator walk(cells);
        ASSERT_TRUE(walk.FirstSelectedColumn());
        const bool redOnTop = walk.GetCurrentLevel() == first;
        EXPECT_EQ(canvas.GetImage().pixelColor(30, 30).rgb(), redOnTop ? QColor(255, 0, 0).rgb() : QColor(0, 0, 255).rgb())
            << firstIsLeft;
    }
}

TEST_F(SceneFrameRendererTest, ALaterSetupWithAnotherAdaptorRendersThroughIt) {
    AddSquareLevel(*scene, red, 200.0);
    CountingRenderer one;
    CountingRenderer two;
    ASSERT_TRUE(frames.Setup(true, 20, 20, &canvas, nullptr, &one, 32));
    frames.SetScene(scene);
    frames.RenderFrame(0);
    ASSERT_TRUE(frames.Setup(true, 20, 20, &canvas, nullptr, &two, 32));
    // No scene is set after the second setup, and yet the second renderer is used once. The scene
    // therefore survives a setup, while the adaptor is replaced.
    frames.RenderFrame(0);
    EXPECT_EQ(one.renders, 1);
    EXPECT_EQ(two.renders, 1);
    EXPECT_EQ(frames.GetContext()->GetRendererAdaptor(), &two);
    std::int32_t width = 0;
    std::int32_t height = 0;
    frames.GetCanvasSize(width, height);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 20);
}

TEST_F(SceneFrameRendererTest, DrawingsAreFramedOnTheCameraOrOnTheirBounds) {
    // A scene may have no current camera, in which case the default one is taken.
    AS_CameraLevelObj* camera = scene->GetCurrentCamera() != nullptr ? scene->GetCurrentCamera() : scene->GetDefaultCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetSize(640, 480);
    const auto rectangle = MakeRectangleDrawing(red, 150.0, 50.0);
    const MMX_DrawingFraming onCamera = MMX_FrameDrawing(rectangle.get(), scene, true, true);
    // The camera's long side becomes 5000 units and the other follows its aspect: 5000 * 480 / 640
    // = 3750. The box is centred on the origin, hence 2500 and 1875 either way. The field is the
    // shorter side.
    EXPECT_DOUBLE_EQ(onCamera.box.GetXMin(), -2500.0);
    EXPECT_DOUBLE_EQ(onCamera.box.GetXMax(), 2500.0);
    EXPECT_DOUBLE_EQ(onCamera.box.GetYMin(), -1875.0);
    EXPECT_DOUBLE_EQ(onCamera.box.GetYMax(), 1875.0);
    EXPECT_EQ(onCamera.field, 3750);
    camera->SetSize(480, 640);  // upright: the height is the long side
    // With 480 by 640 the height becomes 5000 and the width 5000 * 480 / 640 = 3750, half of which
    // is 1875.
    EXPECT_EQ(MMX_FrameDrawing(rectangle.get(), scene, true, false).box.GetXMax(), 1875.0);

    // The rectangle measures 300 by 100, and a margin of 100 on each side makes the box 500 by
    // 300. The last argument picks the field: the longer side, 500, when true and the shorter,
    // 300, when false.
    const MMX_DrawingFraming own = MMX_FrameDrawing(rectangle.get(), scene, false, true);
    EXPECT_NEAR(own.box.GetWidth(), 500.0, 1e-6);
    EXPECT_NEAR(own.box.GetHeight(), 300.0, 1e-6);
    EXPECT_EQ(own.field, 500);
    EXPECT_EQ(MMX_FrameDrawing(rectangle.get(), scene, false, false).field, 300);
    // Without a drawing there are no bounds to frame, and the field comes back as 0.
    EXPECT_EQ(MMX_FrameDrawing(nullptr, scene, false, false).field, 0);

    // the rectangle fills the middle of a picture framed on it, the margin showing round it
    ASSERT_TRUE(canvas.SetSize(50, 50, 32));
    canvas.SetViewport(0, 0, 50, 50);
    ASSERT_TRUE(MMX_RenderDrawingToCanvas(rectangle.get(), scene, canvas, CM_ColorRGBA(255, 255, 255, 255), &renderer,
                                          false, true));
    // A field of 500 units on 50 pixels is 10 units per pixel. The rectangle then covers about
    // columns 10 to 40 and rows 20 to 30, so pixel (25, 25) is inside it and (1, 25) in the
    // margin.
    EXPECT_EQ(canvas.GetImage().pixelColor(25, 25).rgb(), QColor(255, 0, 0).rgb());
    EXPECT_EQ(canvas.GetImage().pixelColor(1, 25).rgb(), QColor(255, 255, 255).rgb());
}

// The red part of the picture: its left, top, right and bottom pixels (all -1 without any).
QRect RedBox(const QImage& image) {
    // A default QRect is null, and uniting it with a pixel gives just that pixel. A picture
    // without red therefore leaves it empty, which the caller has to check before using its size.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == QColor(255, 0, 0).rgb()) box |= QRect(x, y, 1, 1);
    return box;
}

// A movie frame shows the camera's frame and no more, as the Camera view frames it: a frame
// 5000 units wide (the 12-field chart) and as tall as the camera's aspect makes it, here 3750
// for 640 x 480 (as MMX_FrameDrawing frames a drawing on the camera). A camera wider than tall
// must not be shrunk by its aspect into a wider field.
TEST_F(SceneFrameRendererTest, ACameraWiderThanTallShowsItsFrameAndNoMore) {
    constexpr double kHalf = 600.0;
    constexpr double kFrameWidth = 5000.0;
    constexpr double kFrameHeight = 3750.0;
    AddSquareLevel(*scene, red, kHalf);
    AS_CameraLevelObj* camera = scene->GetCurrentCamera() != nullptr ? scene->GetCurrentCamera() : scene->GetDefaultCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetSize(640, 480);
    ASSERT_TRUE(frames.Setup(true, 640, 480, &canvas, nullptr, &renderer, 32));
    frames.SetScene(scene);
    frames.RenderFrame(0);
    const QRect box = RedBox(canvas.GetImage());
    ASSERT_FALSE(box.isEmpty());
    // 1200 / 5000 * 640 = 153.6 pixels, and for the height 1200 / 3750 * 480 = 153.6, so the
    // square stays square. A field widened by the aspect to about 6667 units would give about 115
    // pixels, far outside the tolerance of 2, which only allows for edge pixels.
    EXPECT_NEAR(box.width(), 2 * kHalf / kFrameWidth * 640, 2.0);
    EXPECT_NEAR(box.height(), 2 * kHalf / kFrameHeight * 480, 2.0);
    EXPECT_NEAR(box.center().x(), 320, 2);
    EXPECT_NEAR(box.center().y(), 240, 2);
}

// Media whose embedded scene holds a red square level (and, when asked, a second level).
class MediaPreviewTest : public SceneFrameRendererTest {
protected:
    void MakeMedia(bool secondLevel) {
        auto embedded = std::make_unique<CDopeSheetObj>();
        // The embedded scene shares the project's palette list, so the red id made by the fixture
        // means the same colour in it.
        embedded->Init(1, u"Template", project.GetPaletteList());
        AddSquareLevel(*embedded, red, 1000.0);
        if (secondLevel) AddSquareLevel(*embedded, red, 10.0);
        media = UT_SharePtr<AS_MediaObj>(new AS_MediaObj());
        // The media takes over the scene. Later access goes through its GetScene.
        media->SetScene(std::move(embedded));
    }

    UT_SharePtr<AS_MediaObj> media;
};

TEST_F(MediaPreviewTest, OneDrawingElementIsPreviewedAsTheDrawing) {
    MakeMedia(false);
    // A scene with a single entry is what selects the preview as a plain drawing. The other media
    // test adds a second level to leave this case.
    ASSERT_EQ(media->GetScene()->GetCompositionOrder()->GetCount(), 1);
    // The canvas is sized by hand, since the scene renderer is not set up in this test. The
    // preview works all the same, as it draws the element directly.
    ASSERT_TRUE(canvas.SetSize(40, 40, 32));
    canvas.SetViewport(0, 0, 40, 40);
    EXPECT_TRUE(MMX_RenderMediaPreview(canvas, CM_ColorRGBA(255, 255, 255, 255), &renderer, frames, *media, 0, false,
                                       true));
    EXPECT_EQ(canvas.GetImage().pixelColor(20, 20).rgb(), QColor(255, 0, 0).rgb());
    EXPECT_EQ(frames.GetScene(), nullptr);
}

TEST_F(MediaPreviewTest, OtherScenesRenderThroughTheDefaultCameraWhoseSizeComesBack) {
    MakeMedia(true);
    CDopeSheetObj& embedded = *media->GetScene();
    ASSERT_TRUE(frames.Setup(true, 64, 48, &canvas, nullptr, &renderer, 32));
    EXPECT_TRUE(MMX_RenderMediaPreview(canvas, CM_ColorRGBA(255, 255, 255, 255), &renderer, frames, *media, 0, false,
                                       true));
    AS_CameraLevelObj* camera = embedded.GetDefaultCamera();
    ASSERT_NE(camera, nullptr);
    // Taken after a completed render, these values serve as the reference for the failing one
    // below.
    const double width = camera->GetWidth();
    const double height = camera->GetHeight();
    // 64 is the output width. A camera still carrying it would mean that the size used for the
    // render had not been put back.
    EXPECT_NE(width, 64.0);
    EXPECT_EQ(canvas.GetImage().pixelColor(32, 24).rgb(), QColor(255, 0, 0).rgb());
    EXPECT_EQ(frames.GetScene(), nullptr);
    // Remembered because the render goes through the default camera, and the scene's own choice
    // must hold again afterwards, even after a failure.
    AS_CameraLevelObj* current = embedded.GetCurrentCamera();

    // a render that throws restores them too
    CountingRenderer failing(true);
    ASSERT_TRUE(frames.Setup(true, 64, 48, &canvas, nullptr, &failing, 32));
    // The exception passes through to the caller, so the size, the current camera and the scene
    // have to be restored while it unwinds and not by code after the render.
    EXPECT_THROW((void)MMX_RenderMediaFrame(frames, *media, 0), std::runtime_error);
    // Shows that the throw came from a render that had begun, when the camera was already changed,
    // and not from an early exit.
    EXPECT_EQ(failing.renders, 1);
    EXPECT_EQ(camera->GetWidth(), width);
    EXPECT_EQ(camera->GetHeight(), height);
    EXPECT_EQ(embedded.GetCurrentCamera(), current);
    EXPECT_EQ(frames.GetScene(), nullptr);

    // media without a scene renders nothing
    const UT_SharePtr<AS_MediaObj> empty(new AS_MediaObj());
    // The failing renderer is still set up here, so a render that got under way would throw. A
    // plain false means that the call returned before it.
    EXPECT_FALSE(MMX_RenderMediaFrame(frames, *empty, 0));
}

}  // namespace scene_frame_renderer_test
