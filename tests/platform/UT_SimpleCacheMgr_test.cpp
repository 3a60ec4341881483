/*
 * Checks a cache that holds objects by pinning them and lets go of the oldest when a category's
 * budget is used up. Sizes and budgets are counted in whole units, each category has its own
 * maximum, and a total budget is split evenly over the registered categories. The fake objects
 * count their pins, so the tests see from outside what the manager holds. Objects are declared
 * before the manager, so that it is destroyed first.
 */
#include "platform/UT_SimpleCacheMgr.h"
#include "platform/UT_Config.h"
#include "platform/UT_Registry.h"
#include "tests/platform/FakeCacheable.h"
#include "tests/platform/TestEditionConfig.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <utility>

namespace {

constexpr std::int64_t kUnit = UT_SimpleCacheMgr::kBytesPerUnit;

TEST(UT_SimpleCacheMgr, BudgetsAndCostsCountInUnitsOfAHundredThousandBytes) {
    struct Case {
        std::int64_t bytes;
        std::int64_t units;
    };
    // Division rounds down but not below 1: 250000 gives 2, while 99999, 0 and -5 give 1. The 64
    // GiB case gives 687194 units and needs 64-bit byte counts.
    for (const Case c : {Case{150000, 1}, Case{99999, 1}, Case{250000, 2}, Case{0, 1}, Case{-5, 1},
                         Case{100000, 1}, Case{64LL << 30, (64LL << 30) / kUnit}}) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(UT_SimpleCacheMgr::BytesToUnits(c.bytes), c.units);
        UT_SimpleCacheMgr manager;
        manager.SetCategoryBudget(1, c.bytes);
        EXPECT_EQ(manager.GetCategoryMaxUnits(1), c.units);
    }
    for (const Case c : {Case{50000, 1}, Case{150000, 1}, Case{250000, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(UT_SimpleCacheMgr::CostOf(c.bytes), c.units);
    }
}

TEST(UT_SimpleCacheMgr, InsertPinsUntilTheCategoryOverflowsThenReleasesTheOldest) {
    FakeCacheable a, b, c, d, big(250000);  // objects outlive the manager that pins them
    UT_SimpleCacheMgr manager;
    manager.SetCategoryBudget(1, 3 * kUnit);
    EXPECT_TRUE(manager.Insert(1, a));
    EXPECT_TRUE(manager.Insert(1, b));
    EXPECT_TRUE(manager.Insert(1, c));
    EXPECT_EQ(manager.GetCategoryTotalUnits(1), 3);
    // Re-inserting a replaces its entry (one pin, not two) and makes it the newest.
    EXPECT_TRUE(manager.Insert(1, a));
    EXPECT_EQ(a.pins, 1);
    // The order from the oldest is now b, c, a, so the fourth unit pushes out b alone.
    EXPECT_TRUE(manager.Insert(1, d));
    EXPECT_EQ(b.pins, 0);  // the oldest went
    EXPECT_EQ(a.pins, 1);
    EXPECT_EQ(c.pins, 1);
    EXPECT_EQ(d.pins, 1);
    EXPECT_EQ(manager.GetCategoryTotalUnits(1), 3);

    // Two units: the two oldest go.
    EXPECT_TRUE(manager.Insert(1, big));
    // Before big came in, the order was c, a, d at 3 units; adding 2 makes 5, so c and a go, and d
    // plus big fill the 3.
    EXPECT_EQ(c.pins, 0);
    EXPECT_EQ(a.pins, 0);
    EXPECT_EQ(d.pins, 1);
    EXPECT_EQ(big.pins, 1);
}

TEST(UT_SimpleCacheMgr, ObjectLargerThanItsCategoryIsNotKept) {
    FakeCacheable small, huge(300000), stray;
    UT_SimpleCacheMgr manager;
    manager.SetCategoryBudget(1, 2 * kUnit);
    EXPECT_TRUE(manager.Insert(1, small));
    // 300000 bytes cost 3 units, which would not fit even in an empty category of 2, so the
    // manager refuses without evicting anything.
    EXPECT_FALSE(manager.Insert(1, huge));
    EXPECT_EQ(huge.pins, 0);
    EXPECT_EQ(small.pins, 1);  // nothing was evicted for it
    EXPECT_FALSE(manager.Contains(1, huge.GetId()));

    EXPECT_FALSE(manager.Insert(7, stray));  // never registered
    EXPECT_EQ(stray.pins, 0);
}

TEST(UT_SimpleCacheMgr, TotalBudgetIsSharedAndLoweringItEvictsTheOldestOfEveryCategory) {
    std::deque<FakeCacheable> first(4), second(4);
    FakeCacheable late;
    UT_SimpleCacheMgr manager;
    manager.SetTotalBudget(10 * kUnit);  // no category yet: nothing happens
    manager.SetCategoryBudget(1, 1000);
    manager.SetCategoryBudget(2, 1000);
    EXPECT_EQ(manager.GetCategoryMaxUnits(1), 1);
    // 8 units over two registered categories give 4 each, replacing the budgets set one by one.
    manager.SetTotalBudget(8 * kUnit);
    EXPECT_EQ(manager.GetCategoryMaxUnits(1), 4);
    EXPECT_EQ(manager.GetCategoryMaxUnits(2), 4);

    for (auto& object : first) EXPECT_TRUE(manager.Insert(1, object));
    for (auto& object : second) EXPECT_TRUE(manager.Insert(2, object));
    manager.SetTotalBudget(4 * kUnit);  // 2 units each
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first[i].pins, i < 2 ? 0 : 1) << i;
        EXPECT_EQ(second[i].pins, i < 2 ? 0 : 1) << i;
    }
    // A share may fall to 0, unlike a budget set through SetCategoryBudget, which is at least 1.
    manager.SetTotalBudget(kUnit);  // 1 unit / 2 categories: nothing is kept any more
    EXPECT_EQ(manager.GetCategoryMaxUnits(1), 0);
    for (const auto& object : first) EXPECT_EQ(object.pins, 0);
    EXPECT_FALSE(manager.Insert(1, late));
    EXPECT_EQ(late.pins, 0);
}

TEST(UT_SimpleCacheMgr, BudgetsOfLargeMachinesDoNotOverflow) {
    FakeCacheable object(200 * 1000 * 1000);
    UT_SimpleCacheMgr manager;
    manager.SetCategoryBudget(1, 1000);
    manager.SetCategoryBudget(2, 1000);
    // This makes 515396 units in all and 257698 for each category; the byte count does not fit in
    // 32 bits.
    manager.SetTotalBudget(48LL << 30);  // 10 % of a 480 GB machine
    EXPECT_EQ(manager.GetCategoryMaxUnits(1), (48LL << 30) / kUnit / 2);
    EXPECT_TRUE(manager.Insert(1, object));

    EXPECT_GT(UT_SimpleCacheMgr::GetPhysicalMemory(), 0);
    EXPECT_EQ(UT_SimpleCacheMgr::GetBudgetForPercent(100), UT_SimpleCacheMgr::GetPhysicalMemory());
    EXPECT_GT(UT_SimpleCacheMgr::GetBudgetForPercent(10), 0);
}

TEST(UT_SimpleCacheMgr, RemoveDropsThePinFromTheFirstCategoryHoldingIt) {
    FakeCacheable object;
    UT_SimpleCacheMgr manager;
    manager.SetCategoryBudget(1, 5 * kUnit);
    manager.SetCategoryBudget(2, 5 * kUnit);
    EXPECT_TRUE(manager.Insert(1, object));
    EXPECT_TRUE(manager.Insert(2, object));
    EXPECT_EQ(object.pins, 2);
    // One call removes one entry, not all: an object kept in two categories needs two calls before
    // its last pin goes.
    manager.Remove(object.GetId());
    EXPECT_FALSE(manager.Contains(1, object.GetId()));
    EXPECT_TRUE(manager.Contains(2, object.GetId()));
    manager.Remove(object.GetId());
    manager.Remove(object.GetId());  // held nowhere: nothing happens
    EXPECT_EQ(object.pins, 0);
}

TEST(UT_SimpleCacheMgr, PinReleaseMayCallTheManagerAgain) {
    FakeCacheable a, b, c, d;
    UT_SimpleCacheMgr manager;
    manager.SetCategoryBudget(1, 2 * kUnit);
    EXPECT_TRUE(manager.Insert(1, a));
    EXPECT_TRUE(manager.Insert(1, b));
    // Storing a out drops b from the budget and puts d in, as the object's own code might.
    bool fired = false;
    a.onUnpin = [&] {
        // exchange sets the flag and returns its old value, so the callback does its work on the
        // first release only.
        if (std::exchange(fired, true)) return;
        manager.Remove(b.GetId());
        EXPECT_TRUE(manager.Insert(1, d));
    };
    // c needs a's unit. During that release b leaves and d enters, so the manager's bookkeeping
    // has to hold up when it is called again from inside Insert; c and d remain, 2 units.
    EXPECT_TRUE(manager.Insert(1, c));
    EXPECT_EQ(a.pins, 0);
    EXPECT_EQ(b.pins, 0);
    EXPECT_EQ(c.pins, 1);
    EXPECT_EQ(d.pins, 1);
    EXPECT_EQ(manager.GetCategoryTotalUnits(1), 2);
}

TEST(UT_SimpleCacheMgr, StartUpBudgetComesFromTheRamPreference) {
    TestFolder tmp;
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, tmp.Path());
    UT_Config::SetInstance(new TestEditionConfig());
    EXPECT_EQ(UT_SimpleCacheMgr::ReadRamPercentPreference(), 10);
    const UT_String key = UT_Config::Instance()->GetString(8);
    ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, key, u"Renderer", u"bitmapRAMPercent", 25));
    EXPECT_EQ(UT_SimpleCacheMgr::ReadRamPercentPreference(), 25);
    // Config and store folder are shared by the whole process; putting both back also puts the
    // stored 25 out of reach, so the default of 10 returns.
    UT_Config::SetInstance(nullptr);
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    EXPECT_EQ(UT_SimpleCacheMgr::ReadRamPercentPreference(), 10);

    UT_SimpleCacheMgr manager;
    manager.ApplyStartupBudget(25);
    const std::int64_t units = UT_SimpleCacheMgr::BytesToUnits(UT_SimpleCacheMgr::GetBudgetForPercent(25));
    // ApplyStartupBudget registers categories 1 and 2 itself, as no budget was set on this manager
    // before, and gives each half.
    EXPECT_EQ(manager.GetCategoryMaxUnits(1), units / 2);
    EXPECT_EQ(manager.GetCategoryMaxUnits(2), units / 2);
}

}  // namespace
