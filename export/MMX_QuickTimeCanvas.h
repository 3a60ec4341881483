#pragma once
#include "render/software/SR_BitMapCanvas.h"

#include <cstdint>
#include <memory>

class QT_GWorld;

// The bytes of a pixel of a graphics world and the byte of each channel inside it.
struct MMX_RowLayout {
    int bytesPerPixel = 4;
    int red = 1;
    int green = 2;
    int blue = 3;
    int alpha = 0;
};

// The software canvas of movie export: its pixels are an off-screen graphics world of the
// media layer (24-bit R, G, B when the canvas chose three components, else 32-bit A, R, G,
// B), which it owns. Rows arrive from the software renderer and are resolved into the world:
// with straight alpha on a 32-bit world un-premultiplied with their alpha (what nothing
// reached, whole rows included, transparent), otherwise laid over the pixels already there. No world until SetSize succeeds.
class MMX_QuickTimeCanvas : public SR_BitMapCanvas {
public:
    MMX_QuickTimeCanvas();
    ~MMX_QuickTimeCanvas() override;

    // The base's size first (false ends there), then the world of width x height, made or
    // updated. False without a world.
    bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;
    // False without a world; with clear, the world takes the background colour.
    bool BeginFrame(bool toBackBuffer, bool clear, bool keepFront) override;
    void EndFrame(bool /*swap*/) override {}
    void WriteRow(const SR_RenderOptions& options, std::int32_t row, const SR_ScanlineContext& context) override;
    // 24-bit worlds, and 32-bit ones with straight alpha: there full pixels store every
    // channel whatever was there. Composited 32-bit rows keep the world's alpha bytes.
    bool CopyRowAbove(const SR_RenderOptions& options, std::int32_t row, std::int32_t count) override;
    // Every world's rows, composited or with straight alpha.
    [[nodiscard]] bool TakesShadedSpans(const SR_RenderOptions& options) const override;

    [[nodiscard]] QT_GWorld* GetWorld() const noexcept { return m_world.get(); }

private:
    std::unique_ptr<QT_GWorld> m_world;
    MMX_RowLayout m_layout;  // the world's, taken when it is made or updated
};

// The row resolve of the movie canvas: pixels of the layout's bytes with the channels at its
// byte positions (alpha ignored for 3-byte pixels).
void MMX_ResolveRow(std::uint8_t* pixels, std::int32_t width, const MMX_RowLayout& layout, bool keepAlpha,
                    const SR_ScanlineContext& context);
