/*
 * Finds a picture through UT_GetResourcePath, decodes it with Qt and, on request, recolours it and
 * then applies the icon shadow. The image loaders chain: the shadowed one calls the tinted one,
 * which calls the plain one, and a null image passes through the later steps unchanged. The two
 * shadow pictures are the only state kept between calls; they live in one function-local object
 * until UT_ResetResourceImageCaches clears them.
 */
#include "platform/UT_ResourceImages.h"

#include "platform/GUT_ImageTones.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtGui/QColor>
#include <QtGui/QCursor>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kModeOneSpread = 1.3;  // how far mode 1 pushes the highlight from white
constexpr double kModeTwoShadow = 1.2;  // mode 2 darkens the shadow by this factor
constexpr double kModeTwoHighlight = 1.3;

struct ShadowPictures {
    std::optional<QImage> small;  // 24 by 24
    std::optional<QImage> large;  // 32 by 32
};

ShadowPictures& shadows() {
    static ShadowPictures s;
    return s;
}

int truncated(double v) { return static_cast<int>(std::trunc(v)); }

// qRgba keeps only the low eight bits of each part, so without the clamp a value of 256 would wrap
// to 0.
std::uint32_t opaque(int r, int g, int b) {
    return qRgba(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255), 255);
}

}  // namespace

QImage UT_LoadResourceImage(const UT_String& relativePath) {
    const UT_String path = UT_GetResourcePath(relativePath);
    if (path.empty()) return {};
    return QImage(UT_QStringFromWString(path));
}

QPixmap UT_LoadResourcePixmap(const UT_String& relativePath) {
    const UT_String path = UT_GetResourcePath(relativePath);
    if (path.empty()) return {};
    return QPixmap(UT_QStringFromWString(path));
}

QImage UT_LoadResourceImageTinted(const UT_String& relativePath, std::int32_t mode, std::uint32_t color) {
    QImage image = UT_LoadResourceImage(relativePath);
    UT_TintImage(image, mode, color);
    return image;
}

QImage UT_LoadResourceImageTintedShadowed(const UT_String& relativePath, std::int32_t mode, std::uint32_t color) {
    // Tinting comes before the shadow, so the shadow's own pixels are not recoloured.
    QImage image = UT_LoadResourceImageTinted(relativePath, mode, color);
    UT_AddIconShadow(image);
    return image;
}

// Works channel by channel. A channel of 100 gives shadow 178 and highlight 50 in mode 0, 50 and
// 53 in mode 1, 83 and 135 in mode 2; fractions are cut, not rounded.
std::optional<std::pair<std::uint32_t, std::uint32_t>> UT_GetTintColors(std::int32_t mode, std::uint32_t color) {
    const int c[3] = {qRed(color), qGreen(color), qBlue(color)};
    int shadow[3];
    int highlight[3];
    for (int i = 0; i < 3; ++i) {
        const int x = c[i];
        switch (mode) {
        case 0:
            shadow[i] = 255 - (255 - x) / 2;
            highlight[i] = x / 2;
            break;
        case 1:
            shadow[i] = x / 2;
            // Below 0 for channels under 59: such a channel is held at 0.
            highlight[i] = std::max(0, truncated(255 - (255 - x) * kModeOneSpread));
            break;
        case 2:
            shadow[i] = truncated(x / kModeTwoShadow);
            highlight[i] = truncated(255 - (255 - x) / kModeTwoHighlight);
            break;
        default:
            return std::nullopt;
        }
    }
    return std::make_pair(opaque(shadow[0], shadow[1], shadow[2]), opaque(highlight[0], highlight[1], highlight[2]));
}

void UT_TintImage(QImage& image, std::int32_t mode, std::uint32_t color) {
    if (image.isNull()) return;
    if (const auto colors = UT_GetTintColors(mode, color)) GUT_TintThreeTone(image, colors->first, colors->second);
}

void UT_AddIconShadow(QImage& image) {
    if (image.isNull()) return;
    std::optional<QImage>* slot = nullptr;
    const char16_t* name = nullptr;
    if (image.width() == 24 && image.height() == 24) {
        slot = &shadows().small;
        name = u"shadow24x24.png";
    } else if (image.width() == 32 && image.height() == 32) {
        slot = &shadows().large;
        name = u"shadow32x32.png";
    } else {
        return;
    }
    // The test asks whether a load was tried, not whether it worked: a failed one stores a null
    // image, so the file is not looked for again until the caches are reset.
    if (!*slot) *slot = UT_LoadResourceImage(name);
    GUT_ApplyShadowMask(image, **slot);
}

UT_Point UT_GetCursorPosition() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void UT_ResetResourceImageCaches() {
    shadows().small.reset();
    shadows().large.reset();
}
