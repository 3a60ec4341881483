/*
 * Lets the archives of one drag share objects: the first write is in full, later ones give an
 * index into the table. Reader and writer must number objects at the same point, or the indexes no
 * longer match. The table only knows objects, while a separate list owns those read or adopted
 * until they are taken.
 */
#include "scene/DD_DragObjectTable.h"

#include "persistence/CPersistentObjBase.h"
#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Archive.h"

#include <algorithm>

namespace {
constexpr std::uint16_t kFullObject = 1;
constexpr std::uint16_t kReference = 0;
}  // namespace

DD_DragObjectTable::DD_DragObjectTable() = default;

DD_DragObjectTable::~DD_DragObjectTable() = default;

bool DD_DragObjectTable::WriteShared(DB_Archive& archive, CPersistentObjBase* object) {
    if (object == nullptr) {
        archive.WriteUInt16(kReference).WriteUInt32(0);
        return true;
    }
    if (const std::optional<std::int32_t> index = m_table.FindIndex(object)) {
        archive.WriteUInt16(kReference).WriteUInt32(static_cast<std::uint32_t>(*index));
        return true;
    }
    // Tested before the tag goes out, so that a refused object leaves no tag without an object
    // behind it.
    if (!FindPersistentTypeId(*object)) return false;
    archive.WriteUInt16(kFullObject);
    (void)archive.WriteObject(*object);
    (void)m_table.Add(object);  // numbered after its own Store, as the archive numbers shared objects
    return true;
}

CPersistentObjBase* DD_DragObjectTable::ReadShared(DB_Archive& archive) {
    // Any tag other than 0 is read as a full object.
    if (archive.ReadUInt16() == kReference) return m_table.GetRead(static_cast<std::int32_t>(archive.ReadUInt32()));
    std::unique_ptr<CPersistentObjBase> object = archive.ReadNewObject();
    CPersistentObjBase* read = object.get();
    m_owned.push_back(std::move(object));
    // Numbered after its own Load, to match WriteShared: if A stores B through this table, B gets
    // the lower index on both sides.
    m_table.AppendRead(read);
    return read;
}

bool DD_DragObjectTable::Contains(const CPersistentObjBase* object) const { return m_table.Contains(object); }

void DD_DragObjectTable::Add(const CPersistentObjBase* object) { (void)m_table.Add(object); }

CPersistentObjBase* DD_DragObjectTable::Adopt(std::unique_ptr<CPersistentObjBase> object) {
    CPersistentObjBase* adopted = object.get();
    if (adopted != nullptr) m_owned.push_back(std::move(object));
    return adopted;
}

std::unique_ptr<CPersistentObjBase> DD_DragObjectTable::Take(const CPersistentObjBase* object) {
    const auto found = std::ranges::find_if(m_owned, [&](const auto& owned) { return owned.get() == object; });
    if (found == m_owned.end()) return nullptr;
    std::unique_ptr<CPersistentObjBase> taken = std::move(*found);
    // Only ownership leaves; the table keeps the bare pointer, so the taker must keep the object
    // alive while references to it may still be read.
    m_owned.erase(found);
    return taken;
}
