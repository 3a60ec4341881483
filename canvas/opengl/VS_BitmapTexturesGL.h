#pragma once
#include "canvas/VS_CanvasTextureObj.h"

#include <cstdint>
#include <functional>
#include <vector>

class BM_Bitmap;
class BM_UncompressedBitmap;

// One texture of a bitmap: its pixels, padded to the texture size, and the quad that shows it.
// Quad corners address the whole bitmap as the unit square, x to the right, y downwards.
struct VS_BitmapTextureTile {
    std::int32_t width = 0;          // texture size
    std::int32_t height = 0;
    std::int32_t bytesPerPixel = 0;  // 1 (alpha), 3 (R, G, B) or 4 (R, G, B, A)
    std::vector<std::uint8_t> pixels;  // top row first, width x bytesPerPixel bytes a row
    std::int32_t sourceX = 0;          // the bitmap pixel copied to the tile's (0, 0)
    std::int32_t sourceY = 0;
    float tu0 = 0.0f, tv0 = 0.0f, tu1 = 0.0f, tv1 = 0.0f;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;

    [[nodiscard]] const std::uint8_t* Pixel(std::int32_t x, std::int32_t y) const noexcept {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) * static_cast<std::size_t>(bytesPerPixel);
    }
};

// Cuts a bitmap into textures no side of which exceeds the maximum (a power of two): one
// texture when the whole bitmap fits, else tiles of maximum - 2 pixels that carry one real
// neighbour pixel on each inner side, so that linear filtering is seamless between tiles. At the
// bitmap's right and bottom edges the last column and row are repeated once. Each texture goes
// to the maker, and the texture it gives (null skips the tile) with its tile to the sink.
class VS_BitmapTexturesGL {
public:
    using Maker = std::function<VS_CanvasTextureRef(const VS_BitmapTextureTile&)>;
    using Sink = std::function<void(const VS_BitmapTextureTile&, const VS_CanvasTextureRef&)>;

    // The bitmap is read once into the texture pixel order: grey 8-bit as alpha, RGB 24 and
    // RGBA 32 as they are, BGR 24 and BGRA 32 reordered. Grey maps whose low and high levels
    // (records of keys 1 and 2) are not 0 and 255 are stretched between them. Other formats,
    // or pixels that cannot be had, leave the object empty (IsValid false).
    VS_BitmapTexturesGL(const BM_UncompressedBitmap& bitmap, std::int32_t maxSize, Maker maker, Sink sink);

    [[nodiscard]] bool IsValid() const noexcept { return m_bytesPerPixel != 0; }
    [[nodiscard]] std::int32_t GetBytesPerPixel() const noexcept { return m_bytesPerPixel; }
    // Grey maps upload only the squares of their square-region record (key 4) when they have
    // one; everything else uploads whole.
    void Upload();
    void UploadWhole();
    void UploadRegion(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    // The squares of the first square-region record of source, or the whole bitmap without one.
    void UploadSquares(const BM_Bitmap& source);

    // The grey levels remapping: below low 0, from high on 255, in between
    // (127 + (v - low) x 255) / (high - low), at most 255.
    [[nodiscard]] static std::uint8_t MapLevel(std::uint8_t value, std::int32_t low, std::int32_t high) noexcept;
    // The texture side for n pixels under a maximum: the smallest power of two not below n, at
    // most the maximum; 0 for 0.
    [[nodiscard]] static std::int32_t TextureSize(std::int32_t n, std::int32_t maxSize) noexcept;

    // Record keys read from the bitmap.
    static constexpr std::int32_t kLowLevelKey = 1;
    static constexpr std::int32_t kHighLevelKey = 2;
    static constexpr std::int32_t kSquareRegionKey = 4;

private:
    void Emit(VS_BitmapTextureTile& tile);
    void CopyBlock(VS_BitmapTextureTile& tile, std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h);

    std::vector<std::uint8_t> m_pixels;  // tightly packed rows, top first
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_bytesPerPixel = 0;
    std::int32_t m_max = 0;
    bool m_grey = false;
    const BM_UncompressedBitmap* m_bitmap = nullptr;
    Maker m_maker;
    Sink m_sink;
};
