// The dope sheet's sound and lip-sync commands over a sound element with one clip: mouth
// shapes, applying lip-sync to a drawing element, playing through a recording player, and the
// enablers of the sound commands.
#include "tests/dopesheet/DopeSheetCellEditSupport.h"

#include "dopesheet/DS_SoundCommands.h"
#include "tests/scene/SoundTestSupport.h"

#include "sound/MMX_SoundService.h"
#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundClip.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CLipSyncProgressCallBack.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_QtString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace dopesheet_sound_editing {

using QuietProgress = CSilentLipSyncProgress;

// Records what the dope sheet asks of the sound layer and answers the mapping dialog with a
// preset choice.
class RecordingSoundService final : public MMX_SoundService {
public:
    // One PlaySound call as it arrived. The buffer is kept as an address for comparing, and
    // lastFrame may be -1, as it is when a single frame is selected.
    struct Play {
        const MMX_SoundBuffer* sound;
        std::int32_t lastFrame;
        std::int32_t frameRate;
        double startSeconds;
    };

    bool CheckSoundSupport() override { return true; }
    UT_String GetSoundFileFilter() override { return u"Sounds (*.wav)"; }
    void PlaySound(MMX_SoundBuffer& sound, std::int32_t lastFrame, std::int32_t frameRate,
                   double startSeconds) override {
        plays.push_back({&sound, lastFrame, frameRate, startSeconds});
    }
    void StopSound(const MMX_SoundBuffer* sound) override { stopped.push_back(sound); }
    void StopAllSounds() override { ++stopAlls; }
    // Null until a test sets playing, so a real buffer reads as silent by default.
    bool IsSoundPlaying(const MMX_SoundBuffer* sound) const override { return sound == playing; }
    std::unique_ptr<MMX_MediaSoundPlayer> CreateMediaSoundPlayer(const AS_CellIterator& /*cells*/) override {
        return nullptr;
    }
    std::unique_ptr<CLipSyncProgressCallBack> CreateLipSyncProgress(QWidget* /*parent*/) override {
        // The count goes up when the window is created, so a test can tell from it whether a
        // command opened one, without any window being shown.
        ++progressWindows;
        return std::make_unique<QuietProgress>();
    }
    bool RunLipSyncMapping(const UT_String& soundName, const std::vector<UT_String>& elementNames,
                           std::int32_t& chosen, std::vector<UT_String>& mapping, QWidget* /*parent*/) override {
        // The question is recorded before the answer is given, so a cancelled run still leaves the
        // sound's name and the list of elements to read. The choice and the mapping are written on
        // a cancel too; the return value alone tells the two apart.
        askedSound = soundName;
        askedElements = elementNames;
        chosen = answerIndex;
        mapping = answerMapping;
        return answerOk;
    }

    std::vector<Play> plays;
    std::vector<const MMX_SoundBuffer*> stopped;
    int stopAlls = 0;
    int progressWindows = 0;
    const MMX_SoundBuffer* playing = nullptr;
    UT_String askedSound;
    std::vector<UT_String> askedElements;
    // The default answer accepts the dialog and picks the first element with an empty mapping. A
    // test that expects a change therefore has to fill answerMapping first.
    bool answerOk = true;
    std::int32_t answerIndex = 0;
    std::vector<UT_String> answerMapping;
};

// Gives each test a scene that holds a sound element with one clip of a two-second wave, and puts
// the recording service in place for the life of the fixture.
class SoundEditingTest : public DopeSheetCellEditTest {
protected:
    SoundEditingTest() {
        // The service is a member of the fixture, so the installed pointer must not outlive it.
        // The destructor puts the previous one back in its body, which runs before the members are
        // destroyed.
        previous = MMX_InstallSoundService(&service);
        voice = project.GetSoundBank()->AddFromMemory(u"voice.wav", MakeWave(2.0));
        // The element is known by this id from here on: Sound() and SoundRow() look it up again at
        // each call and hold no pointer to it.
        soundId = scene->NewLevelId();
        (void)scene->AddLevel(AS_SoundLevel::CreateWithNewContent(u"Voice", soundId));
        // One clip from frame 2 to frame 11.
        MMX_SoundBufferSettings params;
        params.startTime = 0.0f;
        params.stopTime = 2.0f;
        params.startFrame = 2;
        // The stop frame is one past the last: 2 to 12 covers the ten frames 2 to 11, which is
        // also the range that selecting the sound gives.
        params.stopFrame = 12;
        // An EXPECT, since the fatal ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_GT(Sound().AddClip(voice, params), 0);
    }
    ~SoundEditingTest() override { (void)MMX_InstallSoundService(previous); }

    // Needs the sound element to be in the scene: a level that is missing or of another type would
    // make the cast null and the dereference undefined.
    [[nodiscard]] AS_SoundLevel& Sound() const { return *dynamic_cast<AS_SoundLevel*>(scene->GetLevel(soundId)); }
    // The row depends on the present order of the levels, so it is asked for at each use and not
    // stored.
    [[nodiscard]] int SoundRow() const { return scene->GetCompositionOrder()->GetViewPosition(3, soundId).index; }
    // Needs at least one clip, as front() of an empty list is undefined. After the sound is
    // removed, ask GetClips() instead.
    [[nodiscard]] const AS_SoundClip& Clip() const { return Sound().GetClips().front(); }
    [[nodiscard]] std::size_t Warnings(const char* key) const {
        // Counts messages equal to the whole label. A message with names or numbers filled in
        // would not match its label, so tests of such texts search messages.texts themselves.
        return static_cast<std::size_t>(std::count(messages.texts.begin(), messages.texts.end(), Label(key)));
    }

    RecordingSoundService service;
    MMX_SoundService* previous = nullptr;
    MMX_SoundData* voice = nullptr;
    std::int32_t soundId = -1;
};

TEST_F(SoundEditingTest, EachEnablerFollowsTheSoundElementAndTheClipAtTheCurrentFrame) {
    const AS_VectorGraphicLevelObj* drawing = AddNamedLevel(u"A", 2);
    MakeView();
    DS_SoundCommands& commands = view->GetSoundCommands();
    using Enabler = void (DS_SoundCommands::*)(GUT_CmdUI*);
    const auto enabled = [&commands](Enabler enabler) {
        // A fresh object for each enabler, so that a state left by the one before cannot pass for
        // this one's answer.
        GUT_CmdUI ui;
        (commands.*enabler)(&ui);
        return ui.enabled;
    };
    // The first two cases differ in the frame alone and the first and third in the row alone.
    // Importing needs a frame free of clips, while selecting, removing and playing need a clip
    // there. Applying lip-sync works on the element, so it stays enabled at frame 0, outside the
    // clip.
    struct Case {
        const char* what;
        int row;
        int frame;
        bool import, select, remove, playOne, applyLipSync;
    } const cases[] = {
        {"a frame of the clip", SoundRow(), 5, false, true, true, true, true},
        {"a frame before the clip", SoundRow(), 0, true, false, false, false, true},
        {"a drawing element", RowOf(*drawing), 5, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Select takes two corners, frame before row. Equal corners select a single cell.
        Select(c.frame, c.row, c.frame, c.row);
        EXPECT_EQ(enabled(&DS_SoundCommands::OnUpdateImportSound), c.import);
        EXPECT_EQ(enabled(&DS_SoundCommands::OnUpdateSelectSound), c.select);
        EXPECT_EQ(enabled(&DS_SoundCommands::OnUpdateRemoveSound), c.remove);
        EXPECT_EQ(enabled(&DS_SoundCommands::OnUpdatePlayOneSound), c.playOne);
        EXPECT_EQ(enabled(&DS_SoundCommands::OnUpdateApplyLipsync), c.applyLipSync);
    }
}

TEST_F(SoundEditingTest, MouthSlotsSetShapesAToXAndTheSameShapeAgainRecordsNothing) {
    MakeView();
    Select(5, SoundRow(), 5, SoundRow());
    using Slot = void (DS_SoundCommands::*)();
    // The order matters: the slot at position i must set code i + 1, so A is 1, G is 7 and X is 8.
    const Slot mouths[] = {
        &DS_SoundCommands::OnLipSyncMouthA, &DS_SoundCommands::OnLipSyncMouthB, &DS_SoundCommands::OnLipSyncMouthC,
        &DS_SoundCommands::OnLipSyncMouthD, &DS_SoundCommands::OnLipSyncMouthE, &DS_SoundCommands::OnLipSyncMouthF,
        &DS_SoundCommands::OnLipSyncMouthG, &DS_SoundCommands::OnLipSyncMouthX};
    for (std::size_t i = 0; i < std::size(mouths); ++i) {
        // Read anew on each pass, because every new shape adds one step to the history.
        const std::size_t steps = History().GetUndoCount();
        (view->GetSoundCommands().*mouths[i])();
        ASSERT_EQ(History().GetUndoCount(), steps + 1) << i;
        EXPECT_EQ(History().GetUndoLabel(), Label("IDS_RENAME_CELL"));
        EXPECT_EQ(Sound().GetMouthShapeAt(5), i + 1) << i;
        (view->GetSoundCommands().*mouths[i])();
        EXPECT_EQ(History().GetUndoCount(), steps + 1) << "the same shape again, " << i;
    }
    // A frame without a code reads as X: setting X there changes nothing either.
    Select(7, SoundRow(), 7, SoundRow());
    const std::size_t steps = History().GetUndoCount();
    view->GetSoundCommands().OnLipSyncMouthX();
    EXPECT_EQ(History().GetUndoCount(), steps);
    ASSERT_TRUE(History().Undo());
    // The newest step is still X on frame 5, which replaced G, so undoing it brings back code 7.
    // Had the X on frame 7 been recorded, this undo would have taken that back and left 8 here.
    EXPECT_EQ(Sound().GetMouthShapeAt(5), 7);
}

TEST_F(SoundEditingTest, ApplyingLipSyncWithoutADrawingElementWarnsAndChangesNothing) {
    MakeView();
    Select(3, SoundRow(), 3, SoundRow());
    // The mapping is complete, so an empty mapping cannot be the reason that nothing changes: the
    // scene has no drawing element to apply to.
    service.answerMapping = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"x"};
    view->GetSoundCommands().OnApplyLipsync();
    EXPECT_EQ(Warnings("IDS_DS_APPLY_LIP_WARNING"), 1U);
    EXPECT_TRUE(History().IsUndoEmpty());
    // An empty list shows that the warning came instead of the mapping dialog.
    EXPECT_TRUE(service.askedElements.empty());
}

TEST_F(SoundEditingTest, ApplyingLipSyncExposesTheMappedDrawingsAndUnshapedFramesTakeTheLastName) {
    AS_VectorGraphicLevelObj* mouth = AddNamedLevel(u"Mouth", 2);
    // Code n takes name n - 1 of the mapping: 1 gives "a", 2 gives "b" and 7 gives "g".
    Sound().SetMouthShapeAt(2, 1);
    Sound().SetMouthShapeAt(3, 2);
    Sound().SetMouthShapeAt(4, 7);
    MakeView();
    Select(2, SoundRow(), 2, SoundRow());
    service.answerMapping = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"rest"};
    messages.SetReply(1);  // "Yes" to the question
    view->GetSoundCommands().OnApplyLipsync();
    EXPECT_EQ(service.askedSound, u"Voice");
    // The sound element itself is not offered as a target.
    EXPECT_EQ(service.askedElements, std::vector<UT_String>{u"Mouth"});
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_DS_APPLY_LIP"));
    // Twelve cells, frames 0 to 11, up to the clip's last frame. Frames 2 to 4 have codes; frames
    // 0 and 1 before the clip and 5 to 11 inside it have none and take the eighth name. The
    // element had two exposed frames, so it grows here and undo must shorten it again.
    EXPECT_EQ(Cells(*mouth), "rest rest a b g rest rest rest rest rest rest rest ");
    EXPECT_EQ(service.progressWindows, 0) << "the shapes were there: nothing computed";
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Cells(*mouth), "1 2 ");
}

// The question names the shapes the element has no drawing for (among those the frames use) and
// says which frames it replaces; "No" leaves the element and the history alone.
TEST_F(SoundEditingTest, ApplyingLipSyncAsksBeforeReplacingAndNamesTheShapesWithoutDrawings) {
    AS_VectorGraphicLevelObj* mouth = AddNamedLevel(u"Mouth", 2);  // drawings "1" and "2"
    AS_VectorGraphicLevelObj* empty = AddNamedLevel(u"Lips", 0);
    (void)empty->CreateDrawingNamed(u"rest");
    Sound().SetMouthShapeAt(2, 1);
    Sound().SetMouthShapeAt(3, 2);
    MakeView();
    Select(2, SoundRow(), 2, SoundRow());
    // A first run, cancelled, for the list of elements the dialog offers.
    service.answerOk = false;
    view->GetSoundCommands().OnApplyLipsync();
    // Finds an element's position in the list the dialog was offered, so the test does not rely on
    // its order. A name that is not in the list gives the list's size, an index past the end.
    const auto indexOf = [&](const char16_t* name) {
        const auto found = std::find(service.askedElements.begin(), service.askedElements.end(), name);
        return static_cast<std::int32_t>(found - service.askedElements.begin());
    };
    ASSERT_EQ(service.askedElements.size(), 2U);
    service.answerOk = true;
    service.answerIndex = indexOf(u"Mouth");
    // The frames use A, B and, where no code is set, X. "Mouth" has a drawing "1" for A but
    // neither "b" nor "rest", so B and X are the ones to be named.
    service.answerMapping = {u"1", u"b", u"c", u"d", u"e", u"f", u"g", u"rest"};
    messages.SetReply(2);  // "No"
    view->GetSoundCommands().OnApplyLipsync();
    // One message after two runs: the cancelled one asked nothing.
    ASSERT_EQ(messages.texts.size(), 1U);
    const std::u16string text(messages.texts.front());
    EXPECT_NE(text.find(u"\"Mouth\""), std::u16string::npos) << UT_QStringFromWString(text).toStdString();
    EXPECT_NE(text.find(u"shapes B, X:"), std::u16string::npos) << "A has its drawing 1; C to G are unused";
    // The text counts frames from one, so frames 0 to 11 read as 1 to 12.
    EXPECT_NE(text.find(u"frames 1 to 12"), std::u16string::npos);
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(Cells(*mouth), "1 2 ");

    // With every drawing there and nothing exposed yet there is nothing to ask.
    messages.texts.clear();
    service.answerIndex = indexOf(u"Lips");
    service.answerMapping = std::vector<UT_String>(8, u"");
    // "Lips" has the drawing "rest". A and B are used on frames 2 and 3 but map to empty names,
    // and these do not raise the question.
    service.answerMapping.back() = u"rest";
    Select(2, SoundRow(), 2, SoundRow());
    view->GetSoundCommands().OnApplyLipsync();
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(History().GetUndoCount(), 1U);
}

// A clip without mouth shapes gets them first, under the lip-sync progress, in the same step.
TEST_F(SoundEditingTest, ApplyingLipSyncComputesTheShapesOfAClipWithoutThemInTheSameStep) {
    AS_VectorGraphicLevelObj* mouth = AddNamedLevel(u"Mouth", 2);
    // The shapes must be absent at the start, or the progress count below would prove nothing.
    ASSERT_FALSE(Clip().HasLipSync());
    MakeView();
    Select(2, SoundRow(), 2, SoundRow());
    service.answerMapping = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"x"};
    messages.SetReply(2);  // "No": the computed shapes go again
    view->GetSoundCommands().OnApplyLipsync();
    // The shapes are computed before the question is asked, so the window opens even though the
    // answer is "No".
    EXPECT_EQ(service.progressWindows, 1);
    EXPECT_FALSE(Clip().GetCompleteFlag());
    EXPECT_TRUE(History().IsUndoEmpty());

    messages.SetReply(1);
    view->GetSoundCommands().OnApplyLipsync();
    // The refusal dropped the first result, so the second run has to compute it again.
    EXPECT_EQ(service.progressWindows, 2);
    EXPECT_TRUE(Clip().GetCompleteFlag()) << "analysed";
    ASSERT_EQ(History().GetUndoCount(), 1U);
    // Which drawings appear depends on the analysis of the wave, so the test checks just that the
    // cells changed.
    EXPECT_NE(Cells(*mouth), "1 2 ");
    ASSERT_TRUE(History().Undo());
    // A single undo takes back both the shapes and the exposed cells, as they share one step.
    EXPECT_FALSE(Clip().GetCompleteFlag());
    EXPECT_EQ(Cells(*mouth), "1 2 ");
    ASSERT_TRUE(History().Redo());
    EXPECT_TRUE(Clip().GetCompleteFlag());
    EXPECT_EQ(service.progressWindows, 2) << "redo puts the shapes back without computing them";
}

TEST_F(SoundEditingTest, ApplyingLipSyncWithAnEmptyOrCancelledMappingChangesNothing) {
    AS_VectorGraphicLevelObj* mouth = AddNamedLevel(u"Mouth", 2);
    MakeView();
    Select(2, SoundRow(), 2, SoundRow());
    // A mapping counts as empty both when it has no names and when its eight names are all blank.
    for (const std::vector<UT_String>& mapping : {std::vector<UT_String>{}, std::vector<UT_String>(8)}) {
        service.answerMapping = mapping;
        view->GetSoundCommands().OnApplyLipsync();
    }
    // From here the mapping is good, so the cancel, and after it the index out of range, must stop
    // the command by themselves.
    service.answerMapping = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"x"};
    service.answerOk = false;
    view->GetSoundCommands().OnApplyLipsync();
    service.answerOk = true;
    service.answerIndex = 3;  // past the one drawing element
    view->GetSoundCommands().OnApplyLipsync();
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(Cells(*mouth), "1 2 ");
}

TEST_F(SoundEditingTest, PlayStartsAtTheFirstSelectedFrameAndRunsToTheLastOrToTheClipsEnd) {
    MakeView();
    const std::int32_t rate = project.GetFrameRate();
    struct Case {
        int first;
        int last;
        std::int32_t lastFrame;
        double start;
    };
    // Frames are passed relative to the clip's start at 2. Selecting 4 to 8 starts 4 - 2 = 2
    // frames in and ends at 8 - 2 = 6. The single frame 5 starts 3 frames in and passes -1, which
    // lets the sound run to the clip's end. The whole clip, 2 to 11, gives 0 to 9.
    const Case cases[] = {{4, 8, 6, 2.0 / rate}, {5, 5, -1, 3.0 / rate}, {2, 11, 9, 0.0}};
    for (const Case& c : cases) {
        service.plays.clear();
        Select(c.first, SoundRow(), c.last, SoundRow());
        view->GetSoundCommands().OnPlaySound();
        ASSERT_EQ(service.plays.size(), 1U) << c.first;
        EXPECT_EQ(service.plays[0].sound, Clip().GetSound());
        EXPECT_EQ(service.plays[0].lastFrame, c.lastFrame) << c.first;
        EXPECT_EQ(service.plays[0].frameRate, rate);
        EXPECT_DOUBLE_EQ(service.plays[0].startSeconds, c.start) << c.first;
    }
    // Without a clip at the first selected frame nothing plays; the one-sound slot is the same.
    service.plays.clear();
    // The selection reaches into the clip at frame 2, but its first frame, 0, has none, and that
    // frame decides.
    Select(0, SoundRow(), 6, SoundRow());
    view->GetSoundCommands().OnPlaySound();
    EXPECT_TRUE(service.plays.empty());
    Select(3, SoundRow(), 3, SoundRow());
    view->GetSoundCommands().OnPlayOneSound();
    EXPECT_EQ(service.plays.size(), 1U);
}

TEST_F(SoundEditingTest, StopSoundStopsTheElementsClipsAndIsEnabledWhileOneOfTheSelectionPlays) {
    MakeView();
    Select(4, SoundRow(), 6, SoundRow());
    GUT_CmdUI ui;
    view->GetSoundCommands().OnUpdateStopSound(&ui);
    EXPECT_FALSE(ui.enabled);
    // The same selection as before: just the answer about this buffer changes, and the enabler
    // follows it.
    service.playing = Clip().GetSound();
    view->GetSoundCommands().OnUpdateStopSound(&ui);
    EXPECT_TRUE(ui.enabled);
    // The clip still counts as playing here; the enabler goes off because the selection no longer
    // touches it.
    Select(0, SoundRow(), 1, SoundRow());  // before the clip
    view->GetSoundCommands().OnUpdateStopSound(&ui);
    EXPECT_FALSE(ui.enabled);
    // Run with frames 0 and 1 still selected: the command stops the element's clip although the
    // selection lies outside it.
    view->GetSoundCommands().OnStopSound();
    EXPECT_EQ(service.stopped, std::vector<const MMX_SoundBuffer*>{Clip().GetSound()});
    view->GetSoundCommands().OnStopAllSound();
    EXPECT_EQ(service.stopAlls, 1);
}

TEST_F(SoundEditingTest, ShowingAndHidingLipSyncAreUndoStepsAndShowingHasAProgressWindow) {
    MakeView();
    Select(4, SoundRow(), 4, SoundRow());
    // One slot switches both ways. Lip-sync starts hidden, so the first call shows it and the
    // second hides it, each under its own label.
    view->GetSoundCommands().OnActiveLipSync();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SHOW_LIPSYNC"));
    EXPECT_TRUE(Sound().IsLipSyncShownAt(4));
    view->GetSoundCommands().OnActiveLipSync();
    ASSERT_EQ(History().GetUndoCount(), 2U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_HIDE_LIPSYNC"));
    EXPECT_FALSE(Sound().IsLipSyncShownAt(4));
    // The count covers both calls, the showing and the hiding.
    EXPECT_EQ(service.progressWindows, 2);
}

TEST_F(SoundEditingTest, RemoveSoundIsOneStepAndTheEnablersFollowTheClip) {
    MakeView();
    // One object serves all the enablers below, so each result depends on the enabler writing its
    // state whether it turns the command on or off.
    GUT_CmdUI ui;
    Select(0, SoundRow(), 0, SoundRow());
    view->GetSoundCommands().OnUpdateImportSound(&ui);
    EXPECT_TRUE(ui.enabled);
    view->GetSoundCommands().OnUpdateRemoveSound(&ui);
    EXPECT_FALSE(ui.enabled);
    view->GetSoundCommands().OnUpdateEditSound(&ui);
    EXPECT_FALSE(ui.enabled);  // there is no sound editor: never enabled

    Select(6, SoundRow(), 6, SoundRow());
    view->GetSoundCommands().OnUpdateImportSound(&ui);
    EXPECT_FALSE(ui.enabled);
    view->GetSoundCommands().OnUpdateRemoveSound(&ui);
    EXPECT_TRUE(ui.enabled);
    // The menu text names the sound that would go: the label, a space and the name the wave has in
    // the sound bank.
    EXPECT_EQ(ui.text, Label("IDS_DELETE_SOUND") + u" voice.wav");
    view->GetSoundCommands().OnUpdateLipSyncMouthA(&ui);
    EXPECT_FALSE(ui.enabled);  // lip-sync hidden
    view->GetSoundCommands().OnUpdateEditSound(&ui);
    EXPECT_FALSE(ui.enabled);

    view->GetSoundCommands().OnRemoveSound();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_REMOVE_SOUND"));
    // Asks the list itself, since Clip() must not be called while it is empty.
    EXPECT_TRUE(Sound().GetClips().empty());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Sound().GetClips().size(), 1U);
}

TEST_F(SoundEditingTest, SelectingTheClipSelectsItsFramesOnTheSoundRow) {
    MakeView();
    const int row = SoundRow();
    struct Case {
        void (DS_SoundCommands::*slot)();
        int first;
        int last;
    };
    // From the current frame 6, the slots take the whole clip, 2 to 11, its part up to the current
    // frame, 2 to 6, and its part from there on, 6 to 11.
    for (const Case& c : {Case{&DS_SoundCommands::OnSelectSound, 2, 11}, Case{&DS_SoundCommands::OnSelectSoundFromBegin, 2, 6},
                          Case{&DS_SoundCommands::OnSelectSoundToEnd, 6, 11}}) {
        // The slot before has changed the selection, so each case sets it again.
        Select(6, row, 6, row);
        (view->GetSoundCommands().*c.slot)();
        // The slots leave their result in the global cell iterator, so it is read there and not
        // from the view.
        const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        EXPECT_EQ(cells.GetSelectionFirstFrame(), c.first);
        EXPECT_EQ(cells.GetSelectionLastFrame(), c.last);
        // The current frame stays at 6 even where the selection now starts at 2.
        EXPECT_EQ(cells.GetCurrentFrame(), 6);
    }
}

}  // namespace dopesheet_sound_editing
