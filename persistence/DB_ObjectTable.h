#pragma once
#include "persistence/detail/pointerIndexMap.h"

#include <cstdint>
#include <optional>
#include <vector>

class CPersistentObjBase;

// The shared objects already written or read by one archive: a map from object to index for
// writing and a vector from index to object for reading. Index 0 is the null object in both,
// so the first real object gets 1; indexes are never reused while the table lives.
// The table never owns the objects.
class DB_ObjectTable {
public:
    DB_ObjectTable();

    // Enters the object under the next index and returns that index; an object already
    // present leaves the map as it is and gives the highest index in use.
    std::int32_t Add(const CPersistentObjBase* object);
    [[nodiscard]] bool Contains(const CPersistentObjBase* object) const;
    [[nodiscard]] std::optional<std::int32_t> FindIndex(const CPersistentObjBase* object) const {
        return m_written.find(object);
    }

    std::int32_t AppendRead(CPersistentObjBase* object) {
        m_read.push_back(object);
        return static_cast<std::int32_t>(m_read.size() - 1);
    }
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

    [[nodiscard]] std::int32_t GetWrittenCount() const noexcept { return static_cast<std::int32_t>(m_written.size()); }
    [[nodiscard]] std::int32_t GetReadCount() const noexcept { return static_cast<std::int32_t>(m_read.size()); }

private:
    pointerIndexMap m_written;
    std::vector<CPersistentObjBase*> m_read;
};
