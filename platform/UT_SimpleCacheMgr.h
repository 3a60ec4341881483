#pragma once
#include "platform/UT_CacheablePtrInterface.h"

#include <cstdint>
#include <map>
#include <memory>

// The memory budget of cacheable objects: per category (1 bitmap buffers, 2 shader data) a
// cost-bounded list of pins, newest first. An insert that overflows its category releases
// the oldest pins; an object whose last pin goes is written to the disk cache and freed by
// its holder. Costs and budgets count in units of 100000 bytes, at least 1 for an object.
// One global instance, made on first use; its calls hold UT_GetCacheLock.
class UT_SimpleCacheMgr {
public:
    static constexpr std::int64_t kBytesPerUnit = 100000;
    static constexpr int kBitmapCategory = 1;
    static constexpr int kShaderCategory = 2;
    static constexpr int kDefaultRamPercent = 10;  // "bitmapRAMPercent" when never set

    UT_SimpleCacheMgr();
    virtual ~UT_SimpleCacheMgr();
    UT_SimpleCacheMgr(const UT_SimpleCacheMgr&) = delete;
    UT_SimpleCacheMgr& operator=(const UT_SimpleCacheMgr&) = delete;

    [[nodiscard]] static UT_SimpleCacheMgr* Instance();
    [[nodiscard]] static UT_SimpleCacheMgr* FindInstance() noexcept;  // null before the first use
    // Replaces the global instance (null removes it); the old one is deleted.
    static void InstallInstance(std::unique_ptr<UT_SimpleCacheMgr> manager);

    // Budget in units: bytes / 100000, at least 1 (also for zero or negative bytes).
    [[nodiscard]] static std::int64_t BytesToUnits(std::int64_t bytes) noexcept;
    // Registers the category with the budget, or changes its budget and trims it at once.
    void SetCategoryBudget(int category, std::int64_t bytes);
    // Shares the total among the registered categories equally (units / count, rounded
    // down) and trims each; nothing without a category.
    void SetTotalBudget(std::int64_t bytes);
    // Pins the object as the newest of its category, replacing an entry with its id. False
    // (and no pin kept) when the object costs more than the category's whole budget or the
    // category was never registered.
    [[nodiscard]] bool Insert(int category, UT_CacheablePtrInterface& pointer);
    // Drops the object's pin from the first category, in ascending order, that holds it.
    void Remove(const UT_UniqueId& id);

    // Start-up: both categories with the least budget, then the user's share of memory.
    void ApplyStartupBudget(int ramPercent);

    [[nodiscard]] std::int64_t GetCategoryMaxUnits(int category) const;  // -1 when unregistered
    [[nodiscard]] std::int64_t GetCategoryTotalUnits(int category) const;
    [[nodiscard]] bool Contains(int category, const UT_UniqueId& id) const;

    // The machine's physical memory in bytes; 0 when the system does not tell.
    [[nodiscard]] static std::int64_t GetPhysicalMemory();
    // Makes GetPhysicalMemory answer bytes for the rest of the run (tests give a machine
    // of a known size); 0 or less gives back the system's figure.
    static void SetPhysicalMemory(std::int64_t bytes) noexcept;
    // percent of physical memory, in bytes (64-bit throughout).
    [[nodiscard]] static std::int64_t GetBudgetForPercent(int percent);
    // The preference "bitmapRAMPercent" of group "Renderer" under the program's settings key
    // (configuration string 8); 10 when it is missing or no configuration is installed.
    [[nodiscard]] static int ReadRamPercentPreference();

    // Cost of an object of this many bytes: bytes / 100000 truncated, at least 1.
    [[nodiscard]] static std::int64_t CostOf(std::int64_t bytes) noexcept;

private:
    class Category;
    std::map<int, std::unique_ptr<Category>> m_categories;
};
