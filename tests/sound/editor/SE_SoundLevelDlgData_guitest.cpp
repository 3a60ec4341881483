/*
 * Runs the editor's data object with real sounds, painters and views and records what comes out.
 * For the wave form, a QPainter draws on a device that stores lines, and the pen's path is rebuilt
 * from them and compared point by point; for view trees, the ids of the views that drew are
 * logged. Import and lip-sync go through a fixture that installs sound decoding, a current project
 * and a scripted file dialog, and undoes this in its destructor. There a test sets the dialog's
 * answer, makes the call, then reads the clips and the recorded notifications.
 */
#include "sound/editor/SE_SoundLevelDlgData.h"
#include "sound/editor/SE_View.h"
#include "tests/sound/editor/SoundEditorFixtures.h"

#include "lipsync/analysis/LipsyncClipRecogniser.h"
#include "sound/MMX_CreateSoundDataIterator.h"

#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_ProgressWnd.h"

#include "scene/CAnimationSetObj.h"
#include "scene/CLipSyncProgressCallBack.h"
#include "scene/LipsyncComputeClip.h"

#include "platform/PL_DeviceContext.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The sound level editor's data with real sound files, the lip-sync recogniser and drawing:
// importing a WAV made by the sox program through a scripted file dialog, lip-sync of the
// clip under a frame, the wave form's strokes as a recording paint device receives them, and
// a view tree whose drawing fails in one view.

namespace sound_level_data_gui_test {

using namespace sound_editor_fixtures;

constexpr std::int32_t kFrameRate = 24;

// A paint device that keeps every line drawn on it, in drawing order.
class LineRecorder final : public QPaintDevice {
public:
    // The engine receives the address of a device that is still being built, which works because
    // it only stores it.
    LineRecorder() : m_engine(this) {}
    ~LineRecorder() override = default;

    [[nodiscard]] QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<QLine> lines;

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        // Far larger than the rectangles drawn here, which are at most 100 by 512 pixels.
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        // Qt asks here for the pixel ratio multiplied by a fixed scale, so a ratio of 1 is the
        // scale itself.
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 1000;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        // AllFeatures claims that the engine can do everything, so QPainter passes lines on
        // instead of turning them into other shapes.
        explicit Engine(LineRecorder* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        // Pure virtual in QPaintEngine, so it needs a body; pixmaps leave no trace in the record.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // Lines with whole coordinates arrive here, those with fractions in the overload below,
        // which rounds them to whole pixels. Both append to the same list, so the drawing order is
        // kept.
        void drawLines(const QLine* lines, int count) override {
            for (int i = 0; i < count; ++i) m_device->lines.push_back(lines[i]);
        }
        void drawLines(const QLineF* lines, int count) override {
            for (int i = 0; i < count; ++i) m_device->lines.push_back(lines[i].toLine());
        }
        [[nodiscard]] Type type() const override { return User; }

    private:
        LineRecorder* m_device;
    };

    // Mutable because paintEngine() is const in Qt's interface but has to return a pointer to a
    // changeable engine.
    mutable Engine m_engine;
};

// The pen's path through the recorded lines, in order: the end of each line that is not where
// the pen stood. The painter may hand a line over from either end; a line that does not start
// where the pen stood starts at one of the lanes' starting points.
std::vector<QPoint> Ends(const LineRecorder& recorder, const std::vector<QPoint>& laneStarts) {
    std::vector<QPoint> ends;
    // The drawings begin at x 10, so this point matches no line and the first one is resolved by
    // the lane starts.
    QPoint pen(-1, -1);
    for (const QLine& line : recorder.lines) {
        // A line that touches the pen is followed to its other end. One that does not touch it
        // opens a lane: with a lane start of (10, 256), the line from (10, 216) to (10, 256) was
        // drawn from its second point, so the pen ends at (10, 216). Each recorded line gives
        // exactly one end.
        bool fromP1 = line.p1() == pen;
        if (!fromP1 && line.p2() != pen)
            fromP1 = std::find(laneStarts.begin(), laneStarts.end(), line.p1()) != laneStarts.end();
        pen = fromP1 ? line.p2() : line.p1();
        ends.push_back(pen);
    }
    return ends;
}

// The values have to fit into a signed byte, -128 to 127, or the casts change them. The right
// value is a filler for mono sounds.
std::vector<MMX_WaveFormEntry> Entries(const std::vector<std::pair<int, int>>& values) {
    std::vector<MMX_WaveFormEntry> entries;
    for (const auto& [left, right] : values)
        entries.push_back({static_cast<std::int8_t>(left), static_cast<std::int8_t>(right)});
    return entries;
}

// Draws clip 0 of a one-clip model over [0, duration) into the rectangle (10, 0, w, h) at 760
// pixels a second, a little over half a pixel an entry.
std::vector<QPoint> DrawWave(const UT_SharePtr<MMX_SoundData>& sound, int w, int h, bool twoLanes) {
    std::vector<AS_SoundClip> clips;
    clips.push_back(ClipOn(sound, 0.0f, 1.0f, 0, 10));
    bool streamed = false;
    SE_SoundLevelDlgData data(&clips, &streamed, kFrameRate, 0);
    LineRecorder device;
    MMX_SoundFormatInfo info;
    // The drawn time range and the number of lanes below both come from the sound's own format.
    EXPECT_TRUE(sound->GetFormatInfo(info));
    {
        // The inner block finishes the painting before the record is read: the context lets go of
        // the painter, and the painter's destructor then ends its work on the device.
        QPainter painter(&device);
        PL_DeviceContext context(&painter);
        data.DrawClipWave(0, context, 760.0f, {10, 0}, {w, h}, 0.0f, info.duration, 0x0000FF, twoLanes);
        context.SetPainter(nullptr);
    }
    // Has to equal the left edge given to DrawClipWave, because Ends recognises a new lane by its
    // exact starting point. The height is divided before it is multiplied, in whole numbers: 512
    // gives lanes at 128 and 384.
    const int x = 10;
    const std::vector<QPoint> laneStarts = twoLanes || info.channels == 2
                                               ? std::vector<QPoint>{{x, h / 4}, {x, 3 * (h / 4)}}
                                               : std::vector<QPoint>{{x, h / 2}};
    return Ends(device, laneStarts);
}

// The pen visits three heights in each column, and a larger value lies lower in the picture. In
// the first column the minimum -20 gives 256 - 40, the maximum 10 gives 256 + 20, and the last
// value, -20 again, goes back to 256 - 40. A column of equal values still gives three points.
TEST(SE_SoundLevelDlgDataDrawing, AMonoLaneDrawsEachColumnsMinimumMaximumAndLastValueAtHOver256) {
    // Two entries a pixel column: (10, -20) then (30, 30) then (-40, 5).
    const auto sound = WaveFormSound(Entries({{10, 0}, {-20, 0}, {30, 0}, {30, 0}, {-40, 0}, {5, 0}}), 1);
    const std::vector<QPoint> ends = DrawWave(sound, 100, 512, false);
    const int centre = 256;  // h / 2, scale 2
    EXPECT_EQ(ends, (std::vector<QPoint>{{10, centre - 40}, {10, centre + 20}, {10, centre - 40},
                                         {11, centre + 60}, {11, centre + 60}, {11, centre + 60},
                                         {12, centre - 80}, {12, centre + 10}, {12, centre + 10}}));
}

TEST(SE_SoundLevelDlgDataDrawing, StereoDrawsTwoLanesAtHOver512) {
    // Both entries fall into column 10, so each lane gives one column of three points. The left
    // lane is finished before the right one begins.
    const auto sound = WaveFormSound(Entries({{64, -64}, {64, -64}}), 2);
    const std::vector<QPoint> ends = DrawWave(sound, 100, 512, false);
    // Lanes at h/4 = 128 and 3 * (h/4) = 384, scale 1.
    EXPECT_EQ(ends, (std::vector<QPoint>{{10, 128 + 64}, {10, 128 + 64}, {10, 128 + 64},
                                         {10, 384 - 64}, {10, 384 - 64}, {10, 384 - 64}}));
    // Six points are two lanes of one column with three points each.
    const auto mono = WaveFormSound(Entries({{64, -64}, {64, -64}}), 1);
    EXPECT_EQ(DrawWave(mono, 100, 512, true).size(), 6u) << "two lanes asked for a mono sound";
}

TEST(SE_SoundLevelDlgDataDrawing, AColumnIsDrawnOnlyUpToTheRightEdge) {
    // Forty entries need about twenty columns, but the rectangle is 5 wide: columns 10 to 14 are
    // drawn, with three points each, and 15 is already outside.
    std::vector<std::pair<int, int>> values(40, {8, 0});
    const std::vector<QPoint> ends = DrawWave(WaveFormSound(Entries(values), 1), 5, 256, false);
    for (const QPoint& end : ends) EXPECT_LT(end.x(), 15);
    EXPECT_EQ(ends.size(), 5u * 3u);
}

TEST(SE_SoundLevelDlgDataDrawing, WithoutAWaveFormFlatLinesAreDrawn) {
    // One line per lane runs to the right edge, 10 + 100 = 110. Mono lies at half the height,
    // stereo at 50 and 150.
    EXPECT_EQ(DrawWave(FormatOnlySound(1.0f, 1), 100, 200, false), (std::vector<QPoint>{{110, 100}}));
    EXPECT_EQ(DrawWave(FormatOnlySound(1.0f, 2), 100, 200, false), (std::vector<QPoint>{{110, 50}, {110, 150}}));
}

// ---- Drawing a view tree

class DrawingView : public SE_View {
public:
    DrawingView(std::vector<int>* log, int id, bool fails) : m_log(log), m_fails(fails) { SetId(id); }

protected:
    // Throws before it logs, so the id of a failing view never gets into the list.
    void DrawSelf(PL_DeviceContext&) override {
        if (m_fails) throw std::runtime_error("no drawing");
        m_log->push_back(GetId());
    }

private:
    // Belongs to the test, which declares it before the views so that it outlives them.
    std::vector<int>* m_log;
    bool m_fails;
};

class OnRoot : public SE_View {
public:
    // Switched on and exactly as large as the pictures the tests draw it on.
    OnRoot() {
        SetStates(kOn, kOn, kOn);
        ResizeFrameTo(300, 100);
    }
};

// The exception of view 2 must not leave Draw. It costs view 2 and its sub-view 20, while 3 and
// 30, which come later, still draw. A view draws before its sub-views, hence 1 before 10.
TEST(SE_ViewDrawing, AViewThatFailsToDrawStopsOnlyItsOwnTree) {
    std::vector<int> log;
    OnRoot root;
    for (int id = 1; id <= 3; ++id) {
        SE_View* view = root.Adopt(std::make_unique<DrawingView>(&log, id, id == 2));
        view->MoveTo(100 * (id - 1), 0);
        view->ResizeFrameTo(100, 100);
        // Ten times the parent's id, so the log shows whose sub-view has drawn.
        SE_View* inner = view->Adopt(std::make_unique<DrawingView>(&log, 10 * id, false));
        inner->ResizeFrameTo(10, 10);
    }
    SE_View* away = root.Adopt(std::make_unique<DrawingView>(&log, 4, false));
    away->MoveTo(1000, 0);  // outside the picture: skipped, but its sub-views are still asked
    away->ResizeFrameTo(10, 10);
    QImage image(300, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    PL_DeviceContext context(&painter);
    root.Draw(context, false);
    context.SetPainter(nullptr);
    EXPECT_EQ(log, (std::vector<int>{1, 10, 3, 30}));
}

TEST(SE_ViewDrawing, AViewScrolledFarIntoItsImageStillDraws) {
    std::vector<int> log;
    OnRoot root;
    SE_View* content = root.Adopt(std::make_unique<DrawingView>(&log, 1, false));
    content->ResizeFrameTo(300, 100);
    content->ResizeImageTo(5000, 100);
    // A sub-view's position counts in its parent's image, so the scroll offset is taken off: 2100
    // - 2000 = 100 lies inside the 300-pixel frame, although 2100 itself lies far outside it.
    content->ScrollImageTo(2000, 0);
    SE_View* clip = content->Adopt(std::make_unique<DrawingView>(&log, 2, false));
    clip->MoveTo(2100, 10);
    clip->ResizeFrameTo(50, 50);
    QImage image(300, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    PL_DeviceContext context(&painter);
    root.Draw(context, false);
    EXPECT_EQ(context.GetOrigin(), (UT_Point{2100 - 2000, 10})) << "the last view drawn: its local (0, 0) in port";
    context.SetPainter(nullptr);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

// ---- Importing and lip-sync with real sounds

// A WAV file made by the sox program: a tone of the given seconds.
std::string MakeWave(const QTemporaryDir& folder, const std::string& name, double seconds) {
    const std::string path = QDir(folder.path()).absoluteFilePath(QString::fromStdString(name)).toStdString();
    // Starts from no input file, makes two tones and mixes them down to one 16-bit channel. The
    // quotes keep a folder name with spaces together in the shell.
    const std::string command = "sox -n -r 22050 -b 16 -c 1 '" + path + "' synth " + std::to_string(seconds) +
                                " sine 180 sine 900 remix - vol 0.6 2>&1";
    // If sox is missing or fails, the path is empty. Callers assert on that first, so the test
    // stops there and not at a puzzling import result.
    if (std::system(command.c_str()) != 0) return {};
    return path;
}

// Catches the progress windows shown while it lives, with their titles.
class ProgressWatcher final : public QObject {
public:
    // A filter on the application object sees the events of the windows created inside the import,
    // to which the test has no pointer.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }
    std::vector<QString> titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The title is read at the moment of showing, so it has to be set by then to be caught.
        if (event->type() == QEvent::Show)
            if (auto* progress = qobject_cast<GUT_ProgressWnd*>(watched)) titles.push_back(progress->windowTitle());
        // Returning false passes the event on, so the watched windows behave as usual.
        return false;
    }
};

class SoundLevelImport : public ::testing::Test {
protected:
    SoundLevelImport() {
        MMX_InstallSoundDecoding();
        SetCurrentAnimationSet(&project);
        // Replaces the dialog function for the whole program with one that counts its calls and
        // returns the test's answer; an empty answer counts as a cancelled dialog. The lambda uses
        // this fixture, so the previous function has to be back before the fixture is gone.
        previousDialog = GUT_SetFileDialogFunction([this](GUT_FileDialogMode, QWidget*, const QString&,
                                                          const QString&, const QString&) {
            ++dialogs;
            return answer;
        });
        // The only clip lies on frames [30, 40), which leaves free frames on both sides of it.
        clips.push_back(ClipOn(FormatOnlySound(10.0f), 0.0f, 1.0f, 30, 40));
        data.SetData(&clips, &streamed, kFrameRate, 0);
        // Added after SetData, so the record holds only what a test causes.
        data.AddObserver(&recorder);
    }
    // Its body runs before the members are destroyed, so the current project is reset and the
    // dialog function replaced while their targets still exist.
    ~SoundLevelImport() override {
        (void)GUT_SetFileDialogFunction(std::move(previousDialog));
        SetCurrentAnimationSet(nullptr);
        MMX_UninstallSoundDecoding();
    }

    QTemporaryDir folder;
    CAnimationSetObj project;
    GUT_FileDialogFunction previousDialog;
    QStringList answer;
    int dialogs = 0;
    std::vector<AS_SoundClip> clips;
    bool streamed = false;
    SE_SoundLevelDlgData data;
    MaskRecorder recorder;
    QWidget parent;
};

TEST_F(SoundLevelImport, AFrameUnderAClipImportsNothing) {
    const std::string wave = MakeWave(folder, "tone.wav", 2.0);
    ASSERT_FALSE(wave.empty());
    // An answer is ready although no dialog may open; if one did open, the import would show as a
    // second clip.
    answer = {QString::fromStdString(wave)};
    data.ImportSounds(35, &parent);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(data.GetClipCount(), 1);
    EXPECT_TRUE(recorder.masks.empty());
}

TEST_F(SoundLevelImport, AFreeFrameBeforeAClipGetsAClipThatEndsAtThatClip) {
    const std::string wave = MakeWave(folder, "tone.wav", 2.0);
    ASSERT_FALSE(wave.empty());
    answer = {QString::fromStdString(wave)};
    // Has to exist before the import, because the progress window is shown during that call.
    ProgressWatcher watcher;
    data.ImportSounds(5, &parent);
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(data.GetClipCount(), 2);
    EXPECT_EQ(data.GetClipStartFrame(0), 5);
    EXPECT_EQ(data.GetClipStopFrame(0), 30) << "2 s at 24 fps would reach frame 54";
    EXPECT_EQ(data.GetClipStartFrame(1), 30);
    EXPECT_EQ(data.GetClipSoundName(0), u"tone.wav");
    // The import itself has made the wave form, so the new clip can be drawn at once.
    EXPECT_TRUE(data.GetClipBuffer(0)->HasWaveForm());
    EXPECT_EQ(recorder.masks, (std::vector<SE_UpdateData>{kSE_ClipAdded}));
    ASSERT_FALSE(watcher.titles.empty());
    const QString title = UT_QStringFromWString(UT_GetLocalizedString("IDS_SE_PROGRESS", "SE_Strings"));
    EXPECT_FALSE(title.isEmpty());
    EXPECT_NE(title, QStringLiteral("IDS_SE_PROGRESS")) << "the table has the text";
    EXPECT_EQ(watcher.titles.front(), title);
    // The progress window may still exist after the import, but it must not stay on the screen.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<GUT_ProgressWnd*>(window)) {
            EXPECT_FALSE(progress->isVisible());
        }
    }
}

TEST_F(SoundLevelImport, AFreeFrameAfterTheLastClipGetsTheWholeSound) {
    const std::string wave = MakeWave(folder, "long.wav", 2.0);
    ASSERT_FALSE(wave.empty());
    answer = {QString::fromStdString(wave)};
    // Stop frames are exclusive, so frame 40 is the first free one behind the clip on [30, 40).
    data.ImportSounds(40, &parent);
    ASSERT_EQ(data.GetClipCount(), 2);
    EXPECT_EQ(data.GetClipStartFrame(1), 40);
    // 2 s x 24 = 48 frames, and the clip is expected to be one longer. No later clip cuts it off.
    EXPECT_EQ(data.GetClipStopFrame(1), 40 + 49);
}

TEST_F(SoundLevelImport, AFileThatCannotBeReadIsSkippedButStillNotified) {
    answer = {QDir(folder.path()).absoluteFilePath(QStringLiteral("missing.wav"))};
    // The notification follows once the dialog has returned a file, even if no clip came of it, so
    // an observer cannot take kSE_ClipAdded as proof of a new clip.
    data.ImportSounds(5, &parent);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(data.GetClipCount(), 1);
    EXPECT_EQ(recorder.masks, (std::vector<SE_UpdateData>{kSE_ClipAdded}));
}

TEST_F(SoundLevelImport, ACancelledDialogImportsNothing) {
    // The answer was left empty, which is how the scripted dialog reports that the user cancelled.
    data.ImportSounds(5, &parent);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(data.GetClipCount(), 1);
    EXPECT_TRUE(recorder.masks.empty());
}

// Gives an empty list if the file cannot be opened.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    // Stream buffer iterators take each byte as it is, whitespace included. The braces call the
    // vector's range constructor, since iterators are not bytes and cannot be list elements.
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Lets the analysis run to its end.
class SilentProgress final : public CLipSyncProgressCallBack {
public:
    void Start() override {}
    void Finish() override {}
    void SetPartCount(int) override {}
    void StartPart(int) override {}
    bool Progress(int) override { return true; }
};

TEST_F(SoundLevelImport, LipSyncRunsTheRecogniserOnTheClipAndNotifiesNothing) {
    const std::string wave = MakeWave(folder, "voice.wav", 3.0);
    ASSERT_FALSE(wave.empty());
    UT_SharePtr<MMX_SoundData> voice(new MMX_SoundData());
    ASSERT_TRUE(voice->SetBytes(ReadBytes(wave), u"voice.wav"));
    // Goes straight into the list that the data object points to. The voice becomes clip 0 on
    // frames 0 to 71, and the fixture's clip moves to index 1.
    clips.insert(clips.begin(), ClipOn(voice, 0.0f, 3.0f, 0, 3 * kFrameRate));
    // The recogniser is a global setting and serves both analyses below. No ASSERT may stand
    // between here and the call that restores it, because a failing one would leave the test with
    // it still installed.
    const LipsyncRecognizer previous = LipsyncSetRecognizer(&LipsyncRecogniseClip);
    data.RunLipSync(0, &parent);

    // The expected codes come from a copy analysed directly with the same recogniser and frame
    // rate, so the test does not depend on particular mouth shapes.
    AS_SoundClip direct = clips[0].Clone();
    SilentProgress silent;
    LipsyncComputeClip(direct, kFrameRate, silent);
    (void)LipsyncSetRecognizer(previous);

    EXPECT_FALSE(clips[0].GetCodes().empty());
    EXPECT_EQ(clips[0].GetCodes(), direct.GetCodes()) << "what the recogniser finds in the clip";
    EXPECT_EQ(clips[0].GetCompleteFlag(), direct.GetCompleteFlag());
    EXPECT_FALSE(clips[1].HasLipSync()) << "only the clip asked for";
    EXPECT_TRUE(data.HasLipSyncAt(10));
    EXPECT_TRUE(recorder.masks.empty());

    // The clip starts at frame 0, so frame 10 of the film is code 10 of the track. One edited
    // shape is enough to clear the complete flag.
    data.SetMouthShape(10, 3);
    EXPECT_EQ(clips[0].GetCodes()[10], 3);
    EXPECT_FALSE(clips[0].GetCompleteFlag()) << "a user's edit";
    EXPECT_TRUE(recorder.masks.empty());
}

}  // namespace sound_level_data_gui_test
