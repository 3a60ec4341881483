// A row's kept picture paints the pixels its calls paint. The calls go into a transparent
// image through a second paint context with the first one's line setting, translated so that
// the image's first pixel is the first pixel of the kept area, and the image is drawn over the
// device where the calls would have painted. That is exact where the painter maps pixels to
// pixels and every call paints opaque pixels or none (no smoothing, no transparent colour, a
// picture with transparency refused by the recording): an opaque pixel of the image replaces
// the device's, a transparent one leaves it. The 50 % pattern keeps its phase because the
// image's painter takes the device painter's brush origin, which is part of the picture's key.
// Most of a row is solid rectangles (bars, one-pixel lines across and down): those go straight
// into the image's pixels, which makes painting a row's new calls into its image cheaper than
// painting them with the painter, so a scroll or an edit costs no more than a direct paint.
// The kept area is the calls' bounds within the device, so a row partly scrolled out of view
// keeps only what can show; an area that changes paints the picture anew.
#include "timeline/TL_RowPicture.h"

#include "timeline/TL_PaintContext.h"

#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr std::int64_t kDeviceAreaLimit = 1 << 30;  // far beyond any paint device, well inside 32 bits

// The device's pixels in the painter's coordinates, less the origin; none without a device.
std::optional<TL_PaintCalls::Area> DeviceArea(QPainter& painter, std::int32_t originX, std::int32_t originY) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device == nullptr) device = painter.device();
    if (device == nullptr) return std::nullopt;
    // The context keeps pictures only where the transform is a shift by whole pixels.
    const QTransform transform = painter.deviceTransform();
    const auto dx = static_cast<std::int64_t>(std::lround(transform.dx())) + originX;
    const auto dy = static_cast<std::int64_t>(std::lround(transform.dy())) + originY;
    const std::int64_t left = -dx;
    const std::int64_t top = -dy;
    const std::int64_t right = left + device->width();
    const std::int64_t bottom = top + device->height();
    const auto narrow = [](std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp(value, -kDeviceAreaLimit, kDeviceAreaLimit));
    };
    return TL_PaintCalls::Area{narrow(left), narrow(top), narrow(right), narrow(bottom)};
}

TL_PaintCalls::Area Intersection(const TL_PaintCalls::Area& a, const TL_PaintCalls::Area& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The pictures holding images, from the one painted last to the one painted longest ago.
struct KeptImages {
    TL_RowPicture* newest = nullptr;
    TL_RowPicture* oldest = nullptr;
    std::size_t bytes = 0;
};

KeptImages& Kept() {
    static KeptImages kept;
    return kept;
}

}  // namespace

TL_RowPicture::~TL_RowPicture() { DropImage(); }

std::size_t TL_RowPicture::GetKeptImageBytes() noexcept { return Kept().bytes; }

void TL_RowPicture::DropImage() noexcept {
    m_image = QImage();
    m_imageValid = false;
    if (m_imageBytes == 0) return;
    KeptImages& kept = Kept();
    (m_newer != nullptr ? m_newer->m_older : kept.newest) = m_older;
    (m_older != nullptr ? m_older->m_newer : kept.oldest) = m_newer;
    m_newer = m_older = nullptr;
    kept.bytes -= m_imageBytes;
    m_imageBytes = 0;
}

void TL_RowPicture::NoteImagePainted() noexcept {
    KeptImages& kept = Kept();
    const auto bytes = static_cast<std::size_t>(m_image.sizeInBytes());
    if (m_imageBytes != 0) {
        if (kept.newest == this && m_imageBytes == bytes) return;
        // Taken out, to come back in front with its present size.
        (m_newer != nullptr ? m_newer->m_older : kept.newest) = m_older;
        (m_older != nullptr ? m_older->m_newer : kept.oldest) = m_newer;
        kept.bytes -= m_imageBytes;
    }
    m_newer = nullptr;
    m_older = kept.newest;
    (kept.newest != nullptr ? kept.newest->m_newer : kept.oldest) = this;
    kept.newest = this;
    m_imageBytes = bytes;
    kept.bytes += bytes;
    while (kept.bytes > kImageBudgetBytes && kept.oldest != nullptr && kept.oldest != this) kept.oldest->DropImage();
}

void TL_RowPicture::Clear() {
    m_calls.Clear();
    m_recorded.Clear();
    m_area = {};
    m_brushOrigin = {};
    DropImage();
}

void TL_RowPicture::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                          const std::function<void(TL_PaintContext&)>& draw) {
    if (!context.CanKeepPictures()) {
        Clear();
        draw(context);
        return;
    }
    m_recorded.Clear();
    context.StartRecording(&m_recorded, originX, originY);
    draw(context);
    context.StopRecording();
    if (!m_recorded.IsReplayable()) {
        Clear();
        draw(context);
        return;
    }
    QPainter& painter = *context.GetPainter();
    const std::optional<TL_PaintCalls::Area> bounds = m_recorded.GetBounds();
    const std::optional<TL_PaintCalls::Area> device = DeviceArea(painter, originX, originY);
    if (!bounds || !device) {
        // Nothing painted, or nowhere to paint it.
        if (!device) m_recorded.Replay(context, originX, originY);
        Clear();
        return;
    }
    const TL_PaintCalls::Area area = Intersection(*bounds, *device);
    if (area.IsEmpty()) return;  // none of it can show
    const QPoint brushOrigin = painter.brushOrigin();
    const bool linesAsRectangles = context.GetLinesAsRectangles();
    const bool same = area == m_area && brushOrigin == m_brushOrigin && linesAsRectangles == m_linesAsRectangles &&
                      m_recorded == m_calls;
    if (!same || !m_imageValid) {
        std::swap(m_calls, m_recorded);
        m_area = area;
        m_brushOrigin = brushOrigin;
        m_linesAsRectangles = linesAsRectangles;
        const std::int32_t width = area.right - area.left;
        const std::int32_t height = area.bottom - area.top;
        if (m_image.width() != width || m_image.height() != height)
            m_image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        if (m_image.isNull()) {  // no memory for it: painted directly
            DropImage();
            m_calls.Replay(context, originX, originY);
            return;
        }
        m_image.fill(Qt::transparent);
        QPainter imagePainter(&m_image);
        imagePainter.translate(-(static_cast<double>(originX) + area.left), -(static_cast<double>(originY) + area.top));
        imagePainter.setBrushOrigin(brushOrigin);
        {
            TL_PaintContext imageContext(&imagePainter, context.GetWidget(), context.GetStyle());
            imageContext.SetLinesAsRectangles(linesAsRectangles);
            m_calls.ReplayIntoImage(imageContext, m_image, originX + area.left, originY + area.top, originX, originY);
        }
        m_imageValid = true;
    }
    NoteImagePainted();
    painter.drawImage(QPoint(originX + area.left, originY + area.top), m_image);
}
