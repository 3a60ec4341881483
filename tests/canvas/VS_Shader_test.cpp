#include "canvas/VS_Shader.h"

#include "platform/UT_Cache.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "tests/canvas/FakeShader.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The shader category with a budget of two shaders of kShaderBytes, and a disk cache in a
// fresh folder, as the application sets them up at start-up.
class ShaderCacheTest : public ::testing::Test {
protected:
    static constexpr int kShaderBytes = 150'000;  // one budget unit each

    void SetUp() override {
        VS_ShaderPtr::SetTypeCategory(UT_SimpleCacheMgr::kShaderCategory);
        auto budget = std::make_unique<UT_SimpleCacheMgr>();
        budget->SetCategoryBudget(UT_SimpleCacheMgr::kShaderCategory, 2 * UT_SimpleCacheMgr::kBytesPerUnit);
        UT_SimpleCacheMgr::InstallInstance(std::move(budget));
        const UT_String folder = UT_String(m_folder.Path().u16string()) + u'/';
        UT_Cache::InstallInstance(std::make_unique<UT_Cache>(folder, [] { return false; }));
    }
    void TearDown() override {
        UT_SimpleCacheMgr::InstallInstance(nullptr);
        UT_Cache::InstallInstance(nullptr);
        VS_ShaderPtr::SetTypeCategory(0);
    }

    // Locks the holder with a budget pin and lets the caller's pin go again.
    static bool LockOnce(VS_ShaderPtr& holder) {
        UT_CacheablePtrRef<VS_Shader> pin;
        return holder.Lock(pin, true);
    }
    [[nodiscard]] std::size_t FilesWritten() const {
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path()))
            files += entry.is_regular_file() && entry.path().extension() != ".lock" ? 1 : 0;  // not the run's lock
        return files;
    }

    TestFolder m_folder;
};

// A holder whose store step waits until the test runs it.
class DeferringPtr : public VS_ShaderPtr {
public:
    using VS_ShaderPtr::VS_ShaderPtr;
    int DeferredStoreToCache() override { return runStore ? VS_ShaderPtr::DeferredStoreToCache() : 0; }
    bool runStore = false;
};

bool Called(const FakeShader& shader, const std::string& call) {
    return std::find(shader.calls.begin(), shader.calls.end(), call) != shader.calls.end();
}

TEST_F(ShaderCacheTest, EvictionFreesAndAReloadLeavesTheShaderUnloaded) {
    auto* first = new FakeShader(kShaderBytes);
    auto* second = new FakeShader(kShaderBytes);
    auto* third = new FakeShader(kShaderBytes);
    VS_ShaderPtr a(first, first->GetSize(), true, false);
    VS_ShaderPtr b(second, second->GetSize(), true, false);
    VS_ShaderPtr c(third, third->GetSize(), true, false);
    EXPECT_EQ(a.GetCategory(), UT_SimpleCacheMgr::kShaderCategory);
    ASSERT_TRUE(LockOnce(a));
    ASSERT_TRUE(LockOnce(b));
    EXPECT_FALSE(first->IsUnloaded());
    ASSERT_TRUE(LockOnce(c));  // over budget: the oldest goes
    EXPECT_TRUE(first->IsUnloaded());
    EXPECT_EQ(first->calls, (std::vector<std::string>{"SetUnloaded(1)"}));
    EXPECT_FALSE(second->IsUnloaded());
    EXPECT_EQ(FilesWritten(), 0U);  // shaders are never written

    // Locking again asks the cache to load: Load runs and restores nothing.
    UT_CacheablePtrRef<VS_Shader> pin;
    a.Lock(pin, false);
    EXPECT_TRUE(Called(*first, "Load"));
    EXPECT_TRUE(pin.GetConst()->IsUnloaded());
}

TEST_F(ShaderCacheTest, ALoadThatMeetsAPendingStoreKeepsTheData) {
    auto* shader = new FakeShader(kShaderBytes);
    DeferringPtr holder(shader, shader->GetSize(), true, false);
    ASSERT_TRUE(LockOnce(holder));
    UT_SimpleCacheMgr::Instance()->Remove(holder.GetId());  // evicted: the store is pending
    EXPECT_FALSE(shader->IsUnloaded());
    ASSERT_TRUE(UT_Cache::Instance()->HasRecord(holder.GetId()));

    UT_Cache::Instance()->LoadObject(holder);  // a user wants it back first
    EXPECT_FALSE(Called(*shader, "Load"));
    holder.runStore = true;
    EXPECT_EQ(holder.DeferredStoreToCache(), 0);
    EXPECT_FALSE(shader->IsUnloaded());
    EXPECT_TRUE(shader->calls.empty());
}

TEST_F(ShaderCacheTest, AShaderKeptOutOfTheCacheIsNeverFreedOrReloaded) {
    auto* kept = new FakeShader(kShaderBytes);
    VS_ShaderPtr holder(kept, kept->GetSize(), true, true);
    EXPECT_FALSE(LockOnce(holder));  // the budget takes no pin
    for (int i = 0; i < 3; ++i) {
        auto* other = new FakeShader(kShaderBytes);
        auto filler = std::make_unique<VS_ShaderPtr>(other, other->GetSize(), true, false);
        LockOnce(*filler);
    }
    holder.FreeIfCacheable();
    EXPECT_FALSE(kept->IsUnloaded());

    kept->SetUnloaded(true);  // freed by its owner: a lock does not reload it
    UT_CacheablePtrRef<VS_Shader> pin;
    holder.Lock(pin, true);
    EXPECT_FALSE(Called(*kept, "Load"));
}

TEST(VS_Shader, BaseBehaviour) {
    FakeShader shader(52);
    EXPECT_EQ(shader.GetSize(), shader.ComputeSize());
    EXPECT_FALSE(shader.IsUnloaded());
    EXPECT_FALSE(shader.AreColorsStale());
    UT_String name = u"proposed.cc";
    EXPECT_EQ(shader.Store(name), 0);
    EXPECT_EQ(shader.MakeFileName(name), name);
    VS_Vec3 outMin, outMax;
    EXPECT_FALSE(shader.GetBounds({}, {1, 1, 0}, outMin, outMax));
    EXPECT_EQ(shader.StoreAndFree(name), 0);
    EXPECT_TRUE(shader.IsUnloaded());
    shader.Load(name, 0);
    EXPECT_TRUE(shader.IsUnloaded());
}

}  // namespace
