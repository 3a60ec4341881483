#pragma once
#include "sound/editor/SE_DataObserverInterface.h"
#include "sound/editor/SE_SoundLevelDlgData.h"
#include "sound/editor/SE_SoundLevelView.h"

#include "gui/UI_DialogController.h"

#include "platform/UT_Dialog.h"

#include <QtGui/QPixmap>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AS_SoundClip;
class MMX_SoundDataIteratorInterface;
class MMX_SoundPlayer;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QTimer;
class QToolButton;
class SE_ScrollerQt;
class SE_SingleWaveView;

// What the sound-level edit command needs of the sound level editor: a modal dialog that edits
// the clip list and the streamed flag it is given, in place.
class SE_SoundLevelEditorDlgIntr : public UT_Dialog {
public:
    // Binds the dialog to the clips and the flag (both stay the caller's) and sets it up; a
    // second call does nothing.
    virtual void SetSoundLevelData(std::vector<AS_SoundClip>* clips, bool* streamed, std::int32_t frameRate,
                                   std::int32_t elementColor) = 0;
};

// The sound level editor: the clips of one sound element on a frame strip (level strip), the
// selected clip's sound on a time strip (buffer strip), the selected clip's fields, the streamed
// flag, the mouth shape of the current frame and playback of either strip, drawn in the form
// "forms/SoundLevelEditorDlg.ui". Every change goes into its data model, which edits the
// caller's clips in place. At most one sound player exists while it plays; a 50 ms timer makes
// the play cursor follow it, and while it plays the strips take no mouse input. GUI thread only.
class SE_SoundLevelEditorDlg : public UI_DialogController,
                               public SE_SoundLevelEditorDlgIntr,
                               public SE_DataObserverInterface,
                               public SE_SoundLevelEditorPanel {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/SoundLevelEditorDlg.ui";
    static constexpr std::int32_t kInitialZoom = 33;  // slider value; zoom = value / 100
    static constexpr std::int32_t kMaxFrame = 32767;
    static constexpr int kPlaybackPeriodMs = 50;
    static constexpr int kTransportIconMetric = 68;  // the style's pixel metric of that number
    static constexpr std::int32_t kMouthShapes = 8;

    // Makes the player of a source (MMX_CreateSoundPlayer unless a test gives its own); may throw.
    using PlayerFactory =
        std::function<std::unique_ptr<MMX_SoundPlayer>(std::unique_ptr<MMX_SoundDataIteratorInterface>)>;

    explicit SE_SoundLevelEditorDlg(QWidget* parent);
    ~SE_SoundLevelEditorDlg() override;

    // ---- UT_Dialog (result code: 1 accepted, 0 rejected)
    int DoModal() override { return Exec(); }
    [[nodiscard]] int GetResult() const override { return GetResultCode(); }
    void Show() override { UI_DialogController::Show(); }
    void Hide() override { UI_DialogController::Hide(); }
    [[nodiscard]] bool IsVisible() const override { return UI_DialogController::IsVisible(); }
    void SetSoundLevelData(std::vector<AS_SoundClip>* clips, bool* streamed, std::int32_t frameRate,
                           std::int32_t elementColor) override;

    void DataChanged(const SE_UpdateData& data) override;
    void UpdateFramePanel() override;
    void UpdateClipPanel();
    void UpdateButtons();
    void SelectionChanged();

    [[nodiscard]] SE_SoundLevelDlgData& GetData() noexcept { return m_data; }
    [[nodiscard]] SE_SoundLevelView* GetLevelView() const noexcept { return m_levelView; }
    [[nodiscard]] SE_SingleWaveView* GetBufferView() const noexcept { return m_bufferView; }
    [[nodiscard]] MMX_SoundPlayer* GetPlayer() const noexcept { return m_player.get(); }
    [[nodiscard]] bool IsLevelMode() const noexcept { return m_levelMode; }
    [[nodiscard]] QTimer* GetPlaybackTimer() const noexcept { return m_timer; }
    void SetPlayerFactory(PlayerFactory factory) { m_playerFactory = std::move(factory); }

    // What DataChanged does for a change mask, in the order it does it.
    enum class Reaction {
        kRebuildClipViews,
        kLayOutClips,
        kExtendRangeToClips,
        kLayOutBuffer,
        kResetCursorTime,
        kRefreshLevel,
        kRefreshBuffer,
        kUpdateClipPanel,
        kUpdateFramePanel,
        kSelectionChanged,
        kUpdateButtons,
    };

public slots:
    void zoomChanged(int value);
    void OnStartFrameChange();
    void OnStopFrameChange();
    void OnRewindlevel();
    void OnPrevFramelevel();
    void OnPlayStoplevel(bool on);
    void OnStoplevel();
    void OnPlaylevel();
    void OnNextFramelevel();
    void OnGotoEndlevel();
    void OnPlayStopwave(bool on);
    void OnStopwave();
    void OnPlaywave();
    void OnRewindwave();
    void OnLipsyncMouthA() { SetMouth(1); }
    void OnLipsyncMouthB() { SetMouth(2); }
    void OnLipsyncMouthC() { SetMouth(3); }
    void OnLipsyncMouthD() { SetMouth(4); }
    void OnLipsyncMouthE() { SetMouth(5); }
    void OnLipsyncMouthF() { SetMouth(6); }
    void OnLipsyncMouthG() { SetMouth(7); }
    void OnLipsyncMouthX() { SetMouth(8); }
    void OnStreamLevel(bool on);
    void OnLoopingChange();
    void OnStartTimeChange();
    void OnStopTimeChange();
    void OnEnableScrubbingClicked(bool on);
    void SetBufferVolume(int value);
    void OnPlaybackTimer();
    void OnLipSync();
    void OnDelete();
    void OnImport();

protected:
    // Carries out one reaction of DataChanged.
    virtual void React(Reaction reaction);

private:
    void SetUp();
    void FindWidgets();
    void LoadPictures();
    void Connect();
    void SetMouth(std::int32_t shape);
    [[nodiscard]] std::int32_t Selected() const;  // -1 unless a valid clip is selected
    void SetFrameFromEdit(QLineEdit* edit, bool start);
    void StartPlaying(bool level);
    void StopSequence();
    void EnableScrollers(bool enabled);
    void StopTimer();
    void ShowPlaying(QToolButton* active);
    [[nodiscard]] std::unique_ptr<MMX_SoundPlayer> MakePlayer(std::unique_ptr<MMX_SoundDataIteratorInterface> source);

    SE_SoundLevelDlgData m_data;
    SE_SoundLevelView* m_levelView = nullptr;   // owned by its scroller
    SE_SingleWaveView* m_bufferView = nullptr;  // owned by its scroller

    SE_ScrollerQt* m_levelScroller = nullptr;
    QScrollBar* m_levelScrollBar = nullptr;
    SE_ScrollerQt* m_bufferScroller = nullptr;
    QScrollBar* m_bufferScrollBar = nullptr;
    QToolButton* m_rewindLevel = nullptr;
    QToolButton* m_prevFrameLevel = nullptr;
    QToolButton* m_playStopLevel = nullptr;
    QToolButton* m_nextFrameLevel = nullptr;
    QToolButton* m_gotoEndLevel = nullptr;
    QToolButton* m_loopLevel = nullptr;
    QToolButton* m_rewindWave = nullptr;
    QToolButton* m_playStopWave = nullptr;
    QLineEdit* m_startFrameEdit = nullptr;
    QLineEdit* m_stopFrameEdit = nullptr;
    QLineEdit* m_loopCountEdit = nullptr;
    QLineEdit* m_startTimeEdit = nullptr;
    QLineEdit* m_stopTimeEdit = nullptr;
    QSlider* m_soundVolume = nullptr;
    QSlider* m_zoomSlider = nullptr;
    QCheckBox* m_scrubbingCheckbox = nullptr;
    QCheckBox* m_streamed = nullptr;
    QPushButton* m_lipSyncButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_importButton = nullptr;
    std::array<QPushButton*, kMouthShapes> m_mouthButtons{};
    QLabel* m_lipsyncPreview = nullptr;
    QLabel* m_lipsyncUserName = nullptr;
    QLabel* m_currentFrame = nullptr;
    QLabel* m_soundName = nullptr;
    QLabel* m_soundProperties = nullptr;

    std::array<QPixmap, kMouthShapes> m_bigMouths;
    std::unique_ptr<MMX_SoundPlayer> m_player;
    bool m_levelMode = false;
    bool m_stopRequested = false;
    QTimer* m_timer = nullptr;  // a child, made on the first playback
    bool m_initialised = false;
    PlayerFactory m_playerFactory;
};
