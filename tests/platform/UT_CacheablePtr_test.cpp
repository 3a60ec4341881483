/*
 * Tests how a UT_CacheablePtr moves its object between memory and disk as pins come and go. A pin
 * raises the holder's reference count, the budget of UT_SimpleCacheMgr may hold one more, and when
 * the count falls to 0 the object is stored through UT_Cache and freed until the next access.
 * TestBuffer does real file work and counts it, so the tests can tell a write from a plain
 * release. The fixture installs both global managers before any holder is made.
 */
#include "platform/UT_CacheablePtr.h"
#include "platform/UT_CacheableObj.h"
#include "platform/UT_StringUtils.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {


// Bytes in memory that can be written to a file and read back; counts its file work.
class TestBuffer : public UT_CacheableObj {
public:
    explicit TestBuffer(std::vector<char> bytes) : m_bytes(std::move(bytes)), m_loaded(true) {}

    // The name is passed in and out: the extension is changed here, and the caller learns the file
    // actually written. The returned byte count is what Load later needs as its stored size.
    int Store(UT_String& fileName) override {
        fileName = MakeFileName(fileName);
        std::ofstream out(P(fileName), std::ios::binary | std::ios::trunc);
        out.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
        ++stores;
        return static_cast<int>(m_bytes.size());
    }
    int FreeMemory() override {
        m_bytes.clear();
        // clear() alone keeps the capacity, so the vector is also asked to give its storage back.
        m_bytes.shrink_to_fit();
        m_loaded = false;
        return 0;
    }
    void Load(const UT_String& fileName, int storedSize) override {
        std::ifstream in(P(fileName), std::ios::binary);
        // The buffer is sized from the count that Store returned, not from the file.
        m_bytes.assign(static_cast<std::size_t>(storedSize), 0);
        in.read(m_bytes.data(), storedSize);
        m_loaded = true;
        ++loads;
    }
    int GetSize() const override { return static_cast<int>(m_bytes.size()); }
    bool IsUnloaded() const override { return !m_loaded; }
    UT_String MakeFileName(const UT_String& base) const override {
        // "a.cc" becomes "a.tga". Without a dot rfind gives npos, the whole name is kept and the
        // extension is appended. A name already ending in ".tga" comes out unchanged.
        return base.substr(0, base.rfind(u'.')) + u".tga";
    }

    std::vector<char>& Bytes() { return m_bytes; }
    const std::vector<char>& Bytes() const { return m_bytes; }

    int stores = 0;
    int loads = 0;

private:
    std::vector<char> m_bytes;
    // Kept apart from the size, because a buffer of no bytes can still be loaded.
    bool m_loaded;
};

using Holder = UT_CacheablePtr<TestBuffer>;
using Pin = UT_CacheablePtrRef<TestBuffer>;

constexpr int kBufferSize = 150000;  // one budget unit

// Global disk cache and budget in a test folder, as the program has them.
class UT_CacheablePtrTest : public ::testing::Test {
protected:
    UT_CacheablePtrTest() {
        UT_Cache::InstallInstance(std::make_unique<UT_Cache>(W(m_tmp.Path()) + u"/", [] { return false; }));
        UT_SimpleCacheMgr::InstallInstance(std::make_unique<UT_SimpleCacheMgr>());
        // Room for two buffers of one unit each, so locking a third one forces an eviction.
        UT_SimpleCacheMgr::Instance()->SetCategoryBudget(UT_SimpleCacheMgr::kBitmapCategory, 2 * UT_SimpleCacheMgr::kBytesPerUnit);
        Holder::SetTypeCategory(UT_SimpleCacheMgr::kBitmapCategory);
    }
    ~UT_CacheablePtrTest() override {
        // The budget goes first because it may still hold pins, and the disk cache should be there
        // when they are released. The temporary folder is a member and so outlasts both.
        UT_SimpleCacheMgr::InstallInstance(nullptr);
        UT_Cache::InstallInstance(nullptr);
        // The category is set for the holder type, not for one holder, so it would carry over into
        // later tests.
        Holder::SetTypeCategory(0);
    }

    static std::unique_ptr<Holder> MakeHolder(char fill) {
        // The two flags say that the holder owns the buffer and that it is not excluded from
        // caching.
        return std::make_unique<Holder>(new TestBuffer(std::vector<char>(kBufferSize, fill)), kBufferSize, true, false);
    }

    TestFolder m_tmp;
};

TEST_F(UT_CacheablePtrTest, LastPinStoresOutAndTheNextPinReloads) {
    auto holder = MakeHolder('a');
    {
        Pin pin;
        // The false keeps the holder out of the budget. The pin is then its only reference, and
        // the end of the scope stores and frees the buffer.
        EXPECT_FALSE(holder->Lock(pin, false));
        EXPECT_EQ(holder->GetRefCount(), 1);
    }
    const TestBuffer* buffer = holder->GetConst();  // reloads
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->stores, 1);
    EXPECT_EQ(buffer->loads, 1);
    EXPECT_EQ(buffer->Bytes(), std::vector<char>(kBufferSize, 'a'));
    EXPECT_EQ(P(holder->GetCurrentFile()).extension(), ".tga");
    EXPECT_EQ(holder->GetCacheFileName(), holder->GetCurrentFile());
    EXPECT_TRUE(holder->IsOnDisk());
}

// Three holders of one unit compete for two places, so locking them in turn pushes out the one
// used longest ago. Eviction releases the budget's reference, which stores the buffer only if it
// was changed since its last write.
TEST_F(UT_CacheablePtrTest, BudgetKeepsRecentObjectsAndEvictionWritesOnlyChanges) {
    auto a = MakeHolder('a');
    auto b = MakeHolder('b');
    auto c = MakeHolder('c');
    {
        Pin pin;
        EXPECT_TRUE(a->Lock(pin));
        EXPECT_EQ(a->GetRefCount(), 2);  // the user's and the budget's
    }
    EXPECT_FALSE(a->GetConst()->IsUnloaded());  // still in memory: the budget holds it
    { Pin pin; EXPECT_TRUE(b->Lock(pin)); }
    { Pin pin; EXPECT_TRUE(c->Lock(pin)); }  // a is evicted: stored and freed
    EXPECT_EQ(a->GetRefCount(), 0);
    EXPECT_TRUE(a->IsOnDisk());

    // Read, release, evict again: no second write.
    {
        Pin pin;
        EXPECT_TRUE(a->Lock(pin));
        // Reading through GetConst() does not mark the buffer as changed, unlike the Get() used
        // further down.
        EXPECT_EQ(pin.GetConst()->Bytes()[0], 'a');
    }
    { Pin pin; EXPECT_TRUE(b->Lock(pin)); }
    { Pin pin; EXPECT_TRUE(c->Lock(pin)); }
    EXPECT_EQ(a->GetRefCount(), 0);
    // Write access counts as a change: the next eviction writes again.
    {
        Pin pin;
        EXPECT_TRUE(a->Lock(pin));
        pin.Get()->Bytes()[0] = 'z';
    }
    { Pin pin; EXPECT_TRUE(b->Lock(pin)); }
    { Pin pin; EXPECT_TRUE(c->Lock(pin)); }
    const TestBuffer* reloaded = a->GetConst();
    // The two stores are the first eviction and the one after the write access; the eviction
    // between them added none.
    EXPECT_EQ(reloaded->stores, 2);
    EXPECT_EQ(reloaded->Bytes()[0], 'z');
}

TEST_F(UT_CacheablePtrTest, HolderThatDoesNotOwnItsObjectIsNeverCached) {
    // A local object that the holder must neither delete nor free. It is declared first so that it
    // outlives the holder.
    TestBuffer outside(std::vector<char>(10, 'x'));
    Holder holder(&outside, 10, false, false);
    EXPECT_FALSE(holder.IsCacheable());
    {
        Pin pin;
        EXPECT_FALSE(holder.Lock(pin));
    }
    EXPECT_EQ(outside.stores, 0);
    EXPECT_FALSE(outside.IsUnloaded());
    EXPECT_FALSE(UT_SimpleCacheMgr::Instance()->Contains(1, holder.GetId()));

    // This holder owns its buffer, but the last flag excludes it from caching, so the lock is
    // refused by the budget and the released pin stores nothing.
    Holder excluded(new TestBuffer(std::vector<char>(10, 'y')), 10, true, true);
    { Pin pin; EXPECT_FALSE(excluded.Lock(pin)); }
    EXPECT_EQ(excluded.GetConst()->stores, 0);
}

TEST_F(UT_CacheablePtrTest, DestroyingAHolderForgetsItWithoutStoring) {
    auto holder = MakeHolder('a');
    { Pin pin; EXPECT_TRUE(holder->Lock(pin)); }
    // The id is copied first, since both managers are asked about it after the holder has gone.
    const UT_UniqueId id = holder->GetId();
    holder.reset();  // the budget's pin goes without a store
    EXPECT_FALSE(UT_SimpleCacheMgr::Instance()->Contains(1, id));
    EXPECT_FALSE(UT_Cache::Instance()->HasRecord(id));
    EXPECT_FALSE(fs::exists(P(UT_Cache::Instance()->GetRunFolder())));  // nothing was ever written
}

// Each pin made from the holder or from another pin counts once, and these pins leave the budget
// out. Self-assignment must not let the count touch 0 on the way, as that would store the buffer.
// Assigning an empty pin gives up one reference, 2 to 1, and the final Reset brings the store.
TEST_F(UT_CacheablePtrTest, PinsCountAsTheyAreCopiedAndAssigned) {
    auto holder = MakeHolder('a');
    Pin first(holder.get());
    Pin second = first;
    EXPECT_EQ(holder->GetRefCount(), 2);
    second = second;
    EXPECT_EQ(holder->GetRefCount(), 2);
    second = Pin();
    EXPECT_EQ(holder->GetRefCount(), 1);
    EXPECT_EQ(second.Get(), nullptr);
    first.Reset();
    EXPECT_EQ(holder->GetRefCount(), 0);
    EXPECT_TRUE(holder->IsOnDisk());
}

TEST_F(UT_CacheablePtrTest, StoreAndFreeWithoutANameFreesNothing) {
    auto holder = MakeHolder('a');
    UT_String empty;
    // An empty name leaves nowhere to write, so the call returns 0 and keeps the bytes in memory,
    // where the only copy is.
    EXPECT_EQ(holder->StoreAndFree(empty), 0);
    EXPECT_FALSE(holder->GetConst()->IsUnloaded());
    EXPECT_EQ(holder->GetConst()->stores, 0);
}

TEST_F(UT_CacheablePtrTest, SetObjectStartsAfreshAndCopyCacheFileToSavesTheData) {
    auto holder = MakeHolder('a');
    { Pin pin; (void)holder->Lock(pin, false); }
    const UT_UniqueId id = holder->GetId();
    const fs::path saved = m_tmp.Path() / "saved.tga";
    EXPECT_TRUE(holder->CopyCacheFileTo(W(saved)));
    // The saved copy becomes the file in use, not merely a duplicate beside it.
    EXPECT_EQ(holder->GetCurrentFile(), W(saved));
    EXPECT_EQ(fs::file_size(saved), static_cast<std::uintmax_t>(kBufferSize));

    // The record was made for the old buffer, so it is dropped; otherwise the new 5 bytes could be
    // taken for already stored.
    holder->SetObject(new TestBuffer(std::vector<char>(5, 'n')), 5, true, false);
    EXPECT_FALSE(UT_Cache::Instance()->HasRecord(id));
    EXPECT_FALSE(holder->IsOnDisk());
    EXPECT_EQ(holder->GetSize(), 5);
}

}  // namespace
