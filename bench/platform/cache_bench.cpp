// Pins and releases 10,000 cacheable buffers through the memory budget and the disk cache,
// with a budget far smaller than the buffers, so that nearly every release stores a buffer
// out. One buffer in ten is changed per pass; every other store must only free memory.
// The counters "writes" and "changes" must come out equal.
#include "platform/UT_Cache.h"
#include "platform/UT_CacheableObj.h"
#include "platform/UT_CacheablePtr.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "platform/UT_StringUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBufferCount = 10000;
constexpr int kBufferBytes = 1024;       // one budget unit each
constexpr int kBudgetUnits = 64;         // the budget keeps the 64 most recent buffers
constexpr int kChangeEvery = 10;         // one buffer in ten changes per pass

long long g_writes = 0;

class BenchBuffer : public UT_CacheableObj {
public:
    BenchBuffer() : m_bytes(kBufferBytes, 'a') {}
    int Store(UT_String& fileName) override {
        std::ofstream out(UT_CStringFromWString(fileName), std::ios::binary | std::ios::trunc);
        out.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
        ++g_writes;
        return kBufferBytes;
    }
    int FreeMemory() override {
        m_bytes = std::vector<char>();
        return 0;
    }
    void Load(const UT_String& fileName, int storedSize) override {
        m_bytes.assign(static_cast<std::size_t>(storedSize), 0);
        std::ifstream in(UT_CStringFromWString(fileName), std::ios::binary);
        in.read(m_bytes.data(), storedSize);
    }
    int GetSize() const override { return static_cast<int>(m_bytes.size()); }
    bool IsUnloaded() const override { return m_bytes.empty(); }
    std::vector<char>& Bytes() { return m_bytes; }
    const std::vector<char>& Bytes() const { return m_bytes; }

private:
    std::vector<char> m_bytes;
};

using Holder = UT_CacheablePtr<BenchBuffer>;

void BM_PinAndReleaseUnderTightBudget(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pv-cache-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    UT_Cache::InstallInstance(std::make_unique<UT_Cache>(UT_WStringFromCString(pattern.c_str()) + u"/",
                                                         [] { return false; }));
    UT_SimpleCacheMgr::InstallInstance(std::make_unique<UT_SimpleCacheMgr>());
    UT_SimpleCacheMgr::Instance()->SetCategoryBudget(UT_SimpleCacheMgr::kBitmapCategory,
                                                     kBudgetUnits * UT_SimpleCacheMgr::kBytesPerUnit);
    Holder::SetTypeCategory(UT_SimpleCacheMgr::kBitmapCategory);

    std::vector<std::unique_ptr<Holder>> holders;
    holders.reserve(kBufferCount);
    for (int i = 0; i < kBufferCount; ++i)
        holders.push_back(std::make_unique<Holder>(new BenchBuffer(), kBufferBytes, true, false));
    // A first pass stores every new buffer once: a new buffer counts as one change.
    g_writes = 0;
    for (auto& holder : holders) {
        UT_CacheablePtrRef<BenchBuffer> pin;
        (void)holder->Lock(pin);
    }
    long long changes = kBufferCount;
    int pass = 0;

    for (auto _ : state) {
        for (int i = 0; i < kBufferCount; ++i) {
            UT_CacheablePtrRef<BenchBuffer> pin;
            (void)holders[i]->Lock(pin);
            if ((i + pass) % kChangeEvery == 0) {
                pin.Get()->Bytes()[0] = static_cast<char>(pass);  // write access: a change
                ++changes;
            } else {
                benchmark::DoNotOptimize(pin.GetConst()->Bytes()[0]);
            }
        }
        ++pass;
    }
    // The budget gives its last pins back as it goes, so that every change reaches the disk.
    UT_SimpleCacheMgr::InstallInstance(nullptr);

    state.counters["writes"] = static_cast<double>(g_writes);
    state.counters["changes"] = static_cast<double>(changes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBufferCount);
    if (g_writes != changes) state.SkipWithError("the number of writes differs from the number of changes");

    holders.clear();
    UT_Cache::Instance()->CleanUp();
    UT_Cache::InstallInstance(nullptr);
    std::filesystem::remove_all(pattern);
    Holder::SetTypeCategory(0);
}
BENCHMARK(BM_PinAndReleaseUnderTightBudget)->Unit(benchmark::kMillisecond);

}  // namespace
