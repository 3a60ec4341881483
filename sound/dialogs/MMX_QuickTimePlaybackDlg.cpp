/*
 * Plays a list of movies in one modal dialog, with buttons to move through the list and controls
 * for position, volume, looping and sound. The dialog owns the open movie and lends it to the
 * movie window, so the window must let go before the movie is freed. Every change of playing state
 * ends in UpdatePlayStop, which brings the button and the application's play/stop action in line,
 * and a timer notices when a movie stops by itself. A movie that cannot be opened closes the
 * dialog, and MMX_PlayMovieList turns that into an exception for its caller.
 */
#include "sound/dialogs/MMX_QuickTimePlaybackDlg.h"

#include "sound/dialogs/MMX_QuickTimeWnd.h"

#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTargetList.h"

#include "platform/GUT_CmdUI.h"
#include "platform/QT_Exception.h"
#include "platform/UT_Config.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QToolButton>

namespace {

constexpr int kReportWidth = 200;
constexpr int kReportHeight = 350;
constexpr int kIconString = 12;  // the configuration string naming the windows' icon

// Not owned. Each dialog looks up its action once, in the constructor, so the table has to be set
// before the dialog is made; without one only the button is updated.
const UI_ActionTable* g_actionTable = nullptr;  // the application's

// Never returns null: an index outside the list and a file that does not open both throw, so
// callers need no test.
[[nodiscard]] std::unique_ptr<MMX_QuickTimeMovie> openMovieAt(const std::vector<UT_String>& paths, std::size_t index) {
    if (index >= paths.size()) throw QT_Exception(QT_Exception::kNullResult);
    std::unique_ptr<MMX_QuickTimeMovie> movie = MMX_QuickTimeMovie::Open(paths[index]);
    if (!movie) throw QT_Exception(QT_Exception::kNullResult);
    return movie;
}

}  // namespace

void MMX_QuickTimePlaybackDlg::SetActionTable(const UI_ActionTable* table) { g_actionTable = table; }

// Keeps a pointer to the caller's index, which ShowMovieAt writes, so the variable must outlive
// the dialog. The movie is the one already opened at that index.
MMX_QuickTimePlaybackDlg::MMX_QuickTimePlaybackDlg(const std::vector<UT_String>& paths, std::size_t& index,
                                                   bool autoplay, const UT_String& report,
                                                   std::unique_ptr<MMX_QuickTimeMovie> movie, QWidget* parent)
    : UI_DialogController(parent, "QuickTimePlaybackDlg"),
      m_movie(std::move(movie)),
      m_paths(paths),
      m_index(&index),
      m_autoplay(autoplay),
      m_report(report) {
    setObjectName(QStringLiteral("QuickTimePlaybackDlg"));
    // From here on the widget pointers stay null when the form fails to load, which is why the
    // methods below test them.
    if (!LoadForm(kFormPath, parent, true)) return;
    QWidget* dialog = GetDialog();
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dialog->setWindowTitle(QStringLiteral("Zuvezav Id"));
    // The icon is optional: no configuration, an empty name or an unreadable picture leaves the
    // default one.
    if (const UT_Config* config = UT_Config::Instance()) {
        const UT_String icon = config->GetString(kIconString);
        if (!icon.empty()) {
            const QPixmap picture(UT_QStringFromWString(UT_GetResourcePath(icon)));
            if (!picture.isNull()) dialog->setWindowIcon(QIcon(picture));
        }
    }

    m_movieWnd = FindWidget<MMX_QuickTimeWnd>("m_quickTimeView");
    // A form without the movie view gets one made here, inside the frame if there is one and
    // otherwise in the dialog itself.
    if (m_movieWnd == nullptr) {
        auto* frame = FindWidget<QFrame>("quickTimeViewFrame");
        QWidget* host = frame != nullptr ? static_cast<QWidget*>(frame) : dialog;
        m_movieWnd = new MMX_QuickTimeWnd(host);
        m_movieWnd->setObjectName(QStringLiteral("m_quickTimeView"));
        // A layout constructed with a widget installs itself there, so host->layout() is valid on
        // the next line.
        if (host->layout() == nullptr) new QVBoxLayout(host);
        host->layout()->addWidget(m_movieWnd);
    }
    m_movieWnd->SetMovie(m_movie.get());

    m_playStop = FindWidget<QToolButton>("m_btnPlayStop");
    m_goToFirst = FindWidget<QToolButton>("m_btnGoToFirst");
    m_goToLast = FindWidget<QToolButton>("m_btnGoToLast");
    m_mute = FindWidget<QCheckBox>("m_chMute");
    // These two buttons step through the list of movies, not within the current one. They go
    // through MoveFromButton so that a failed opening does not throw into Qt's event loop.
    if (m_goToFirst != nullptr) connect(m_goToFirst, &QToolButton::clicked, this, [this] { MoveFromButton(false); });
    if (m_goToLast != nullptr) connect(m_goToLast, &QToolButton::clicked, this, [this] { MoveFromButton(true); });
    if (m_playStop != nullptr) {
        m_playStop->setEnabled(true);
        connect(m_playStop, &QToolButton::clicked, this, &MMX_QuickTimePlaybackDlg::OnPlayStop);
    }
    if (auto* rewind = FindWidget<QToolButton>("m_btnRew"))
        connect(rewind, &QToolButton::clicked, this, &MMX_QuickTimePlaybackDlg::onBtnRew);
    if (auto* forward = FindWidget<QToolButton>("m_btnFor"))
        connect(forward, &QToolButton::clicked, this, &MMX_QuickTimePlaybackDlg::onBtnFor);
    if (auto* loop = FindWidget<QToolButton>("m_btnLoop"))
        connect(loop, &QToolButton::clicked, this, &MMX_QuickTimePlaybackDlg::onBtnLoop);
    if (auto* volume = FindWidget<QSlider>("m_sldVolume"))
        connect(volume, &QSlider::valueChanged, this, &MMX_QuickTimePlaybackDlg::onSldVolumeValueChanged);
    // sliderMoved comes only from the user's dragging, so setting the slider in code does not
    // seek.
    if (auto* time = FindWidget<QSlider>("m_sldTime"))
        connect(time, &QSlider::sliderMoved, this, &MMX_QuickTimePlaybackDlg::onSldTimeValueChanged);
    if (m_mute != nullptr) connect(m_mute, &QCheckBox::pressed, this, &MMX_QuickTimePlaybackDlg::onChMutePressed);
    if (auto* reportButton = FindWidget<QPushButton>("m_btnShowSizeReport")) {
        reportButton->setVisible(!m_report.empty());
        connect(reportButton, &QPushButton::clicked, this, &MMX_QuickTimePlaybackDlg::onBtnShowSizeReportClicked);
    }
    dialog->setFixedSize(kWidth, kHeight);
    connect(&m_timer, &QTimer::timeout, this, &MMX_QuickTimePlaybackDlg::onTimer);

    if (g_actionTable != nullptr) m_playStopAction = g_actionTable->FindAction(QString::fromLatin1(kPlayStopAction));
    // A QAction that is not checkable ignores setChecked, and UpdatePlayStop could not show the
    // playing state.
    if (m_playStopAction != nullptr && !m_playStopAction->IsCheckable()) m_playStopAction->SetCheckable(true);
    if (GUT_ActionTargetList* targets = GUT_ActionTargetList::Instance()) targets->AddTarget(this);
    UpdatePlayStop();
    // Deferred until the event loop runs, after construction has finished. With this as context,
    // the call is dropped if the dialog is destroyed first.
    if (m_autoplay) QTimer::singleShot(0, this, [this] { AutoplayFromEnd(); });
}

MMX_QuickTimePlaybackDlg::~MMX_QuickTimePlaybackDlg() {
    m_timer.stop();
    // m_movie is destroyed before the base class part of the dialog, so the window must not keep
    // pointing to it.
    if (m_movieWnd != nullptr) m_movieWnd->SetMovie(nullptr);
}

bool MMX_QuickTimePlaybackDlg::IsPlaying() const {
    return m_movieWnd != nullptr && m_movieWnd->GetInnerWnd()->IsPlaying();
}

void MMX_QuickTimePlaybackDlg::AutoplayFromEnd() {
    if (m_movieWnd == nullptr || m_playStop == nullptr) return;
    m_movieWnd->GoToEnd();
    // The click goes through OnPlayStop like a user's press. That toggles, so it starts playing
    // only if the movie is not playing already.
    m_playStop->click();
}

void MMX_QuickTimePlaybackDlg::StartPlaying() {
    if (m_movieWnd == nullptr) return;
    m_movieWnd->Play();
    // The timer polls for the end of the movie; see onTimer.
    m_timer.start(kTimerMs);
    UpdatePlayStop();
}

void MMX_QuickTimePlaybackDlg::onBtnPlay() { StartPlaying(); }

// The timer is left running; its next tick finds nothing playing and stops it.
void MMX_QuickTimePlaybackDlg::onBtnStop() {
    if (m_movieWnd != nullptr) m_movieWnd->Stop();
    UpdatePlayStop();
}

void MMX_QuickTimePlaybackDlg::OnPlayStop() {
    if (IsPlaying())
        onBtnStop();
    else
        StartPlaying();
}

void MMX_QuickTimePlaybackDlg::OnUpdatePlayStop(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    ui->Enable(true);
    const bool playing = IsPlaying();
    ui->SetCheck(playing, true);
    // The text names what the next press will do, so it reads stop while the movie plays.
    ui->text = UT_GetLocalizedString(playing ? u"IDS_PLAYPLAYBACK_STOP" : u"IDS_PLAYPLAYBACK_PLAY");
}

void MMX_QuickTimePlaybackDlg::UpdatePlayStop() {
    const bool playing = IsPlaying();
    if (m_playStop != nullptr) {
        // A click flips a checkable button by itself, even if playing did not start. This sets it
        // to the real state, without signals so that no listener takes it for a change by the
        // user.
        const QSignalBlocker quiet(m_playStop);
        m_playStop->setChecked(playing);
    }
    if (m_playStopAction == nullptr) return;
    GUT_CmdUI ui;
    OnUpdatePlayStop(&ui);
    if (QAction* action = m_playStopAction->GetAction()) {
        action->setEnabled(ui.enabled);
        action->setChecked(ui.check);
    }
    m_playStopAction->SetText(UT_QStringFromWString(ui.text));
}

void MMX_QuickTimePlaybackDlg::onBtnGoToFirst() {
    if (m_movieWnd != nullptr) m_movieWnd->GoToBeginning();
}

void MMX_QuickTimePlaybackDlg::onBtnGoToLast() {
    if (m_movieWnd != nullptr) m_movieWnd->GoToEnd();
}

void MMX_QuickTimePlaybackDlg::onBtnRew() {
    if (m_movieWnd != nullptr) m_movieWnd->Step(-1);
}

void MMX_QuickTimePlaybackDlg::onBtnFor() {
    if (m_movieWnd != nullptr) m_movieWnd->Step(1);
}

void MMX_QuickTimePlaybackDlg::onBtnLoop() {
    if (m_movieWnd != nullptr) m_movieWnd->ToggleLooping();
}

void MMX_QuickTimePlaybackDlg::onSldVolumeValueChanged(int value) {
    // The cast keeps the division from rounding down to whole numbers; the full slider range gives
    // volume 1.
    if (m_movieWnd != nullptr) m_movieWnd->SetVolume(static_cast<float>(value) / kSliderRange);
}

void MMX_QuickTimePlaybackDlg::onSldTimeValueChanged(int value) {
    if (m_movieWnd == nullptr) return;
    MMX_QuickTimeInnerWnd* inner = m_movieWnd->GetInnerWnd();
    // Half the slider range seeks to half the duration. Multiplying first keeps the position from
    // being lost in the division.
    inner->SetTime(inner->GetDuration() * value / kSliderRange);
    UpdatePlayStop();
}

void MMX_QuickTimePlaybackDlg::onChMutePressed() {
    if (m_movieWnd == nullptr || m_mute == nullptr) return;
    // pressed is emitted before the box changes state, so the state being switched to is the
    // opposite of the current one: an unchecked box mutes.
    m_movieWnd->Mute(!m_mute->isChecked());
}

void MMX_QuickTimePlaybackDlg::onBtnShowSizeReportClicked() {
    if (m_report.empty()) return;
    // The dialog lives on the stack and deletes the widgets and layouts below when it goes, once
    // exec returns.
    QDialog report(GetDialog());
    report.setObjectName(QStringLiteral("report"));
    report.resize(kReportWidth, kReportHeight);
    auto* layout = new QVBoxLayout(&report);
    auto* text = new QPlainTextEdit(UT_QStringFromWString(m_report), &report);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(text);
    // Has no parent until addLayout hands it to the dialog's layout.
    auto* row = new QHBoxLayout();
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* close = new QPushButton(QStringLiteral("Close"), &report);
    connect(close, &QPushButton::clicked, &report, &QDialog::accept);
    row->addWidget(close);
    layout->addLayout(row);
    (void)report.exec();
}

void MMX_QuickTimePlaybackDlg::onTimer() {
    // While the movie plays the timer simply goes on. The first tick after it has ended, or was
    // stopped, stops the timer, repaints the picture and resets the play/stop controls.
    if (IsPlaying()) return;
    m_timer.stop();
    if (m_movieWnd != nullptr) m_movieWnd->GetInnerWnd()->update();
    UpdatePlayStop();
}

void MMX_QuickTimePlaybackDlg::ShowMovieAt(std::size_t index) {
    *m_index = index;
    // The order matters: the window gives up the old movie, the old movie is freed, and only then
    // is the new one opened. If opening throws, window and dialog are left without a movie and the
    // caller's index already names the one that failed.
    m_timer.stop();
    if (m_movieWnd != nullptr) m_movieWnd->SetMovie(nullptr);
    m_movie.reset();
    m_movie = openMovieAt(m_paths, index);
    if (m_movieWnd != nullptr) m_movieWnd->SetMovie(m_movie.get());
    UpdatePlayStop();
    // Called directly, as the event loop is already running when the user changes movies.
    if (m_autoplay) AutoplayFromEnd();
}

void MMX_QuickTimePlaybackDlg::GoToNextMovie() {
    if (m_paths.empty()) throw QT_Exception(QT_Exception::kNullResult);
    // Wraps round: with 3 movies, 1 goes to 2 and 2 goes to 0.
    const std::size_t next = *m_index + 1 >= m_paths.size() ? 0 : *m_index + 1;
    ShowMovieAt(next);
}

void MMX_QuickTimePlaybackDlg::GoToPreviousMovie() {
    if (m_paths.empty()) throw QT_Exception(QT_Exception::kNullResult);
    // Wraps the other way: with 3 movies, 0 goes to 2. An index beyond the list also lands on the
    // last movie.
    const std::size_t previous = *m_index == 0 || *m_index > m_paths.size() ? m_paths.size() - 1 : *m_index - 1;
    ShowMovieAt(previous);
}

void MMX_QuickTimePlaybackDlg::MoveFromButton(bool next) {
    try {
        if (next)
            GoToNextMovie();
        else
            GoToPreviousMovie();
    } catch (const QT_Exception&) {
        // The exception stops here, inside the slot. The flag outlives the event loop, and
        // MMX_PlayMovieList reads it after Exec to report the failure.
        m_failed = true;
        Reject();
    }
}

void MMX_PlayMovieList(const std::vector<UT_String>& paths, std::size_t& index, bool autoplay,
                       const UT_String& report, QWidget* parent) {
    // Opened before the dialog exists, so a bad index or file throws without a window appearing.
    std::unique_ptr<MMX_QuickTimeMovie> movie = openMovieAt(paths, index);
    MMX_QuickTimePlaybackDlg dialog(paths, index, autoplay, report, std::move(movie), parent);
    (void)dialog.Exec();
    if (dialog.HasFailed()) throw QT_Exception(QT_Exception::kNullResult);
}

// With a list of one, both list buttons reopen the same movie, since next and previous wrap to
// index 0.
void MMX_PlayMovieFile(const UT_String& path, bool autoplay, const UT_String& report, QWidget* parent) {
    const std::vector<UT_String> paths{path};
    std::size_t index = 0;
    MMX_PlayMovieList(paths, index, autoplay, report, parent);
}
