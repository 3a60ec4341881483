#include "platform/QT_GraphicsImporter.h"

#include "platform/detail/cmykTiff.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QMimeDatabase>
#include <QtCore/QMimeType>
#include <QtGui/QImage>
#include <QtGui/QImageIOHandler>
#include <QtGui/QImageReader>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// A four-character code as text, lower case, trailing blanks dropped: 'PNGf' gives "pngf".
std::string fileTypeText(std::int32_t fileType) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(fileType) >> shift) & 0xFF);
        if (c == '\0') break;
        text += c;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return asciiLower(text);
}

bool readerKnows(const std::string& format) {
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(QByteArray::fromStdString(format));
}

// The reader formats to try in turn; an empty entry stands for detection from the bytes.
std::vector<QByteArray> candidateFormats(std::string_view extension, std::int32_t fileType) {
    std::vector<QByteArray> formats;
    auto add = [&formats](const QByteArray& format) {
        if (std::find(formats.begin(), formats.end(), format) == formats.end()) formats.push_back(format);
    };
    if (const std::optional<std::string> mime = QT_GraphicsImporter::GetMimeTypeForExtension(extension))
        for (const QByteArray& format : QImageReader::imageFormatsForMimeType(QByteArray::fromStdString(*mime)))
            add(format);
    if (const std::string lower = asciiLower(extension); !lower.empty() && readerKnows(lower))
        add(QByteArray::fromStdString(lower));
    if (const std::string type = fileTypeText(fileType); !type.empty() && readerKnows(type))
        add(QByteArray::fromStdString(type));
    add(QByteArray());
    return formats;
}

// The TGA reader gives every image an alpha channel; the header tells whether the file has one:
// 32 bits per pixel, or 16, with alpha bits in the descriptor.
constexpr qsizetype kTgaHeaderSize = 18;
std::optional<bool> tgaHeaderAlpha(const QByteArray& bytes) {
    if (bytes.size() < kTgaHeaderSize) return std::nullopt;
    const auto bitsPerPixel = static_cast<std::uint8_t>(bytes[16]);
    const auto alphaBits = static_cast<std::uint8_t>(bytes[17]) & 0x0F;
    return (bitsPerPixel == 32 || bitsPerPixel == 16) && alphaBits != 0;
}

// Whether the TGA header declares a colour map. The TGA reader takes the map's length from
// four header bytes instead of two; the sum overflows, and it then reads byte by byte up to
// two thousand million times past the end of the data, so a 50-byte file stalls the import
// for minutes. The true-colour pictures the reader handles need no map, and ours have none.
bool tgaHasColourMap(const QByteArray& bytes) {
    constexpr qsizetype kColourMapTypeAt = 1;
    return bytes.size() > kColourMapTypeAt && bytes[kColourMapTypeAt] != 0;
}

// Whether a TGA file without a colour map holds as many bytes of pixels as its header declares.
// The TGA reader decodes pixel by pixel up to the declared size, whatever the data holds, so a
// 50-byte file declaring 65,000 by 125 pixels keeps it busy for seconds. Uncompressed data needs
// every pixel; run-length data needs at least one packet (a count byte and one pixel) for each
// 128 pixels. The version 2 footer at the end holds no pixels. Explains a refusal in `reason`.
bool tgaDataPresent(const QByteArray& bytes, QString& reason) {
    constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // with its terminating zero
    constexpr qsizetype kFooterSize = 26;                       // two offsets, then the signature
    if (bytes.size() < kTgaHeaderSize) return true;  // the reader refuses it itself
    const auto byteAt = [&](qsizetype at) { return static_cast<std::uint8_t>(bytes[at]); };
    constexpr std::uint8_t kRunLengthBit = 0x08;  // image types 9 to 11
    constexpr std::int64_t kPixelsPerPacket = 128;
    const std::int64_t width = byteAt(12) | (byteAt(13) << 8);
    const std::int64_t height = byteAt(14) | (byteAt(15) << 8);
    const std::int64_t pixelBytes = (byteAt(16) + 7) / 8;
    const std::int64_t pixels = width * height;
    const std::int64_t needed = (byteAt(2) & kRunLengthBit) != 0
                                    ? (pixels + kPixelsPerPacket - 1) / kPixelsPerPacket * (1 + pixelBytes)
                                    : pixels * pixelBytes;
    const bool footer = bytes.size() >= kTgaHeaderSize + kFooterSize &&
                        bytes.endsWith(QByteArray(kFooterSignature, sizeof kFooterSignature));
    const std::int64_t present = bytes.size() - kTgaHeaderSize - byteAt(0) - (footer ? kFooterSize : 0);
    if (needed <= present) return true;
    reason = QStringLiteral("TGA image of %1 x %2 pixels at %3 bits needs %4 bytes of pixels but holds %5")
                 .arg(width)
                 .arg(height)
                 .arg(byteAt(16))
                 .arg(needed)
                 .arg(std::max<std::int64_t>(present, 0));
    return false;
}

// Run-length coded true colour (image type 10), which other programs write by default (ffmpeg,
// ImageMagick), expanded into the uncompressed true colour (type 2) that Qt's TGA reader takes:
// the same header and image id with the type changed, the pixels, and the version 2 footer.
// Nothing when the bytes are not such a file; an empty array when the runs end before every
// pixel of the header's size has come (nothing past the pixels counts then). Each packet gives
// at most 128 pixels, so the result is at most about 128 times the data's size.
QByteArray tgaExpandedRuns(const QByteArray& bytes) {
    constexpr std::uint8_t kRunLengthTrueColour = 10;
    constexpr std::uint8_t kTrueColour = 2;
    constexpr std::uint8_t kRepeatBit = 0x80;
    if (bytes.size() < kTgaHeaderSize) return {};
    const auto byteAt = [&](qsizetype at) { return static_cast<std::uint8_t>(bytes[at]); };
    const std::uint8_t bits = byteAt(16);
    if (byteAt(2) != kRunLengthTrueColour || byteAt(1) != 0 || (bits != 16 && bits != 24 && bits != 32)) return {};
    const qsizetype pixelBytes = bits / 8;
    const std::int64_t pixels = static_cast<std::int64_t>(byteAt(12) | (byteAt(13) << 8)) * (byteAt(14) | (byteAt(15) << 8));
    qsizetype at = kTgaHeaderSize + byteAt(0);
    if (at > bytes.size()) return {};
    QByteArray expanded = bytes.left(at);
    expanded[2] = static_cast<char>(kTrueColour);
    for (std::int64_t done = 0; done < pixels;) {
        if (at >= bytes.size()) return {};
        const std::uint8_t packet = byteAt(at++);
        const std::int64_t count = std::min<std::int64_t>((packet & 0x7F) + 1, pixels - done);
        if ((packet & kRepeatBit) != 0) {
            if (at + pixelBytes > bytes.size()) return {};
            const QByteArray pixel = bytes.mid(at, pixelBytes);
            for (std::int64_t i = 0; i < count; ++i) expanded += pixel;
            at += pixelBytes;
        } else {
            const qsizetype raw = static_cast<qsizetype>(count) * pixelBytes;
            if (at + raw > bytes.size()) return {};
            expanded += bytes.mid(at, raw);
            at += raw;
        }
        done += count;
    }
    constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // with its terminating zero
    expanded += QByteArray(8, '\0');                            // no extension or developer area
    expanded += QByteArray(kFooterSignature, sizeof kFooterSignature);
    return expanded;
}

// A colour-mapped TGA (image type 1, 8-bit indices into a map of 24- or 32-bit entries), as
// other programs write them (ImageMagick's palette images), as the uncompressed true colour
// (type 2) that Qt's TGA reader takes, since that reader misreads the map's header: the header
// with the type and depth changed and no map, the image id, each pixel's entry top row first,
// and the version 2 footer. Nothing when the bytes are not such a file, or when the pixels or the map
// end early or an index falls outside the map.
QByteArray tgaExpandedColourMap(const QByteArray& bytes) {
    constexpr std::uint8_t kColourMapped = 1;
    constexpr std::uint8_t kTrueColour = 2;
    if (bytes.size() < kTgaHeaderSize) return {};
    const auto byteAt = [&](qsizetype at) { return static_cast<std::uint8_t>(bytes[at]); };
    const std::uint8_t entryBits = byteAt(7);
    if (byteAt(2) != kColourMapped || byteAt(1) != 1 || byteAt(16) != 8 || (entryBits != 24 && entryBits != 32))
        return {};
    const qsizetype first = byteAt(3) | (byteAt(4) << 8);
    const qsizetype length = byteAt(5) | (byteAt(6) << 8);
    const qsizetype entryBytes = entryBits / 8;
    const qsizetype mapAt = kTgaHeaderSize + byteAt(0);
    const qsizetype pixelsAt = mapAt + length * entryBytes;
    const qsizetype pixels = static_cast<qsizetype>(byteAt(12) | (byteAt(13) << 8)) * (byteAt(14) | (byteAt(15) << 8));
    if (pixelsAt + pixels > bytes.size()) return {};
    QByteArray expanded = bytes.left(kTgaHeaderSize);
    expanded[1] = 0;
    expanded[2] = static_cast<char>(kTrueColour);
    for (int at = 3; at < 8; ++at) expanded[at] = 0;
    expanded[16] = static_cast<char>(entryBits);
    // Alpha bits: 8 for 32-bit entries, none for 24; rows top first, as they are written here.
    constexpr std::uint8_t kTopFirst = 0x20;
    expanded[17] = static_cast<char>(kTopFirst | (entryBits == 32 ? 8 : 0));
    expanded += bytes.mid(kTgaHeaderSize, byteAt(0));
    expanded.reserve(expanded.size() + pixels * entryBytes + 26);
    const qsizetype width = byteAt(12) | (byteAt(13) << 8);
    const qsizetype height = byteAt(14) | (byteAt(15) << 8);
    const bool bottomFirst = (byteAt(17) & kTopFirst) == 0;
    for (qsizetype row = 0; row < height; ++row) {
        const qsizetype stored = bottomFirst ? height - 1 - row : row;
        for (qsizetype x = 0; x < width; ++x) {
            const qsizetype entry = static_cast<qsizetype>(byteAt(pixelsAt + stored * width + x)) - first;
            if (entry < 0 || entry >= length) return {};
            expanded += bytes.mid(mapAt + entry * entryBytes, entryBytes);
        }
    }
    constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // with its terminating zero
    expanded += QByteArray(8, '\0');                            // no extension or developer area
    expanded += QByteArray(kFooterSignature, sizeof kFooterSignature);
    return expanded;
}

}  // namespace

struct QT_GraphicsImporter::Impl {
    QByteArray bytes;  // over the caller's bytes, not a copy, unless a TGA file's runs were expanded
    QBuffer buffer;
    std::unique_ptr<QImageReader> reader;
    QImage image;
    std::optional<bool> headerAlpha;  // what the file's own header says, where the reader does not tell
    QString refusal;                  // why Decode refuses the data before the reader sees it
};

const std::vector<QT_GraphicsImporter::Format>& QT_GraphicsImporter::GetFormats() {
    static const std::vector<Format> formats = [] {
        std::vector<Format> list;
        const QMimeDatabase database;
        for (const QByteArray& mime : QImageReader::supportedMimeTypes()) {
            Format format;
            format.mimeType = mime.toStdString();
            const QMimeType type = database.mimeTypeForName(QString::fromLatin1(mime));
            if (type.isValid()) {
                format.description = type.comment().toStdString();
                for (const QString& suffix : type.suffixes()) format.extensions.push_back(asciiLower(suffix.toStdString()));
            }
            if (format.extensions.empty())
                for (const QByteArray& name : QImageReader::imageFormatsForMimeType(mime))
                    format.extensions.push_back(asciiLower(name.toStdString()));
            if (format.description.empty()) format.description = format.mimeType;
            list.push_back(std::move(format));
        }
        return list;
    }();
    return formats;
}

std::optional<std::string> QT_GraphicsImporter::GetMimeTypeForExtension(std::string_view extension) {
    if (extension.empty()) return std::nullopt;
    const std::string lower = asciiLower(extension);
    for (const Format& format : GetFormats())
        if (std::find(format.extensions.begin(), format.extensions.end(), lower) != format.extensions.end())
            return format.mimeType;
    return std::nullopt;
}

QT_GraphicsImporter::QT_GraphicsImporter(const std::uint8_t* bytes, std::size_t count, std::string_view extension,
                                         std::int32_t fileType)
    : m_impl(std::make_unique<Impl>()) {
    if (!bytes || count == 0 || count > static_cast<std::size_t>(std::numeric_limits<qsizetype>::max())) return;
    m_impl->bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(count));
    m_impl->buffer.setBuffer(&m_impl->bytes);
    const std::vector<QByteArray> formats = candidateFormats(extension, fileType);
    if (std::find(formats.begin(), formats.end(), QByteArray("tga")) != formats.end()) {
        QByteArray expanded = tgaExpandedRuns(m_impl->bytes);
        if (expanded.isEmpty()) expanded = tgaExpandedColourMap(m_impl->bytes);
        if (!expanded.isEmpty()) {
            m_impl->bytes = std::move(expanded);
            m_impl->buffer.setBuffer(&m_impl->bytes);
        }
    }
    if (!m_impl->buffer.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& format : formats) {
        m_impl->buffer.seek(0);
        auto reader = std::make_unique<QImageReader>(&m_impl->buffer, format);
        if (format.isEmpty()) reader->setDecideFormatFromContent(true);
        // The picture as the file shows it: a JPEG's or TIFF's orientation tag applied.
        reader->setAutoTransform(true);
        if (reader->canRead()) {
            if (reader->format() == "tga" && tgaHasColourMap(m_impl->bytes)) continue;
            if (reader->format() == "tga") {
                m_impl->headerAlpha = tgaHeaderAlpha(m_impl->bytes);
                (void)tgaDataPresent(m_impl->bytes, m_impl->refusal);
            }
            m_impl->reader = std::move(reader);
            return;
        }
    }
}

QT_GraphicsImporter::~QT_GraphicsImporter() = default;

bool QT_GraphicsImporter::IsOpen() const noexcept { return m_impl->reader != nullptr; }

std::optional<QT_GraphicsImporter::Size> QT_GraphicsImporter::PeekSize() const {
    if (!m_impl->reader) return std::nullopt;
    const QSize size = m_impl->reader->size();
    if (!size.isValid()) return std::nullopt;
    // The size is the stored one; a quarter turn from the orientation tag swaps its sides.
    if ((m_impl->reader->transformation() & QImageIOHandler::TransformationRotate90) != 0)
        return Size{size.height(), size.width()};
    return Size{size.width(), size.height()};
}

std::optional<bool> QT_GraphicsImporter::PeekHasAlpha() const {
    if (!m_impl->reader) return std::nullopt;
    if (m_impl->headerAlpha) return m_impl->headerAlpha;
    const QImage::Format format = m_impl->reader->imageFormat();
    if (format == QImage::Format_Invalid) return std::nullopt;
    return QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
}

bool QT_GraphicsImporter::Decode() {
    if (!m_impl->reader) return false;
    if (!m_impl->refusal.isEmpty()) {
        qWarning().noquote() << m_impl->refusal;
        return false;
    }
    // Qt's TIFF reader takes 16-bit inks for colours: CMYK files are read here.
    if (m_impl->reader->format() == "tiff") m_impl->image = platform_detail::decodeCmykTiff(m_impl->bytes);
    if (m_impl->image.isNull()) m_impl->image = m_impl->reader->read();
    return !m_impl->image.isNull();
}

QT_GraphicsImporter::Size QT_GraphicsImporter::GetSize() const {
    return Size{m_impl->image.width(), m_impl->image.height()};
}

bool QT_GraphicsImporter::HasAlpha() const {
    return m_impl->headerAlpha.value_or(m_impl->image.hasAlphaChannel());
}

bool QT_GraphicsImporter::CopyPixels(Layout layout, std::uint8_t* rows, std::ptrdiff_t rowBytes) const {
    const QImage& image = m_impl->image;
    if (image.isNull() || !rows) return false;
    const int width = image.width();
    const int height = image.height();
    const bool rgb = layout == Layout::Rgb24;
    const std::ptrdiff_t rowLength = static_cast<std::ptrdiff_t>(width) * (rgb ? 3 : 4);
    if (rowBytes < rowLength) return false;

    if (!rgb || !image.hasAlphaChannel()) {
        const QImage converted = image.convertToFormat(rgb ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
        if (converted.isNull()) return false;
        for (int y = 0; y < height; ++y)
            std::memcpy(rows + y * rowBytes, converted.constScanLine(y), static_cast<std::size_t>(rowLength));
        return true;
    }
    // Colour over black: the premultiplied channels are exactly that.
    const QImage converted = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (converted.isNull()) return false;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = converted.constScanLine(y);
        std::uint8_t* to = rows + y * rowBytes;
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return true;
}
