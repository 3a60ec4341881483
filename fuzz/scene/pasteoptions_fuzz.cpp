// Arbitrary bytes as the stream form of cell paste options, through the plain reader and the
// merging reader (both ways). A stream is read as at most 46 bytes; a short one ends in the
// archive's DB_Exception with the record as it was. Anything else (a crash, another
// exception, a read past 46 bytes) is a finding.
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <cstddef>
#include <cstdint>

namespace {

// Reads with one of the three readers; false when the stream was too short.
bool ReadPasteOptionsWith(const std::uint8_t* data, std::size_t size, int reader, DS_PasteOptions& options) {
    DB_MemFile file;
    file.Write(data, size);
    DB_Archive archive(&file, false);
    archive.Rewind();
    const DS_PasteOptions before = options;
    try {
        if (reader == 0)
            options.Read(archive);
        else
            options.ReadMerged(archive, reader == 2);
    } catch (const DB_Exception&) {
        if (!(options == before) || size >= DS_PasteOptions::kStreamSize) __builtin_trap();
        return false;
    }
    if (size < DS_PasteOptions::kStreamSize || file.GetReadPosition() != DS_PasteOptions::kStreamSize)
        __builtin_trap();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (int reader = 0; reader < 3; ++reader) {
        DS_PasteOptions options = DS_PasteOptions::InitForTimeline();
        options.selectionFlags = {false, true, false};
        const DS_PasteOptions own = options;
        if (!ReadPasteOptionsWith(data, size, reader, options) || reader == 0) continue;
        // The merging readers keep the targets, modes and template ids.
        if (options.selectionFlags != own.selectionFlags || options.pasteMode != own.pasteMode ||
            options.subMode != own.subMode || options.idMode != own.idMode || options.firstId != own.firstId)
            __builtin_trap();
    }
    return 0;
}
