// The sound element editor in the real main window, opened by the "Edit Sound..." command of the
// timeline's sound-row menu: on a sentence spoken by espeak-ng the clip's stop edge is dragged, an envelope point is
// added and lip-sync runs; accepting makes one undoable step that the element and the exposure
// sheet show, and undo brings both back. Pictures are kept in test-artifacts/app.
#include "tests/app/AppNavigationFixture.h"
#include "tests/support/FileBytes.h"

#include "sound/editor/SE_ScrollerQt.h"
#include "sound/editor/SE_SingleWaveView.h"
#include "sound/editor/SE_SoundLevelEditorDlg.h"
#include "sound/editor/SE_SoundLevelView.h"

#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_Rulers.h"
#include "timeline/TL_TracksControl.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TracksView.h"

#include "dopesheet/CDopeSheetView.h"

#include "commands/DC_CreateLevelCommand.h"
#include "commands/DC_ImportSoundCommand.h"

#include "gui/UI_ActionTable.h"
#include "gui/UI_OKCancelButtons.h"
#include "gui/command/GUT_Action.h"

#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundLevel.h"

#include "platform/UT_CommandHistory.h"
#include "app/JyxPanelBuilder.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sound_editor_from_timeline {

constexpr std::int32_t kShortenBy = 10;  // frames the stop edge is dragged left
constexpr int kEditorZoom = 10;          // slider value: the whole sentence fits the strip
constexpr int kAttempts = 200;           // looks for a window every 50 ms for ten seconds
constexpr int kAttemptMs = 50;

// Has espeak-ng speak the text into a WAV file; the error when it cannot.
QString Speak(const std::filesystem::path& wave, const QString& text) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (program.isEmpty()) return QStringLiteral("espeak-ng is not installed");
    QProcess process;
    process.start(program, {QStringLiteral("-w"), QString::fromStdString(wave.string()), text});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError());
    return {};
}

void Keep(QWidget* widget, const char* name) {
    const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(widget->grab().save(folder.filePath(QString::fromLatin1(name)))) << name;
}

// A mouse event of the button at a point of the widget, straight to the widget (a click through
// the display would also ask the main window for its own context menu).
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton pressed = Qt::LeftButton) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : pressed;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button,
                      type == QEvent::MouseButtonPress ? pressed : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Where a point of a view lies in its scroller's widget.
QPoint InScroller(const SE_View& view, std::int32_t x, std::int32_t y) {
    UT_Point point{x, y};
    view.LocalToPortPoint(point);
    return {point.x, point.y};
}

// What the editor saw and did while it ran.
struct EditorRun {
    bool opened = false;
    std::int32_t stopBefore = -1;
    std::int32_t stopAfter = -1;
    std::size_t envelopePoints = 0;
    bool lipSync = false;
};

class SoundEditorFromTimeline : public Navigation {
protected:
    [[nodiscard]] CAnimationSetObj& Project() const { return *application->GetProject(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *Project().GetCommandHistory(); }
    [[nodiscard]] TL_StrivelTimeline& Timeline() const { return *application->GetPanelBuilder().GetTimeline(); }
    [[nodiscard]] QWidget* TracksPane() const {
        return Timeline().GetTracksView().GetBasicImplementation()->GetWidget();
    }
    [[nodiscard]] AS_SoundLevel* Sound() const {
        return dynamic_cast<AS_SoundLevel*>(Scene().GetLevel(soundId));
    }

    // A sound element named "Speech" holding the whole file from frame 0, made as the user's
    // commands make it; the history is emptied afterwards.
    void AddSpeech(const std::filesystem::path& wave) {
        DC_CreateLevelCommand create(&Project(), true, 1, u"Speech", kDC_SoundLevelKind, AS_ViewPosition{}, 0,
                                     Scene().GetNumber());
        ASSERT_TRUE(History().Execute(create, u"New Sound Element"));
        const AS_DopeSheetLevelObj* made = Cell().GetCurrentLevel();
        ASSERT_NE(dynamic_cast<const AS_SoundLevel*>(made), nullptr);
        soundId = made->GetId();
        MMX_SoundData* speech = Project().GetSoundBank()->AddFromMemory(u"speech.wav", ReadFileBytes(wave));
        ASSERT_NE(speech, nullptr);
        DC_ImportSoundCommand import(&Project(), true, Cell(), 0, speech, nullptr, Scene().GetNumber());
        ASSERT_TRUE(History().Execute(import, u"Import Sound"));
        ASSERT_EQ(Sound()->GetClips().size(), 1U);
        History().Clear();
        QApplication::processEvents();
    }

    // The timeline row of the sound element; -1 when it shows none.
    [[nodiscard]] std::int32_t SoundRow() const {
        TL_StrivelLayerList& list = Timeline().GetLayerList();
        for (std::int32_t row = 0; row < list.GetRowCount(); ++row)
            if (dynamic_cast<TL_SoundLayer*>(list.GetLayer(row)) != nullptr) return row;
        return -1;
    }

    // Drives the editor once it shows: the stop edge of the clip dragged left, an envelope
    // point added on the time strip, lip-sync run, OK.
    void DriveEditor(EditorRun& run, int attempts = kAttempts) {
        auto* editor = application->GetMainWindow()->findChild<SE_SoundLevelEditorDlg*>();
        if (editor == nullptr || editor->GetDialog() == nullptr || !editor->GetDialog()->isVisible()) {
            if (attempts > 0)
                QTimer::singleShot(kAttemptMs, application->GetMainWindow(),
                                   [this, &run, attempts] { DriveEditor(run, attempts - 1); });
            return;
        }
        run.opened = true;
        QTest::qWait(100);
        DriveEditorWidgets(*editor, run);
        if (editor->GetDialog()->isVisible()) editor->GetDialog()->close();  // a step failed: cancel
    }

    static void DriveEditorWidgets(SE_SoundLevelEditorDlg& editor, EditorRun& run) {
        SE_SoundLevelDlgData& data = editor.GetData();
        ASSERT_EQ(data.GetClipCount(), 1);
        editor.FindWidget<QSlider>("zoomSlider")->setValue(kEditorZoom);
        auto* levelStrip = editor.FindWidget<SE_ScrollerQt>("levelScroller");
        auto* timeStrip = editor.FindWidget<SE_ScrollerQt>("bufferScroller");
        ASSERT_NE(levelStrip, nullptr);
        ASSERT_NE(timeStrip, nullptr);
        QApplication::processEvents();
        Keep(editor.GetDialog(), "sound_editor_opened.png");

        // The clip's stop edge, dragged kShortenBy frames to the left.
        run.stopBefore = data.GetClipStopFrame(0);
        const SE_View* clip = editor.GetLevelView()->FindSubViewById(1);
        ASSERT_NE(clip, nullptr);
        const QPoint edge = InScroller(*clip, clip->GetFrameWidth() - 3, clip->GetFrameHeight() / 2);
        const QPoint target = edge - QPoint(static_cast<int>(kShortenBy * data.GetPixelsPerFrame()), 0);
        SendMouse(levelStrip, QEvent::MouseButtonPress, edge);
        EXPECT_EQ(data.GetSelectedClip(), 0) << "the press selects the clip";
        for (const QPoint& at : {(edge + target) / 2, target}) {
            QCursor::setPos(levelStrip->mapToGlobal(at));
            QApplication::processEvents();
            levelStrip->Pulse();
        }
        SendMouse(levelStrip, QEvent::MouseButtonRelease, target);
        run.stopAfter = data.GetClipStopFrame(0);

        // A point on the flat envelope of the left channel, in the middle of the loop.
        const SE_WaveViewWithSel* wave = editor.GetBufferView()->GetWaveView();
        const SE_WaveViewWithSel::Geometry g = wave->GetGeometry();
        ASSERT_TRUE(g.valid);
        const QPoint onEnvelope =
            InScroller(*wave, (g.all.first.x + g.all.second.x) / 2, g.baseline - g.half);
        SendMouse(timeStrip, QEvent::MouseButtonPress, onEnvelope);
        SendMouse(timeStrip, QEvent::MouseButtonRelease, onEnvelope);
        std::vector<MMX_EnvelopePoint> points;
        std::int32_t maximum = 0;
        (void)data.GetClipEnvelope(0, points, maximum);
        run.envelopePoints = points.size();

        // Lip-sync of the selected clip, under its progress window.
        auto* lipSync = editor.FindWidget<QPushButton>("lipSyncButton");
        ASSERT_TRUE(lipSync->isEnabled());
        lipSync->click();
        run.lipSync = data.HasLipSyncAt(data.GetClipStartFrame(0));
        QApplication::processEvents();
        Keep(editor.GetDialog(), "sound_editor_edited.png");
        editor.FindWidget<UI_OKCancelButtons>("m_OKCancelButtons")->GetOKButton()->click();
    }

    std::int32_t soundId = -1;
};

TEST_F(SoundEditorFromTimeline, TheSoundRowMenuEditsASpokenClipInOneUndoableStep) {
    const std::filesystem::path wave = world.Path() / "speech.wav";
    const QString failure = Speak(wave, QStringLiteral("Hello there. Shall we animate today?"));
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    AddSpeech(wave);
    if (HasFatalFailure()) return;
    const AS_SoundClip before = Sound()->GetClips().front();
    const std::int32_t oldStop = before.GetStopFrame();
    ASSERT_GT(oldStop, kShortenBy + 10) << "a sentence of more than a second";
    EXPECT_FALSE(before.HasLipSync());

    application->GetMainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(application->GetMainWindow()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return TracksPane()->isVisible() && TracksPane()->width() > 100; }, 2000));
    const std::int32_t row = SoundRow();
    ASSERT_GE(row, 0) << "the timeline shows the sound element";
    TL_TracksView& tracks = Timeline().GetTracksView();
    const std::int32_t cellWidth = tracks.GetRuler().GetCellWidth();
    const QPoint onClip(2 * cellWidth + cellWidth / 2 - tracks.GetStrip().GetOffsetX(),
                        TL_Ruler::kHeight + row * TL_TracksControl::kRowHeight + TL_TracksControl::kRowHeight / 2);
    QTest::mouseClick(TracksPane(), Qt::LeftButton, Qt::NoModifier, onClip);
    Keep(application->GetMainWindow(), "sound_editor_before.png");

    // "Edit Sound..." chosen from the row's right-click menu, and the editor driven as a user
    // would.
    GUT_Action* editSound = application->GetActionTable().FindAction(QStringLiteral("editSound"));
    ASSERT_NE(editSound, nullptr);
    const QString editSoundText = editSound->GetAction()->text();
    EditorRun run;
    QStringList seen;
    QTimer::singleShot(200, application->GetMainWindow(), [this, &run, &seen, editSoundText] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        for (QAction* action : popup->actions()) {
            seen.push_back(action->text());
            if (action->text() == editSoundText && action->isEnabled()) {
                QTimer::singleShot(kAttemptMs, application->GetMainWindow(), [this, &run] { DriveEditor(run); });
                QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(action).center());
                return;
            }
        }
        popup->close();
    });
    SendMouse(TracksPane(), QEvent::MouseButtonPress, onClip, Qt::RightButton);
    SendMouse(TracksPane(), QEvent::MouseButtonRelease, onClip, Qt::RightButton);
    ASSERT_TRUE(RunUntil([&] { return !seen.isEmpty(); })) << "the row's menu opened";
    ASSERT_TRUE(seen.contains(editSoundText)) << seen.join(',').toStdString();
    ASSERT_TRUE(RunUntil([&] { return run.opened && application->GetMainWindow()->findChild<SE_SoundLevelEditorDlg*>() == nullptr; }))
        << "the editor opened and closed";
    EXPECT_EQ(run.stopBefore, oldStop);
    EXPECT_EQ(run.stopAfter, oldStop - kShortenBy);
    EXPECT_EQ(run.envelopePoints, 1U);
    EXPECT_TRUE(run.lipSync);

    // One step: the element has the edit, the exposure sheet shows it.
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), u"Edit Sound");
    const AS_SoundClip& edited = Sound()->GetClips().front();
    EXPECT_EQ(edited.GetStopFrame(), oldStop - kShortenBy);
    EXPECT_EQ(edited.GetParams().envelope.size(), 1U);
    ASSERT_TRUE(edited.HasLipSync()) << "the recogniser found mouth shapes";
    const std::vector<std::uint8_t> codes = edited.GetCodes();
    for (std::int32_t frame = 0; frame < static_cast<std::int32_t>(codes.size()); ++frame) {
        EXPECT_EQ(Sound()->GetMouthShapeAt(frame), codes[static_cast<std::size_t>(frame)]) << frame;
    }
    EXPECT_EQ(Sound()->FindClipAt(oldStop - kShortenBy), nullptr) << "the exposure ends earlier";
    QApplication::processEvents();
    Keep(application->GetMainWindow(), "sound_editor_accepted.png");
    if (CDopeSheetView* sheet = application->GetPanelBuilder().GetExposureSheet()) Keep(sheet, "sound_editor_accepted_sheet.png");

    // Undo brings back the length and the empty mouth track.
    ASSERT_TRUE(History().Undo());
    const AS_SoundClip& restored = Sound()->GetClips().front();
    EXPECT_EQ(restored.GetStopFrame(), oldStop);
    EXPECT_TRUE(restored.GetParams().envelope.empty());
    EXPECT_FALSE(restored.HasLipSync());
    EXPECT_NE(Sound()->FindClipAt(oldStop - kShortenBy), nullptr);
    QApplication::processEvents();
    Keep(application->GetMainWindow(), "sound_editor_undone.png");
    if (CDopeSheetView* sheet = application->GetPanelBuilder().GetExposureSheet()) Keep(sheet, "sound_editor_undone_sheet.png");
}

}  // namespace sound_editor_from_timeline
