#include "platform/QT_GWorld.h"

#include "platform/QT_Exception.h"
#include "platform/QT_PortSaver.h"

#include <QtCore/QSysInfo>
#include <QtGui/QColor>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

constexpr std::int32_t kParameterError = -50;
constexpr std::int32_t kInvalidPixelDepth = -157;

constexpr bool kLittleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;

// A pixel format, the QImage format that holds it, and the byte of each channel (bytes 0
// for a format without a byte table).
struct FormatInfo {
    std::uint32_t format;
    QImage::Format storage;
    int bytes;
    int red, green, blue, alpha;
};

// ARGB32 is one 32-bit word 0xAARRGGBB: its bytes are B, G, R, A on a little-endian machine
// and A, R, G, B on a big-endian one.
constexpr std::array<FormatInfo, 7> kFormats = {{
    {QT_GWorld::kFormat16, QImage::Format_RGB555, 0, 0, 0, 0, 0},
    {QT_GWorld::kFormat24, QImage::Format_RGB888, 3, 0, 1, 2, 3},
    {QT_GWorld::kFormatRGBA, QImage::Format_RGBA8888, 4, 0, 1, 2, 3},
    {QT_GWorld::kFormat32, kLittleEndian ? QImage::Format_RGBA8888 : QImage::Format_ARGB32, 4, 1, 2, 3, 0},
    {QT_GWorld::kFormat24BG, QImage::Format_BGR888, 3, 2, 1, 0, 3},
    {QT_GWorld::kFormatBGRA, kLittleEndian ? QImage::Format_ARGB32 : QImage::Format_RGBA8888, 4, 2, 1, 0, 3},
    {QT_GWorld::kFormatABGR, QImage::Format_RGBA8888, 4, 3, 2, 1, 0},
}};

const FormatInfo* findFormat(std::uint32_t format) {
    if (format == 0) format = QT_GWorld::kFormat32;
    for (const FormatInfo& info : kFormats)
        if (info.format == format) return &info;
    return nullptr;
}

const FormatInfo& formatOrThrow(std::uint32_t format) {
    const FormatInfo* info = findFormat(format);
    if (info == nullptr) throw QT_Exception(kInvalidPixelDepth);
    return *info;
}

QImage newPicture(const QT_Rect& rect, const FormatInfo& info) {
    if (rect.GetWidth() <= 0 || rect.GetHeight() <= 0) throw QT_Exception(kParameterError);
    QImage image(rect.GetWidth(), rect.GetHeight(), info.storage);
    if (image.isNull()) throw QT_Exception(QT_Exception::kMemoryFull);
    return image;
}

std::uint32_t formatOfImage(QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB555:
        return QT_GWorld::kFormat16;
    case QImage::Format_RGB888:
        return QT_GWorld::kFormat24;
    case QImage::Format_BGR888:
        return QT_GWorld::kFormat24BG;
    case QImage::Format_RGBA8888:
        return QT_GWorld::kFormatRGBA;
    default:
        break;
    }
    const QImage::Format bgra = findFormat(QT_GWorld::kFormatBGRA)->storage;
    if (image.format() != bgra) image = image.convertToFormat(bgra);
    if (image.isNull()) throw QT_Exception(QT_Exception::kMemoryFull);
    return QT_GWorld::kFormatBGRA;
}

void fillPicture(QImage& image, const FormatInfo& info, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (info.bytes == 0) {
        image.fill(QColor(red, green, blue));
        return;
    }
    std::array<std::uint8_t, 4> pixel{};
    pixel[static_cast<std::size_t>(info.red)] = red;
    pixel[static_cast<std::size_t>(info.green)] = green;
    pixel[static_cast<std::size_t>(info.blue)] = blue;
    if (info.alpha < info.bytes) pixel[static_cast<std::size_t>(info.alpha)] = 0xFF;
    const auto bytes = static_cast<std::size_t>(info.bytes);
    if (image.height() <= 0) return;
    // the first row pixel by pixel, the others copied from it
    std::uint8_t* first = image.scanLine(0);
    const auto width = static_cast<std::size_t>(image.width());
    if (bytes == 4) {
        for (std::size_t x = 0; x < width; ++x) std::memcpy(first + x * 4, pixel.data(), 4);
    } else {
        for (std::size_t x = 0; x < width; ++x) std::memcpy(first + x * bytes, pixel.data(), 3);
    }
    for (int y = 1; y < image.height(); ++y) std::memcpy(image.scanLine(y), first, width * bytes);
}

std::uint8_t highByte(std::uint16_t channel) { return static_cast<std::uint8_t>(channel >> 8); }

}  // namespace

QT_GWorld::QT_GWorld(const QT_Rect& rect, std::uint32_t pixelFormat, std::uint32_t flags,
                     std::optional<QT_RGBColor> background)
    : m_rect(rect), m_flags(flags) {
    const FormatInfo& info = formatOrThrow(pixelFormat);
    m_image = newPicture(rect, info);
    m_format = info.format;
    const QT_PortSaver saver(this);
    const QT_RGBColor colour = background.value_or(QT_RGBColor{});
    fillPicture(m_image, info, highByte(colour.red), highByte(colour.green), highByte(colour.blue));
}

QT_GWorld::QT_GWorld(QImage image) {
    constexpr int kLargest = std::numeric_limits<std::int16_t>::max();
    if (image.isNull() || image.width() > kLargest || image.height() > kLargest) throw QT_Exception(kParameterError);
    m_format = formatOfImage(image);
    m_image = std::move(image);
    m_rect = QT_Rect{0, 0, static_cast<std::int16_t>(m_image.height()), static_cast<std::int16_t>(m_image.width())};
}

QT_GWorld::~QT_GWorld() {
    // Never leave a destroyed world current.
    if (QT_GetCurrentWorld() == this) QT_SetCurrentWorld(m_locked ? m_savedWorld : nullptr);
}

bool QT_GWorld::Lock() {
    if (m_locked) return true;
    m_savedWorld = QT_GetCurrentWorld();
    QT_SetCurrentWorld(this);
    m_locked = true;
    return true;
}

void QT_GWorld::Unlock() {
    if (!m_locked) return;
    m_locked = false;
    QT_SetCurrentWorld(m_savedWorld);
    m_savedWorld = nullptr;
}

std::uint8_t* QT_GWorld::GetRowAddress(int row) {
    if (row < 0 || row >= m_image.height()) return nullptr;
    return m_image.scanLine(row);
}

std::ptrdiff_t QT_GWorld::GetRowBytes() const noexcept { return m_image.bytesPerLine(); }

int QT_GWorld::GetPixelSize() const noexcept { return m_image.depth(); }

void QT_GWorld::GetPixelLayout(int& bytesPerPixel, int& red, int& green, int& blue, int& alpha) const {
    bytesPerPixel = 4;
    const FormatInfo* info = findFormat(m_format);
    if (info == nullptr || info->bytes == 0) return;
    bytesPerPixel = info->bytes;
    red = info->red;
    green = info->green;
    blue = info->blue;
    alpha = info->alpha;
}

void QT_GWorld::Fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const QT_PortSaver saver(this);
    fillPicture(m_image, formatOrThrow(m_format), red, green, blue);
}

int QT_GWorld::Update(const QT_Rect& rect, std::uint32_t pixelFormat, std::uint32_t flags) {
    const FormatInfo& info = formatOrThrow(pixelFormat);
    if (info.format == m_format && rect.GetWidth() == m_image.width() && rect.GetHeight() == m_image.height()) {
        m_rect = rect;
        m_flags = flags;
        return 0;
    }
    QImage picture = newPicture(rect, info);
    fillPicture(picture, info, 0, 0, 0);
    if (info.format == m_format) {
        const int rows = std::min(picture.height(), m_image.height());
        const auto rowBytes = static_cast<std::size_t>(std::min(picture.bytesPerLine(), m_image.bytesPerLine()));
        for (int y = 0; y < rows; ++y) std::memcpy(picture.scanLine(y), m_image.constScanLine(y), rowBytes);
    }
    m_image = std::move(picture);
    m_format = info.format;
    m_rect = rect;
    m_flags = flags;
    return kPixelsReallocated;
}
