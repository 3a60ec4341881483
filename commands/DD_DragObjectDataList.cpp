#include "commands/DD_DragObjectDataList.h"

#include "commands/DD_DragObject.h"
#include "commands/detail/dragObjectReader.h"
#include "scene/DD_DragFile.h"

#include "persistence/DB_Archive.h"

namespace {
constexpr std::size_t kStoredItemBytes = 1;  // the fewest bytes of an item: its "absent" flag
}  // namespace

void DD_DragObjectDataList::Store(DB_Archive& archive) {
    archive.WriteInt32(GetCount());
    for (const auto& item : m_items) {
        archive.WriteBool(item == nullptr);
        if (item && !archive.WriteObject(*item)) archive.ThrowUnexpectedData();
    }
}

void DD_DragObjectDataList::Load(DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(kStoredItemBytes);
    std::vector<std::unique_ptr<CPersistentObjBase>> items;
    items.reserve(count);
    // The things a drag carries side by side: dragged levels and library files.
    for (std::size_t i = 0; i < count; ++i)
        items.push_back(archive.ReadBool() ? nullptr
                                           : readDragObjectOf(archive, {DD_DragLevelList::kTypeId, DD_DragFile::kTypeId}));
    m_items = std::move(items);
}
