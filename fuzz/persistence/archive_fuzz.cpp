// Arbitrary bytes through the archive reader: every registered type read as a new object, as
// a shared reference and into an existing instance, the memory file's own Load, and the
// string and C-string readers. The first byte picks the file-format version the archive reads
// with (58, 41, 31 or 30); the rest is the stream. Damaged data must end in DB_Exception:
// anything else (a crash, a leak, a huge allocation, another exception) is a finding.
#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_BufferFile.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kVersions[] = {58, 41, 31, 30};
// Bounds the work one input can cause: objects read one after another from one stream.
constexpr int kMaxObjectsPerInput = 64;

const std::vector<std::uint16_t>& RegisteredIds() {
    static const std::vector<std::uint16_t> ids = [] {
        DB_RegisterPersistenceTypes();
        return GetPersistentTypeIds();
    }();
    return ids;
}

// Every distinct object the archive created while reading shared references.
void DeleteReadObjects(DB_ObjectTable& table) {
    for (std::int32_t i = 1; i < table.GetReadCount(); ++i) delete table.GetRead(i);
}

void ReadNewObjects(DB_Archive& archive) {
    try {
        for (int i = 0; i < kMaxObjectsPerInput; ++i) (void)archive.ReadNewObject();
    } catch (const DB_Exception&) {
    }
}

void ReadSharedReferences(DB_Archive& archive) {
    try {
        for (int i = 0; i < kMaxObjectsPerInput; ++i) (void)archive.ReadSharedRef().Release();  // the table lists them
    } catch (const DB_Exception&) {
    }
    DeleteReadObjects(archive.GetObjectTable());
}

void ReadIntoEveryType(DB_Archive& archive) {
    for (const std::uint16_t id : RegisteredIds()) {
        archive.Rewind();
        std::unique_ptr<CPersistentObjBase> object = FindPersistentType(id)->Create();
        try {
            archive.ReadObjectInto(*object);
        } catch (const DB_Exception&) {
        }
    }
}

// A memory file loaded from the stream holds exactly the bytes that followed its size.
void LoadMemoryFile(DB_Archive& archive, const std::uint8_t* data, std::size_t size) {
    archive.Rewind();
    DB_MemFile file;
    try {
        file.Load(archive);
    } catch (const DB_Exception&) {
        return;
    }
    const auto loaded = static_cast<std::size_t>(file.GetSize());
    if (loaded + 4 > size || (loaded != 0 && std::memcmp(file.GetData(), data + 4, loaded) != 0)) __builtin_trap();
}

void ReadTexts(DB_Archive& archive) {
    archive.Rewind();
    try {
        for (int i = 0; i < kMaxObjectsPerInput; ++i) (void)archive.ReadString();
    } catch (const DB_Exception&) {
    }
    archive.Rewind();
    try {
        char buffer[38];
        (void)archive.ReadCStringInto(buffer, sizeof buffer);
        (void)archive.ReadCString();
    } catch (const DB_Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::int32_t version = kVersions[data[0] % std::size(kVersions)];
    ++data;
    --size;

    // The buffer file reads the bytes in place; the memory file takes a copy.
    DB_BufferFile buffer;
    buffer.SetBuffer(const_cast<std::uint8_t*>(data), static_cast<std::int32_t>(size), false);
    DB_MemFile memory;
    memory.Write(data, size);

    for (DB_Stream* stream : {static_cast<DB_Stream*>(&buffer), static_cast<DB_Stream*>(&memory)}) {
        DB_Archive archive(stream, stream == &memory);
        archive.SetVersion(version);
        archive.Rewind();
        ReadNewObjects(archive);
        archive.Rewind();
        ReadSharedReferences(archive);
        ReadIntoEveryType(archive);
        LoadMemoryFile(archive, data, size);
        ReadTexts(archive);
    }
    return 0;
}
