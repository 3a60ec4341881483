#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The thing the test commands change: a value, and the order in which changes ran.
struct Model {
    int value = 0;
    std::vector<int> log;
    bool failNextExecution = false;
};

// Sets the value; its inverse sets the previous one back.
class SetValue : public UT_Command {
public:
    SetValue(Model& model, int value, std::uint32_t size = kDefaultSize) : m_model(model), m_value(value), m_size(size) {}
    std::unique_ptr<UT_Command> Execute() override {
        if (m_model.failNextExecution) {
            m_model.failNextExecution = false;
            return nullptr;
        }
        auto inverse = std::make_unique<SetValue>(m_model, m_model.value, m_size);
        m_model.value = m_value;
        m_model.log.push_back(m_value);
        return inverse;
    }
    std::uint32_t GetSize() const override { return m_size; }

private:
    Model& m_model;
    int m_value;
    std::uint32_t m_size;
};

class UT_CommandHistoryTest : public ::testing::Test {
protected:
    bool Run(int value, std::uint32_t size = UT_Command::kDefaultSize) {
        SetValue command(model, value, size);
        return history.Execute(command, u"Set " + UT_String(1, static_cast<char16_t>(u'0' + value % 10)));
    }

    Model model;
    UT_CommandHistory history;
};

TEST_F(UT_CommandHistoryTest, ANewHistoryIsEmptyAndNotModified) {
    EXPECT_FALSE(history.IsModified(false));
    EXPECT_FALSE(history.IsModified(true));
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_TRUE(history.GetUndoLabel().empty());
    EXPECT_TRUE(history.GetRedoLabel().empty());
    EXPECT_FALSE(history.Undo());
    EXPECT_FALSE(history.Redo());
}

TEST_F(UT_CommandHistoryTest, UndoAndRedoMoveEntriesBetweenTheLists) {
    ASSERT_TRUE(Run(1));
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(history.GetUndoLabel(), u"Set 2");
    EXPECT_TRUE(history.Undo());
    EXPECT_EQ(model.value, 1);
    EXPECT_EQ(history.GetUndoLabel(), u"Set 1");
    EXPECT_EQ(history.GetRedoLabel(), u"Set 2");
    EXPECT_TRUE(history.Redo());
    EXPECT_EQ(model.value, 2);
    EXPECT_TRUE(history.Undo());
    ASSERT_TRUE(Run(3));  // a new command clears the redo list
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_EQ(history.GetUndoCount(), 2u);
}

TEST_F(UT_CommandHistoryTest, TheMarksMakeIsModifiedFollowUndoAndRedo) {
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(Run(i));
    history.SetSavedMark();
    EXPECT_TRUE(history.IsModified(false)) << "the library mark is still 0";
    EXPECT_TRUE(history.IsModified(true));
    history.SetLibraryMark();
    EXPECT_FALSE(history.IsModified(false));
    history.Undo();
    EXPECT_TRUE(history.IsModified(false));
    EXPECT_TRUE(history.IsModified(true));
    history.Redo();
    EXPECT_FALSE(history.IsModified(false));

    // Undo twice and branch off: neither marked state can come back.
    history.Undo();
    history.Undo();
    ASSERT_TRUE(Run(7));
    EXPECT_EQ(history.GetSavedMark(), -1);
    EXPECT_EQ(history.GetLibraryMark(), -1);
    EXPECT_TRUE(history.IsModified(false));
    history.Undo();
    EXPECT_TRUE(history.IsModified(false));
    EXPECT_TRUE(history.IsModified(true));
}

TEST_F(UT_CommandHistoryTest, AFailingCommandEmptiesBothListsAndBothMarks) {
    ASSERT_TRUE(Run(1));
    ASSERT_TRUE(Run(2));
    history.Undo();
    history.SetSavedMark();
    history.SetLibraryMark();
    model.failNextExecution = true;
    EXPECT_FALSE(Run(5));
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_EQ(history.GetSavedMark(), -1);
    EXPECT_EQ(history.GetLibraryMark(), -1);
    EXPECT_TRUE(history.IsModified(false));
    EXPECT_EQ(history.GetByteTotal(), 0u);
}

TEST_F(UT_CommandHistoryTest, ACommandFailingDuringUndoEmptiesTheRedoListAndReportsFalse) {
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(Run(i));
    ASSERT_TRUE(history.Undo());
    model.failNextExecution = true;
    EXPECT_FALSE(history.Undo());
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetByteTotal(), UT_Command::kDefaultSize);

    ASSERT_TRUE(history.Undo());
    model.failNextExecution = true;
    EXPECT_FALSE(history.Redo());
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_TRUE(history.IsRedoEmpty());
}

TEST_F(UT_CommandHistoryTest, AGroupRecordsOneStepUndoneNewestFirstAndRedoneOldestFirst) {
    history.BeginGroup();
    ASSERT_TRUE(Run(1));
    ASSERT_TRUE(Run(2));
    ASSERT_TRUE(Run(3));
    EXPECT_TRUE(history.IsUndoEmpty()) << "nothing is recorded until the group ends";
    history.EndGroup(u"Three");
    EXPECT_FALSE(history.IsGroupOpen());
    ASSERT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoLabel(), u"Three");

    model.log.clear();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(model.log, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(model.value, 0);
    model.log.clear();
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(model.log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(model.value, 3);
}

TEST_F(UT_CommandHistoryTest, EmptyDiscardedAndReopenedGroupsRecordNothing) {
    history.BeginGroup();
    history.EndGroup(u"Nothing");
    EXPECT_TRUE(history.IsUndoEmpty());

    history.BeginGroup();
    ASSERT_TRUE(Run(1));
    history.DiscardGroup();
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_EQ(model.value, 1) << "a discarded group's changes stay applied";

    history.BeginGroup();
    ASSERT_TRUE(Run(2));
    history.BeginGroup();  // groups do not nest: the first group's undo commands are dropped
    ASSERT_TRUE(Run(3));
    history.EndGroup(u"Second");
    ASSERT_EQ(history.GetUndoCount(), 1u);
    history.Undo();
    EXPECT_EQ(model.value, 2);

    history.BeginGroup();
    history.Record(nullptr, u"ignored");
    history.EndGroup(u"Still nothing");
    EXPECT_EQ(history.GetUndoCount(), 0u);
}

TEST_F(UT_CommandHistoryTest, RecordKeepsAnUndoCommandForAChangeAlreadyMade) {
    model.value = 4;
    history.Record(std::make_unique<SetValue>(model, 0), u"Typed");
    history.RecordEntry({std::make_shared<SetValue>(model, 2), u"Pasted"});
    EXPECT_EQ(history.GetUndoLabel(), u"Pasted");
    history.Undo();
    EXPECT_EQ(model.value, 2);
    history.Undo();
    EXPECT_EQ(model.value, 0);
}

TEST_F(UT_CommandHistoryTest, TheEntryLimitIsTestedBeforeAnAddition) {
    for (int i = 0; i < 1001; ++i) ASSERT_TRUE(Run(i));
    EXPECT_EQ(history.GetUndoCount(), 1001u);
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(history.GetUndoCount(), 802u);
    EXPECT_EQ(history.GetSavedMark(), -200);  // lowered by the 200 dropped: never a length again
    EXPECT_TRUE(history.IsModified(false));
}

TEST_F(UT_CommandHistoryTest, TheByteLimitDropsTheOldestUntilTheirSizesPassAFifth) {
    constexpr std::uint32_t kMillion = 1000000;
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(Run(i, kMillion));
    EXPECT_EQ(history.GetUndoCount(), 20u);
    EXPECT_EQ(history.GetByteTotal(), 20u * kMillion);
    ASSERT_TRUE(Run(20, kMillion));
    EXPECT_EQ(history.GetUndoCount(), 16u);
    // The oldest survivor is the sixth command; undoing everything gets back to its start.
    while (history.Undo()) {}
    EXPECT_EQ(model.value, 4);
}

TEST_F(UT_CommandHistoryTest, ClearAndTrimMoveTheMarks) {
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(Run(i));
    history.SetSavedMark();
    history.SetLibraryMark();
    history.Trim(3);
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetSavedMark(), 1);
    EXPECT_FALSE(history.IsModified(false));
    history.Clear();
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_EQ(history.GetSavedMark(), -1);
    history.SetSavedMark();
    history.SetLibraryMark();
    EXPECT_FALSE(history.IsModified(false));
}

TEST(UT_ComplexCommand, ExecutesLastFirstAndSumsItsSizes) {
    Model model;
    UT_ComplexCommand complex;
    EXPECT_TRUE(complex.IsEmpty());
    EXPECT_EQ(complex.GetSize(), 0u);
    complex.Add(std::make_unique<SetValue>(model, 1, 10));
    complex.Add(nullptr);
    complex.Add(std::make_unique<SetValue>(model, 2, 20));
    EXPECT_EQ(complex.GetCount(), 2u);
    EXPECT_EQ(complex.GetSize(), 30u);
    std::unique_ptr<UT_Command> inverse = complex.Execute();
    EXPECT_EQ(model.log, (std::vector<int>{2, 1}));

    model.failNextExecution = true;  // one member fails: the inverse holds the other
    std::unique_ptr<UT_Command> again = inverse->Execute();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSize(), 20u);
}

}  // namespace
