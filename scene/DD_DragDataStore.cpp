/*
 * Holds dragged content in a memory file and copies it, with the optional offset, to or from
 * another archive. Loading gives the inner archive the outer one's version, and so does storing
 * unless the store is empty.
 */
#include "scene/DD_DragDataStore.h"

#include <vector>

namespace {
constexpr std::size_t kCopyChunk = 64 * 1024;  // bytes moved per step when reading a store
}  // namespace

// The file is declared before the archive, so it exists when its address is taken and is destroyed
// after it.
DD_DragDataStore::DD_DragDataStore() : m_archive(&m_file, true) {}

DD_DragDataStore::DD_DragDataStore(std::span<const std::uint8_t> bytes) : m_archive(&m_file, true) {
    if (!bytes.empty()) m_file.Append(bytes.data(), bytes.size());
    m_archive.Rewind();
}

DD_DragDataStore::~DD_DragDataStore() = default;

std::vector<std::uint8_t> DD_DragDataStore::CopyBytes() {
    Rewind();
    const std::uint8_t* data = m_file.GetData();
    return data == nullptr ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(data, data + m_file.GetSize());
}

void DD_DragDataStore::Store(DB_Archive& archive) {
    const std::int32_t size = m_file.GetSize();
    archive.WriteInt32(size);
    if (size != 0) {
        archive.WriteBytes(m_file.GetData(), static_cast<std::size_t>(size));
        m_archive.SetVersion(archive.GetVersion());
    }
    // An older target gets neither flag nor offset: at version 53 the data ends after the bytes.
    if (archive.GetVersion() >= kOffsetVersion) {
        archive.WriteBool(m_offset != nullptr);
        if (m_offset && !archive.WriteObject(*m_offset)) archive.ThrowUnexpectedData();
    }
}

void DD_DragDataStore::Load(DB_Archive& archive) {
    const std::uint32_t size = archive.ReadUInt32();
    archive.CheckAvailable(size);
    DB_MemFile bytes;
    // A size of 150000 is read in steps of 65536, 65536 and 18928 bytes; size 0 gives an empty
    // chunk and no step.
    std::vector<std::uint8_t> chunk(std::min<std::size_t>(size, kCopyChunk));
    for (std::size_t left = size; left != 0;) {
        const std::size_t step = std::min(left, chunk.size());
        archive.ReadBytes(chunk.data(), step);
        bytes.Append(chunk.data(), step);
        left -= step;
    }
    std::unique_ptr<DD_DragOffset> offset;
    if (archive.GetVersion() >= kOffsetVersion && archive.ReadBool()) offset = archive.ReadNewObjectOf<DD_DragOffset>();
    // The old content goes only now, when everything has been read, so a throwing read leaves it
    // in place.
    m_file.Clear();
    if (bytes.GetSize() != 0) m_file.Append(bytes.GetData(), static_cast<std::size_t>(bytes.GetSize()));
    m_offset = std::move(offset);
    m_archive.SetVersion(archive.GetVersion());
    m_archive.Rewind();
}
