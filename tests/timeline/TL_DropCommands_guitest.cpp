// The drop commands' questions: the rows, frames and first frame a drag of levels or of files
// from outside brings, and for a table of drags and targets whether the layers area takes them
// (on a scene, with no timeline window; the rows measure their check box, so a QApplication runs).
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_DDDragObject.h"
#include "timeline/TL_DropCommands.h"

#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/UT_CommandHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace drop_commands_tests {

std::string Id(const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); }

// A dragged level list, one vector level per entry of runs: each run (skip, count) as the drag
// stores it, the skip counted from the end of the run before.
DD_DragLevelDescriptorList Levels(const std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>>& levels) {
    DD_DragLevelDescriptorList list;
    for (const auto& runs : levels) {
        auto level = std::make_unique<DD_DragVectorLevelDescriptor>(1);
        for (const auto& [skip, count] : runs) level->AddRun(skip, count);
        list.Add(std::move(level));
    }
    return list;
}

TEST(DropCommandsTest, ADragBringsItsLevelsLongestRangeAndEarliestFrame) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> levels;
        std::int32_t rows, frames, first;
    } const cases[] = {
        {"one level of four frames from frame 3", {{{3, 4}}}, 1, 4, 3},
        {"two runs span the gap between them", {{{0, 2}, {3, 1}}}, 1, 6, 0},
        {"the longest level and the earliest one", {{{5, 2}}, {{1, 3}}}, 2, 3, 1},
        {"a level without runs brings no frames", {{}}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DD_DragLevelDescriptorList levels = Levels(c.levels);
        TL_DDDragObject drag(&levels);
        EXPECT_EQ(TL_DropCommands::GetDropRowCount(&drag), c.rows);
        EXPECT_EQ(TL_DropCommands::GetDropFrameCount(&drag), c.frames);
        EXPECT_EQ(TL_DropCommands::GetDropFirstFrame(&drag), c.first);
    }
    const std::unique_ptr<DD_DragExternalFileDescriptor> files =
        DD_DragExternalFileDescriptor::FromChosenPaths({u"/a.png", u"/b.png"});
    TL_DDDragObject outside(nullptr);
    outside.SetPassingDescriptor(files.get());
    EXPECT_EQ(TL_DropCommands::GetDropRowCount(&outside), 2);
    EXPECT_EQ(TL_DropCommands::GetDropFrameCount(&outside), 2);
    EXPECT_EQ(TL_DropCommands::GetDropFirstFrame(&outside), 0);
    TL_DDDragObject empty(nullptr);
    EXPECT_EQ(TL_DropCommands::GetDropRowCount(&empty), 0);
}

// P (peg) holding A and B; D beside it at the top level.
class DropCommandsOnRowsTest : public LayerListTest {
protected:
    DropCommandsOnRowsTest() {
        AS_PegLevelObj& peg = Peg(u"P", 0, 10);
        AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
        AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
        AS_VectorGraphicLevelObj& d = Drawing(u"D", 0, "D");
        Place(Id(peg) + ":1 " + Id(a) + ":2 " + Id(b) + ":2 " + Id(d) + ":1");
        AttachAndBuild();
    }
};

TEST_F(DropCommandsOnRowsTest, TheLayersAreaTakesLevelsOntoRowsAndBetweenTopLevelRowsButNoSoundsOntoRows) {
    ASSERT_EQ(ShownNames(), "P A B D");
    EXPECT_EQ(TL_DropCommands::RowKindTags(list), "PEGVECVECVEC");
    DD_DragLevelDescriptorList sound;
    sound.Add(std::make_unique<DD_DragSoundLevelDescriptor>(1));
    DD_DragLevelDescriptorList vector;
    vector.Add(std::make_unique<DD_DragVectorLevelDescriptor>(1));
    TL_DDDragObject soundDrag(&sound);
    TL_DDDragObject vectorDrag(&vector);
    struct Case {
        const char* what;
        TL_DDDragObject* drag;
        std::int32_t target;
        bool onto, after;
        bool taken;
    } const cases[] = {
        {"a level onto the peg", &vectorDrag, 0, true, false, true},
        {"a level before a top-level row", &vectorDrag, 0, false, false, true},
        {"a level after the last top-level row", &vectorDrag, 3, false, true, true},
        {"a level between the peg's children", &vectorDrag, 2, false, false, false},
        {"a sound onto the peg", &soundDrag, 0, true, false, false},
        {"a sound between top-level rows", &soundDrag, 3, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DS_PasteOptions result;
        EXPECT_EQ(TL_DropCommands::CanDrop(list, c.drag, result, c.target, PL_KeyModifiers(), c.onto, c.after),
                  c.taken);
    }
    EXPECT_TRUE(project.GetCommandHistory()->IsUndoEmpty());
}

}  // namespace drop_commands_tests
