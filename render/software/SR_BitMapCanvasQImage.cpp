/*
 * Owns a 32-bit QImage and a pixel map laid over its bits, which the base class uses as its
 * drawing target. SetSize detaches the target, then either reuses the image or allocates a new
 * one, and attaches a new map. Since the base keeps only a plain pointer to the map, and the map
 * points into the image, the three are taken down in that order: target, map, image.
 */
#include "render/software/SR_BitMapCanvasQImage.h"

#include <QtCore/QDebug>

namespace {
constexpr std::int32_t kDepth24 = 24;
constexpr std::int32_t kDepth32 = 32;
}  // namespace

SR_BitMapCanvasQImage::~SR_BitMapCanvasQImage() {
    SetPixelMap(nullptr);
    m_pixelMap.reset();
    m_image.reset();
}

bool SR_BitMapCanvasQImage::SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    // From here to a successful end the canvas has no target, so a refused size also leaves it
    // without an image.
    SetPixelMap(nullptr);
    m_pixelMap.reset();
    std::unique_ptr<QImage> previous = std::move(m_image);
    if (bitsPerPixel == kDepth24) {
        qDebug().noquote() << "Error: cannot create QImage with 24 bit depth.  Will use 32 bit depth instead";
        bitsPerPixel = kDepth32;
    }
    if (bitsPerPixel != kDepth32 || width <= 0 || height <= 0) return false;
    // The same size again reuses the image unless a copy of it is still shared elsewhere (the
    // rows are written through the pixel map, which would change that copy too).
    if (previous && previous->width() == width && previous->height() == height && previous->isDetached()) {
        m_image = std::move(previous);
        m_pixelMap = std::make_unique<BM_PixelMap<BM_PixelBgra32>>(
            m_image->bits(), m_image->width(), m_image->height(), static_cast<std::int32_t>(m_image->bytesPerLine()),
            false);
        SetPixelMap(m_pixelMap.get());
        return GetPixelMap() != nullptr;
    }
    // The old pixels are released before the new image is allocated, so the two never take up
    // memory together.
    previous.reset();
    auto image = std::make_unique<QImage>(width, height, QImage::Format_ARGB32);
    if (image->isNull()) return false;
    m_image = std::move(image);
    m_pixelMap = std::make_unique<BM_PixelMap<BM_PixelBgra32>>(m_image->bits(), m_image->width(), m_image->height(),
                                                               static_cast<std::int32_t>(m_image->bytesPerLine()), false);
    SetPixelMap(m_pixelMap.get());
    return GetPixelMap() != nullptr;
}

const QImage& SR_BitMapCanvasQImage::GetImage() const noexcept {
    // Gives callers a null image to refer to that outlives the canvas, instead of a null pointer.
    static const QImage none;
    return m_image ? *m_image : none;
}
