#pragma once
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>

// Base of the pins that keep a cacheable object in memory; deleting a pin gives its pin back.
class UT_CacheablePtrRefBase {
public:
    virtual ~UT_CacheablePtrRefBase() = default;
};

// What the disk cache (UT_Cache) and the memory budget (UT_SimpleCacheMgr) ask of the holder
// of a cacheable object. Implemented by UT_CacheablePtr<T>.
//
// The file names seen from the holder and from the disk cache differ in wording:
//   holder                   disk cache record
//   GetCurrentFile           cache file (the file that now holds the data)
//   GetCacheFileName         source file (the object's own first cache file name)
//   GetSourceFile            external file (registered from outside, e.g. the image read)
class UT_CacheablePtrInterface {
public:
    virtual ~UT_CacheablePtrInterface() = default;

    // Reloads the object when it was stored out, then returns a new pin on the holder.
    [[nodiscard]] virtual std::unique_ptr<UT_CacheablePtrRefBase> NewRef() = 0;
    [[nodiscard]] virtual UT_UniqueId GetId() const = 0;
    // Seconds since 1970 (UTC) of the last change.
    [[nodiscard]] virtual std::int64_t GetModificationTime() const = 0;
    // Memory-budget category: 1 bitmap buffers, 2 shader data.
    [[nodiscard]] virtual int GetCategory() const = 0;
    // Forgets the object in the disk cache and the budget and drops it.
    virtual void Reset() = 0;
    [[nodiscard]] virtual int GetSize() const = 0;  // bytes, as recorded for the budget
    // Writes the object to the file and frees its memory; the name may be changed to the file
    // actually written. Returns the data tag for LoadFromCache. An empty name does nothing.
    virtual int StoreAndFree(UT_String& fileName) = 0;
    virtual int DeferredStoreToCache() = 0;
    // Reads the object back unless its memory was never freed since the last store.
    virtual void LoadFromCache(const UT_String& fileName, int dataTag) = 0;
    // Writes the object to the file without freeing it; returns the data tag.
    virtual int StoreToFile(UT_String& fileName) = 0;
    virtual void OnCacheEntryRemoved(const UT_String& fileName) = 0;
    // Registers a file for the object in the disk cache: as its own cache file name when
    // isCacheFile is set, else as the external file its data came from.
    virtual void SetFileName(const UT_String& fileName, bool isCacheFile) = 0;
    [[nodiscard]] virtual bool CopyCacheFileTo(const UT_String& path) = 0;
    [[nodiscard]] virtual bool IsOnDisk() const = 0;
    [[nodiscard]] virtual UT_String GetCurrentFile() const = 0;
    [[nodiscard]] virtual UT_String GetSourceFile() const = 0;
    [[nodiscard]] virtual UT_String GetCacheFileName() = 0;
    virtual void SetNotCacheable(bool notCacheable) = 0;
    // Frees the memory without writing, unless the holder is kept out of the cache.
    virtual void FreeIfCacheable() = 0;
    [[nodiscard]] virtual UT_String MakeFileName(const UT_String& base) const = 0;
    // Counts every change of the object (never goes back). The disk cache keeps the count it
    // stored, so a change in the same second as the last store is never taken as stored.
    [[nodiscard]] virtual std::uint64_t GetChangeCount() const = 0;
};
