/*
 * Checks the canvas calls made when a bitmap is drawn as a textured rectangle, as a frame or for
 * picking. A render finds the bitmap's texture through its hook, whose key leads into the shared
 * texture registry, draws it under a temporary model-view matrix, and lays a colour overlay on top
 * if the current transform calls for one. In a picking mode both texture and overlay are left out.
 * The fixture can plug in a texture that logs to the same canvas, so one log shows the order of
 * the steps.
 */
#include "drawing/render/GR_ImageRenderer.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"
#include "canvas/VS_KwyBitmapHook.h"
#include "canvas/VS_TextureRegistry.h"
#include "canvas/VS_TextureShader.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

std::unique_ptr<BM_KwyBitmap> makeBitmap(std::int32_t width, std::int32_t height) {
    return std::make_unique<BM_KwyBitmap>(std::make_unique<BM_PixelMap<BM_PixelBgra32>>(width, height));
}

// A texture that logs its draws into the canvas, with the model-view it was drawn under.
class LoggingShader : public VS_Shader {
public:
    // Holds a plain pointer, so the canvas must outlive the shader's last draw. The tests declare
    // the fixture before the bitmap; the bitmap goes first, and the end of its hook takes the
    // texture out of the registry.
    explicit LoggingShader(RecordingCanvas& canvas) : m_canvas(&canvas) {}
    void Draw(VS_RenderContext&, VS_ColorTransform*, bool, const VS_Vec3&, const VS_Vec3&, std::int32_t flags) override {
        VS_Matrix4 mv;
        // Read during the draw, since the renderer puts the old matrix back right after it.
        m_canvas->GetModelViewMatrix(mv);
        m_canvas->Log("ShaderDraw", {double(flags), mv.At(0, 0), mv.At(1, 1), mv.At(3, 0), mv.At(3, 1)});
    }
    std::int32_t ComputeSize() const override { return 0; }

private:
    RecordingCanvas* m_canvas;
};

struct ImageFixture {
    RecordingCanvas canvas;
    GR_GraphicOps ops;
    GR_ImageRenderer renderer;

    // Binding leaves matrix calls in the log, so a test that compares whole call lists clears it
    // first.
    ImageFixture() { ops.SetCanvas(&canvas); }

    // Gives the bitmap a hook whose key holds a logging texture.
    void AttachLoggingTexture(BM_KwyBitmap& bitmap, bool unloaded = false) {
        auto hook = std::make_unique<VS_KwyBitmapHook>();
        // The key has to be read before the hook is moved into the bitmap.
        const std::int32_t key = hook->GetKey();
        bitmap.SetHook(std::move(hook));
        VS_ShaderRef shader(new LoggingShader(canvas));
        shader->SetUnloaded(unloaded);
        VS_TextureRegistry::Instance().Insert(key, shader, 0.0f);
    }

    std::vector<VS_Vec3> Vertices() const {
        std::vector<VS_Vec3> out;
        for (const auto& call : canvas.GetCalls())
            if (call.op == "AddVertex")
                out.push_back(
                    {static_cast<float>(call.args[0]), static_cast<float>(call.args[1]), static_cast<float>(call.args[2])});
        return out;
    }
};

}  // namespace

TEST(GR_ImageRenderer, TextureCoversTheDrawingRectangleUnderTheSavedModelView) {
    ImageFixture f;
    auto bitmap = makeBitmap(100, 50);
    f.AttachLoggingTexture(*bitmap);
    f.canvas.Clear();
    f.renderer.Render(f.ops, bitmap.get());
    ASSERT_EQ(f.canvas.GetOps(), (std::vector<std::string>{"SetModelViewMatrix", "ShaderDraw", "SetModelViewMatrix"}));
    // Unit square scaled to 5000 x 2500 and moved to (-2500, -1250), under the identity model-view.
    EXPECT_EQ(f.canvas.GetCalls()[1].args, (std::vector<double>{9, 5000, 2500, -2500, -1250}));
    // The second matrix call must restore what the canvas had before, or later drawing would
    // inherit the bitmap's scale and offset.
    const VS_Matrix4 identity = VS_Matrix4::MakeIdentity();
    EXPECT_EQ(f.canvas.GetCalls()[2].args, std::vector<double>(identity.Data(), identity.Data() + 16));
}

// The height is scaled by the width, so a width of 0 would leave nothing to divide by. Counted as
// 1 x 2 pixels, the bitmap is 5000 wide and 10000 high, which puts its corners at y -5000 and
// 5000.
TEST(GR_ImageRenderer, ZeroWidthCountsAsOnePixel) {
    ImageFixture f;
    auto bitmap = makeBitmap(0, 2);
    f.ops.SetPickingMode(GR_GraphicOps::kPickElements);
    f.renderer.Render(f.ops, bitmap.get());
    const auto v = f.Vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0], (VS_Vec3{-2500, -5000, 0}));
    EXPECT_EQ(v[3], (VS_Vec3{2500, 5000, 0}));
}

TEST(GR_ImageRenderer, FrameIsAClosedLineStripOfFivePoints) {
    ImageFixture f;
    auto bitmap = makeBitmap(100, 50);
    f.canvas.Clear();
    f.renderer.RenderFrame(f.ops, bitmap.get(), CM_ColorRGBA(1, 2, 3, 4));
    // A line strip doesn't close itself, so the fifth vertex repeats the first.
    EXPECT_EQ(f.canvas.GetOps(), (std::vector<std::string>{"SetLineWidth", "AddColor", "BeginLineStrip", "AddVertex",
                                                           "AddVertex", "AddVertex", "AddVertex", "AddVertex",
                                                           "EndPrimitive"}));
    const auto v = f.Vertices();
    EXPECT_EQ(v.front(), v.back());
    EXPECT_EQ(v[0], (VS_Vec3{-2500, -1250, 0}));
    EXPECT_EQ(v[2], (VS_Vec3{2500, 1250, 0}));
}

TEST(GR_ImageRenderer, PickingDrawsAPlainRectangleWithoutTextureOrOverlay) {
    ImageFixture f;
    auto bitmap = makeBitmap(100, 50);
    GR_GraphicOpsWashColorTransform wash(0.5f);
    // A wash brings an overlay in normal drawing; it is set here to show that picking skips it.
    f.ops.SetColorTransform(&wash);
    f.ops.SetPickingMode(GR_GraphicOps::kPickParts);
    f.canvas.Clear();
    f.renderer.Render(f.ops, bitmap.get());
    EXPECT_EQ(f.canvas.GetOps(), (std::vector<std::string>{"BeginTriangleStrip", "AddVertex", "AddVertex", "AddVertex",
                                                           "AddVertex", "EndPrimitive"}));
    // Strip order, left edge then right edge, so the first three points and the last three each
    // form half of the rectangle.
    EXPECT_EQ(f.Vertices(), (std::vector<VS_Vec3>{{-2500, -1250, 0}, {-2500, 1250, 0}, {2500, -1250, 0}, {2500, 1250, 0}}));
    EXPECT_EQ(bitmap->GetHook(), nullptr);  // no texture asked for
}

TEST(GR_ImageRenderer, FirstRenderingGivesTheBitmapAHookAndRegistersItsTexture) {
    ImageFixture f;
    auto bitmap = makeBitmap(4, 4);
    f.renderer.Render(f.ops, bitmap.get());
    const auto* hook = dynamic_cast<VS_KwyBitmapHook*>(bitmap->GetHook());
    ASSERT_NE(hook, nullptr);
    const std::int32_t key = hook->GetKey();
    // Kept to compare with the lookup after a second render: the same shader means it wasn't built
    // again.
    const VS_ShaderRef texture = VS_TextureRegistry::Instance().FindMatch(key, 0, 2);
    ASSERT_TRUE(texture);
    const auto* textureShader = dynamic_cast<const VS_TextureShader*>(texture.Get());
    ASSERT_NE(textureShader, nullptr);
    EXPECT_FALSE(textureShader->IsTiled());
    f.renderer.Render(f.ops, bitmap.get());
    EXPECT_EQ(VS_TextureRegistry::Instance().FindMatch(key, 0, 2), texture);  // reused
    bitmap.reset();
    EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(key), 0u);  // the hook's end removes it
}

TEST(GR_ImageRenderer, TextureAskedToBeDroppedIsUsedOnceAndRemoved) {
    ImageFixture f;
    auto bitmap = makeBitmap(10, 10);
    // The unloaded mark doesn't stop the next draw; the texture is used once and its registry
    // entry is gone afterwards.
    f.AttachLoggingTexture(*bitmap, true);
    const std::int32_t key = dynamic_cast<VS_KwyBitmapHook*>(bitmap->GetHook())->GetKey();
    f.canvas.Clear();
    f.renderer.Render(f.ops, bitmap.get());
    EXPECT_EQ(f.canvas.Count("ShaderDraw"), 1u);
    EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(key), 0u);
}

TEST(GR_ImageRenderer, IdentityTransformDrawsNoOverlay) {
    ImageFixture f;
    auto bitmap = makeBitmap(100, 50);
    f.AttachLoggingTexture(*bitmap);
    f.canvas.Clear();
    f.renderer.Render(f.ops, bitmap.get());
    EXPECT_EQ(f.canvas.Count("BeginTriangleStrip"), 0u);
    EXPECT_EQ(f.canvas.Count("AddColor"), 0u);
}

TEST(GR_ImageRenderer, BlendedOverlayIsOneHalfTransparentRectangle) {
    ImageFixture f;
    auto bitmap = makeBitmap(100, 50);
    f.AttachLoggingTexture(*bitmap);
    GR_GraphicOpsWashColorTransform wash(0.5f);
    f.ops.SetColorTransform(&wash);
    // Starting without blending makes both switches visible: on for the overlay, then back to the
    // old state.
    f.canvas.SetBlending(false);
    f.ops.SetHighQuality(true);
    f.canvas.Clear();
    f.renderer.Render(f.ops, bitmap.get());
    const auto ops = f.canvas.GetOps();
    // Skips the three calls of the textured draw: set matrix, draw, restore matrix.
    ASSERT_EQ(std::vector<std::string>(ops.begin() + 3, ops.end()),
              (std::vector<std::string>{"SetBlending", "AddColor", "BeginTriangleStrip", "AddVertex", "AddVertex",
                                        "AddVertex", "AddVertex", "EndPrimitive", "SetBlending"}));
    EXPECT_EQ(f.canvas.GetCalls()[3].args, std::vector<double>{1});
    EXPECT_EQ(f.canvas.GetCalls()[4].args, (std::vector<double>{192, 192, 192, 128}));  // grey 64 washed by 0.5
    EXPECT_EQ(f.canvas.GetCalls().back().args, std::vector<double>{0});
    EXPECT_EQ(f.Vertices().front(), (VS_Vec3{2500, 1250, 0}));
}

TEST(GR_ImageRenderer, LowQualityOverlayWithoutBlendingIsASparsePattern) {
    ImageFixture f;
    auto bitmap = makeBitmap(100, 50);
    GR_GraphicOpsWashColorTransform wash(0.5f);
    f.ops.SetColorTransform(&wash);
    // High quality would switch blending on for the overlay; here the canvas state is left alone,
    // and the gaps between squares let the image show through.
    f.ops.SetHighQuality(false);
    f.canvas.SetBlending(false);
    f.AttachLoggingTexture(*bitmap);
    f.canvas.Clear();
    f.renderer.Render(f.ops, bitmap.get());
    EXPECT_EQ(f.canvas.Count("SetBlending"), 0u);
    EXPECT_EQ(f.canvas.Count("AddColor"), 1u);
    const auto v = f.Vertices();
    // 13 rows (the last 100 high), 25 columns: 7 rows of 13 squares, 6 rows of 12.
    ASSERT_EQ(v.size(), 4u * 163u);
    // Positions are collected in a set, so its size also proves that no square is drawn twice.
    std::set<std::pair<float, float>> lowerLeft;
    for (std::size_t i = 0; i < v.size(); i += 4) {
        // Each square begins at its upper right corner and ends at its lower left.
        const VS_Vec3 ur = v[i];
        const VS_Vec3 ll = v[i + 3];
        EXPECT_EQ(ur.x - ll.x, 50.0f);
        EXPECT_EQ(ur.y - ll.y, 50.0f);
        // The cast drops any fraction; the two checks that follow then fail if a square is off the
        // 200 unit grid.
        const auto row = static_cast<int>((ll.y + 1250) / 200);
        const auto column = static_cast<int>((ll.x + 2500) / 200);
        EXPECT_EQ(ll.y, -1250.0f + 200.0f * row);
        EXPECT_EQ(ll.x, -2500.0f + 200.0f * column);
        EXPECT_EQ((row + column) % 2, 0) << row << ", " << column;  // every 400 along a row, shifted on odd rows
        lowerLeft.insert({ll.x, ll.y});
    }
    EXPECT_EQ(lowerLeft.size(), 163u);
    EXPECT_TRUE(lowerLeft.contains({-2500.0f, -1250.0f}));
    EXPECT_TRUE(lowerLeft.contains({-2300.0f, -1050.0f}));
    // Row 12 starts at -1250 + 2400 = 1150 and column 24 at -2500 + 4800 = 2300; 12 + 24 is even,
    // so this cell is filled.
    EXPECT_TRUE(lowerLeft.contains({2300.0f, 1150.0f}));  // last row, last column
}

TEST(GR_ImageRenderer, NothingIsDrawnWithoutACanvas) {
    GR_GraphicOps ops;
    GR_ImageRenderer renderer;
    auto bitmap = makeBitmap(10, 10);
    renderer.Render(ops, bitmap.get());
    renderer.RenderFrame(ops, bitmap.get(), CM_ColorRGBA());
    // A missing hook shows that the renderer returned before asking for a texture.
    EXPECT_EQ(bitmap->GetHook(), nullptr);
}
