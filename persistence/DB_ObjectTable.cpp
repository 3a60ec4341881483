#include "persistence/DB_ObjectTable.h"

#include <algorithm>

DB_ObjectTable::DB_ObjectTable() {
    Reset();
}

bool DB_ObjectTable::Contains(const CPersistentObjBase* object) const {
    return m_written.find(object).has_value();
}

bool DB_ObjectTable::SetRead(std::int32_t index, CPersistentObjBase* object) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_read.size()) return false;
    m_read[static_cast<std::size_t>(index)] = object;
    return true;
}

std::optional<std::int32_t> DB_ObjectTable::FindRead(const CPersistentObjBase* object) const {
    const auto found = std::find(m_read.begin(), m_read.end(), object);
    if (found == m_read.end()) return std::nullopt;
    return static_cast<std::int32_t>(found - m_read.begin());
}

const DB_ObjectTable::ReadEntry* DB_ObjectTable::FindReadEntry(std::int32_t index) const noexcept {
    const auto found = std::lower_bound(m_readEntries.begin(), m_readEntries.end(), index,
                                        [](const ReadEntry& e, std::int32_t i) { return e.index < i; });
    if (found == m_readEntries.end() || found->index != index) return nullptr;
    return &*found;
}

void DB_ObjectTable::Reset() {
    m_written.clear();
    m_written.insert(nullptr, 0);
    m_read.assign(1, nullptr);
    m_readEntries.clear();
    m_kept.clear();
}
