#pragma once
#include "platform/UT_CacheablePtrInterface.h"
#include "platform/UT_StringUtils.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

// A cacheable object seen only through the interface that the disk cache and the memory
// budget use: its data is a string written to and read from the file it is given; it counts
// pins, writes, frees and loads.
class FakeCacheable : public UT_CacheablePtrInterface {
public:
    explicit FakeCacheable(int size = 1000, std::string data = "pixels") : m_size(size), m_data(std::move(data)) {}

    class Pin : public UT_CacheablePtrRefBase {
    public:
        explicit Pin(FakeCacheable& owner) : m_owner(owner) { ++m_owner.pins; }
        ~Pin() override {
            --m_owner.pins;
            if (m_owner.onUnpin) m_owner.onUnpin();
        }

    private:
        FakeCacheable& m_owner;
    };

    // Changes the data, as a write through a pin does.
    void Change(const std::string& data) {
        m_data = data;
        ++m_changes;
        m_time = 1'700'000'000;  // the same second every time: freshness must not rest on it
    }
    [[nodiscard]] const std::string& Data() const { return m_data; }
    [[nodiscard]] bool InMemory() const { return m_inMemory; }

    std::unique_ptr<UT_CacheablePtrRefBase> NewRef() override { return std::make_unique<Pin>(*this); }
    UT_UniqueId GetId() const override { return m_id; }
    std::int64_t GetModificationTime() const override { return m_time; }
    int GetCategory() const override { return 1; }
    void Reset() override {}
    int GetSize() const override { return m_size; }
    int StoreAndFree(UT_String& fileName) override {
        const int tag = StoreToFile(fileName);
        FreeIfCacheable();
        return tag;
    }
    int DeferredStoreToCache() override { return 0; }
    void LoadFromCache(const UT_String& fileName, int dataTag) override {
        ++loads;
        lastTag = dataTag;
        std::ifstream in(UT_CStringFromWString(fileName), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        m_data = text.str();
        m_inMemory = true;
    }
    int StoreToFile(UT_String& fileName) override {
        if (fileName.empty()) return 0;
        ++writes;
        std::ofstream(UT_CStringFromWString(fileName), std::ios::binary | std::ios::trunc) << m_data;
        return static_cast<int>(m_data.size());
    }
    void OnCacheEntryRemoved(const UT_String& fileName) override { droppedFile = fileName; }
    void SetFileName(const UT_String&, bool) override {}
    bool CopyCacheFileTo(const UT_String&) override { return false; }
    bool IsOnDisk() const override { return false; }
    UT_String GetCurrentFile() const override { return {}; }
    UT_String GetSourceFile() const override { return {}; }
    UT_String GetCacheFileName() override { return {}; }
    void SetNotCacheable(bool) override {}
    void FreeIfCacheable() override {
        ++frees;
        m_inMemory = false;
    }
    UT_String MakeFileName(const UT_String& base) const override {
        if (extension.empty()) return base;
        return base.substr(0, base.rfind(u'.') + 1) + extension;
    }
    std::uint64_t GetChangeCount() const override { return m_changes; }

    int pins = 0;
    int writes = 0;
    int frees = 0;
    int loads = 0;
    int lastTag = -1;
    UT_String extension;        // MakeFileName's extension; empty keeps the proposed name
    UT_String droppedFile;
    std::function<void()> onUnpin;

private:
    UT_UniqueId m_id = UT_UniqueId::New();
    int m_size;
    std::string m_data;
    bool m_inMemory = true;
    std::uint64_t m_changes = 1;
    std::int64_t m_time = 1'700'000'000;
};
