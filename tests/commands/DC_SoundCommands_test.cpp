/*
 * Runs the sound commands on one sound level: importing, removing and shifting clips, and showing,
 * recomputing and editing their lip-sync track. Executing a command changes the level and returns
 * its inverse, or null when nothing could be done; executing that inverse gives the redo, and many
 * tests walk this chain by hand. The fixture replaces the global stop-players handler and the
 * recogniser with counting versions, so a test can tell how often each ran. Clips are compared as
 * start and stop frames in list order, since shifted clips may overlap and their order then
 * matters.
 */
#include "tests/commands/CommandTestSupport.h"
#include "tests/commands/DopeSheetView.h"
#include "tests/scene/SoundTestSupport.h"

#include "commands/DC_ImportSoundCommand.h"
#include "commands/DC_LipSyncCommands.h"
#include "commands/DC_ShiftSoundCommand.h"
#include "sound/MMX_SoundPlayers.h"

#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundClip.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CLipSyncProgressCallBack.h"
#include "scene/LipsyncComputeClip.h"

#include <gtest/gtest.h>

namespace {

using CountingProgress = CSilentLipSyncProgress;

// Holds one voice and one sound level for the tests. It also borrows two global hooks for its
// lifetime, and the previous ones are kept in members until the destructor hands them back.
class SoundCommandTest : public CommandTest {
protected:
    SoundCommandTest() {
        voice = project->GetSoundBank()->AddFromMemory(u"voice.wav", MakeWave(2.0));
        levelId = Scene(1).NewLevelId();
        (void)Scene(1).AddLevel(AS_SoundLevel::CreateWithNewContent(u"Sound", levelId));
        // The handler captures this fixture, so it must not stay installed once the fixture is
        // destroyed.
        previousStop = MMX_SetStopAllSoundPlayersHandler([this] { ++stops; });
        // A recogniser that gives each frame the code (frame % 8) + 1 and counts its runs.
        previousRecognizer = LipsyncSetRecognizer([this](AS_SoundClip& clip, double, CLipSyncProgressCallBack&) {
            ++recognitions;
            // The stop frame is exclusive: a clip from 0 to 5 gets codes on frames 0 to 4.
            for (std::int32_t f = clip.GetStartFrame(); f < clip.GetStopFrame(); ++f)
                clip.SetLipSyncPhoneme(f, static_cast<std::uint8_t>(f % 8 + 1), false);
            return true;
        });
    }
    // Puts both earlier hooks back; otherwise later tests would call lambdas that point at a
    // destroyed fixture.
    ~SoundCommandTest() override {
        (void)MMX_SetStopAllSoundPlayersHandler(std::move(previousStop));
        (void)LipsyncSetRecognizer(std::move(previousRecognizer));
    }

    [[nodiscard]] AS_SoundLevel& Level() const { return *dynamic_cast<AS_SoundLevel*>(Scene(1).GetLevel(levelId)); }
    [[nodiscard]] AS_CellIterator Cell(std::int32_t frame) const {
        AS_CellIterator cell(&Scene(1), &Order(1));
        cell.SetCurrentCell(frame, kView, Order(1).GetViewPosition(kView, levelId).index);
        return cell;
    }
    // Returns void because ASSERT_GT needs it. The clip plays one second of the voice from
    // startTime, and a different startTime lets a test tell two clips apart by more than their
    // frames.
    void AddClip(std::int32_t start, std::int32_t stop, float startTime = 0.0f) const {
        MMX_SoundBufferSettings params;
        params.startTime = startTime;
        params.stopTime = startTime + 1.0f;
        params.startFrame = start;
        params.stopFrame = stop;
        params.volume = 0.5f;
        ASSERT_GT(Level().AddClip(voice, params), 0);
    }
    // Lists the clips in the order the level keeps them and does not sort them, so a clip put back
    // at the wrong place is noticed.
    [[nodiscard]] std::vector<std::pair<std::int32_t, std::int32_t>> Frames() const {
        std::vector<std::pair<std::int32_t, std::int32_t>> frames;
        for (const AS_SoundClip& clip : Level().GetClips()) frames.emplace_back(clip.GetStartFrame(), clip.GetStopFrame());
        return frames;
    }

    MMX_SoundData* voice = nullptr;
    std::int32_t levelId = -1;
    int stops = 0;
    int recognitions = 0;
    MMX_StopAllSoundPlayersHandler previousStop;
    LipsyncRecognizer previousRecognizer;
    CountingProgress progress;
};

using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST_F(SoundCommandTest, RemovingAClipFromItsMiddleAndUndoingBringsItBackWithItsFramesAndSettings) {
    AddClip(4, 16, 0.25f);
    // The code is set along with the name because a name on a frame without a code is not returned
    // by the level.
    Level().SetMouthShapeAt(6, 3);
    Level().SetMouthNameAt(6, u"ah");
    Level().SetLipSyncShownAt(6, &progress);
    const MMX_SoundBufferSettings before = Level().GetClips().front().GetParams();
    const std::vector<std::uint8_t> state = State();
    UpdateRecorder recorder(*project->GetNotifProxy());

    // Frame 9 is inside the clip and not its start, so the command must find the clip that covers
    // the frame, and the inverse must bring it back at 4.
    DC_RemoveSoundCommand remove(project.get(), true, Cell(9), 9, 1);
    EXPECT_EQ(remove.GetSize(), 4u);
    std::unique_ptr<UT_Command> undo = remove.Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(Level().GetClips().empty());
    EXPECT_EQ(undo->GetSize(), 188u);

    std::unique_ptr<UT_Command> redo = undo->Execute();
    ASSERT_NE(redo, nullptr);
    ASSERT_EQ(Level().GetClips().size(), 1u);
    const MMX_SoundBufferSettings after = Level().GetClips().front().GetParams();
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.volume, 0.5f);
    EXPECT_EQ(State(), state);  // with its lip-sync track
    EXPECT_EQ(Level().GetMouthNameAt(6), u"ah");
    EXPECT_TRUE(Level().IsLipSyncShownAt(6));
    // The inverse of the inverse removes the clip again, which completes remove, undo and redo.
    EXPECT_NE(redo->Execute(), nullptr);
    EXPECT_TRUE(Level().GetClips().empty());
    // One update for each of the three executions, all with the same kind and code.
    EXPECT_EQ(recorder.Codes(), (Pairs{{3, 24}, {3, 24}, {3, 24}}));
}

TEST_F(SoundCommandTest, RemovingWhereNoClipPlaysAndImportingOnATakenFrameFailAndRecordNothing) {
    AddClip(4, 16);
    // The clip stops at 16, so nothing plays at frame 20.
    EXPECT_EQ(DC_RemoveSoundCommand(project.get(), true, Cell(20), 20, 1).Execute(), nullptr);
    EXPECT_EQ(DC_ImportSoundCommand(project.get(), true, Cell(10), 10, voice, nullptr, 1).Execute(), nullptr);
    DC_ImportSoundCommand taken(project.get(), true, Cell(10), 10, voice, nullptr, 1);
    // The same failing import goes through the history this time, which must refuse it and leave
    // the undo list empty.
    EXPECT_FALSE(History().Execute(taken, u"Import"));
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(Frames(), (Pairs{{4, 16}}));
    // A free frame takes a clip, cut where the next one begins.
    std::unique_ptr<UT_Command> undo = DC_ImportSoundCommand(project.get(), true, Cell(0), 0, voice, nullptr, 1).Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Frames(), (Pairs{{0, 4}, {4, 16}}));
    EXPECT_NE(undo->Execute(), nullptr);
    EXPECT_EQ(Frames(), (Pairs{{4, 16}}));
}

TEST_F(SoundCommandTest, ShiftMovesTheClipsStartingInTheRangeAndUndoMovesBackExactlyThoseClips) {
    AddClip(2, 9);
    AddClip(12, 30);
    AddClip(31, 40);
    // The range 10 to 20 is matched against clip starts. The clip at 12 moves by -3 to 9 and ends
    // at 27; those starting at 2 and 31 are outside and stay.
    DC_ShiftSoundCommand shift(project.get(), true, Cell(12), -3, 10, 20, 1);
    EXPECT_EQ(shift.GetSize(), 4u);
    std::unique_ptr<UT_Command> undo = shift.Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Frames(), (Pairs{{2, 9}, {9, 27}, {31, 40}}));
    EXPECT_EQ(stops, 1);
    // The inverse is another shift with the sign turned and the range moved along: -3 becomes 3,
    // and 10 to 20 becomes 7 to 17.
    const auto* inverse = dynamic_cast<DC_ShiftSoundCommand*>(undo.get());
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(inverse->GetShift(), 3);
    EXPECT_EQ(inverse->GetFirstFrame(), 7);
    EXPECT_EQ(inverse->GetLastFrame(), 17);

    // A clip that starts in the inverse's range without having moved stays where it is.
    Level().RemoveClipAt(2);
    // This clip starts at 8, inside the inverse's range of 7 to 17, but was not moved by the
    // command. The undo takes 9 to 27 back to 12 to 30 and must leave this one alone, so the range
    // by itself cannot decide what moves.
    AddClip(8, 9);
    std::unique_ptr<UT_Command> redo = undo->Execute();
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(Frames(), (Pairs{{8, 9}, {12, 30}, {31, 40}}));
}

TEST_F(SoundCommandTest, ShiftingNeitherMergesNorReordersOverlappingClips) {
    AddClip(10, 14);
    AddClip(14, 20);
    // The temporary command is gone at the end of this statement, so the inverse has to work from
    // what it holds itself. The range of one frame picks the clip at 10, which becomes 12 to 16
    // and overlaps the next by two frames.
    std::unique_ptr<UT_Command> undo = DC_ShiftSoundCommand(project.get(), false, Cell(14), 2, 10, 10, 1).Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Frames(), (Pairs{{12, 16}, {14, 20}}));
    (void)undo->Execute();
    EXPECT_EQ(Frames(), (Pairs{{10, 14}, {14, 20}}));
}

// Shifted clips may overlap: a removal takes exactly the clip at the frame, and its undo puts
// it back at its place in the list though another clip covers its start.
TEST_F(SoundCommandTest, RemovingOneOfOverlappingClipsAndUndoingPutsBackExactlyThatClip) {
    // One overlap to build and one removal to make in it. Both frame lists are in list order,
    // which need not be the order of the starts.
    struct Case {
        std::int32_t shiftedFrom;  // the start of the clip shifted
        std::int32_t shift;
        std::int32_t removedAt;
        Pairs overlapping;
        Pairs removed;
    };
    // In the first case frame 18 lies in one clip only, 14 to 20. In the second, frame 12 lies in
    // both 10 to 14 and 8 to 14, and the clip first in the list is the one removed.
    const Case cases[] = {
        {10, 2, 18, {{12, 16}, {14, 20}}, {{12, 16}}},  // the later clip, its start under the first
        {14, -6, 12, {{10, 14}, {8, 14}}, {{8, 14}}},   // the first clip, its start under the second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removedAt);
        // Drops the clips of the previous case, so both cases start from the same two.
        Level().ClearAll();
        AddClip(10, 14);
        // The second clip starts at 0.5 in the voice, so its settings differ from those of the
        // first when the states are compared.
        AddClip(14, 20, 0.5f);
        ASSERT_NE(DC_ShiftSoundCommand(project.get(), false, Cell(c.shiftedFrom), c.shift, c.shiftedFrom, c.shiftedFrom, 1)
                      .Execute(),
                  nullptr);
        ASSERT_EQ(Frames(), c.overlapping);
        // A track on the clip first in the list there.
        Level().SetMouthShapeAt(c.removedAt, 3);
        Level().SetMouthNameAt(c.removedAt, u"oh");
        const std::vector<std::uint8_t> before = State();
        DC_RemoveSoundCommand remove(project.get(), true, Cell(c.removedAt), c.removedAt, 1);
        ASSERT_TRUE(History().Execute(remove, u"Remove"));
        EXPECT_EQ(Frames(), c.removed);
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Frames(), c.overlapping);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(Level().GetMouthNameAt(c.removedAt), u"oh");
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after);
        // Undoing after the redo checks that the redo recorded a full inverse as well.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
    }
}

TEST_F(SoundCommandTest, CommandsOnACellWithoutASoundElementReturnNull) {
    const std::int32_t drawing = AddVectorLevel(1, u"Drawing");
    AS_CellIterator cell(&Scene(1), &Order(1));
    cell.SetCurrentCell(1, kView, Order(1).GetViewPosition(kView, drawing).index);
    EXPECT_EQ(DC_ShiftSoundCommand(project.get(), true, cell, 1, 0, 5, 1).Execute(), nullptr);
    // The shift found no sound level, so it must not have stopped the players either.
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(DC_ShowHideLipSyncCommand(project.get(), true, cell, &progress, 1).Execute(), nullptr);
    EXPECT_EQ(DC_RecomputeLipSyncCommand(project.get(), true, cell, 1, &progress).Execute(), nullptr);
    EXPECT_EQ(DC_SetLipSyncUserInfoCommand(project.get(), true, cell, 3, false, 1).Execute(), nullptr);
    EXPECT_EQ(DC_SetLipSyncNameCommand(project.get(), true, cell, u"", u"a", 1).Execute(), nullptr);
}

// ---- Lip-sync.

TEST_F(SoundCommandTest, ChoosingXOnAFrameStoredAsZeroChangesNothing) {
    AddClip(0, 10);
    // The level hands out its clips as const; the cast lets the test store a raw zero at a frame.
    AS_SoundClip& clip = const_cast<AS_SoundClip&>(Level().GetClips().front());
    clip.SetLipSyncPhoneme(3, 0, true);
    // The stored zero is reported as the old code, yet it counts as X, so choosing X is no change.
    const DC_SetLipSyncUserInfoCommand x(project.get(), true, Cell(3), AS_SoundClip::kMouthX, false, 1);
    EXPECT_EQ(x.GetOldCode(), 0);
    EXPECT_FALSE(x.ChangesCode());
    // Frame 8 was given no code at all and is treated the same way as a stored zero.
    EXPECT_FALSE(DC_SetLipSyncUserInfoCommand(project.get(), true, Cell(8), AS_SoundClip::kMouthX, false, 1).ChangesCode());
    const DC_SetLipSyncUserInfoCommand b(project.get(), true, Cell(3), 2, false, 1);
    EXPECT_TRUE(b.ChangesCode());
    EXPECT_EQ(b.GetSize(), 4u);
}

TEST_F(SoundCommandTest, SettingACodeClearsTheAutomaticFlagAndUndoSetsItOnlyWhenItWasSet) {
    AddClip(0, 6);
    UpdateRecorder recorder(*project->GetNotifProxy());
    // The recogniser gives frame 2 the code 2 % 8 + 1 = 3, the value the undo must bring back
    // below.
    ASSERT_NE(DC_RecomputeLipSyncCommand(project.get(), false, Cell(2), 1, &progress).Execute(), nullptr);
    ASSERT_TRUE(Level().IsLipSyncCompleteAt(2));

    std::unique_ptr<UT_Command> undo = DC_SetLipSyncUserInfoCommand(project.get(), true, Cell(2), 6, false, 1).Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Level().GetMouthShapeAt(2), 6);
    EXPECT_FALSE(Level().IsLipSyncCompleteAt(2));
    std::unique_ptr<UT_Command> redo = undo->Execute();
    EXPECT_EQ(Level().GetMouthShapeAt(2), 3);
    EXPECT_TRUE(Level().IsLipSyncCompleteAt(2));

    // Not automatic before: undo leaves it so.
    (void)redo->Execute();
    // The edit at frame 2 has already cleared the flag, and the flag reads false at frame 4 too.
    // Undoing this second edit restores code 5, from 4 % 8 + 1, but must not turn the flag on.
    std::unique_ptr<UT_Command> second = DC_SetLipSyncUserInfoCommand(project.get(), true, Cell(4), 1, false, 1).Execute();
    (void)second->Execute();
    EXPECT_EQ(Level().GetMouthShapeAt(4), 5);
    EXPECT_FALSE(Level().IsLipSyncCompleteAt(4));
    // Six commands have run. The recompute was built with false and sends no update, which leaves
    // the five executions of setting and undoing codes.
    EXPECT_EQ(recorder.seen.size(), 5u);
    EXPECT_EQ(recorder.seen.front().kind, 1);
    EXPECT_EQ(recorder.seen.front().code, 13);
    EXPECT_EQ(recorder.seen.front().object, &Level());
}

TEST_F(SoundCommandTest, RecomputeUndoRedoRunsTheRecogniserOnceAndRedoGivesTheFirstResult) {
    AddClip(0, 5);
    // A hand-made name and code give the recompute something to wipe and the undo something to
    // restore.
    Level().SetMouthNameAt(1, u"hello");
    Level().SetMouthShapeAt(1, 4);
    const std::vector<std::uint8_t> before = State();

    DC_RecomputeLipSyncCommand recompute(project.get(), true, Cell(1), 1, &progress);
    EXPECT_EQ(recompute.GetSize(), 2u + 2u + 4u);
    std::unique_ptr<UT_Command> undo = recompute.Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(recognitions, 1);
    EXPECT_TRUE(Level().GetMouthNameAt(1).empty());
    const std::vector<std::uint8_t> computed = State();
    EXPECT_EQ(undo->GetSize(), 2u + 2u + 4u);

    std::unique_ptr<UT_Command> redo = undo->Execute();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Level().GetMouthNameAt(1), u"hello");
    // The redo carries the computed track: five codes for frames 0 to 4 and no names.
    EXPECT_EQ(redo->GetSize(), 5u + 0u + 4u);
    (void)redo->Execute();
    EXPECT_EQ(State(), computed);
    // Still one run: the redo puts back the stored result instead of recognising again.
    EXPECT_EQ(recognitions, 1);
}

TEST_F(SoundCommandTest, HideThenShowKeepsTheShapesAndUndoOfAHideShowsTheTrack) {
    AddClip(0, 5);
    // A progress object asks for the track to be shown; the null pointer used further down asks
    // for it to be hidden.
    DC_ShowHideLipSyncCommand show(project.get(), true, Cell(2), &progress, 1);
    EXPECT_EQ(show.GetSize(), 104u);
    std::unique_ptr<UT_Command> undoShow = show.Execute();
    EXPECT_EQ(recognitions, 1);
    EXPECT_TRUE(Level().IsLipSyncShownAt(2));
    // Differs from the 3 that the recogniser gives frame 2, so a second recognition would be
    // visible as a lost edit.
    Level().SetMouthShapeAt(2, 7);

    std::unique_ptr<UT_Command> undoHide = DC_ShowHideLipSyncCommand(project.get(), true, Cell(2), nullptr, 1).Execute();
    ASSERT_NE(undoHide, nullptr);
    EXPECT_FALSE(Level().IsLipSyncShownAt(2));
    std::unique_ptr<UT_Command> redoHide = undoHide->Execute();
    EXPECT_TRUE(Level().IsLipSyncShownAt(2));
    (void)redoHide->Execute();
    EXPECT_FALSE(Level().IsLipSyncShownAt(2));

    (void)DC_ShowHideLipSyncCommand(project.get(), true, Cell(2), &progress, 1).Execute();
    EXPECT_TRUE(Level().IsLipSyncShownAt(2));
    // Showing again reuses the shapes kept while the track was hidden, so the count stays at one.
    EXPECT_EQ(recognitions, 1);
    EXPECT_EQ(Level().GetMouthShapeAt(2), 7);

    // Undo of the first show hides.
    (void)undoShow->Execute();
    EXPECT_FALSE(Level().IsLipSyncShownAt(2));
}

TEST_F(SoundCommandTest, SettingANameAndUndoingExchangesTheNames) {
    AddClip(0, 5);
    DC_SetLipSyncNameCommand name(project.get(), true, Cell(3), u"", u"oh", 1);
    EXPECT_EQ(name.GetSize(), 0u + 2u + 6u);
    std::unique_ptr<UT_Command> undo = name.Execute();
    EXPECT_EQ(Level().GetMouthNameAt(3), u"");  // no code at the frame: the name is kept, not shown
    EXPECT_EQ(Level().GetClips().front().GetNames().at(3), u"oh");
    (void)undo->Execute();
    // The entry for frame 3 remains with an empty name after the undo; at() would throw if it had
    // been erased.
    EXPECT_EQ(Level().GetClips().front().GetNames().at(3), u"");
    // A frame outside every clip changes nothing but still gives an inverse.
    EXPECT_NE(DC_SetLipSyncNameCommand(project.get(), true, Cell(9), u"", u"x", 1).Execute(), nullptr);
}

}  // namespace
