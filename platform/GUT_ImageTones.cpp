/*
 * Recolours 32-bit images pixel by pixel, in place. Both tints share one loop: it splits a pixel
 * into its smallest channel and the excess over that, sends the first through a curve passed in as
 * a function and scales the second to fit. The colorizer instead derives a goal colour from pixel
 * (0, 0) and bends each channel towards it, and the mask blend combines image and mask bytes with
 * the hard-light formula. All of them first bring the image into one word layout, because the
 * loops read scan lines as QRgb.
 */
#include "platform/GUT_ImageTones.h"

#include <QtGui/QColor>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kShadowLevel = 64;      // grey level that maps to the shadow colour
constexpr int kHighlightLevel = 191;  // grey level that maps to the highlight colour

// Halves go upwards for negative values too: -2.5 becomes -2, where std::round gives -3. twoTone
// passes negative steps when b is darker than a.
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Clamps before narrowing; a bare cast would wrap 256 to 0.
std::uint8_t toByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// The three-tone curve of one channel at grey level m.
int threeTone(int m, int dark, int light) {
    // With dark 100 and light 200, level 32 gives 50, level 128 gives 150 (150.39) and level 223
    // gives 228 (227.5). Neighbouring branches meet at levels 64 and 191, so the curve has no jump
    // there.
    double t = 0;
    if (m <= kShadowLevel) t = static_cast<double>(dark) * m / kShadowLevel;
    else if (m < kHighlightLevel)
        t = dark + static_cast<double>(light - dark) * (m - kShadowLevel) / (kHighlightLevel - kShadowLevel);
    else t = light + static_cast<double>(255 - light) * (m - kHighlightLevel) / (255 - kHighlightLevel);
    return roundHalfUp(t);
}

// The two-tone line of one channel at grey level m; the step is rounded before a is added.
int twoTone(int m, int a, int b) { return a + roundHalfUp(static_cast<double>(b - a) * m / 255.0); }

// Puts an image of depth 32 into the one layout these operations read (0xAARRGGBB words).
bool prepare32(QImage& image) {
    if (image.isNull() || image.depth() != 32) return false;
    // Other layouts of depth 32, such as RGBA8888, order the channels differently and would be
    // misread as QRgb. Converting them changes the format of the caller's image.
    const QImage::Format f = image.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32);
    return true;
}

// Maps every pixel's grey level through tone (level, colour a channel, colour b channel) and
// scales each channel's colourful remainder into the room left above the tone.
template <typename Tone>
void mapTones(QImage& image, std::uint32_t colorA, std::uint32_t colorB, Tone tone) {
    if (!prepare32(image)) return;
    const int a[3] = {qRed(colorA), qGreen(colorA), qBlue(colorA)};
    const int b[3] = {qRed(colorB), qGreen(colorB), qBlue(colorB)};
    for (int y = 0; y < image.height(); ++y) {
        // The non-const scanLine detaches shared pixel data, so other QImage copies keep their old
        // pixels.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int channel[3] = {qRed(p), qGreen(p), qBlue(p)};
            const int level = std::min({channel[0], channel[1], channel[2]});
            int out[3];
            for (int c = 0; c < 3; ++c) {
                const int mapped = tone(level, a[c], b[c]);
                // Pixel (100, 120, 140) has level 100 and excesses 0, 20 and 40. If the tone maps
                // to 150 in each channel, 105 * 20 / 155 adds 14 and 105 * 40 / 155 adds 27,
                // giving (150, 164, 177). An excess is at most 255 - level, so the sum stays
                // within 255.
                const int excess = channel[c] - level;
                // An excess of 1 or more means level < 255, so the room below never is 0.
                const int added = excess >= 1 ? roundHalfUp(static_cast<double>(255 - mapped) * excess / (255 - level))
                                              : excess;
                out[c] = toByte(mapped + added);
            }
            line[x] = qRgba(out[0], out[1], out[2], qAlpha(p));
        }
    }
}

int truncatedTone(double v) { return static_cast<int>(v); }

}  // namespace

void GUT_TintThreeTone(QImage& image, std::uint32_t darkColor, std::uint32_t lightColor) {
    mapTones(image, darkColor, lightColor, threeTone);
}

void GUT_TintTwoTone(QImage& image, std::uint32_t colorA, std::uint32_t colorB) {
    mapTones(image, colorA, colorB, twoTone);
}

void GUT_ColorizeToReference(QImage& image, std::uint32_t targetColor) {
    if (!prepare32(image)) return;
    // Read before the loop, which recolours pixel (0, 0) as well.
    const QRgb reference = image.pixel(0, 0);
    const int ref[3] = {qRed(reference), qGreen(reference), qBlue(reference)};
    const int target[3] = {qRed(targetColor), qGreen(targetColor), qBlue(targetColor)};
    const int rho = (ref[0] + ref[1] + ref[2]) / 3;
    const int tau = (target[0] + target[1] + target[2]) / 3;
    if (rho <= 0 || rho >= 255 || tau <= 0 || tau >= 255) return;
    constexpr double kMaxRatio = 0.6;
    // For a reference level of 230 and a target level of 100, k is 5750 / 15500, about 0.37. A
    // target channel of 100 then gets the goal 255 - 57.5, truncated to 197.
    const double k = std::min(kMaxRatio, static_cast<double>((255 - rho) * rho) / ((255 - tau) * tau));
    int goal[3];
    bool keep[3];
    for (int c = 0; c < 3; ++c) {
        goal[c] = rho > tau ? truncatedTone(255.0 - k * (255 - target[c])) : truncatedTone(k * target[c]);
        keep[c] = ref[c] <= 0 || ref[c] >= 255;
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            int channel[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int c = 0; c < 3; ++c) {
                if (keep[c]) continue;
                const int v = channel[c];
                // Two straight pieces through (0, 0), (ref, goal) and (255, 255). With ref 200 and
                // goal 150, 100 becomes 75, 200 becomes 150 and 228 becomes 203.
                channel[c] = v > ref[c] ? truncatedTone(255.0 - static_cast<double>(255 - v) * (255 - goal[c]) / (255 - ref[c]))
                                        : truncatedTone(static_cast<double>(v) * goal[c] / ref[c]);
                channel[c] = toByte(channel[c]);
            }
            line[x] = qRgba(channel[0], channel[1], channel[2], qAlpha(p));
        }
    }
}

std::uint8_t GUT_HardLightChannel(std::uint8_t base, std::uint8_t blend) {
    constexpr double kHalf = 127.5;
    // Base 100 with blend 64 gives 50, and with blend 191 gives 177. Blend 0 yields black and
    // blend 255 white, whatever the base.
    if (blend <= 127) return toByte(roundHalfUp(base * blend / kHalf));
    return toByte(roundHalfUp(255.0 - (255.0 - base) * (255.0 - blend) / kHalf));
}

void GUT_ApplyShadowMask(QImage& image, const QImage& mask) {
    // Checked before prepare32, so a rejected call leaves the image's format alone. Equal sizes
    // keep x and y valid in both images.
    if (image.isNull() || mask.isNull() || image.depth() != 32 || mask.depth() != 8 || image.size() != mask.size())
        return;
    if (!prepare32(image)) return;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* maskLine = mask.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const std::uint8_t m = maskLine[x];
            line[x] = qRgba(GUT_HardLightChannel(static_cast<std::uint8_t>(qRed(p)), m),
                            GUT_HardLightChannel(static_cast<std::uint8_t>(qGreen(p)), m),
                            GUT_HardLightChannel(static_cast<std::uint8_t>(qBlue(p)), m), qAlpha(p));
        }
    }
}
