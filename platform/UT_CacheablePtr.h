#pragma once
#include "platform/UT_MaybeOwnedPtr.h"
#include "platform/UT_Cache.h"
#include "platform/UT_CacheLock.h"
#include "platform/UT_CacheablePtrInterface.h"
#include "platform/UT_CacheablePtrRef.h"
#include "platform/UT_ReferencedPtrBase.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

// Holder of one cacheable object (T derives from UT_CacheableObj): while pins exist the
// object stays in memory; when the last pin goes, the disk cache writes it out (only when it
// changed since its last store) and frees it; the next pin reads it back.
// A holder that does not own its object, or was built with excludeFromCache, is a plain
// holder: never registered with the memory budget, never stored or freed by the cache.
// Write access (Get) counts as a change of the object; readers use GetConst.
template <class T>
class UT_CacheablePtr : public UT_ReferencedPtrBase<T>, public UT_CacheablePtrInterface {
public:
    UT_CacheablePtr() : UT_CacheablePtr(nullptr, 0, true, false) {}
    UT_CacheablePtr(T* object, int size, bool ownsBuffer, bool excludeFromCache)
        : m_notCacheable(ownsBuffer ? excludeFromCache : true),
          m_object(object, ownsBuffer),
          m_size(size),
          m_modificationTime(NowSeconds()),
          m_id(UT_UniqueId::New()) {}
    ~UT_CacheablePtr() override { Reset(); }

    // The budget category of every holder of this type (set once at start-up).
    static void SetTypeCategory(int category) noexcept { TypeCategory() = category; }
    [[nodiscard]] static int GetTypeCategory() noexcept { return TypeCategory(); }

    // Reloads the object when it was stored out, pins it with pin (the pin's previous holder
    // is given back) and, when registerWithBudget and the holder is cacheable, lets the
    // memory budget keep a pin of its own. Returns whether the budget took it.
    bool Lock(UT_CacheablePtrRef<T>& pin, bool registerWithBudget = true) {
        const std::lock_guard lock(UT_GetCacheLock());
        if (m_object && m_object->IsUnloaded()) ReloadIfStoredOut();
        pin.Attach(this);
        if (m_notCacheable || !registerWithBudget) return false;
        return UT_SimpleCacheMgr::Instance()->Insert(GetCategory(), *this);
    }

    // Drops the current object (as Reset does) and takes object over as a new one.
    void SetObject(T* object, int size, bool ownsObject, bool excludeFromCache) {
        Reset();
        m_object.Reset(object, ownsObject);
        m_size = size;
        m_notCacheable = ownsObject ? excludeFromCache : true;
        MarkChanged();
    }
    void SetSize(int size) noexcept { m_size = size; }
    // Records a change of the object, so that its next store writes the file again.
    void MarkChanged() noexcept {
        if (m_busy) return;  // the cache's own store or reload is no change of the object
        ++m_changeCount;
        m_modificationTime = NowSeconds();
    }
    [[nodiscard]] bool IsCacheable() const noexcept { return !m_notCacheable; }
    [[nodiscard]] bool OwnsObject() const noexcept { return m_object.Owns(); }
    [[nodiscard]] bool HasObject() const noexcept { return static_cast<bool>(m_object); }

    T* Get() override {
        const std::lock_guard lock(UT_GetCacheLock());
        if (m_object && m_object->IsUnloaded()) ReloadIfStoredOut();
        this->OnWriteAccess();
        this->OnReadAccess();
        return m_object.Get();
    }
    const T* GetConst() override {
        const std::lock_guard lock(UT_GetCacheLock());
        if (m_object && m_object->IsUnloaded()) ReloadIfStoredOut();
        this->OnReadAccess();
        return m_object.Get();
    }

    // UT_CacheablePtrInterface
    std::unique_ptr<UT_CacheablePtrRefBase> NewRef() override {
        const std::lock_guard lock(UT_GetCacheLock());
        if (m_object && m_object->IsUnloaded()) ReloadIfStoredOut();
        return std::make_unique<UT_CacheablePtrRef<T>>(this);
    }
    UT_UniqueId GetId() const override { return m_id; }
    std::int64_t GetModificationTime() const override { return m_modificationTime; }
    int GetCategory() const override { return TypeCategory(); }
    void Reset() override {
        // While the budget's pin goes, the last release must not store a dying object.
        m_resetting = true;
        if (UT_SimpleCacheMgr* budget = UT_SimpleCacheMgr::FindInstance()) budget->Remove(m_id);
        if (UT_Cache* cache = UT_Cache::FindInstance()) cache->Forget(*this);
        m_resetting = false;
        m_object.Reset();
        m_size = 0;
        m_pendingFree = false;
        m_fileName.clear();
        MarkChanged();
    }
    int GetSize() const override { return m_size; }
    int StoreAndFree(UT_String& fileName) override {
        m_pendingFree = true;
        m_fileName = fileName;
        const int result = DeferredStoreToCache();
        if (!m_fileName.empty()) fileName = m_fileName;
        return result;
    }
    int DeferredStoreToCache() override {
        const bool pending = m_pendingFree;
        m_pendingFree = false;
        if (!pending) return 0;  // reloaded meanwhile: nothing to free
        if (!m_object || m_fileName.empty()) return 0;
        const bool saved = m_notCacheable;
        m_notCacheable = true;  // nothing re-enters the cache while the object writes itself
        m_busy = true;
        const int result = m_object->StoreAndFree(m_fileName);
        m_busy = false;
        m_notCacheable = saved;
        return result;
    }
    void LoadFromCache(const UT_String& fileName, int dataTag) override {
        const bool pending = m_pendingFree;
        m_pendingFree = false;
        m_fileName.clear();
        if (pending || !m_object) return;  // the memory was never freed
        const bool saved = m_notCacheable;
        m_notCacheable = true;
        m_busy = true;
        m_object->Load(fileName, dataTag);
        m_busy = false;
        m_notCacheable = saved;
    }
    int StoreToFile(UT_String& fileName) override {
        if (!m_object || fileName.empty()) return 0;
        return m_object->Store(fileName);
    }
    void OnCacheEntryRemoved(const UT_String& fileName) override {
        if (m_object) m_object->OnCacheEntryRemoved(fileName);
    }
    void SetFileName(const UT_String& fileName, bool isCacheFile) override {
        if (!m_notCacheable) UT_Cache::Instance()->SetFile(*this, fileName, isCacheFile);
    }
    bool CopyCacheFileTo(const UT_String& path) override {
        return !m_notCacheable && UT_Cache::Instance()->MoveTo(*this, path);
    }
    bool IsOnDisk() const override {
        const UT_Cache* cache = UT_Cache::FindInstance();
        return cache && cache->IsStored(*this);
    }
    UT_String GetCurrentFile() const override {
        const UT_Cache* cache = UT_Cache::FindInstance();
        return cache ? cache->GetCacheFile(*this) : UT_String();
    }
    UT_String GetSourceFile() const override {
        const UT_Cache* cache = UT_Cache::FindInstance();
        return cache ? cache->GetExternalFile(*this) : UT_String();
    }
    // The image file the object's data was read from, as the disk cache records it; empty
    // when none is recorded.
    [[nodiscard]] UT_String GetSourceFileName() const { return GetSourceFile(); }
    UT_String GetCacheFileName() override { return UT_Cache::Instance()->GetSourceFile(*this); }
    void SetNotCacheable(bool notCacheable) override { m_notCacheable = notCacheable; }
    void FreeIfCacheable() override {
        if (!m_notCacheable && m_object) (void)m_object->FreeMemory();
    }
    UT_String MakeFileName(const UT_String& base) const override {
        return m_object ? m_object->MakeFileName(base) : UT_String();
    }
    std::uint64_t GetChangeCount() const override { return m_changeCount; }

protected:
    void OnWriteAccess() override { MarkChanged(); }
    // Under the cache's lock, and only while no pin came back meanwhile: a pin taken on another
    // thread after the count reached 0 keeps the object in memory.
    void OnLastRelease() override {
        const std::lock_guard lock(UT_GetCacheLock());
        if (!m_notCacheable && m_object && !m_resetting && this->GetRefCount() == 0) StoreToCache();
    }
    virtual void StoreToCache() {
        if (!m_notCacheable) UT_Cache::Instance()->StoreObject(*this);
    }
    virtual void ReloadIfStoredOut() {
        if (!m_notCacheable && m_object && m_object->IsUnloaded()) UT_Cache::Instance()->LoadObject(*this);
    }

private:
    static int& TypeCategory() noexcept {
        static int category = 0;  // unregistered until start-up sets it
        return category;
    }
    static std::int64_t NowSeconds() noexcept {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count();
    }

    bool m_notCacheable = false;  // also set while a store or reload runs
    UT_MaybeOwnedPtr<T> m_object;
    std::int32_t m_size = 0;      // bytes, the budget's cost
    std::int64_t m_modificationTime = 0;
    UT_UniqueId m_id;
    bool m_pendingFree = false;
    UT_String m_fileName;         // between StoreAndFree and DeferredStoreToCache
    std::uint64_t m_changeCount = 1;
    bool m_resetting = false;
    bool m_busy = false;          // a store or reload of the cache is running
};
