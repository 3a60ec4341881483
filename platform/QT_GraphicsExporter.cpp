#include "platform/QT_GraphicsExporter.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

#include <bit>


namespace {
constexpr int kBestQuality = 100;  // the writers' scale: 100 is the best a lossy format offers

// B, G, R, A bytes are the 32-bit ARGB words of a little-endian machine.
QImage::Format imageFormatOf(QT_GraphicsExporter::Layout layout) {
    switch (layout) {
    case QT_GraphicsExporter::Layout::Rgb24: return QImage::Format_RGB888;
    case QT_GraphicsExporter::Layout::Rgba32: return QImage::Format_RGBA8888;
    case QT_GraphicsExporter::Layout::Bgr24: return QImage::Format_BGR888;
    case QT_GraphicsExporter::Layout::Bgra32: return QImage::Format_ARGB32;
    }
    return QImage::Format_Invalid;
}

// On a big-endian machine: the B, G, R, A bytes read as ARGB words, put right.
QImage swappedBgra(const QImage& image) {
    QImage copy = image.copy();
    for (int y = 0; y < copy.height(); ++y) {
        auto* pixel = reinterpret_cast<std::uint32_t*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            const std::uint32_t v = pixel[x];
            pixel[x] = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
        }
    }
    return copy;
}
}  // namespace

const std::vector<std::string>& QT_GraphicsExporter::GetFormats() {
    static const std::vector<std::string> formats = [] {
        std::vector<std::string> list;
        for (const QByteArray& format : QImageWriter::supportedImageFormats()) list.push_back(format.toStdString());
        return list;
    }();
    return formats;
}

bool QT_GraphicsExporter::Export(const std::uint8_t* rows, Layout layout, std::int32_t width, std::int32_t height,
                                 std::ptrdiff_t rowBytes, std::vector<std::uint8_t>& out) const {
    out.clear();
    if (!rows || width <= 0 || height <= 0 || rowBytes <= 0) return false;
    QImage image(rows, width, height, static_cast<qsizetype>(rowBytes), imageFormatOf(layout));  // the rows in place
    if (image.isNull()) return false;
    if (layout == Layout::Bgra32 && std::endian::native != std::endian::little) image = swappedBgra(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&buffer, QByteArray::fromStdString(m_format));
    writer.setQuality(kBestQuality);
    if (!writer.write(image)) return false;
    out.assign(bytes.constBegin(), bytes.constEnd());
    return true;
}
