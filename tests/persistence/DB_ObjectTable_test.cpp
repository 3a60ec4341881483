#include "persistence/DB_ObjectTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <cstdint>

namespace {

// Addresses stand for objects: the table never dereferences them.
const CPersistentObjBase* Fake(std::uintptr_t address) {
    return reinterpret_cast<const CPersistentObjBase*>(address);
}

}  // namespace

TEST(DB_ObjectTable, NullIsEntryZeroAndObjectsTakeTheNextIndexes) {
    DB_ObjectTable table;
    EXPECT_EQ(table.FindIndex(nullptr), 0);
    EXPECT_EQ(table.Add(Fake(0x1000)), 1);
    EXPECT_EQ(table.Add(Fake(0x2000)), 2);
    EXPECT_EQ(table.Add(Fake(0x1000)), 2) << "an object already present gives the highest index";
    EXPECT_TRUE(table.Contains(Fake(0x2000)));
    EXPECT_FALSE(table.Contains(Fake(0x3000)));
    EXPECT_EQ(table.FindIndex(Fake(0x3000)), std::nullopt);
    table.Reset();
    EXPECT_FALSE(table.Contains(Fake(0x1000)));
    EXPECT_EQ(table.Add(Fake(0x2000)), 1);
}

TEST(DB_ObjectTable, ManyObjectsAtRegularAddressesKeepTheirIndexes) {
    // Page-aligned and tightly packed objects alike: the addresses must not crowd the table.
    for (const std::uintptr_t step : {std::uintptr_t{16}, std::uintptr_t{4096}, std::uintptr_t{1} << 20}) {
        DB_ObjectTable table;
        constexpr std::int32_t kCount = 20000;
        for (std::int32_t i = 1; i <= kCount; ++i) ASSERT_EQ(table.Add(Fake(step * static_cast<std::uintptr_t>(i))), i);
        for (std::int32_t i = 1; i <= kCount; ++i) ASSERT_EQ(table.FindIndex(Fake(step * static_cast<std::uintptr_t>(i))), i);
        EXPECT_EQ(table.GetWrittenCount(), kCount + 1);
    }
}

TEST(DB_ObjectTable, AddAfterAMissedLookupStaysRightWhenOthersCameBetween) {
    // A writer looks an object up, stores it (which may add the objects inside it, growing
    // the table) and then adds it: the slot the miss found must not be reused stale.
    DB_ObjectTable table;
    std::int32_t next = 1;
    for (std::uintptr_t outer = 1; outer <= 3000; ++outer) {
        const std::uintptr_t address = outer * 64;
        ASSERT_EQ(table.FindIndex(Fake(address)), std::nullopt);
        for (std::uintptr_t inner = 1; inner <= outer % 3; ++inner) {
            const std::uintptr_t nested = (1u << 24) + outer * 64 + inner * 8;
            ASSERT_EQ(table.FindIndex(Fake(nested)), std::nullopt);
            ASSERT_EQ(table.Add(Fake(nested)), next++);
        }
        if (outer % 5 == 0) {
            ASSERT_EQ(table.FindIndex(Fake(address + 8)), std::nullopt) << "a miss on another object between";
        }
        ASSERT_EQ(table.Add(Fake(address)), next++);
        ASSERT_EQ(table.Add(Fake(address)), next - 1) << "present: no second entry";
    }
    for (std::uintptr_t outer = 1; outer <= 3000; ++outer) ASSERT_TRUE(table.Contains(Fake(outer * 64)));
    EXPECT_EQ(table.GetWrittenCount(), next);
    table.Reset();
    EXPECT_EQ(table.FindIndex(Fake(64)), std::nullopt);
    EXPECT_EQ(table.Add(Fake(64)), 1);
    EXPECT_EQ(table.FindIndex(Fake(64)), 1);
}

TEST(DB_ObjectTable, TheReadingSideIsAVectorOfObjects) {
    DB_ObjectTable table;
    auto* a = const_cast<CPersistentObjBase*>(Fake(0x10));
    auto* b = const_cast<CPersistentObjBase*>(Fake(0x20));
    EXPECT_EQ(table.AppendRead(a), 1);
    EXPECT_EQ(table.AppendRead(b), 2);
    EXPECT_EQ(table.GetRead(2), b);
    EXPECT_EQ(table.GetRead(3), nullptr);
    EXPECT_EQ(table.GetRead(-1), nullptr);
    EXPECT_TRUE(table.SetRead(1, b));
    EXPECT_FALSE(table.SetRead(3, a));
    EXPECT_EQ(table.FindRead(b), 1);
    EXPECT_EQ(table.FindRead(a), std::nullopt);
}

TEST(DB_ObjectTable, AReadingVectorAfterALargerOneGrowsTowardsItAndKeepsEveryObject) {
    const auto object = [](std::int32_t i) {
        return const_cast<CPersistentObjBase*>(Fake(0x1000 + 16 * static_cast<std::uintptr_t>(i)));
    };
    for (const std::int32_t count : {5000, 300, 20000, 7}) {
        SCOPED_TRACE(count);
        DB_ObjectTable table;
        for (std::int32_t i = 1; i <= count; ++i) ASSERT_EQ(table.AppendRead(object(i)), i);
        EXPECT_EQ(table.GetReadCount(), count + 1);
        EXPECT_EQ(table.GetRead(0), nullptr);
        for (std::int32_t i = 1; i <= count; ++i) ASSERT_EQ(table.GetRead(i), object(i));
        EXPECT_EQ(table.GetRead(count + 1), nullptr);
        table.Reset();  // starts over within the same table too
        EXPECT_EQ(table.GetReadCount(), 1);
        EXPECT_EQ(table.AppendRead(object(9)), 1);
        EXPECT_EQ(table.GetRead(2), nullptr);
    }
}

TEST(DB_ObjectTable, PlainEntriesShareTheNumberingAndReadBackOnlyAsTheirOwnClass) {
    DB_ObjectTable table;
    auto entry = std::make_shared<const std::string>("path");
    std::weak_ptr<const std::string> watch = entry;
    EXPECT_EQ(table.AddEntry(entry), 1);
    EXPECT_EQ(table.FindEntryIndex(entry.get()), 1);
    entry.reset();
    EXPECT_FALSE(watch.expired());  // kept alive until the table is reset

    EXPECT_EQ(table.AppendReadEntry(std::make_shared<const std::string>("read")), 1);
    EXPECT_EQ(table.GetRead(1), nullptr);  // a shared reference naming it reads as no object
    ASSERT_NE(table.GetReadEntry<std::string>(1), nullptr);
    EXPECT_EQ(*table.GetReadEntry<std::string>(1), "read");
    EXPECT_EQ(table.GetReadEntry<int>(1), nullptr);
    EXPECT_EQ(table.GetReadEntry<std::string>(0), nullptr);
    EXPECT_EQ(table.GetReadEntry<std::string>(2), nullptr);

    table.Reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(table.GetReadEntry<std::string>(1), nullptr);
}

TEST(DB_ObjectTable, ATableAfterALargeOneGrowsInLongerStepsAndKeepsEveryIndex) {
    // The first table sets the size the next one grows towards; both must still find every
    // object, null included, in small and large steps alike.
    for (const int count : {50000, 40, 70000, 3}) {
        DB_ObjectTable table;
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(table.Add(Fake(0x10000 + 24 * static_cast<std::uintptr_t>(i))), i);
        EXPECT_EQ(table.FindIndex(nullptr), 0);
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(table.FindIndex(Fake(0x10000 + 24 * static_cast<std::uintptr_t>(i))), i);
        EXPECT_EQ(table.FindIndex(Fake(0x8)), std::nullopt);
        EXPECT_EQ(table.GetWrittenCount(), count + 1);
    }
}

TEST(DB_ObjectTable, ATableTakingOverAnEarlierTablesSlotsFindsNoneOfItsObjects) {
    // Each table of a thread starts on the slots the last one left: none of the objects the
    // earlier tables held may be found, whether the tables follow one another, live at the same
    // time, or are reset many times over.
    const auto address = [](int table, int i) { return Fake(0x100000 * static_cast<std::uintptr_t>(table + 1) + 40 * static_cast<std::uintptr_t>(i)); };
    for (int round = 0; round < 3; ++round) {
        auto first = std::make_unique<DB_ObjectTable>();
        for (int i = 1; i <= 5000; ++i) ASSERT_EQ(first->Add(address(0, i)), i);
        DB_ObjectTable alongside;  // made while the first lives
        EXPECT_EQ(alongside.FindIndex(address(0, 7)), std::nullopt);
        EXPECT_EQ(alongside.Add(address(1, 1)), 1);
        first.reset();
        DB_ObjectTable next;
        for (int i = 1; i <= 5000; ++i) ASSERT_EQ(next.FindIndex(address(0, i)), std::nullopt);
        EXPECT_EQ(next.FindIndex(nullptr), 0);
        for (int reset = 0; reset < 300; ++reset) {
            ASSERT_EQ(next.Add(address(2, reset)), 1);
            ASSERT_EQ(next.FindIndex(address(2, reset - 1)), std::nullopt);
            next.Reset();
        }
        EXPECT_EQ(next.GetWrittenCount(), 1);
        EXPECT_EQ(alongside.FindIndex(address(1, 1)), 1);
    }
}
