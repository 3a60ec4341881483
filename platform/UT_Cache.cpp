#include "platform/UT_Cache.h"

#include "platform/UT_CacheLock.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_MultipleInstancesUtil.h"
#include "platform/UT_PrivateFolder.h"
#include "platform/detail/folderLock.h"
#include "platform/detail/moveFile.h"
#include "platform/detail/programTempFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <utility>

namespace {

constexpr char16_t kCacheRootName[] = u"CurrentProjectCache/";
constexpr char16_t kCacheFileExtension[] = u".cc";
constexpr int kMaxRunFolderAttempts = 8;  // new run ids tried when another run took a lock file away

UT_Cache*& cacheSlot() noexcept {
    static UT_Cache* instance = nullptr;  // lives until OnAppClosing or InstallInstance
    return instance;
}

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
}

bool fileExists(const UT_String& path) { return !path.empty() && PL_FileSpec(path).IsFile(); }

// Whether path names a file below folder, "." and ".." applied to both first.
bool liesBelow(const UT_String& path, const UT_String& folder) {
    namespace fs = std::filesystem;
    if (path.empty() || folder.empty()) return false;
    const fs::path below = fs::path(std::u16string(path)).lexically_normal();
    const fs::path relative = below.lexically_relative(fs::path(std::u16string(folder)).lexically_normal());
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

}  // namespace

UT_Cache::UT_Cache(const UT_String& tempFolder, InstanceQuery anotherInstanceAlive)
    : m_tempFolder(tempFolder), m_anotherInstanceAlive(std::move(anotherInstanceAlive)), m_runId(newBracedUuid()) {
    CleanUp();
}

UT_Cache::~UT_Cache() {
    if (m_lockFd >= 0) ::close(m_lockFd);  // the folder stays for a later clean-up
}

UT_Cache* UT_Cache::Instance() {
    const std::lock_guard lock(UT_GetCacheLock());
    UT_Cache*& slot = cacheSlot();
    if (slot) return slot;
    slot = new UT_Cache(UT_GetProgramTempFolder(), [] {  // owned by the slot until OnAppClosing
        return UT_MultipleInstancesUtil::AskWhetherAnotherInstanceIsAlive();
    });
    static bool connected = false;
    if (QCoreApplication* app = QCoreApplication::instance(); app && !connected) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { UT_Cache::OnAppClosing(); });
        connected = true;
    }
    return slot;
}

UT_Cache* UT_Cache::FindInstance() noexcept { return cacheSlot(); }

void UT_Cache::InstallInstance(std::unique_ptr<UT_Cache> cache) {
    const std::lock_guard lock(UT_GetCacheLock());
    UT_Cache*& slot = cacheSlot();
    std::unique_ptr<UT_Cache> old(slot);
    slot = cache.release();
}

UT_String UT_Cache::GetCacheRoot() const {
    return m_tempFolder.empty() ? UT_String() : m_tempFolder + kCacheRootName;
}

UT_String UT_Cache::GetRunFolder() const {
    return m_tempFolder.empty() ? UT_String() : GetCacheRoot() + m_runId + u'/';
}

UT_String UT_Cache::NewCacheFileName() const {
    const std::lock_guard lock(UT_GetCacheLock());
    if (m_tempFolder.empty()) return {};
    if (PL_FileSpec(GetCacheRoot()).CreateDirectories() != 0) return {};
    if (!LockRunFolder()) return {};
    if (PL_FileSpec(GetRunFolder()).CreateDirectories() != 0) return {};
    return GetRunFolder() + newBracedUuid() + kCacheFileExtension;
}

bool UT_Cache::LockRunFolder() const {
    if (m_lockFd >= 0) return true;
    for (int attempt = 0; attempt < kMaxRunFolderAttempts; ++attempt) {
        switch (makeLockedFolder(GetRunFolder(), m_lockFd)) {
        case LockedFolderResult::Made: return true;
        case LockedFolderResult::NameTaken: m_runId = newBracedUuid(); continue;  // no file named yet
        case LockedFolderResult::Failed: return false;
        }
    }
    return false;
}

UT_String UT_Cache::NewFileNameFor(const UT_CacheablePtrInterface& pointer) const {
    const UT_String name = NewCacheFileName();
    return name.empty() ? name : pointer.MakeFileName(name);
}

bool UT_Cache::IsInRunFolder(const UT_String& path) const { return liesBelow(path, GetRunFolder()); }

UT_String UT_Cache::OwnFileOf(const Record& record) const {
    if (IsInRunFolder(record.cacheFile)) return record.cacheFile;
    if (IsInRunFolder(record.sourceFile)) return record.sourceFile;
    return {};
}

const UT_Cache::Record* UT_Cache::Find(const UT_CacheablePtrInterface& pointer) const {
    auto it = m_records.find(pointer.GetId());
    return it == m_records.end() ? nullptr : &it->second;
}

bool UT_Cache::HoldsLatestChange(const Record& record, const UT_CacheablePtrInterface& pointer) const {
    return record.storedChange && *record.storedChange >= pointer.GetChangeCount() && fileExists(record.cacheFile);
}

void UT_Cache::StoreObject(UT_CacheablePtrInterface& pointer) {
    const std::lock_guard lock(UT_GetCacheLock());
    const UT_UniqueId id = pointer.GetId();
    UT_String path;
    bool isNew = true;
    if (const Record* record = Find(pointer)) {
        if (HoldsLatestChange(*record, pointer)) {
            pointer.FreeIfCacheable();
            return;
        }
        path = OwnFileOf(*record);
    }
    if (path.empty()) path = NewFileNameFor(pointer);
    if (path.empty()) return;  // no cache folder: the object stays in memory
    if (const Record* record = Find(pointer)) isNew = !IsInRunFolder(record->sourceFile);

    const std::uint64_t change = pointer.GetChangeCount();
    const int tag = pointer.StoreAndFree(path);
    Record& record = m_records[id];  // looked up again: the object's store may have used the cache
    record.dataTag = tag;
    record.cacheFile = path;
    record.storedAt = nowSeconds();
    record.storedChange = change;
    if (isNew) record.sourceFile = path;
}

void UT_Cache::StoreIfMissing(UT_CacheablePtrInterface& pointer) {
    const std::lock_guard lock(UT_GetCacheLock());
    const UT_UniqueId id = pointer.GetId();
    UT_String path;
    bool isNew = true;
    if (const Record* record = Find(pointer)) {
        // A registered file whose store is unknown counts as holding the data; a stored one
        // only while the object has not changed since.
        const bool current = !record->storedChange || *record->storedChange >= pointer.GetChangeCount();
        if (current && fileExists(record->cacheFile)) return;
        path = OwnFileOf(*record);
    }
    if (path.empty()) path = NewFileNameFor(pointer);
    if (path.empty()) return;
    if (const Record* record = Find(pointer)) isNew = !IsInRunFolder(record->sourceFile);

    const std::uint64_t change = pointer.GetChangeCount();
    const int tag = pointer.StoreToFile(path);
    Record& record = m_records[id];
    record.dataTag = tag;
    record.cacheFile = path;
    record.storedAt = nowSeconds();
    record.storedChange = change;
    if (isNew) record.sourceFile = path;
}

void UT_Cache::LoadObject(UT_CacheablePtrInterface& pointer) {
    const std::lock_guard lock(UT_GetCacheLock());
    const Record* record = Find(pointer);
    if (!record) {
        qDebug() << "Id not found";
        return;
    }
    const UT_String file = record->cacheFile;
    const int tag = record->dataTag;
    pointer.LoadFromCache(file, tag);
}

void UT_Cache::SetFile(UT_CacheablePtrInterface& pointer, const UT_String& path, bool asSource) {
    const std::lock_guard lock(UT_GetCacheLock());
    const UT_UniqueId id = pointer.GetId();
    UT_String newSource;
    if (!asSource && !Find(pointer)) newSource = NewFileNameFor(pointer);
    Record& record = m_records[id];
    if (!newSource.empty()) record.sourceFile = newSource;
    // The registered file holds the object as it is now (just read from it, or just copied
    // there by a save): until the object changes, a store only frees it.
    record.storedChange = pointer.GetChangeCount();
    record.storedAt = 0;
    record.cacheFile = path;
    if (asSource) record.sourceFile = path;
    else record.externalFile = path;
}

bool UT_Cache::MoveTo(UT_CacheablePtrInterface& pointer, const UT_String& path) {
    const std::lock_guard lock(UT_GetCacheLock());
    auto it = m_records.find(pointer.GetId());
    if (it == m_records.end() || !fileExists(it->second.cacheFile)) return false;
    Record& record = it->second;
    if (path == record.cacheFile) return true;  // already there: never delete the only copy
    const PL_FileSpec from(record.cacheFile);
    const PL_FileSpec to(path);
    if (!to.IsSet()) return false;

    const bool toSource = path == record.sourceFile;
    bool sameData = true;  // whether the file at path then holds what the cache file held
    int result = 0;
    if (!to.IsFile()) {
        result = toSource ? from.MoveFile(to) : from.CopyFile(to);
    } else if (toSource) {
        // The object's own file: the latest data replaces it.
        result = moveReplacing(from.ToNarrowString(), to.ToNarrowString());
    } else if (path == record.externalFile) {
        sameData = false;  // the object's registered file, of unknown content: the next store writes
    } else {
        return false;  // somebody else's file: neither overwritten nor taken for the object's data
    }
    if (result != 0) return false;
    record.cacheFile = path;
    if (!sameData) record.storedChange.reset();
    return true;
}

bool UT_Cache::IsStored(const UT_CacheablePtrInterface& pointer) const {
    const std::lock_guard lock(UT_GetCacheLock());
    const Record* record = Find(pointer);
    return record && fileExists(record->cacheFile);
}

UT_String UT_Cache::GetCacheFile(const UT_CacheablePtrInterface& pointer) const {
    const std::lock_guard lock(UT_GetCacheLock());
    const Record* record = Find(pointer);
    return record && fileExists(record->cacheFile) ? record->cacheFile : UT_String();
}

UT_String UT_Cache::GetExternalFile(const UT_CacheablePtrInterface& pointer) const {
    const std::lock_guard lock(UT_GetCacheLock());
    const Record* record = Find(pointer);
    return record ? record->externalFile : UT_String();
}

UT_String UT_Cache::GetSourceFile(UT_CacheablePtrInterface& pointer) {
    const std::lock_guard lock(UT_GetCacheLock());
    if (const Record* record = Find(pointer)) return record->sourceFile;
    const UT_String name = NewFileNameFor(pointer);
    m_records[pointer.GetId()].sourceFile = name;
    return name;
}

void UT_Cache::Forget(UT_CacheablePtrInterface& pointer) {
    const std::lock_guard lock(UT_GetCacheLock());
    auto it = m_records.find(pointer.GetId());
    if (it == m_records.end()) return;
    const UT_String cacheFile = it->second.cacheFile;
    m_aliases[cacheFile] = it->second.sourceFile;
    m_records.erase(it);
    pointer.OnCacheEntryRemoved(cacheFile);
}

UT_String UT_Cache::ResolveAlias(const UT_String& path) const {
    const std::lock_guard lock(UT_GetCacheLock());
    auto it = m_aliases.find(path);
    return it == m_aliases.end() ? path : it->second;
}

bool UT_Cache::RemoveAlias(const UT_String& path) { return m_aliases.erase(path) != 0; }

void UT_Cache::CleanUp() {
    const std::lock_guard lock(UT_GetCacheLock());
    if (m_tempFolder.empty()) return;
    if (m_lockFd >= 0) {
        removeLockedFolder(GetRunFolder(), m_lockFd);
        m_lockFd = -1;
    } else {
        (void)PL_FileSpec(GetRunFolder()).Delete();
    }
    removeUnlockedFolders(GetCacheRoot(), {}, [this] { return !(m_anotherInstanceAlive && m_anotherInstanceAlive()); });
    (void)::rmdir(PL_FileSpec(GetCacheRoot()).ToNarrowString().c_str());  // only when empty
}

void UT_Cache::OnAppClosing() {
    if (UT_Cache* cache = FindInstance()) cache->CleanUp();
    InstallInstance(nullptr);
}
