#pragma once
#include "persistence/DB_ObjectTable.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPersistentObjBase;
class DB_Archive;

// The shared-object table of one whole drag: an object that several stores of the drag refer
// to (a drawing that clone levels share) is written once, in full the first time (uint16 1
// and the object), as uint16 0 and its uint32 index afterwards, whichever store's archive
// writes it. Reading gives back the same object for every reference. The table owns the
// objects it read until someone takes them.
class DD_DragObjectTable {
public:
    DD_DragObjectTable();
    DD_DragObjectTable(const DD_DragObjectTable&) = delete;
    DD_DragObjectTable& operator=(const DD_DragObjectTable&) = delete;
    ~DD_DragObjectTable();

    // False, with nothing written, when the object's class is not registered. Null is
    // written as uint16 0, uint32 0.
    bool WriteShared(DB_Archive& archive, CPersistentObjBase* object);
    // The object of a reference; null for null or an index not read before.
    [[nodiscard]] CPersistentObjBase* ReadShared(DB_Archive& archive);
    [[nodiscard]] bool Contains(const CPersistentObjBase* object) const;
    void Add(const CPersistentObjBase* object);
    // Keeps an object read outside the table (older data) alive with the drag; returns it.
    CPersistentObjBase* Adopt(std::unique_ptr<CPersistentObjBase> object);
    // Ownership of an object the table read; null when the table does not own it (anymore).
    // The object stays known to later references.
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> Take(const CPersistentObjBase* object);

private:
    DB_ObjectTable m_table;
    std::vector<std::unique_ptr<CPersistentObjBase>> m_owned;
};
