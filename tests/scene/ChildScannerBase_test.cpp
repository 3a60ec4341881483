/*
 * Checks which entries of a composition order each kind of child scanner visits, and in what
 * order. Walk drives a scanner through ScanNext until it reports that it is done; the fixture
 * supplies a small tree stored as a flat list with depths.
 */
#include "tests/scene/SceneTestLevels.h"

#include "scene/AllChildScanner.h"
#include "scene/ImmediateChildScanner.h"
#include "scene/NoPegRecursionChildScanner.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <class Scanner>
std::vector<std::int32_t> Walk(const AS_CompositionOrder& order, std::int32_t start) {
    Scanner scanner(order, start);
    std::vector<std::int32_t> indexes;
    // IsDone is tested after each ScanNext, so the value returned by the call that ends the walk
    // is not recorded.
    for (std::int32_t i = order.ScanNext(scanner); !scanner.IsDone(); i = order.ScanNext(scanner)) indexes.push_back(i);
    return indexes;
}

}  // namespace

// Entries: 0 peg P, 1 A, 2 peg Q, 3 G (under Q), 4 parameter group R, 5 H (under R), 6 B,
// 7 X at the top level.
class ChildScannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::pair<std::int32_t, std::int32_t>> levels = {
            {1, AS_DopeSheetLevelObj::kPeg},         {2, AS_DopeSheetLevelObj::kVectorDrawing},
            {3, AS_DopeSheetLevelObj::kPeg},         {4, AS_DopeSheetLevelObj::kVectorDrawing},
            {5, AS_DopeSheetLevelObj::kParamGroup},  {6, AS_DopeSheetLevelObj::kSound},
            {7, AS_DopeSheetLevelObj::kVectorDrawing}, {8, AS_DopeSheetLevelObj::kCamera}};
        for (const auto& [id, kind] : levels) m_scene.AddLevel(std::make_unique<TestLevel>(id, kind));
        // Each pair is a level id and its depth, so an entry's index is its id minus one. The
        // pairs carry no kinds; those come from the levels added to the scene above.
        LoadOrder(m_order, Entries("1:1 2:2 3:2 4:3 5:2 6:3 7:2 8:1"));
    }

    CDopeSheetObj m_scene;
    // Declared after the scene it points to, so it is destroyed first.
    AS_CompositionOrder m_order{&m_scene};
};

TEST_F(ChildScannerTest, TheScannersChooseWhatToWalk) {
    EXPECT_EQ(Walk<AllChildScanner>(m_order, 0), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Walk<ImmediateChildScanner>(m_order, 0), (std::vector<std::int32_t>{1, 2, 4, 6}));
    // Neither the peg at 2 nor the parameter group at 4 is entered, so their children 3 and 5 are
    // left out.
    EXPECT_EQ(Walk<NoPegRecursionChildScanner>(m_order, 0), (std::vector<std::int32_t>{1, 2, 4, 6}));
    EXPECT_EQ(Walk<NoPegRecursionChildScanner>(m_order, 2), (std::vector<std::int32_t>{3}));  // from a peg: its children
    // A start of -1 stands for the top of the order, so the depth 1 entries are its children; -2
    // is merely out of range.
    EXPECT_EQ(Walk<ImmediateChildScanner>(m_order, -1), (std::vector<std::int32_t>{0, 7}));
    EXPECT_EQ(Walk<AllChildScanner>(m_order, -1).size(), 8u);
    EXPECT_TRUE(Walk<AllChildScanner>(m_order, 3).empty());  // a leaf
    EXPECT_TRUE(Walk<AllChildScanner>(m_order, 7).empty());  // the last entry
    EXPECT_TRUE(Walk<AllChildScanner>(m_order, 8).empty());  // out of range: ends at once
    EXPECT_TRUE(Walk<AllChildScanner>(m_order, -2).empty());
}

TEST_F(ChildScannerTest, ADrawingWithChildrenIsDescendedByTheNoPegScanner) {
    CDopeSheetObj scene;
    for (const std::int32_t id : {1, 2, 3}) scene.AddLevel(std::make_unique<TestLevel>(id, AS_DopeSheetLevelObj::kVectorDrawing));
    AS_CompositionOrder order(&scene);
    LoadOrder(order, Entries("1:1 2:2 3:3"));
    // Having children does not stop the descent; the kind of the parent does.
    EXPECT_EQ(Walk<NoPegRecursionChildScanner>(order, -1), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(ChildScannerTest, StoppingEndsTheWalk) {
    AllChildScanner scanner(m_order, -1);
    EXPECT_EQ(m_order.ScanNext(scanner), 0);
    scanner.Stop();
    EXPECT_TRUE(scanner.IsDone());
    // A stopped scanner yields -1 although seven entries remain.
    EXPECT_EQ(m_order.ScanNext(scanner), -1);
    EXPECT_EQ(scanner.GetCurrent(), -1);
}
