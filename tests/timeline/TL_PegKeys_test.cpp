// Per-frame key states of animation functions and motion paths, as timeline rows mark them.
#include "timeline/TL_PegKeys.h"

#include "functions/CSpline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::int32_t> Walk(TL_KeyWalker& walker, int frames) {
    std::vector<std::int32_t> states;
    for (int i = 0; i < frames; ++i) states.push_back(walker.Step());
    return states;
}

}  // namespace

TEST(TL_KeyWalker, KeysAtFiveAndTen) {
    struct Case {
        const char* name;
        bool holdAfterFive;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {"interpolated", false, {0, 0, 0, 0, 0, 2, 1, 1, 1, 1, 2, 0, 0, 0}},
        {"constant after 5", true, {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSpline function;
        function.AddKey(false, c.holdAfterFive, 5, 1.0, false);
        function.AddKey(false, false, 10, 2.0, false);
        TL_KeyWalker walker;
        walker.Init(function, 0);
        EXPECT_EQ(Walk(walker, 14), c.expected);
    }
}

TEST(TL_KeyWalker, StartsInsideAndPastTheKeys) {
    TL_KeyWalker walker;
    walker.Init({{5, false}, {10, false}}, 7);
    EXPECT_EQ(Walk(walker, 5), (std::vector<std::int32_t>{1, 1, 1, 2, 0}));
    walker.Init({{5, false}, {10, false}}, 5);
    EXPECT_EQ(Walk(walker, 2), (std::vector<std::int32_t>{2, 1}));
    // Started after the last key: nothing left to mark, never "between keys".
    walker.Init({{5, false}, {10, false}}, 12);
    EXPECT_EQ(Walk(walker, 3), (std::vector<std::int32_t>{0, 0, 0}));
    walker.Init({{5, false}, {10, false}}, 10);
    EXPECT_EQ(Walk(walker, 2), (std::vector<std::int32_t>{2, 0}));
    // A start before 0, as an offset descendant gives.
    walker.Init({{0, false}, {2, false}}, -2);
    EXPECT_EQ(Walk(walker, 6), (std::vector<std::int32_t>{0, 0, 2, 1, 2, 0}));
}

TEST(TL_KeyWalker, NoKeysNoMarks) {
    CSpline function;
    TL_KeyWalker walker;
    walker.Init(function, 0);
    EXPECT_EQ(Walk(walker, 5), std::vector<std::int32_t>(5, 0));
    TL_KeyWalker empty;
    empty.Init(std::vector<TL_KeyWalker::Key>{}, 3);
    EXPECT_EQ(Walk(empty, 3), std::vector<std::int32_t>(3, 0));
}

// ---- The descendant collector over a scene's hierarchy.

#include "tests/scene/SceneTestLevels.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include <memory>

namespace pegkeys_tests {

class DescendantKeysTest : public ::testing::Test {
protected:
    DescendantKeysTest() { scene.Init(1, u"Scene", nullptr); }

    AS_PegLevelObj& Peg(std::int32_t id, std::int32_t start, std::vector<int> rotationKeys) {
        std::unique_ptr<AS_PegLevelObj> level = CreatePegLevel(u"P", id, 0);
        AS_PegLevelObj& peg = *level;
        peg.SetStartFrame(start);
        auto rotation = std::make_unique<CSpline>();
        for (const int key : rotationKeys) rotation->AddKey(false, false, key, 1.0, false);
        (void)peg.SetRotation(std::move(rotation));
        EXPECT_TRUE(scene.AddLevel(std::move(level)));
        return peg;
    }

    std::vector<std::int32_t> Collect(const AS_DopeSheetLevelObj& row, int frames) {
        TL_DescendantKeyCollector collector;
        collector.Build(*scene.GetCompositionOrder(), row);
        std::vector<std::int32_t> states;
        for (int i = 0; i < frames; ++i) states.push_back(collector.Step());
        return states;
    }

    CDopeSheetObj scene;
};


TEST_F(DescendantKeysTest, KeysOfDescendantsAtEveryDepthAreOffsetByTheirStarts) {
    AS_PegLevelObj& top = Peg(1, 0, {0});  // its own keys are not its descendants'
    Peg(2, 3, {2});                         // child starting at 3: its frame 2 is the row's 5
    Peg(3, 0, {1});                         // grandchild
    Peg(4, 0, {7});                         // a sibling of the top peg: not below it
    LoadOrder(*scene.GetCompositionOrder(), Entries("1:1 2:2 3:3 4:1"));
    EXPECT_EQ(Collect(top, 9), (std::vector<std::int32_t>{0, 2, 0, 0, 0, 2, 0, 0, 0}));
    // A row whose descendants have no keys: 0 everywhere.
    AS_PegLevelObj& lone = *dynamic_cast<AS_PegLevelObj*>(scene.GetCompositionOrder()->GetLevelAt(3));
    EXPECT_EQ(Collect(lone, 9), std::vector<std::int32_t>(9, 0));
}

}  // namespace pegkeys_tests
