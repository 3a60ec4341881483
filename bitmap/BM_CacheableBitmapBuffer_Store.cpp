// Writing a bitmap buffer to its cache file and reading it back.
//
// The cache file is a TGA image of the owner's pixels (detail/tgaFile.h): 32 bits for the
// formats with alpha, 24 for the others, so any image viewer shows it. When that picture
// cannot give back every bit of the buffer, the file also carries an exact copy of the buffer
// in the TGA developer area: for the formats whose colours a picture does not hold exactly
// (HSV, 1-, 2- and 4-bit grey, RGBA 64), for records attached after the pixels, for row
// layouts other than the map's own, for sides above 65535 pixels (the picture is then empty)
// and for owners that are not pixel maps. The copy is the header "PVBM", the format code
// (uint16), a zero uint16, width, height, bytesPerRow and byte count (int32 each,
// little-endian), then the bytes.
//
// Reloading reads the file the disk cache names (a registered picture that still holds the
// pixels is read from where it is) and fills the owner's whole dataSize: from the exact copy
// when one matches the owner, else from the picture converted into the owner's format, else,
// for a file of another kind, from what the image readers make of it. A file that gives none of these
// leaves the buffer unloaded ("Bitmap not found").
//
// A write that fails is reported on the diagnostic output, its partial file removed and the
// buffer marked so that its memory is not freed: nothing is ever freed without its file.
#include "bitmap/BM_Bitmap.h"
#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_UncompressedBitmap.h"

#include "bitmap/detail/bitmapDiagnostic.h"
#include "bitmap/detail/byteColourRows.h"
#include "bitmap/detail/filePtr.h"
#include "bitmap/detail/tgaFile.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_Cache.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <span>

namespace {

using namespace bitmap_detail;

constexpr std::uint16_t kExactCopyTag = 0x5056;  // a developer tag of ours ("PV")
constexpr std::array<std::uint8_t, 4> kExactCopyMagic = {'P', 'V', 'B', 'M'};
constexpr std::size_t kExactCopyHeaderSize = 24;
constexpr char16_t kCacheExtension[] = u"tga";

struct ExactCopyHeader {
    std::uint16_t format = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bytesPerRow = 0;
    std::int32_t byteCount = 0;
};

void put32(std::uint8_t* at, std::uint32_t value) noexcept {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::array<std::uint8_t, kExactCopyHeaderSize> encodeHeader(const ExactCopyHeader& header) {
    std::array<std::uint8_t, kExactCopyHeaderSize> bytes{};
    std::memcpy(bytes.data(), kExactCopyMagic.data(), kExactCopyMagic.size());
    bytes[4] = static_cast<std::uint8_t>(header.format & 0xFF);
    bytes[5] = static_cast<std::uint8_t>(header.format >> 8);
    put32(&bytes[8], static_cast<std::uint32_t>(header.width));
    put32(&bytes[12], static_cast<std::uint32_t>(header.height));
    put32(&bytes[16], static_cast<std::uint32_t>(header.bytesPerRow));
    put32(&bytes[20], static_cast<std::uint32_t>(header.byteCount));
    return bytes;
}

ExactCopyHeader headerOf(const BM_Bitmap& owner, const BM_UncompressedBitmap* map, std::uint32_t size) {
    return ExactCopyHeader{owner.GetFormat(), owner.GetWidth(), owner.GetHeight(), map ? map->GetBytesPerRow() : 0,
                           static_cast<std::int32_t>(size)};
}

// Whether the TGA picture of the map gives back each of its pixels bit for bit: the format's
// colours survive the trip through B, G, R (A) bytes and the buffer holds nothing but rows.
bool pictureHoldsEveryBit(const BM_UncompressedBitmap& map, std::uint32_t size) {
    switch (map.GetFormat()) {
    case BM_PixelBgra32::kFormat:
    case BM_PixelRgba32::kFormat:
    case BM_PixelArgb32::kFormat:
    case BM_PixelGbar32::kFormat:
    case BM_PixelBgr24::kFormat:
    case BM_PixelRgb24::kFormat:
    case BM_PixelBgra16::kFormat:
    case BM_PixelArgb16::kFormat:
    case BM_Pixel8::kFormat:
    case BM_PixelGray8::kFormat: break;
    default: return false;
    }
    if (map.GetWidth() > kTgaMaxSide || map.GetHeight() > kTgaMaxSide) return false;
    return static_cast<std::int64_t>(map.GetBytesPerRow()) * map.GetHeight() == size &&
           map.GetPixelDataSize() == map.GetDataSize();
}

enum class WriteResult { NotOpened, Failed, Written };

WriteResult writeCacheFile(const UT_String& fileName, const BM_Bitmap& owner, const std::uint8_t* data,
                           std::uint32_t size) {
    FilePtr file(PL_FileSpec(fileName).OpenFile("wb"));
    if (!file) return WriteResult::NotOpened;
    FileSink sink(file.get());
    const auto* map = dynamic_cast<const BM_UncompressedBitmap*>(&owner);
    if (!(map ? writeTgaPicture(sink, *map, data, true) : writeEmptyTgaPicture(sink))) return WriteResult::Failed;
    if (!map || !pictureHoldsEveryBit(*map, size)) {
        const auto header = encodeHeader(headerOf(owner, map, size));
        const std::array<std::span<const std::uint8_t>, 2> pieces = {std::span<const std::uint8_t>(header),
                                                                      std::span<const std::uint8_t>(data, size)};
        if (!writeTgaDeveloperField(sink, kExactCopyTag, pieces)) return WriteResult::Failed;
    } else if (!writeTgaFooter(sink)) {
        return WriteResult::Failed;
    }
    return std::fclose(file.release()) == 0 ? WriteResult::Written : WriteResult::Failed;
}

bool readExactCopy(std::FILE* file, const TgaField& field, const BM_Bitmap& owner, std::uint8_t* block) {
    const auto* map = dynamic_cast<const BM_UncompressedBitmap*>(&owner);
    const auto size = static_cast<std::uint32_t>(owner.GetDataSize());
    std::array<std::uint8_t, kExactCopyHeaderSize> stored{};
    if (field.size != kExactCopyHeaderSize + static_cast<std::uint64_t>(size)) return false;
    if (fseeko(file, static_cast<off_t>(field.offset), SEEK_SET) != 0 ||
        std::fread(stored.data(), 1, stored.size(), file) != stored.size())
        return false;
    if (stored != encodeHeader(headerOf(owner, map, size))) return false;
    return std::fread(block, 1, size, file) == size;
}

bool readPicture(std::FILE* file, std::uint64_t fileSize, const BM_UncompressedBitmap& map, std::uint8_t* block) {
    const std::optional<TgaInfo> info = readTgaInfo(file, fileSize);
    if (!info || info->width != map.GetWidth() || info->height != map.GetHeight()) return false;
    const ByteColour colour = info->bitsPerPixel == 32 ? ByteColour::Bgra32 : ByteColour::Bgr24;
    return fillFromColourRows(map, block, colour,
                              [&](std::uint8_t* row, std::int32_t y) { return readTgaRow(file, *info, y, row); });
}

// Copies the rows of an image of the map's format and size into the map's block.
bool copyRowsInto(const BM_UncompressedBitmap& image, const BM_UncompressedBitmap& map, std::uint8_t* block) {
    const std::int64_t from = image.GetBytesPerRow();
    const std::int64_t to = map.GetBytesPerRow();
    const std::int64_t rowBytes = std::min(from, to);
    const std::int32_t height = map.GetHeight();
    if (rowBytes <= 0 || from * height > image.GetDataSize() || to * height > map.GetDataSize()) return false;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!image.LockPixels(pin, false) || pin.GetConst() == nullptr || pin.GetConst()->GetData() == nullptr)
        return false;
    const std::uint8_t* rows = pin.GetConst()->GetData();
    for (std::int32_t y = 0; y < height; ++y)
        std::memcpy(block + to * y, rows + from * y, static_cast<std::size_t>(rowBytes));
    return true;
}

// A cache file of another kind (a registered image file, a TGA variant of another writer).
// An image of the map's own format is copied row by row: a conversion between maps of one
// format gives the target memory of its own in place of filling the block.
bool readThroughImageReaders(const UT_String& fileName, const BM_UncompressedBitmap& map, std::uint8_t* block) {
    const std::unique_ptr<BM_UncompressedBitmap> image = BM_ReadImageFile(PL_FileSpec(fileName), 0, true);
    if (!image || image->GetWidth() != map.GetWidth() || image->GetHeight() != map.GetHeight()) return false;
    if (image->GetFormat() == map.GetFormat()) return copyRowsInto(*image, map, block);
    const std::unique_ptr<BM_UncompressedBitmap> target = wrapLike(map, block);
    return target && BM_ConvertBitmap(*target, *image);
}

// The owner's dataSize bytes read back from the file; null when the file gives none.
std::unique_ptr<std::uint8_t[]> readCacheFile(const UT_String& fileName, const BM_Bitmap& owner) {
    const std::int32_t size = owner.GetDataSize();
    const PL_FileSpec path(fileName);
    FilePtr file(path.OpenFile("rb"));
    if (!file || size <= 0) return nullptr;
    const std::uint64_t fileSize = path.GetFileSize();
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]());
    if (!block) return nullptr;

    if (const std::optional<TgaField> field = findTgaDeveloperField(file.get(), fileSize, kExactCopyTag))
        if (readExactCopy(file.get(), *field, owner, block.get())) return block;
    const auto* map = dynamic_cast<const BM_UncompressedBitmap*>(&owner);
    if (!map) return nullptr;
    if (readPicture(file.get(), fileSize, *map, block.get())) return block;
    file.reset();
    std::fill_n(block.get(), size, std::uint8_t{0});
    if (readThroughImageReaders(fileName, *map, block.get())) return block;
    return nullptr;
}

}  // namespace

UT_String BM_CacheableBitmapBuffer::MakeFileName(const UT_String& base) const {
    PL_FileSpec name(base.data(), base.size());  // the text as it stands
    name.SetExtension(kCacheExtension);
    return name.GetString();
}

int BM_CacheableBitmapBuffer::Store(UT_String& fileName) {
    if (m_noStore || !m_data) return static_cast<int>(m_size);
    fileName = MakeFileName(fileName);
    const WriteResult result = m_owner ? writeCacheFile(fileName, *m_owner, m_data.Get(), m_size) : WriteResult::NotOpened;
    m_storeFailed = result != WriteResult::Written;
    if (result == WriteResult::Failed) (void)PL_FileSpec(fileName).Delete();  // never leave a partial file behind
    if (m_storeFailed && m_owner)
        bitmapWarning("BM_CacheableBitmapBuffer::Store: the cache file cannot be written; the pixels stay in memory",
                         this);
    return static_cast<int>(m_size);
}

void BM_CacheableBitmapBuffer::Load(const UT_String& fileName, int /*storedSize*/) {
    bitmapDiagnostic("BM_CacheableBitmapBuffer::Load");
    m_data.Reset();
    m_size = 0;
    std::unique_ptr<std::uint8_t[]> block;
    if (m_owner) {
        try {
            // The file named: a cache file, or the picture registered as the pixels' own file.
            // Without it, a name of another extension stands for the cache file beside it,
            // looked for in the cache's folder only: a file beside a registered picture is
            // the user's, never taken for the pixels.
            UT_String file = fileName;
            if (!PL_FileSpec(file).IsFile()) {
                const UT_Cache* cache = UT_Cache::FindInstance();
                const UT_String runFolder = cache ? cache->GetRunFolder() : UT_String();
                file = MakeFileName(fileName);
                if (runFolder.empty() || file.compare(0, runFolder.size(), runFolder) != 0 ||
                    file.find(u"/../") != UT_String::npos)
                    file.clear();
            }
            if (!file.empty()) block = readCacheFile(file, *m_owner);
        } catch (...) {  // a reader's exception must not leave the reload half done
            block.reset();
        }
    }
    if (!block) {
        bitmapWarning("Bitmap not found", this);
        return;
    }
    m_data.Reset(block.release(), true);
    m_size = static_cast<std::uint32_t>(m_owner->GetDataSize());
    m_storeFailed = false;
}
