#include "drawing/render/GR_ImageRenderer.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsColorTransform.h"

#include "bitmap/BM_KwyBitmap.h"
#include "canvas/VS_Canvas.h"
#include "canvas/VS_Framework.h"
#include "canvas/VS_KwyBitmapHook.h"
#include "canvas/VS_TextureRegistry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

// The texture of a bitmap does not depend on resolution: registered at scale 0, found
// within a factor of 2.
constexpr float kTextureScale = 0.0f;
constexpr float kTextureRange = 2.0f;
// Draw options of the texture over its unit square.
constexpr std::int32_t kTextureDrawFlags = 9;
// The overlay shows a changed colour over the texture: this grey through the transform,
// half transparent where blending is on.
constexpr CM_ColorRGBA kOverlayGrey{64, 64, 64, 0};
constexpr std::uint8_t kOverlayAlpha = 128;
// Without blending the overlay is a sparse pattern: one square of kPatternSquare at the
// lower-left corner of every second kPatternTile tile, alternate rows shifted by a tile.
constexpr std::int32_t kPatternTile = 200;
constexpr float kPatternSquare = 50.0f;

struct Corners {
    VS_Vec3 lb, rb, lt, rt;
};

Corners cornersOf(const BM_KwyBitmap& bitmap) {
    const float width = static_cast<float>(std::max(bitmap.GetWidth(), 1));
    const float halfWidth = GR_ImageRenderer::kDrawingWidth / 2;
    const float halfHeight = halfWidth * static_cast<float>(bitmap.GetHeight()) / width;
    return {{-halfWidth, -halfHeight, 0}, {halfWidth, -halfHeight, 0}, {-halfWidth, halfHeight, 0},
            {halfWidth, halfHeight, 0}};
}

void strip(VS_Canvas& canvas, std::initializer_list<VS_Vec3> points) {
    canvas.BeginTriangleStrip();
    for (const VS_Vec3& p : points) canvas.AddVertex(p);
    canvas.EndPrimitive();
}

// The texture of the bitmap: the registered one, else a new one registered now; empty when
// the bitmap has no pixels.
VS_ShaderRef findOrMakeTexture(BM_KwyBitmap& bitmap) {
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    // The hook and the texture are the bitmap's, shared by every canvas and thread drawing it.
    const std::unique_lock held = registry.Hold();
    auto* hook = dynamic_cast<VS_KwyBitmapHook*>(bitmap.GetHook());
    VS_ShaderRef texture;
    if (hook != nullptr) {
        texture = registry.FindMatch(hook->GetKey(), kTextureScale, kTextureRange);
    } else {
        auto made = std::make_unique<VS_KwyBitmapHook>();
        hook = made.get();
        bitmap.SetHook(std::move(made));
    }
    // A texture asked to be dropped is still used this once.
    if (texture && texture->IsUnloaded()) registry.RemoveKey(hook->GetKey());
    if (!texture && bitmap.GetPixelMap() != nullptr) {
        UT_SharePtr<VS_TextureShader> made = VS_Framework::GetCurrent().CreateTextureShader(bitmap.GetPixelMap());
        if (made) {
            made->SetTiled(false);
            texture = made;
            registry.Insert(hook->GetKey(), texture, kTextureScale);
        }
    }
    return texture;
}

void drawTexture(GR_GraphicOps& ops, VS_Canvas& canvas, VS_Shader& texture, const Corners& c) {
    VS_Matrix4 placement;
    placement.SetScale(std::fabs(c.rt.x - c.lb.x), std::fabs(c.rt.y - c.lb.y), 0.0f);
    placement.Translate(c.lb);
    VS_Matrix4 saved;
    canvas.GetModelViewMatrix(saved);
    VS_Matrix4 placed;
    placed.SetProduct(placement, saved);
    canvas.SetModelViewMatrix(placed);
    texture.Draw(ops, nullptr, false, VS_Vec3{}, VS_Vec3{}, kTextureDrawFlags);
    canvas.SetModelViewMatrix(saved);
}

void drawPattern(VS_Canvas& canvas, const Corners& c) {
    const float width = std::fabs(c.lb.x - c.rt.x);
    const float height = std::fabs(c.lb.y - c.rt.y);
    const auto rows = static_cast<std::int32_t>((height + (kPatternTile - 1)) / kPatternTile);
    const auto columns = static_cast<std::int32_t>((width + (kPatternTile - 1)) / kPatternTile);
    const std::int32_t lastWidth = static_cast<std::int32_t>(width) % kPatternTile;
    const std::int32_t lastHeight = static_cast<std::int32_t>(height) % kPatternTile;
    for (std::int32_t row = 0; row < rows; ++row) {
        const float y = c.lb.y + static_cast<float>(kPatternTile * row);
        const std::int32_t tileHeight = row == rows - 1 && lastHeight != 0 ? lastHeight : kPatternTile;
        const float squareHeight = std::min(kPatternSquare, static_cast<float>(tileHeight));
        for (std::int32_t column = row % 2; column < columns; column += 2) {
            const float x = c.lb.x + static_cast<float>(kPatternTile * column);
            const std::int32_t tileWidth = column == columns - 1 && lastWidth != 0 ? lastWidth : kPatternTile;
            const float squareWidth = std::min(kPatternSquare, static_cast<float>(tileWidth));
            strip(canvas, {{x + squareWidth, y + squareHeight, 0}, {x, y + squareHeight, 0}, {x + squareWidth, y, 0},
                           {x, y, 0}});
        }
    }
}

void drawOverlay(GR_GraphicOps& ops, VS_Canvas& canvas, const Corners& c) {
    GR_GraphicOpsColorTransform& transform = *ops.GetColorTransform();
    if (canvas.IsBlendingEnabled() || ops.IsHighQuality()) {
        const bool blending = canvas.IsBlendingEnabled();
        canvas.SetBlending(true);
        CM_ColorRGBA color = transform.Transform(kOverlayGrey);
        color.a = kOverlayAlpha;
        canvas.AddColor(color);
        strip(canvas, {c.rt, c.lt, c.rb, c.lb});
        canvas.SetBlending(blending);
        return;
    }
    canvas.AddColor(transform.Transform(kOverlayGrey));
    drawPattern(canvas, c);
}

}  // namespace

void GR_ImageRenderer::Render(GR_GraphicOps& ops, BM_KwyBitmap* bitmap) {
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr || bitmap == nullptr) return;
    const Corners c = cornersOf(*bitmap);
    if (ops.GetPickingMode() != GR_GraphicOps::kPickNone) {
        strip(*canvas, {c.lb, c.lt, c.rb, c.rt});
        return;
    }
    const VS_ShaderRef texture = findOrMakeTexture(*bitmap);
    if (texture) drawTexture(ops, *canvas, *texture, c);
    if (!ops.GetColorTransform()->IsIdentity()) drawOverlay(ops, *canvas, c);
}

void GR_ImageRenderer::RenderFrame(GR_GraphicOps& ops, BM_KwyBitmap* bitmap, CM_ColorRGBA color) {
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr || bitmap == nullptr) return;
    const Corners c = cornersOf(*bitmap);
    canvas->SetLineWidth(1.0f);
    canvas->AddColor(color);
    canvas->BeginLineStrip();
    for (const VS_Vec3& p : {c.lb, c.rb, c.rt, c.lt, c.lb}) canvas->AddVertex(p);
    canvas->EndPrimitive();
}
