#pragma once
#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "platform/UT_CacheablePtr.h"
#include "platform/UT_SimpleCacheMgr.h"

#include <cstdint>
#include <memory>

// Files bitmap buffers under the bitmap cache category and installs a memory budget of
// `bytes` for it, as the application does at start-up.
inline void InstallBitmapBudget(std::int64_t bytes) {
    UT_CacheablePtr<BM_CacheableBitmapBuffer>::SetTypeCategory(UT_SimpleCacheMgr::kBitmapCategory);
    auto budget = std::make_unique<UT_SimpleCacheMgr>();
    budget->SetCategoryBudget(UT_SimpleCacheMgr::kBitmapCategory, bytes);
    UT_SimpleCacheMgr::InstallInstance(std::move(budget));
}

// InstallBitmapBudget on the first call only (fuzz targets, which run many inputs per process).
inline void InstallBitmapBudgetOnce(std::int64_t bytes) {
    static const bool done = [bytes] {
        InstallBitmapBudget(bytes);
        return true;
    }();
    (void)done;
}
