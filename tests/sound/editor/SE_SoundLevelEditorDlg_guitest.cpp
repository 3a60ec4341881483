/*
 * Drives the sound level editor's dialog through its widgets and slots, without starting a player,
 * and checks what its fields show and what reaches the caller's data. The main fixture hands the
 * dialog pointers to its own clip list and streamed flag, so an edit made in the form is read back
 * from those variables. Clips count frames from 0, while the form and the level strip count from
 * 1, so expected values often differ by one. A subclass that records reactions pins their order
 * for each kind of data change. The last test runs the real lip-sync recogniser on a generated
 * sound file.
 */
#include "sound/editor/SE_SingleWaveView.h"
#include "sound/editor/SE_SoundLevelEditorDlg.h"
#include "sound/editor/SE_SoundLevelView.h"

#include "tests/sound/editor/SoundEditorFixtures.h"

#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/dialogs/CLipSyncProgress.h"

#include "lipsync/analysis/LipsyncClipRecogniser.h"

#include "scene/CLipSyncProgressCallBack.h"
#include "scene/LipsyncComputeClip.h"

#include "gui/GUT_ProgressWnd.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace sound_level_editor_dlg_test {

using namespace sound_editor_fixtures;

// The editor on two clips of a one-second mono sound: frames 4..28 and 40..64.
class SoundLevelEditorDlgTest : public ::testing::Test {
protected:
    // Both clips use the same sound, which has a known format. At 24 frames a second its one
    // second fills exactly 24 frames, 4 up to 28 and 40 up to 64, which leaves frames 28 to 39 in
    // no clip. The dialog gets the addresses of the members, so the list must be filled before it
    // is handed over.
    SoundLevelEditorDlgTest() : sound(FormatOnlySound(1.0f)) {
        clips.push_back(ClipOn(sound, 0.0f, 1.0f, 4, 28));
        clips.push_back(ClipOn(sound, 0.0f, 1.0f, 40, 64));
        dialog = std::make_unique<SE_SoundLevelEditorDlg>(nullptr);
        dialog->SetSoundLevelData(&clips, &streamed, 24, 0x00336699);
    }

    // A missing widget is recorded as a failure but still returned as null, so a caller that uses
    // the result at once crashes after the message with the widget's name.
    template <class Widget>
    Widget* Find(const char* name) const {
        Widget* widget = dialog->FindWidget<Widget>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Setting the text from code does not send returnPressed, so the signal is emitted by hand to
    // make the dialog take the value. This also goes round any validator on the field, so that
    // out-of-range text such as -3 reaches the dialog's own clamping.
    void Type(const char* edit, const char* text) const {
        QLineEdit* line = Find<QLineEdit>(edit);
        line->setText(QString::fromLatin1(text));
        emit line->returnPressed();
    }
    // The line edit is looked up directly rather than with Find, because a label's name would
    // otherwise be recorded as a failure before the label is tried.
    [[nodiscard]] QString Text(const char* name) const {
        if (auto* edit = dialog->FindWidget<QLineEdit>(name)) return edit->text();
        return Find<QLabel>(name)->text();
    }

    UT_SharePtr<MMX_SoundData> sound;
    std::vector<AS_SoundClip> clips;
    bool streamed = false;
    // Declared last so that it is destroyed first: it holds pointers to the clips and the flag
    // above.
    std::unique_ptr<SE_SoundLevelEditorDlg> dialog;
};

TEST_F(SoundLevelEditorDlgTest, TheFormHasEveryWidgetAndStartsAtZoom33) {
    for (const char* name : {"rewindLevel", "prevFrameLevel", "playStopLevel", "nextFrameLevel", "gotoendLevel",
                             "loopLevel", "rewindWave", "playStopWave"})
        (void)Find<QToolButton>(name);
    for (const char* name : {"lipSyncA", "lipSyncB", "lipSyncC", "lipSyncD", "lipSyncE", "lipSyncF", "lipSyncG",
                             "lipSyncX", "lipSyncButton", "deleteButton", "importButton"})
        (void)Find<QPushButton>(name);
    EXPECT_EQ(Find<QSlider>("zoomSlider")->value(), 33);
    EXPECT_NEAR(dialog->GetData().GetPixelsPerSecond(), 324.84f, 0.01f);
    ASSERT_NE(dialog->GetLevelView(), nullptr);
    ASSERT_NE(dialog->GetBufferView(), nullptr);
}

// An empty panel is not blank throughout: times and the loop count show zero, frames show 1
// because frame 0 is shown counted from 1, and only the name and the properties have no text.
TEST_F(SoundLevelEditorDlgTest, WithoutASelectionThePanelIsEmpty) {
    EXPECT_EQ(Text("startTimeEdit"), QStringLiteral("0.000"));
    EXPECT_EQ(Text("stopTimeEdit"), QStringLiteral("0.000"));
    EXPECT_EQ(Text("startFrameEdit"), QStringLiteral("1"));
    EXPECT_EQ(Text("stopFrameEdit"), QStringLiteral("1"));
    EXPECT_EQ(Text("loopCountEdit"), QStringLiteral("0"));
    EXPECT_TRUE(Text("soundName").isEmpty());
    EXPECT_TRUE(Text("soundProperties").isEmpty());
    EXPECT_EQ(Find<QSlider>("soundVolume")->value(), 0);
    EXPECT_FALSE(Find<QLineEdit>("startFrameEdit")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("deleteButton")->isEnabled());
}

TEST_F(SoundLevelEditorDlgTest, TheSelectedClipsFieldsAreShownAndTypedValuesClamped) {
    dialog->GetData().SetSelectedClip(0);
    // The stored frames 4 and 28 are shown one higher.
    EXPECT_EQ(Text("startFrameEdit"), QStringLiteral("5"));
    EXPECT_EQ(Text("stopFrameEdit"), QStringLiteral("29"));
    EXPECT_EQ(Text("startTimeEdit"), QStringLiteral("0.000"));
    EXPECT_EQ(Text("stopTimeEdit"), QStringLiteral("1.000"));
    EXPECT_EQ(Text("loopCountEdit"), QStringLiteral("0")) << "a loop count of 1 shows 0";
    EXPECT_EQ(Text("soundProperties"), QStringLiteral("1.000 Sec 22.050 Khz 16 Bits Mono"));
    EXPECT_TRUE(Find<QPushButton>("deleteButton")->isEnabled());

    // The typed number is turned into a frame counted from 0 and then clamped: -3 would be -4,
    // becomes 0, and is shown as 1. The field is written again after the clamp, so it does not
    // keep the typed text.
    Type("startFrameEdit", "-3");
    EXPECT_EQ(clips[0].GetStartFrame(), 0);
    EXPECT_EQ(Text("startFrameEdit"), QStringLiteral("1"));

    dialog->GetData().SetSelectedClip(1);
    // The highest stored frame is 32766, shown as 32767.
    Type("stopFrameEdit", "40000");
    EXPECT_EQ(clips[1].GetStopFrame(), 32766);
    EXPECT_EQ(Text("stopFrameEdit"), QStringLiteral("32767"));
    // The stop frame stays at least one after the start: the clip starts at 40, so the lowest stop
    // is 41.
    Type("stopFrameEdit", "0");
    EXPECT_EQ(clips[1].GetStopFrame(), 41) << "frame 0 asked for, then kept after the clip's start";

    dialog->GetData().SetSelectedClip(0);
    Type("loopCountEdit", "2");
    EXPECT_EQ(dialog->GetData().GetClipLoopCount(0), 2);
    // The way back of the same mapping: 0 typed means the sound is played once, which is stored as
    // a count of 1.
    Type("loopCountEdit", "0");
    EXPECT_EQ(dialog->GetData().GetClipLoopCount(0), 1);
}

// The slider is centred on the unchanged volume: volume = 1 + value / 50, so 50 gives 2.0 and -50
// gives silence.
TEST_F(SoundLevelEditorDlgTest, TheVolumeSliderMapsFiftyStepsToOne) {
    dialog->GetData().SetSelectedClip(1);
    QSlider* volume = Find<QSlider>("soundVolume");
    EXPECT_EQ(volume->value(), 0) << "volume 1.0";
    volume->setValue(50);
    EXPECT_FLOAT_EQ(dialog->GetData().GetClipVolume(1), 2.0f);
    volume->setValue(-50);
    EXPECT_FLOAT_EQ(dialog->GetData().GetClipVolume(1), 0.0f);
}

TEST_F(SoundLevelEditorDlgTest, FrameStepsStayWithinThePlayRange) {
    float start = 0.0f;
    float end = 0.0f;
    dialog->GetData().GetPlayRange(start, end);
    SE_SoundLevelView* level = dialog->GetLevelView();
    // The view accepts the range end itself as the current frame, one past the frame that
    // OnGotoEndlevel chooses. Starting there shows that a step forward does not leave the range.
    level->SetCurrentFrame(static_cast<std::int32_t>(end), SE_SoundLevelView::kKeepOnScreen);
    dialog->OnNextFramelevel();
    EXPECT_EQ(level->GetCurrentFrame(), static_cast<std::int32_t>(end));
    dialog->OnGotoEndlevel();
    EXPECT_EQ(level->GetCurrentFrame(), static_cast<std::int32_t>(end) - 1);
    dialog->OnRewindlevel();
    EXPECT_EQ(level->GetCurrentFrame(), static_cast<std::int32_t>(start));
    dialog->OnPrevFramelevel();
    EXPECT_EQ(level->GetCurrentFrame(), static_cast<std::int32_t>(start));
    EXPECT_EQ(Text("currentFrame"), QString::number(static_cast<std::int32_t>(start)));
}

// The click checks the button before the dialog finds that there is no clip to play, so the dialog
// has to uncheck it again; otherwise it would look as if something were playing.
TEST_F(SoundLevelEditorDlgTest, PlayingTheWaveWithoutASelectionUnchecksItself) {
    QToolButton* play = Find<QToolButton>("playStopWave");
    play->click();
    EXPECT_FALSE(play->isChecked());
    EXPECT_EQ(dialog->GetPlayer(), nullptr);
}

TEST_F(SoundLevelEditorDlgTest, TheStreamedBoxWritesTheCallersFlag) {
    Find<QCheckBox>("streamed")->setChecked(true);
    EXPECT_TRUE(streamed);
}

// ---- Reactions to the data

using Reaction = SE_SoundLevelEditorDlg::Reaction;

// The editor, recording each reaction to a change of its data before carrying it out.
class SpyDialog final : public SE_SoundLevelEditorDlg {
public:
    // While the base constructor runs, virtual calls do not reach this class, so reactions during
    // construction are not recorded and the list is not touched before it exists.
    SpyDialog() : SE_SoundLevelEditorDlg(nullptr) {}
    std::vector<Reaction> reactions;

protected:
    void React(Reaction reaction) override {
        reactions.push_back(reaction);
        // The base still carries out the reaction, so any further reaction it sets off through
        // React would be recorded after this one.
        SE_SoundLevelEditorDlg::React(reaction);
    }
};

TEST_F(SoundLevelEditorDlgTest, EachChangeOfTheDataGetsItsReactionsInOrder) {
    using R = Reaction;
    struct Case {
        SE_UpdateData mask;
        std::vector<Reaction> reactions;
    };
    // The lists are compared whole, so an extra, missing or swapped reaction fails. The position
    // of the zoom entry matters too: the end of the test refers to it as cases[7], and an entry
    // put in before it shifts that index.
    const Case cases[] = {
        {kSE_SelectionChanged, {R::kRefreshLevel, R::kRefreshBuffer, R::kSelectionChanged, R::kUpdateButtons}},
        {kSE_ClipTimesChanged,
         {R::kLayOutBuffer, R::kResetCursorTime, R::kRefreshLevel, R::kRefreshBuffer, R::kUpdateClipPanel,
          R::kUpdateFramePanel, R::kUpdateButtons}},
        {kSE_ClipAdded,
         {R::kRebuildClipViews, R::kExtendRangeToClips, R::kRefreshLevel, R::kRefreshBuffer, R::kUpdateFramePanel,
          R::kUpdateButtons}},
        {kSE_ClipDeleted,
         {R::kRebuildClipViews, R::kExtendRangeToClips, R::kRefreshLevel, R::kRefreshBuffer, R::kUpdateFramePanel,
          R::kSelectionChanged, R::kUpdateButtons}},
        {kSE_ClipFramesChanged,
         {R::kRebuildClipViews, R::kRefreshLevel, R::kRefreshBuffer, R::kUpdateClipPanel, R::kUpdateFramePanel,
          R::kUpdateButtons}},
        {kSE_LoopCountChanged,
         {R::kLayOutClips, R::kExtendRangeToClips, R::kLayOutBuffer, R::kRefreshLevel, R::kRefreshBuffer,
          R::kUpdateClipPanel, R::kUpdateFramePanel, R::kUpdateButtons}},
        {kSE_EnvelopeChanged, {R::kRefreshBuffer}},
        {kSE_ZoomChanged, {R::kLayOutClips, R::kLayOutBuffer, R::kRefreshLevel, R::kRefreshBuffer}},
        {kSE_PlayRangeChanged, {}},
    };
    SpyDialog spy;
    spy.SetSoundLevelData(&clips, &streamed, 24, 0);
    spy.GetData().SetSelectedClip(0);
    for (const Case& c : cases) {
        // Cleared for each case, since setting the data and selecting a clip above may have left
        // reactions of their own.
        spy.reactions.clear();
        // Only the notice is sent here, the data stays as it is: after the mask for a deleted clip
        // both clips are still in the list.
        spy.DataChanged(c.mask);
        EXPECT_EQ(spy.reactions, c.reactions) << "mask " << c.mask;
    }
    // The dialog hears its data: a new zoom lays both strips out again.
    spy.reactions.clear();
    // Here the notice comes from the data itself, which shows that the dialog is connected to it
    // and not just able to react when called.
    spy.GetData().SetZoom(0.5f);
    EXPECT_EQ(spy.reactions, cases[7].reactions);
}

// ---- Mouth shapes

TEST_F(SoundLevelEditorDlgTest, TheMouthButtonsSetTheShapeOfTheCurrentFrameOnlyWhereTheClipHasLipSync) {
    // Every frame of the first clip starts with shape 8, so a click that wrote to the first frame
    // instead of the current one would show in the check of code 0 below.
    for (std::int32_t frame = 4; frame < 28; ++frame) clips[0].SetLipSyncPhoneme(frame, 8, false);
    clips[0].MarkLipSyncComplete();
    SE_SoundLevelView* level = dialog->GetLevelView();
    const char* const buttons[] = {"lipSyncA", "lipSyncB", "lipSyncC", "lipSyncD",
                                   "lipSyncE", "lipSyncF", "lipSyncG", "lipSyncX"};
    // Each shape gets a frame of its own. Shape 3 is set at level frame 13, which is frame 12
    // counted from 0 and lies 8 frames after the clip's start at 4, so its code is at index 8. The
    // label check below goes back to that frame and expects (C).
    for (std::int32_t shape = 1; shape <= 8; ++shape) {
        level->SetCurrentFrame(10 + shape, SE_SoundLevelView::kKeepOnScreen);
        QPushButton* button = Find<QPushButton>(buttons[shape - 1]);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_EQ(clips[0].GetCodes()[static_cast<std::size_t>(10 + shape - 1 - 4)], shape) << buttons[shape - 1];
    }
    level->SetCurrentFrame(13, SE_SoundLevelView::kKeepOnScreen);
    EXPECT_EQ(Text("lipsyncUserName"), QStringLiteral("(C)"));
    EXPECT_EQ(clips[0].GetCodes()[0], 8) << "frames not current keep theirs";
    EXPECT_FALSE(clips[0].GetCompleteFlag()) << "a user's edit";

    // Frame 45 lies in the clip without lip-sync, frame 35 in no clip.
    for (const std::int32_t frame : {45, 35}) {
        level->SetCurrentFrame(frame, SE_SoundLevelView::kKeepOnScreen);
        EXPECT_FALSE(Find<QPushButton>("lipSyncA")->isEnabled()) << frame;
        EXPECT_TRUE(Text("lipsyncUserName").isEmpty()) << frame;
        // The slot is called directly because a click on a disabled button does nothing. The slot
        // itself must leave a clip without lip-sync as it is.
        dialog->OnLipsyncMouthA();
        EXPECT_FALSE(clips[1].HasLipSync()) << frame;
    }
}

// A WAV file made by the sox program: a mono 22050 Hz tone of the given seconds; empty when
// sox fails.
std::string MakeToneWave(const QTemporaryDir& folder, double seconds) {
    const std::string path = QDir(folder.path()).absoluteFilePath(QStringLiteral("tone.wav")).toStdString();
    const std::string command = "sox -n -r 22050 -b 16 -c 1 '" + path + "' synth " + std::to_string(seconds) +
                                " sine 180 sine 900 remix - vol 0.6 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    return path;
}

UT_SharePtr<MMX_SoundData> SoundOfWave(const std::string& path, const UT_String& name) {
    std::ifstream stream(path, std::ios::binary);
    // Stream buffer iterators copy each byte as it is, where formatted reading would skip bytes
    // that look like white space. A file that cannot be opened gives an empty vector.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(bytes, name);
    return sound;
}

// Lets the analysis run to its end.
class QuietProgress final : public CLipSyncProgressCallBack {
public:
    void Start() override {}
    void Finish() override {}
    void SetPartCount(int) override {}
    void StartPart(int) override {}
    bool Progress(int) override { return true; }
};

// Counts the lip-sync progress windows shown while it lives.
class LipSyncWindowWatcher final : public QObject {
public:
    // A filter on the application object sees the events of the widgets in it, so the progress
    // window can be noticed although the dialog creates it out of the test's reach. The
    // application must exist before this object.
    LipSyncWindowWatcher() { qApp->installEventFilter(this); }
    ~LipSyncWindowWatcher() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<GUT_ProgressWnd*>(watched) != nullptr) ++shown;
        // False lets the event go on to its receiver, so that watching does not change what is
        // shown.
        return false;
    }
};

// Decoding is installed for the lifetime of each test because these sounds come from real file
// bytes. The install and uninstall calls must stay paired. The temporary folder is deleted with
// the fixture, so files made in it need no cleaning up.
class SoundLevelEditorOnAFile : public ::testing::Test {
protected:
    SoundLevelEditorOnAFile() { MMX_InstallSoundDecoding(); }
    ~SoundLevelEditorOnAFile() override { MMX_UninstallSoundDecoding(); }
    QTemporaryDir folder;
};

TEST_F(SoundLevelEditorOnAFile, TheSoundOfASoxFileIsDescribedAndTheLipSyncButtonRunsTheRecogniser) {
    const std::string wave = MakeToneWave(folder, 2.5);
    ASSERT_FALSE(wave.empty()) << "sox";
    UT_SharePtr<MMX_SoundData> tone = SoundOfWave(wave, u"tone.wav");
    // 60 frames at 24 a second are 2.5 s, the length of the tone, so the clip covers the whole
    // sound. The clips and the flag are declared before the dialog because it keeps pointers to
    // them and must go first.
    std::vector<AS_SoundClip> clips{ClipOn(tone, 0.0f, 2.5f, 0, 60)};
    ASSERT_TRUE(clips[0].GetSound()->EnsureFormatInfo()) << "as the edit command does before the editor opens";
    bool streamed = false;
    SE_SoundLevelEditorDlg dialog(nullptr);
    dialog.SetSoundLevelData(&clips, &streamed, 24, 0);
    dialog.GetData().SetSelectedClip(0);
    EXPECT_EQ(dialog.FindWidget<QLabel>("soundProperties")->text(), QStringLiteral("2.500 Sec 22.050 Khz 16 Bits Mono"));
    EXPECT_EQ(dialog.FindWidget<QLabel>("soundName")->text(), QStringLiteral("tone.wav"));

    // The recogniser is a global setting, so the previous one is kept and put back. That happens
    // before the assertions below, since a failed ASSERT leaves the test at once and would skip
    // the restore.
    const LipsyncRecognizer previous = LipsyncSetRecognizer(&LipsyncRecogniseClip);
    LipSyncWindowWatcher watcher;
    dialog.FindWidget<QPushButton>("lipSyncButton")->click();
    // A second clip with the same sound, times and frames is analysed without the dialog, with the
    // same recogniser and frame rate, to give the codes the button should have produced. No fixed
    // codes are written into the test.
    AS_SoundClip direct = ClipOn(tone, 0.0f, 2.5f, 0, 60);
    QuietProgress quiet;
    LipsyncComputeClip(direct, 24.0, quiet);
    (void)LipsyncSetRecognizer(previous);

    // At least one, because each show event counts and a window may be shown more than once.
    EXPECT_GE(watcher.shown, 1) << "under its progress window";
    // Checked first, as two empty results would also compare equal.
    ASSERT_FALSE(clips[0].GetCodes().empty());
    EXPECT_EQ(clips[0].GetCodes(), direct.GetCodes()) << "what the recogniser finds in the clip";
    EXPECT_TRUE(dialog.FindWidget<QPushButton>("lipSyncA")->isEnabled()) << "the current frame has a shape now";
    EXPECT_FALSE(dialog.FindWidget<QLabel>("lipsyncUserName")->text().isEmpty());
}

}  // namespace sound_level_editor_dlg_test
