// The shared cells banks of one paste: mapped names, the drawings a paste replaced handed on
// for their removal command, and banks found by name.
#include "scene/DD_SharedCellsBank.h"
#include "scene/DD_SharedCellsBankList.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace dd_shared_cells_bank_test {

std::unique_ptr<DD_DragDataStore> StoreOf(std::uint8_t value) {
    // Only the first byte varies, so StoreOf(9) is built from the bytes 9, 2, 3.
    const std::array<std::uint8_t, 3> bytes{value, 2, 3};
    return std::make_unique<DD_DragDataStore>(bytes);
}

TEST(DD_SharedCellsBank, AnUnknownNameMapsToNothingAndARenamedEntryIsNoLongerRemoved) {
    // The arguments are the level id, the name and the content id. The 70 comes back as the
    // content id of the removal below.
    DD_SharedCellsBank bank(7, u"Content", 70);
    EXPECT_EQ(bank.GetMappedName(u"never set"), UT_String());
    EXPECT_EQ(bank.GetDrawingId(u"never set"), -1);

    bank.SetDrawing(u"1", u"1-1", 12, StoreOf(1));
    bank.SetDrawing(u"2", u"2", 13, StoreOf(2));
    EXPECT_EQ(bank.GetMappedName(u"1"), u"1-1");
    ASSERT_NE(bank.GetReplacedData(u"1"), nullptr);
    // Renaming clears the id 13 and the data of entry "2". That entry then no longer counts as a
    // replaced drawing, so one removal is left from two entries.
    bank.SetDrawingName(u"2", u"2-1");
    EXPECT_EQ(bank.GetMappedName(u"2"), u"2-1");
    EXPECT_EQ(bank.GetDrawingId(u"2"), -1);
    EXPECT_EQ(bank.GetReplacedData(u"2"), nullptr);

    std::vector<DD_ReplacedDrawing> removals;
    // The bank does not know its scene; the number 4 given here is copied into each removal. The
    // data moves to the list, so the bank can hand it over only once.
    bank.MoveReplacedDrawings(4, removals);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].sceneNumber, 4);
    EXPECT_EQ(removals[0].contentId, 70);
    EXPECT_EQ(removals[0].drawingId, 12);
    ASSERT_NE(removals[0].data, nullptr);
    EXPECT_EQ(bank.GetReplacedData(u"1"), nullptr);  // the list took the data
}

TEST(DD_SharedCellsBankList, CollectsReplacedDrawingsInNameOrderAndNothingForDrawingsWithoutIds) {
    DD_SharedCellsBankList banks;
    DD_SharedCellsBank* second = banks.FindOrAdd(u"B", 2, 20);
    DD_SharedCellsBank* first = banks.FindOrAdd(u"A", 1, 10);
    // An entry made by name alone has no drawing id, so there is nothing to remove and the
    // collection below stays empty.
    second->SetDrawingName(u"x", u"x");
    first->SetDrawingName(u"y", u"y");
    std::vector<DD_ReplacedDrawing> removals;
    banks.CollectUnusedDrawings(3, removals);
    EXPECT_TRUE(removals.empty());

    // Entries go in against the order of names, "B" before "A" and "z" before "a". The collection
    // sorts by bank name and then by drawing name, which gives 11, 12, 21. Entries without data
    // are collected too, with null data.
    second->SetDrawing(u"b", u"b", 21, nullptr);
    first->SetDrawing(u"z", u"z", 12, StoreOf(9));
    first->SetDrawing(u"a", u"a", 11, nullptr);
    banks.CollectUnusedDrawings(3, removals);
    ASSERT_EQ(removals.size(), 3u);
    EXPECT_EQ((std::array<std::int32_t, 3>{removals[0].drawingId, removals[1].drawingId, removals[2].drawingId}),
              (std::array<std::int32_t, 3>{11, 12, 21}));
    EXPECT_EQ(removals[2].contentId, 20);
    EXPECT_EQ(removals[0].data, nullptr);
    EXPECT_NE(removals[1].data, nullptr);
}

TEST(DD_SharedCellsBankList, ASecondBankUnderANameIsFoundAndBothAreKeptUntilTheListGoes) {
    DD_SharedCellsBankList banks;
    // A bank made from a name alone has the level id -1, which tells it apart from the second one
    // below.
    DD_SharedCellsBank* first = banks.Add(std::make_unique<DD_SharedCellsBank>(u"Shared"));
    DD_SharedCellsBank* second = banks.Add(std::make_unique<DD_SharedCellsBank>(5, u"Shared", 50));
    EXPECT_EQ(banks.Find(u"Shared"), second);
    // The existing bank is returned as it is, and the ids 6 and 60 are not used. With two banks of
    // one name, the one added last is found.
    EXPECT_EQ(banks.FindOrAdd(u"Shared", 6, 60), second);
    EXPECT_EQ(first->GetLevelId(), -1);  // still alive, owned by the list
    EXPECT_EQ(banks.Find(u"Other"), nullptr);
}

}  // namespace dd_shared_cells_bank_test
