#pragma once
#include "platform/UT_CacheablePtrInterface.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The disk side of cacheable objects: hands out file names in a cache folder private to this
// run ("<temporary folder>CurrentProjectCache/<run id>/"), remembers for each object (by its
// id) which file holds its data and which change of the object that file holds, decides
// whether a store is needed at all, loads the data back on demand and removes its folder
// when the program ends. The cache writes only into its run folder: a registered file elsewhere
// (the picture an image was read from, a file a save copied the data to) is read, never
// written; while the object is unchanged since it was registered, a store only frees it.
// One global instance, made on first use; its calls hold
// UT_GetCacheLock, so holders pinned on render threads may store and reload through it.
// Several runs may share the temporary folder: the run folder has a lock file beside it,
// "<run id>.lock", held locked (flock) while the cache keeps the folder, so another run
// removes it only once this run has provably ended; folders without a lock file go only when
// no other run is alive.
class UT_Cache {
public:
    // Answers whether another live instance of the program shares the temporary folder.
    using InstanceQuery = std::function<bool()>;

    // tempFolder ends in "/"; construction removes what clean-up allows (CleanUp).
    UT_Cache(const UT_String& tempFolder, InstanceQuery anotherInstanceAlive);
    virtual ~UT_Cache();
    UT_Cache(const UT_Cache&) = delete;
    UT_Cache& operator=(const UT_Cache&) = delete;

    // The global cache, in the program's temporary folder (configuration string 1). Made on
    // first use; when an application object exists, its aboutToQuit() runs OnAppClosing.
    [[nodiscard]] static UT_Cache* Instance();
    [[nodiscard]] static UT_Cache* FindInstance() noexcept;  // null when none exists
    // Replaces the global instance (null removes it); the old one is deleted, not cleaned up.
    static void InstallInstance(std::unique_ptr<UT_Cache> cache);

    [[nodiscard]] const UT_String& GetRunId() const noexcept { return m_runId; }
    [[nodiscard]] UT_String GetCacheRoot() const;  // "<temporary folder>CurrentProjectCache/"
    [[nodiscard]] UT_String GetRunFolder() const;  // cache root + run id + "/"
    // Run folder + new unique id + ".cc", the folders made first; empty when they cannot be.
    [[nodiscard]] UT_String NewCacheFileName() const;

    // Writes the object out and frees it; when the recorded file already holds the object's
    // latest change, only frees it. The file written is the record's file in the run folder
    // (its cache file, else its source file), else a new one there.
    void StoreObject(UT_CacheablePtrInterface& pointer);
    // Makes sure a cache file holds the object's data, without freeing it.
    void StoreIfMissing(UT_CacheablePtrInterface& pointer);
    // Reads the object back from its record's file; "Id not found" on the debug output when
    // there is no record.
    void LoadObject(UT_CacheablePtrInterface& pointer);
    // Records path as the file that holds the object as it is now: as its own (source) file
    // when asSource, else as an external file. Until the object changes, a store only frees it.
    void SetFile(UT_CacheablePtrInterface& pointer, const UT_String& path, bool asSource);
    // Puts the object's data at path and records it there: moved when path is the object's
    // source file, else copied. False (record unchanged) without data on disk, when the copy
    // or move fails, or when an unrelated file is already at path.
    [[nodiscard]] bool MoveTo(UT_CacheablePtrInterface& pointer, const UT_String& path);

    [[nodiscard]] bool IsStored(const UT_CacheablePtrInterface& pointer) const;
    [[nodiscard]] UT_String GetCacheFile(const UT_CacheablePtrInterface& pointer) const;     // empty when not on disk
    [[nodiscard]] UT_String GetExternalFile(const UT_CacheablePtrInterface& pointer) const;  // empty without a record
    // The object's source file; without a record one is made with a new cache file name.
    [[nodiscard]] UT_String GetSourceFile(UT_CacheablePtrInterface& pointer);
    // Drops the record; its cache file then resolves to its source file (ResolveAlias).
    void Forget(UT_CacheablePtrInterface& pointer);
    [[nodiscard]] UT_String ResolveAlias(const UT_String& path) const;
    bool RemoveAlias(const UT_String& path);

    // Removes this run's folder, the folders of runs that have ended (see above), and the
    // cache root once it is empty. The rest of the root goes only when no other instance is
    // alive.
    void CleanUp();
    // End of the run: CleanUp, then the global instance is deleted.
    static void OnAppClosing();

    [[nodiscard]] bool HasRecord(const UT_UniqueId& id) const { return m_records.count(id) != 0; }

private:
    struct Record {
        std::int32_t dataTag = 0;    // the store's result, handed back to the load
        UT_String cacheFile;         // the file that now holds the data
        UT_String externalFile;      // registered from outside; empty otherwise
        UT_String sourceFile;        // the first cache file name, or a registered source
        std::int64_t storedAt = 0;   // seconds since 1970 of the last store; 0 after SetFile
        std::optional<std::uint64_t> storedChange;  // the object's change count that cacheFile holds
    };

    [[nodiscard]] UT_String NewFileNameFor(const UT_CacheablePtrInterface& pointer) const;
    [[nodiscard]] bool HoldsLatestChange(const Record& record, const UT_CacheablePtrInterface& pointer) const;
    [[nodiscard]] const Record* Find(const UT_CacheablePtrInterface& pointer) const;
    [[nodiscard]] bool IsInRunFolder(const UT_String& path) const;
    // The record's file that a store may write: one in the run folder; empty when it has none.
    [[nodiscard]] UT_String OwnFileOf(const Record& record) const;
    // Makes the run folder with its lock file and takes the lock, once; false on failure.
    [[nodiscard]] bool LockRunFolder() const;

    UT_String m_tempFolder;
    InstanceQuery m_anotherInstanceAlive;
    mutable UT_String m_runId;  // replaced only before the run folder is first made
    mutable int m_lockFd = -1;  // holds the run folder's lock while the folder exists
    std::map<UT_UniqueId, Record> m_records;
    std::map<UT_String, UT_String> m_aliases;  // cache file of a forgotten object -> its source file
};
