/*
 * Runs all 2^24 opaque colours through the wash and highlight transforms and compares each result
 * with a reference. The reference converts to hue, saturation and value with toHsv, adjusts the
 * last two, and returns through toRgb.
 */
#include "drawing/render/GR_GraphicOpsHiliteColorTransform.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Holds the wash and highlight of every opaque colour against a plain double-precision
// reading of their hue-based formulas (hexcone model, channels truncated from value x
// 255.99609375). The transforms work in single precision, so a channel may differ by 1.

namespace {

// Staying just below 256 keeps 1.0 within a byte: it truncates to 255, while 256 would wrap to 0.
constexpr double kChannelScale = 255.99609375;

struct Hsv {
    double h, s, v;
};

// Hue is in degrees. Black gets saturation 0 and greys get hue 0, which avoids both divisions by
// zero.
Hsv toHsv(int r, int g, int b) {
    const double rr = r / 255.0;
    const double gg = g / 255.0;
    const double bb = b / 255.0;
    const double max = std::max({rr, gg, bb});
    const double min = std::min({rr, gg, bb});
    const double d = max - min;
    Hsv out{0.0, max == 0.0 ? 0.0 : d / max, max};
    if (d == 0.0) return out;
    // Exact comparison works because max is a copy of one of the three.
    if (rr == max)
        out.h = (gg - bb) / d;
    else if (gg == max)
        out.h = (bb - rr) / d + 2.0;
    else
        out.h = (rr - gg) / d + 4.0;
    out.h *= 60.0;
    if (out.h < 0.0) out.h += 360.0;
    return out;
}

CM_ColorRGBA toRgb(const Hsv& c, std::uint8_t alpha) {
    const double sector = c.h / 60.0;
    const int i = static_cast<int>(std::floor(sector));
    const double f = sector - i;
    const double p = c.v * (1.0 - c.s);
    const double q = c.v * (1.0 - c.s * f);
    const double t = c.v * (1.0 - c.s * (1.0 - f));
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    // The modulo folds a hue that rounds up to 360 (sector 6) back to 0.
    switch (i % 6) {
        case 0: r = c.v, g = t, b = p; break;
        case 1: r = q, g = c.v, b = p; break;
        case 2: r = p, g = c.v, b = t; break;
        case 3: r = p, g = q, b = c.v; break;
        case 4: r = t, g = p, b = c.v; break;
        default: r = c.v, g = p, b = q; break;
    }
    const auto byte = [](double x) { return static_cast<std::uint8_t>(static_cast<int>(x * kChannelScale)); };
    return {byte(r), byte(g), byte(b), alpha};
}

// Pure red with w = 0.375 gets s = 0.625 and v = 0.9, giving (230, 86, 86).
CM_ColorRGBA referenceWash(int r, int g, int b, double w) {
    Hsv c = toHsv(r, g, b);
    c.s = (1.0 - w) * c.s;
    c.v = std::min(c.v + w, 0.9);
    return toRgb(c, 255);
}

CM_ColorRGBA referenceHighlight(int r, int g, int b, double h, bool saturate) {
    Hsv c = toHsv(r, g, b);
    if (saturate) c.s = c.s + (1.0 - c.s) * h;
    // Bright colours are darkened, as they have little room to lighten: with h = 0.625 white drops
    // to 217 and black rises to 159.
    c.v = c.v < 0.85 ? c.v + (1.0 - c.v) * h : c.v - 0.15000000596;
    return toRgb(c, 255);
}

// Saturation exactly 1/10 lies on the threshold of the greys; neither precision rounds it
// the same way for every colour, so either branch is right there.
bool onGreyThreshold(int r, int g, int b) {
    // Integers make the test exact: (200, 180, 180) gives 20 * 10 = 200. Black is excluded, since
    // 0 == 0 would match.
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    return max > 0 && (max - min) * 10 == max;
}

bool within1(CM_ColorRGBA a, CM_ColorRGBA b) {
    // Bytes are promoted to int, so differences cannot wrap. Alpha must match exactly.
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 && a.a == b.a;
}

}  // namespace

TEST(GR_ColorWashReference, EveryOpaqueColourAgreesWithTheDoublePrecisionFormulas) {
    GR_GraphicOpsWashColorTransform wash(0.375f);
    GR_GraphicOpsHiliteColorTransform highlight(0.625f);
    int washFaults = 0;
    int highlightFaults = 0;
    for (int rgb = 0; rgb < (1 << 24); ++rgb) {
        const int r = rgb & 0xFF;
        const int g = (rgb >> 8) & 0xFF;
        const int b = rgb >> 16;
        const CM_ColorRGBA in(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                              255);
        const CM_ColorRGBA washed = wash.Transform(in);
        // The counter rises only on a mismatch, and only the first five are printed.
        if (!within1(washed, referenceWash(r, g, b, 0.375)) && ++washFaults <= 5)
            ADD_FAILURE() << "wash of " << r << ", " << g << ", " << b;
        const CM_ColorRGBA lit = highlight.Transform(in);
        // Near-greys keep their saturation, because raising it would bring out a tint.
        const bool saturate = toHsv(r, g, b).s >= 0.1;
        const bool agrees = within1(lit, referenceHighlight(r, g, b, 0.625, saturate)) ||
                            (onGreyThreshold(r, g, b) && within1(lit, referenceHighlight(r, g, b, 0.625, !saturate)));
        if (!agrees && ++highlightFaults <= 5)
            ADD_FAILURE() << "highlight of " << r << ", " << g << ", " << b;
    }
    EXPECT_EQ(washFaults, 0);
    EXPECT_EQ(highlightFaults, 0);
}
