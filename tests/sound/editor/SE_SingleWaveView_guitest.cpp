/*
 * Builds a window with a live scroller and strip for each test, edits the sound data behind it,
 * and checks geometry, pixels of a grabbed picture, or the reaction to mouse events. The strip
 * reads its clip from the fixture's data object, so a test edits that object and asks the view
 * again; before a new picture is taken, the strip is laid out and refreshed. Scrubbing goes
 * through a factory whose players are silent and only count how many are alive. Mouse events and
 * pixel probes use scroller coordinates, while hit tests use the wave view's own, which begin 23
 * pixels lower.
 */
#include "sound/editor/SE_Ruler.h"
#include "sound/editor/SE_ScrollerQt.h"
#include "sound/editor/SE_SingleWaveView.h"
#include "sound/editor/SE_SoundBufferDragOperation.h"
#include "sound/editor/SE_SoundLevelDlgData.h"

#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_SoundPlayer.h"

#include "tests/sound/SceneSoundFixtures.h"

#include <QtCore/QDir>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The buffer strip of the sound editor in a real scroller: the loop and all-loops rectangles,
// the unrolled sound, the envelope and its handles (pixel probes), what a press grabs, the
// cursor's time range and loop scrubbing from the ruler.

namespace sound_single_wave_test {

using Grab = SE_WaveViewWithSel::Grab;

constexpr std::int32_t kFps = 12;
constexpr std::uint32_t kElementColour = 0x00336699;  // 0x00BBGGRR

// A player whose playback calls do nothing. What matters is its lifetime: the constructor raises a
// shared counter and the destructor lowers it, so the counter tells how many players the strip
// holds at the moment.
class LoopRecorder final : public MMX_SoundPlayer {
public:
    LoopRecorder(std::unique_ptr<MMX_SoundDataIteratorInterface> source, std::int32_t& alive)
        : MMX_SoundPlayer(std::move(source)), m_alive(alive) {
        ++m_alive;
    }
    ~LoopRecorder() override { --m_alive; }

    void CreateBuffer() override {}
    void Play() override {}
    void Stop() override {}
    bool IsPlaying() override { return false; }
    std::uint64_t GetPlayedSamples() override { return 0; }
    void StartScrub() override {}
    void StopScrub() override {}
    std::int32_t WriteScrub(std::int32_t, const std::uint8_t*, std::uint32_t) override { return 0; }

private:
    // Refers to the fixture's counter, which therefore has to outlive every player.
    std::int32_t& m_alive;
};

// One clip on a 2-second sound playing 0.5 s to 1 s of it, at 249 pixels a second: the loop
// runs from x 124 to 250, the wave view is 106 pixels high 23 pixels down the strip.
class BufferStrip : public ::testing::Test {
protected:
    // ASSERT macros return from the function and do not compile in a constructor, so the checks
    // here are EXPECT and the set-up goes on after a failure.
    BufferStrip() {
        MMX_InstallSoundDecoding();  // the sounds learn their format, as at start-up
        scene_sound_fixtures::Clip clip = scene_sound_fixtures::ConstantClip(44100, 0, 30, 3000);
        EXPECT_TRUE(clip.sound->EnsureFormatInfo());  // as the edit command prepares its clips
        // release() gives up the old ownership and the shared pointer takes it over, so the buffer
        // is not deleted twice.
        clips.emplace_back(std::shared_ptr<MMX_SoundBuffer>(clip.buffer.release()));
        data.SetData(&clips, &streamed, kFps, static_cast<std::int32_t>(kElementColour));
        data.SetClipTimes(0, 0.5f, 1.0f);
        // Zoom 0 is 12 pixels a second and zoom 1 is 960, so a quarter gives 12 + 0.25 x 948 =
        // 249, the scale behind the x values below.
        data.SetZoom(0.25f);
        data.SetSelectedClip(0);
        data.SetScrubbingEnabled(true);

        auto* layout = new QVBoxLayout(&window);  // owned by the window
        layout->setContentsMargins(0, 0, 0, 0);
        scroller = new SE_ScrollerQt(&window, QStringLiteral("bufferScroller"));  // owned by the window
        layout->addWidget(scroller);
        window.resize(600, 128);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The view takes its height from the scroller, which has its laid-out size only after the
        // window was shown, hence the wait before this line.
        auto view = std::make_unique<SE_SingleWaveView>(scroller->height());
        // Taken before the move below: from then on the scroller owns the view and this is only a
        // way to reach it.
        strip = view.get();
        strip->FinishCreate();
        strip->SetFrameBinding(true, true, true, true);
        // Each player gets the fixture's counter by reference. The factory has to be in place
        // before the first scrub.
        strip->SetScrubPlayerFactory([this](std::unique_ptr<MMX_SoundDataIteratorInterface> source) {
            return std::make_unique<LoopRecorder>(std::move(source), players);
        });
        scroller->InstallContentView(std::move(view));
        strip->SetData(&data);
        // The layout depends on the clip's times and the zoom, so it has to follow SetData.
        strip->LayOutBuffer();
        strip->Refresh(true);
        // Lets pending layout and paint events run before a test looks at the strip.
        QTest::qWait(20);
    }

    ~BufferStrip() override { MMX_UninstallSoundDecoding(); }

    // Hands the event straight to the scroller and returns once it was handled, so the caller can
    // check the outcome at once. The second button argument is the state after the event: left is
    // down after a press, nothing after a release.
    void SendMouse(QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), QPointF(scroller->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(scroller, &event);
    }
    [[nodiscard]] SE_WaveViewWithSel& Wave() const { return *strip->GetWaveView(); }
    QImage Snapshot() { return scroller->grab().toImage(); }

    // The data object keeps pointers to this list and to the flag below, so both are declared
    // before it and destroyed after it.
    std::vector<AS_SoundClip> clips;
    bool streamed = false;
    SE_SoundLevelDlgData data;
    std::int32_t players = 0;
    QWidget window;  // destroyed first: its views stop their players
    SE_ScrollerQt* scroller = nullptr;
    SE_SingleWaveView* strip = nullptr;
};

TEST_F(BufferStrip, OneLoopDrawsTheWholeSoundInBlackWithTheLoopEqualToAllLoops) {
    EXPECT_EQ(strip->GetId(), SE_SingleWaveView::kSingleWaveViewId);
    ASSERT_FLOAT_EQ(data.GetPixelsPerSecond(), 249.0f);
    const SE_WaveViewWithSel::Geometry g = Wave().GetGeometry();
    ASSERT_TRUE(g.valid);
    // 0.5 s x 249 = 124.5 is cut to 124; the right edge is one past pixel 249, the place of 1.0 s.
    EXPECT_EQ(g.loop, (UT_IntRect{{124, 8}, {250, 99}}));
    EXPECT_EQ(g.all, g.loop);
    EXPECT_FLOAT_EQ(Wave().GetLoopedDuration(), 2.0f);
    EXPECT_EQ(Wave().GetLocation(), (UT_Point{0, 23}));
    EXPECT_EQ(Wave().GetFrameHeight(), 106);
    EXPECT_EQ(Wave().GetFrameWidth(), 622) << "(2.0 + 0.5) x 249";

    const QImage image = Snapshot();
    image.save(QDir::current().absoluteFilePath(QStringLiteral("sound_buffer_strip_one_loop.png")));
    // The two lanes of a sound without a wave form are flat lines at a quarter and three
    // quarters of the view; the envelope is flat at level 1 on both channels.
    EXPECT_EQ(image.pixelColor(50, 23 + 26), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(300, 23 + 26), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(480, 23 + 78), QColor(0, 0, 0));
    // y 40 lies between the left lane's wave line at 26 and the right envelope at 58, so the fill
    // of the loop shows. In 0x00336699 red is the lowest byte, which gives (0x99, 0x66, 0x33).
    EXPECT_EQ(image.pixelColor(200, 23 + 40), QColor(0x99, 0x66, 0x33)) << "the loop in the element's colour";
    EXPECT_EQ(image.pixelColor(200, 23 + 8), QColor(0, 0, 255)) << "the left channel at level 1";
    EXPECT_EQ(image.pixelColor(200, 23 + 58), QColor(0, 0, 255)) << "the right channel at level 1";
    // The handle sits on the loop's top left corner (124, 8) and reaches out of the loop: 2 pixels
    // to the left is its white inside, 4 pixels its frame.
    EXPECT_EQ(image.pixelColor(122, 23 + 6), QColor(255, 255, 255)) << "the implicit left handle";
    EXPECT_EQ(image.pixelColor(120, 23 + 6), QColor(0, 0, 255)) << "framed in blue";
}

TEST_F(BufferStrip, RepetitionsAreGreyAndTheLoopedDurationRoundsUpToATenth) {
    // Two extra passes of 0.5 s make the sound 2.0 + 2 x 0.5 = 3.0 s long. The loops end at 0.5 +
    // 3 x 0.5 = 2.0 s, which is x 498 and so a right edge of 499.
    data.SetClipLoopCount(0, 3);
    strip->LayOutBuffer();
    strip->Refresh(true);
    const SE_WaveViewWithSel::Geometry g = Wave().GetGeometry();
    EXPECT_EQ(g.loop, (UT_IntRect{{124, 8}, {250, 99}}));
    EXPECT_EQ(g.all, (UT_IntRect{{124, 8}, {499, 99}}));
    EXPECT_FLOAT_EQ(Wave().GetLoopedDuration(), 3.0f);
    // Half a second is added behind the looped duration: 249 x 3.5 = 871.5, cut to 871.
    EXPECT_EQ(strip->GetImageWidth(), static_cast<std::int32_t>(249.0f * 3.5f));
    const QImage image = Snapshot();
    image.save(QDir::current().absoluteFilePath(QStringLiteral("sound_buffer_strip_loops.png")));
    // The passes change at x 249, about 373 and 498, so each probe lies well inside one part.
    EXPECT_EQ(image.pixelColor(50, 23 + 26), QColor(0, 0, 0)) << "the first pass";
    EXPECT_EQ(image.pixelColor(300, 23 + 26), QColor(150, 150, 150)) << "the first repetition";
    EXPECT_EQ(image.pixelColor(450, 23 + 26), QColor(150, 150, 150)) << "the second repetition";
    EXPECT_EQ(image.pixelColor(550, 23 + 26), QColor(0, 0, 0)) << "the tail";

    // No layout call stands between the edit and the question: the looped duration follows the
    // data by itself.
    data.SetClipTimes(0, 0.5f, 0.75f);  // D + 2 x 0.25
    EXPECT_FLOAT_EQ(Wave().GetLoopedDuration(), 2.5f);
    data.SetClipTimes(0, 0.5f, 0.52f);  // 2.04 rounds up
    EXPECT_FLOAT_EQ(Wave().GetLoopedDuration(), 2.1f);
}

TEST_F(BufferStrip, APressGrabsInOrderOfPriority) {
    // The stop-frame marker: (30 - 0) / 12 s at 249 pixels a second from x 124.
    ASSERT_EQ(Wave().GetGeometry().stopX, 746);
    // One press in wave view coordinates and the hit it should give. The point is an index into
    // the envelope, or -1 where no envelope point is hit.
    struct Case {
        const char* what;
        UT_Point at;
        Grab grab;
        std::int32_t point;
        bool left;
    };
    const auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const SE_WaveViewWithSel::Hit hit = Wave().HitTest(c.at.x, c.at.y);
            EXPECT_EQ(hit.grab, c.grab) << c.what;
            EXPECT_EQ(hit.point, c.point) << c.what;
            // The lane is compared only for handles and lines; in the other rows the value of left
            // is a filler.
            if (c.grab == Grab::kHandle || c.grab == Grab::kImplicitHandle || c.grab == Grab::kSegment) {
                EXPECT_EQ(hit.left, c.left) << c.what;
            }
        }
    };
    // A press need not be exact: 740 is 6 pixels from the marker at 746, and 126 is 2 pixels from
    // the start edge at 124. Where two overlap, a handle beats the edge beside it, and an edge
    // beats the inside of the loop.
    check({
        {"the stop-frame marker", {740, 50}, Grab::kStopFrame, -1, true},
        {"the implicit left handle before the start edge", {126, 10}, Grab::kImplicitHandle, -1, true},
        {"the implicit right handle", {126, 57}, Grab::kImplicitHandle, -1, false},
        {"the start edge", {126, 30}, Grab::kStartEdge, -1, true},
        {"the stop edge", {248, 30}, Grab::kStopEdge, -1, true},
        {"the left line", {200, 9}, Grab::kSegment, -1, true},
        {"the right line", {200, 60}, Grab::kSegment, -1, false},
        {"past the loops' right end", {260, 9}, Grab::kNothing, -1, true},
        {"inside the loop", {200, 30}, Grab::kInside, -1, true},
        {"outside everything", {50, 30}, Grab::kNothing, -1, true},
        {"past the loops", {600, 30}, Grab::kNothing, -1, true},
    });
    // A point at 0.5 s into the loop at half level on the left: its handles beat the stop edge.
    data.SetClipEnvelope(0, {{0.5f, 0.5f, 1.0f}}, 8);
    // The point lies at 0.5 + 0.5 = 1.0 s, right at the stop edge. Level 0.5 puts the left handle
    // near y 28, and level 1 leaves the right one near 58.
    check({
        {"the left handle", {248, 28}, Grab::kHandle, 0, true},
        {"the right handle", {248, 58}, Grab::kHandle, 0, false},
        {"the stop edge below the handle", {248, 40}, Grab::kStopEdge, -1, true},
        {"no implicit handles with points", {126, 10}, Grab::kStartEdge, -1, true},
        {"the line from the left edge", {180, 25}, Grab::kSegment, -1, true},
    });
    data.SetClipEnvelope(0, {}, 8);
    data.SetClipTimes(0, 0.5f, 0.52f);  // both edges within 8 pixels
    // 0.52 s x 249 = 129, so the loop is about 5 pixels wide and x 127 is equally close to both
    // edges; the press cannot tell which one is meant.
    check({{"either edge", {127, 30}, Grab::kEitherEdge, -1, true}});
}

TEST_F(BufferStrip, APressOnTheWaveStartsADragThatIsStoredOnRelease) {
    SendMouse(QEvent::MouseButtonPress, {200, 23 + 9});  // the left line: a new point
    ASSERT_NE(Wave().GetDrag(), nullptr);
    SendMouse(QEvent::MouseButtonRelease, {200, 23 + 9});
    EXPECT_EQ(Wave().GetDrag(), nullptr);
    std::vector<MMX_EnvelopePoint> points;
    std::int32_t maximum = 0;
    ASSERT_TRUE(data.GetClipEnvelope(0, points, maximum)) << "stored without movement";
    // Envelope times count from the loop's start: x 200 is 0.803 s into the sound, less 0.5 gives
    // 0.303.
    EXPECT_NEAR(points[0][0], 200.0f / 249.0f - 0.5f, 0.001f);
    SendMouse(QEvent::MouseButtonPress, {50, 23 + 30});
    EXPECT_EQ(Wave().GetDrag(), nullptr) << "nothing grabbed";
    SendMouse(QEvent::MouseButtonRelease, {50, 23 + 30});
}

TEST_F(BufferStrip, TheCursorStaysWithinTheLoopsAndScrubsFromElevenPixels) {
    // Three passes of 0.5 s that begin at 0.5 s allow cursor times from 0.5 to 2.0; a time outside
    // goes to the nearer end.
    data.SetClipLoopCount(0, 3);
    strip->SetCursorTime(0.1f, SE_SingleWaveView::kFollow);
    EXPECT_FLOAT_EQ(strip->GetCursorTime(), 0.5f);
    strip->SetCursorTime(5.0f, SE_SingleWaveView::kFollow);
    EXPECT_FLOAT_EQ(strip->GetCursorTime(), 2.0f);

    // The presses below give x from the image's left end, so the image must not be scrolled.
    strip->ScrollImageTo(0, 0);
    SendMouse(QEvent::MouseButtonPress, {136, 10});  // 12 pixels from the cursor at 124
    EXPECT_FALSE(strip->IsScrubbing());
    EXPECT_NEAR(strip->GetCursorTime(), 136.0f / 249.0f, 0.001f);
    SendMouse(QEvent::MouseButtonRelease, {136, 10});

    strip->SetCursorTime(0.5f, SE_SingleWaveView::kKeepOnScreen);
    strip->ScrollImageTo(0, 0);
    data.SetScrubbingEnabled(false);
    // The cursor stands at 0.5 s, x 124, so this press is 11 pixels away and picks it up.
    SendMouse(QEvent::MouseButtonPress, {135, 10});
    EXPECT_TRUE(strip->IsScrubbing());
    EXPECT_EQ(players, 0) << "scrubbing is off: the cursor moves silently";
    SendMouse(QEvent::MouseButtonRelease, {135, 10});

    data.SetScrubbingEnabled(true);
    SendMouse(QEvent::MouseButtonPress, {135, 10});
    EXPECT_TRUE(strip->IsScrubbing());
    EXPECT_EQ(players, 1);
    // The test sends no move event: it places the pointer on the screen and runs one pulse by
    // hand, after which the cursor has to be at the pointer.
    QCursor::setPos(scroller->mapToGlobal(QPoint(200, 10)));
    QApplication::processEvents();
    scroller->Pulse();
    EXPECT_NEAR(strip->GetCursorTime(), 200.0f / 249.0f, 0.01f);
    SendMouse(QEvent::MouseButtonRelease, {200, 10});
    EXPECT_FALSE(strip->IsScrubbing());
    // The release also destroys the player, so none is left holding the sound.
    EXPECT_EQ(players, 0);
}

}  // namespace sound_single_wave_test
