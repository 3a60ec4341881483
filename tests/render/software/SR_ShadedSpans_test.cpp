// Covered runs of opaque shaders stored straight as 8-bit pixels, rows copied from the row
// above where they come out alike, and horizontal edges folded without a walk must give the very
// bytes the float compositor gives: every scene is rendered each way and compared byte for byte.
#include "render/software/SR_BitMapRenderer.h"

#include "tests/render/software/SR_RendererFixture.h"

#include "render/software/SR_ScanlineContext.h"

#include "drawing/render/GR_GraphicOpsColorTransform.h"

#include "color/CM_Texture.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <tuple>

using namespace sr_test;

namespace shaded_spans_test {

// The QImage canvas, counting the shaded spans of the rows it stores, those of them stored
// into the row while it was painted, and the rows copied from the row above.
class CountingCanvas : public SR_BitMapCanvasQImage {
public:
    // The base class decides whether rows may be copied; a refusal adds nothing. One call can
    // cover several rows, so count is added rather than 1.
    bool CopyRowAbove(const SR_RenderOptions& options, std::int32_t row, std::int32_t count) override {
        const bool copied = SR_BitMapCanvasQImage::CopyRowAbove(options, row, count);
        if (copied) copiedRows += count;
        return copied;
    }
    // Looks at the spans before passing the row on unchanged, so counting has no effect on the
    // picture. hi belongs to the span, hence the + 1: a span from 10 to 13 is four pixels.
    void WriteRow(const SR_RenderOptions& options, std::int32_t row, const SR_ScanlineContext& context) override {
        for (const SR_ScanlineContext::OpaqueSpan& span : context.GetOpaqueSpans()) {
            if (span.words != nullptr) shadedPixels += span.hi - span.lo + 1;
            if (span.inPlace) inPlacePixels += span.hi - span.lo + 1;
        }
        SR_BitMapCanvasQImage::WriteRow(options, row, context);
    }
    std::int64_t shadedPixels = 0;
    std::int64_t inPlacePixels = 0;
    // Rows, while the two counters above hold pixels.
    std::int64_t copiedRows = 0;
};

constexpr int kWidth = 157;  // odd, so spans end anywhere in the four-pixel stores
constexpr int kHeight = 96;

// The picture as a texture colour of the fixture's palette; its id.
UT_UniqueId AppendTexture(RendererFixture& f, const char16_t* name, std::unique_ptr<BM_UncompressedBitmap> pixels, bool tiled) {
    const UT_UniqueId version = f.palette->GetFlavours()[0].version;
    auto texture = std::make_unique<CM_Texture>(version, name, std::move(pixels), tiled);
    // The id has to be read here, since the move below leaves texture null.
    const UT_UniqueId id = texture->GetId();
    f.palette->AppendColor(std::move(texture));
    return id;
}

// A tiled texture of side x side texels in a pattern of every channel; translucent gives some
// texels alpha below 255.
UT_UniqueId AddTexture(RendererFixture& f, int side, bool translucent) {
    auto pixels = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(side, side);
    {
        // The inner block ends the pin's life before the bitmap is moved into the texture.
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
        EXPECT_TRUE(pixels->LockPixels(pin));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Where x + y is a multiple of 3, as at (0, 0) or (1, 2), a translucent texture
                // gets alpha 90, so opaque and translucent texels alternate within a few pixels.
                const auto a = static_cast<std::uint8_t>(translucent && (x + y) % 3 == 0 ? 90 : 255);
                // The casts keep the low 8 bits, which gives abrupt steps between neighbours: 200
                // - 23 * 9 is -7 and is stored as 249. Steep steps make differences in filtering
                // easy to see.
                const BM_PixelBgra32 texel{static_cast<std::uint8_t>(37 * x + 11 * y), static_cast<std::uint8_t>(200 - 23 * y),
                                           static_cast<std::uint8_t>(13 * x * y + 5), a};
                pixels->SetPixel(x, y, &texel);
            }
    }
    return AppendTexture(f, u"t", std::move(pixels), true);
}

// An untiled grey picture of side x side texels: an opaque shader that answers nothing (alpha
// 0) outside the picture.
UT_UniqueId AddGreyPicture(RendererFixture& f, int side) {
    auto pixels = std::make_unique<BM_PixelMap<BM_PixelGray8>>(side, side);
    {
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
        EXPECT_TRUE(pixels->LockPixels(pin));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Wraps past 255 like the colours above: the last texel of a picture of side 7 is
                // 29 * 6 + 17 * 6 = 276, stored as 20.
                const auto grey = static_cast<std::uint8_t>(29 * x + 17 * y);
                const BM_PixelBgra32 texel{grey, grey, grey, 255};
                pixels->SetPixel(x, y, &texel);
            }
    }
    return AppendTexture(f, u"g", std::move(pixels), false);
}

// Whether a scene has rows the renderer may copy from the row above: never, or wherever the
// canvas allows it (an opaque background, or straight alpha).
enum class Copies { kNone, kWhereAllowed, kAny };

struct Scene {
    std::string name;
    // build fills the fixture's palette and layers. render arrives set to draw the tracked layers,
    // and a scene that needs masks, a colour transform or a bitmap replaces it with its own steps.
    std::function<void(RendererFixture&, std::function<void()>& render)> build;
    // With kAny the number of copied rows is not checked where copying is allowed; the bytes are
    // compared all the same.
    Copies copies = Copies::kAny;
};

// A render of the scene's layers, back to front, with the given fixture settings.
struct Result {
    // A deep copy, needed because the canvas it came from is local to Render.
    QImage image;
    std::int64_t shadedPixels = 0;
    std::int64_t inPlacePixels = 0;
    std::int64_t copiedRows = 0;
};

// backgroundAlpha: 255 lets opaque shaders store their spans into the rows straight away.
// evenSpans off walks every pixel a horizontal edge passes.
Result Render(const Scene& scene, bool fragments, bool budget, bool straight, bool shadedSpans, bool sameRows,
              int backgroundAlpha, bool evenSpans = true) {
    RendererFixture f(kWidth, kHeight, fragments, true, budget);
    f.renderer.SetEvenSpans(evenSpans);
    // Declared after f and so destroyed before it, which is why ops is given back the fixture's
    // own canvas at the end.
    CountingCanvas canvas;
    (void)canvas.SetSize(kWidth, kHeight, 32);
    canvas.SetViewport(0, 0, kWidth, kHeight);
    f.ops.SetCanvas(&canvas);
    f.renderer.SetShadedSpans(shadedSpans);
    f.renderer.SetSameRows(sameRows);
    f.renderer.SetStraightAlpha(straight);
    // Refers to f, so it may run only while this call lasts. It reads the tracked layers when
    // called, after build has added them.
    std::function<void()> render = [&f] {
        for (GR_Layer* layer : f.GetTrackedLayers()) f.renderer.RenderLayer(f.ops, layer);
    };
    // Runs before the frame begins, as a scene may also change the projection.
    scene.build(f, render);
    // Every render starts from the same dither index; otherwise thinned masks could differ between
    // two renders for reasons that have nothing to do with the path under test.
    SR_CoverageCell::ResetDitherIndex();
    // a background alpha other than 255 shows whether the rows keep the target's alpha
    canvas.SetBackgroundColor(CM_ColorRGBA{250, 245, 230, static_cast<std::uint8_t>(backgroundAlpha)});
    (void)canvas.BeginFrame(true, true, false);
    f.renderer.BeginRender();
    render();
    f.renderer.EndRender();
    canvas.EndFrame(true);
    f.ops.SetCanvas(&f.canvas);
    return {canvas.GetImage().copy(), canvas.shadedPixels, canvas.inPlacePixels, canvas.copiedRows};
}

std::vector<Scene> Scenes() {
    // Each call makes and tracks a new layer, so the order of the calls in a scene is its order
    // from back to front.
    const auto rect = [](RendererFixture& f, const UT_UniqueId& fill, const GR_Matrix2d& mapping, double x0, double y0,
                         double x1, double y1) { f.Rect(f.Track(f.NewLayer()), x0, y0, x1, y1, &fill, {}, &mapping); };
    // Takes 0 .. 1 onto x = -60 .. 60, so a rectangle from -70 to 70 reaches 10 units past either
    // end. A linear gradient mapped this way changes along x alone, which makes whole rows come
    // out alike.
    const GR_Matrix2d across(120, 0, 0, 120, -60, 0);
    // Turned against the rows, so a linear gradient changes from row to row as well as along each
    // one.
    const GR_Matrix2d rotated(60, 70, -70, 60, -10, -20);
    const GR_Matrix2d radial(50, 0, 0, 40, 5, -3);
    std::vector<Scene> scenes;
    // The builders capture by value because they run after this function has returned, when the
    // mappings and the rect helper above are gone.
    scenes.push_back({"linear gradient, two stops", [=](RendererFixture& f, auto&) {
                          const UT_UniqueId g = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue}, {1.0, kRed}});
                          rect(f, g, across, -70, -40, 70, 40);
                      }});
    scenes.push_back({"rotated linear gradient, five stops", [=](RendererFixture& f, auto&) {
                          const UT_UniqueId g = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue},
                                                                                  {0.2, CM_ColorRGBA{10, 200, 30, 255}},
                                                                                  {0.5, kRed},
                                                                                  {0.7, CM_ColorRGBA{250, 250, 3, 255}},
                                                                                  {1.0, kGreen}});
                          rect(f, g, rotated, -75, -45, 75, 45);
                      }});
    scenes.push_back({"radial gradient", [=](RendererFixture& f, auto&) {
                          const UT_UniqueId g = f.AddGradient(
                              CM_Color::kRadial, {{0.0, kWhite}, {0.6, CM_ColorRGBA{30, 90, 160, 255}}, {1.0, kBlue}});
                          f.Polygon(f.Track(f.NewLayer()), {{-70, -40}, {60, -44}, {72, 30}, {-10, 44}, {-66, 20}}, &g, {},
                                    &radial);
                      }});
    scenes.push_back({"translucent gradient over an opaque one", [=](RendererFixture& f, auto&) {
                          const UT_UniqueId back = f.AddGradient(CM_Color::kLinear, {{0.0, kGreen}, {1.0, kBlue}});
                          const UT_UniqueId front = f.AddGradient(
                              CM_Color::kLinear, {{0.0, CM_ColorRGBA{255, 0, 0, 60}}, {1.0, CM_ColorRGBA{0, 0, 0, 200}}});
                          rect(f, back, across, -70, -40, 70, 40);
                          // Drawn in front of an opaque gradient, so spans with varying alpha have
                          // to blend with what lies behind them instead of being stored as they
                          // are.
                          rect(f, front, rotated, -30, -30, 50, 20);
                      }});
    for (const int side : {8, 64}) {
        // 8 texels over 16 units: magnified, bilinear; 64 over 16 units: minified
        const GR_Matrix2d tile(16, 0, 0, 16, 3, 2);
        // The tile's sides are at an angle to the pixel rows, so both texture coordinates change
        // along a span, not just one.
        const GR_Matrix2d turned(14, 9, -9, 14, 1, 0);
        const std::string texels = std::to_string(side) + " texels";
        scenes.push_back({"tiled texture, " + texels, [=](RendererFixture& f, auto&) {
                              const UT_UniqueId t = AddTexture(f, side, false);
                              rect(f, t, tile, -72, -41, 71, 43);
                          }});
        scenes.push_back({"turned tiled texture, " + texels, [=](RendererFixture& f, auto&) {
                              const UT_UniqueId t = AddTexture(f, side, false);
                              rect(f, t, turned, -72, -41, 71, 43);
                          }});
        scenes.push_back({"translucent tiled texture over a gradient, " + texels, [=](RendererFixture& f, auto&) {
                              const UT_UniqueId g = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue}, {1.0, kRed}});
                              // Some texels let the gradient show through and their neighbours do
                              // not, so one run mixes both kinds of pixel.
                              const UT_UniqueId t = AddTexture(f, side, true);
                              rect(f, g, across, -70, -40, 70, 40);
                              rect(f, t, tile, -50, -30, 40, 35);
                          }});
    }
    scenes.push_back({"untiled grey picture, the shape reaching past it", [=](RendererFixture& f, auto&) {
                          // The mapping below puts the picture at y = -45 .. 5 while the shape
                          // runs from -41 to 43. Rows above 5 therefore meet a shader that says it
                          // is opaque but answers alpha 0, and these must not be stored as
                          // covered.
                          const UT_UniqueId t = AddGreyPicture(f, 7);
                          // as wide as the shape and half as high: some rows lie wholly inside the picture
                          rect(f, t, GR_Matrix2d(150, 0, 0, 50, -75, -45), -72, -41, 71, 43);
                      }});
    scenes.push_back({"overlapping polygons of every fill", [=](RendererFixture& f, auto&) {
                          const UT_UniqueId g = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue}, {1.0, kRed}});
                          const UT_UniqueId r = f.AddGradient(CM_Color::kRadial, {{0.0, kGreen}, {1.0, kBlue}});
                          const UT_UniqueId t = AddTexture(f, 8, false);
                          const UT_UniqueId red = f.AddSolid(kRed);
                          const GR_Matrix2d tile(16, 0, 0, 16, 3, 2);
                          rect(f, t, tile, -72, -41, 71, 43);
                          f.Polygon(f.Track(f.NewLayer()), {{-60, -35}, {50, -20}, {-5, 40}}, &g, {}, &across);
                          // The picture's centre is at (78.5, 48). The left edge falls on a pixel
                          // boundary, 78.5 - 20.5 = 58, and the right edge a quarter into pixel
                          // 89. The top edge, at 48 - 12.5 = 35.5, halves its row.
                          rect(f, red, across, -20.5, -10.25, 10.75, 12.5);
                          f.Polygon(f.Track(f.NewLayer()), {{-10, -44}, {65, -30}, {40, 35}, {0, 10}}, &r, {}, &radial);
                          f.Polygon(f.Track(f.NewLayer()), {{-70, 0}, {-30, -30}, {-35, 30}}, &t, {}, &tile);
                      }});
    scenes.push_back({"clip mask over gradient and texture", [=](RendererFixture& f, std::function<void()>& render) {
                          const UT_UniqueId g = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue}, {1.0, kRed}});
                          const UT_UniqueId t = AddTexture(f, 8, false);
                          const UT_UniqueId red = f.AddSolid(kRed);
                          const GR_Matrix2d tile(16, 0, 0, 16, 3, 2);
                          // Neither the shape nor the content is tracked, since both are drawn by
                          // the render step below and the shape serves as a mask rather than as
                          // paint.
                          GR_Layer& shape = f.NewLayer();
                          f.Polygon(shape, {{-50, -30}, {40, -40}, {30, 35}}, &red);
                          GR_Layer& content = f.NewLayer();
                          f.Rect(content, -70, -40, 70, 40, &g, {}, &across);
                          GR_Layer& behind = f.Track(f.NewLayer());
                          f.Rect(behind, -72, -41, 71, 43, &t, {}, &tile);
                          // The shape must be drawn between BeginMask and EndMaskDefinition, and
                          // the content before PopMask, or it would not be clipped. The captured
                          // names are themselves references to layers owned by the fixture's
                          // drawing, so they stay valid after build returns.
                          render = [&f, &shape, &content, &behind] {
                              f.renderer.RenderLayer(f.ops, &behind);
                              f.renderer.BeginMask(false);
                              f.renderer.RenderLayer(f.ops, &shape);
                              f.renderer.EndMaskDefinition();
                              f.renderer.RenderLayer(f.ops, &content);
                              f.renderer.PopMask();
                          };
                      }});
    scenes.push_back({"colour transform on gradient and texture", [=](RendererFixture& f, std::function<void()>& render) {
                          const UT_UniqueId g = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue}, {1.0, kRed}});
                          const UT_UniqueId t = AddTexture(f, 8, false);
                          const GR_Matrix2d tile(16, 0, 0, 16, 3, 2);
                          GR_Layer& a = f.NewLayer();
                          f.Rect(a, -70, -40, 10, 40, &g, {}, &across);
                          GR_Layer& b = f.NewLayer();
                          f.Rect(b, -5, -41, 71, 43, &t, {}, &tile);
                          // Shared ownership lets the render step keep the transform alive after
                          // build returns. std::function needs a copyable callable, which a
                          // captured unique_ptr would prevent.
                          auto transform = std::make_shared<GR_GraphicOpsColorTransform>();
                          // A multiplier of 1.1 can lift a bright channel past 255, and the offset
                          // of -5 can take a dark one below 0, so both paths have to bring such
                          // values back into a byte in the same way.
                          transform->SetMultipliers({0.8f, 1.1f, 0.6f, 1.0f});
                          transform->SetOffsets({10.0f, -5.0f, 20.0f, 0.0f});
                          render = [&f, &a, &b, transform] {
                              f.ops.SetColorTransform(transform.get());
                              f.renderer.RenderLayer(f.ops, &a);
                              f.renderer.RenderLayer(f.ops, &b);
                              // Takes the transform out of ops again, so that it does not stay in
                              // force after these two layers.
                              f.ops.SetColorTransform(nullptr);
                          };
                      }});
    scenes.push_back({"bitmap drawing", [](RendererFixture& f, std::function<void()>& render) {
                          // One pixel stands for 40 drawing units here. The scene has no layers;
                          // its render step draws the bitmap directly.
                          f.SetPixelsPerUnit(0.025);
                          auto map = std::make_unique<BM_PixelMap<BM_PixelBgra32>>(40, 30);
                          {
                              UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
                              EXPECT_TRUE(map->LockPixels(pin));
                              for (int y = 0; y < 30; ++y)
                                  for (int x = 0; x < 40; ++x) {
                                      // These values stay within a byte over the whole bitmap: the
                                      // largest are 6 * 39 = 234 and 8 * 29 = 232, and the
                                      // smallest of the third is 255 - 117 - 58 = 80. The picture
                                      // is a smooth ramp.
                                      const BM_PixelBgra32 texel{static_cast<std::uint8_t>(6 * x), static_cast<std::uint8_t>(8 * y),
                                                                 static_cast<std::uint8_t>(255 - 3 * x - 2 * y), 255};
                                      map->SetPixel(x, y, &texel);
                                  }
                          }
                          // Held by a shared_ptr that the render step copies, so the bitmap lives
                          // until it has been drawn.
                          auto pixels = std::make_shared<BM_KwyBitmap>(std::move(map));
                          render = [&f, pixels] { f.renderer.RenderBitmap(f.ops, pixels.get()); };
                      }});
    // Rows that come out as the row above are copied: a whole-frame background with shapes of
    // vertical and horizontal edges in front of it, and shapes whose edges slant, which never
    // may be.
    const double kFrameX = 80;
    const double kFrameY = 50;
    scenes.push_back({"rectangles over a whole-frame gradient",
                      [=](RendererFixture& f, auto&) {
                          const UT_UniqueId back = f.AddGradient(CM_Color::kLinear, {{0.0, kGreen}, {1.0, kBlue}});
                          const UT_UniqueId red = f.AddSolid(kRed);
                          const UT_UniqueId blue = f.AddSolid(kBlue);
                          rect(f, back, across, -kFrameX, -kFrameY, kFrameX, kFrameY);
                          rect(f, red, across, -60, -30, 20, 25);
                          // The horizontal edges lie inside rows: y = -10.25 falls at 58.25 from
                          // the top and y = 12.5 at 35.5. Those rows are partly covered and differ
                          // from their neighbours, while the rows between them repeat.
                          rect(f, blue, across, -20.5, -10.25, 50.75, 12.5);
                      },
                      Copies::kWhereAllowed});
    scenes.push_back({"a rectangle starting and ending inside rows, over a gradient",
                      [=](RendererFixture& f, auto&) {
                          const UT_UniqueId g = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue}, {1.0, kRed}});
                          const UT_UniqueId five = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue},
                                                                                     {0.2, CM_ColorRGBA{10, 200, 30, 255}},
                                                                                     {0.5, kRed},
                                                                                     {0.7, CM_ColorRGBA{250, 250, 3, 255}},
                                                                                     {1.0, kGreen}});
                          const UT_UniqueId solid = f.AddSolid(CM_ColorRGBA{200, 180, 20, 255});
                          rect(f, g, across, -kFrameX, -kFrameY, kFrameX, kFrameY);
                          // vertical edges starting and ending a fraction into a row, and an
                          // edge on a pixel's corner
                          rect(f, solid, across, -40.3, -17.6, 12.45, 21.3);
                          // Here the top and bottom lie exactly on row boundaries, 48 - 8 = 40 and
                          // 48 + 5 = 53, so the shape begins and ends without a partly covered
                          // row.
                          rect(f, five, across, 20, -5, 33, 8);
                      },
                      Copies::kWhereAllowed});
    scenes.push_back({"slanted edges across the frame",
                      [=](RendererFixture& f, auto&) {
                          const UT_UniqueId back = f.AddGradient(CM_Color::kLinear, {{0.0, kGreen}, {1.0, kBlue}});
                          const UT_UniqueId red = f.AddSolid(kRed);
                          // a whole-frame shape whose side edges slant just off the frame
                          f.Polygon(f.Track(f.NewLayer()), {{-90, -60}, {95, -60}, {90, 60}, {-95, 60}}, &back, {}, &across);
                          // The right edge moves by one unit over 80 rows, so two neighbouring
                          // rows differ by very little. Even so, no row may be copied.
                          f.Polygon(f.Track(f.NewLayer()), {{-30, -40}, {31, -40}, {30, 40}, {-30, 40}}, &red, {}, &across);
                      },
                      Copies::kNone});
    scenes.push_back({"a translucent rectangle over a whole-frame gradient",
                      [=](RendererFixture& f, auto&) {
                          const UT_UniqueId back = f.AddGradient(CM_Color::kLinear, {{0.0, kGreen}, {1.0, kBlue}});
                          const UT_UniqueId veil = f.AddSolid(CM_ColorRGBA{200, 10, 10, 120});
                          rect(f, back, across, -kFrameX, -kFrameY, kFrameX, kFrameY);
                          // Copying is not limited to opaque shapes: rows through the veil repeat
                          // too, as neither its alpha nor the gradient behind it changes along y.
                          rect(f, veil, across, -40, -20, 30, 25);
                      },
                      Copies::kWhereAllowed});
    scenes.push_back({"a rectangle clipped by a rectangle", [=](RendererFixture& f, std::function<void()>& render) {
                          const UT_UniqueId back = f.AddGradient(CM_Color::kLinear, {{0.0, kGreen}, {1.0, kBlue}});
                          const UT_UniqueId red = f.AddSolid(kRed);
                          GR_Layer& behind = f.NewLayer();
                          f.Rect(behind, -kFrameX, -kFrameY, kFrameX, kFrameY, &back, {}, &across);
                          GR_Layer& shape = f.NewLayer();
                          f.Rect(shape, -30, -20, 40, 30, &red);
                          GR_Layer& content = f.NewLayer();
                          // The mask covers x = -30 .. 40 and y = -20 .. 30, so of this rectangle
                          // just x = -30 .. 20 and y = -20 .. 10 remains. Both have upright and
                          // level edges, which the clipping must preserve.
                          f.Rect(content, -60, -40, 20, 10, &red, {}, &across);
                          render = [&f, &shape, &content, &behind] {
                              f.renderer.RenderLayer(f.ops, &behind);
                              f.renderer.BeginMask(false);
                              f.renderer.RenderLayer(f.ops, &shape);
                              f.renderer.EndMaskDefinition();
                              f.renderer.RenderLayer(f.ops, &content);
                              f.renderer.PopMask();
                          };
                      }});
    return scenes;
}

}  // namespace shaded_spans_test

TEST(SR_ShadedSpans, EveryByteOfAShadedRenderIsTheFloatCompositorsByte) {
    using namespace shaded_spans_test;
    // Summed over all scenes and settings, because a single combination may rightly store nothing
    // in place or copy no row. The checks after the loops make sure that each path ran somewhere.
    std::int64_t inPlace = 0;
    std::int64_t copiedRows = 0;
    for (const Scene& scene : Scenes()) {
        // Each tuple is fragments, texture budget, straight alpha and background alpha. The last
        // three use an opaque background; with 200 instead, composited rows may be neither copied
        // nor stored in place.
        for (const auto& [fragments, budget, straight, alpha] :
             {std::tuple{true, true, false, 200}, std::tuple{true, false, false, 200}, std::tuple{false, true, false, 200},
              std::tuple{false, false, false, 200}, std::tuple{true, true, true, 200}, std::tuple{false, false, true, 200},
              std::tuple{true, true, false, 255}, std::tuple{false, false, false, 255}, std::tuple{true, false, true, 255}}) {
            SCOPED_TRACE(scene.name + (fragments ? ", fragments" : ", thinned") + (budget ? ", smoothed" : ", unsmoothed") +
                         (straight ? ", straight alpha" : "") + (alpha == 255 ? ", opaque background" : ""));
            // the plain path: float spans, every row painted, every edge pixel walked
            const Result floats = Render(scene, fragments, budget, straight, false, false, alpha, false);
            const Result stored = Render(scene, fragments, budget, straight, true, false, alpha);
            // only composited rows over a background of full alpha are stored while painted
            if (alpha != 255 || straight) EXPECT_EQ(stored.inPlacePixels, 0);
            inPlace += stored.inPlacePixels;
            // The reference must not use the paths under test, or they would be compared with
            // themselves.
            EXPECT_EQ(floats.shadedPixels, 0);
            EXPECT_EQ(floats.copiedRows + stored.copiedRows, 0);
            // Asks for more than 157 pixels, one full row, so that a few stray runs do not pass
            // for the stored path at work.
            EXPECT_GT(stored.shadedPixels, kWidth) << "the stored path took no run";
            // rows like the row above copied, with and without shaded spans
            const Result copiedFloats = Render(scene, fragments, budget, straight, false, true, alpha);
            const Result copied = Render(scene, fragments, budget, straight, true, true, alpha);
            // composited rows keep the target's alpha: alike in two rows only when all of it is full
            const bool allowed = straight || alpha == 255;
            // Slanted edges rule out copying under every setting, and a background of alpha 200
            // rules it out for every scene unless alpha is straight.
            if (scene.copies == Copies::kNone || !allowed) EXPECT_EQ(copied.copiedRows + copiedFloats.copiedRows, 0);
            if (scene.copies == Copies::kWhereAllowed && allowed) {
                // More than 24 of the 96 rows have to be copies, so the shortcut must work over a
                // good part of the picture.
                EXPECT_GT(copied.copiedRows, kHeight / 4) << "no row was copied";
                // Whether a row repeats depends on the shapes and the target, not on how the spans
                // are stored, so both counts must agree.
                EXPECT_EQ(copied.copiedRows, copiedFloats.copiedRows);
            }
            copiedRows += copied.copiedRows;
            for (const Result* other : {&stored, &copiedFloats, &copied}) {
                // Size and format are asserted, not just expected, since the comparison below
                // reads the same number of bytes from both pictures.
                ASSERT_EQ(floats.image.size(), other->image.size());
                ASSERT_EQ(floats.image.format(), other->image.format());
                int differing = 0;
                // Compares 157 * 4 = 628 bytes a row, alpha included. Differing rows are counted
                // first, so a broken picture gives one message and not up to 96.
                for (int y = 0; y < kHeight; ++y)
                    if (std::memcmp(floats.image.constScanLine(y), other->image.constScanLine(y),
                                    static_cast<std::size_t>(kWidth) * 4) != 0)
                        ++differing;
                EXPECT_EQ(differing, 0) << "rows differ"
                                        << (other == &stored ? "" : other == &copied ? ", rows copied" : ", rows copied, floats");
            }
        }
    }
    EXPECT_GT(inPlace, 0) << "no span was stored into its row while painted";
    EXPECT_GT(copiedRows, 0) << "no row was copied from the row above";
}

// A straight-alpha render leaves alpha bytes below 255 behind, over which composited rows keep
// them: the spans of a later render may no longer be stored as opaque pixels in place.
TEST(SR_ShadedSpans, ACompositedRenderAfterAStraightOneKeepsItsAlpha) {
    using namespace shaded_spans_test;
    QImage images[2];
    std::int64_t inPlace[2] = {};
    // The first pass, with shaded spans off, is the reference at index 0; the second, with them
    // on, goes to index 1.
    for (const bool shadedSpans : {false, true}) {
        RendererFixture f(kWidth, kHeight, true, true, true);
        CountingCanvas canvas;
        (void)canvas.SetSize(kWidth, kHeight, 32);
        canvas.SetViewport(0, 0, kWidth, kHeight);
        f.ops.SetCanvas(&canvas);
        f.renderer.SetShadedSpans(shadedSpans);
        // Alpha runs from 90 to 160 and does not reach 255, so the straight render leaves
        // translucent bytes wherever the gradient fully covers a pixel.
        const UT_UniqueId veil = f.AddGradient(CM_Color::kLinear, {{0.0, CM_ColorRGBA{200, 10, 10, 90}}, {1.0, CM_ColorRGBA{10, 10, 200, 160}}});
        const UT_UniqueId g = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue}, {1.0, kRed}});
        const GR_Matrix2d across(120, 0, 0, 120, -60, 0);
        GR_Layer& back = f.NewLayer();
        f.Rect(back, -75, -45, 75, 45, &veil, {}, &across);
        GR_Layer& front = f.NewLayer();
        // Lies wholly inside the rectangle behind it, so each pixel it paints sits on one the
        // straight render has already changed.
        f.Rect(front, -50, -30, 60, 35, &g, {}, &across);
        SR_CoverageCell::ResetDitherIndex();
        // The background starts out fully opaque, which on its own would let spans be stored in
        // place. Just the pixels left by the first render stand against it.
        canvas.SetBackgroundColor(CM_ColorRGBA{250, 245, 230, 255});
        (void)canvas.BeginFrame(true, true, false);
        // Both renders share one frame, with no BeginFrame between them that would clear the
        // first. The setting is changed while no render is open.
        f.renderer.SetStraightAlpha(true);
        f.renderer.BeginRender();
        f.renderer.RenderLayer(f.ops, &back);
        f.renderer.EndRender();
        f.renderer.SetStraightAlpha(false);
        f.renderer.BeginRender();
        f.renderer.RenderLayer(f.ops, &front);
        f.renderer.EndRender();
        canvas.EndFrame(true);
        // The counting canvas is destroyed before the fixture, so ops must not go on pointing at
        // it.
        f.ops.SetCanvas(&f.canvas);
        images[shadedSpans ? 1 : 0] = canvas.GetImage().copy();
        inPlace[shadedSpans ? 1 : 0] = canvas.inPlacePixels;
    }
    // A span stored in place would write alpha 255 over the bytes that a composited render has to
    // keep.
    EXPECT_EQ(inPlace[1], 0);
    ASSERT_EQ(images[0].size(), images[1].size());
    EXPECT_TRUE(images[0] == images[1]) << "the renders differ";
    // the straight render did leave translucent alpha under the composited one
    EXPECT_LT(qAlpha(images[1].pixel(kWidth / 2, kHeight / 2)), 255);
}
