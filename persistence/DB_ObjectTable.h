#pragma once
#include "persistence/CPersistentObjBase.h"
#include "persistence/detail/pointerIndexMap.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

// The shared objects already written or read by one archive: a map from object to index for
// writing and a vector from index to object for reading. Index 0 is the null object in both,
// so the first real object gets 1; indexes are never reused while the table lives.
// The table never owns the persistent objects.
//
// Besides persistent objects the table numbers plain entries (the drawing stream's stroke
// paths) in the same sequence. The table keeps each plain entry alive through its shared
// pointer until it is reset, so that no address is reused while it may be looked up; a
// reading lookup names the entry's class and gets nothing for an entry of another class.
// On the reading side a plain entry's slot in the object vector is null, so a shared
// reference that names it reads as no object.
//
// The writing side also keeps a vector from index to what it names. An object an archive
// writes (AddObject) keeps its index itself (CPersistentObjBase), and the table finds it by
// checking that index against the vector, without hashing; see the .cpp for when the table
// hashes such objects after all. The address forms (Add, FindIndex, Contains) never look
// into an object unless the table holds objects entered by AddObject.
class DB_ObjectTable {
public:
    DB_ObjectTable();
    ~DB_ObjectTable();
    DB_ObjectTable(const DB_ObjectTable&) = delete;
    DB_ObjectTable& operator=(const DB_ObjectTable&) = delete;

    // Enters the object under the next index and returns that index; an object already
    // present leaves the table as it is and gives the highest index in use.
    std::int32_t Add(const CPersistentObjBase* object);
    [[nodiscard]] bool Contains(const CPersistentObjBase* object) const { return FindIndex(object).has_value(); }
    [[nodiscard]] std::optional<std::int32_t> FindIndex(const CPersistentObjBase* object) const {
        std::int32_t index = 0;
        if (m_stamping != Stamping::kNone && object != nullptr) {
            if (!TryFindObject(*object, index)) return std::nullopt;
            return index;
        }
        return m_written.find(object);
    }

    // The archive's forms for the objects it writes: true with the index, or false (index
    // untouched). An object found through its own index, and a new object in a table that
    // writes indexes alone, take no call.
    [[nodiscard]] bool TryFindObject(const CPersistentObjBase& object, std::int32_t& index) const {
        return TryFindObjectByItsIndex(object, index) || TryFindObjectOtherwise(object, index);
    }
    // TryFindObject's two steps, for a caller that takes the second one out of line.
    [[nodiscard]] bool TryFindObjectByItsIndex(const CPersistentObjBase& object, std::int32_t& index) const {
        // Acquire: an index another table wrote into the object comes with that table's
        // start (see the .cpp).
        const std::uint32_t hint = object.m_tableIndex.load(std::memory_order_acquire);
        if (hint >= m_keys.size() || m_keys[hint] != &object) return false;
        index = static_cast<std::int32_t>(hint);
        return true;
    }
    [[nodiscard]] bool TryFindObjectOtherwise(const CPersistentObjBase& object, std::int32_t& index) const {
        if (m_stamping != Stamping::kShared && !m_mapHasObjects &&
            (m_stamping == Stamping::kNone ||
             s_stampingGeneration.load(std::memory_order_acquire) == m_stampingGeneration)) [[likely]]
            return false;
        return TryFindObjectSlow(object, index);
    }
    // Enters an object that TryFindObject has just not found under the next index, and
    // returns that index.
    std::int32_t AddObject(const CPersistentObjBase& object) {
        if (m_stamping != Stamping::kAlone || m_keys.size() == m_keys.capacity()) [[unlikely]]
            return AddObjectSlow(object);
        const auto index = static_cast<std::uint32_t>(m_keys.size());
        m_keys.push_back(&object);
        object.m_tableIndex.store(index, std::memory_order_release);
        return static_cast<std::int32_t>(index);
    }

    // The reading vector grows towards the count the calling thread's last table read (in
    // steps of up to eight times its size), so that reading a document again copies it
    // fewer times; the writing vector likewise.
    std::int32_t AppendRead(CPersistentObjBase* object) {
        if (m_read.size() == m_read.capacity()) [[unlikely]] return AppendReadGrowing(object);
        m_read.push_back(object);
        return static_cast<std::int32_t>(m_read.size() - 1);
    }

    // Plain entries. Writing: enters the entry under the next index (as Add) and keeps it alive.
    template <class T>
    std::int32_t AddEntry(std::shared_ptr<const T> entry) {
        const std::int32_t index = AddKey(entry.get());
        m_kept.push_back(std::move(entry));
        return index;
    }
    template <class T>
    [[nodiscard]] std::optional<std::int32_t> FindEntryIndex(const T* entry) const {
        return m_written.find(entry);
    }
    // Reading: appends the entry under the next index and keeps it alive.
    template <class T>
    std::int32_t AppendReadEntry(std::shared_ptr<const T> entry) {
        const auto index = static_cast<std::int32_t>(m_read.size());
        m_read.push_back(nullptr);
        m_readEntries.push_back(ReadEntry{index, &typeid(T), entry});
        return index;
    }
    // The entry of class T read under the index; null for an index outside the table, an
    // object, or an entry of another class.
    template <class T>
    [[nodiscard]] std::shared_ptr<const T> GetReadEntry(std::int32_t index) const {
        const ReadEntry* found = FindReadEntry(index);
        if (found == nullptr || *found->type != typeid(T)) return nullptr;
        return std::static_pointer_cast<const T>(found->entry);
    }
    // Keeps an object alive until the table is reset (a reference-counted object read or
    // written through this table, whose address must not be reused meanwhile).
    void KeepAlive(std::shared_ptr<const void> holder) { m_kept.push_back(std::move(holder)); }
    // Null for an index outside the reading vector (negative ones included).
    [[nodiscard]] CPersistentObjBase* GetRead(std::int32_t index) const noexcept {
        if (index < 0 || static_cast<std::size_t>(index) >= m_read.size()) return nullptr;
        return m_read[static_cast<std::size_t>(index)];
    }
    // Lets later references to a read object hand out another one; false outside the vector.
    bool SetRead(std::int32_t index, CPersistentObjBase* object);
    // The first index of the reading vector that holds the object.
    [[nodiscard]] std::optional<std::int32_t> FindRead(const CPersistentObjBase* object) const;

    // Back to the null entry alone in both indexes.
    void Reset();

    [[nodiscard]] std::int32_t GetWrittenCount() const noexcept { return static_cast<std::int32_t>(m_keys.size()); }
    [[nodiscard]] std::int32_t GetReadCount() const noexcept { return static_cast<std::int32_t>(m_read.size()); }

private:
    struct ReadEntry {
        std::int32_t index;
        const std::type_info* type;
        std::shared_ptr<const void> entry;
    };
    // Whether this table writes indexes into the objects it enters: not yet (or no more,
    // after a reset); as the only table that does so (its objects then stay out of the map);
    // or beside others (they are all in the map too).
    enum class Stamping : std::uint8_t { kNone, kAlone, kShared };

    // Enters a key of the map under the next index; a key already present gives the highest
    // index in use.
    std::int32_t AddKey(const void* key);
    // TryFindObjectOtherwise beyond a table that writes indexes alone and has met no newer
    // generation.
    [[gnu::noinline]] bool TryFindObjectSlow(const CPersistentObjBase& object, std::int32_t& index) const;
    [[gnu::noinline]] std::int32_t AddObjectSlow(const CPersistentObjBase& object);
    // Counts this table among those that write indexes into objects.
    void StartStamping();
    void StopStamping() noexcept;
    // Enters every object of the vector in the map, for good.
    void ShareStamping() const;
    [[nodiscard]] const ReadEntry* FindReadEntry(std::int32_t index) const noexcept;
    // AppendRead into a full vector, out of line (the inline path then keeps few registers).
    [[gnu::noinline]] std::int32_t AppendReadGrowing(CPersistentObjBase* object);
    // Notes the sizes of both vectors for the thread's next table.
    void NoteCounts() const noexcept;

    // The writing side. The map holds every key but AddObject's objects while the table
    // stamps alone; m_keys holds every index's key (index 0: null).
    mutable pointerIndexMap m_written;
    std::vector<const void*> m_keys;
    mutable Stamping m_stamping = Stamping::kNone;
    bool m_mapHasObjects = false;  // Add has entered objects in the map
    std::uint64_t m_stampingGeneration = 0;  // see StartStamping
    // The number of times a table started writing indexes into objects (see the .cpp).
    static constinit inline std::atomic<std::uint64_t> s_stampingGeneration{0};
    std::vector<CPersistentObjBase*> m_read;
    std::vector<ReadEntry> m_readEntries;  // ascending index
    std::vector<std::shared_ptr<const void>> m_kept;
};
