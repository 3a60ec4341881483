#pragma once
#include "persistence/detail/objectPool.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

class DB_Archive;
class DB_ObjectTable;

// The address sanitizer sees only blocks of the global heap: its builds make persistent objects
// there, so that it still catches their misuse.
#if defined(__SANITIZE_ADDRESS__)
#define PV_PERSISTENT_OBJECT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define PV_PERSISTENT_OBJECT_POOL 0
#endif
#endif
#ifndef PV_PERSISTENT_OBJECT_POOL
#define PV_PERSISTENT_OBJECT_POOL 1
#endif

// Base of every object that can be written to a file or a memory stream. Load reads exactly
// what Store writes, in the same order, through the archive; a class gates fields added in
// later file-format versions on DB_Archive::GetVersion when loading. The class must be
// registered (CPersistentType.h) before an archive writes or reads it as an object.
// Objects made by new come from a pool of small blocks (objectPool): reading a document makes
// them by the thousand, one after another.
// Each object carries the index that the last object table to write it gave it: four bytes,
// in the padding after the vtable pointer when the derived class's first field is no larger.
// A table checks it against its own entry under that index to find the objects it wrote
// without hashing (DB_ObjectTable).
class CPersistentObjBase {
public:
    static void* operator new(std::size_t bytes) {
#if PV_PERSISTENT_OBJECT_POOL
        return objectPool::allocate(bytes);
#else
        return ::operator new(bytes);
#endif
    }
    static void operator delete(void* object, std::size_t bytes) noexcept {
#if PV_PERSISTENT_OBJECT_POOL
        objectPool::release(object, bytes);
#else
        (void)bytes;
        ::operator delete(object);
#endif
    }
    // Classes aligned beyond the fundamental alignment bypass the pool.
    static void* operator new(std::size_t bytes, std::align_val_t alignment) { return ::operator new(bytes, alignment); }
    // The unsized form: clang offers the sized global ones only with -fsized-deallocation.
    static void operator delete(void* object, std::size_t bytes, std::align_val_t alignment) noexcept {
        (void)bytes;
        ::operator delete(object, alignment);
    }

    CPersistentObjBase() = default;
    // A copy is another object, which no table has written yet; assigning keeps the index
    // this object was written under.
    CPersistentObjBase(const CPersistentObjBase&) noexcept {}
    CPersistentObjBase& operator=(const CPersistentObjBase&) noexcept { return *this; }
    virtual ~CPersistentObjBase() = default;

    virtual void Load(DB_Archive& archive) = 0;
    virtual void Store(DB_Archive& archive) = 0;

    // Reads the type id and checks it against this object's class, then Load.
    void Read(DB_Archive& archive);
    // Writes the registered type id, then Store; false (nothing written) when the class is
    // not registered.
    bool Write(DB_Archive& archive);

private:
    friend class DB_ObjectTable;
    // Only a hint: 0 (the null object's index) until a table writes the object. Atomic, as
    // tables on several threads may write one object at the same time.
    mutable std::atomic<std::uint32_t> m_tableIndex{0};
};
