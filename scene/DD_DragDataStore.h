#pragma once
#include "scene/DD_DragOffset.h"

#include "persistence/CPersistentObjBase.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Level content that travels in a drag, a clipboard copy or a library template: a memory
// file with an archive in copy mode over it, and optionally the frame offset of the copied
// frames. What is written through GetArchive is read back through it in the same order,
// after Rewind. Persistent type 50, "DragDataStore".
class DD_DragDataStore : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 50;
    // The first version that stores the offset with the bytes.
    static constexpr std::int32_t kOffsetVersion = 54;

    DD_DragDataStore();
    // A store holding a copy of the bytes, read from the first (a template's content).
    explicit DD_DragDataStore(std::span<const std::uint8_t> bytes);
    DD_DragDataStore(const DD_DragDataStore&) = delete;
    DD_DragDataStore& operator=(const DD_DragDataStore&) = delete;
    ~DD_DragDataStore() override;

    // int32 byte count, the bytes, then (from version 54) a bool and the offset object.
    // Reading sets the store's own archive to the version of the archive it was read from,
    // so the bytes are read with the rules of the version they were written at.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    // Its version is the file-format version of the dragged data.
    [[nodiscard]] DB_Archive& GetArchive() noexcept { return m_archive; }
    [[nodiscard]] DB_MemFile& GetMemFile() noexcept { return m_file; }
    [[nodiscard]] std::int32_t GetSize() const noexcept { return m_file.GetSize(); }
    // Null while empty.
    [[nodiscard]] const std::uint8_t* GetBytes() const noexcept { return m_file.GetData(); }
    // Rewinds, then a copy of every byte.
    [[nodiscard]] std::vector<std::uint8_t> CopyBytes();
    // Back to the first byte, with a fresh shared-object table.
    void Rewind() { m_archive.Rewind(); }

    void SetOffset(std::unique_ptr<DD_DragOffset> offset) { m_offset = std::move(offset); }
    [[nodiscard]] DD_DragOffset* GetOffset() const noexcept { return m_offset.get(); }
    [[nodiscard]] bool HasOffset() const noexcept { return m_offset != nullptr; }

private:
    DB_MemFile m_file;
    DB_Archive m_archive;
    std::unique_ptr<DD_DragOffset> m_offset;
};
