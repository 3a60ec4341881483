/*
 * Keeps the items of a drag as raw pointers beside a packed bit array that says which of them the
 * list must delete. Appending, changing ownership and clearing keep both arrays in step, so a bit
 * always speaks for the pointer at the same index. Loading first gathers the new items in owning
 * pointers and touches the old content only after the last read.
 */
#include "commands/DD_DragObjectDataList.h"

#include "commands/DD_DragObject.h"
#include "commands/detail/dragObjectReader.h"
#include "scene/DD_DragFile.h"

#include "persistence/DB_Archive.h"

namespace {
constexpr std::size_t kStoredItemBytes = 1;  // the fewest bytes of an item: its "absent" flag
}  // namespace

DD_DragObjectDataList::~DD_DragObjectDataList() { Clear(); }

void DD_DragObjectDataList::Clear() noexcept {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (IsOwned(static_cast<std::int32_t>(i))) delete m_items[i];
    m_items.clear();
    m_ownedBits.clear();
}

void DD_DragObjectDataList::SetBit(std::size_t index, bool value) {
    // Index 40, for example, lands in word 1 under the mask of bit 8; words that are missing are
    // added as zeros, meaning not owned.
    const std::size_t word = index / kBitsPerWord;
    if (m_ownedBits.size() <= word) m_ownedBits.resize(word + 1, 0);
    const std::uint32_t mask = 1U << (index % kBitsPerWord);
    if (value) m_ownedBits[word] |= mask;
    else m_ownedBits[word] &= ~mask;
}

bool DD_DragObjectDataList::IsOwned(std::int32_t index) const {
    if (index < 0) return false;
    const auto at = static_cast<std::size_t>(index);
    const std::size_t word = at / kBitsPerWord;
    return word < m_ownedBits.size() && (m_ownedBits[word] & (1U << (at % kBitsPerWord))) != 0;
}

void DD_DragObjectDataList::Add(std::unique_ptr<CPersistentObjBase> item) {
    // Tested before release(), which empties the pointer.
    const bool present = item != nullptr;
    Add(item.release(), present);
}

void DD_DragObjectDataList::Add(CPersistentObjBase* item, bool owned) {
    m_items.push_back(item);
    SetBit(m_items.size() - 1, owned && item != nullptr);
}

CPersistentObjBase* DD_DragObjectDataList::SetOwned(std::int32_t index, bool owned) {
    // GetAt throws std::out_of_range for a bad index; a negative one becomes a huge unsigned value
    // and fails the same check.
    CPersistentObjBase* item = GetAt(index);
    if (item != nullptr) SetBit(static_cast<std::size_t>(index), owned);
    return item;
}

void DD_DragObjectDataList::Store(DB_Archive& archive) {
    archive.WriteInt32(GetCount());
    for (CPersistentObjBase* item : m_items) {
        archive.WriteBool(item == nullptr);
        if (item != nullptr && !archive.WriteObject(*item)) archive.ThrowUnexpectedData();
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
    Clear();
    for (auto& item : items) Add(std::move(item));
}
