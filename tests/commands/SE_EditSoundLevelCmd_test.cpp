/*
 * Checks that Edit gets its change from one installed handler, and that the next Execute runs the
 * command the handler gave and passes on its undo.
 */
#include "commands/SE_EditSoundLevelCmd.h"

#include <gtest/gtest.h>

namespace se_edit_sound_level_cmd_tests {

// An undo step that counts its runs.
class CountingUndo : public UT_Command {
public:
    explicit CountingUndo(int& runs) : m_runs(runs) {}
    // The undo shares the counter, so runs covers the whole chain.
    std::unique_ptr<UT_Command> Execute() override {
        ++m_runs;
        return std::make_unique<CountingUndo>(m_runs);
    }

private:
    int& m_runs;
};

TEST(SE_EditSoundLevelCmd, WithoutAnEditorNothingChanges) {
    SE_EditSoundLevelCmd command(nullptr, AS_CellIterator(), 1);
    EXPECT_FALSE(command.Edit(0));
    EXPECT_EQ(command.Execute(), nullptr);
}

TEST(SE_EditSoundLevelCmd, TheEditorsChangeIsHandedOverOnce) {
    int runs = 0;
    std::uint32_t colour = 0;
    std::int32_t scene = 0;
    // The handler is shared by all commands and this one captures locals by reference, so it is
    // put back before an ASSERT can leave the test.
    const SE_EditSoundLevelCmd::EditHandler previous = SE_EditSoundLevelCmd::SetEditHandler(
        [&](CAnimationSetObj*, const AS_CellIterator&, std::int32_t sceneNumber, std::uint32_t barColour,
            UT_Progress*) -> std::unique_ptr<UT_Command> {
            colour = barColour;
            scene = sceneNumber;
            return std::make_unique<CountingUndo>(runs);
        });
    SE_EditSoundLevelCmd command(nullptr, AS_CellIterator(), 4);
    EXPECT_TRUE(command.Edit(0x00FF00));
    (void)SE_EditSoundLevelCmd::SetEditHandler(previous);
    EXPECT_EQ(colour, 0x00FF00U);
    EXPECT_EQ(scene, 4);
    std::unique_ptr<UT_Command> undo = command.Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(command.Execute(), nullptr);
    // Still one run after two Execute calls: the first used up the handler's command, the second
    // had none.
    EXPECT_EQ(runs, 1) << "the edit is made when the command runs";
    (void)undo->Execute();
    EXPECT_EQ(runs, 2);
}

}  // namespace se_edit_sound_level_cmd_tests
