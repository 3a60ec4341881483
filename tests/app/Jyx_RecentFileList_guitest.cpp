/*
 * Checks the recent-file list against files on disk, the stored preferences and a QMenu. The
 * newest file has index 0, and the preferences hold one string for each index, so the tests can
 * plant entries before Load and read them after Save. The list fills its menu when the menu
 * announces that it is about to show, and this is also when entries in a bad form are dropped.
 */
#include "app/Jyx_RecentFileList.h"
#include "tests/app/AppTestSupport.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The list and the direct reads and writes of the preferences have to use the same group, or the
// tests would look where the list does not store.
constexpr char16_t kGroup[] = u"Recent Files List";

class RecentFileListTest : public ::testing::Test {
protected:
    // A project file of that name that exists.
    UT_String Project(const std::string& name) const { return AppTestWorld::Text(m_world.WriteFile(name)); }
    UT_String Missing(const std::string& name) const { return AppTestWorld::Text(m_world.Path() / "files" / name); }
    std::vector<UT_String> Entries() const {
        std::vector<UT_String> entries;
        for (int i = 0; i < m_list.GetCount(); ++i) entries.push_back(m_list.GetAt(i));
        return entries;
    }
    // Fills the list to its maximum: p9 ... p0, p0 the newest.
    std::vector<UT_String> Fill() {
        // Grows at the front just as the list does, so the result can be compared with Entries as
        // it stands: p4 is at index 4.
        std::vector<UT_String> added;
        for (int i = 9; i >= 0; --i) {
            added.insert(added.begin(), Project("p" + std::to_string(i) + ".zvp"));
            m_list.AddFile(added.front());
        }
        return added;
    }
    // The menu's texts as it shows them, "-" for a separator.
    static std::vector<QString> Shown(QMenu& menu) {
        // The signal is emitted by hand because the menu is never opened; without it the actions
        // would be those of the last filling.
        emit menu.aboutToShow();
        std::vector<QString> texts;
        for (QAction* action : menu.actions()) texts.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // Declared before the list, so it is built first and destroyed last.
    AppTestWorld m_world;
    // The index replaces %d, so the newest entry is stored as File0; the limit of 10 is the number
    // of files Fill adds.
    Jyx_RecentFileList m_list{kGroup, u"File%d", 10, nullptr};
};

TEST_F(RecentFileListTest, LoadSkipsMissingFilesAndSaveClosesTheGap) {
    ASSERT_TRUE(PR_Preferences::WriteString(kGroup, u"File0", Missing("gone.zvp")));
    const UT_String kept = Project("kept.zvp");
    ASSERT_TRUE(PR_Preferences::WriteString(kGroup, u"File1", kept));
    m_list.Load();
    EXPECT_EQ(Entries(), std::vector<UT_String>{kept});
    m_list.Save();
    // The kept file moves from File1 to File0, and the old File1 has to be removed, or the next
    // Load would find the file twice.
    EXPECT_EQ(PR_Preferences::ReadString(kGroup, u"File0", u"-"), kept);
    EXPECT_EQ(PR_Preferences::ReadString(kGroup, u"File1", u"-"), u"-");
}

TEST_F(RecentFileListTest, AddingMovesToTheTopAndKeepsAtMostTheMaximum) {
    std::vector<UT_String> expected = Fill();
    ASSERT_EQ(Entries(), expected);

    m_list.AddFile(expected[4]);  // present at index 4: to the top, the others in order
    // The first five, p0 p1 p2 p3 p4, become p4 p0 p1 p2 p3; indices 5 to 9 stay.
    std::rotate(expected.begin(), expected.begin() + 4, expected.begin() + 5);
    EXPECT_EQ(Entries(), expected);

    const UT_String eleventh = Project("p10.zvp");
    m_list.AddFile(eleventh);  // the former index 9 drops out
    expected.pop_back();
    expected.insert(expected.begin(), eleventh);
    EXPECT_EQ(Entries(), expected);

    // The full list makes room even though the file turns out to be missing, so ten entries become
    // nine.
    m_list.AddFile(Missing("nowhere.zvp"));  // a missing file: the last goes, nothing comes
    expected.pop_back();
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(m_list.IndexOf(Missing("nowhere.zvp")), -1);
}

TEST_F(RecentFileListTest, PathsDifferingInLetterCaseAreTwoEntries) {
    const UT_String lower = Project("walk.zvp");
    const UT_String upper = Project("Walk.zvp");
    m_list.AddFile(lower);
    m_list.AddFile(upper);
    EXPECT_EQ(Entries(), (std::vector<UT_String>{upper, lower}));
    EXPECT_EQ(m_list.IndexOf(lower), 1);
    // With two entries the valid indices are 0 and 1: removing at 5 or -1 does nothing, and
    // reading at 2 gives an empty string.
    m_list.RemoveAt(5);
    m_list.RemoveAt(-1);
    EXPECT_EQ(m_list.GetCount(), 2);
    EXPECT_EQ(m_list.GetAt(2), u"");
    m_list.RemoveAt(0);
    EXPECT_EQ(Entries(), std::vector<UT_String>{lower});
}

TEST_F(RecentFileListTest, TheMenuShowsNamesWithoutExtensionAndTheClearingItemLast) {
    const UT_String clearText = UT_GetLocalizedString("IDS_RECENT_CLEARMENU");
    ASSERT_FALSE(clearText.empty());
    QMenu menu;
    m_list.SetMenu(&menu);
    EXPECT_EQ(Shown(menu), std::vector<QString>{UT_QStringFromWString(clearText)});
    // With no files there is nothing to clear, so the item stands alone, disabled and without a
    // separator.
    EXPECT_FALSE(menu.actions().front()->isEnabled());

    m_list.AddFile(Project("walk.cycle.zvp"));
    m_list.AddFile(Project("r&d.zvp"));
    // Only the last extension is cut off. The ampersand is doubled because a single one would mark
    // a shortcut letter in a Qt menu.
    EXPECT_EQ(Shown(menu), (std::vector<QString>{QStringLiteral("r&&d"), QStringLiteral("walk.cycle"), QStringLiteral("-"),
                                                 UT_QStringFromWString(clearText)}));
    EXPECT_TRUE(menu.actions().back()->isEnabled());

    std::vector<int> selected;
    QObject::connect(&m_list, &Jyx_RecentFileList::FileSelected, [&selected](int index) { selected.push_back(index); });
    // The files come first in the menu, so an action's position is its list index: 1 is the older
    // file.
    menu.actions().at(1)->trigger();
    EXPECT_EQ(selected, std::vector<int>{1});

    menu.actions().back()->trigger();  // the clearing item
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_EQ(Shown(menu).size(), 1U);
}

TEST_F(RecentFileListTest, AnEntryNotInNormalFormIsDroppedWhenTheMenuIsFilledAndNotSaved) {
    const UT_String good = Project("good.zvp");
    m_list.AddFile(good);
    m_list.AddFile(AppTestWorld::Text(m_world.Path() / "files") + u"/");  // readable, with a trailing "/"
    m_list.AddFile(u"good.zvp");  // relative: never readable as a path
    // The relative name was refused when added, while the folder path got in at index 0 and moved
    // the good file to 1.
    ASSERT_EQ(m_list.GetCount(), 2);
    m_list.Save();
    EXPECT_EQ(PR_Preferences::ReadString(kGroup, u"File0", u"-"), u"-");  // a gap at its index
    EXPECT_EQ(PR_Preferences::ReadString(kGroup, u"File1", u"-"), good);

    QMenu menu;
    m_list.SetMenu(&menu);
    EXPECT_EQ(Shown(menu).size(), 3U);  // one file, separator, clearing item
    // Filling the menu removes the bad entry from the list itself, not just from what is shown.
    EXPECT_EQ(Entries(), std::vector<UT_String>{good});
}

TEST_F(RecentFileListTest, ADestroyedMenuIsForgottenAndAReplacedOneNoLongerDrivesTheList) {
    auto first = std::make_unique<QMenu>();
    m_list.SetMenu(first.get());
    QMenu second;
    m_list.SetMenu(&second);
    m_list.AddFile(Project("a.zvp"));
    // The list has a file by now, so a first menu that was still connected would be filled here.
    emit first->aboutToShow();
    EXPECT_TRUE(first->actions().isEmpty());
    // Destroying the replaced menu must not make the list forget the current one.
    first.reset();
    EXPECT_EQ(m_list.GetMenu(), &second);
    {
        QMenu third;
        m_list.SetMenu(&third);
    }
    // The third menu died at the end of its block while still set; the list has to report null
    // rather than keep a dangling pointer.
    EXPECT_EQ(m_list.GetMenu(), nullptr);
}

}  // namespace
