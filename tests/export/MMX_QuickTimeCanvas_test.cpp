/*
 * Renders small fixed scenes into an off-screen world through the movie canvas and compares the
 * resulting bytes between renderer settings that are meant to change speed, not pixels. One helper
 * builds the scene, canvas and renderer afresh for each call, draws one frame and returns the
 * pixel bytes as a flat vector. The first test switches the shaded-span path on and off. The
 * second does the same for row copying, and also uses the canvas's count to prove that copying
 * really took place where it is expected and nowhere else.
 */
#include "export/MMX_QuickTimeCanvas.h"

#include "tests/render/software/SR_RendererFixture.h"

#include "platform/QT_GWorld.h"

#include "color/CM_Texture.h"

#include "bitmap/BM_PixelMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace sr_test;

namespace quicktime_canvas_test {

// An odd width gives 24-bit rows of 141 * 3 = 423 pixel bytes, which is not a multiple of four.
constexpr int kWidth = 141;
constexpr int kHeight = 80;

// The movie canvas, counting the rows copied from the row above.
class CountingCanvas : public MMX_QuickTimeCanvas {
public:
    // The base class decides and does the copying; a refused request adds nothing. The sum is of
    // rows, not calls, so one accepted call with a count of 5 adds 5.
    bool CopyRowAbove(const SR_RenderOptions& options, std::int32_t row, std::int32_t count) override {
        const bool copied = MMX_QuickTimeCanvas::CopyRowAbove(options, row, count);
        if (copied) copiedRows += count;
        return copied;
    }
    std::int64_t copiedRows = 0;
};

// What a render draws: a gradient, a repeating picture over part of it and a translucent
// gradient in front; or rectangles over a whole-frame gradient, whose rows between their
// edges come out alike, with a triangle whose rows never do.
enum class Scene { kMixed, kRectangles };

// The world's bytes after one render of the scene, with the covered runs of opaque shaders
// stored as 8-bit pixels or not, and rows like the row above copied or painted.
std::vector<std::uint8_t> RenderWorld(std::int32_t depth, bool straight, bool shadedSpans, bool sameRows = false,
                                      Scene scene = Scene::kMixed, std::int64_t* copiedRows = nullptr) {
    // Declared before the canvas, so the fixture is destroyed after it; the ops must therefore
    // stop pointing at the canvas before this function returns.
    RendererFixture f(kWidth, kHeight);
    CountingCanvas canvas;
    // A fatal ASSERT cannot be used in a function that returns a value, so failures here are
    // recorded and the render goes on.
    EXPECT_TRUE(canvas.SetSize(kWidth, kHeight, depth));
    canvas.SetViewport(0, 0, kWidth, kHeight);
    f.ops.SetCanvas(&canvas);
    f.renderer.SetShadedSpans(shadedSpans);
    f.renderer.SetSameRows(sameRows);
    f.renderer.SetStraightAlpha(straight);

    const UT_UniqueId back = f.AddGradient(CM_Color::kLinear, {{0.0, kBlue}, {0.4, CM_ColorRGBA{40, 220, 90, 255}}, {1.0, kRed}});
    const UT_UniqueId front =
        f.AddGradient(CM_Color::kRadial, {{0.0, CM_ColorRGBA{255, 255, 0, 120}}, {1.0, CM_ColorRGBA{0, 0, 0, 255}}});
    // The inner block ends the pin's life before the map is moved into the texture.
    auto pixels = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(6, 5);
    {
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
        EXPECT_TRUE(pixels->LockPixels(pin));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                // Each channel stays within a byte: 40 * 5 = 200, 50 * 4 = 200, and 200 - 9 * 5 *
                // 4 = 20 at the far corner. No value wraps, and every texel is opaque.
                const BM_PixelBgra32 texel{static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(50 * y),
                                           static_cast<std::uint8_t>(200 - 9 * x * y), 255};
                pixels->SetPixel(x, y, &texel);
            }
    }
    auto texture = std::make_unique<CM_Texture>(f.palette->GetFlavours()[0].version, u"t", std::move(pixels), true);
    // The id is read here because the next statement gives the texture away to the palette.
    const UT_UniqueId textured = texture->GetId();
    f.palette->AppendColor(std::move(texture));
    // The 30 and -30 terms tilt this gradient, so its colours shift from row to row.
    const GR_Matrix2d across(100, 30, -30, 100, -50, 0);
    const GR_Matrix2d tile(13, 0, 0, 11, 2, 1);
    const GR_Matrix2d round(30, 0, 0, 30, 10, 5);
    if (scene == Scene::kMixed) {
        f.Rect(f.Track(f.NewLayer()), -68, -38, 69, 39, &back, {}, &across);
        f.Polygon(f.Track(f.NewLayer()), {{-60, -30}, {20, -35}, {40, 30}, {-50, 20}}, &textured, {}, &tile);
        f.Polygon(f.Track(f.NewLayer()), {{-10, -20}, {60, -10}, {30, 36}}, &front, {}, &round);
    } else {
        // With no tilt the colours vary along x alone, which lets neighbouring rows come out
        // alike.
        const GR_Matrix2d along(120, 0, 0, 120, -60, 0);
        const UT_UniqueId solid = f.AddSolid(CM_ColorRGBA{200, 180, 20, 255});
        f.Rect(f.Track(f.NewLayer()), -80, -50, 80, 50, &back, {}, &along);
        // Fractional edges leave partly covered pixels along the rectangle's border, so copied
        // rows must reproduce soft edges too.
        f.Rect(f.Track(f.NewLayer()), -50.3, -20.6, 10.45, 25.3, &solid, {}, &along);
        f.Rect(f.Track(f.NewLayer()), 20, -30, 45, -5, &back, {}, &along);
        f.Polygon(f.Track(f.NewLayer()), {{30, 5}, {60, 10}, {40, 36}}, &solid, {}, &along);
    }

    // The dither index is static and outlives a render. Without this reset, two renders could
    // start at different dither positions and differ in bytes for that reason alone.
    SR_CoverageCell::ResetDitherIndex();
    canvas.SetBackgroundColor(CM_ColorRGBA{240, 230, 250, 180});
    EXPECT_TRUE(canvas.BeginFrame(true, true, false));
    f.renderer.BeginRender();
    for (GR_Layer* layer : f.GetTrackedLayers()) f.renderer.RenderLayer(f.ops, layer);
    f.renderer.EndRender();
    // Puts the fixture's own canvas back before the local one goes out of scope.
    f.ops.SetCanvas(&f.canvas);
    if (copiedRows != nullptr) *copiedRows = canvas.copiedRows;

    QT_GWorld* world = canvas.GetWorld();
    std::vector<std::uint8_t> bytes;
    // An empty result stands for a missing world; the tests assert that their reference bytes are
    // not empty, so two failed renders cannot pass as equal.
    if (world == nullptr) return bytes;
    // Just the pixels of a row are gathered, 423 bytes at 24 bits and 564 at 32, so any padding
    // after them stays out of the comparison.
    const std::size_t rowBytes = static_cast<std::size_t>(kWidth) * (depth == 24 ? 3 : 4);
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* row = world->GetRowAddress(y);
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
}

}  // namespace quicktime_canvas_test

TEST(MMX_QuickTimeCanvas, OpaqueShadedRunsStoredAsBytesGiveTheWorldTheFloatCompositorsBytes) {
    using namespace quicktime_canvas_test;
    for (const std::int32_t depth : {24, 32}) {
        for (const bool straight : {false, true}) {
            SCOPED_TRACE(std::to_string(depth) + (straight ? " bits, straight alpha" : " bits, composited"));
            const std::vector<std::uint8_t> floats = RenderWorld(depth, straight, false);
            const std::vector<std::uint8_t> stored = RenderWorld(depth, straight, true);
            ASSERT_FALSE(floats.empty());
            ASSERT_EQ(floats.size(), stored.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < floats.size(); ++i) differing += floats[i] != stored[i] ? 1 : 0;
            EXPECT_EQ(differing, 0u);
        }
    }
}

// Rows copied from the row above give the world the bytes painted rows give; composited 32-bit
// rows keep the world's alpha, so only 24-bit worlds and straight alpha copy.
TEST(MMX_QuickTimeCanvas, RowsCopiedFromTheRowAboveGiveTheWorldThePaintedBytes) {
    using namespace quicktime_canvas_test;
    for (const Scene scene : {Scene::kMixed, Scene::kRectangles}) {
        for (const std::int32_t depth : {24, 32}) {
            for (const bool straight : {false, true}) {
                SCOPED_TRACE(std::string(scene == Scene::kMixed ? "mixed, " : "rectangles, ") + std::to_string(depth) +
                             (straight ? " bits, straight alpha" : " bits, composited"));
                // One painted reference serves both passes of the loop below, so the pass with
                // shaded spans checks that path and row copying together.
                const std::vector<std::uint8_t> painted = RenderWorld(depth, straight, false, false, scene);
                ASSERT_FALSE(painted.empty());
                for (const bool shadedSpans : {false, true}) {
                    std::int64_t copiedRows = 0;
                    const std::vector<std::uint8_t> copied = RenderWorld(depth, straight, shadedSpans, true, scene, &copiedRows);
                    const bool allowed = depth == 24 || straight;
                    // The bound is 80 / 4 = 20, so at least 21 rows must be copied; this keeps the
                    // byte comparison from passing merely because nothing was copied. The mixed
                    // scene must copy none, even at depths where copying is allowed.
                    if (scene == Scene::kRectangles && allowed) EXPECT_GT(copiedRows, quicktime_canvas_test::kHeight / 4);
                    else EXPECT_EQ(copiedRows, 0);
                    ASSERT_EQ(painted.size(), copied.size());
                    std::size_t differing = 0;
                    for (std::size_t i = 0; i < painted.size(); ++i) differing += painted[i] != copied[i] ? 1 : 0;
                    EXPECT_EQ(differing, 0u) << (shadedSpans ? "shaded spans" : "floats");
                }
            }
        }
    }
}
