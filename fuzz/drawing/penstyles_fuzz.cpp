// Reads arbitrary bytes as a pen-style list's stored form, at the version given by the first
// byte (51 or 52 and later). A load either succeeds or throws DB_Exception and leaves the
// list as it was; a loaded list stores bytes that read back into the same pens.
#include "drawing/CPenStyle.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> store(CPenStyleList& list) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    list.Store(archive);
    return {file.GetData(), file.GetData() + file.GetSize()};
}

bool load(CPenStyleList& list, const std::uint8_t* data, std::size_t size, std::int32_t version) {
    DB_MemFile file;
    file.Write(data, size);
    file.Rewind();
    try {
        DB_Archive archive(&file, false);
        archive.SetVersion(version);
        list.Load(archive);
        return true;
    } catch (const DB_Exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::int32_t version = (data[0] & 1) != 0 ? 51 : DB_Archive::kCurrentVersion;
    CPenStyleList list;
    list.InsertNew(1, 2, 3, u"held", 0);
    if (!load(list, data + 1, size - 1, version)) {
        if (list.GetCount() != 1 || list.GetAt(0)->GetName() != u"held") std::abort();  // a refused load changed it
        return 0;
    }
    const std::vector<std::uint8_t> bytes = store(list);
    CPenStyleList again;
    if (!load(again, bytes.data(), bytes.size(), DB_Archive::kCurrentVersion)) std::abort();
    if (again.GetCount() != list.GetCount()) std::abort();
    for (int i = 0; i < list.GetCount(); ++i) {
        const CPenStyle& a = *list.GetAt(i);
        const CPenStyle& b = *again.GetAt(i);
        // Names are cut at their first NUL when read, so a stored name never holds one.
        if (!a.MatchesInUse(b) || a.GetLineColorId() != b.GetLineColorId() || a.GetMinimumSize() != b.GetMinimumSize())
            std::abort();
    }
    return 0;
}
