// Arbitrary bytes as a skin's description "info.xml", read the way the skin list reads it at
// start-up. A skin folder is something users download, so the reader must refuse oversized and
// deeply nested files at once. A read may succeed or fail; a crash, a hang, a leak, a reader
// that fails but fills the record, or lists of different lengths are findings.
#include "platform/UT_SkinManager.h"

#include "tests/support/FuzzTempFile.h"
#include "tests/support/FuzzXmlNesting.h"

#include <cstddef>
#include <cstdint>

namespace {

const FuzzTempFile& world() {
    static const FuzzTempFile file(QStringLiteral("info.xml"));
    return file;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return FuzzMutateXml(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    world().Write(data, size);
    UT_SkinInfo skin;
    const bool read = UT_SkinManager::ReadSkinInfo(world().GetPath(), skin);
    if (skin.localizedNames.size() != skin.folders.size()) __builtin_trap();
    if (!read && !skin.localizedNames.empty()) __builtin_trap();
    return 0;
}
