#pragma once
#include "platform/UT_String.h"

// An object whose memory can be written to a file and read back later: what a
// UT_CacheablePtr holds. The holder calls these operations; nobody else should.
class UT_CacheableObj {
public:
    virtual ~UT_CacheableObj() = default;

    // Store, then FreeMemory. The name may be changed to the file actually written.
    // Returns the data tag that Load gets back: the size Store reported.
    virtual int StoreAndFree(UT_String& fileName) {
        const int stored = Store(fileName);
        (void)FreeMemory();
        return stored;
    }
    // Writes the object to the named file, replacing what is there; returns its size in bytes.
    virtual int Store(UT_String& fileName) = 0;
    // Frees the memory; returns the size left in memory (0 when freed).
    virtual int FreeMemory() = 0;
    // Reads the object back from the file that Store wrote; storedSize is Store's result.
    virtual void Load(const UT_String& fileName, int storedSize) = 0;
    [[nodiscard]] virtual int GetSize() const = 0;        // bytes held in memory
    [[nodiscard]] virtual bool IsUnloaded() const = 0;    // true while the memory is not present
    // The disk cache no longer counts the file as this object's.
    virtual void OnCacheEntryRemoved(const UT_String& /*fileName*/) {}
    // The file name this object wants for a proposed one (an extension of its own, say).
    [[nodiscard]] virtual UT_String MakeFileName(const UT_String& base) const { return base; }
};
