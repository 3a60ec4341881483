// Reading and writing image files: the bytes of a file go whole into memory, the media layer
// decodes them, and the decoded rows are copied into a new pixel map. The image byte limit is
// checked on the size the file's header gives before anything is decoded, and again on the
// decoded image. Writing hands the media layer's writers rows of byte colour (the map's own
// rows when they are RGB or BGR, with or without alpha; a converted copy otherwise), and the
// TGA writer of this library B, G, R (A) rows converted a strip at a time.
#include "bitmap/BM_ImageFiles.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/detail/byteColourRows.h"
#include "bitmap/detail/filePtr.h"
#include "bitmap/detail/imageFormatNames.h"
#include "bitmap/detail/tgaFile.h"
#include "bitmap/detail/visitPixelType.h"

#include "platform/PR_Preferences.h"
#include "platform/QT_Exception.h"
#include "platform/QT_GraphicsExporter.h"
#include "platform/QT_GraphicsImporter.h"
#include "platform/UT_StringUtils.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <vector>

namespace {

using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// Files above this size are not read: no image within the byte limit needs as much, and a
// larger read would only exhaust memory.
constexpr std::uint64_t kMaxImageFileBytes = 1ull << 30;

using bitmap_detail::FilePtr;

template <class P>
std::unique_ptr<BM_UncompressedBitmap> copyDecoded(const QT_GraphicsImporter& importer,
                                                   QT_GraphicsImporter::Layout layout, bool excludeFromCache) {
    const QT_GraphicsImporter::Size size = importer.GetSize();
    auto map = std::make_unique<BM_PixelMap<P>>(true, excludeFromCache);
    try {
        map->Resize(size.width, size.height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    BufferPin pin;
    std::uint8_t* rows = map->LockPixels(pin) ? map->GetPixelAddress(0, 0) : nullptr;
    if (!rows || !importer.CopyPixels(layout, rows, map->GetBytesPerRow())) return nullptr;
    return map;
}

// The decoded image of the importer as a new map, or null (too large, undecodable).
std::unique_ptr<BM_UncompressedBitmap> BM_ReadImporterImage(QT_GraphicsImporter& importer, int depth,
                                                            bool excludeFromCache) {
    if (const std::optional<QT_GraphicsImporter::Size> size = importer.PeekSize()) {
        const int expected = depth != 0 ? depth : (importer.PeekHasAlpha().value_or(false) ? 32 : 24);
        if (BM_ExceedsImageByteLimit(size->width, size->height, expected)) return nullptr;
    }
    if (!importer.Decode()) return nullptr;
    const QT_GraphicsImporter::Size size = importer.GetSize();
    const int chosen = depth != 0 ? depth : (importer.HasAlpha() ? 32 : 24);
    if (size.width <= 0 || size.height <= 0 || BM_ExceedsImageByteLimit(size.width, size.height, chosen))
        return nullptr;
    if (chosen == 24) return copyDecoded<BM_PixelRgb24>(importer, QT_GraphicsImporter::Layout::Rgb24, excludeFromCache);
    return copyDecoded<BM_PixelRgba32>(importer, QT_GraphicsImporter::Layout::Rgba32, excludeFromCache);
}

// The pixels of a plain TGA file (bitmap_detail::readTgaInfo) as a new map of P, R, G, B (A)
// from the file's B, G, R (A) rows; an alpha the file lacks is opaque. Null when a row cannot
// be read or the map not be made.
template <class P>
std::unique_ptr<BM_UncompressedBitmap> copyPlainTga(std::FILE* file, const bitmap_detail::TgaInfo& info,
                                                    bool excludeFromCache) {
    constexpr int kOut = static_cast<int>(sizeof(P));
    const int in = info.bitsPerPixel / 8;
    auto map = std::make_unique<BM_PixelMap<P>>(true, excludeFromCache);
    std::vector<std::uint8_t> row;
    try {
        map->Resize(info.width, info.height);
        row.resize(static_cast<std::size_t>(info.width) * static_cast<std::size_t>(in));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    BufferPin pin;
    if (!map->LockPixels(pin)) return nullptr;
    for (std::int32_t y = 0; y < info.height; ++y) {
        std::uint8_t* target = map->GetPixelAddress(0, y);
        if (target == nullptr || !bitmap_detail::readTgaRow(file, info, y, row.data())) return nullptr;
        for (std::int32_t x = 0; x < info.width; ++x) {
            const std::uint8_t* pixel = row.data() + static_cast<std::ptrdiff_t>(x) * in;
            std::uint8_t* out = target + static_cast<std::ptrdiff_t>(x) * kOut;
            out[0] = pixel[2];
            out[1] = pixel[1];
            out[2] = pixel[0];
            if constexpr (kOut == 4) out[3] = in == 4 ? pixel[3] : 255;
        }
    }
    return map;
}

// The bytes of a plain TGA file (uncompressed true colour, either row order), which the media
// layer's reader refuses without the footer of TGA 2.0 that many writers leave out; null when
// the bytes are not such a file or the picture is over the image byte limit.
std::unique_ptr<BM_UncompressedBitmap> readPlainTga(const std::uint8_t* bytes, std::size_t count, int depth,
                                                    bool excludeFromCache) {
    if (bytes == nullptr || count == 0) return nullptr;
    // A file with the footer is the media layer's to read, or to refuse.
    static constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";
    constexpr std::size_t kSignatureBytes = sizeof kFooterSignature;  // with its closing zero
    if (count >= kSignatureBytes && std::memcmp(bytes + count - kSignatureBytes, kFooterSignature, kSignatureBytes) == 0)
        return nullptr;
    // A read-only stream over the caller's bytes: the cast only fits the C interface.
    FilePtr file(::fmemopen(const_cast<std::uint8_t*>(bytes), count, "rb"));
    if (!file) return nullptr;
    const std::optional<bitmap_detail::TgaInfo> info = bitmap_detail::readTgaInfo(file.get(), count);
    if (!info || info->width <= 0 || info->height <= 0) return nullptr;
    const int chosen = depth != 0 ? depth : (info->bitsPerPixel == 32 ? 32 : 24);
    if (BM_ExceedsImageByteLimit(info->width, info->height, chosen)) return nullptr;
    if (chosen == 24) return copyPlainTga<BM_PixelRgb24>(file.get(), *info, excludeFromCache);
    return copyPlainTga<BM_PixelRgba32>(file.get(), *info, excludeFromCache);
}

// The bytes of an image file: the extension and file type are hints for choosing the reader.
std::unique_ptr<BM_UncompressedBitmap> BM_ImportImageFromHandle(const std::string& extension, std::int32_t fileType,
                                                                const std::uint8_t* bytes, std::size_t count,
                                                                int depth, bool excludeFromCache) {
    QT_GraphicsImporter importer(bytes, count, extension, fileType);
    const bool tga = bitmap_detail::asciiLower(extension) == "tga";
    if (!importer.IsOpen()) {
        if (std::unique_ptr<BM_UncompressedBitmap> map = tga ? readPlainTga(bytes, count, depth, excludeFromCache) : nullptr)
            return map;
        throw QT_Exception(QT_Exception::kNoCodec);
    }
    std::unique_ptr<BM_UncompressedBitmap> map = BM_ReadImporterImage(importer, depth, excludeFromCache);
    if (map == nullptr && tga) map = readPlainTga(bytes, count, depth, excludeFromCache);
    return map;
}

QT_GraphicsExporter::Layout layoutOf(std::uint16_t format) {
    switch (format) {
    case BM_PixelRgb24::kFormat: return QT_GraphicsExporter::Layout::Rgb24;
    case BM_PixelRgba32::kFormat: return QT_GraphicsExporter::Layout::Rgba32;
    case BM_PixelBgr24::kFormat: return QT_GraphicsExporter::Layout::Bgr24;
    default: return QT_GraphicsExporter::Layout::Bgra32;
    }
}

// The map as rows that the media layer's writers take: the map itself when its bytes are
// R, G, B (A) or B, G, R (A) already, else a B, G, R (A) copy made in holder.
const BM_UncompressedBitmap* asByteColour(const BM_UncompressedBitmap& map, const std::uint8_t* data,
                                          std::unique_ptr<BM_UncompressedBitmap>& holder) {
    const std::uint16_t format = map.GetFormat();
    if (format == BM_PixelRgb24::kFormat || format == BM_PixelRgba32::kFormat || format == BM_PixelBgr24::kFormat ||
        format == BM_PixelBgra32::kFormat)
        return &map;
    const bool alpha = bitmap_detail::formatHasAlpha(format);
    const auto colour = alpha ? bitmap_detail::ByteColour::Bgra32 : bitmap_detail::ByteColour::Bgr24;
    try {
        if (alpha) holder = std::make_unique<BM_PixelMap<BM_PixelBgra32>>(map.GetWidth(), map.GetHeight(), true, true);
        else holder = std::make_unique<BM_PixelMap<BM_PixelBgr24>>(map.GetWidth(), map.GetHeight(), true, true);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    BufferPin pin;
    if (!holder->LockPixels(pin, false) || !pin.Get()) return nullptr;
    std::uint8_t* target = pin.Get()->GetData();
    const std::ptrdiff_t stride = holder->GetBytesPerRow();
    const std::size_t rowBytes = static_cast<std::size_t>(map.GetWidth()) * bitmap_detail::bytesOf(colour);
    const bool copied = bitmap_detail::forEachColourRow(
        map, data, colour, false, [&](const std::uint8_t* row, std::int32_t y) {
            std::memcpy(target + stride * y, row, rowBytes);
            return true;
        });
    return copied ? holder.get() : nullptr;
}

bool encodeWithMediaLayer(const BM_UncompressedBitmap& map, const std::string& writer, std::vector<std::uint8_t>& out) {
    BufferPin sourcePin;
    if (!map.LockPixels(sourcePin, false) || !sourcePin.GetConst()) return false;
    std::unique_ptr<BM_UncompressedBitmap> converted;
    const BM_UncompressedBitmap* rows = asByteColour(map, sourcePin.GetConst()->GetData(), converted);
    if (!rows) return false;
    BufferPin pin;
    if (!rows->LockPixels(pin, false)) return false;
    const BM_CacheableBitmapBuffer* buffer = pin.GetConst();
    if (!buffer || !buffer->GetData()) return false;
    return QT_GraphicsExporter(writer).Export(buffer->GetData(), layoutOf(rows->GetFormat()), rows->GetWidth(),
                                              rows->GetHeight(), rows->GetBytesPerRow(), out);
}

bool encodeTga(const BM_UncompressedBitmap& map, std::vector<std::uint8_t>& out) {
    BufferPin pin;
    if (!map.LockPixels(pin, false)) return false;
    const BM_CacheableBitmapBuffer* buffer = pin.GetConst();
    if (!buffer || !buffer->GetData()) return false;
    bitmap_detail::VectorSink sink(out);
    return bitmap_detail::writeTgaPicture(sink, map, buffer->GetData(), false) && bitmap_detail::writeTgaFooter(sink);
}

}  // namespace

bool BM_ExceedsImageByteLimit(std::int64_t width, std::int64_t height, int depth) noexcept {
    if (width <= 0 || height <= 0) return false;
    const std::uint64_t bytesPerPixel = depth == 24 ? 3 : 4;
    // Either side at the limit already exceeds it; below that the product fits in 64 bits.
    const auto w = static_cast<std::uint64_t>(width);
    const auto h = static_cast<std::uint64_t>(height);
    const auto limit = static_cast<std::uint64_t>(PR_Preferences::GetMaxBitmapBytes());
    if (w >= limit || h >= limit) return true;
    return w * h * bytesPerPixel >= limit;
}

std::unique_ptr<BM_UncompressedBitmap> BM_ReadImageFile(const PL_FileSpec& path, int depth, bool excludeFromCache) {
    if (!BM_IsQuickTimeImageSupportAvailable()) return nullptr;
    FilePtr file(path.OpenFile("rb"));
    if (!file) throw QT_Exception(QT_Exception::kNullResult);
    const std::uint64_t size = path.GetFileSize();
    if (size > kMaxImageFileBytes) throw QT_Exception(QT_Exception::kMemoryFull);
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        throw QT_Exception(QT_Exception::kMemoryFull);
    }
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        throw QT_Exception(QT_Exception::kEndOfFile);
    file.reset();
    const std::string extension = UT_AnsiFromWString(path.GetExtension());
    return BM_ImportImageFromHandle(extension, 0, bytes.data(), bytes.size(), depth, excludeFromCache);
}

std::unique_ptr<BM_UncompressedBitmap> BM_ReadImageData(const BM_ImageFileData& data, int depth) {
    if (!BM_IsQuickTimeImageSupportAvailable()) return nullptr;
    return BM_ImportImageFromHandle(data.GetFormatName(), data.GetFileType(), data.GetData(),
                                    static_cast<std::size_t>(std::max(data.GetSize(), 0)), depth, false);
}

bool BM_WriteImageData(const BM_UncompressedBitmap& map, BM_ImageFileData& data) {
    if (!BM_IsQuickTimeImageSupportAvailable()) return false;
    const BM_GraphicsExporters& exporters = BM_GetGraphicsExporters();
    const auto writer = exporters.find(bitmap_detail::asciiLower(data.GetFormatName()));
    if (writer == exporters.end()) return false;
    if (map.GetWidth() <= 0 || map.GetHeight() <= 0 || map.GetDataSize() <= 0) return false;

    std::vector<std::uint8_t> bytes;
    const bool encoded = writer->second == bitmap_detail::kOwnTgaWriter ? encodeTga(map, bytes)
                                                                         : encodeWithMediaLayer(map, writer->second, bytes);
    if (!encoded || bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    data.Resize(static_cast<std::int32_t>(bytes.size()));
    return data.CopyBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) && data.GetSize() > 0;
}

bool BM_WriteImageFile(const PL_FileSpec& path, const BM_UncompressedBitmap& map, const char* formatName,
                       std::int32_t fileType) {
    BM_ImageFileData data(formatName ? formatName : "", fileType);
    if (!BM_WriteImageData(map, data)) return false;
    FilePtr file(path.OpenFile("wb"));
    if (!file) return false;
    const bool written = std::fwrite(data.GetData(), static_cast<std::size_t>(data.GetSize()), 1, file.get()) == 1;
    return std::fclose(file.release()) == 0 && written;
}

bool BM_WriteEmptyImageFile(const PL_FileSpec& path) {
    FilePtr file(path.OpenFile("wb"));
    if (!file) return false;
    bitmap_detail::FileSink sink(file.get());
    const bool written = bitmap_detail::writeEmptyTgaPicture(sink) && bitmap_detail::writeTgaFooter(sink);
    return std::fclose(file.release()) == 0 && written;
}

bool BM_IsEmptyImageFile(const PL_FileSpec& path) {
    FilePtr file(path.OpenFile("rb"));
    if (!file) return false;
    const std::optional<bitmap_detail::TgaInfo> info = bitmap_detail::readTgaInfo(file.get(), path.GetFileSize());
    return info && info->width == 0 && info->height == 0;
}
