#pragma once
#include "geometry/GR_BoundingBox.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>

class BM_KwyBitmap;
class GR_ColorLookup;
class GR_GraphicOps;
class GR_Layer;
class GR_TextLayer;

// How drawings reach the rendering context without this library depending on it. Drawings
// render through a GR_GraphicOps they only know by name; the context's own library supplies
// this bridge, and every context installs it when it is constructed, so any drawing handed a
// context finds the bridge in place. Without one (no context was ever built) drawings draw
// nothing and their screen boxes are empty.
class GR_DrawingRenderBridge {
public:
    GR_DrawingRenderBridge() = default;
    GR_DrawingRenderBridge(const GR_DrawingRenderBridge&) = delete;
    GR_DrawingRenderBridge& operator=(const GR_DrawingRenderBridge&) = delete;
    virtual ~GR_DrawingRenderBridge() = default;

    // The context's renderer adaptor; nothing when the context has none.
    virtual void RenderLayer(GR_GraphicOps& context, GR_Layer* layer) const = 0;
    virtual void RenderTextLayer(GR_GraphicOps& context, GR_TextLayer* layer) const = 0;
    virtual void RenderBitmap(GR_GraphicOps& context, BM_KwyBitmap* bitmap) const = 0;
    virtual void RenderBitmapFrame(GR_GraphicOps& context, BM_KwyBitmap* bitmap, CM_ColorRGBA rgba) const = 0;
    [[nodiscard]] virtual bool GetSceneRenderFlag(const GR_GraphicOps& context, int index) const = 0;
    // Through the world-to-screen matrix only; the model matrix is not applied.
    [[nodiscard]] virtual GR_BoundingBox WorldBoxToScreenBox(const GR_GraphicOps& context,
                                                             const GR_BoundingBox& box) const = 0;
    // The context as the drawing model's colour lookup; none unless the bridge gives it.
    [[nodiscard]] virtual const GR_ColorLookup* GetColorLookup(const GR_GraphicOps& context) const {
        static_cast<void>(context);
        return nullptr;
    }

    // The bridge lives as long as the process; installing the same one again is harmless.
    static void Install(const GR_DrawingRenderBridge* bridge) noexcept;
    [[nodiscard]] static const GR_DrawingRenderBridge* Get() noexcept;
};

// A one-colour drawing colour packed in 32 bits: red in the low byte, then green, blue, and
// alpha in the high byte.
[[nodiscard]] constexpr CM_ColorRGBA GR_UnpackRgba(std::uint32_t rgba) noexcept {
    return {static_cast<std::uint8_t>(rgba), static_cast<std::uint8_t>(rgba >> 8),
            static_cast<std::uint8_t>(rgba >> 16), static_cast<std::uint8_t>(rgba >> 24)};
}
[[nodiscard]] constexpr std::uint32_t GR_PackRgba(CM_ColorRGBA c) noexcept {
    return std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16 | std::uint32_t{c.a} << 24;
}
