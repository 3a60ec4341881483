// Arbitrary bytes through the reader of inline bitmap records: the stream is read as a
// version 57 record (byte count, width, height, bits per pixel, rows, trailing flag) into a
// persistent bitmap. Damaged data must end in DB_Exception with the bitmap unchanged; a record
// that is read must give a map whose rows lie inside its memory. Anything else (a crash, a
// leak, a huge allocation, another exception) is a finding.
#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_CacheablePtr.h"

#include "tests/support/BitmapBudget.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr std::int32_t kInlineVersion = 57;
// Holds every map a record may give, so that no pixels go out to the disk cache.
constexpr std::int64_t kBudgetBytes = 400'000'000;

void CheckMap(const BM_UncompressedBitmap& map) {
    if (map.GetWidth() <= 0 || map.GetHeight() <= 0) __builtin_trap();
    const std::int64_t rows = static_cast<std::int64_t>(map.GetBytesPerRow()) * map.GetHeight();
    if (rows > map.GetDataSize()) __builtin_trap();
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!map.LockPixels(pin, true)) __builtin_trap();  // the budget keeps it: its release stores nothing
    const BM_CacheableBitmapBuffer* buffer = pin.GetConst();
    if (!buffer || buffer->GetDataSize() != static_cast<std::uint32_t>(map.GetDataSize())) __builtin_trap();
    volatile std::uint8_t last = buffer->GetData()[map.GetDataSize() - 1];
    (void)last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InstallBitmapBudgetOnce(kBudgetBytes);
    DB_MemFile file;
    file.Write(data, size);
    DB_Archive archive(&file, false);
    archive.SetVersion(kInlineVersion);
    archive.Rewind();

    BM_KwyBitmap bitmap;
    try {
        bitmap.Load(archive);
    } catch (const DB_Exception&) {
        if (bitmap.GetPixelMap() != nullptr) __builtin_trap();  // a refused record changes nothing
        return 0;
    }
    if (const BM_UncompressedBitmap* map = bitmap.GetPixelMap()) CheckMap(*map);
    return 0;
}
