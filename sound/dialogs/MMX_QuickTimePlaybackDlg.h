#pragma once
#include "gui/UI_DialogController.h"

#include "platform/UT_String.h"

#include <QtCore/QTimer>

#include <cstddef>
#include <memory>
#include <vector>

class GUT_Action;
struct GUT_CmdUI;
class MMX_QuickTimeMovie;
class MMX_QuickTimeWnd;
class QCheckBox;
class QSlider;
class QToolButton;
class QWidget;
class UI_ActionTable;

// The "Zuvezav Id" movie player: a modal window, fixed at 560 by 460, that plays a list of
// movies one at a time (the previous and next buttons go round the list) or one movie with a
// text report. Drawn in the form "forms/MMX_QuickTimePlaybackDlg.ui"; the movie shows in an
// MMX_QuickTimeWnd in the frame "quickTimeViewFrame". Owns the movie it shows; refers to the
// caller's list and index, which holds the movie shown last. GUI thread only.
class MMX_QuickTimePlaybackDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/MMX_QuickTimePlaybackDlg.ui";
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 460;
    static constexpr int kTimerMs = 40;
    static constexpr int kSliderRange = 1000;  // the time and volume sliders run 0..1000
    static constexpr char kPlayStopAction[] = "playStopZuvezavId";

    // The movie is the one at the index, opened by the caller.
    MMX_QuickTimePlaybackDlg(const std::vector<UT_String>& paths, std::size_t& index, bool autoplay,
                             const UT_String& report, std::unique_ptr<MMX_QuickTimeMovie> movie, QWidget* parent);
    ~MMX_QuickTimePlaybackDlg() override;

    // The application's action table, where the dialog finds "playStopZuvezavId"; null: none.
    static void SetActionTable(const UI_ActionTable* table);

    [[nodiscard]] MMX_QuickTimeWnd* GetMovieWnd() const noexcept { return m_movieWnd; }
    [[nodiscard]] MMX_QuickTimeMovie* GetMovie() const noexcept { return m_movie.get(); }
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] QTimer& GetTimer() noexcept { return m_timer; }
    // Whether moving through the list from a button failed to open a movie; the dialog then
    // closed, and MMX_PlayMovieList throws.
    [[nodiscard]] bool HasFailed() const noexcept { return m_failed; }

public slots:
    void onBtnPlay();
    void onBtnStop();
    void OnPlayStop();
    void OnUpdatePlayStop(GUT_CmdUI* ui);
    void onBtnGoToFirst();
    void onBtnGoToLast();
    void onBtnRew();
    void onBtnFor();
    void onBtnLoop();
    void onSldVolumeValueChanged(int value);
    void onSldTimeValueChanged(int value);
    void onChMutePressed();
    void onBtnShowSizeReportClicked();
    void onTimer();

public:
    // Throw QT_Exception when the movie there cannot be opened, leaving no movie shown; so
    // they are no slots: the buttons reach them through a catching step that closes the
    // dialog instead.
    void GoToNextMovie();
    void GoToPreviousMovie();

private:
    void ShowMovieAt(std::size_t index);
    void StartPlaying();
    // The action and the play button follow the playing state.
    void UpdatePlayStop();
    void AutoplayFromEnd();
    // A button's move through the list: a failure closes the dialog instead of throwing.
    void MoveFromButton(bool next);

    std::unique_ptr<MMX_QuickTimeMovie> m_movie;
    const std::vector<UT_String>& m_paths;
    std::size_t* m_index;  // the caller's
    bool m_autoplay = false;
    UT_String m_report;
    MMX_QuickTimeWnd* m_movieWnd = nullptr;
    QToolButton* m_playStop = nullptr;
    QToolButton* m_goToFirst = nullptr;
    QToolButton* m_goToLast = nullptr;
    QCheckBox* m_mute = nullptr;
    GUT_Action* m_playStopAction = nullptr;  // the application's
    QTimer m_timer;
    bool m_failed = false;
};

// Plays the movie at the index of the list in the dialog, modally; the index then holds the
// movie shown last. A movie that cannot be opened (an index past the list, a missing file,
// bytes that are no movie playable here) throws QT_Exception with the null-result code
// before anything shows. An empty report counts as none.
void MMX_PlayMovieList(const std::vector<UT_String>& paths, std::size_t& index, bool autoplay,
                       const UT_String& report, QWidget* parent);
// A list of one.
void MMX_PlayMovieFile(const UT_String& path, bool autoplay, const UT_String& report, QWidget* parent);
