#include "platform/GUT_ImageTones.h"

#include <QtGui/QColor>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kShadowLevel = 64;      // grey level that maps to the shadow colour
constexpr int kHighlightLevel = 191;  // grey level that maps to the highlight colour

int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

std::uint8_t toByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// The tone curve of one channel at grey level m.
int tone(int m, int shadow, int highlight) {
    double t = 0;
    if (m <= kShadowLevel) t = static_cast<double>(shadow) * m / kShadowLevel;
    else if (m < kHighlightLevel)
        t = shadow + static_cast<double>(highlight - shadow) * (m - kShadowLevel) / (kHighlightLevel - kShadowLevel);
    else t = highlight + static_cast<double>(255 - highlight) * (m - kHighlightLevel) / (255 - kHighlightLevel);
    return roundHalfUp(t);
}

// Puts an image of depth 32 into the one layout these operations read (0xAARRGGBB words).
bool prepare32(QImage& image) {
    if (image.isNull() || image.depth() != 32) return false;
    const QImage::Format f = image.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32);
    return true;
}

}  // namespace

void GUT_ColorizeImage(QImage& image, std::uint32_t shadowColor, std::uint32_t highlightColor) {
    if (!prepare32(image)) return;
    const int shadow[3] = {qRed(shadowColor), qGreen(shadowColor), qBlue(shadowColor)};
    const int highlight[3] = {qRed(highlightColor), qGreen(highlightColor), qBlue(highlightColor)};
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int channel[3] = {qRed(p), qGreen(p), qBlue(p)};
            const int level = std::min({channel[0], channel[1], channel[2]});
            int out[3];
            for (int c = 0; c < 3; ++c) {
                const int mapped = tone(level, shadow[c], highlight[c]);
                const int excess = channel[c] - level;
                const int added = excess >= 1 ? roundHalfUp(static_cast<double>(255 - mapped) * excess / (255 - level))
                                              : excess;
                out[c] = toByte(mapped + added);
            }
            line[x] = qRgba(out[0], out[1], out[2], qAlpha(p));
        }
    }
}

std::uint8_t GUT_HardLightChannel(std::uint8_t base, std::uint8_t blend) {
    constexpr double kHalf = 127.5;
    if (blend <= 127) return toByte(roundHalfUp(base * blend / kHalf));
    return toByte(roundHalfUp(255.0 - (255.0 - base) * (255.0 - blend) / kHalf));
}

void GUT_ApplyShadowMask(QImage& image, const QImage& mask) {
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
