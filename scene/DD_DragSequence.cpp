/*
 * Saves and restores the copied entries with an absent flag before each, so empty cells keep their
 * positions. The optional offset follows the entries. Store and Load test the same archive
 * version, so the reader expects an offset flag just where the writer put one.
 */
#include "scene/DD_DragSequence.h"

#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFrame.h"

#include "persistence/DB_Archive.h"

namespace {
constexpr std::size_t kStoredItemBytes = 1;  // the fewest bytes of an entry: its "absent" flag
}  // namespace

DD_DragSequence::DD_DragSequence() = default;

DD_DragSequence::~DD_DragSequence() = default;

void DD_DragSequence::Add(std::unique_ptr<CPersistentObjBase> item) { m_items.push_back(std::move(item)); }

void DD_DragSequence::Store(DB_Archive& archive) {
    archive.WriteInt32(static_cast<std::int32_t>(m_items.size()));
    for (const auto& item : m_items) {
        archive.WriteBool(item == nullptr);
        if (item && !archive.WriteObject(*item)) archive.ThrowUnexpectedData();
    }
    if (archive.GetVersion() >= DD_DragDataStore::kOffsetVersion) {
        archive.WriteBool(m_offset != nullptr);
        if (m_offset && !archive.WriteObject(*m_offset)) archive.ThrowUnexpectedData();
    }
}

void DD_DragSequence::Load(DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(kStoredItemBytes);
    std::vector<std::unique_ptr<CPersistentObjBase>> items;
    items.reserve(count);
    // A sequence holds frames only: any other object means the data is damaged.
    for (std::size_t i = 0; i < count; ++i)
        items.push_back(archive.ReadBool() ? nullptr : archive.ReadNewObjectOf<DD_DragFrame>());
    std::unique_ptr<DD_DragOffset> offset;
    // The version test must come first: an older archive has no flag here, and reading one would
    // consume bytes that belong to whatever follows.
    if (archive.GetVersion() >= DD_DragDataStore::kOffsetVersion && archive.ReadBool())
        offset = archive.ReadNewObjectOf<DD_DragOffset>();
    // Members change only after all reads, so a read that throws leaves the sequence intact.
    m_items = std::move(items);
    m_offset = std::move(offset);
}
