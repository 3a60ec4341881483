// Finding the objects a table wrote through the index they keep.
//
// AddObject enters an object under the next index, appends it to the vector m_keys and writes
// the index into the object. TryFindObject reads that index back and takes it when m_keys
// names the object under it: an index is a hint that this check makes exact, whatever other
// tables, earlier or at the same time, on this thread or others, wrote into the object.
//
// A failed check proves the object new to the table only while no other table can have
// overwritten the index since the table wrote it. So every table that writes indexes counts
// itself in s_stampingTables while it does and takes a new generation from
// s_stampingGeneration when it starts. A table that starts while another one writes indexes,
// and a table that meets a newer generation than its own at a failed check, enters all its
// objects in the map (ShareStamping) and from then on takes a failed check to the map. An
// index written by another table comes to a reader with that table's start (release and
// acquire on the object's index), so the reader meets the newer generation then; a table
// that stopped before this one started wrote its indexes before it. A table that stamps
// alone thus never hashes its objects; tables nested in a Store (an archive over the same
// stream) or writing at the same time on other threads hash them.
//
// A shared table still finds an object by its address: an address must not be reused for
// another object while the table may look it up (see keepAliveInTable).
#include "persistence/DB_ObjectTable.h"

#include <algorithm>

namespace {

// The reading and writing vectors grow at least twofold and at most this many times over at
// a step.
constexpr std::size_t kMaxGrowth = 8;
// The size of the calling thread's last reading vector that held more than the null entry.
thread_local std::size_t t_lastReadCount = 0;
// The same for the writing vector.
thread_local std::size_t t_lastWrittenCount = 0;

// The tables that write indexes into objects now.
constinit std::atomic<std::int64_t> s_stampingTables{0};

// Room for one more in a full vector: at least twice its room, towards the size the thread's
// last such vector reached.
template <class T>
void GrowTowards(std::vector<T>& v, std::size_t last) {
    const std::size_t capacity = std::max<std::size_t>(v.capacity(), 1);
    v.reserve(std::max(capacity * 2, std::min(last, capacity * kMaxGrowth)));
}

}  // namespace

DB_ObjectTable::DB_ObjectTable() {
    Reset();
}

DB_ObjectTable::~DB_ObjectTable() {
    NoteCounts();
    StopStamping();
}

void DB_ObjectTable::NoteCounts() const noexcept {
    if (m_read.size() > 1) t_lastReadCount = m_read.size();
    if (m_keys.size() > 1) t_lastWrittenCount = m_keys.size();
}

std::int32_t DB_ObjectTable::AppendReadGrowing(CPersistentObjBase* object) {
    GrowTowards(m_read, t_lastReadCount);
    m_read.push_back(object);
    return static_cast<std::int32_t>(m_read.size() - 1);
}

std::int32_t DB_ObjectTable::Add(const CPersistentObjBase* object) {
    std::int32_t index = 0;
    if (m_stamping != Stamping::kNone && object != nullptr && TryFindObject(*object, index))
        return static_cast<std::int32_t>(m_keys.size()) - 1;
    if (object != nullptr) m_mapHasObjects = true;
    return AddKey(object);
}

std::int32_t DB_ObjectTable::AddKey(const void* key) {
    const auto next = static_cast<std::int32_t>(m_keys.size());
    if (!m_written.insert(key, next)) return next - 1;
    m_keys.push_back(key);
    return next;
}

bool DB_ObjectTable::TryFindObjectSlow(const CPersistentObjBase& object, std::int32_t& index) const {
    if (m_stamping == Stamping::kAlone &&
        s_stampingGeneration.load(std::memory_order_acquire) != m_stampingGeneration)
        ShareStamping();
    if (m_stamping != Stamping::kShared && !m_mapHasObjects) return false;
    return m_written.tryFind(&object, index);
}

std::int32_t DB_ObjectTable::AddObjectSlow(const CPersistentObjBase& object) {
    if (m_stamping == Stamping::kNone) StartStamping();
    const auto index = static_cast<std::uint32_t>(m_keys.size());
    if (m_keys.size() == m_keys.capacity()) GrowTowards(m_keys, t_lastWrittenCount);
    m_keys.push_back(&object);
    if (m_stamping == Stamping::kShared) (void)m_written.insert(&object, static_cast<std::int32_t>(index));
    object.m_tableIndex.store(index, std::memory_order_release);
    return static_cast<std::int32_t>(index);
}

void DB_ObjectTable::StartStamping() {
    // Counted before the first index is written, and stopped only after the last one.
    const bool others = s_stampingTables.fetch_add(1, std::memory_order_acq_rel) != 0;
    m_stampingGeneration = s_stampingGeneration.fetch_add(1, std::memory_order_acq_rel) + 1;
    m_stamping = Stamping::kAlone;
    if (others) ShareStamping();
}

void DB_ObjectTable::StopStamping() noexcept {
    if (m_stamping == Stamping::kNone) return;
    s_stampingTables.fetch_sub(1, std::memory_order_acq_rel);
    m_stamping = Stamping::kNone;
}

void DB_ObjectTable::ShareStamping() const {
    for (std::size_t i = 1; i < m_keys.size(); ++i) (void)m_written.insert(m_keys[i], static_cast<std::int32_t>(i));
    m_stamping = Stamping::kShared;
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
    NoteCounts();
    StopStamping();
    m_written.clear();
    m_written.insert(nullptr, 0);
    m_keys.assign(1, nullptr);
    m_mapHasObjects = false;
    m_read.assign(1, nullptr);
    m_readEntries.clear();
    m_kept.clear();
}
