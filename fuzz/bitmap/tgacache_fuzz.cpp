// Arbitrary bytes as a disk-cache file of a bitmap buffer: the reload reads the TGA header,
// the developer area with the exact copy, the rows, and falls back to the image readers. The
// first three bytes choose the owner's pixel format and size (1 to 64 pixels a side), the
// rest is the file. A reload gives the owner's whole data size or nothing; a crash, a leak,
// a read outside the file or undefined behaviour is a finding.
#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChoiceBytes = 3;
constexpr int kFormatChoices = 8;

const fs::path& cacheFile() {
    static const fs::path made = [] {
        std::string pattern = (fs::temp_directory_path() / "pv-fuzz-tga-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern) / "buffer.tga";
    }();
    // Registered once the path exists, so it runs before the path is destroyed.
    static const bool cleanUp = std::atexit([] {
        std::error_code ignored;
        fs::remove_all(cacheFile().parent_path(), ignored);
    }) == 0;
    (void)cleanUp;
    return made;
}

template <class P>
void reloadAs(std::int32_t width, std::int32_t height) {
    BM_PixelMap<P> owner(width, height, true, true);  // kept out of the disk cache itself
    BM_CacheableBitmapBuffer buffer(&owner, nullptr, 0, true, false);
    buffer.Load(UT_String(cacheFile().u16string()), 0);
    if (buffer.GetData() == nullptr) return;
    if (buffer.GetDataSize() != static_cast<std::uint32_t>(owner.GetDataSize())) __builtin_trap();
    volatile std::uint8_t sum = 0;  // every byte of the reloaded block is readable
    for (std::uint32_t i = 0; i < buffer.GetDataSize(); ++i) sum = static_cast<std::uint8_t>(sum + buffer.GetData()[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kChoiceBytes) return 0;
    {
        std::ofstream out(cacheFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + kChoiceBytes), static_cast<std::streamsize>(size - kChoiceBytes));
    }
    const std::int32_t width = data[1] % 64 + 1;
    const std::int32_t height = data[2] % 64 + 1;
    switch (data[0] % kFormatChoices) {
    case 0: reloadAs<BM_PixelBgra32>(width, height); break;
    case 1: reloadAs<BM_PixelRgb24>(width, height); break;
    case 2: reloadAs<BM_PixelGray8>(width, height); break;
    case 3: reloadAs<BM_PixelHsva32>(width, height); break;
    case 4: reloadAs<BM_PixelRgba64>(width, height); break;
    case 5: reloadAs<BM_Pixel1>(width, height); break;
    case 6: reloadAs<BM_PixelBgra16>(width, height); break;
    default: reloadAs<BM_PixelBgr24>(width, height); break;
    }
    return 0;
}
