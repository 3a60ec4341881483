/*
 * Checks the tree of size categories that a Flash export charges its bits to. AddCategory returns
 * an index that later calls use as the parent or as the target of Report, and a report is passed
 * up through the ancestors. Category 0 exists from the start: it is the parent of top-level
 * categories but gets no share of their bits. Sort changes the indices, so ids handed out earlier
 * no longer fit a sorted reporter.
 */
#include "swf/export/FL_SizeReporter.h"

#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace FL_SizeReporterTest {

UT_String Text(const char* key) { return UT_GetLocalizedString(key, "FL_Strings"); }

std::vector<std::uint64_t> Bits(const FL_SizeReporter& reporter) {
    std::vector<std::uint64_t> bits;
    for (const auto& category : reporter) bits.push_back(category.bits);
    return bits;
}

TEST(FL_SizeReporter, BitsGoToTheCategoryAndItsAncestorsButNotToCategoryZero) {
    FL_SizeReporter reporter;
    ASSERT_EQ(reporter.GetCategories().size(), 1u);
    EXPECT_EQ(reporter.GetCategories()[0].name, Text("IDS_FL_OTHER_FIELD"));
    EXPECT_EQ(reporter.GetTotalBits(), 0u);

    const std::int32_t scene = reporter.AddCategory(u"A", 0);
    const std::int32_t frame = reporter.AddCategory(u"frame 1", scene);
    const std::int32_t shape = reporter.AddCategory(u"shape", frame);
    reporter.Report(frame, 16);
    EXPECT_EQ(Bits(reporter), (std::vector<std::uint64_t>{0, 16, 16, 0}));
    EXPECT_EQ(reporter.GetTotalBits(), 16u);

    reporter.Report(0, 8);  // category 0 only when charged directly
    reporter.Report(shape, 4);
    // The 4 bits of the shape also raise the frame and the scene from 16 to 20.
    EXPECT_EQ(Bits(reporter), (std::vector<std::uint64_t>{8, 20, 20, 4}));
    // The total adds up the reports, 16 + 8 + 4, and not the categories, whose sum of 52 counts
    // the same bits at several levels.
    EXPECT_EQ(reporter.GetTotalBits(), 28u);
    EXPECT_EQ(reporter.GetDepth(0), 1);
    // The scene has category 0 as its parent yet shares its depth of 1: the two are listed side by
    // side.
    EXPECT_EQ(reporter.GetDepth(scene), 1);
    EXPECT_EQ(reporter.GetDepth(frame), 2);
    EXPECT_EQ(reporter.GetDepth(shape), 3);
}

TEST(FL_SizeReporter, CountsPastFourGigabitsDoNotWrap) {
    FL_SizeReporter reporter;
    const std::int32_t scene = reporter.AddCategory(u"A", 0);
    // Each report fits a signed 32-bit count, but the sum of 6442450941 is above 4294967296 and
    // needs the 64-bit totals.
    for (int i = 0; i < 3; ++i) reporter.Report(scene, 0x7fffffff);  // 768 MiB of movie
    const std::uint64_t expected = 3ull * 0x7fffffffull;
    EXPECT_EQ(reporter.GetTotalBits(), expected);
    EXPECT_EQ(reporter.GetCategories()[1].bits, expected);
}

TEST(FL_SizeReporter, AnOverrideIsWhatAddCategoryReturnsUntilCleared) {
    FL_SizeReporter reporter;
    const std::int32_t sprite = reporter.AddCategory(u"sprite", 0);
    reporter.SetOverride(sprite);
    // While the override is set, the name and the parent given here are ignored.
    EXPECT_EQ(reporter.AddCategory(u"inside", 0), sprite);
    EXPECT_EQ(reporter.AddCategory(u"deeper", sprite), sprite);
    EXPECT_EQ(reporter.GetCategories().size(), 2u);  // nothing added
    reporter.ClearOverride();
    // The next free index is 2, which shows that the two overridden calls used up none.
    EXPECT_EQ(reporter.AddCategory(u"after", sprite), 2);
}

TEST(FL_SizeReporter, SortingListsEveryCategoryAfterItsParentAndRenumbersParents) {
    FL_SizeReporter reporter;
    const std::int32_t a = reporter.AddCategory(u"A", 0);
    const std::int32_t frame = reporter.AddCategory(u"frame 1 of A", a);
    // B is created between two children of A, so creation order differs from tree order and the
    // sort has something to move.
    const std::int32_t b = reporter.AddCategory(u"B", 0);
    const std::int32_t level = reporter.AddCategory(u"level x of A", a);
    const std::int32_t inner = reporter.AddCategory(u"shape of B", b);
    reporter.Report(level, 24);
    reporter.Report(inner, 8);
    (void)frame;

    FL_SizeReporter copy(reporter);
    copy.Sort();
    EXPECT_TRUE(copy.IsSorted());
    EXPECT_FALSE(reporter.IsSorted());  // the copy only
    std::vector<UT_String> names;
    std::vector<std::uint32_t> parents;
    for (const auto& category : copy) {
        names.push_back(category.name);
        parents.push_back(category.parent);
    }
    EXPECT_EQ(names, (std::vector<UT_String>{Text("IDS_FL_OTHER_FIELD"), u"A", u"frame 1 of A", u"level x of A", u"B",
                                             u"shape of B"}));
    // B moves from index 3 to 4, so the parent of its shape has to change from 3 to 4 too.
    // Category 0 names itself as parent.
    EXPECT_EQ(parents, (std::vector<std::uint32_t>{0, 0, 1, 1, 0, 4}));
    EXPECT_EQ(Bits(copy), (std::vector<std::uint64_t>{0, 24, 0, 24, 8, 8}));
    // Index 3 is now the level of A, which was index 4 before the sort.
    EXPECT_EQ(copy.GetDepth(3), 2);
    EXPECT_EQ(copy.GetDepth(5), 2);
}

TEST(FL_SizeReporter, TheHeaderIsItsLinesOrTheNoHeaderText) {
    FL_SizeReporter reporter;
    // An empty header is reported as a readable text instead of an empty string.
    EXPECT_EQ(reporter.GetHeader(), Text("IDS_FL_NO_HEADER"));
    EXPECT_FALSE(reporter.GetHeader().empty());
    reporter.AddHeaderLine(u"one");
    reporter.AddHeaderLine(u"two");
    EXPECT_EQ(reporter.GetHeader(), u"one\r\ntwo\r\n");
}

}  // namespace FL_SizeReporterTest
