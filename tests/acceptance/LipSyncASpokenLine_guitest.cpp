// A new user lip-syncs a spoken line in the exposure sheet of the real main window, plays it
// with sound, saves and reopens it. The line is spoken by the speech synthesiser at test time
// and turned into an MP3 by the ffmpeg program; the synthesiser's phoneme events give the
// reference mouth shape of every frame. The user imports the MP3 into a sound element through
// the open dialog, makes a "Mouth" element of eight drawings named after the mouth shapes, plays
// the scene with sound and scrubs the timeline's ruler, runs lip-sync from the sound row's menu,
// applies it to "Mouth" through the mapping dialog, moves the clip six frames later in the sound
// editor, saves through the save dialog and quits; a second process (this test program again,
// as a child) opens the file from File > Recent Files and finds everything as it was. A picture
// is kept after every step in test-artifacts/acceptance.
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppNewUserRunFixture.h"
#include "tests/lipsync/LipsyncClipSupport.h"
#include "tests/support/FileBytes.h"

#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"
#include "sound/MMX_SceneSoundPlayer.h"
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetGridItem.h"
#include "gui/styled/ZUL_Style.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "gui/UI_OKCancelButtons.h"
#include "gui/command/GUT_Action.h"
#include "lipsync/analysis/LipsyncLabelsToFrames.h"
#include "lipsync/training/TrainCorpus.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_SoundClip.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/MMX_SoundBuffer.h"
#include "sound/MMX_SoundPlayer.h"
#include "sound/MMX_TimelineSoundPlayer.h"
#include "sound/editor/SE_ScrollerQt.h"
#include "sound/editor/SE_SoundLevelDlgData.h"
#include "sound/editor/SE_SoundLevelEditorDlg.h"
#include "sound/editor/SE_SoundLevelView.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_Rulers.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TracksControl.h"
#include "timeline/TL_TracksView.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceImages.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include "tests/support/MessageRecorder.h"
#include "platform/UT_MessageHandlerScope.h"
#include <QtWidgets/QCheckBox>

#include <optional>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lip_sync_a_spoken_line {

constexpr char kSentence[] = "Bob will show you the wide open valley, fifty feet away.";
constexpr int kFps = 24;
constexpr int kRestCode = kLipsyncRestCode;  // "X"
constexpr std::int32_t kSheetView = 3;       // the view whose elements the exposure sheet shows
constexpr std::int32_t kMoveBy = 6;          // frames the sound editor moves the clip's start
constexpr char kShapeLetters[] = "ABCDEFGX";
constexpr char kReopenFolder[] = "PV_LIPSYNC_REOPEN_FOLDER";  // set in the child run only
constexpr char kReopenTest[] = "ReopeningTheLipSyncedLine.TheSecondRunFindsTheLineAsSaved";

// ---- The spoken line

struct SpokenLine {
    std::filesystem::path mp3;
    std::vector<int> reference;  // mouth code (1..8) per frame at kFps
    double seconds = 0.0;
    std::string error;
};

// The reference code of each frame: the synthesiser's phonemes as labels, turned into frames
// as the analysis turns its own labels.
std::vector<int> ReferenceCodes(const std::vector<std::uint8_t>& classes, int rate) {
    constexpr double kUnitsPerSecond = 1e7;  // label durations count 100-ns units
    std::vector<LipsyncLabel> labels;
    std::int64_t done = 0;
    for (std::size_t first = 0; first < classes.size();) {
        std::size_t last = first;
        while (last < classes.size() && classes[last] == classes[first]) ++last;
        const auto end = static_cast<std::int64_t>(std::llround(static_cast<double>(last) * kUnitsPerSecond / rate));
        labels.push_back({kTrainClassLetters[classes[first]], end - done});
        done = end;
        first = last;
    }
    std::vector<int> codes;
    LabelsToFrames(labels, static_cast<float>(kFps), codes);
    return codes;
}

// The sentence spoken with half a second of silence before and after, its reference codes, and
// the MP3 the ffmpeg program makes of it.
SpokenLine SpeakTheLine(const std::filesystem::path& folder, const std::vector<std::string>& sentences,
                        const char* name) {
    SpokenLine line;
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        line.error = "the ffmpeg program is not installed";
        return line;
    }
    static TrainSynthesiser* synthesiser = new TrainSynthesiser();  // opened once per process
    const TrainClassTable table = TrainClassTable::Load(std::string(PV_LIPSYNC_TRAINING_DIR) + "/mouth-classes.txt");
    TrainRecordingRecipe recipe;
    recipe.sentences = sentences;
    recipe.voice = "en-us";
    recipe.rate = 160;
    recipe.pitch = 50;
    recipe.leadSeconds = 0.5;
    recipe.trailSeconds = 0.5;
    recipe.gain = 3.0;  // loud enough for the wave form to be seen in the cells
    std::vector<std::int16_t> samples;
    std::vector<std::uint8_t> classes;
    TrainRandom noise(1);
    synthesiser->Speak(recipe, table, noise, samples, classes);
    const int rate = synthesiser->SampleRate();
    line.seconds = static_cast<double>(samples.size()) / rate;
    line.reference = ReferenceCodes(classes, rate);
    const std::filesystem::path wave = folder / (std::string(name) + ".wav");
    line.mp3 = folder / (std::string(name) + ".mp3");
    if (!WriteFileBytes(wave, lipsync_clip_support::WaveBytes(samples, static_cast<std::uint32_t>(rate)))) {
        line.error = "cannot write " + wave.string();
        return line;
    }
    QProcess process;
    process.start(ffmpeg, {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                           QStringLiteral("-i"), QString::fromStdString(wave.string()), QStringLiteral("-b:a"),
                           QStringLiteral("128k"), QString::fromStdString(line.mp3.string())});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        line.error = "ffmpeg: " + process.readAllStandardError().toStdString();
    return line;
}

// The share of the frames [0, frames) whose code the reference has there or one frame before
// or after.
double Agreement(const std::vector<int>& codes, const std::vector<int>& reference) {
    if (codes.empty()) return 0.0;
    std::size_t right = 0;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const auto near = [&](std::size_t j) { return j < reference.size() && reference[j] == codes[k]; };
        right += (near(k) || (k > 0 && near(k - 1)) || near(k + 1)) ? 1U : 0U;
    }
    return static_cast<double>(right) / static_cast<double>(codes.size());
}

// The mouth a frame of a clip shows: a frame past the analysis's last code shows "X", as the
// sheet draws it and as lip-sync applies it.
int ShownCode(int code) { return code >= 1 && code <= 8 ? code : kRestCode; }

// ---- Pixel probes

// The wave form's reach in a sound cell's picture: the widest stretch of dark pixels along a
// row, in the middle two thirds across and the upper half down (clear of the skin's edges and
// of the frame numbers under the last row). A flat line is one pixel wide.
int WaveReach(const QImage& cell) {
    constexpr int kDark = 96;  // grey level below which a pixel is part of a line
    int widest = 0;
    for (int y = cell.height() / 6; y < cell.height() / 2; ++y) {
        int run = 0;
        for (int x = cell.width() / 6; x < cell.width() * 5 / 6; ++x) {
            run = qGray(cell.pixel(x, y)) < kDark ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return widest;
}

// ---- Watching the program

// Every window that shows: its class, title and (for a progress window) label, and every
// message box, which it records and closes so that no run hangs on one.
class WindowWatcher : public QObject {
public:
    struct Shown {
        QString kind;
        QString title;
        QString label;
    };

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr || !widget->isWindow()) return false;
        QString label;
        if (auto* progress = qobject_cast<QProgressDialog*>(widget))
            if (auto* text = progress->findChild<QLabel*>()) label = text->text();
        if (event->type() == QEvent::Hide) {
            if (qobject_cast<QProgressDialog*>(widget) != nullptr) hiddenProgress.push_back({widget->metaObject()->className(), widget->windowTitle(), label});
            return false;
        }
        shown.push_back({widget->metaObject()->className(), widget->windowTitle(), label});
        if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            messageBoxes.push_back(box->windowTitle() + QStringLiteral(": ") + box->text());
            QTimer::singleShot(0, box, [box = QPointer<QMessageBox>(box)] {
                if (box != nullptr) box->reject();
            });
        }
        return false;
    }

    // Progress windows shown or hidden whose title or label holds the text.
    [[nodiscard]] int ProgressWindows(const QString& text) const {
        int count = 0;
        for (const std::vector<Shown>* list : {&shown, &hiddenProgress})
            for (const Shown& window : *list)
                if (window.kind != QStringLiteral("QMessageBox") && !text.isEmpty() &&
                    (window.title.contains(text) || window.label.contains(text)))
                    ++count;
        return count;
    }

    std::vector<Shown> shown;
    std::vector<Shown> hiddenProgress;
    QStringList messageBoxes;
};

// What the timeline asked of its scene sound players.
struct SoundLog {
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> scrubbed;
    int moved = 0;  // frame sounds moved to another frame while playing
    int madeFrameSound = 0;
    int madeScrub = 0;
    int refused = 0;
};

// A scene sound player that records what the timeline asks of it and hands everything on to the
// program's own player.
class RecordingSoundPlayer final : public MMX_SceneSoundPlayer {
public:
    RecordingSoundPlayer(std::unique_ptr<MMX_SceneSoundPlayer> inner, SoundLog& log)
        : m_inner(std::move(inner)), m_log(&log) {}

    void Start(std::int32_t frame) override {
        m_log->starts.push_back(frame);
        m_inner->Start(frame);
    }
    void MoveToFrame(std::int32_t frame) override {
        ++m_log->moved;
        m_inner->MoveToFrame(frame);
    }
    [[nodiscard]] float GetPlayPosition() override { return m_inner->GetPlayPosition(); }
    void StartScrub() override { m_inner->StartScrub(); }
    void ScrubFrame(std::int32_t frame) override {
        m_log->scrubbed.push_back(frame);
        m_inner->ScrubFrame(frame);
    }
    void StopScrub() override { m_inner->StopScrub(); }

    // The program's player's position in seconds through its own query; -1 when not playing.
    [[nodiscard]] float PlayPosition() const {
        auto* timeline = dynamic_cast<MMX_TimelineSoundPlayer*>(m_inner.get());
        return timeline != nullptr ? timeline->GetPlayer().GetPlayPosition() : -1.0F;
    }

private:
    std::unique_ptr<MMX_SceneSoundPlayer> m_inner;
    SoundLog* m_log;
};

// Each frame playback shows, with the player's position read as it is shown.
class ShownFrames final : public AS_CellIteratorObserverInterface {
public:
    struct Shown {
        int frame;
        float seconds;
    };

    explicit ShownFrames(std::function<float()> position) : m_position(std::move(position)) {
        AS_CellIteratorObservable::GetGlobal().AddObserver(this);
    }
    ~ShownFrames() override { AS_CellIteratorObservable::GetGlobal().RemoveObserver(this); }
    ShownFrames(const ShownFrames&) = delete;
    ShownFrames& operator=(const ShownFrames&) = delete;

    void Update(const AS_CellIteratorObserverData& data) override {
        if (data.code == AS_CellIteratorObserverData::kPlaybackAdvanced)
            shown.push_back({AS_CellIteratorObservable::GetGlobal().GetCurrentFrame(), m_position()});
    }

    std::vector<Shown> shown;

private:
    std::function<float()> m_position;
};

// ---- The runs of the program

class SpokenLineRun : public NewUserRun {
protected:
    // The user's private folders: the home given, else this test's own.
    void StartIn(const std::filesystem::path& home) override {
        NewUserRun::StartIn(home);
        if (IsSkipped() || HasFatalFailure()) return;
        qApp->installEventFilter(&watcher);
        // The timeline's sound players, recorded on their way to the program's own.
        m_realFactory = MMX_SetSceneSoundPlayerFactory({});
        MMX_SetSceneSoundPlayerFactory([this](const AS_CellIterator& cells, std::int32_t rate, MMX_SceneSoundMode mode)
                                           -> std::unique_ptr<MMX_SceneSoundPlayer> {
            std::unique_ptr<MMX_SceneSoundPlayer> player = m_realFactory ? m_realFactory(cells, rate, mode) : nullptr;
            if (player == nullptr) {
                ++sounds.refused;
                return nullptr;
            }
            ++(mode == MMX_SceneSoundMode::kScrub ? sounds.madeScrub : sounds.madeFrameSound);
            return std::make_unique<RecordingSoundPlayer>(std::move(player), sounds);
        });
        m_factoryInstalled = true;
    }
    void TearDown() override {
        Quit();
        NewUserRun::TearDown();
    }
    // The program quits as the user quits it, the timeline's sound players the program's own
    // again.
    void Quit() override {
        if (!application) return;
        qApp->removeEventFilter(&watcher);
        if (m_factoryInstalled) {
            (void)MMX_SetSceneSoundPlayerFactory(m_realFactory);
            m_factoryInstalled = false;
        }
        NewUserRun::Quit();
    }

    // The sheet's column of the element named so, or of the first sound element; -1 when none.
    [[nodiscard]] int Column(const char16_t* name) const {
        const AS_CompositionOrder* order = Scene().GetCompositionOrder();
        for (int column = 0; column < order->GetViewCount(AS_CellIterator::kGlobalViewKind); ++column) {
            const AS_DopeSheetLevelObj* level = order->GetViewLevel2(AS_CellIterator::kGlobalViewKind, column);
            if (name != nullptr ? level->GetName() == name : dynamic_cast<const AS_SoundLevel*>(level) != nullptr)
                return column;
        }
        return -1;
    }
    // The exposure sheet's column of the element named so, or of the first sound element: the
    // sheet shows the elements of its own view; -1 when it shows none.
    [[nodiscard]] int SheetColumn(const char16_t* name) const {
        const AS_CompositionOrder* order = Scene().GetCompositionOrder();
        for (int column = 0; column < order->GetViewCount(kSheetView); ++column) {
            const AS_DopeSheetLevelObj* level = order->GetViewLevel2(kSheetView, column);
            if (name != nullptr ? level->GetName() == name : dynamic_cast<const AS_SoundLevel*>(level) != nullptr)
                return column;
        }
        return -1;
    }
    [[nodiscard]] AS_SoundLevel* Sound() const {
        const int column = Column(nullptr);
        return column < 0 ? nullptr
                          : dynamic_cast<AS_SoundLevel*>(
                                Scene().GetCompositionOrder()->GetViewLevel2(AS_CellIterator::kGlobalViewKind, column));
    }
    [[nodiscard]] const AS_SoundClip* Clip() const {
        const AS_SoundLevel* sound = Sound();
        return sound != nullptr && sound->GetClips().size() == 1 ? &sound->GetClips().front() : nullptr;
    }
    [[nodiscard]] AS_DrawingLevelObj* Mouth() const {
        const int column = Column(u"Mouth");
        return column < 0 ? nullptr
                          : dynamic_cast<AS_DrawingLevelObj*>(
                                Scene().GetCompositionOrder()->GetViewLevel2(AS_CellIterator::kGlobalViewKind, column));
    }
    // The drawing names of "Mouth"'s frames from 0 on, "." for an empty frame.
    [[nodiscard]] std::string MouthExposure(int frames) const {
        std::string names;
        const AS_DrawingLevelObj* level = Mouth();
        for (int frame = 0; frame < frames; ++frame) {
            const AS_DopeSheetDrawingObj* drawing = level != nullptr ? level->GetDrawingAtFrame(frame) : nullptr;
            names += drawing != nullptr ? UT_CStringFromWString(drawing->GetName()) : ".";
        }
        return names;
    }
    // The sound element's mouth shape letters from frame 0 on, "." where it has none.
    [[nodiscard]] std::string MouthCodes(int frames) const {
        std::string letters;
        const AS_SoundLevel* sound = Sound();
        for (int frame = 0; frame < frames; ++frame) {
            const AS_SoundClip* clip = sound != nullptr ? sound->FindClipAt(frame) : nullptr;
            const int code = clip != nullptr ? ShownCode(sound->GetMouthShapeAt(frame)) : 0;
            letters += code >= 1 && code <= 8 ? kShapeLetters[code - 1] : '.';
        }
        return letters;
    }
    // Where the clip lies: its frames and the stretch of the sound it plays.
    [[nodiscard]] std::string Placement() const {
        const AS_SoundClip* clip = Clip();
        if (clip == nullptr) return "no single clip";
        const MMX_SoundBufferSettings params = clip->GetParams();
        return "frames " + std::to_string(clip->GetStartFrame()) + "-" + std::to_string(clip->GetStopFrame()) +
               " seconds " + std::to_string(params.startTime) + "-" + std::to_string(params.stopTime);
    }

    // The sheet at frame 1 with nothing selected.
    [[nodiscard]] QImage SheetAtFirstFrame() {
        Cell().SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, 0);
        Cell().ClearSelection();
        Cell().NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
        Grid().scrollTo(Grid().model()->index(0, 0), QAbstractItemView::PositionAtTop);
        QTest::qWait(200);
        CDopeSheetView* sheet = application->GetPanelBuilder().GetExposureSheet();
        sheet->repaint();
        return sheet->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Opens the row's right-click menu in the timeline's tracks pane and chooses the item of the
    // command; then runs `after` from the event loop, while whatever the item opened is open.
    void ChooseFromSoundRowMenu(const char* id, const std::function<void()>& after = {}) {
        const std::int32_t row = SoundRow();
        ASSERT_GE(row, 0) << "the timeline shows the sound element";
        const std::int32_t cell = Tracks().GetRuler().GetCellWidth();
        const QPoint onClip(10 * cell + cell / 2 - Tracks().GetStrip().GetOffsetX(),
                            Tracks().GetRowsArea().GetY() + Rows().GetRowPosition(Rows().GetLayer(row)) *
                                                                 TL_TracksControl::kRowHeight +
                                TL_TracksControl::kRowHeight / 2);
        QTest::mouseClick(TracksPane(), Qt::LeftButton, Qt::NoModifier, onClip);
        GUT_Action* command = application->GetActionTable().FindAction(QString::fromLatin1(id));
        ASSERT_NE(command, nullptr) << id;
        const QString text = command->GetAction()->text();
        QStringList seen;
        bool chosen = false;
        QTimer::singleShot(200, application->GetMainWindow(), [&seen, &chosen, text, after] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (popup == nullptr) return;
            for (QAction* action : popup->actions()) {
                seen.push_back(action->text());
                if (action->text() == text && action->isEnabled()) {
                    chosen = true;
                    if (after) QTimer::singleShot(50, after);
                    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(action).center());
                    return;
                }
            }
            popup->close();
        });
        QTest::mousePress(TracksPane(), Qt::RightButton, Qt::NoModifier, onClip);
        QTest::mouseRelease(TracksPane(), Qt::RightButton, Qt::NoModifier, onClip);
        ASSERT_TRUE(RunUntilLong([&] { return !seen.isEmpty(); })) << "the row's menu opened";
        ASSERT_TRUE(chosen) << id << " in " << seen.join(',').toStdString();
        QApplication::processEvents();
    }
    // The timeline row of the sound element; -1 when it shows none.
    [[nodiscard]] std::int32_t SoundRow() const {
        for (std::int32_t row = 0; row < Rows().GetRowCount(); ++row)
            if (dynamic_cast<TL_SoundLayer*>(Rows().GetLayer(row)) != nullptr) return row;
        return -1;
    }
    // The cell's picture as the sheet shows it on the screen, scrolled into view first.
    [[nodiscard]] QImage CellPicture(int frame, int column) const {
        Grid().scrollTo(Grid().model()->index(column, frame), QAbstractItemView::EnsureVisible);
        QApplication::processEvents();
        const QRect cell = Grid().CellGeometryAt(frame, column);
        if (!cell.isValid()) return {};
        return Grid().viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // What a sound cell shows on the screen: its picture less the skin's margin, above the frame
    // numbers under the last row.
    [[nodiscard]] QImage SoundCellContent(int frame, int column) const {
        const QImage cell = CellPicture(frame, column);
        const ZUL_Style* skin = Grid().GetSkin();
        if (cell.isNull()) return cell;
        QRect picture = cell.rect();
        if (column == Grid().GetElementCount() - 1 && Grid().GetShowThumbnails() && Grid().GetShowFrameNumbers())
            picture.setBottom(cell.height() - 1 - DS_DopeSheetGridItem::kLastRowSkinGap);
        bool ok = false;
        const int margin = skin != nullptr ? skin->GetValue(QStringLiteral("backgroundMargin"), QString()).toInt(&ok) : 0;
        return cell.copy(ok ? picture.adjusted(margin, margin, -margin, -margin) : picture);
    }
    // The mouth picture a sound cell shows on the screen: the shape (1..8) whose picture, painted
    // where the sheet paints a sound cell's picture (the cell less the skin's margin, above the
    // frame numbers under the last row), is nearest to the cell's pixels there.
    [[nodiscard]] int ShownMouth(const QImage& cell, int column) const {
        const ZUL_Style* skin = Grid().GetSkin();
        if (skin == nullptr || cell.isNull()) return 0;
        QRect picture = cell.rect();
        if (column == Grid().GetElementCount() - 1 && Grid().GetShowThumbnails() && Grid().GetShowFrameNumbers())
            picture.setBottom(cell.height() - 1 - DS_DopeSheetGridItem::kLastRowSkinGap);
        bool ok = false;
        const int margin = skin->GetValue(QStringLiteral("backgroundMargin"), QString()).toInt(&ok);
        const QRect content = ok ? picture.adjusted(margin, margin, -margin, -margin) : picture;
        const QRect probed = content.intersected(cell.rect()).adjusted(1, 1, -1, -1);  // clear of the skin's edge
        if (probed.isEmpty()) return 0;
        int nearest = 0;
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (int shape = 1; shape <= 8; ++shape) {
            QImage expected(cell.size(), QImage::Format_RGB32);
            expected.fill(skin->GetFillColor(false));
            {
                QPainter painter(&expected);
                painter.drawPixmap(content, UT_LoadResourcePixmap(DS_DopeSheetGridItem::MouthPictureName(shape).toStdU16String()));
            }
            std::int64_t difference = 0;
            for (int y = probed.top(); y <= probed.bottom(); ++y)
                for (int x = probed.left(); x <= probed.right(); ++x) {
                    const QRgb a = cell.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                }
            if (difference < least) {
                least = difference;
                nearest = shape;
            }
        }
        return nearest;
    }
    // The sound editor while it is open.
    [[nodiscard]] static SE_SoundLevelEditorDlg* Editor() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* editor = window->findChild<SE_SoundLevelEditorDlg*>()) return editor;
            if (auto* editor = qobject_cast<SE_SoundLevelEditorDlg*>(window->parent())) return editor;
        }
        return nullptr;
    }
    [[nodiscard]] RecordingSoundPlayer* FrameSound() const {
        return dynamic_cast<RecordingSoundPlayer*>(Timeline().GetFrameSoundPlayer());
    }

    WindowWatcher watcher;
    SoundLog sounds;

private:
    MMX_SceneSoundPlayerFactory m_realFactory;
    bool m_factoryInstalled = false;
};

// The first run: every step of the user up to saving and quitting, then the second run.
class LipSyncASpokenLine : public SpokenLineRun {
protected:
    void SetUp() override {
        m_stepPrefix = "lipsync";
        StartIn(world.Path());
    }
};

// The second run, started by the first as its child: the same user folders and settings.
class ReopeningTheLipSyncedLine : public SpokenLineRun {
protected:
    void SetUp() override { StartAsTheSecondRun(kReopenFolder, "lipsync_reopened"); }
};

TEST_F(LipSyncASpokenLine, ANewUserLipSyncsPlaysSavesAndReopens) {
    const SpokenLine line = SpeakTheLine(world.Path(), {kSentence}, "line");
    ASSERT_TRUE(line.error.empty()) << line.error;
    const auto frames = static_cast<int>(line.reference.size());
    ASSERT_GT(frames, 3 * kFps) << "a sentence of some seconds";
    ASSERT_EQ(line.reference.front(), kRestCode);
    ASSERT_EQ(line.reference.back(), kRestCode);
    for (int code = 1; code <= 8; ++code)
        EXPECT_NE(std::find(line.reference.begin(), line.reference.end(), code), line.reference.end())
            << "the sentence holds mouth shape " << kShapeLetters[code - 1];

    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    ASSERT_NO_FATAL_FAILURE(ShowLayerNames());
    // The project at 24 frames a second, from its settings dialog.
    bool settingsShown = false;
    AnswerNextDialog(settingsShown, [](QWidget* dialog) {
        if (auto* rate = dialog->findChild<QLineEdit*>(QStringLiteral("m_frameRateEdit"))) {
            rate->setFocus();
            rate->selectAll();
            QTest::keyClicks(rate, QString::number(kFps));
        }
    });
    Choose("fileAnimationSettings");
    ASSERT_TRUE(RunUntilLong([&] { return settingsShown; }));
    QApplication::processEvents();
    ASSERT_EQ(Project().GetFrameRate(), kFps);
    Step("new_project");

    // 1. A sound element from the sheet's menu; the MP3 imported at frame 1 through the open
    // dialog. Its column covers the sentence, with wave-form lines where the line speaks and
    // flat lines in the silence before and after.
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    if (!Grid().GetShowThumbnails()) Choose("dopeSheetShowThumbnails");
    ASSERT_TRUE(Grid().GetShowThumbnails());
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    Choose("dopeSheetAddSoundElement");
    int soundColumn = SheetColumn(nullptr);
    ASSERT_GE(soundColumn, 0) << "a sound element was added";
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(0, soundColumn));
    ASSERT_EQ(Cell().GetCurrentSoundLevel(), Sound());
    bool opened = false;
    AnswerTheFileDialogWith(QString::fromStdString(line.mp3.string()), &opened);
    Choose("dopeSheetImportSound");
    ASSERT_TRUE(RunUntilLong([&] { return Clip() != nullptr; })) << "the MP3 was imported";
    EXPECT_TRUE(opened);
    EXPECT_EQ(Clip()->GetStartFrame(), 0);
    EXPECT_GE(Clip()->GetStopFrame(), frames - 1);
    EXPECT_LE(Clip()->GetStopFrame(), frames + 2);
    Step("sound_imported");
    EXPECT_TRUE(Clip()->GetSound() != nullptr && Clip()->GetSound()->HasWaveForm()) << "the import sampled the wave form";
    {
        // Pixel probes of the cells on the screen: wave-form lines that reach out where the
        // line speaks, a flat line where it is silent.
        constexpr int kWavy = 4;  // pixels: a bar reaching out at least this far is a wave
        constexpr int kFlat = 2;  // pixels: a line no wider is flat
        int speechCells = 0;
        int wavy = 0;
        for (int frame = 1; frame + 1 < frames; ++frame) {
            const bool speech = line.reference[frame - 1] != kRestCode && line.reference[frame] != kRestCode &&
                                line.reference[frame + 1] != kRestCode;
            if (!speech) continue;
            ++speechCells;
            if (WaveReach(CellPicture(frame, soundColumn)) >= kWavy) ++wavy;
        }
        EXPECT_GE(wavy * 10, speechCells * 8) << wavy << " of " << speechCells << " speech cells show a wave";
        int lead = 0;
        while (lead < frames && line.reference[lead] == kRestCode) ++lead;
        int trail = frames - 1;
        while (trail > 0 && line.reference[trail] == kRestCode) --trail;
        ASSERT_GT(lead, 4);
        ASSERT_LT(trail, frames - 4);
        for (const int frame : {0, 1, lead - 3, trail + 3, frames - 2}) {
            const QImage cell = CellPicture(frame, soundColumn);
            (void)cell.save(QDir(QStringLiteral(PV_TEST_ARTIFACTS)).filePath(QStringLiteral("lipsync_cell_%1.png").arg(frame)));
            EXPECT_GE(WaveReach(cell), 1) << "a line at frame " << frame;
            EXPECT_LE(WaveReach(cell), kFlat) << "a flat line at frame " << frame;
        }
        Grid().scrollTo(Grid().model()->index(soundColumn, 0), QAbstractItemView::EnsureVisible);
    }

    // 2. A vector element "Mouth" with eight drawings, made in the create-cells dialog and named
    // "A" to "G" and "X" in the rename dialog.
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    bool shown = false;
    AnswerNextDialog(shown, [](QWidget* dialog) {
        if (auto* type = dialog->findChild<QComboBox*>(QStringLiteral("m_typeComboBox"))) type->setCurrentIndex(0);
        if (auto* number = dialog->findChild<QSpinBox*>(QStringLiteral("m_numberEdit"))) number->setValue(1);
        if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("m_nameEdit"))) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("Mouth"));
        }
    });
    Choose("dopeSheetAddElement");
    ASSERT_TRUE(RunUntilLong([&] { return shown && Mouth() != nullptr; }));
    const int mouthColumn = SheetColumn(u"Mouth");
    soundColumn = SheetColumn(nullptr);  // the new element may come before it
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(0, mouthColumn));
    shown = false;
    AnswerNextDialog(shown, [](QWidget* dialog) {
        if (auto* number = dialog->findChild<QSpinBox*>(QStringLiteral("m_numberEdit"))) number->setValue(8);
        if (auto* named = dialog->findChild<QCheckBox*>(QStringLiteral("m_namedCheckBox"))) named->setChecked(true);
    });
    Choose("editInsertCells");
    ASSERT_TRUE(RunUntilLong([&] { return shown; }));
    for (int frame = 0; frame < 8; ++frame) {
        ASSERT_NO_FATAL_FAILURE(FocusSheet());
        ASSERT_NO_FATAL_FAILURE(ClickCell(frame, mouthColumn));
        const QString letter(QChar::fromLatin1(kShapeLetters[frame]));
        shown = false;
        AnswerNextDialog(shown, [letter](QWidget* dialog) {
            if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("m_nameEdit"))) {
                field->setFocus();
                field->selectAll();
                QTest::keyClicks(field, letter);
            }
        });
        Choose("dopeSheetRenameCell");
        ASSERT_TRUE(RunUntilLong([&] { return shown; }));
    }
    const std::string eightMouths = MouthExposure(9);
    EXPECT_EQ(eightMouths, "ABCDEFGX.");
    Step("mouth_drawings");

    // 3. Play from frame 1 with sound: the current frame moves in the sheet and the timeline,
    // the player's position moves with it, and playback stops at the end. Then the ruler is
    // scrubbed across frames 5 to 10.
    GUT_Action* soundPlayback = application->GetActionTable().FindAction(QStringLiteral("timelineSoundPlayback"));
    ASSERT_NE(soundPlayback, nullptr);
    if (!Timeline().IsSoundPlaybackOn()) soundPlayback->activateAction();
    ASSERT_TRUE(Timeline().IsSoundPlaybackOn());
    // Played once through: the Play menu's Loop switched off.
    if (application->GetPlaybackControl()->IsLooping()) Choose("playbackLoop");
    ASSERT_FALSE(application->GetPlaybackControl()->IsLooping());
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(0, soundColumn));
    ASSERT_EQ(Cell().GetCurrentFrame(), 0);
    struct Sample {
        int frame;
        float seconds;
    };
    std::vector<Sample> samples;
    int timelineFrameSeen = 0;
    int sheetFrameSeen = 0;
    int sheetApart = 0;  // samples whose sheet frame is not the frame shown
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        RecordingSoundPlayer* player = FrameSound();
        if (player != nullptr && application->GetPlaybackControl()->IsPlaying()) {
            samples.push_back({Cell().GetCurrentFrame(), player->PlayPosition()});
            const QModelIndex marked = Grid().currentIndex();
            if (marked.column() != Cell().GetCurrentFrame() || marked.row() != soundColumn) ++sheetApart;
            sheetFrameSeen = std::max(sheetFrameSeen, marked.column());
        }
        timelineFrameSeen = std::max(timelineFrameSeen, static_cast<int>(Tracks().GetCurrentFrame()));
    });
    ShownFrames shownFrames([this] {
        const RecordingSoundPlayer* player = FrameSound();
        return player != nullptr ? player->PlayPosition() : -1.0F;
    });
    sampler.start(40);
    Choose("playbackPlay");
    ASSERT_TRUE(RunUntilLong([&] { return application->GetPlaybackControl()->IsPlaying(); }));
    EXPECT_TRUE(RunUntilLong([&] { return Cell().GetCurrentFrame() > 2 * kFps; }));
    {
        // The sheet marks the frame shown in the sound element's row, scrolled into view, with
        // the skin's current-cell frame round it.
        const QModelIndex marked = Grid().currentIndex();
        const QImage sheet = Grid().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(marked.column(), Cell().GetCurrentFrame());
        const QRect cell = Grid().CellGeometryAt(marked.column(), marked.row());
        EXPECT_TRUE(sheet.rect().contains(cell)) << "the frame shown is in view";
        const ZUL_Style* skin = Grid().GetSkin();
        const QImage frame =
            skin != nullptr ? skin->GetPixmap(QStringLiteral("cellFgImgCurrent")).toImage() : QImage();
        if (!frame.isNull() && sheet.rect().contains(cell)) {
            const QRgb edge = frame.pixel(frame.width() / 2, 0);
            EXPECT_EQ(sheet.pixel(cell.center().x(), cell.top()), edge | 0xFF000000U) << "marked at its top edge";
            EXPECT_EQ(sheet.pixel(cell.left(), cell.center().y()), edge | 0xFF000000U) << "marked at its left edge";
        }
    }
    Step("playing");
    const bool stopped = QTest::qWaitFor([&] { return !application->GetPlaybackControl()->IsPlaying(); },
                                         static_cast<int>(line.seconds * 1000) + 20000);
    sampler.stop();
    EXPECT_TRUE(stopped) << "playback stops at the end";
    EXPECT_GE(sounds.madeFrameSound, 1) << "a frame sound player was made (refused " << sounds.refused << ")";
    ASSERT_FALSE(sounds.starts.empty());
    EXPECT_EQ(sounds.starts.front(), 0);
    EXPECT_EQ(sounds.moved, 0) << "the sound played through: the picture followed it";
    EXPECT_GT(timelineFrameSeen, kFps) << "the timeline's current frame advanced";
    EXPECT_GE(Cell().GetCurrentFrame(), Clip()->GetStopFrame() - 2) << "playback ran to the end";
    // The sheet marked each frame as playback showed it, and the frame reached once it stops.
    EXPECT_GT(sheetFrameSeen, 2 * kFps) << "the sheet's current frame advanced while playing";
    EXPECT_EQ(sheetApart, 0) << "samples whose sheet frame was not the frame shown";
    EXPECT_EQ(Grid().currentIndex().column(), Cell().GetCurrentFrame()) << "the sheet's current frame advanced";
    {
        std::vector<Sample> playing;
        for (const Sample& sample : samples)
            if (sample.seconds >= 0.0F) playing.push_back(sample);
        ASSERT_GT(playing.size(), 10U) << "the player's position was read while playing";
        EXPECT_GT(playing.back().seconds, playing.front().seconds + 1.0F) << "the player's position advanced";
        // Frames shown while the sound plays are within a frame of the frame the sound is in.
        int shownWithSound = 0;
        int apart = 0;
        double farthest = 0.0;
        for (const ShownFrames::Shown& shown : shownFrames.shown) {
            if (shown.seconds < 0.0F) continue;
            ++shownWithSound;
            // The frame the sound is in as the observers hear of the frame shown.
            const double heard = static_cast<double>(shown.seconds) * kFps;
            farthest = std::max(farthest, std::abs(heard - shown.frame));
            if (std::abs(std::floor(heard) - shown.frame) > 1.0) ++apart;
        }
        EXPECT_GT(shownWithSound, 2 * kFps) << "frames shown while the sound played";
        // A loaded machine can hold the frame's announcement back after the frame was taken from
        // the sound; a few such frames are the scheduler's, not the playback's.
        EXPECT_LE(apart * 20, shownWithSound)
            << apart << " frames shown more than a frame away from the sound, up to " << farthest;
        // Read from outside, the frame may be read up to a redraw after it was shown.
        double trails = 0.0;
        int ahead = 0;
        for (const Sample& sample : playing) {
            const double lag = static_cast<double>(sample.seconds) * kFps - sample.frame;
            trails = std::max(trails, lag);
            if (lag < -1.0) ++ahead;
        }
        EXPECT_EQ(ahead, 0) << "frames shown before the sound reached them";
        std::cout << "[ lip-sync ] frames shown within " << farthest << " frames of the sound; read between redraws, "
                  << "the picture trailed by up to " << trails << " frames\n";
        RecordProperty("picture_gap_frames", std::to_string(farthest));
        RecordProperty("picture_lag_frames", std::to_string(trails));
    }
    Step("played");
    // Scrubbing: the ruler pressed at frame 5 and dragged through frame 10.
    {
        Tracks().GetStrip().SetOffsetX(0);
        Tracks().GetStrip().Notify(TL_NotifyCode::Changed);
        QApplication::processEvents();
        const int cell = Tracks().GetRuler().GetCellWidth();
        const auto columnX = [&](int frame) { return frame * cell + cell / 2 - Tracks().GetStrip().GetOffsetX(); };
        sounds.scrubbed.clear();
        QTest::mousePress(TracksPane(), Qt::LeftButton, Qt::NoModifier, QPoint(columnX(4), 10));
        for (int frame = 5; frame <= 9; ++frame) {
            QTest::mouseMove(TracksPane(), QPoint(columnX(frame), 10));
            QTest::qWait(30);
        }
        QTest::mouseRelease(TracksPane(), Qt::LeftButton, Qt::NoModifier, QPoint(columnX(9), 10));
        QApplication::processEvents();
        std::vector<std::int32_t> asked;
        for (const std::int32_t frame : sounds.scrubbed)
            if (asked.empty() || asked.back() != frame) asked.push_back(frame);
        EXPECT_EQ(asked, (std::vector<std::int32_t>{4, 5, 6, 7, 8, 9})) << "the scrub player is asked for each frame";
        Step("scrubbed");
    }

    // 4. Lip-sync from the sound row's menu: the sheet's sound menu shows the lip-sync column
    // ("Show Lip-Sync" computes the mouth shapes of a clip without them), whose shapes cover
    // the whole clip, and the row's "Modify Lip-Sync" computes them: its progress window opens
    // and closes, the sound cells show mouths that follow the reference, in one undo step.
    const QString lipSyncTitle = UT_QStringFromWString(UT_GetLocalizedString("IDS_LS_LIPSYNC", "LipSyncStrings"));
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(0, soundColumn));
    Choose("dopeSheetShowLipSync");
    ASSERT_TRUE(RunUntilLong([&] { return Clip() != nullptr && Clip()->HasLipSync() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(Clip()->IsLipSyncComplete()) << "the mouth shapes cover the clip";
    History().Clear();
    const std::size_t windowsBefore = watcher.shown.size();
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(10, soundColumn));
    ASSERT_NO_FATAL_FAILURE(ChooseFromSoundRowMenu("modifyLipsync"));
    ASSERT_TRUE(RunUntilLong([&] { return History().GetUndoCount() > 0 && QApplication::activeModalWidget() == nullptr; }));
    {
        bool progressShown = false;
        for (std::size_t i = windowsBefore; i < watcher.shown.size(); ++i)
            progressShown = progressShown || watcher.shown[i].title == lipSyncTitle;
        EXPECT_TRUE(progressShown) << "the lip-sync progress window opened";
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible() && window->windowTitle() == lipSyncTitle) << "and closed";
    }
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_RECOMPUTE_LIPSYNC", "DS_Strings"));
    EXPECT_TRUE(Clip()->IsLipSyncComplete());
    EXPECT_TRUE(Clip()->IsLipSyncShown());
    EXPECT_TRUE(Sound()->IsLipSyncShownAt(frames / 2)) << "the sound cells show mouths";
    const int lastFrame = Clip()->GetStopFrame() - 1;
    // The mouths read from the pixels of the sound cells on the screen.
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(0, mouthColumn));
    std::vector<int> codes;
    int unlike = 0;
    for (int frame = 0; frame <= lastFrame; ++frame) {
        const QImage cell = CellPicture(frame, soundColumn);
        if (frame < 3) (void)cell.save(QDir(QStringLiteral(PV_TEST_ARTIFACTS)).filePath(QStringLiteral("lipsync_mouth_%1.png").arg(frame)));
        codes.push_back(ShownMouth(cell, soundColumn));
        if (codes.back() != ShownCode(Sound()->GetMouthShapeAt(frame))) ++unlike;
    }
    Grid().scrollTo(Grid().model()->index(soundColumn, 0), QAbstractItemView::EnsureVisible);
    EXPECT_EQ(unlike, 0) << "cells whose picture is not their mouth shape's";
    const double agreement = Agreement(codes, line.reference);
    EXPECT_GE(agreement, 0.8) << "recognised " << MouthCodes(lastFrame + 1);
    EXPECT_EQ(codes.front(), kRestCode);
    EXPECT_EQ(codes.back(), kRestCode);
    Step("lip_synced");

    // 5. Lip-sync applied to "Mouth" through the mapping dialog, accepted as it opens, and the
    // question about replacing its exposures answered Yes: every frame shows the drawing named
    // after its mouth shape; undo and redo follow.
    History().Clear();
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(0, soundColumn));
    shown = false;
    QString destination;
    // The question before the exposures are replaced, answered Yes (the first button).
    MessageRecorder answers(1);
    std::optional<UT_MessageHandlerScope> answering(std::in_place, &answers);
    AnswerNextDialog(shown, [&destination](QWidget* dialog) {
        if (auto* box = dialog->findChild<QComboBox*>(QStringLiteral("m_destinationComboBox")))
            destination = box->currentText();
    });
    Choose("dopeSheetApplyLipSync");
    ASSERT_TRUE(RunUntilLong([&] { return shown && !answers.texts.empty(); }));
    QApplication::processEvents();
    answering.reset();
    EXPECT_EQ(destination, QStringLiteral("Mouth"));
    const QString question = UT_QStringFromWString(answers.texts.front());
    EXPECT_TRUE(question.contains(QStringLiteral("replaces the exposures"))) << question.toStdString();
    const std::string applied = MouthExposure(lastFrame + 1);
    EXPECT_EQ(applied, MouthCodes(lastFrame + 1));
    EXPECT_EQ(History().GetUndoCount(), 1U);
    Step("applied");
    Choose("editUndo");
    EXPECT_EQ(MouthExposure(9), eightMouths);
    Choose("editRedo");
    EXPECT_EQ(MouthExposure(lastFrame + 1), applied);

    // 6. The sound editor from the timeline's "editSound": the clip's start dragged six frames
    // later moves the wave form and the mouths six frames later, in one step that undo and redo
    // take back and give again. The wave forms are read from the sound cells on the screen, with
    // the mouths hidden ("Show Lip-Sync" again) and shown once more after.
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(10, soundColumn));
    Choose("dopeSheetShowLipSync");
    ASSERT_FALSE(Clip()->IsLipSyncShown()) << "the mouths hidden";
    History().Clear();
    const AS_SoundClip before = *Clip();
    const std::string codesBefore = MouthCodes(lastFrame + 1 + kMoveBy);
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(0, mouthColumn));  // no sound cell highlighted
    std::vector<QImage> wavesBefore;
    for (int frame = 0; frame <= lastFrame; ++frame) wavesBefore.push_back(SoundCellContent(frame, soundColumn));
    bool editorOpened = false;
    std::int32_t startAfterDrag = -1;
    std::function<void(int)> drive = [&](int attempts) {
        SE_SoundLevelEditorDlg* editor = Editor();
        if (editor == nullptr || editor->GetDialog() == nullptr || !editor->GetDialog()->isVisible()) {
            if (attempts > 0) QTimer::singleShot(50, [&drive, attempts] { drive(attempts - 1); });
            return;
        }
        editorOpened = true;
        QTest::qWait(100);
        SE_SoundLevelDlgData& data = editor->GetData();
        if (auto* zoom = editor->FindWidget<QSlider>("zoomSlider")) zoom->setValue(10);
        auto* strip = editor->FindWidget<SE_ScrollerQt>("levelScroller");
        const SE_View* clip = editor->GetLevelView()->FindSubViewById(1);
        if (strip != nullptr && clip != nullptr) {
            QApplication::processEvents();
            UT_Point edge{3, clip->GetFrameHeight() / 2};
            clip->LocalToPortPoint(edge);
            const QPoint from(edge.x, edge.y);
            const QPoint to = from + QPoint(static_cast<int>(kMoveBy * data.GetPixelsPerFrame()), 0);
            const auto send = [strip](QEvent::Type type, QPoint at) {
                QMouseEvent event(type, QPointF(at), QPointF(strip->mapToGlobal(at)),
                                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(strip, &event);
            };
            send(QEvent::MouseButtonPress, from);
            for (const QPoint& at : {(from + to) / 2, to}) {
                QCursor::setPos(strip->mapToGlobal(at));
                QApplication::processEvents();
                strip->Pulse();
            }
            send(QEvent::MouseButtonRelease, to);
            startAfterDrag = data.GetClipStartFrame(0);
            QApplication::processEvents();
            (void)editor->GetDialog()->grab().save(
                QDir(QStringLiteral(PV_TEST_ARTIFACTS)).filePath(QStringLiteral("lipsync_sound_editor.png")));
        }
        editor->FindWidget<UI_OKCancelButtons>("m_OKCancelButtons")->GetOKButton()->click();
    };
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(10, soundColumn));
    ASSERT_EQ(Cell().GetCurrentSoundLevel(), Sound());
    ASSERT_NO_FATAL_FAILURE(ChooseFromSoundRowMenu("editSound", [&drive] { drive(200); }));
    const bool edited = RunUntilLong([&] { return editorOpened && Editor() == nullptr; });
    EXPECT_TRUE(edited) << "the sound editor opened and closed";
    if (edited) {
        EXPECT_EQ(startAfterDrag, before.GetStartFrame() + kMoveBy);
        ASSERT_NE(Clip(), nullptr);
        EXPECT_EQ(Clip()->GetStartFrame(), before.GetStartFrame() + kMoveBy);
        EXPECT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_EDIT_SOUND", "DS_Strings"));
        const std::string codesMoved = MouthCodes(lastFrame + 1 + kMoveBy);
        EXPECT_EQ(codesMoved.substr(kMoveBy, static_cast<std::size_t>(Clip()->GetStopFrame() - kMoveBy)),
                  codesBefore.substr(0, static_cast<std::size_t>(Clip()->GetStopFrame() - kMoveBy)))
            << "the mouths moved " << kMoveBy << " frames later";
        ASSERT_NO_FATAL_FAILURE(FocusSheet());
        ASSERT_NO_FATAL_FAILURE(ClickCell(0, mouthColumn));
        for (int frame = 0; frame < kMoveBy; ++frame)
            EXPECT_EQ(WaveReach(SoundCellContent(frame, soundColumn)), 0) << "no sound left at frame " << frame;
        int wavesMoved = 0;
        for (int frame = 1; frame + kMoveBy < Clip()->GetStopFrame(); ++frame) {
            const QImage& was = wavesBefore[static_cast<std::size_t>(frame)];
            const QImage now = SoundCellContent(frame + kMoveBy, soundColumn);
            if (!was.isNull() && Differing(was, now) == 0) {
                ++wavesMoved;
            } else {
                ADD_FAILURE() << "the wave form of frame " << frame << " moved " << kMoveBy << " frames later";
                (void)now.save(QDir(QStringLiteral(PV_TEST_ARTIFACTS)).filePath(QStringLiteral("lipsync_moved_%1.png").arg(frame)));
            }
        }
        EXPECT_GT(wavesMoved, 2 * kFps);
        const std::string placementMoved = Placement();
        Step("sound_edited");
        Choose("editUndo");
        EXPECT_EQ(Clip()->GetStartFrame(), before.GetStartFrame());
        EXPECT_EQ(MouthCodes(lastFrame + 1 + kMoveBy), codesBefore);
        Choose("editRedo");
        EXPECT_EQ(Placement(), placementMoved);
        EXPECT_EQ(MouthCodes(lastFrame + 1 + kMoveBy), codesMoved);
    }
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(10 + kMoveBy, soundColumn));
    Choose("dopeSheetShowLipSync");
    EXPECT_TRUE(Clip()->IsLipSyncShown()) << "the mouths shown again";

    // 7. Saved through the save dialog as a new file; the program quits, and a second process
    // opens the file from the recent files and finds it as it was.
    const int span = Clip()->GetStopFrame() + 2;
    const std::filesystem::path expected = world.Path() / "expected";
    std::filesystem::create_directories(expected);
    {
        std::ofstream state(expected / "state.txt");
        state << span << "\n" << MouthCodes(span) << "\n" << MouthExposure(span) << "\n" << Placement() << "\n";
    }
    const QImage sheetBefore = SheetAtFirstFrame();
    ASSERT_TRUE(sheetBefore.save(QString::fromStdString((expected / "sheet.png").string())));
    Step("before_saving");
    const std::filesystem::path target = world.Path() / "files" / "spoken line.zvp";
    std::filesystem::create_directories(target.parent_path());
    AnswerTheSaveDialogWith(QString::fromStdString(target.string()));
    Choose("fileSaveAs");
    ASSERT_TRUE(RunUntilLong([&] { return std::filesystem::exists(target) && !Project().IsModified(); }));
    QTest::qWait(200);
    Step("saved");

    // 8 (first run). No message box came up.
    EXPECT_TRUE(watcher.messageBoxes.isEmpty()) << watcher.messageBoxes.join(QStringLiteral(" | ")).toStdString();
    const QString program = QCoreApplication::applicationFilePath();  // known while the application runs
    Quit();

    (void)RunTheSecondRun(program, kReopenFolder, world.Path(), kReopenTest, 180000);
}

TEST_F(ReopeningTheLipSyncedLine, TheSecondRunFindsTheLineAsSaved) {
    const std::filesystem::path expected = m_firstRun / "expected";
    std::ifstream state(expected / "state.txt");
    int span = 0;
    std::string codes;
    std::string exposure;
    std::string placement;
    state >> span;
    state.ignore();
    std::getline(state, codes);
    std::getline(state, exposure);
    std::getline(state, placement);
    ASSERT_GT(span, 0) << "the first run wrote what it saved";

    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstRecentFile());
    ASSERT_TRUE(RunUntilLong([&] { return Mouth() != nullptr && Clip() != nullptr && TracksPane()->isVisible(); }));
    QTest::qWait(300);
    Step("reopened");

    // The project's "Sound" folder holds the MP3 and its wave form: in the saved folder, or as
    // entries of the saved archive.
    const std::filesystem::path saved = m_firstRun / "files" / "spoken line.zvp";
    ASSERT_TRUE(std::filesystem::exists(saved));
    QStringList soundFiles;
    if (std::filesystem::is_directory(saved)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(saved))
            if (entry.is_regular_file() && entry.path().parent_path().filename() == "Sound")
                soundFiles.push_back(QStringLiteral("Sound/") + QString::fromStdString(entry.path().filename().string()));
    } else {
        QFile archive(QString::fromStdString(saved.string()));
        ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
        const QByteArray bytes = archive.readAll();
        static const QRegularExpression entryName(QStringLiteral("Sound/[^\\x00-\\x1f/]+\\.(mp3|wff)"));
        for (auto match = entryName.globalMatch(QString::fromLatin1(bytes)); match.hasNext();)
            soundFiles.push_back(match.next().captured(0));
    }
    const auto holds = [&](const char* extension) {
        return std::any_of(soundFiles.begin(), soundFiles.end(),
                           [extension](const QString& name) { return name.endsWith(QLatin1String(extension)); });
    };
    EXPECT_TRUE(holds(".mp3")) << soundFiles.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(holds(".wff")) << soundFiles.join(QLatin1Char(' ')).toStdString();
    const QString sampling = UT_QStringFromWString(UT_GetLocalizedString("IDS_MMX_WAVE_FORM_SAMPLING", "MMX_Strings"));
    EXPECT_EQ(watcher.ProgressWindows(sampling), 0) << "the wave form was read, not sampled again";

    EXPECT_EQ(MouthCodes(span), codes);
    EXPECT_EQ(MouthExposure(span), exposure);
    EXPECT_EQ(Placement(), placement);

    const QImage sheet = SheetAtFirstFrame();
    const QImage sheetBefore(QString::fromStdString((expected / "sheet.png").string()));
    (void)sheet.save(QDir(QStringLiteral(PV_TEST_ARTIFACTS)).filePath(QStringLiteral("lipsync_sheet_reopened.png")));
    (void)sheetBefore.save(QDir(QStringLiteral(PV_TEST_ARTIFACTS)).filePath(QStringLiteral("lipsync_sheet_saved.png")));
    EXPECT_EQ(Differing(sheetBefore, sheet), 0) << "the exposure sheet at frame 1 as before saving";

    // Playing from frame 1 moves the player.
    GUT_Action* soundPlayback = application->GetActionTable().FindAction(QStringLiteral("timelineSoundPlayback"));
    ASSERT_NE(soundPlayback, nullptr);
    if (!Timeline().IsSoundPlaybackOn()) soundPlayback->activateAction();
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ASSERT_NO_FATAL_FAILURE(ClickCell(0, SheetColumn(nullptr)));
    Choose("playbackPlay");
    float firstPosition = -1.0F;
    ASSERT_TRUE(RunUntilLong([&] {
        const RecordingSoundPlayer* player = FrameSound();
        if (player == nullptr) return false;
        if (firstPosition < 0.0F) firstPosition = player->PlayPosition();
        return firstPosition >= 0.0F && player->PlayPosition() > firstPosition + 0.5F;
    })) << "the player's position advances";
    Step("playing_reopened");
    Choose("playbackStop");

    // 8 (second run). No message box came up.
    EXPECT_TRUE(watcher.messageBoxes.isEmpty()) << watcher.messageBoxes.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace lip_sync_a_spoken_line
