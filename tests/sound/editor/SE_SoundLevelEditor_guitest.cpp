// One run of the sound level editor as the timeline's edit-sound command makes it: the editor
// works on copies, cancelling changes nothing, accepting makes one undoable step.
#include "sound/editor/SE_SoundLevelEditor.h"

#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_SoundDevice.h"
#include "sound/MMX_SoundEngine.h"
#include "sound/MMX_SoundPlayerRegistry.h"
#include "sound/editor/SE_SoundLevelEditorDlg.h"

#include "tests/scene/SoundTestSupport.h"
#include "tests/support/ProjectState.h"

#include "commands/SE_EditSoundLevelCmd.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetObserverInterface.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CDopeSheetObj.h"
#include "scene/MMX_SoundBuffer.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_Progress.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace sound_level_editor_run_test {

constexpr std::int32_t kView = AS_CellIterator::kDopeSheetViewKind;
constexpr std::uint32_t kBarColour = 0x00336699;

// An editor dialog that makes the test's edit on what it is given and answers as told.
class ScriptedEditor final : public SE_SoundLevelEditorDlgIntr {
public:
    // Lives in the fixture and is held by reference, because the factory makes a new dialog for an
    // opening of the editor; what the dialog saw can be read after the dialog is gone.
    struct Script {
        int result = 0;
        // May stay empty; the dialog then gives its answer without touching the clips or the flag.
        std::function<void(std::vector<AS_SoundClip>&, bool&)> edit;
        // What the dialog saw.
        int runs = 0;
        std::int32_t frameRate = 0;
        std::int32_t colour = 0;
        bool streamed = false;
        std::size_t playersAtOpening = 0;
        // Grows by one entry a clip on each run and is not emptied here, so a test that opens the
        // editor twice clears it in between.
        std::vector<bool> waveForms;
    };

    explicit ScriptedEditor(Script& script) : m_script(script) {}

    // Notes what it was given before the edit runs, since the edit may drop clips or flip the
    // flag. SetSoundLevelData has to come first: both pointers start as null and are dereferenced
    // here.
    int DoModal() override {
        ++m_script.runs;
        m_script.playersAtOpening = MMX_GetSoundPlayerCount();
        m_script.streamed = *m_streamed;
        for (const AS_SoundClip& clip : *m_clips) m_script.waveForms.push_back(clip.GetSound()->HasWaveForm());
        if (m_script.edit) m_script.edit(*m_clips, *m_streamed);
        return m_script.result;
    }
    [[nodiscard]] int GetResult() const override { return m_script.result; }
    void Show() override {}
    void Hide() override {}
    [[nodiscard]] bool IsVisible() const override { return false; }
    // Keeps the two pointers, not copies, so the scripted edit in DoModal writes straight into the
    // caller's clips and flag; both must outlive the modal run.
    void SetSoundLevelData(std::vector<AS_SoundClip>* clips, bool* streamed, std::int32_t frameRate,
                           std::int32_t elementColor) override {
        m_clips = clips;
        m_streamed = streamed;
        m_script.frameRate = frameRate;
        m_script.colour = elementColor;
    }

private:
    Script& m_script;
    std::vector<AS_SoundClip>* m_clips = nullptr;
    bool* m_streamed = nullptr;
};

// Counts the starts of the progress report.
class CountingProgress final : public UT_Progress {
public:
    void SetRange(int, int last, int) override { this->last = last; }
    void Step() override {}
    [[nodiscard]] bool WasCanceled() override { return false; }
    void SetValue(int) override {}
    void ProcessEvents() override {}
    void SetText(const UT_String&) override {}
    void SetTitle(const UT_String& text) override { title = text; }
    void Start() override { ++starts; }

    int starts = 0;
    // Starts at a value no range here ends on, so a test can tell "never set" from the 1 expected
    // for two clips.
    int last = -2;
    UT_String title;
};

// The update codes the project broadcasts while it lives.
class CodeRecorder final : public AS_DopeSheetObserverInterface {
public:
    // Registered from construction to destruction. Copying is deleted because the destructor
    // removes the object's own address, and a copy would never have added its own.
    explicit CodeRecorder(AS_DopeSheetNotifProxy& broadcaster) : m_broadcaster(broadcaster) {
        m_broadcaster.AddObserver(this);
    }
    CodeRecorder(const CodeRecorder&) = delete;
    CodeRecorder& operator=(const CodeRecorder&) = delete;
    ~CodeRecorder() override { m_broadcaster.RemoveObserver(this); }
    void Update(const AS_DopeSheetUpdateData& data) override { codes.push_back(data.code); }
    std::vector<std::int32_t> codes;

private:
    AS_DopeSheetNotifProxy& m_broadcaster;
};

// A 12-fps project whose first scene has a sound element of two clips of the 2-s voice
// (frames 4..16 with lip-sync, an envelope and volume 0.5; frames 20..30), players on the
// silent output, the editor installed with the scripted dialog.
class SoundLevelEditorRun : public SoundTest {
protected:
    // Builds the project first, then swaps the process-wide hooks (dialog factory, edit handler,
    // device opener), keeping the old ones for the destructor.
    SoundLevelEditorRun() {
        project->CreateDefaultPalette();
        project->CreateBaseScene(u"Scene 1");
        project->SelectScene(1);
        CDopeSheetObj& scene = Scene();
        levelId = scene.NewLevelId();
        auto sound = AS_SoundLevel::CreateWithNewContent(u"Voice", levelId);
        // The stop frame is exclusive: 4 to 16 is 12 frames, one second at 12 fps.
        MMX_SoundBufferSettings first = Params(0.0f, 1.0f, 4, 16);
        first.volume = 0.5f;
        first.envelope = {{0.0f, 1.0f, 1.0f}, {0.5f, 0.25f, 0.75f}};
        EXPECT_GT(sound->AddClip(voice, first), 0);
        EXPECT_GT(sound->AddClip(voice, Params(0.5f, 1.5f, 20, 30)), 0);
        (void)scene.AddLevel(std::move(sound));
        // Shapes run from 1 to 8 and are never 0: frame 4 gets 5, frame 7 gets 8, frame 8 gets 1.
        // Frame 5 holds 6 and frame 6 holds 7, so the edits below that write 3 and 2 there are
        // real changes.
        for (std::int32_t frame = 4; frame < 16; ++frame)
            Level().SetMouthShapeAt(frame, static_cast<std::uint8_t>(frame % 8 + 1));
        previousFactory = SE_SetSoundLevelEditorDialogFactory(
            [this](QWidget*) { return std::make_unique<ScriptedEditor>(script); });
        // Fetched before SE_InstallSoundLevelEditor runs, so that the destructor puts back the
        // handler that stood before this fixture and not the one installed for it.
        previousHandler = SE_EditSoundLevelCmd::SetEditHandler({});
        SE_InstallSoundLevelEditor();
        MMX_InstallSoundDecoding();
        MMX_SoundEngine::EnableSound();
        // The lambda copies the shared pointer, so the opener and the devices it makes do not
        // depend on the fixture's own clock member staying alive.
        previousOpener = MMX_SoundEngine::Instance().SetDeviceOpener([clock = clock](std::unique_ptr<MMX_SoundDevice>& device) {
            device = std::make_unique<MMX_NullSoundDevice>(clock);
            return MMX_SoundEngine::kOk;
        });
        // Drops whatever the setup recorded; from here on an empty undo list means that the run
        // under test recorded nothing.
        History().Clear();
    }
    // Players are stopped first, while the fixture's device opener is still in place; after that
    // the saved hooks go back.
    ~SoundLevelEditorRun() override {
        MMX_StopAllSoundBuffers();
        (void)MMX_SoundEngine::Instance().SetDeviceOpener(std::move(previousOpener));
        MMX_SoundEngine::EnableSound();
        MMX_UninstallSoundDecoding();
        (void)SE_EditSoundLevelCmd::SetEditHandler(std::move(previousHandler));
        (void)SE_SetSoundLevelEditorDialogFactory(std::move(previousFactory));
    }

    [[nodiscard]] CDopeSheetObj& Scene() const { return *project->GetScene(1); }
    // Looks the element up by its id on every call, so a test reads what the scene holds now, also
    // after an edit, an undo or a redo. The element must exist, as the cast result is
    // dereferenced.
    [[nodiscard]] AS_SoundLevel& Level() const { return *dynamic_cast<AS_SoundLevel*>(Scene().GetLevel(levelId)); }
    [[nodiscard]] UT_CommandHistory& History() const { return *project->GetCommandHistory(); }
    // The project as bytes. Comparing two of these catches changes that the settings' own
    // comparison leaves out, such as the volume.
    [[nodiscard]] std::vector<std::uint8_t> State() const { return test_support::ProjectStateBytes(*project); }

    // What the timeline does for "Edit Sound" on the element at frame 8; whether a step was
    // recorded.
    bool EditSound() {
        AS_CellIterator cell(&Scene(), Scene().GetCompositionOrder());
        // Frame 8 lies inside the first clip (4 to 16). The row is asked from the composition
        // order for this view kind and not assumed.
        cell.SetCurrentCell(8, kView, Scene().GetCompositionOrder()->GetViewPosition(kView, levelId).index);
        SE_EditSoundLevelCmd command(project.get(), cell, Scene().GetNumber());
        command.SetProgress(&progress);
        // Edit runs the dialog and returns false on a cancel and on an accept without a change;
        // the command then never reaches the history.
        if (!command.Edit(kBarColour)) return false;
        return History().Execute(command, u"IDS_EDIT_SOUND");
    }
    // Returns copies, so a snapshot taken before an edit stays as it was while the element
    // changes.
    [[nodiscard]] std::vector<MMX_SoundBufferSettings> Settings() const {
        std::vector<MMX_SoundBufferSettings> settings;
        for (const AS_SoundClip& clip : Level().GetClips()) settings.push_back(clip.GetParams());
        return settings;
    }

    std::int32_t levelId = -1;
    ScriptedEditor::Script script;
    CountingProgress progress;
    SE_SoundLevelEditorDialogFactory previousFactory;
    SE_EditSoundLevelCmd::EditHandler previousHandler;
    std::shared_ptr<MMX_SteppedSoundClock> clock = std::make_shared<MMX_SteppedSoundClock>();
    MMX_SoundEngine::DeviceOpener previousOpener;
};

TEST_F(SoundLevelEditorRun, CancellingLeavesTheElementAndTheHistoryAsTheyWere) {
    const std::vector<std::uint8_t> before = State();
    script.result = 0;
    // Both changes are made before the dialog answers 0. Had the editor worked on the element's
    // own clips, one clip would be left and the bytes would differ.
    script.edit = [](std::vector<AS_SoundClip>& clips, bool& streamed) {
        clips.pop_back();
        streamed = true;
    };
    EXPECT_FALSE(EditSound());
    EXPECT_EQ(script.runs, 1);
    EXPECT_EQ(script.frameRate, project->GetFrameRate());
    EXPECT_EQ(script.colour, static_cast<std::int32_t>(kBarColour));
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(Level().GetClips().size(), 2U);
}

// The script has no edit here, so the editor's copies come back equal to the element. That counts
// as nothing to do: no undo step and no broadcast either.
TEST_F(SoundLevelEditorRun, AcceptingWithoutAChangeRecordsNothing) {
    const std::vector<std::uint8_t> before = State();
    CodeRecorder recorder(*project->GetNotifProxy());
    script.result = UI_DialogController::kResultAccepted;
    EXPECT_FALSE(EditSound());
    EXPECT_EQ(script.runs, 1);
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_TRUE(recorder.codes.empty());
    EXPECT_EQ(State(), before);
}

TEST_F(SoundLevelEditorRun, AcceptingAChangeRecordsOneStepSizedByTheClipsItKeeps) {
    // Summed before the edits, because the undo step is expected to hold the clips as they were,
    // not the edited ones.
    std::uint32_t estimates = 0;
    for (const AS_SoundClip& clip : Level().GetClips()) estimates += clip.GetSizeEstimate();
    CodeRecorder recorder(*project->GetNotifProxy());
    script.result = UI_DialogController::kResultAccepted;
    // Each change alone is an edit: the volume (which the settings' comparison leaves out), a
    // mouth shape, the streamed flag.
    const std::function<void(std::vector<AS_SoundClip>&, bool&)> edits[] = {
        [](std::vector<AS_SoundClip>& clips, bool&) {
            // The settings are written through the clip's sound object. If the copies shared that
            // object with the element, the old volume would be overwritten and the undo below
            // could not bring the bytes back.
            MMX_SoundBufferSettings settings = clips[1].GetParams();
            settings.volume = 0.25f;
            (void)clips[1].GetSound()->Assign(settings);
        },
        [](std::vector<AS_SoundClip>& clips, bool&) { clips[0].SetLipSyncPhoneme(6, 2, true); },
        [](std::vector<AS_SoundClip>&, bool& streamed) { streamed = !streamed; },
    };
    // The rounds are independent, since each one ends with an undo that restores the bytes it
    // began with.
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::uint8_t> before = State();
        // Also removes the redo step left by the previous round's undo, so the count of 1 below
        // belongs to this edit.
        History().Clear();
        recorder.codes.clear();
        script.edit = edits[i];
        ASSERT_TRUE(EditSound());
        EXPECT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), u"IDS_EDIT_SOUND");
        if (i == 0) EXPECT_EQ(History().GetByteTotal(), estimates) << "the size of the clips the undo step holds";
        EXPECT_EQ(recorder.codes, (std::vector<std::int32_t>{AS_DopeSheetUpdateData::kCodeCellsChanged}));
        EXPECT_NE(State(), before);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before);
        recorder.codes.clear();
    }
}

TEST_F(SoundLevelEditorRun, UndoAndRedoBringBackTheClipsTheirSettingsEnvelopesMouthTracksAndTheStreamedFlag) {
    const std::vector<std::uint8_t> before = State();
    const std::vector<MMX_SoundBufferSettings> settingsBefore = Settings();
    const std::vector<std::uint8_t> codesBefore = Level().GetClips().front().GetCodes();
    script.result = UI_DialogController::kResultAccepted;
    // Touches everything an undo step must carry in a single edit: the stop frame goes from 16 to
    // 18, the envelope from two points to three, the mouth shape at frame 5 from 6 to 3, and the
    // second clip disappears.
    script.edit = [](std::vector<AS_SoundClip>& clips, bool& streamed) {
        MMX_SoundBufferSettings settings = clips[0].GetParams();
        settings.stopFrame = 18;
        settings.volume = 2.0f;
        settings.envelope.push_back({0.9f, 0.5f, 0.5f});
        (void)clips[0].GetSound()->Assign(settings);
        clips[0].SetLipSyncPhoneme(5, 3, true);
        clips.pop_back();
        streamed = true;
    };
    CodeRecorder recorder(*project->GetNotifProxy());
    ASSERT_TRUE(EditSound());
    const std::vector<std::uint8_t> after = State();
    EXPECT_NE(after, before);
    ASSERT_EQ(Level().GetClips().size(), 1U);
    EXPECT_EQ(Level().GetClips().front().GetStopFrame(), 18);
    EXPECT_EQ(Level().GetClips().front().GetParams().envelope.size(), 3U);
    // Mouth codes are indexed from the clip's start: frame 5 minus start frame 4 is index 1.
    EXPECT_EQ(Level().GetClips().front().GetCodes()[1], 3);
    // The dialog's streamed flag ends up here on the element.
    EXPECT_TRUE(Level().IsSoundSelected());

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Settings(), settingsBefore);
    EXPECT_EQ(Level().GetClips().front().GetCodes(), codesBefore);
    EXPECT_FALSE(Level().IsSoundSelected());
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
    // One broadcast for each of the four steps: the edit, the undo, the redo and the second undo.
    EXPECT_EQ(recorder.codes, std::vector<std::int32_t>(4, AS_DopeSheetUpdateData::kCodeCellsChanged));
}

// The first run is cancelled, yet the second finds the wave forms present: building them is not
// part of the edit and survives a cancel.
TEST_F(SoundLevelEditorRun, MissingWaveFormsAreBuiltUnderTheProgressAndPresentOnesOpenNone) {
    script.result = 0;
    ASSERT_FALSE(Level().GetClips().front().GetSound()->HasWaveForm());
    EXPECT_FALSE(EditSound());
    EXPECT_EQ(progress.starts, 1);
    // The range counts from 0, so two clips end at 1.
    EXPECT_EQ(progress.last, 1) << "a step a clip";
    EXPECT_FALSE(progress.title.empty());
    EXPECT_EQ(script.waveForms, (std::vector<bool>{true, true})) << "built before the editor opens";

    // Resets the counters in place, as EditSound hands the command the address of this same
    // object.
    progress = CountingProgress();
    script.waveForms.clear();
    EXPECT_FALSE(EditSound());
    EXPECT_EQ(progress.starts, 0) << "every wave form there: no progress window";
    EXPECT_EQ(script.waveForms, (std::vector<bool>{true, true}));
}

TEST_F(SoundLevelEditorRun, EveryPlayerStopsWhenTheEditorOpens) {
    MMX_PlaySoundBuffer(*Level().GetClips().front().GetBuffer(), 0.0f);
    // Makes sure a player is really there, otherwise the 0 seen by the dialog would prove nothing.
    ASSERT_EQ(MMX_GetSoundPlayerCount(), 1U);
    EXPECT_FALSE(EditSound());
    EXPECT_EQ(script.playersAtOpening, 0U);
}

// A default iterator stands on no cell. Edit returns false as it does on a cancel, so the run
// count of 0 is what shows that no dialog was opened.
TEST_F(SoundLevelEditorRun, ACellWithoutASoundElementOpensNoEditor) {
    SE_EditSoundLevelCmd command(project.get(), AS_CellIterator(), Scene().GetNumber());
    EXPECT_FALSE(command.Edit(kBarColour));
    EXPECT_EQ(script.runs, 0);
}

}  // namespace sound_level_editor_run_test
