/*
 * Tests commands that keep an object's stored state and load it back, using a small command that
 * swaps a point between two states. Constructing the command takes the snapshot, and Execute loads
 * it after capturing the current state in a new command.
 */
#include "tests/persistence/PersistenceTestTypes.h"

#include "persistence/DB_Exception.h"
#include "persistence/UT_StreamCommand.h"

#include <gtest/gtest.h>

namespace {

// Restores a point to the state it had when the command was made.
class TestPointCommand : public UT_StreamCommand {
public:
    explicit TestPointCommand(TestPoint& point) : UT_StreamCommand(-1, nullptr), m_point(point) { StoreObject(point); }
    std::unique_ptr<UT_Command> Execute() override {
        // The inverse must be made before loading, which overwrites the state it has to capture.
        auto inverse = std::make_unique<TestPointCommand>(m_point);
        if (!LoadObjectInto(m_point)) return nullptr;
        return inverse;
    }

private:
    // Held by reference, so the point must outlive the command and its inverses.
    TestPoint& m_point;
};

class UT_StreamCommandTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
};

TEST_F(UT_StreamCommandTest, TheSnapshotReadsBackAnyNumberOfTimes) {
    TestPoint point;
    point.x = 5;
    point.y = 6;
    TestPointCommand command(point);
    // The 8 bytes are x and y, four each.
    EXPECT_EQ(command.GetSize(), 2u + 8u + UT_StreamCommand::kOverheadSize);
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<CPersistentObjBase> copy = command.LoadObject();
        auto* typed = dynamic_cast<TestPoint*>(copy.get());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->y, 6);
        TestPoint into;
        EXPECT_TRUE(command.LoadObjectInto(into));
        EXPECT_EQ(into.x, 5);
    }
    // Loading leaves the stream rewound, which is what lets each pass of the loop start afresh.
    EXPECT_EQ(command.GetStream().GetReadPosition(), 0);
}

TEST_F(UT_StreamCommandTest, ExecutingRestoresTheSnapshotAndReturnsTheStateItReplaced) {
    TestPoint point;
    point.x = 1;
    TestPointCommand undo(point);
    point.x = 2;
    // The undo holds x = 1; executing it snapshots x = 2 for the redo, then puts 1 back.
    std::unique_ptr<UT_Command> redo = undo.Execute();
    EXPECT_EQ(point.x, 1);
    ASSERT_NE(redo, nullptr);
    (void)redo->Execute();
    EXPECT_EQ(point.x, 2);
}

TEST_F(UT_StreamCommandTest, AnEmptySnapshotCostsTheOverheadAndFailsToLoad) {
    class Empty : public UT_StreamCommand {
    public:
        Empty() : UT_StreamCommand(-1, nullptr) {}
        std::unique_ptr<UT_Command> Execute() override { return nullptr; }
    } command;
    EXPECT_EQ(command.GetSize(), UT_StreamCommand::kOverheadSize);
    TestPoint point;
    // With nothing stored, loading into an existing object reports false, while LoadObject throws.
    EXPECT_FALSE(command.LoadObjectInto(point));
    EXPECT_THROW((void)command.LoadObject(), DB_Exception);
    DB_MemFile wrongClass;
    TestPointCommand other(point);
    EXPECT_FALSE(other.LoadObjectInto(wrongClass));
    // A refused load rewinds too.
    EXPECT_EQ(other.GetStream().GetReadPosition(), 0);
}

}  // namespace
