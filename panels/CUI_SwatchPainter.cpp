/*
 * Renders a palette colour's swatch into an opaque RGB32 image, or draws a texture's pixmap
 * straight into the rectangle. CUI_SwatchPainter separates textures from colours,
 * CUI_MakeSwatchImage picks the solid, linear or radial fill, and the fills set the pixels.
 * Translucency is resolved here: overChecker blends the colour with the checkerboard colour of the
 * same pixel, so the image needs no alpha channel. The functions keep no state between calls.
 */
#include "panels/CUI_SwatchPainter.h"

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"

#include "platform/UT_ColorConversion.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <cmath>

namespace swatch_painter {

constexpr int kCheckerCell = 4;                              // pixels per side of a checker cell
constexpr std::uint32_t kCheckerGrey = 0xD2D2D2u;            // (210, 210, 210)
constexpr std::uint32_t kCheckerWhite = 0xFFFFFFu;

std::uint32_t packWithAlpha(CM_ColorRGBA c) noexcept {
    return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
           (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.a) << 24);
}

// The colour laid over the checkerboard pixel, as an image pixel (0xffRRGGBB).
QRgb overChecker(CM_ColorRGBA color, int column, int row) noexcept {
    const std::uint32_t rgb = UT_BlendColors(CUI_CheckerColor(column, row), packWithAlpha(color));
    return qRgb(static_cast<int>(rgb & 0xFFu), static_cast<int>((rgb >> 8) & 0xFFu),
                static_cast<int>((rgb >> 16) & 0xFFu));
}

void fillLinear(QImage& image, const CM_Color& color, const UT_UniqueId& version) {
    const int width = image.width();
    for (int i = 0; i < width; ++i) {
        // A swatch one pixel wide has no span to spread the gradient over: it shows the first stop.
        const double t = width > 1 ? static_cast<double>(i) / static_cast<double>(width - 1) : 0.0;
        // The colour depends on the column alone, so it is looked up once per column; five columns
        // give t 0, 0.25, 0.5, 0.75 and 1.
        const CM_ColorRGBA sample = color.GetColorAt(version, t);
        for (int j = 0; j < image.height(); ++j)
            reinterpret_cast<QRgb*>(image.scanLine(j))[i] = overChecker(sample, i, j);
    }
}

void fillRadial(QImage& image, const CM_Color& color, const UT_UniqueId& version) {
    const int cx = static_cast<int>(image.width() * 0.5);
    const int cy = static_cast<int>(image.height() * 0.5);
    // The distance from the centre to pixel (0, 0); no pixel lies farther, so t stays within 0 to
    // 1. At 16 by 16 the centre is (8, 8) and the radius about 11.3, and pixel (15, 15) gets a t
    // of about 0.875.
    const double radius = std::sqrt(static_cast<double>(cx * cx + cy * cy));
    for (int j = 0; j < image.height(); ++j) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
        for (int i = 0; i < image.width(); ++i) {
            const double dx = i - cx;
            const double dy = j - cy;
            // A single pixel has radius 0: it is the centre, the first stop.
            const double t = radius > 0.0 ? std::sqrt(dx * dx + dy * dy) / radius : 0.0;
            line[i] = overChecker(color.GetColorAt(version, t), i, j);
        }
    }
}

}  // namespace swatch_painter

std::uint32_t CUI_CheckerColor(int column, int row) noexcept {
    using namespace swatch_painter;
    // Cells alternate both ways: pixel (5, 2) lies in cell (1, 0), sum 1, grey; pixel (5, 5) lies
    // in cell (1, 1), sum 2, white.
    return ((column / kCheckerCell + row / kCheckerCell) % 2) != 0 ? kCheckerGrey : kCheckerWhite;
}

QImage CUI_PaintSolidSwatch(QSize size, CM_ColorRGBA color) {
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    const QRgb plain = qRgb(color.r, color.g, color.b);
    // Fifteen rows give 7, so rows 0 to 7 are plain and 8 to 14 blended; a single row is plain.
    const int plainRows = size.height() / 2;  // rows 0 to H / 2 inclusive
    for (int j = 0; j < size.height(); ++j) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
        for (int i = 0; i < size.width(); ++i)
            line[i] = j <= plainRows ? plain : swatch_painter::overChecker(color, i, j);
    }
    return image;
}

QImage CUI_MakeSwatchImage(QSize size, const CM_Color& color, const UT_UniqueId& version, bool forceLinear) {
    if (size.isEmpty()) return {};
    const std::int32_t kind = color.GetGradientType();
    // Solid colours leave before forceLinear counts; a kind that is neither solid nor linear is
    // drawn as radial unless linear is forced.
    if (kind == CM_Color::kSolid) return CUI_PaintSolidSwatch(size, color.GetColorValue(version));
    QImage image(size, QImage::Format_RGB32);
    if (kind == CM_Color::kLinear || forceLinear)
        swatch_painter::fillLinear(image, color, version);
    else
        swatch_painter::fillRadial(image, color, version);
    return image;
}

void CUI_SwatchPainter(const QRect& rect, QPainter& painter, const CM_FoundColor& found, bool forceLinear) {
    if (found.color == nullptr || rect.isEmpty()) return;
    if (found.color->IsTexture()) {
        const auto& texture = static_cast<const CM_Texture&>(*found.color);
        const PL_PixmapRef picture = texture.GetSwatch64(found.version);
        if (const QPixmap* pixmap = picture.GetPixmap(); pixmap != nullptr && !pixmap->isNull())
            painter.drawPixmap(rect, *pixmap);
        return;
    }
    // Whatever is not a texture is taken for a CM_Color without a further check, so the texture
    // case must have returned before.
    const auto& color = static_cast<const CM_Color&>(*found.color);
    painter.drawImage(rect.topLeft(), CUI_MakeSwatchImage(rect.size(), color, found.version, forceLinear));
}
