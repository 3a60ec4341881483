/*
 * Blends the four pixels around each sample point of the full-size map. Every entry point first
 * calls EnsurePixels, since the map size, ReadPixel and PinnedRows are used only after it has
 * succeeded. Single samples and spans fall back to opaque black when the pixels cannot be had,
 * while the tiled row methods answer false and pass the work itself to the shared row samplers.
 */
#include "render/software/SR_TextureInterpolated.h"

#include "render/software/detail/bilinearTaps.h"

#include <algorithm>

void SR_TextureInterpolated::Sample(float u, float v, SR_Color& out) {
    if (!EnsurePixels()) {
        out = SR_Color::Opaque(0.0f, 0.0f, 0.0f);
        return;
    }
    const SR_BilinearTaps t = bilinearTaps(u, v, MapWidth(), MapHeight(), IsTiled());
    SR_Color c00;
    SR_Color c10;
    SR_Color c01;
    SR_Color c11;
    ReadPixel(t.x0, t.y0, c00);
    ReadPixel(t.x1, t.y0, c10);
    ReadPixel(t.x0, t.y1, c01);
    ReadPixel(t.x1, t.y1, c11);
    // Alpha is blended like the colours, with no scaling afterwards, because ReadPixel already
    // delivers it as an SR_Color channel.
    out.blue = bilinearBlend(t, c00.blue, c10.blue, c01.blue, c11.blue);
    out.green = bilinearBlend(t, c00.green, c10.green, c01.green, c11.green);
    out.red = bilinearBlend(t, c00.red, c10.red, c01.red, c11.red);
    out.alpha = bilinearBlend(t, c00.alpha, c10.alpha, c01.alpha, c11.alpha);
}

void SR_TextureInterpolated::SampleSpan(const float* u, const float* v, std::int32_t count, SR_Color* out) {
    if (!EnsurePixels()) {
        std::fill_n(out, count, SR_Color::Opaque(0.0f, 0.0f, 0.0f));
        return;
    }
    // Neighbouring samples of a magnified picture share their four pixels: read them again
    // only when the taps move.
    SR_BilinearTaps last{-1, -1, -1, -1, 0.0f, 0.0f};
    SR_Color c00;
    SR_Color c10;
    SR_Color c01;
    SR_Color c11;
    for (std::int32_t i = 0; i < count; ++i) {
        const SR_BilinearTaps t = bilinearTaps(u[i], v[i], MapWidth(), MapHeight(), IsTiled());
        // The indices in last start at -1, which no pixel has, so the first sample reads its four
        // pixels. All four indices are compared because wrapping or clamping at an edge can change
        // x1 or y1 independently of x0 or y0.
        if (t.x0 != last.x0 || t.x1 != last.x1 || t.y0 != last.y0 || t.y1 != last.y1) {
            ReadPixel(t.x0, t.y0, c00);
            ReadPixel(t.x1, t.y0, c10);
            ReadPixel(t.x0, t.y1, c01);
            ReadPixel(t.x1, t.y1, c11);
            last = t;
        }
        // The weights come from t, not last: they change from sample to sample even while the four
        // pixels stay the same.
        out[i].blue = bilinearBlend(t, c00.blue, c10.blue, c01.blue, c11.blue);
        out[i].green = bilinearBlend(t, c00.green, c10.green, c01.green, c11.green);
        out[i].red = bilinearBlend(t, c00.red, c10.red, c01.red, c11.red);
        out[i].alpha = bilinearBlend(t, c00.alpha, c10.alpha, c01.alpha, c11.alpha);
    }
}

bool SR_TextureInterpolated::SampleTiledRow(const srDetail::TexelStep& step, std::int32_t count, bool premultiply,
                                 SR_Color* out, srDetail::TexelScratch& scratch) {
    // Tiling is tested first, so a clamped texture is turned down without its pixels being
    // prepared.
    if (!IsTiled() || !EnsurePixels()) return false;
    return srDetail::sampleTiledBilinear(PinnedRows(), step, count, premultiply, out, scratch);
}

bool SR_TextureInterpolated::SampleTiledRowStored(const srDetail::TexelStep& step, std::int32_t count, std::uint32_t* out,
                                                  srDetail::TexelScratch& scratch) {
    if (!IsTiled() || !EnsurePixels()) return false;
    return srDetail::sampleTiledBilinearStored(PinnedRows(), step, count, out, scratch);
}
