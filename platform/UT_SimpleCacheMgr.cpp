#include "platform/UT_SimpleCacheMgr.h"

#include "platform/UT_CacheLock.h"

#include "platform/UT_Config.h"
#include "platform/UT_Registry.h"

#include <QtCore/QCache>

#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kRegistryKeyString = 8;  // configuration string: the preferences' key
constexpr char16_t kRendererGroup[] = u"Renderer";
constexpr char16_t kRamPercentName[] = u"bitmapRAMPercent";
constexpr std::int64_t kLeastCategoryBytes = 1000;  // registers a category with one unit

UT_SimpleCacheMgr*& simpleCacheMgrSlot() noexcept {
    static UT_SimpleCacheMgr* instance = nullptr;  // lives to the end of the run
    return instance;
}

std::int64_t g_physicalMemoryOverride = 0;  // 0: the system's figure

std::uint64_t keyOf(const UT_UniqueId& id) noexcept { return static_cast<std::uint64_t>(id.GetValue()); }

}  // namespace

// One category: Qt's cost-bounded cache of pins. An entry leaving the cache does not give
// its pin back on the spot: the pin goes to the released list, which is emptied once the
// cache is consistent again, because giving a pin back may store the object out and so run
// any code (also code that calls this manager again).
class UT_SimpleCacheMgr::Category {
public:
    using PinList = std::vector<std::unique_ptr<UT_CacheablePtrRefBase>>;

    explicit Category(std::int64_t maxUnits) { SetMaxUnits(maxUnits); }
    ~Category() {
        m_cache.clear();
        ReleasePins();
    }

    void SetMaxUnits(std::int64_t units) {
        m_cache.setMaxCost(static_cast<qsizetype>(units));  // trims the oldest entries
        ReleasePins();
    }
    [[nodiscard]] std::int64_t GetMaxUnits() const { return m_cache.maxCost(); }
    [[nodiscard]] std::int64_t GetTotalUnits() const { return m_cache.totalCost(); }
    [[nodiscard]] bool Contains(std::uint64_t key) const { return m_cache.contains(key); }

    bool Insert(std::uint64_t key, std::unique_ptr<UT_CacheablePtrRefBase> pin, std::int64_t cost) {
        (void)m_cache.remove(key);
        bool kept = false;
        if (cost <= m_cache.maxCost()) {
            // The cache trims its oldest entries while total > max - cost, then adds this one.
            kept = m_cache.insert(key, new Entry(std::move(pin), m_released), static_cast<qsizetype>(cost));
        } else {
            m_released.push_back(std::move(pin));
        }
        ReleasePins();
        return kept;
    }
    bool Remove(std::uint64_t key) {
        const bool removed = m_cache.remove(key);
        ReleasePins();
        return removed;
    }

private:
    struct Entry {
        Entry(std::unique_ptr<UT_CacheablePtrRefBase> p, PinList& list) : pin(std::move(p)), released(list) {}
        ~Entry() {
            if (pin) released.push_back(std::move(pin));
        }
        std::unique_ptr<UT_CacheablePtrRefBase> pin;
        PinList& released;
    };

    // Gives the pins back in the order their entries left, oldest first.
    void ReleasePins() {
        while (!m_released.empty()) {
            PinList batch;
            batch.swap(m_released);
            for (auto& pin : batch) pin.reset();
        }
    }

    QCache<std::uint64_t, Entry> m_cache;
    PinList m_released;
};

std::recursive_mutex& UT_GetCacheLock() {
    static std::recursive_mutex lock;
    return lock;
}

UT_SimpleCacheMgr::UT_SimpleCacheMgr() = default;
UT_SimpleCacheMgr::~UT_SimpleCacheMgr() = default;

UT_SimpleCacheMgr* UT_SimpleCacheMgr::Instance() {
    const std::lock_guard lock(UT_GetCacheLock());
    UT_SimpleCacheMgr*& slot = simpleCacheMgrSlot();
    if (!slot) slot = new UT_SimpleCacheMgr();  // owned by the slot until InstallInstance
    return slot;
}

UT_SimpleCacheMgr* UT_SimpleCacheMgr::FindInstance() noexcept { return simpleCacheMgrSlot(); }

void UT_SimpleCacheMgr::InstallInstance(std::unique_ptr<UT_SimpleCacheMgr> manager) {
    const std::lock_guard lock(UT_GetCacheLock());
    UT_SimpleCacheMgr*& slot = simpleCacheMgrSlot();
    std::unique_ptr<UT_SimpleCacheMgr> old(slot);
    slot = manager.release();
}

std::int64_t UT_SimpleCacheMgr::BytesToUnits(std::int64_t bytes) noexcept {
    return std::max<std::int64_t>(1, bytes / kBytesPerUnit);
}

std::int64_t UT_SimpleCacheMgr::CostOf(std::int64_t bytes) noexcept {
    return std::max<std::int64_t>(1, bytes / kBytesPerUnit);
}

void UT_SimpleCacheMgr::SetCategoryBudget(int category, std::int64_t bytes) {
    const std::lock_guard lock(UT_GetCacheLock());
    const std::int64_t units = BytesToUnits(bytes);
    auto it = m_categories.find(category);
    if (it != m_categories.end()) it->second->SetMaxUnits(units);
    else m_categories.emplace(category, std::make_unique<Category>(units));
}

void UT_SimpleCacheMgr::SetTotalBudget(std::int64_t bytes) {
    const std::lock_guard lock(UT_GetCacheLock());
    if (m_categories.empty()) return;
    const std::int64_t share = BytesToUnits(bytes) / static_cast<std::int64_t>(m_categories.size());
    for (auto& [number, category] : m_categories) category->SetMaxUnits(share);
}

bool UT_SimpleCacheMgr::Insert(int category, UT_CacheablePtrInterface& pointer) {
    const std::lock_guard lock(UT_GetCacheLock());
    auto it = m_categories.find(category);
    if (it == m_categories.end()) return false;  // the caller's category was never registered
    const std::int64_t cost = CostOf(pointer.GetSize());
    const std::uint64_t key = keyOf(pointer.GetId());
    // The new pin is taken before the old entry goes, so the object is never left unpinned.
    std::unique_ptr<UT_CacheablePtrRefBase> pin = pointer.NewRef();
    return it->second->Insert(key, std::move(pin), cost);
}

void UT_SimpleCacheMgr::Remove(const UT_UniqueId& id) {
    const std::lock_guard lock(UT_GetCacheLock());
    const std::uint64_t key = keyOf(id);
    for (auto& [number, category] : m_categories)
        if (category->Remove(key)) return;
}

void UT_SimpleCacheMgr::ApplyStartupBudget(int ramPercent) {
    const std::lock_guard lock(UT_GetCacheLock());
    SetCategoryBudget(kBitmapCategory, kLeastCategoryBytes);
    SetCategoryBudget(kShaderCategory, kLeastCategoryBytes);
    SetTotalBudget(GetBudgetForPercent(ramPercent));
}

std::int64_t UT_SimpleCacheMgr::GetCategoryMaxUnits(int category) const {
    const std::lock_guard lock(UT_GetCacheLock());
    auto it = m_categories.find(category);
    return it == m_categories.end() ? -1 : it->second->GetMaxUnits();
}

std::int64_t UT_SimpleCacheMgr::GetCategoryTotalUnits(int category) const {
    const std::lock_guard lock(UT_GetCacheLock());
    auto it = m_categories.find(category);
    return it == m_categories.end() ? 0 : it->second->GetTotalUnits();
}

bool UT_SimpleCacheMgr::Contains(int category, const UT_UniqueId& id) const {
    const std::lock_guard lock(UT_GetCacheLock());
    auto it = m_categories.find(category);
    return it != m_categories.end() && it->second->Contains(keyOf(id));
}

void UT_SimpleCacheMgr::SetPhysicalMemory(std::int64_t bytes) noexcept {
    g_physicalMemoryOverride = std::max<std::int64_t>(bytes, 0);
}

std::int64_t UT_SimpleCacheMgr::GetPhysicalMemory() {
    if (g_physicalMemoryOverride > 0) return g_physicalMemoryOverride;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::int64_t>(pages) * static_cast<std::int64_t>(pageSize);
}

std::int64_t UT_SimpleCacheMgr::GetBudgetForPercent(int percent) {
    // The percent comes from the user's settings and may be any int: memory / 100 times it
    // stays far below 2^63, and the remainder's share is added exactly.
    const std::int64_t memory = GetPhysicalMemory();
    return memory / 100 * percent + memory % 100 * percent / 100;
}

int UT_SimpleCacheMgr::ReadRamPercentPreference() {
    const UT_Config* config = UT_Config::Instance();
    if (!config) return kDefaultRamPercent;
    return UT_RegReadInt(UT_RegRoot::CurrentUser, config->GetString(kRegistryKeyString), kRendererGroup,
                         kRamPercentName, kDefaultRamPercent);
}
