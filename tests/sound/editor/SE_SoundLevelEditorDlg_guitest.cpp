#include "sound/editor/SE_SingleWaveView.h"
#include "sound/editor/SE_SoundLevelEditorDlg.h"
#include "sound/editor/SE_SoundLevelView.h"

#include "tests/sound/editor/SoundEditorFixtures.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sound_level_editor_dlg_test {

using namespace sound_editor_fixtures;

// The editor on two clips of a one-second mono sound: frames 4..28 and 40..64.
class SoundLevelEditorDlgTest : public ::testing::Test {
protected:
    SoundLevelEditorDlgTest() : sound(FormatOnlySound(1.0f)) {
        clips.push_back(ClipOn(sound, 0.0f, 1.0f, 4, 28));
        clips.push_back(ClipOn(sound, 0.0f, 1.0f, 40, 64));
        dialog = std::make_unique<SE_SoundLevelEditorDlg>(nullptr);
        dialog->SetSoundLevelData(&clips, &streamed, 24, 0x00336699);
    }

    template <class Widget>
    Widget* Find(const char* name) const {
        Widget* widget = dialog->FindWidget<Widget>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Type(const char* edit, const char* text) const {
        QLineEdit* line = Find<QLineEdit>(edit);
        line->setText(QString::fromLatin1(text));
        emit line->returnPressed();
    }
    [[nodiscard]] QString Text(const char* name) const {
        if (auto* edit = dialog->FindWidget<QLineEdit>(name)) return edit->text();
        return Find<QLabel>(name)->text();
    }

    UT_SharePtr<MMX_SoundData> sound;
    std::vector<AS_SoundClip> clips;
    bool streamed = false;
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
    EXPECT_EQ(Text("startFrameEdit"), QStringLiteral("5"));
    EXPECT_EQ(Text("stopFrameEdit"), QStringLiteral("29"));
    EXPECT_EQ(Text("startTimeEdit"), QStringLiteral("0.000"));
    EXPECT_EQ(Text("stopTimeEdit"), QStringLiteral("1.000"));
    EXPECT_EQ(Text("loopCountEdit"), QStringLiteral("0")) << "a loop count of 1 shows 0";
    EXPECT_EQ(Text("soundProperties"), QStringLiteral("1.000 Sec 22.050 Khz 16 Bits Mono"));
    EXPECT_TRUE(Find<QPushButton>("deleteButton")->isEnabled());

    Type("startFrameEdit", "-3");
    EXPECT_EQ(clips[0].GetStartFrame(), 0);
    EXPECT_EQ(Text("startFrameEdit"), QStringLiteral("1"));

    Type("loopCountEdit", "2");
    EXPECT_EQ(dialog->GetData().GetClipLoopCount(0), 2);
    Type("loopCountEdit", "0");
    EXPECT_EQ(dialog->GetData().GetClipLoopCount(0), 1);
}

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

}  // namespace sound_level_editor_dlg_test
