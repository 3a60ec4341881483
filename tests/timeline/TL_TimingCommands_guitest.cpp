// The timing commands' questions: the loop counts of peg and effect cycles and the lengths they
// give, and for a table of selected rows whether the loop count may be changed (on a scene, with
// no timeline window; the rows measure their check box, so a QApplication runs).
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_TimingCommands.h"

#include <gtest/gtest.h>

#include <string>

namespace timing_commands_tests {

std::string Id(const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); }

TEST(TimingCommandsTest, PegLoopsShareTheirEndKeysAndCyclesThatCannotRepeatHaveNoLoops) {
    struct Case {
        const char* what;
        bool peg;
        std::int32_t cycle;
        std::int32_t length;
        std::int32_t loops;
    } const cases[] = {
        {"peg: 13 frames of a 5-frame cycle", true, 5, 13, 3},
        {"peg: one loop is the cycle", true, 5, 5, 1},
        {"peg: one key more than three loops", true, 5, 14, 3},
        {"peg: a one-frame cycle", true, 1, 13, 0},
        {"effect: whole cycles only", false, 4, 13, 3},
        {"effect: no frames", false, 0, 13, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TL_TimingCommands::LoopsOfLength(c.peg, c.cycle, c.length), c.loops);
    }
    struct Back {
        bool peg;
        std::int32_t cycle;
        std::int32_t loops;
        std::int32_t length;
    } const backs[] = {{true, 5, 4, 17}, {true, 5, 1, 5}, {false, 4, 3, 12}, {false, 4, 1, 4}};
    for (const Back& b : backs) EXPECT_EQ(TL_TimingCommands::LengthOfLoops(b.peg, b.cycle, b.loops), b.length);
}

// P (a 5-frame peg), S (a one-frame peg), A (a drawing) and E (an effect) at the top level.
class TimingCommandsOnRowsTest : public LayerListTest {
protected:
    TimingCommandsOnRowsTest() {
        AS_PegLevelObj& p = Peg(u"P", 0, 5);
        AS_PegLevelObj& still = Peg(u"S", 0, 1);
        AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AAA");
        AS_EffectLevel& e = Effect(u"E");
        Place(Id(p) + ":1 " + Id(still) + ":1 " + Id(a) + ":1 " + Id(e) + ":1");
        AttachAndBuild();
    }
};

TEST_F(TimingCommandsOnRowsTest, OnlyARowWhoseCycleCanRepeatTakesALoopCount) {
    ASSERT_EQ(ShownNames(), "P S A Clipping: E");
    struct Case {
        const char* what;
        std::initializer_list<std::int32_t> selected;
        bool loops;
    } const cases[] = {
        {"a peg of five frames", {0}, true},
        {"a peg of one frame", {1}, false},
        {"a drawing has no loops", {2}, false},
        {"the first selected row decides", {1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectShownRows(c.selected);
        EXPECT_EQ(TL_TimingCommands::CanChangeLoops(list), c.loops);
    }
}

}  // namespace timing_commands_tests
