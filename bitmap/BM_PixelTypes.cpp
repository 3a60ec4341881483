#include "bitmap/BM_PixelTypes.h"

namespace {
constexpr int kMaxChannel = 255;
// Hue offsets of the sectors whose largest channel is red, green or blue (a third of 256).
constexpr int kRedHue = 0;
constexpr int kGreenHue = 85;
constexpr int kBlueHue = 170;
// Half a sector is 128/3 hue units: a difference of +-delta moves the hue that far.
constexpr int kHueHalfSectorNumerator = 128;
constexpr int kHueHalfSectorDenominator = 3;
}  // namespace

BM_Hsv BM_HsvFromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
    const int maxC = std::max({r, g, b});
    const int minC = std::min({r, g, b});
    BM_Hsv hsv;
    hsv.v = static_cast<std::uint8_t>(maxC);
    if (maxC == 0 || maxC == minC) return hsv;
    const int delta = maxC - minC;
    hsv.s = static_cast<std::uint8_t>(delta * kMaxChannel / maxC);
    int offset = kBlueHue;
    int difference = r - g;
    if (r == maxC) {
        offset = kRedHue;
        difference = g - b;
    } else if (g == maxC) {
        offset = kGreenHue;
        difference = b - r;
    }
    // Truncated toward zero, like every other pixel conversion.
    const int term = difference * kHueHalfSectorNumerator / (kHueHalfSectorDenominator * delta);
    hsv.h = static_cast<std::uint8_t>((offset + term) & 0xFF);
    return hsv;
}
