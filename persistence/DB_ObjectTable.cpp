#include "persistence/DB_ObjectTable.h"

#include <algorithm>

namespace {

// The reading vector grows at least twofold and at most this many times over at a step.
constexpr std::size_t kMaxReadGrowth = 8;
// The size of the calling thread's last reading vector that held more than the null entry.
thread_local std::size_t t_lastReadCount = 0;

}  // namespace

DB_ObjectTable::DB_ObjectTable() {
    Reset();
}

DB_ObjectTable::~DB_ObjectTable() {
    NoteReadCount();
}

void DB_ObjectTable::NoteReadCount() const noexcept {
    if (m_read.size() > 1) t_lastReadCount = m_read.size();
}

std::int32_t DB_ObjectTable::AppendReadGrowing(CPersistentObjBase* object) {
    const std::size_t capacity = std::max<std::size_t>(m_read.capacity(), 1);
    const std::size_t towardsLast = std::min(t_lastReadCount, capacity * kMaxReadGrowth);
    m_read.reserve(std::max(capacity * 2, towardsLast));
    m_read.push_back(object);
    return static_cast<std::int32_t>(m_read.size() - 1);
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
    NoteReadCount();
    m_written.clear();
    m_written.insert(nullptr, 0);
    m_read.assign(1, nullptr);
    m_readEntries.clear();
    m_kept.clear();
}
