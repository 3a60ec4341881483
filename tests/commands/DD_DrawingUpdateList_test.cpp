/*
 * Checks how a list of drawing update entries decides that two entries are the same and how its
 * lookups answer. An entry is inserted or overwritten by its keys, while the two match modes
 * choose whether names or keys and ids count in the later queries. The modes stay in force until
 * they are set again, so the order of the SetMatchModes calls matters within a test.
 */
#include "commands/DD_DrawingUpdateList.h"

#include <gtest/gtest.h>

namespace drawing_update_list_test {

// The same text serves as full name and drawing name; the ids are left for the caller to fill in.
DD_DrawingUpdateEntry Entry(std::int32_t level, std::int32_t drawing, const UT_String& fullName, bool selected) {
    DD_DrawingUpdateEntry entry;
    entry.levelKey = level;
    entry.drawingKey = drawing;
    entry.fullName = fullName;
    entry.drawingName = fullName;
    entry.selected = selected ? 1 : 0;
    return entry;
}

// With the drawing key -1 the name keeps entries apart. With a real key such as 7 the name does
// not count, so "second" replaces "first" and the list grows from 2 to 3, not to 4.
TEST(DD_DrawingUpdateList, EntriesByNameStayApartAndEqualKeysOverwrite) {
    DD_DrawingUpdateList list;
    list.InsertOrAssign(Entry(4, -1, u"walk-1", true));
    list.InsertOrAssign(Entry(4, -1, u"walk-2", false));
    EXPECT_EQ(list.GetCount(), 2U);

    list.InsertOrAssign(Entry(4, 7, u"first", false));
    DD_DrawingUpdateEntry second = Entry(4, 7, u"second", true);
    second.fourth = 9;
    second.libraryId = UT_UniqueId::New();
    list.InsertOrAssign(second);
    EXPECT_EQ(list.GetCount(), 3U);
    EXPECT_TRUE(list.IsSelected(4, 7, u"second"));
    std::uint8_t fourth = 0;
    EXPECT_TRUE(list.GetFourthByte(4, second.libraryId, fourth));
    EXPECT_EQ(fourth, 9);
}

TEST(DD_DrawingUpdateList, NoMatchModeSelectsNothing) {
    DD_DrawingUpdateList list;
    DD_DrawingUpdateEntry entry = Entry(2, 3, u"A", true);
    entry.libraryId = UT_UniqueId::New();
    entry.sourceId = UT_UniqueId::New();
    list.InsertOrAssign(entry);
    // Both lookups succeed under the default modes, so the refusals below come from the mode
    // change alone.
    ASSERT_TRUE(list.IsSelected(2, 3, u"A"));
    ASSERT_TRUE(list.IsSelectedByIds(2, entry.libraryId, entry.sourceId));
    list.SetMatchModes(false, false);
    EXPECT_FALSE(list.IsSelected(2, 3, u"A"));
    EXPECT_FALSE(list.IsSelectedByIds(2, entry.libraryId, entry.sourceId));
}

TEST(DD_DrawingUpdateList, LookupsFollowTheMatchModes) {
    DD_DrawingUpdateList list;
    DD_DrawingUpdateEntry entry = Entry(2, 3, u"Head", true);
    entry.libraryId = UT_UniqueId::New();
    entry.sourceId = UT_UniqueId::New();
    list.InsertOrAssign(entry);

    list.SetMatchModes(true, false);
    // The drawing key 99 matches no entry; in this mode the name alone finds it within level 2.
    EXPECT_TRUE(list.IsSelected(2, 99, u"hEAD"));  // the name ignores case
    EXPECT_FALSE(list.IsSelected(2, 3, u"Body"));
    EXPECT_TRUE(list.IsSelectedByIds(5, UT_UniqueId::New(), UT_UniqueId::New()));  // the first entry answers

    list.SetMatchModes(false, true);
    // Now the key decides, and the wrong name does no harm.
    EXPECT_TRUE(list.IsSelected(2, 3, u"Body"));
    // The library id fits but the source id does not, and both are needed.
    EXPECT_FALSE(list.IsSelectedByIds(2, entry.libraryId, UT_UniqueId::New()));

    EXPECT_TRUE(list.Contains(2, entry.libraryId));
    list.RemoveAll(2, entry.libraryId);
    EXPECT_FALSE(list.Contains(2, entry.libraryId));
    EXPECT_EQ(list.GetCount(), 0U);
}

}  // namespace drawing_update_list_test
