/*
 * Checks the rules that several level and scene commands share when they run through the undo
 * history. A command finds its scene by number when it acts, makes that scene current, and fails
 * without touching the model if the scene or level cannot be found. UpdateRecorder captures the
 * notifications, and byte snapshots from State or OrderBytes show whether the model changed. Undo
 * and redo work from the inverse a command returns, so the tests also cover scenes that are
 * removed or replaced between the two.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_AddLevelCommand.h"
#include "commands/DC_ReSwitchLevelCommand.h"
#include "commands/DC_RemoveLevelCommand.h"
#include "commands/DC_RenameLevelCommand.h"
#include "commands/DC_SetSceneVisibleCommand.h"
#include "commands/DC_SwitchLevelCommand.h"

#include "scene/AS_CellIterator.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

namespace {

using Codes = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST_F(CommandTest, UndoOfACommandMadeInAnotherSceneMakesThatSceneCurrentFirst) {
    const std::int32_t id = AddVectorLevel(2, u"Walk");
    project->SelectScene(2);
    DC_RenameLevelCommand rename(project.get(), true, id, u"Run", 2);
    ASSERT_TRUE(History().Execute(rename, u"rename"));
    project->SelectScene(1);

    // Created after the rename and the scene change, so it holds the records of the undo alone.
    UpdateRecorder recorder(*project->GetNotifProxy());
    ASSERT_TRUE(History().Undo());
    // The two scene records come before the rename's own, so a listener already has scene 2 as
    // current when it hears of the level.
    EXPECT_EQ(recorder.Codes(), (Codes{{9, 6}, {9, 5}, {1, 11}}));
    for (const SeenUpdate& update : recorder.seen) EXPECT_EQ(update.sceneNumber, 2);
    EXPECT_EQ(project->GetCurrentScene(), &Scene(2));
    EXPECT_EQ(Scene(2).GetLevel(id)->GetName(), u"Walk");
}

TEST_F(CommandTest, UndoInTheCommandsOwnSceneSendsNoSceneBroadcast) {
    const std::int32_t id = AddVectorLevel(1, u"Walk");
    DC_RenameLevelCommand rename(project.get(), true, id, u"Run", 1);
    ASSERT_TRUE(History().Execute(rename, u"rename"));

    UpdateRecorder recorder(*project->GetNotifProxy());
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Redo());
    // One record for the undo and one for the redo. The records with code 9 are absent because
    // scene 1 was current throughout.
    EXPECT_EQ(recorder.Codes(), (Codes{{1, 11}, {1, 11}}));
}

// Each command of the table is built with the notify flag false; it and the inverses it
// returns change the model without a word.
TEST_F(CommandTest, ACommandWithoutNotifyFlagAndAllItsInversesAreSilent) {
    const std::int32_t a = AddVectorLevel(1, u"A");
    const std::int32_t b = AddVectorLevel(1, u"B");
    // Shared by two of the commands below. It stays usable because the scene object is not
    // replaced in this test.
    const AS_CellIterator cells(&Scene(1), &Order(1));
    std::vector<std::unique_ptr<UT_Command>> commands;
    commands.push_back(std::make_unique<DC_RemoveLevelCommand>(project.get(), false, 1, std::vector<std::int32_t>{a, b}));
    commands.push_back(std::make_unique<DC_SwitchLevelCommand>(project.get(), false, cells, std::vector<std::int32_t>{a}, 0, 1,
                                                               nullptr, 1));
    commands.push_back(std::make_unique<DC_SetSceneVisibleCommand>(project.get(), false, cells, 0, false, 1));
    commands.push_back(std::make_unique<DC_RenameLevelCommand>(project.get(), false, b, u"C", 1));
    // Each round ends with an undo, so the next command starts from the same levels a and b.
    for (std::unique_ptr<UT_Command>& command : commands) {
        const std::vector<std::uint8_t> before = State();
        UpdateRecorder recorder(*project->GetNotifProxy());
        ASSERT_TRUE(History().Execute(*command, u"step"));
        // Proves the command did something; otherwise the missing records would mean nothing.
        EXPECT_NE(State(), before);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
        // The second undo runs the inverse made by the redo, so inverses of inverses are checked
        // for silence too.
        ASSERT_TRUE(History().Redo());
        ASSERT_TRUE(History().Undo());
        EXPECT_TRUE(recorder.seen.empty()) << recorder.seen.size() << " records";
    }
}

// The iterator given to the command holds pointers to the scene and its order. After the scene
// object has been exchanged, undo must reach the new object through the scene number instead of
// following those pointers.
TEST_F(CommandTest, ARecordedIteratorCommandActsOnTheReplacementOfItsScene) {
    const std::int32_t a = AddVectorLevel(2, u"A");
    (void)AddVectorLevel(2, u"B");
    project->SelectScene(2);
    const std::vector<std::uint8_t> orderBefore = OrderBytes(Order(2));
    {
        const AS_CellIterator cells(&Scene(2), &Order(2));  // points at the scene object of now
        DC_SwitchLevelCommand move(project.get(), true, cells, {a}, Order(2).FindLevelIndex(a), Order(2).GetCount() - 1,
                                   nullptr, 2);
        ASSERT_TRUE(History().Execute(move, u"move"));
    }
    const std::vector<std::uint8_t> orderMoved = OrderBytes(Order(2));
    ASSERT_NE(orderMoved, orderBefore);

    // Scene 2 comes back as a new object (as after undoing its removal from a stored copy).
    DB_MemFile file;
    {
        DB_Archive out(&file, true);
        out.SetContext(project->GetPaletteList(), 2);
        ASSERT_TRUE(out.WriteObject(Scene(2)));
    }
    file.Rewind();
    DB_Archive in(&file, true);
    // Reading gets the same palette list and number as writing did.
    in.SetContext(project->GetPaletteList(), 2);
    // The copy is made while the old scene still exists, so the two have different addresses and
    // the pointer checks below cannot match the old object by chance.
    std::unique_ptr<CDopeSheetObj> copy = in.ReadNewObjectOf<CDopeSheetObj>();
    // Kept because copy gives up its pointer when it is moved into the project.
    CDopeSheetObj* replacement = copy.get();
    // With scene 1 current, the undo also has to switch to the replacement.
    project->SelectScene(1);
    ASSERT_TRUE(project->RemoveScene(2, false));
    project->AddScene(std::move(copy));
    ASSERT_EQ(project->GetScene(2), replacement);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(project->GetCurrentScene(), replacement);
    EXPECT_EQ(OrderBytes(Order(2)), orderBefore);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(OrderBytes(Order(2)), orderMoved);
}

// Covers both ways a scene can be absent: removed after its commands were recorded, or never there
// under the given number.
TEST_F(CommandTest, ACommandWhoseSceneIsGoneFailsAndChangesNothing) {
    const std::int32_t id = AddVectorLevel(2, u"Walk");
    DC_RenameLevelCommand rename(project.get(), true, id, u"Run", 2);
    ASSERT_TRUE(History().Execute(rename, u"rename"));
    const AS_CellIterator cells(&Scene(2), &Order(2));
    DC_SwitchLevelCommand move(project.get(), true, cells, {id}, 0, 1, nullptr, 2);
    ASSERT_TRUE(History().Execute(move, u"move"));
    ASSERT_TRUE(project->RemoveScene(2, false));
    const std::vector<std::uint8_t> before = State();

    EXPECT_FALSE(History().Undo());  // the switch: its iterator's scene is gone
    EXPECT_FALSE(History().Undo());  // the rename
    EXPECT_EQ(State(), before);
    EXPECT_EQ(project->GetCurrentScene(), &Scene(1));

    DC_RemoveLevelCommand remove(project.get(), true, 7, {id});
    EXPECT_FALSE(History().Execute(remove, u"remove"));
    DC_AddLevelCommand add(project.get(), true, 7, {id});
    // With no scene 7 there is nothing to take a snapshot from when the command is constructed,
    // and executing it then returns null.
    EXPECT_FALSE(add.HasSnapshot());
    EXPECT_EQ(add.Execute(), nullptr);
}

TEST_F(CommandTest, ACommandWhoseLevelIsGoneFailsAndChangesNothing) {
    const std::int32_t id = AddVectorLevel(1, u"Walk");
    const std::vector<std::uint8_t> before = State();
    UpdateRecorder recorder(*project->GetNotifProxy());
    struct Case {
        const char* what;
        std::unique_ptr<UT_Command> command;
    };
    std::vector<Case> cases;
    cases.push_back({"rename", std::make_unique<DC_RenameLevelCommand>(project.get(), true, 99999, u"X", 1)});
    // One good id beside a bad one: the command must refuse as a whole, not remove the first level
    // and then fail.
    cases.push_back({"remove", std::make_unique<DC_RemoveLevelCommand>(project.get(), true, 1,
                                                                       std::vector<std::int32_t>{id, 99999})});
    // The level exists, but a repeated id makes the request invalid as well.
    cases.push_back({"remove twice", std::make_unique<DC_RemoveLevelCommand>(project.get(), true, 1,
                                                                             std::vector<std::int32_t>{id, id})});
    cases.push_back({"visible", std::make_unique<DC_SetSceneVisibleCommand>(project.get(), true, 500, false, 1)});
    for (Case& c : cases) {
        EXPECT_EQ(c.command->Execute(), nullptr) << c.what;
        EXPECT_EQ(State(), before) << c.what;
    }
    // The commands were built with the notify flag true, so the silence comes from their failure.
    EXPECT_TRUE(recorder.seen.empty());

    // A level removed behind the history's back: renaming it later fails.
    DC_RenameLevelCommand rename(project.get(), true, id, u"Run", 1);
    ASSERT_TRUE(History().Execute(rename, u"rename"));
    // Removed directly in the scene, so the history still holds the rename's inverse for a level
    // that is no longer there.
    Scene(1).RemoveLevel(id, false);
    EXPECT_FALSE(History().Undo());
}

// Binding swaps the scene and order pointers and keeps the position: frame 4 survives the move
// from scene 1 to scene 2. For a number without a scene it returns false and leaves the scene
// pointer null, not the former scene.
TEST_F(CommandTest, BindingPointsAnIteratorAtTheSceneOfTheNumberOrAtNothing) {
    AS_CellIterator cells(&Scene(1), &Order(1));
    cells.SetCurrentCell(4, 3, 0);
    // Used only for its scene number; it is not executed, so level 1 does not have to exist.
    const DC_RenameLevelCommand inScene2(project.get(), true, 1, u"X", 2);
    EXPECT_TRUE(inScene2.BindCellIterator(cells));
    EXPECT_EQ(cells.GetScene(), &Scene(2));
    EXPECT_EQ(cells.GetCompositionOrder(), &Order(2));
    EXPECT_EQ(cells.GetCurrentFrame(), 4);
    const DC_RenameLevelCommand inNoScene(project.get(), true, 1, u"X", 42);
    EXPECT_FALSE(inNoScene.BindCellIterator(cells));
    EXPECT_EQ(cells.GetScene(), nullptr);
}

}  // namespace
