#include "scene/AS_ExposureList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::int32_t> idsOf(const AS_ExposureList& list) {
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < list.size(); ++i) ids.push_back(list[i].drawingId);
    return ids;
}

std::vector<AS_ExposureRecord> recordsOf(std::vector<std::int32_t> ids) {
    std::vector<AS_ExposureRecord> records;
    for (std::int32_t id : ids) records.push_back(AS_ExposureRecord{{}, id});
    return records;
}

}  // namespace

// Every edit is checked against the same edit on a plain vector, from every place the hole can
// be left in by the edit before (front, middle, end), so moves in both directions and growth
// of the buffer are covered.
TEST(AS_ExposureList, EditsAgreeWithAPlainVectorWhereverTheHoleIs) {
    struct Edit {
        std::size_t index;
        std::size_t removed;
        std::vector<std::int32_t> inserted;
    };
    const std::vector<Edit> edits = {
        {0, 0, {7}},         {3, 2, {}},        {5, 1, {8, 8, 8}},     {9, 0, {1, 2}},
        {2, 3, {4}},         {0, 4, {}},        {1, 0, std::vector<std::int32_t>(200, 5)},
        {150, 40, {6, 6}},   {0, 0, {}},        {4, 1, {9}},
    };
    for (std::size_t warmUp : {std::size_t{0}, std::size_t{5}, std::size_t{10}}) {
        std::vector<std::int32_t> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        AS_ExposureList list(recordsOf(expected));
        list.Replace(warmUp, 0, {});  // leaves the hole at warmUp
        for (const Edit& edit : edits) {
            ASSERT_LE(edit.index + edit.removed, expected.size());
            const auto at = expected.begin() + static_cast<std::ptrdiff_t>(edit.index);
            expected.erase(at, at + static_cast<std::ptrdiff_t>(edit.removed));
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(edit.index), edit.inserted.begin(),
                            edit.inserted.end());
            list.Replace(edit.index, edit.removed, recordsOf(edit.inserted));
            ASSERT_EQ(idsOf(list), expected) << "hole first at " << warmUp;
        }
    }
}

TEST(AS_ExposureList, InsertResizeAndClearGiveEmptyRecords) {
    AS_ExposureList list(recordsOf({1, 2, 3}));
    list[1].note = u"keep";
    list.Insert(1, 2);
    EXPECT_EQ(idsOf(list), (std::vector<std::int32_t>{1, -1, -1, 2, 3}));
    EXPECT_EQ(list[3].note.Text(), u"keep");
    list.Resize(7);
    EXPECT_EQ(idsOf(list), (std::vector<std::int32_t>{1, -1, -1, 2, 3, -1, -1}));
    list.Clear(3, 2);
    EXPECT_TRUE(list[3].note.empty());
    EXPECT_EQ(list.FindFirstExposed(), 0u);
    EXPECT_EQ(list.FindLastExposed(), 0u);
    list.Resize(1);
    list.Erase(0, 1);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.FindFirstExposed().has_value());
    // Records that left the list come back empty when the hole is filled again.
    list.Insert(0, 3);
    EXPECT_EQ(idsOf(list), (std::vector<std::int32_t>{-1, -1, -1}));
    EXPECT_TRUE(list[1].note.empty());
}

TEST(AS_ExposureList, EqualityIgnoresWhereTheHoleIs) {
    AS_ExposureList a(recordsOf({1, 2, 3, 4}));
    AS_ExposureList b(recordsOf({1, 2, 3, 4}));
    b.Replace(1, 0, {});
    EXPECT_EQ(a, b);
    EXPECT_EQ(b.ToVector(), recordsOf({1, 2, 3, 4}));
    b[2].drawingId = 9;
    EXPECT_FALSE(a == b);
}
