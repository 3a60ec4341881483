#include "canvas/VS_TextureShader.h"

#include "canvas/VS_ColorTransform.h"
#include "canvas/VS_KwyBitmapHook.h"
#include "canvas/VS_TextureRegistry.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/RecordingContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// A canvas that turns a bitmap into one white quad over the unit square centred on the origin,
// as the screen canvases do, and notes the cell (the model-view's translation less one half)
// of every quad it draws.
class TileCanvas : public RecordingCanvas {
public:
    void DrawBitmap(const BM_UncompressedBitmap& pixelMap, float ratio) override {
        static_cast<void>(ratio);
        ++bitmapsDrawn;
        lastWidth = pixelMap.GetWidth();
        BeginTriangleFan();
        AddColor(CM_ColorRGBA(255, 255, 255, 255));
        AddVertex({-0.5f, -0.5f, 0});
        AddVertex({0.5f, -0.5f, 0});
        AddVertex({0.5f, 0.5f, 0});
        AddVertex({-0.5f, 0.5f, 0});
        EndPrimitive();
    }
    void DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first, const VS_TexCoord* coords,
                    VS_CanvasTextureObj* texture) override {
        RecordingCanvas::DrawArrays(type, count, first, coords, texture);
        VS_Matrix4 modelView;
        GetModelViewMatrix(modelView);
        const VS_Vec3 t = modelView.GetTranslation();
        if (count == 4 && type == kTriangleFan && GetCurrentColor() == CM_ColorRGBA(255, 255, 255, 255))
            cells.emplace_back(static_cast<int>(t.x - 0.5f), static_cast<int>(t.y - 0.5f));
        else
            others.push_back(type);
    }

    int bitmapsDrawn = 0;
    std::int32_t lastWidth = 0;
    std::vector<std::pair<int, int>> cells;
    std::vector<std::int32_t> others;
};

class OverlayTransform : public VS_ColorTransform {
public:
    explicit OverlayTransform(bool overlay) : m_overlay(overlay) {}
    bool NeedsOverlay() const override { return m_overlay; }
    void TransformColor(CM_ColorRGBA& out, CM_ColorRGBA in) override { out = CM_ColorRGBA(in.r, 0, 0, in.a); }
    void TransformColors(const CM_ColorRGBA* first, const CM_ColorRGBA* last, CM_ColorRGBA* out) override {
        for (; first != last; ++first, ++out) TransformColor(*out, *first);
    }
    bool IsPerGroup() const override { return false; }
    void SetGroupKey(std::int32_t) override {}
    std::int32_t GetGroupValue() const override { return 0; }

private:
    bool m_overlay;
};

using Cells = std::vector<std::pair<int, int>>;

// Shaders under a budget that keeps their tiles, as the application sets it up.
class TextureShaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        VS_ShaderPtr::SetTypeCategory(UT_SimpleCacheMgr::kShaderCategory);
        auto budget = std::make_unique<UT_SimpleCacheMgr>();
        budget->SetCategoryBudget(UT_SimpleCacheMgr::kShaderCategory, 64 * UT_SimpleCacheMgr::kBytesPerUnit);
        UT_SimpleCacheMgr::InstallInstance(std::move(budget));
        context.canvas = &canvas;
    }
    void TearDown() override {
        UT_SimpleCacheMgr::InstallInstance(nullptr);
        VS_ShaderPtr::SetTypeCategory(0);
    }

    Cells DrawOver(VS_TextureShader& shader, VS_Vec3 min, VS_Vec3 max, VS_ColorTransform* transform = nullptr) {
        canvas.cells.clear();
        canvas.others.clear();
        shader.Draw(context, transform, true, min, max, 0xff);
        return canvas.cells;
    }

    TileCanvas canvas;
    RecordingContext context;
    BM_PixelMap<BM_PixelRgba32> pixels{4, 2};
};

TEST_F(TextureShaderTest, TiledFillsDrawEveryCellTheWidenedAreaTouches) {
    VS_TextureShader shader(&pixels);
    EXPECT_TRUE(shader.IsTiled());
    EXPECT_EQ(DrawOver(shader, {-0.5f, -0.5f, 0}, {1.5f, 0.5f, 0}),
              (Cells{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}}));
    // Corners on whole numbers still reach one more cell on every side.
    EXPECT_EQ(DrawOver(shader, {0, 0, 0}, {1, 1, 0}).size(), 9U);
    EXPECT_EQ(canvas.cells.front(), (std::pair{-1, -1}));
    EXPECT_EQ(canvas.cells.back(), (std::pair{1, 1}));
    // One recording of the tile serves every draw.
    EXPECT_EQ(canvas.bitmapsDrawn, 1);
    EXPECT_EQ(canvas.lastWidth, 4);
    EXPECT_EQ(canvas.GetRenderStateDepth(), 0U);

    shader.SetTiled(false);
    EXPECT_EQ(DrawOver(shader, {-0.5f, -0.5f, 0}, {1.5f, 0.5f, 0}), (Cells{{0, 0}}));
}

TEST_F(TextureShaderTest, BoundsAreTheWidenedAreaRoundedOutToCells) {
    VS_TextureShader shader(&pixels);
    struct Case {
        VS_Vec3 min, max, outMin, outMax;
    };
    const Case cases[] = {
        {{-0.5f, -0.5f, 0}, {1.5f, 0.5f, 0}, {-1, -1, 0}, {2, 1, 0}},
        {{0, 0, 0}, {1, 1, 0}, {-1, -1, 0}, {2, 2, 0}},
        {{0.2f, 0.3f, 5}, {0.4f, 0.6f, 5}, {0, 0, 0}, {1, 1, 0}},
        {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}},  // empty: not widened
    };
    for (const Case& c : cases) {
        VS_Vec3 outMin, outMax;
        EXPECT_TRUE(shader.GetBounds(c.min, c.max, outMin, outMax));
        EXPECT_EQ(outMin, c.outMin);
        EXPECT_EQ(outMax, c.outMax);
    }
    EXPECT_EQ(shader.ComputeSize(), 100);
}

TEST_F(TextureShaderTest, WithoutPixelsOnlyTheOverlayQuadIsDrawn) {
    canvas.logDraws = true;
    BM_PixelMap<BM_PixelRgba32> empty;
    for (const BM_UncompressedBitmap* map : {static_cast<const BM_UncompressedBitmap*>(nullptr),
                                             static_cast<const BM_UncompressedBitmap*>(&empty)}) {
        VS_TextureShader shader(map);
        OverlayTransform overlay(true);
        EXPECT_TRUE(DrawOver(shader, {0, 0, 0}, {2, 3, 0}, &overlay).empty());
        EXPECT_EQ(canvas.bitmapsDrawn, 0);
        EXPECT_EQ(shader.GetTile(), nullptr);
        ASSERT_EQ(canvas.others, (std::vector<std::int32_t>{VS_Canvas::kTriangleFan}));
        // The quad min, (min x, max y), max, (max x, min y) in the transformed grey.
        const auto& calls = canvas.GetCalls();
        const auto quad = std::find_if(calls.rbegin(), calls.rend(), [](const auto& c) { return c.op == "DrawArrays"; });
        ASSERT_NE(quad, calls.rend());
        EXPECT_EQ(quad->args,
                  (std::vector<double>{VS_Canvas::kTriangleFan, 4, 0, 0, 0, 0, 0, 128, 0, 0, 128, 0, 3, 0, 128, 0, 0, 128,
                                       2, 3, 0, 128, 0, 0, 128, 2, 0, 0, 128, 0, 0, 128}));
    }

    // With pixels the tiles come first and stay untransformed; no overlay unless asked for.
    VS_TextureShader shader(&pixels);
    OverlayTransform plain(false);
    EXPECT_EQ(DrawOver(shader, {0.25f, 0.25f, 0}, {0.75f, 0.75f, 0}, &plain), (Cells{{0, 0}}));
    EXPECT_TRUE(canvas.others.empty());
    OverlayTransform overlay(true);
    EXPECT_EQ(DrawOver(shader, {0.25f, 0.25f, 0}, {0.75f, 0.75f, 0}, &overlay), (Cells{{0, 0}}));
    EXPECT_EQ(canvas.others.size(), 1U);
}

TEST_F(TextureShaderTest, ChangedPixelsUnloadTheShadersOfTheKeyAndTheNextDrawRecordsAgain) {
    BM_KwyBitmap bitmap(std::make_unique<BM_PixelMap<BM_PixelRgba32>>(2, 2));
    auto hook = std::make_unique<VS_KwyBitmapHook>();
    const std::int32_t key = hook->GetKey();
    bitmap.SetHook(std::move(hook));
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    auto* shader = new VS_TextureShader(bitmap.GetPixelMap());
    registry.Insert(key, VS_ShaderRef(shader), 0.0f);
    auto* other = new VS_TextureShader(bitmap.GetPixelMap());
    registry.Insert(key, VS_ShaderRef(other), 4.0f);

    EXPECT_EQ(DrawOver(*shader, {0.5f, 0.5f, 0}, {0.6f, 0.6f, 0}).size(), 1U);
    EXPECT_NE(shader->GetTile(), nullptr);
    bitmap.NotifyChanged();
    EXPECT_TRUE(shader->IsUnloaded());
    EXPECT_TRUE(other->IsUnloaded());
    EXPECT_EQ(shader->GetTile(), nullptr);
    EXPECT_EQ(DrawOver(*shader, {0.5f, 0.5f, 0}, {0.6f, 0.6f, 0}).size(), 1U);
    EXPECT_EQ(canvas.bitmapsDrawn, 2);
    EXPECT_NE(shader->GetTile(), nullptr);

    // Edited palette colours leave an image tile as it is.
    registry.MarkColoursEdited();
    EXPECT_FALSE(shader->AreColorsStale());
    EXPECT_NE(shader->GetTile(), nullptr);

    // Invalidating drops the tile as well; the hook's end removes the key's entries.
    shader->Invalidate();
    EXPECT_EQ(shader->GetTile(), nullptr);
    bitmap.SetHook(nullptr);
    EXPECT_EQ(registry.CountEntries(key), 0U);
}

TEST_F(TextureShaderTest, AnEvictedTileIsRecordedAgain) {
    VS_TextureShader shader(&pixels);
    EXPECT_EQ(DrawOver(shader, {0.25f, 0.25f, 0}, {0.5f, 0.5f, 0}).size(), 1U);
    UT_SimpleCacheMgr::InstallInstance(nullptr);  // the budget lets go of everything it held
    UT_SimpleCacheMgr::Instance()->SetCategoryBudget(UT_SimpleCacheMgr::kShaderCategory,
                                                     64 * UT_SimpleCacheMgr::kBytesPerUnit);
    EXPECT_EQ(DrawOver(shader, {0, 0, 0}, {1.5f, 0.5f, 0}), (Cells{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}}));
    EXPECT_EQ(canvas.bitmapsDrawn, 2);
}

// A tile holds the device textures of the canvas that recorded it: a second canvas (another
// view, or an off-screen one that drew the image first) records its own, and each canvas
// keeps replaying its own tile.
TEST_F(TextureShaderTest, EachCanvasDrawsATileItRecordedItself) {
    TileCanvas other;
    RecordingContext otherContext(&other);
    VS_TextureShader shader(&pixels);
    shader.Draw(otherContext, nullptr, true, {0.25f, 0.25f, 0}, {0.5f, 0.5f, 0}, 0xff);
    EXPECT_EQ(other.bitmapsDrawn, 1);
    EXPECT_EQ(other.cells, (Cells{{0, 0}}));
    const VS_CanvasObj* otherTile = shader.GetTile(&other);
    ASSERT_NE(otherTile, nullptr);

    EXPECT_EQ(shader.GetTile(&canvas), nullptr);
    EXPECT_EQ(DrawOver(shader, {0.25f, 0.25f, 0}, {0.5f, 0.5f, 0}), (Cells{{0, 0}}));
    EXPECT_EQ(canvas.bitmapsDrawn, 1);
    ASSERT_NE(shader.GetTile(&canvas), nullptr);
    EXPECT_NE(shader.GetTile(&canvas), otherTile);

    // Each canvas goes on with its own tile.
    for (int draw = 0; draw < 2; ++draw) {
        EXPECT_EQ(DrawOver(shader, {0.25f, 0.25f, 0}, {0.5f, 0.5f, 0}), (Cells{{0, 0}}));
        shader.Draw(otherContext, nullptr, true, {0.25f, 0.25f, 0}, {0.5f, 0.5f, 0}, 0xff);
    }
    EXPECT_EQ(canvas.bitmapsDrawn, 1);
    EXPECT_EQ(other.bitmapsDrawn, 1);
    EXPECT_EQ(shader.GetTile(&other), otherTile);

    // Unloading drops every canvas's tile.
    shader.SetUnloaded(true);
    EXPECT_EQ(shader.GetTile(&canvas), nullptr);
    EXPECT_EQ(shader.GetTile(&other), nullptr);
}

// A canvas made where one that drew before was (the same address) is a new canvas: it records
// its own tile rather than replaying the one holding the gone canvas's device textures.
TEST_F(TextureShaderTest, ANewCanvasAtAGoneCanvasAddressRecordsItsOwnTile) {
    VS_TextureShader shader(&pixels);
    alignas(TileCanvas) unsigned char place[sizeof(TileCanvas)];
    auto* first = new (place) TileCanvas;
    {
        RecordingContext context(first);
        shader.Draw(context, nullptr, true, {0.25f, 0.25f, 0}, {0.5f, 0.5f, 0}, 0xff);
    }
    EXPECT_EQ(first->bitmapsDrawn, 1);
    first->~TileCanvas();

    auto* second = new (place) TileCanvas;
    EXPECT_EQ(shader.GetTile(second), nullptr);
    {
        RecordingContext context(second);
        shader.Draw(context, nullptr, true, {0.25f, 0.25f, 0}, {0.5f, 0.5f, 0}, 0xff);
    }
    EXPECT_EQ(second->bitmapsDrawn, 1) << "the new canvas records the image itself";
    second->~TileCanvas();
}

TEST(VS_TextureShader, WithoutAMemoryBudgetEveryCellStillDraws) {
    TileCanvas canvas;
    RecordingContext context(&canvas);
    BM_PixelMap<BM_PixelRgba32> pixels(3, 3);
    VS_TextureShader shader(&pixels);
    for (int draw = 0; draw < 2; ++draw) {
        canvas.cells.clear();
        shader.Draw(context, nullptr, true, {-0.5f, -0.5f, 0}, {1.5f, 0.5f, 0}, 0xff);
        EXPECT_EQ(canvas.cells.size(), 6U) << draw;
    }
}

}  // namespace
