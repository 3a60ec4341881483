#include "platform/UT_ColorConversion.h"

#include <cmath>
#include <cstdint>

namespace {

// 65535 / 256: a channel of 1 becomes 255 and every byte value gets an equal share of 0..1.
constexpr double kChannelToByte = 255.99609375;
// Below this value and above kMidGreyHigh a colour counts as dark or light for the greys.
constexpr double kMidGreyLow = 0.4;
constexpr double kMidGreyHigh = 0.6;
// Distance between the two contrast greys.
constexpr float kContrastStep = 0.4f;
// Products beyond this size cannot be truncated to an integer safely; they count as 0.
constexpr double kLargestTruncated = 4.0e18;

// Truncates toward zero and keeps the low 8 bits.
std::uint32_t channelByte(float channel) noexcept {
    const double scaled = static_cast<double>(channel) * kChannelToByte;
    if (!(std::fabs(scaled) < kLargestTruncated)) return 0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled)) & 0xFFu;
}

std::uint32_t pack(float r, float g, float b) noexcept {
    return channelByte(r) | (channelByte(g) << 8) | (channelByte(b) << 16);
}

struct Channels {
    float r, g, b, max, min;
};

Channels unpack(std::uint32_t rgb) noexcept {
    Channels c{};
    c.r = static_cast<float>(rgb & 0xFFu) / 255.0f;
    c.g = static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f;
    c.b = static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f;
    c.max = std::fmax(c.r, std::fmax(c.g, c.b));
    c.min = std::fmin(c.r, std::fmin(c.g, c.b));
    return c;
}

// The hue of a colour that is not a grey, in degrees; ties go to red, then green.
float hueOf(const Channels& c) noexcept {
    const float d = c.max - c.min;
    float h = 0.0f;
    if (c.r == c.max)
        h = (c.g - c.b) / d;
    else if (c.g == c.max)
        h = (c.b - c.r) / d + 2.0f;
    else
        h = (c.r - c.g) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    return h;
}

}  // namespace

std::uint32_t UT_HSVToRGB(float h, float s, float v) noexcept {
    const float sector = h / 60.0f;
    // Sectors outside -1..7 give black; the range check also keeps the cast defined.
    if (!(sector > -1.0f && sector < 7.0f)) return 0;
    const int i = static_cast<int>(sector);
    const float f = sector - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0:
        case 6: return pack(v, t, p);
        case 1: return pack(q, v, p);
        case 2: return pack(p, v, t);
        case 3: return pack(p, q, v);
        case 4: return pack(t, p, v);
        case 5: return pack(v, p, q);
        default: return 0;
    }
}

void UT_RGBToHSV(std::uint32_t rgb, float& h, float& s, float& v) noexcept {
    const Channels c = unpack(rgb);
    v = c.max;
    s = c.max > 0.0f ? (c.max - c.min) / c.max : 0.0f;
    h = s == 0.0f ? 0.0f : hueOf(c);
}

void UT_RGBToHSL(std::uint32_t rgb, float& h, float& s, float& l) noexcept {
    const Channels c = unpack(rgb);
    l = (c.max + c.min) * 0.5f;
    if (c.max == c.min) {
        s = 0.0f;
        h = 0.0f;
        return;
    }
    s = l <= 0.5f ? (c.max - c.min) / (c.max + c.min) : (c.max - c.min) / (2.0f - c.max - c.min);
    h = hueOf(c);
}

float UT_HSLChannel(float m1, float m2, float hue) noexcept {
    if (hue > 360.0f)
        hue -= 360.0f;
    else if (hue < 0.0f)
        hue += 360.0f;
    if (hue < 60.0f) return m1 + (m2 - m1) * hue / 60.0f;
    if (hue < 180.0f) return m2;
    if (hue < 240.0f) return m1 + (m2 - m1) * (240.0f - hue) / 60.0f;
    return m1;
}

std::uint32_t UT_HSLToRGB(float h, float s, float l) noexcept {
    if (s == 0.0f) return pack(l, l, l);
    const float m2 = l <= 0.5f ? l + l * s : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    return pack(UT_HSLChannel(m1, m2, h + 120.0f), UT_HSLChannel(m1, m2, h), UT_HSLChannel(m1, m2, h - 120.0f));
}

std::uint32_t UT_BlendColors(std::uint32_t base, std::uint32_t top) noexcept {
    const std::uint32_t alpha = (top >> 24) & 0xFFu;
    const double a = static_cast<double>(alpha) / 255.0;
    const double b = static_cast<double>(255u - alpha) / 255.0;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const auto topChannel = static_cast<double>((top >> shift) & 0xFFu);
        const auto baseChannel = static_cast<double>((base >> shift) & 0xFFu);
        const auto channel = static_cast<std::uint32_t>(a * topChannel) + static_cast<std::uint32_t>(b * baseChannel);
        result |= (channel & 0xFFu) << shift;
    }
    return result;
}

UT_ContrastGreys UT_GetContrastGreys(std::uint32_t rgb) noexcept {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    UT_RGBToHSV(rgb, h, s, v);
    // The greys take the hue and saturation of the mid grey 0x808080: both 0.
    float first = 0.0f;
    float second = 1.0f;
    if (static_cast<double>(v) < kMidGreyLow || static_cast<double>(v) > kMidGreyHigh) {
        first = 1.0f - v;
        second = first >= kContrastStep ? first - kContrastStep : first + kContrastStep;
    }
    return {UT_HSVToRGB(0.0f, 0.0f, first), UT_HSVToRGB(0.0f, 0.0f, second)};
}
