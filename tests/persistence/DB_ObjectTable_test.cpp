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
