// Arbitrary bytes as an imported image file: the importer picks a reader by the format name
// and the bytes, checks the picture's size against the image byte limit and converts it to a
// pixel map of the asked depth. The first byte chooses the format name and the depth, the
// rest is the file. Bytes that no reader knows throw QT_Exception. A map that comes back must
// have its rows inside its memory; a crash, a leak, a huge allocation, a stall or undefined
// behaviour is a finding.
#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_ImageFileData.h"
#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_UncompressedBitmap.h"

#include "platform/QT_Exception.h"

#include "tests/support/BitmapBudget.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

constexpr std::array<const char*, 8> kFormatNames = {"png", "jpg", "bmp", "gif", "tga", "tif", "ppm", "xpm"};
constexpr std::array<int, 3> kDepths = {0, 24, 32};
// Holds every map an image within the byte limit gives, so that no pixels go to the disk cache.
constexpr std::int64_t kBudgetBytes = 400'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size - 1 > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
    InstallBitmapBudgetOnce(kBudgetBytes);
    BM_ImageFileData file(kFormatNames[data[0] % kFormatNames.size()], 0);
    const auto count = static_cast<std::int32_t>(size - 1);
    if (count > 0) {
        file.Resize(count);
        if (!file.CopyBytes(data + 1, count)) return 0;
    }
    std::unique_ptr<BM_UncompressedBitmap> map;
    try {
        map = BM_ReadImageData(file, kDepths[(data[0] / kFormatNames.size()) % kDepths.size()]);
    } catch (const QT_Exception&) {
        return 0;  // no reader knows the bytes
    }
    if (!map) return 0;
    if (map->GetWidth() <= 0 || map->GetHeight() <= 0 ||
        static_cast<std::int64_t>(map->GetBytesPerRow()) * map->GetHeight() > map->GetDataSize())
        __builtin_trap();
    return 0;
}
