#pragma once
#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "platform/UT_Cache.h"
#include "platform/UT_CacheablePtr.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "tests/support/BitmapBudget.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

// Each test gets its own disk cache in a fresh folder and a memory budget in which bitmap
// buffers fit, as the application sets them up at start-up.
class BitmapCacheFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kBudgetBytes = 100'000'000;

    void SetUp() override {
        InstallBitmapBudget(kBudgetBytes);
        const UT_String folder = UT_String(m_folder.Path().u16string()) + u'/';
        UT_Cache::InstallInstance(std::make_unique<UT_Cache>(folder, [] { return false; }));
    }
    void TearDown() override {
        UT_SimpleCacheMgr::InstallInstance(nullptr);
        UT_Cache::InstallInstance(nullptr);
    }

    // Drops the budget's pin on the holder: with no other pin, its pixels go to the disk cache.
    static void Evict(const UT_CacheablePtrInterface& holder) {
        UT_SimpleCacheMgr::Instance()->Remove(holder.GetId());
    }
    [[nodiscard]] static bool InBudget(const UT_CacheablePtrInterface& holder) {
        return UT_SimpleCacheMgr::Instance()->Contains(UT_SimpleCacheMgr::kBitmapCategory, holder.GetId());
    }

    TestFolder m_folder;
};
