#pragma once
#include "render/software/SR_BitMapCanvas.h"

#include <cstdint>

class BM_UncompressedBitmap;

// A software canvas that stores the rendered rows into a pixel map of one of seven layouts
// (8-bit RGB, BGR, RGBA, BGRA, ARGB, GBAR and 16-bit RGBA, whose channels run 0..32767). Rows
// are composited over the pixels already there, or, with straight alpha on a layout that has
// an alpha channel, stored un-premultiplied with their alpha. The target is not owned.
class SR_BitMapCanvasBitmap : public SR_BitMapCanvas {
public:
    // Channel position meaning "this layout has no alpha channel".
    static constexpr std::int32_t kNoAlpha = 255;

    SR_BitMapCanvasBitmap() = default;
    ~SR_BitMapCanvasBitmap() override = default;

    // The size comes from the pixel map: refused.
    bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;
    // Only the clear flag counts: with a target, every pixel takes the background colour.
    bool BeginFrame(bool toBackBuffer, bool clear, bool keepFront) override;
    void EndFrame(bool /*swap*/) override {}
    void ClearDepth() override {}

    void WriteRow(const SR_RenderOptions& options, std::int32_t row, const SR_ScanlineContext& context) override;
    // 8-bit layouts, composited or with straight alpha.
    [[nodiscard]] bool TakesShadedSpans(const SR_RenderOptions& options) const override;
    // Composited BGRA rows of a canvas that holds its own pixels (HoldsOwnPixels), from the
    // first clear with an opaque background colour on: from then on every alpha byte is 255.
    [[nodiscard]] bool GetShadedRows(const SR_RenderOptions& options, std::uint8_t*& first, std::ptrdiff_t& stride) override;
    // Full pixels without fragments store their colour whatever was there, and straight alpha
    // their alpha too; composited rows keep the target's alpha, which is the same in both rows
    // while every alpha byte is 255 (or there is no alpha channel).
    bool CopyRowAbove(const SR_RenderOptions& options, std::int32_t row, std::int32_t count) override;
    // 8-bit layouts only; the alpha channel of the pixels is kept, as WriteRow keeps it.
    bool BlendScreenImage(const SR_ScreenImage& image) override;

    // Attaches the target and takes its size; a pixel map of another layout (or none) leaves
    // the canvas without a target, so nothing is drawn.
    void SetPixelMap(BM_UncompressedBitmap* pixelMap);
    [[nodiscard]] BM_UncompressedBitmap* GetPixelMap() const noexcept { return m_target; }

    [[nodiscard]] std::int32_t GetRedIndex() const noexcept { return m_red; }
    [[nodiscard]] std::int32_t GetGreenIndex() const noexcept { return m_green; }
    [[nodiscard]] std::int32_t GetBlueIndex() const noexcept { return m_blue; }
    [[nodiscard]] std::int32_t GetAlphaIndex() const noexcept { return m_alpha; }
    [[nodiscard]] std::int32_t GetBitsPerChannel() const noexcept { return m_bitsPerChannel; }

protected:
    // Whether the target's pixels belong to this canvas and stay where they are while it
    // holds them: nothing but this canvas writes them. Here false (the pixel map is the
    // caller's).
    [[nodiscard]] virtual bool HoldsOwnPixels() const noexcept { return false; }

private:
    // Address of the first pixel of a row of the target, which the caller keeps pinned.
    using RowAddress = std::uint8_t* (*)(BM_UncompressedBitmap& target, std::int32_t row);

    template <class Channel>
    void Clear(std::uint8_t* firstRow, std::int32_t bytesPerRow);
    template <class Channel>
    void StoreRow(Channel* pixels, bool straightAlpha, const SR_ScanlineContext& context) const;

    std::int32_t m_red = 0;
    std::int32_t m_green = 1;
    std::int32_t m_blue = 2;
    std::int32_t m_alpha = kNoAlpha;
    std::int32_t m_bitsPerChannel = 8;
    BM_UncompressedBitmap* m_target = nullptr;
    RowAddress m_rowAddress = nullptr;
    // every alpha byte of the target is 255: cleared so and only composited since
    bool m_alphaFull = false;
};
