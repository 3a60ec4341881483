// The drop classification of chosen elements and of dropped files, and the drop commands'
// refusals, which leave the scene alone.
#include "tests/commands/CommandTestSupport.h"

#include "commands/DD_DragObject.h"
#include "commands/DD_DropCommands.h"

#include "scene/AS_CompositionOrder.h"

#include <gtest/gtest.h>

namespace dd_drop_commands_tests {

// Flag 0 asks for a copy and, in Link below, flag 2 for a link. DD_MatchFileKind answers in the
// same three flags, so {true, false, false} in the table grants a copy, {false, false, true}
// grants a link, and all false refuses the drop.
DS_PasteOptions Copy() {
    DS_PasteOptions options;
    options.selectionFlags[0] = true;
    return options;
}

DS_PasteOptions Link() {
    DS_PasteOptions options;
    options.selectionFlags[2] = true;
    return options;
}

// Both strings are runs of three-letter tags, one per column, and the target counts columns, not
// characters. With "SNDBMPVEC" and target 1 the comparison starts at "BMP", so the files "BMPVEC"
// cover the second and third columns.
TEST(DD_MatchFileKind, ClassifiesFilesByTheTargetColumn) {
    const struct {
        const char* files;
        const char* scene;
        std::int32_t target;
        DS_PasteOptions options;
        std::array<bool, 3> expected;
    } cases[] = {
        {"BMP", "VECMML", 1, Copy(), {false, false, true}},     // one file onto a media element links
        {"SND", "MML", 0, Copy(), {false, false, true}},        // whatever was asked for
        {"SND", "SND", 0, Link(), {false, false, false}},       // a link anywhere else is refused
        {"BMP", "BMP", 0, Copy(), {true, false, false}},
        {"BMPBMP", "VECMML", 1, Copy(), {false, false, false}},  // several files onto media: nothing
        {"EFL", "BMPVEC", 0, Copy(), {true, false, false}},      // outside files onto a bitmap element
        {"EFL", "BMPVEC", 1, Copy(), {false, false, false}},
        {"BMPVEC", "SNDBMPVEC", 1, Copy(), {true, false, false}},  // tags from the target on
        {"BMPVEC", "SNDBMPVEC", 1, Link(), {false, false, false}},
        {"BMP", "VEC", 3, Copy(), {false, false, false}},  // past the columns
        {"BMP", "VEC", -1, Copy(), {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.files) + " onto " + c.scene);
        // Comparing the whole array also catches a flag left over from the request, as when a copy
        // onto "MML" has to lose flag 0 and gain flag 2.
        EXPECT_EQ(DD_MatchFileKind(c.options, c.files, c.scene, c.target).selectionFlags, c.expected);
    }
}

class DropCommandTest : public CommandTest {};

TEST_F(DropCommandTest, DraggedLevelsMatchTheChosenElementsInOrder) {
    const std::int32_t peg = AddPegLevel(1, u"Peg");
    const std::int32_t vector = AddVectorLevel(1, u"Ink");
    // Both indices are looked up only after both levels exist, so neither can be stale, wherever
    // the second level was put in.
    const AS_CompositionOrder& order = Order(1);
    const AS_ViewPosition pegColumn{1, order.FindLevelIndex(peg)};
    const AS_ViewPosition vectorColumn{1, order.FindLevelIndex(vector)};
    EXPECT_TRUE(DD_MatchDropElements(Copy(), "VEC", order, {vectorColumn}).IsTargetSet());
    // A vector column takes a copied "BMP" level as well as a "VEC" one, while the peg column
    // below refuses "VEC", and a link is refused even where the copy matched.
    EXPECT_TRUE(DD_MatchDropElements(Copy(), "BMP", order, {vectorColumn}).IsTargetSet());
    EXPECT_FALSE(DD_MatchDropElements(Copy(), "VEC", order, {pegColumn}).IsTargetSet());
    EXPECT_FALSE(DD_MatchDropElements(Link(), "VEC", order, {vectorColumn}).IsTargetSet());
    // With no chosen column there is nothing to match against, and that counts as a refusal, not
    // as a match of everything.
    EXPECT_FALSE(DD_MatchDropElements(Copy(), "VEC", order, {}).IsTargetSet());
}

TEST_F(DropCommandTest, ADropWithoutContentOrFilesBuildsNothingAndChangesNothing) {
    const std::int32_t vector = AddVectorLevel(1, u"Ink");
    const AS_ViewPosition column{1, Order(1).FindLevelIndex(vector)};
    // The snapshot comes after the set-up, so the last check sees only what the drop calls do.
    const auto before = State();
    const DD_DragObject empty;
    // The internal drop is tried with a chosen column and with none: an empty drag yields no
    // command either way. The external drop gets an empty file list instead.
    EXPECT_EQ(DD_CreateInternalDropCommand(project.get(), &Scene(1), empty, Copy(), {column}, 0), nullptr);
    EXPECT_EQ(DD_CreateInternalDropCommand(project.get(), &Scene(1), empty, Copy(), {}, 0), nullptr);
    EXPECT_EQ(DD_CreateExternalDropCommand(project.get(), &Scene(1), {}, column, 0, nullptr), nullptr);
    EXPECT_EQ(State(), before);
}

}  // namespace dd_drop_commands_tests
