/*
 * Draws small layers and bitmaps through the software renderer and checks single pixels of the
 * finished image, and in places the texture cache and the mask stack as well. A layer passed
 * through Track is reached by way of the drawing, with RenderAll or GetLastLayerNode; an untracked
 * one is handed to RenderLayer between Begin and Finish. The canvas, colour transform and model
 * matrix bound to the fixture's ops stay in force until replaced, so tests that change them put
 * them back before the next round or before a local object they point to goes away.
 */
#include "render/software/SR_BitMapRenderer.h"

#include "tests/render/software/SR_RendererFixture.h"

#include "render/software/SR_ScanlineContext.h"

#include "canvas/picking/VS_PickingCanvas.h"
#include "canvas/VS_TextureRegistry.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "drawing/render/GR_LayerRenderer.h"

#include "color/CM_Texture.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sr_test;

namespace {

// Pixel (x, y) of the picture, x to the right of the drawing's origin and y above it.
QColor CentredAt(const QImage& image, int x, int y) {
    // In a 100 x 100 image (0, 0) is pixel (50, 49), the one whose lower left corner is the
    // origin. Pixel x therefore spans x to x + 1, and the two pixels that meet at the origin along
    // an axis are -1 and 0.
    return image.pixelColor(image.width() / 2 + x, image.height() / 2 - 1 - y);
}

// How much of the column at x a colour other than white covers, in pixels.
double Coverage(const QImage& image, int column) {
    double sum = 0.0;
    // Green is 1 in white and 0 in pure red, so a half covered red pixel adds 0.5. A colour with
    // green in it would be undercounted.
    for (int y = 0; y < image.height(); ++y) sum += 1.0 - image.pixelColor(column, y).greenF();
    return sum;
}

// A software canvas that also notes, for one pixel of each row, whether its samples were
// thinned (partly covered with no fragments) or kept exactly as fragments.
class WatchingCanvas : public SR_BitMapCanvasQImage {
public:
    void WriteRow(const SR_RenderOptions& options, std::int32_t row, const SR_ScanlineContext& context) override {
        // The row is looked at first and then passed on unchanged to the base class, without which
        // it would be missing from the image.
        if (row == watchedRow) {
            const SR_PixelAccumulator& a = context.GetAccumulator(watchedColumn);
            // -1 stands for a cell that is empty or full, which keeps it apart from a partial cell
            // whose bit count is 0.
            thinnedBits = a.cell.state == SR_CoverageCell::kPartial ? a.cell.CountBits() : -1;
            fragments = context.GetFragments(watchedColumn) != nullptr;
        }
        SR_BitMapCanvasQImage::WriteRow(options, row, context);
    }
    int watchedRow = 50;
    int watchedColumn = 50;
    int thinnedBits = -1;
    bool fragments = false;
};

}  // namespace

TEST(SR_BitMapRenderer, AThumbnailThinsAHalfTransparentFillWhereALibraryPreviewKeepsItExactly) {
    for (bool library : {false, true}) {
        RendererFixture f(100, 100, library);
        WatchingCanvas watching;
        (void)watching.SetSize(100, 100, 32);
        watching.SetViewport(0, 0, 100, 100);
        f.ops.SetCanvas(&watching);
        const UT_UniqueId half = f.AddSolid(CM_ColorRGBA(255, 0, 0, 128));
        f.Rect(f.Track(f.NewLayer()), -40, -40, 40, 40, &half);
        // The dither counter is shared by all cells and runs on from one thinning to the next.
        // Starting it afresh makes the sample pattern independent of the tests that ran earlier.
        SR_CoverageCell::ResetDitherIndex();
        watching.SetBackgroundColor(kWhite);
        (void)watching.BeginFrame(true, true, false);
        f.renderer.BeginRender();
        f.renderer.RenderLayer(f.ops, f.drawing.GetLastLayerNode()->GetLayer());
        f.renderer.EndRender();
        const QColor inside = watching.GetImage().pixelColor(50, 50);
        if (library) {
            EXPECT_TRUE(watching.fragments);
            EXPECT_EQ(inside, QColor(255, 126, 126));  // alpha 128 / 255 over white
        } else {
            EXPECT_FALSE(watching.fragments);
            EXPECT_GT(watching.thinnedBits, 96);  // about half of the 256 samples
            EXPECT_LT(watching.thinnedBits, 160);
            EXPECT_TRUE(Near(inside, QColor(255, 127, 127), 12)) << inside.name().toStdString();
        }
        // The watching canvas is declared after the fixture and so destroyed before it; unbinding
        // it keeps ops from pointing at a dead canvas.
        f.ops.SetCanvas(nullptr);
    }
}

TEST(SR_BitMapRenderer, AHairlineStaysOnePixelWideAtEveryZoomAThickLineWidensWithIt) {
    RendererFixture f(100, 100);
    const UT_UniqueId red = f.AddSolid(kRed);
    GR_Layer& hairline = f.NewLayer();
    f.Line(hairline, {-30, 10}, {30, 10}, GR_LineStyle(3, red, 0.0f));
    GR_Layer& thick = f.NewLayer();
    f.Line(thick, {-30, -10}, {30, -10}, GR_LineStyle(4, red, 1.0f));
    for (double zoom : {1.0, 2.0}) {
        f.SetPixelsPerUnit(zoom);
        // Each line gets a frame of its own because Coverage sums a whole column and would add the
        // two together.
        f.Begin();
        f.renderer.RenderLayer(f.ops, &thick);
        const QImage thickImage = f.Finish();
        f.Begin();
        f.renderer.RenderLayer(f.ops, &hairline);
        const QImage hairImage = f.Finish();
        EXPECT_NEAR(Coverage(hairImage, 50), 1.0, 0.1) << zoom;
        EXPECT_NEAR(Coverage(thickImage, 50), 2.0 * zoom, 0.1) << zoom;
    }
}

TEST(SR_BitMapRenderer, ABitmapDrawingIs5000UnitsWideCentredOnItsOrigin) {
    // 400 x 300 pixels: 5000 x 3750 units, at 0.01 pixels a unit 50 x 37.5 pixels
    RendererFixture f(100, 100);
    f.SetPixelsPerUnit(0.01);
    auto pixels = std::make_unique<BM_PixelMap<BM_PixelBgra32>>(400, 300);
    {
        // The pin lives only in this block, so it is gone before the pixel map is moved into the
        // bitmap.
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
        ASSERT_TRUE(pixels->LockPixels(pin));
        const BM_PixelBgra32 red{0, 0, 255, 255};
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) pixels->SetPixel(x, y, &red);
    }
    BM_KwyBitmap bitmap(std::move(pixels));
    f.Begin();
    f.renderer.RenderBitmap(f.ops, &bitmap);
    const QImage image = f.Finish();
    // The picture spans -25 to 25 across and -18.75 to 18.75 up. Pixels -24 and 24 lie inside, -26
    // and 25 just outside; upwards, 19 and -20 are the first rows wholly clear of it. Rows 18 and
    // -19 are partly covered and are left out.
    EXPECT_EQ(CentredAt(image, -24, 0), QColor(255, 0, 0));
    EXPECT_EQ(CentredAt(image, 24, 17), QColor(255, 0, 0));
    EXPECT_EQ(CentredAt(image, -26, 0), QColor(255, 255, 255));
    EXPECT_EQ(CentredAt(image, 25, 0), QColor(255, 255, 255));
    EXPECT_EQ(CentredAt(image, 0, 19), QColor(255, 255, 255));
    EXPECT_EQ(CentredAt(image, 0, -20), QColor(255, 255, 255));
    // smoothed, the cache keeps the reduced copy it may reuse
    EXPECT_GT(f.renderer.GetTextureCache().GetUsedBytes(), 0);
    f.renderer.FlushTextures();
    EXPECT_EQ(f.renderer.GetTextureCache().GetTextureCount(), 0U);

    // unsmoothed (a renderer without a texture budget, as the thumbnails use), the full-size
    // texture holds no memory of its own: purged with the render
    RendererFixture g(100, 100, true, true, false);
    g.SetPixelsPerUnit(0.01);
    g.Begin();
    g.renderer.RenderBitmap(g.ops, &bitmap);
    // Counted while the render is still open, since Finish ends it and the entry goes with it.
    EXPECT_EQ(g.renderer.GetTextureCache().GetTextureCount(), 1U);
    EXPECT_EQ(g.Finish().pixelColor(50, 50), QColor(255, 0, 0));
    EXPECT_EQ(g.renderer.GetTextureCache().GetTextureCount(), 0U);
}

TEST(SR_BitMapRenderer, AGradientWhoseMappingCannotBeInvertedPaintsItsFirstStop) {
    RendererFixture f(100, 100);
    const UT_UniqueId gradient = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue}, {1.0, kRed}});
    // All zeros has determinant 0, so no position along the gradient can be worked out from a
    // pixel. The other matrix stretches the gradient's 0 to 1 over x from -40 to 40.
    const GR_Matrix2d flat(0, 0, 0, 0, 0, 0);
    const GR_Matrix2d wide(80, 0, 0, 80, -40, 0);
    f.Rect(f.Track(f.NewLayer()), -40, 0, 40, 40, &gradient, {}, &flat);
    f.Rect(f.Track(f.NewLayer()), -40, -40, 40, -1, &gradient, {}, &wide);
    const QImage image = f.RenderAll();
    EXPECT_EQ(CentredAt(image, -30, 20), QColor(0, 0, 255));
    EXPECT_EQ(CentredAt(image, 30, 20), QColor(0, 0, 255));
    // At x = 30 the position is (30 + 40) / 80 = 0.875, which gives red 0.875 * 255 = 223 and blue
    // 32. The tolerance takes in the half pixel to the pixel's centre.
    EXPECT_TRUE(Near(CentredAt(image, 30, -20), QColor(223, 0, 32), 4))
        << CentredAt(image, 30, -20).name().toStdString();
}

TEST(SR_BitMapRenderer, AWashReachesSolidFillsAndLinesButNotGradients) {
    RendererFixture f(100, 100);
    const UT_UniqueId red = f.AddSolid(kRed);
    // Both stops are the same blue, so the fill has one colour everywhere and any change to it
    // could come only from the wash.
    const UT_UniqueId gradient = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue}, {1.0, kBlue}});
    const GR_Matrix2d mapping(80, 0, 0, 80, -40, 0);
    f.Rect(f.Track(f.NewLayer()), -40, 10, 40, 40, &red);
    f.Rect(f.Track(f.NewLayer()), -40, -40, 40, -10, &gradient, {}, &mapping);
    // The line covers y from -2 to 2, clear of both rectangles, which stop at 10 and -10.
    f.Line(f.Track(f.NewLayer()), {-40, 0}, {40, 0}, GR_LineStyle(4, red, 2.0f));
    GR_GraphicOpsWashColorTransform wash(0.5f);
    f.ops.SetColorTransform(&wash);
    const QImage image = f.RenderAll();
    f.ops.SetColorTransform(nullptr);
    EXPECT_NE(CentredAt(image, 0, 25), QColor(255, 0, 0));
    EXPECT_NE(CentredAt(image, 0, 0), QColor(255, 0, 0));
    EXPECT_EQ(CentredAt(image, 0, 0), CentredAt(image, 0, 25));
    EXPECT_EQ(CentredAt(image, 0, -25), QColor(0, 0, 255));
}

// A line cannot show a palette texture: both renderers draw it opaque black through the
// context's colour transform, the interactive one through its display object.
TEST(SR_BitMapRenderer, ATexturedLineHasTheColourTheInteractiveRendererDrawsItIn) {
    RendererFixture f(100, 100);
    const UT_UniqueId version = f.palette->GetFlavours()[0].version;
    auto texture = std::make_unique<CM_Texture>(version, u"t", std::make_unique<BM_PixelMap<BM_PixelRgba32>>(2, 2), true);
    // The id is read first because the move below leaves the pointer null.
    const UT_UniqueId textured = texture->GetId();
    f.palette->AppendColor(std::move(texture));
    GR_Layer& layer = f.Track(f.NewLayer());
    f.Line(layer, {-40, 0}, {40, 0}, GR_LineStyle(4, textured, 4.0f));
    GR_GraphicOpsWashColorTransform wash(0.5f);
    for (GR_GraphicOpsColorTransform* transform : {static_cast<GR_GraphicOpsColorTransform*>(nullptr),
                                                   static_cast<GR_GraphicOpsColorTransform*>(&wash)}) {
        SCOPED_TRACE(transform == nullptr ? "plain" : "washed");
        f.ops.SetColorTransform(transform);
        const QImage software = f.RenderAll();
        VS_PickingCanvas interactive(100, 100, false);
        f.ops.SetCanvas(&interactive);
        ASSERT_TRUE(interactive.BeginFrame(true, true, false));
        GR_LayerRenderer renderer;
        renderer.Render(f.ops, &layer);
        // RenderAll in the next round needs the fixture's canvas bound again, and the interactive
        // one dies at the end of this round.
        f.ops.SetCanvas(&f.canvas);
        // The registry is a shared instance that outlasts the round. Anything left under this
        // layer's key would still be there when the washed round draws the same layer.
        VS_TextureRegistry::Instance().RemoveKey(static_cast<std::int32_t>(layer.GetTextureKey()));
        const CM_ColorRGBA expected = f.ops.TransformRgba(CM_ColorRGBA(0, 0, 0, 255));
        for (int y : {-1, 0}) {
            CM_ColorRGBA drawn;
            // Row 49 - y is the row CentredAt reads for the same y, so both images are compared at
            // one pixel, just below and just above the line's middle.
            interactive.ReadPixel(drawn, 50, 49 - y);
            EXPECT_EQ(drawn, CM_ColorRGBA(expected.r, expected.g, expected.b, 255)) << y;
            EXPECT_EQ(CentredAt(software, 0, y), QColor(drawn.r, drawn.g, drawn.b)) << y;
        }
    }
    f.ops.SetColorTransform(nullptr);
    // If the wash left black as it is, the washed round would repeat the plain one and prove
    // nothing.
    EXPECT_NE(wash.Transform(CM_ColorRGBA(0, 0, 0, 255)), CM_ColorRGBA(0, 0, 0, 255));
}

TEST(SR_BitMapRenderer, ALayerBeyondDepthOneIsSkippedAndTheRestDrawn) {
    RendererFixture f(100, 100);
    const UT_UniqueId red = f.AddSolid(kRed);
    const UT_UniqueId blue = f.AddSolid(kBlue);
    GR_Layer& far = f.NewLayer();
    f.Rect(far, -40, 0, 40, 40, &red);
    GR_Layer& near = f.NewLayer();
    f.Rect(near, -40, -40, 40, -1, &blue);
    f.Begin();
    VS_Matrix4 beyond;
    beyond.SetTranslation(0.0f, 0.0f, 2.0f);
    f.ops.SetModelMatrix(beyond);
    f.renderer.RenderLayer(f.ops, &far);
    // Both layers share one frame, so the matrix has to go back to identity before the near layer,
    // or it would be skipped too.
    f.ops.SetModelMatrix(VS_Matrix4::MakeIdentity());
    f.renderer.RenderLayer(f.ops, &near);
    const QImage image = f.Finish();
    EXPECT_EQ(CentredAt(image, 0, 20), QColor(255, 255, 255));
    EXPECT_EQ(CentredAt(image, 0, -20), QColor(0, 0, 255));
}

TEST(SR_BitMapRenderer, WithoutASoftwareCanvasBoundNothingIsWritten) {
    RendererFixture f(100, 100);
    const UT_UniqueId red = f.AddSolid(kRed);
    f.Rect(f.Track(f.NewLayer()), -40, -40, 40, 40, &red);
    RecordingCanvas other;
    for (VS_Canvas* bound : {static_cast<VS_Canvas*>(nullptr), static_cast<VS_Canvas*>(&other)}) {
        f.Begin();
        // The canvas is swapped after Begin, so the render is already open when it finds no
        // canvas, or one of another kind. EndRender must still bring the stack down to 0.
        f.ops.SetCanvas(bound);
        f.renderer.RenderLayer(f.ops, f.drawing.GetLastLayerNode()->GetLayer());
        f.renderer.EndRender();
        EXPECT_EQ(f.renderer.GetStackDepth(), 0U);
        EXPECT_EQ(f.canvas.GetImage().pixelColor(50, 50), QColor(255, 255, 255));
        f.ops.SetCanvas(&f.canvas);
    }
}

TEST(SR_BitMapRenderer, MaskBracketsShowTheContentInsideTheDefinitionAndNeverTheDefinition) {
    RendererFixture f(100, 100);
    const UT_UniqueId red = f.AddSolid(kRed);
    const UT_UniqueId green = f.AddSolid(kGreen);
    GR_Layer& shape = f.NewLayer();
    f.Rect(shape, -20, -20, 20, 20, &red, GR_LineStyle(4, red, 3.0f));
    GR_Layer& content = f.NewLayer();
    f.Rect(content, -50, -50, 50, 50, &green);
    for (bool shown : {true, false}) {
        f.Begin();
        // The order matters: what is drawn before EndMaskDefinition only shapes the mask, and what
        // follows up to PopMask is clipped by it. The flag must make no difference to the picture.
        f.renderer.BeginMask(shown);
        f.renderer.RenderLayer(f.ops, &shape);
        f.renderer.EndMaskDefinition();
        f.renderer.RenderLayer(f.ops, &content);
        f.renderer.PopMask();
        // One level remains because the render is still open; only the mask's own level has been
        // popped.
        EXPECT_EQ(f.renderer.GetStackDepth(), 1U);
        const QImage image = f.Finish();
        EXPECT_EQ(CentredAt(image, 0, 0), QColor(0, 255, 0));
        // The definition's line reaches from 17 to 23 at this edge, so x = 19 would be red if the
        // line were painted.
        EXPECT_EQ(CentredAt(image, 19, 0), QColor(0, 255, 0));  // no line of the definition
        EXPECT_EQ(CentredAt(image, 30, 0), QColor(255, 255, 255));
    }
}
