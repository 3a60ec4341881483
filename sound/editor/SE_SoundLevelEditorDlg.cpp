/*
 * Connects the widgets of the sound editor form to one shared m_data object and plays its sound.
 * An edit runs from a widget's signal through a slot into a setter of m_data; changes come back
 * through DataChanged, whose bit mask selects the views and panels to bring up to date. Level and
 * clip playback share a single m_player: m_levelMode tells which of the two runs, and a timer
 * polls the player to move the matching cursor. SetSoundLevelData has to run before the dialog is
 * shown, since widgets, views and signal connections are set up there and not in the constructor.
 */
#include "sound/editor/SE_SoundLevelEditorDlg.h"

#include "sound/MMX_SoundBufferDataIterator.h"
#include "sound/MMX_SoundPlayer.h"
#include "sound/MMX_SoundPlayerRegistry.h"
#include "sound/MMX_SoundTrackDataIterator.h"
#include "sound/editor/SE_ScrollerQt.h"
#include "sound/editor/SE_SingleWaveView.h"

#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundFormatInfo.h"

#include "gui/GUT_IconLoaders.h"

#include "platform/UT_ResourceImages.h"
#include "platform/UT_QtString.h"

#include <QtCore/QTimer>
#include <QtGui/QDoubleValidator>
#include <QtGui/QIntValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <climits>
#include <utility>

namespace {

// Indexed by shape number less one: index 0 is A and index 7 is X. X breaks the alphabet, so a
// letter can't be had from 'A' + index at the last place. The order also has to match the list of
// mouth slots in Connect.
constexpr char kMouthLetters[] = "ABCDEFGX";
constexpr std::int32_t kPlaybackRate = 22050;
constexpr std::int32_t kPlaybackBits = 16;
constexpr std::int32_t kPlaybackChannels = 2;
// OnPlaywave starts from the clip's beginning when less than this would be left to play after the
// cursor.
constexpr std::int32_t kMinSamplesLeft = 6;
constexpr std::uint32_t kButtonColour = 0xFFD4D0C8;

// Builds the path from letter and size: 'A' and "big" give icons/LipSyncLib/MouthA_big.png.
QString mouthPicture(char letter, const char* size) {
    return QStringLiteral("icons/LipSyncLib/Mouth%1_%2.png").arg(QChar::fromLatin1(letter), QString::fromLatin1(size));
}

// A picture that can't be loaded gives a null pixmap, so callers that use its size have to test
// for that first.
QPixmap loadPicture(const QString& path) {
    const QImage image = UT_LoadResourceImage(UT_WStringFromQString(path));
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// Writes the text without letting the edit tell anyone.
void setQuietly(QLineEdit* edit, const QString& text) {
    if (edit == nullptr) return;
    // The earlier blocking state is put back instead of a plain false, so a caller that had
    // already silenced the edit keeps it silent.
    const bool blocked = edit->blockSignals(true);
    edit->setText(text);
    edit->blockSignals(blocked);
}

// Like the other small helpers here it accepts null, so callers can pass widget members without
// first checking that the form has the widget.
void enable(QWidget* widget, bool on) {
    if (widget != nullptr) widget->setEnabled(on);
}

void setLabel(QLabel* label, const QString& text) {
    if (label != nullptr) label->setText(text);
}

// Signals are left on deliberately here: unchecking a pressed play button emits toggled(false),
// which runs the matching stop slot. On a button that is already up nothing is emitted, and that
// ends the recursion through StopSequence.
void uncheck(QToolButton* button) {
    if (button != nullptr) button->setChecked(false);
}

}  // namespace

SE_SoundLevelEditorDlg::SE_SoundLevelEditorDlg(QWidget* parent) : UI_DialogController(parent, "SoundLevelEditor") {
    // The scroller class has to be known before the form is loaded, because the form contains
    // widgets of that class, which FindWidgets later looks up by type.
    SE_ScrollerQt::RegisterFormClass();
    (void)LoadForm(kFormPath, parent, true);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

// The order matters. Timer and player stop first so that no tick or sound reads the data any more,
// then the dialog leaves the observer list and the level view, so that neither calls back into an
// object being destroyed. The form goes last in the body, while the member m_data still exists.
// The timer needs no delete, as this object is its Qt parent.
SE_SoundLevelEditorDlg::~SE_SoundLevelEditorDlg() {
    if (m_timer != nullptr) m_timer->stop();
    if (m_player != nullptr) m_player->Stop();
    m_player.reset();
    m_data.RemoveObserver(this);
    if (m_levelView != nullptr) m_levelView->SetEditorDialog(nullptr);
    // The views, owned by the form's scrollers, still speak to the data as they go.
    delete GetDialog();
}

// The clips and the flag stay the caller's and are edited in place, so both have to outlive the
// dialog.
void SE_SoundLevelEditorDlg::SetSoundLevelData(std::vector<AS_SoundClip>* clips, bool* streamed,
                                               std::int32_t frameRate, std::int32_t elementColor) {
    // A second call is ignored; running SetUp again would connect every signal twice and build new
    // views.
    if (m_initialised) return;
    m_initialised = true;
    // The data has to be in place before SetUp, which reads the clips and the streamed flag to
    // fill the widgets.
    m_data.SetData(clips, streamed, frameRate, elementColor);
    SetUp();
}

// ---- Set-up

void SE_SoundLevelEditorDlg::FindWidgets() {
    // Any of these pointers may end up null when the form lacks the widget, which is why later
    // code tests them before use.
    m_levelScroller = FindWidget<SE_ScrollerQt>("levelScroller");
    m_levelScrollBar = FindWidget<QScrollBar>("levelScrollBar");
    m_bufferScroller = FindWidget<SE_ScrollerQt>("bufferScroller");
    m_bufferScrollBar = FindWidget<QScrollBar>("bufferScrollBar");
    m_rewindLevel = FindWidget<QToolButton>("rewindLevel");
    m_prevFrameLevel = FindWidget<QToolButton>("prevFrameLevel");
    m_playStopLevel = FindWidget<QToolButton>("playStopLevel");
    m_nextFrameLevel = FindWidget<QToolButton>("nextFrameLevel");
    m_gotoEndLevel = FindWidget<QToolButton>("gotoendLevel");
    m_loopLevel = FindWidget<QToolButton>("loopLevel");
    m_rewindWave = FindWidget<QToolButton>("rewindWave");
    m_playStopWave = FindWidget<QToolButton>("playStopWave");
    m_startFrameEdit = FindWidget<QLineEdit>("startFrameEdit");
    m_stopFrameEdit = FindWidget<QLineEdit>("stopFrameEdit");
    m_loopCountEdit = FindWidget<QLineEdit>("loopCountEdit");
    m_startTimeEdit = FindWidget<QLineEdit>("startTimeEdit");
    m_stopTimeEdit = FindWidget<QLineEdit>("stopTimeEdit");
    m_soundVolume = FindWidget<QSlider>("soundVolume");
    m_zoomSlider = FindWidget<QSlider>("zoomSlider");
    m_scrubbingCheckbox = FindWidget<QCheckBox>("scrubbingCheckbox");
    m_streamed = FindWidget<QCheckBox>("streamed");
    m_lipSyncButton = FindWidget<QPushButton>("lipSyncButton");
    m_deleteButton = FindWidget<QPushButton>("deleteButton");
    m_importButton = FindWidget<QPushButton>("importButton");
    for (std::int32_t k = 0; k < kMouthShapes; ++k) {
        // Gives the object names lipSyncA to lipSyncG and lipSyncX, so button k belongs to shape k
        // + 1.
        const std::string name = std::string("lipSync") + kMouthLetters[k];
        m_mouthButtons[static_cast<std::size_t>(k)] = FindWidget<QPushButton>(name.c_str());
    }
    m_lipsyncPreview = FindWidget<QLabel>("lipsyncPreview");
    m_lipsyncUserName = FindWidget<QLabel>("lipsyncUserName");
    m_currentFrame = FindWidget<QLabel>("currentFrame");
    m_soundName = FindWidget<QLabel>("soundName");
    m_soundProperties = FindWidget<QLabel>("soundProperties");

    // These validators admit whole numbers without a narrower range; the slots clamp the value
    // themselves. Each validator is a child of its edit and is deleted with it.
    for (QLineEdit* edit : {m_startFrameEdit, m_stopFrameEdit, m_loopCountEdit})
        if (edit != nullptr) edit->setValidator(new QIntValidator(edit));
    for (QLineEdit* edit : {m_startTimeEdit, m_stopTimeEdit}) {
        if (edit == nullptr) continue;
        // Times are zero or more with up to three decimals, the same precision UpdateClipPanel
        // writes. Standard notation keeps out exponents such as 1e3.
        auto* validator = new QDoubleValidator(0.0, 1.7976931348623157e308, 3, edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        edit->setValidator(validator);
    }
}

void SE_SoundLevelEditorDlg::LoadPictures() {
    const auto icon = [](const char* name) { return GUT_LoadIcon(UT_WStringFromQString(QString::fromLatin1(name)), kButtonColour); };
    const QIcon rewind = icon("tools/playback/goto_first_on.png");
    const std::pair<QToolButton*, QIcon> icons[] = {
        {m_rewindLevel, rewind},
        {m_rewindWave, rewind},
        {m_prevFrameLevel, icon("tools/playback/prev_frame_on.png")},
        {m_nextFrameLevel, icon("tools/playback/next_frame_on.png")},
        {m_gotoEndLevel, icon("tools/playback/goto_last_on.png")},
        {m_loopLevel, icon("tools/playback/loop_on.png")},
    };
    for (const auto& [button, picture] : icons)
        if (button != nullptr) button->setIcon(picture);
    const QIcon play = GUT_LoadToggleIcon(u"tools/playback/play_on.png", u"tools/playback/stop_on.png", kButtonColour);
    for (QToolButton* button : {m_playStopLevel, m_playStopWave})
        if (button != nullptr) button->setIcon(play);
    for (QToolButton* button : {m_rewindLevel, m_prevFrameLevel, m_playStopLevel, m_nextFrameLevel, m_gotoEndLevel,
                                m_loopLevel, m_rewindWave, m_playStopWave}) {
        if (button == nullptr) continue;
        // A style may answer zero or less for this metric; the button then keeps its default icon
        // size.
        const int side = button->style()->pixelMetric(static_cast<QStyle::PixelMetric>(kTransportIconMetric));
        if (side > 0) button->setIconSize(QSize(side, side));
        button->setAutoRaise(true);
    }
    for (std::int32_t k = 0; k < kMouthShapes; ++k) {
        const auto index = static_cast<std::size_t>(k);
        // The big pictures are kept because UpdateFramePanel swaps them into the preview as the
        // frame changes, while the small ones are needed just once, as button icons.
        m_bigMouths[index] = loadPicture(mouthPicture(kMouthLetters[k], "big"));
        if (QPushButton* button = m_mouthButtons[index]) {
            const QPixmap small = loadPicture(mouthPicture(kMouthLetters[k], "small"));
            button->setIcon(QIcon(small));
            if (!small.isNull()) button->setIconSize(small.size());
        }
    }
    // The last picture, X, is also what the preview shows wherever a frame has no mouth shape.
    if (m_lipsyncPreview != nullptr) m_lipsyncPreview->setPixmap(m_bigMouths[kMouthShapes - 1]);
}

// Builds the dialog in dependent steps: widgets, pictures, views, observer, first values, and
// signal connections last. Because Connect comes at the end, filling in the first values can't
// start a slot that would write them back into the data.
void SE_SoundLevelEditorDlg::SetUp() {
    FindWidgets();
    LoadPictures();

    // The view takes its height from the scroller; 100 stands in when the form has no scroller.
    auto level = std::make_unique<SE_SoundLevelView>(&m_data, m_levelScroller != nullptr ? m_levelScroller->height() : 100);
    auto buffer = std::make_unique<SE_SingleWaveView>(m_bufferScroller != nullptr ? m_bufferScroller->height() : 100);
    level->FinishCreate();
    buffer->FinishCreate();
    level->SetFrameBinding(true, true, true, true);
    buffer->SetFrameBinding(true, true, true, true);
    // The raw pointers are taken before the unique_ptrs are moved into the scrollers, which own
    // the views from then on.
    m_levelView = level.get();
    m_bufferView = buffer.get();
    if (m_levelScroller != nullptr) {
        m_levelScroller->SetScrollBar(m_levelScrollBar);
        m_levelScroller->InstallContentView(std::move(level));
    } else {
        // Without a scroller nobody takes the view over and it dies when SetUp returns, so the
        // pointer is cleared to keep later code from using it.
        m_levelView = nullptr;
    }
    if (m_bufferScroller != nullptr) {
        m_bufferScroller->SetScrollBar(m_bufferScrollBar);
        m_bufferScroller->InstallContentView(std::move(buffer));
    } else {
        m_bufferView = nullptr;
    }

    // The dialog observes the data before the zoom is set below, so a notice from that call
    // already finds its receiver.
    m_data.AddObserver(this);
    if (m_levelView != nullptr) m_levelView->SetEditorDialog(this);

    UpdateFramePanel();
    if (m_zoomSlider != nullptr) {
        // The slider is moved silently because the zoom is handed to the data directly afterwards.
        // Slider values are percentages: 100 means a factor of 1.0.
        const bool blocked = m_zoomSlider->blockSignals(true);
        m_zoomSlider->setValue(kInitialZoom);
        m_zoomSlider->blockSignals(blocked);
    }
    m_data.SetZoom(static_cast<float>(kInitialZoom) / 100.0f);
    for (const auto& [box, on] : {std::pair{m_scrubbingCheckbox, m_data.IsScrubbingEnabled()},
                                  std::pair{m_streamed, m_data.IsStreamed()}}) {
        if (box == nullptr) continue;
        const bool blocked = box->blockSignals(true);
        box->setChecked(on);
        box->blockSignals(blocked);
    }
    UpdateClipPanel();
    Connect();
}

void SE_SoundLevelEditorDlg::Connect() {
    using Self = SE_SoundLevelEditorDlg;
    if (m_zoomSlider != nullptr) connect(m_zoomSlider, &QSlider::valueChanged, this, &Self::zoomChanged);
    const std::pair<QLineEdit*, void (Self::*)()> edits[] = {
        {m_startFrameEdit, &Self::OnStartFrameChange}, {m_stopFrameEdit, &Self::OnStopFrameChange},
        {m_loopCountEdit, &Self::OnLoopingChange},     {m_startTimeEdit, &Self::OnStartTimeChange},
        {m_stopTimeEdit, &Self::OnStopTimeChange},
    };
    for (const auto& entry : edits) {  // no structured binding: clang 14 lets no lambda capture one
        QLineEdit* const edit = entry.first;
        const auto slot = entry.second;
        if (edit == nullptr) continue;
        // Return emits both returnPressed and editingFinished. The focus test in the second
        // handler drops the duplicate, as the edit still has focus then, so the value is applied
        // once. When focus leaves, just editingFinished arrives and applies it.
        connect(edit, &QLineEdit::returnPressed, this, slot);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, slot] {
            if (!edit->hasFocus()) (this->*slot)();  // focus lost
        });
    }
    // The loop button has no slot; OnPlaybackTimer reads its state when a pass ends.
    const std::pair<QToolButton*, void (Self::*)()> clicks[] = {
        {m_rewindLevel, &Self::OnRewindlevel},       {m_prevFrameLevel, &Self::OnPrevFramelevel},
        {m_nextFrameLevel, &Self::OnNextFramelevel}, {m_gotoEndLevel, &Self::OnGotoEndlevel},
        {m_rewindWave, &Self::OnRewindwave},
    };
    for (const auto& [button, slot] : clicks)
        if (button != nullptr) connect(button, &QToolButton::clicked, this, slot);
    // The play buttons use toggled and not clicked, so a change made by code counts as well:
    // uncheck relies on this to reach the stop slots.
    if (m_playStopLevel != nullptr) connect(m_playStopLevel, &QToolButton::toggled, this, &Self::OnPlayStoplevel);
    if (m_playStopWave != nullptr) connect(m_playStopWave, &QToolButton::toggled, this, &Self::OnPlayStopwave);
    // Entry k belongs to button k and so to letter k of kMouthLetters; a changed order would set
    // the wrong mouth.
    void (Self::*const mouths[kMouthShapes])() = {&Self::OnLipsyncMouthA, &Self::OnLipsyncMouthB,
                                                   &Self::OnLipsyncMouthC, &Self::OnLipsyncMouthD,
                                                   &Self::OnLipsyncMouthE, &Self::OnLipsyncMouthF,
                                                   &Self::OnLipsyncMouthG, &Self::OnLipsyncMouthX};
    for (std::size_t k = 0; k < m_mouthButtons.size(); ++k)
        if (m_mouthButtons[k] != nullptr) connect(m_mouthButtons[k], &QPushButton::clicked, this, mouths[k]);
    if (m_streamed != nullptr) connect(m_streamed, &QCheckBox::toggled, this, &Self::OnStreamLevel);
    if (m_scrubbingCheckbox != nullptr)
        connect(m_scrubbingCheckbox, &QCheckBox::toggled, this, &Self::OnEnableScrubbingClicked);
    if (m_soundVolume != nullptr) connect(m_soundVolume, &QSlider::valueChanged, this, &Self::SetBufferVolume);
    if (m_lipSyncButton != nullptr) connect(m_lipSyncButton, &QPushButton::clicked, this, &Self::OnLipSync);
    if (m_deleteButton != nullptr) connect(m_deleteButton, &QPushButton::clicked, this, &Self::OnDelete);
    if (m_importButton != nullptr) connect(m_importButton, &QPushButton::clicked, this, &Self::OnImport);
    if (m_levelScrollBar != nullptr && m_levelScroller != nullptr)
        connect(m_levelScrollBar, &QScrollBar::valueChanged, m_levelScroller, &SE_ScrollerQt::OnHScroll);
    if (m_bufferScrollBar != nullptr && m_bufferScroller != nullptr)
        connect(m_bufferScrollBar, &QScrollBar::valueChanged, m_bufferScroller, &SE_ScrollerQt::OnHScroll);
}

// ---- Reactions to the data

void SE_SoundLevelEditorDlg::DataChanged(const SE_UpdateData& data) {
    using R = Reaction;
    // Each reaction runs when the mask has any of its bits, in this order.
    static constexpr std::pair<SE_UpdateData, Reaction> kReactions[] = {
        {kSE_ClipAdded | kSE_ClipFramesChanged, R::kRebuildClipViews},
        {kSE_LoopCountChanged | kSE_ZoomChanged, R::kLayOutClips},
        {kSE_ClipAdded | kSE_LoopCountChanged, R::kExtendRangeToClips},
        {kSE_ClipTimesChanged | kSE_LoopCountChanged | kSE_ZoomChanged, R::kLayOutBuffer},
        {kSE_ClipTimesChanged, R::kResetCursorTime},
        {kSE_SelectionChanged | kSE_ClipTimesChanged | kSE_ClipAdded | kSE_ClipFramesChanged | kSE_LoopCountChanged |
             kSE_ZoomChanged,
         R::kRefreshLevel},
        {~kSE_PlayRangeChanged, R::kRefreshBuffer},
        {kSE_ClipTimesChanged | kSE_ClipFramesChanged | kSE_LoopCountChanged, R::kUpdateClipPanel},
        {kSE_ClipTimesChanged | kSE_ClipAdded | kSE_ClipFramesChanged | kSE_LoopCountChanged, R::kUpdateFramePanel},
        {kSE_SelectionChanged, R::kSelectionChanged},
        {kSE_SelectionChanged | kSE_ClipTimesChanged | kSE_ClipAdded | kSE_ClipFramesChanged | kSE_LoopCountChanged,
         R::kUpdateButtons},
    };
    // One pass over the table runs each matching reaction once, however many of its bits are set.
    // A zoom change alone, for example, lays out the clips, lays out the buffer, then refreshes
    // the level and the buffer. A change of the play range alone matches no row and does nothing
    // here.
    for (const auto& [bits, reaction] : kReactions)
        if ((data & bits) != 0) React(reaction);
}

// Reactions meant for a view are skipped when that view doesn't exist; the panels and buttons are
// still updated.
void SE_SoundLevelEditorDlg::React(Reaction reaction) {
    switch (reaction) {
    case Reaction::kRebuildClipViews:
        if (m_levelView != nullptr) m_levelView->RebuildClipViews();
        break;
    case Reaction::kLayOutClips:
        if (m_levelView != nullptr) m_levelView->LayOutClips();
        break;
    case Reaction::kExtendRangeToClips:
        if (m_levelView != nullptr) m_levelView->ExtendRangeToClips();
        break;
    case Reaction::kLayOutBuffer:
        if (m_bufferView != nullptr) m_bufferView->LayOutBuffer();
        break;
    case Reaction::kResetCursorTime:
        if (m_bufferView != nullptr) m_bufferView->ResetCursorTime();
        break;
    case Reaction::kRefreshLevel:
        if (m_levelView != nullptr) m_levelView->Refresh(true);
        break;
    case Reaction::kRefreshBuffer:
        if (m_bufferView != nullptr) m_bufferView->Refresh(true);
        break;
    case Reaction::kUpdateClipPanel:
        UpdateClipPanel();
        break;
    case Reaction::kUpdateFramePanel:
        UpdateFramePanel();
        break;
    case Reaction::kSelectionChanged:
        SelectionChanged();
        break;
    case Reaction::kUpdateButtons:
        UpdateButtons();
        break;
    }
}

// Turns an index outside the clip list into -1, so callers need just one test for "no clip". With
// 3 clips the indices 0 to 2 pass, while 3 gives -1.
std::int32_t SE_SoundLevelEditorDlg::Selected() const {
    const std::int32_t selected = m_data.GetSelectedClip();
    return selected >= 0 && selected < m_data.GetClipCount() ? selected : -1;
}

// Points the wave view at the new clip before both views are laid out and the fields refilled. The
// buttons aren't touched here: the table in DataChanged runs kUpdateButtons after this reaction
// for the same bit.
void SE_SoundLevelEditorDlg::SelectionChanged() {
    const std::int32_t selected = Selected();
    if (m_bufferView != nullptr) {
        if (selected < 0) {
            // With no clip selected the view is detached from the data, so it has nothing to draw
            // from an old selection.
            m_bufferView->SetData(nullptr);
        } else {
            m_bufferView->SetData(&m_data);
            m_bufferView->SetCursorTime(0.0f, SE_SingleWaveView::kFollow);
        }
    }
    if (m_levelView != nullptr) m_levelView->LayOutClips();
    if (m_bufferView != nullptr) m_bufferView->LayOutBuffer();
    UpdateClipPanel();
}

// Copies the selected clip into the fields with signals blocked. Otherwise filling a field could
// start its slot and store the rounded display value back into the clip.
void SE_SoundLevelEditorDlg::UpdateClipPanel() {
    const std::int32_t selected = Selected();
    // Being editable depends on the selection alone, whereas showing real values below also needs
    // GetClipFormat to succeed.
    for (QLineEdit* edit : {m_startTimeEdit, m_stopTimeEdit, m_startFrameEdit, m_stopFrameEdit, m_loopCountEdit})
        enable(edit, selected >= 0);
    MMX_SoundFormatInfo info;
    if (selected >= 0 && m_data.GetClipFormat(selected, info)) {
        setQuietly(m_startTimeEdit, QString::number(m_data.GetClipStartTime(selected), 'f', 3));
        setQuietly(m_stopTimeEdit, QString::number(m_data.GetClipStopTime(selected), 'f', 3));
        // Frames count from 0 in the data and from 1 on screen, so data frame 0 reads "1".
        // SetFrameFromEdit takes the 1 off again; the two have to change together.
        setQuietly(m_startFrameEdit, QString::number(m_data.GetClipStartFrame(selected) + 1));
        setQuietly(m_stopFrameEdit, QString::number(m_data.GetClipStopFrame(selected) + 1));
        // A clip played once is shown as 0 loops; other counts appear as they are, so 1 reads "0"
        // and 3 reads "3".
        const std::int32_t loops = m_data.GetClipLoopCount(selected);
        setQuietly(m_loopCountEdit, QString::number(loops == 1 ? 0 : loops));
        setLabel(m_soundName, UT_QStringFromWString(m_data.GetClipSoundName(selected)));
        setLabel(m_soundProperties,
                 QString::asprintf("%.3f Sec %.3f Khz %d Bits ", static_cast<double>(info.duration),
                                   static_cast<double>(info.sampleRate) / 1000.0, static_cast<int>(info.bitsPerSample)) +
                     (info.channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo")));
        if (m_soundVolume != nullptr) {
            // The slider has its middle at 0 for volume 1.0: volume 0.0 gives -50 and 2.0 gives
            // 50. The cast drops fractions, so 1.25 becomes 12.5 and then 12, which
            // SetBufferVolume would turn into 1.24. Blocking the signal keeps that loss out of the
            // clip.
            const bool blocked = m_soundVolume->blockSignals(true);
            m_soundVolume->setValue(static_cast<int>((m_data.GetClipVolume(selected) - 1.0f) * 50.0f));
            m_soundVolume->blockSignals(blocked);
        }
        return;
    }
    // Reached without a selected clip or without its format: neutral values replace those of the
    // clip shown before.
    setQuietly(m_startTimeEdit, QStringLiteral("0.000"));
    setQuietly(m_stopTimeEdit, QStringLiteral("0.000"));
    setQuietly(m_startFrameEdit, QStringLiteral("1"));
    setQuietly(m_stopFrameEdit, QStringLiteral("1"));
    setQuietly(m_loopCountEdit, QStringLiteral("0"));
    setLabel(m_soundName, QString());
    setLabel(m_soundProperties, QString());
    if (m_soundVolume != nullptr) {
        const bool blocked = m_soundVolume->blockSignals(true);
        m_soundVolume->setValue(0);
        m_soundVolume->blockSignals(blocked);
    }
}

void SE_SoundLevelEditorDlg::UpdateFramePanel() {
    // The view counts frames from 1 and the data from 0, hence current - 1 in the calls below.
    // Without a view frame 1 is assumed.
    const std::int32_t current = m_levelView != nullptr ? m_levelView->GetCurrentFrame() : 1;
    setLabel(m_currentFrame, QString::number(current));
    UT_String name;
    std::int32_t shape = 0;
    // The tests run left to right and stop at the first failure, so GetMouthShape is asked just
    // for a frame that has lip sync. It fills name and shape, which are used only when it
    // succeeds.
    const bool hasShape = m_data.GetClipCount() > 0 && m_data.HasLipSyncAt(current - 1) &&
                          m_data.GetMouthShape(current - 1, name, shape);
    if (hasShape) {
        // Shapes count from 1: shape 3 gives index 2 and letter C, shape 8 gives index 7 and
        // letter X. Shape 0 is treated as shape 1, and the picture index below is capped so that a
        // larger shape can't read past the array.
        const std::int32_t k = std::max(shape - 1, 0);
        const QChar letter = k == kMouthShapes - 1 ? QChar(u'X') : QChar(static_cast<char16_t>(u'A' + k));
        setLabel(m_lipsyncUserName, UT_QStringFromWString(name) + u'(' + letter + u')');
        if (m_lipsyncPreview != nullptr)
            m_lipsyncPreview->setPixmap(m_bigMouths[static_cast<std::size_t>(std::min(k, kMouthShapes - 1))]);
    } else {
        setLabel(m_lipsyncUserName, QString());
        if (m_lipsyncPreview != nullptr) m_lipsyncPreview->setPixmap(m_bigMouths[kMouthShapes - 1]);
    }
    // A mouth can be picked only where a shape exists to be replaced. This call also brings the
    // mouth buttons back after playback, since StopSequence comes through here.
    for (QPushButton* button : m_mouthButtons) enable(button, hasShape);
    UpdateButtons();
}

void SE_SoundLevelEditorDlg::UpdateButtons() {
    const bool selected = Selected() >= 0;
    enable(m_lipSyncButton, selected);
    enable(m_deleteButton, selected);
    const std::int32_t current = m_levelView != nullptr ? m_levelView->GetCurrentFrame() : 1;
    // Import puts sounds at the current frame, so it is offered only while that frame is free.
    enable(m_importButton, m_data.IsFrameFree(current - 1));
}

// ---- Slots of the clip's fields

void SE_SoundLevelEditorDlg::zoomChanged(int value) { m_data.SetZoom(static_cast<float>(value) / 100.0f); }

// Shared by both frame fields; start chooses the setter. Without a selected clip the text is
// ignored.
void SE_SoundLevelEditorDlg::SetFrameFromEdit(QLineEdit* edit, bool start) {
    const std::int32_t selected = Selected();
    if (selected < 0 || edit == nullptr) return;
    bool ok = false;
    const qlonglong typed = edit->text().toLongLong(&ok, 10);
    // The text is read as 64 bits and clamped before narrowing, so a large entry ends at kMaxFrame
    // and doesn't wrap. Text that is no number counts as 0 and is raised to 1: "25" stores frame
    // 24, while "0" or an empty field stores frame 0.
    const std::int32_t value = static_cast<std::int32_t>(std::clamp<qlonglong>(ok ? typed : 0, 1, kMaxFrame));
    if (start)
        m_data.SetClipStartFrame(selected, value - 1);
    else
        m_data.SetClipStopFrame(selected, value - 1);
}

void SE_SoundLevelEditorDlg::OnStartFrameChange() { SetFrameFromEdit(m_startFrameEdit, true); }

void SE_SoundLevelEditorDlg::OnStopFrameChange() { SetFrameFromEdit(m_stopFrameEdit, false); }

void SE_SoundLevelEditorDlg::OnLoopingChange() {
    const std::int32_t selected = Selected();
    if (selected < 0 || m_loopCountEdit == nullptr) return;
    // Unreadable text gives 0, and negative numbers are raised to 0. The upper clamp keeps the
    // cast to 32 bits from wrapping.
    const qlonglong typed = m_loopCountEdit->text().toLongLong(nullptr, 10);
    m_data.SetClipLoopCount(selected, static_cast<std::int32_t>(std::clamp<qlonglong>(typed, 0, INT_MAX)));
}

void SE_SoundLevelEditorDlg::OnStartTimeChange() {
    const std::int32_t selected = Selected();
    if (selected < 0 || m_startTimeEdit == nullptr) return;
    // Unreadable text gives 0 from toFloat, and a negative time becomes 0 too.
    m_data.SetClipStartTime(selected, std::max(m_startTimeEdit->text().toFloat(), 0.0f));
}

void SE_SoundLevelEditorDlg::OnStopTimeChange() {
    const std::int32_t selected = Selected();
    if (selected < 0 || m_stopTimeEdit == nullptr) return;
    m_data.SetClipStopTime(selected, std::max(m_stopTimeEdit->text().toFloat(), 0.0f));
}

void SE_SoundLevelEditorDlg::SetBufferVolume(int value) {
    const std::int32_t selected = Selected();
    // The inverse of the slider formula in UpdateClipPanel: -50 gives 0.0, 0 gives 1.0 and 25
    // gives 1.5.
    if (selected >= 0) m_data.SetClipVolume(selected, static_cast<float>(value) / 50.0f + 1.0f);
}

void SE_SoundLevelEditorDlg::OnStreamLevel(bool on) { m_data.SetStreamed(on); }

void SE_SoundLevelEditorDlg::OnEnableScrubbingClicked(bool on) { m_data.SetScrubbingEnabled(on); }

// Replaces the shape at the current frame if that frame has lip sync, and otherwise stores
// nothing. The panel is refreshed in both cases so that the letter and preview match the data.
void SE_SoundLevelEditorDlg::SetMouth(std::int32_t shape) {
    if (m_levelView == nullptr) return;
    const std::int32_t frame = m_levelView->GetCurrentFrame() - 1;
    if (m_data.HasLipSyncAt(frame)) m_data.SetMouthShape(frame, shape);
    UpdateFramePanel();
}

void SE_SoundLevelEditorDlg::OnLipSync() {
    const std::int32_t selected = Selected();
    if (selected >= 0) m_data.RunLipSync(selected, GetDialog());
    UpdateFramePanel();
}

void SE_SoundLevelEditorDlg::OnDelete() {
    const std::int32_t selected = Selected();
    if (selected >= 0) {
        // Playback ends before the clip is removed, because a running player may still be reading
        // its sound. OnStopwave serves for level playback too, as both modes use the same
        // m_player.
        OnStopwave();
        m_data.DeleteClip(selected);
    }
    UpdateFramePanel();
    if (m_levelView != nullptr) m_levelView->LayOutClips();
}

void SE_SoundLevelEditorDlg::OnImport() {
    const std::int32_t current = m_levelView != nullptr ? m_levelView->GetCurrentFrame() : 1;
    m_data.ImportSounds(current - 1, GetDialog());
    UpdateFramePanel();
    if (m_levelView != nullptr) m_levelView->LayOutClips();
}

// ---- Transport

void SE_SoundLevelEditorDlg::OnRewindlevel() {
    // While a player exists the timer moves the cursor, so the stepping and rewind buttons do
    // nothing.
    if (m_player != nullptr || m_levelView == nullptr) return;
    float start = 0.0f;
    float end = 0.0f;
    m_data.GetPlayRange(start, end);
    m_levelView->SetCurrentFrame(static_cast<std::int32_t>(start), SE_SoundLevelView::kFollow);
}

void SE_SoundLevelEditorDlg::OnPrevFramelevel() {
    if (m_player != nullptr || m_levelView == nullptr) return;
    float start = 0.0f;
    float end = 0.0f;
    m_data.GetPlayRange(start, end);
    // Stops at the start of the play range: with start 5 and current frame 5, max(4, 5) stays at
    // 5.
    m_levelView->SetCurrentFrame(std::max(m_levelView->GetCurrentFrame() - 1, static_cast<std::int32_t>(start)),
                                 SE_SoundLevelView::kFollow);
}

void SE_SoundLevelEditorDlg::OnNextFramelevel() {
    if (m_player != nullptr || m_levelView == nullptr) return;
    float start = 0.0f;
    float end = 0.0f;
    m_data.GetPlayRange(start, end);
    // Stops at the end of the play range: with end 20 and current frame 20, min(21, 20) stays at
    // 20.
    m_levelView->SetCurrentFrame(std::min(m_levelView->GetCurrentFrame() + 1, static_cast<std::int32_t>(end)),
                                 SE_SoundLevelView::kFollow);
}

void SE_SoundLevelEditorDlg::OnGotoEndlevel() {
    if (m_player != nullptr || m_levelView == nullptr) return;
    float start = 0.0f;
    float end = 0.0f;
    m_data.GetPlayRange(start, end);
    // Goes to the frame before the range's end: an end of 20 leads to frame 19.
    m_levelView->SetCurrentFrame(static_cast<std::int32_t>(end) - 1, SE_SoundLevelView::kFollow);
}

void SE_SoundLevelEditorDlg::OnRewindwave() {
    if (m_player != nullptr || m_bufferView == nullptr) return;
    m_bufferView->SetCursorTime(0.0f, SE_SingleWaveView::kFollow);
}

void SE_SoundLevelEditorDlg::OnPlayStoplevel(bool on) {
    if (on)
        OnPlaylevel();
    else
        OnStoplevel();
}

void SE_SoundLevelEditorDlg::OnPlayStopwave(bool on) {
    // Pressing play with no clip selected just lets the button up again. Signals are blocked for
    // this, since toggled(false) would otherwise run OnStopwave and reset the whole transport.
    if (Selected() < 0 && m_playStopWave != nullptr && m_playStopWave->isChecked()) {
        const bool blocked = m_playStopWave->blockSignals(true);
        m_playStopWave->setChecked(false);
        m_playStopWave->blockSignals(blocked);
        return;
    }
    if (on)
        OnPlaywave();
    else
        OnStopwave();
}

// A factory set in m_playerFactory takes precedence over the platform player. The source is handed
// over either way, and callers have to expect null in return.
std::unique_ptr<MMX_SoundPlayer> SE_SoundLevelEditorDlg::MakePlayer(
    std::unique_ptr<MMX_SoundDataIteratorInterface> source) {
    return m_playerFactory ? m_playerFactory(std::move(source)) : MMX_CreateSoundPlayer(std::move(source));
}

void SE_SoundLevelEditorDlg::OnPlaylevel() {
    if (m_player != nullptr || m_levelView == nullptr) return;
    // At least 1, because the start time below is divided by it.
    const std::int32_t frameRate = std::max(m_data.GetFrameRate(), 1);
    std::int32_t rangeStart = 0;
    std::int32_t rangeEnd = 0;
    m_data.GetPlayRangeFrames(rangeStart, rangeEnd);
    try {
        auto source = std::make_unique<MMX_SoundTrackDataIterator>(true, kPlaybackRate, kPlaybackBits,
                                                                   kPlaybackChannels, frameRate);
        source->AddTracks(m_data.GetPlaybackTracks());
        source->SetEndFrame(rangeEnd);
        m_player = MakePlayer(std::move(source));
    } catch (...) {
        // A failure while building the source or the player is treated as having no player: the
        // button goes up and nothing plays.
        m_player.reset();
    }
    if (m_player == nullptr) {
        uncheck(m_playStopLevel);
        return;
    }
    std::int32_t current = m_levelView->GetCurrentFrame();
    // A current frame from 1 to rangeEnd - 1 is kept, so playback resumes where the cursor stands.
    // From any other position it begins at rangeStart.
    if (current < 1 || current >= rangeEnd) {
        m_levelView->SetCurrentFrame(0, SE_SoundLevelView::kFollow);
        current = rangeStart;
    }
    // Frames count from 1 and time from 0: at 24 frames per second, frame 25 starts at 24 / 24 =
    // 1.0 second.
    m_player->SetStartTime(static_cast<float>(current - 1) / static_cast<float>(frameRate));
    m_player->Play();
    // Both flags are set before the timer starts, because its handler uses them to choose the
    // branch and to decide whether to loop. A stop request left from the last run would prevent
    // looping.
    m_levelMode = true;
    m_stopRequested = false;
    StartPlaying(true);
}

void SE_SoundLevelEditorDlg::OnPlaywave() {
    const std::int32_t selected = Selected();
    if (m_player != nullptr || selected < 0 || m_bufferView == nullptr) return;
    try {
        MMX_SoundBuffer* buffer = m_data.GetClipBuffer(selected);
        // Thrown so that a missing sound takes the same clean-up path as a failed player, in the
        // catch below.
        if (buffer == nullptr) throw std::runtime_error("nil pointer");
        auto source = std::make_unique<MMX_SoundBufferDataIterator>(*buffer, -1);
        // Ownership moves to the player in the next step, but the length is still needed
        // afterwards. The pointer is good only while the player keeps the source alive.
        MMX_SoundBufferDataIterator* reader = source.get();
        m_player = MakePlayer(std::move(source));
        if (m_player == nullptr) throw std::runtime_error("no player");
        // The cursor is on the sound's own time axis and the player counts from the clip's start:
        // cursor 3.5 with start 1.5 gives 2.0. An offset of 2.0 needs a length of at least 2.0 x
        // 22050 + 6 = 44106; with less, or with the cursor before the clip, playback begins at
        // offset 0.
        float offset = m_bufferView->GetCursorTime() - m_data.GetClipStartTime(selected);
        if (offset < 0.0f ||
            static_cast<double>(reader->GetLength()) <
                static_cast<double>(offset) * kPlaybackRate + static_cast<double>(kMinSamplesLeft)) {
            m_bufferView->ResetCursorTime();
            offset = 0.0f;
        }
        m_player->SetStartTime(offset);
        m_player->Play();
    } catch (...) {
        // The player is dropped before the button is let up, because uncheck can run OnStopwave
        // straight away.
        m_player.reset();
        uncheck(m_playStopWave);
        return;
    }
    m_levelMode = false;
    StartPlaying(false);
}

// Puts the dialog into its playing state: scrollers, mouth buttons, volume and other transport
// buttons are locked, and the timer polls the player. StopSequence undoes this except for the
// scrollers and the timer, which its callers handle themselves.
void SE_SoundLevelEditorDlg::StartPlaying(bool level) {
    EnableScrollers(false);
    // The timer is made on first use and kept for later runs, so its signal is connected once.
    if (m_timer == nullptr) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &SE_SoundLevelEditorDlg::OnPlaybackTimer);
    }
    m_timer->start(kPlaybackPeriodMs);
    for (QPushButton* button : m_mouthButtons) enable(button, false);
    ShowPlaying(level ? m_playStopLevel : m_playStopWave);
    enable(m_soundVolume, false);
}

void SE_SoundLevelEditorDlg::ShowPlaying(QToolButton* active) {
    // The active play button alone stays enabled, as it is also the stop button. The loop button
    // is locked too, so looping has to be chosen before playback starts.
    for (QToolButton* button : {m_rewindLevel, m_prevFrameLevel, m_playStopLevel, m_nextFrameLevel, m_gotoEndLevel,
                                m_loopLevel, m_rewindWave, m_playStopWave})
        enable(button, button == active);
    if (active != nullptr && !active->isChecked()) {
        // Checked silently, as toggled(true) would call the play slot again.
        const bool blocked = active->blockSignals(true);
        active->setChecked(true);
        active->blockSignals(blocked);
    }
}

void SE_SoundLevelEditorDlg::EnableScrollers(bool enabled) {
    enable(m_levelScroller, enabled);
    enable(m_bufferScroller, enabled);
}

void SE_SoundLevelEditorDlg::StopTimer() {
    if (m_timer != nullptr) m_timer->stop();
}

void SE_SoundLevelEditorDlg::OnPlaybackTimer() {
    if (m_player == nullptr) {
        StopTimer();
        return;
    }
    // A position of zero or more means the sound is still playing; a negative one is taken as the
    // end of the pass.
    const float position = m_player->GetPlayPosition();
    if (m_levelMode) {
        if (m_levelView == nullptr) return;
        std::int32_t rangeStart = 0;
        std::int32_t rangeEnd = 0;
        m_data.GetPlayRangeFrames(rangeStart, rangeEnd);
        const float frameRate = static_cast<float>(std::max(m_data.GetFrameRate(), 1));
        if (position >= 0.0f) {
            // The reverse of the start time in OnPlaylevel: 1.0 second at 24 frames per second
            // shows frame 25. The cap keeps a late tick from moving the cursor past the range.
            m_levelView->SetCurrentFrame(std::min(static_cast<std::int32_t>(frameRate * position) + 1, rangeEnd),
                                         SE_SoundLevelView::kFollowToLeft);
            return;
        }
        // A further pass starts at the play range's start, even if the first began at a later
        // current frame. With rangeStart 1 the start time is 0. The player is reused, and the
        // timer just keeps running.
        if (m_loopLevel != nullptr && m_loopLevel->isChecked() && !m_stopRequested) {
            m_levelView->SetCurrentFrame(0, SE_SoundLevelView::kFollow);
            m_player->SetStartTime(static_cast<float>(rangeStart - 1) / frameRate);
            m_player->Play();
            return;
        }
        EnableScrollers(true);
        StopTimer();
        // The cursor is placed before StopSequence, which reads the current frame to fill the
        // panel. After a requested stop it stays where it was.
        if (!m_stopRequested) m_levelView->SetCurrentFrame(rangeEnd, SE_SoundLevelView::kFollowToLeft);
        StopSequence();
        return;
    }
    const std::int32_t selected = Selected();
    // If the selection is lost during playback there is no clip left to place the cursor in, so
    // playback ends.
    if (selected < 0 || m_bufferView == nullptr) {
        OnStopwave();
        return;
    }
    const float start = m_data.GetClipStartTime(selected);
    const float stop = m_data.GetClipStopTime(selected);
    // The cursor runs on over all repeats: start 1.0, stop 3.0 and 2 loops give an end of 1.0 +
    // 2.0 x 2 = 5.0.
    const float end = start + (stop - start) * static_cast<float>(m_data.GetClipLoopCount(selected));
    if (position >= 0.0f) {
        m_bufferView->SetCursorTime(std::min(start + position, end), SE_SingleWaveView::kFollowToLeft);
        return;
    }
    EnableScrollers(true);
    StopTimer();
    m_bufferView->SetCursorTime(end, SE_SingleWaveView::kFollowToLeft);
    StopSequence();
}

// The common end of both playback modes, and harmless to run twice: a player already released by
// the caller is skipped, and the widgets are simply set to the same state again.
void SE_SoundLevelEditorDlg::StopSequence() {
    if (m_player != nullptr) {
        m_player->Stop();
        m_player.reset();
    }
    UpdateFramePanel();
    for (QToolButton* button : {m_rewindLevel, m_prevFrameLevel, m_playStopLevel, m_nextFrameLevel, m_gotoEndLevel,
                                m_loopLevel, m_rewindWave, m_playStopWave})
        enable(button, true);
    // If this button is still down, after a natural end for instance, unchecking it calls
    // OnStoplevel, which enters StopSequence again. The button is up by then, so the nested call
    // finishes and this one carries on.
    uncheck(m_playStopLevel);
    uncheck(m_playStopWave);
    enable(m_soundVolume, true);
}

void SE_SoundLevelEditorDlg::OnStoplevel() {
    // Set before anything else, so that the timer handler neither loops nor moves the cursor to
    // the range's end.
    m_stopRequested = true;
    if (m_player != nullptr) {
        m_player->Stop();
        m_player.reset();
    }
    // Goes beyond m_player, which has already been released here, to other sound buffers that may
    // be playing.
    MMX_StopAllSoundBuffers();
    EnableScrollers(true);
    StopTimer();
    StopSequence();
}

// Stops whichever player is running, without setting m_stopRequested; the clip branch of the timer
// handler doesn't read that flag.
void SE_SoundLevelEditorDlg::OnStopwave() {
    if (m_player != nullptr) {
        m_player->Stop();
        m_player.reset();
    }
    EnableScrollers(true);
    StopTimer();
    StopSequence();
}
