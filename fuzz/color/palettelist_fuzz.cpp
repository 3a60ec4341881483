// Reads arbitrary bytes as a palette list: palettes, flavours, colours with their stops,
// textures with their shared images, and the scene flavours. The first byte picks the file
// version (30, 31 or 51 to 58) and whether the archive is a memory copy; the rest is the
// list's stored form. Whatever the bytes, the load either succeeds or throws DB_Exception.
// A loaded list is stored as a memory copy, read back and stored again: both stores must
// give the same bytes (an abort marks the asymmetry). No project is current, so no texture
// file is read or written.

#include "color/CM_PaletteList.h"
#include "color/CM_RegisterColorTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/QT_Exception.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::array<std::int32_t, 10> kVersions = {30, 31, 51, 52, 53, 54, 55, 56, 57, 58};

bool setUp() {
    DB_RegisterPersistenceTypes();
    CM_RegisterColorTypes();
    return true;
}

std::vector<std::uint8_t> storeCopy(CM_PaletteList& list) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    list.Store(archive);
    file.Rewind();
    std::vector<std::uint8_t> bytes(file.GetSize());
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    if (size == 0) return 0;
    const std::int32_t version = kVersions[data[0] % kVersions.size()];
    const bool copyMode = (data[0] / kVersions.size()) % 2 == 1;

    DB_MemFile file;
    file.Write(data + 1, size - 1);
    file.Rewind();
    CM_PaletteList list(true);
    try {
        DB_Archive archive(&file, copyMode);
        archive.SetVersion(version);
        list.Load(archive);
        list.SyncWithScenes({1, 2});
    } catch (const DB_Exception&) {
        return 0;
    } catch (const QT_Exception&) {
        return 0;  // an image the reader refused
    }

    const std::vector<std::uint8_t> first = storeCopy(list);
    DB_MemFile again;
    again.Write(first.data(), first.size());
    again.Rewind();
    CM_PaletteList reread(true);
    DB_Archive archive(&again, true);
    reread.Load(archive);
    const std::vector<std::uint8_t> second = storeCopy(reread);
    if (first != second) std::abort();
    return 0;
}
