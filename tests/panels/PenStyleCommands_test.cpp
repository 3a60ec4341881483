/*
 * Runs the pen commands on a small pen list and on the manager's current pen, and checks that
 * Execute returns the command that reverses it, or null when nothing was done. Executing that
 * inverse gives the next one, so undo and redo form a chain. PenStyleCommand can write both a list
 * entry and the current pen, while EditPenListCommand adds or removes entries and tells an editor.
 * The current pen and the observers live in singletons, so the fixture sets the pen anew and the
 * log unregisters itself.
 */
#include "panels/penstyle/CPenStyleEditorIntr.h"
#include "panels/penstyle/EditPenListCommand.h"
#include "panels/penstyle/PenStyleCommand.h"

#include "drawing/GR_PenStyleManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace penstylecommands_tests {

// Counts the pen notifications by code while it lives.
class PenNotificationLog : public GR_PenStyleObserverInterface {
public:
    PenNotificationLog() { GR_PenStyleObservable::Instance().AddObserver(this); }
    ~PenNotificationLog() override { GR_PenStyleObservable::Instance().RemoveObserver(this); }
    // A copy would never have been registered, since only the default constructor adds the
    // observer.
    PenNotificationLog(const PenNotificationLog&) = delete;
    PenNotificationLog& operator=(const PenNotificationLog&) = delete;
    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override { records.push_back(data); }
    std::vector<OB_PenStyleUpdateData> records;
};

// Keeps the name by value, so an entry can be checked after the pen has left the list.
class EditorLog : public CPenStyleEditorIntr {
public:
    void OnPenAdded(const CPenStyle& pen, int index) override { added.emplace_back(pen.GetName(), index); }
    void OnPenRemoved(int index) override { removed.push_back(index); }
    std::vector<std::pair<UT_String, int>> added;
    std::vector<int> removed;
};

// Takes minimum, maximum and smoothing in the same order as InsertNew. Pressure is on unless a
// test turns it off.
CPenStyle Pen(std::int32_t minimum, std::int32_t maximum, std::int32_t smoothing, const UT_String& name,
              bool pressure = true) {
    CPenStyle pen;
    pen.SetSizes(minimum, maximum);
    pen.SetSmoothing(smoothing);
    pen.SetName(name);
    pen.SetPressureApplies(pressure);
    return pen;
}

class PenCommands : public ::testing::Test {
protected:
    PenCommands() {
        // Comes before the current pen is written below. That pen is a copy equal to entry 1, so a
        // test can see whether a command changed the entry, the current pen or both.
        GR_PenStyleManager::Instance().Initialize();
        (void)list.InsertNew(2, 10, 1, u"Fine", -1);
        (void)list.InsertNew(4, 30, 3, u"Broad", -1);
        *GR_PenStyleManager::GetCurrentPenStyle() = Pen(4, 30, 3, u"Broad");
    }
    CPenStyleList list;
};


TEST_F(PenCommands, AnEditWithoutPressureWritesTheMaximumAsTheListMinimumAndUndoRestoresIt) {
    // Created after the fixture's setup, so it records just what the commands send.
    PenNotificationLog log;
    PenStyleCommand edit(Pen(2, 50, 6, u"Broad", false), &list, PenStyleCommand::kEdit, 1, 0, 1);
    auto undo = edit.Execute();
    ASSERT_NE(undo, nullptr);
    // The typed minimum 2 is dropped: without pressure the width does not vary, and 50 is written
    // to both ends.
    EXPECT_EQ(list.GetAt(1)->GetMinimumSize(), 50);
    EXPECT_EQ(list.GetAt(1)->GetMaximumSize(), 50);
    EXPECT_EQ(list.GetAt(1)->GetSmoothing(), 6);
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetMaximumSize(), 50);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].code, 0);
    EXPECT_EQ(log.records[0].editPhase, 1);

    auto redo = undo->Execute();
    EXPECT_EQ(list.GetAt(1)->GetMinimumSize(), 4);
    EXPECT_EQ(list.GetAt(1)->GetMaximumSize(), 30);
    EXPECT_EQ(list.GetAt(1)->GetSmoothing(), 3);
    ASSERT_NE(redo, nullptr);
    (void)redo->Execute();
    EXPECT_EQ(list.GetAt(1)->GetMaximumSize(), 50);
}

TEST_F(PenCommands, UndoingAnEditOfTheCurrentPenAloneLeavesTheListAlone) {
    // Index -1 names no list entry, so only the current pen is edited.
    PenStyleCommand edit(Pen(7, 70, 8, u"Other"), &list, PenStyleCommand::kEdit, -1, 0, 0);
    auto undo = edit.Execute();
    ASSERT_NE(undo, nullptr);
    // A reference to the manager's pen, so the later checks see the undo only if it writes into
    // this same object.
    const CPenStyle& current = *GR_PenStyleManager::GetCurrentPenStyle();
    EXPECT_EQ(current.GetMaximumSize(), 70);
    EXPECT_EQ(current.GetName(), u"Other");
    EXPECT_EQ(list.GetAt(1)->GetMaximumSize(), 30);
    (void)undo->Execute();
    EXPECT_EQ(current.GetMinimumSize(), 4);
    EXPECT_EQ(current.GetMaximumSize(), 30);
    EXPECT_EQ(current.GetSmoothing(), 3);
    EXPECT_EQ(current.GetName(), u"Broad");
    EXPECT_EQ(list.GetAt(0)->GetMaximumSize(), 10);
    EXPECT_EQ(list.GetAt(1)->GetMaximumSize(), 30);
}

TEST_F(PenCommands, ARenameChangesTheEntryAndTheCurrentPenInOneStepWithOneNotification) {
    PenNotificationLog log;
    PenStyleCommand rename(Pen(4, 30, 3, u"Thick"), &list, PenStyleCommand::kRename, 1, 0, 0);
    auto undo = rename.Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(list.GetAt(1)->GetName(), u"Thick");
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetName(), u"Thick");
    // Two pens changed, the entry and the current one, but observers hear of it once.
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].code, 5);
    (void)undo->Execute();
    EXPECT_EQ(list.GetAt(1)->GetName(), u"Broad");
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetName(), u"Broad");

    // An unknown mode or an index outside the list does nothing.
    EXPECT_EQ(PenStyleCommand(Pen(1, 2, 3, u"x"), &list, 7, 0, 0, 0).Execute(), nullptr);
    // The list has entries 0 and 1, so index 5 is outside it and Execute returns null.
    EXPECT_EQ(PenStyleCommand(Pen(1, 2, 3, u"x"), &list, PenStyleCommand::kRename, 5, 0, 0).Execute(), nullptr);
    EXPECT_EQ(list.GetAt(0)->GetName(), u"Fine");
}

TEST_F(PenCommands, InsertingAtMinusOneAppendsAndItsInverseRemovesThatPen) {
    EditorLog editor;
    // The same values as the first pen: the inverse still removes the appended one.
    EditPenListCommand insert(Pen(2, 10, 1, u"Fine"), &list, &editor, EditPenListCommand::kInsert, -1, 0);
    auto remove = insert.Execute();
    ASSERT_NE(remove, nullptr);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(2)->GetName(), u"Fine");
    ASSERT_EQ(editor.added.size(), 1u);
    // The editor is told the resolved position 2, not the -1 that was passed in.
    EXPECT_EQ(editor.added[0].second, 2);

    auto reinsert = remove->Execute();
    ASSERT_NE(reinsert, nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetName(), u"Fine");
    EXPECT_EQ(list.GetAt(1)->GetName(), u"Broad");
    // Entries 0 and 2 hold equal values at this point; a search by value would have found 0 first,
    // so the inverse must go by position.
    EXPECT_EQ(editor.removed, std::vector<int>{2});
    (void)reinsert->Execute();
    EXPECT_EQ(list.GetCount(), 3);

    // Removing a pen the list does not hold fails.
    EXPECT_EQ(EditPenListCommand(Pen(1, 99, 0, u"None"), &list, &editor, EditPenListCommand::kRemove, -1, 0).Execute(),
              nullptr);
}

}  // namespace penstylecommands_tests
