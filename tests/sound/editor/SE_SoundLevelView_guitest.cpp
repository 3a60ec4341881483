/*
 * Drives the sound editor's level strip through a real window and checks what it draws, shows and
 * stores. The fixture puts the strip into a scroller over two clips; tests send presses and
 * releases to the scroller, while drags move the system cursor and run one pulse by hand. During a
 * clip drag the strip holds a preview, and the release writes it to the shared dialog data.
 * Positions are scroller pixels at 40 a frame: clip frames count from 0 and frame s begins at (s +
 * 1) * 40, while the play cursor counts from 1 and frame n stands at (n + 0.5) * 40.
 */
#include "sound/editor/SE_Ruler.h"
#include "sound/editor/SE_ScrollerQt.h"
#include "sound/editor/SE_SoundLevelDlgData.h"
#include "sound/editor/SE_SoundLevelDragOperation.h"
#include "sound/editor/SE_SoundLevelView.h"

#include "sound/MMX_SoundPlayer.h"

#include "tests/sound/SceneSoundFixtures.h"
#include "tests/sound/editor/SoundEditorFixtures.h"

#include <QtCore/QDir>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// The level strip of the sound editor in a real scroller: its geometry, the play cursor and its
// partial redraw, presses on the ruler (scrubbing, moving the cursor) and on the clips (the three
// drags), the resize cursor, and the colours of the clip labels.

namespace sound_level_view_test {

using namespace sound_editor_fixtures;

constexpr std::int32_t kFps = 24;  // 40 pixels a frame at the full zoom of 960 pixels a second
constexpr std::int32_t kPpf = 40;
constexpr std::uint32_t kElementColour = 0x00336699;  // 0x00BBGGRR

// A player without output that records the frames it was asked to sound.
class ScrubRecorder final : public MMX_SoundPlayer {
public:
    // Writes into the caller's list and counter by reference, so the frames can still be read
    // after the strip has deleted the player, and the counter tells how many players exist.
    ScrubRecorder(std::unique_ptr<MMX_SoundDataIteratorInterface> source, std::vector<std::int32_t>& frames,
                  std::int32_t& alive)
        : MMX_SoundPlayer(std::move(source)), m_frames(frames), m_alive(alive) {
        ++m_alive;
    }
    ~ScrubRecorder() override { --m_alive; }

    void CreateBuffer() override {}
    void Play() override {}
    void Stop() override {}
    bool IsPlaying() override { return false; }
    std::uint64_t GetPlayedSamples() override { return 0; }
    void StartScrub() override {}
    void StopScrub() override {}
    // Notes the frame and ignores the samples, so no device is needed.
    std::int32_t WriteScrub(std::int32_t frame, const std::uint8_t*, std::uint32_t) override {
        m_frames.push_back(frame);
        return 0;
    }

private:
    std::vector<std::int32_t>& m_frames;
    std::int32_t& m_alive;
};

// Counts the paint events of the object it filters.
class PaintCounter final : public QObject {
public:
    // Counts and passes the event on. The base class returns false, so the watched widget still
    // paints as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

AS_SoundClip SecondOfSound(std::int32_t startFrame, std::int32_t stopFrame) {
    scene_sound_fixtures::Clip clip = scene_sound_fixtures::ConstantClip(22050, startFrame, stopFrame, 3000);
    // The buffer's ownership moves from the local fixture clip, which dies at the return, to the
    // shared pointer.
    return AS_SoundClip(std::shared_ptr<MMX_SoundBuffer>(clip.buffer.release()));
}

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Saves into the working directory and leaves the full path in the test's properties. A failed
// save fails the test but lets it run on.
void KeepScreenshot(const QImage& image, const char* name) {
    const QString kept = QDir::current().absoluteFilePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(kept));
    ::testing::Test::RecordProperty(name, kept.toStdString());
}

// Clips A [2, 6) and B [10, 14) on the level strip of a 600-pixel scroller.
class LevelStrip : public ::testing::Test {
protected:
    LevelStrip() {
        clips.push_back(SecondOfSound(2, 6));
        clips.push_back(SecondOfSound(10, 14));
        // The data gets the addresses of the clips and the flag, so both members are declared
        // before it and outlive it.
        data.SetData(&clips, &streamed, kFps, static_cast<std::int32_t>(kElementColour));
        // Full zoom, which makes a frame 40 pixels wide; the pixel positions in the tests rest on
        // it.
        data.SetZoom(1.0f);
        data.SetScrubbingEnabled(true);

        auto* layout = new QVBoxLayout(&window);  // owned by the window
        // Without margins the scroller fills the whole 600 pixels of the window, so x in the
        // scroller is x in the strip as long as nothing is scrolled.
        layout->setContentsMargins(0, 0, 0, 0);
        scroller = new SE_ScrollerQt(&window, QStringLiteral("levelScroller"));  // owned by the window
        scrollBar = new QScrollBar(Qt::Horizontal, &window);                       // owned by the window
        layout->addWidget(scroller);
        layout->addWidget(scrollBar);
        window.resize(600, 150);
        scroller->SetScrollBar(scrollBar);
        QObject::connect(scrollBar, &QScrollBar::valueChanged, scroller, &SE_ScrollerQt::OnHScroll);
        window.show();
        // The strip below takes its height from the scroller, which has its laid-out size once the
        // window is shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));

        auto view = std::make_unique<SE_SoundLevelView>(&data, scroller->height());
        // Kept as a plain pointer because the scroller takes over the view further down.
        level = view.get();
        level->FinishCreate();
        level->SetFrameBinding(true, true, true, true);
        level->SetScrubPlayerFactory([this](std::unique_ptr<MMX_SoundDataIteratorInterface> source) {
            (void)source->SetFormat(SE_SoundLevelView::kScrubRate, 16, 2);
            return std::make_unique<ScrubRecorder>(std::move(source), scrubbed, players);
        });
        scroller->InstallContentView(std::move(view));
        // Added last, so changes made while setting up are not in the recorded masks.
        data.AddObserver(&recorder);
        QTest::qWait(20);
    }

    // Builds a press, release or hover move as Qt would deliver it: a release names the left
    // button as its cause but no longer as held, and a move names none. sendEvent is synchronous,
    // so the effect can be checked right after the call.
    void SendMouse(QEvent::Type type, QPoint at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(scroller->mapToGlobal(at)), button,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(scroller, &event);
    }
    // The mouse goes there and the views' pulse runs once.
    void DragTo(QPoint at) {
        // Moves the real cursor and sends no move event; the pulse is what carries a running drag
        // on to the new place.
        QCursor::setPos(scroller->mapToGlobal(at));
        QApplication::processEvents();
        scroller->Pulse();
    }
    QImage Grab() { return scroller->grab().toImage(); }
    // Clip indices count from 0 and view ids from 1. Gives null when there is no such clip view.
    [[nodiscard]] SE_View* ClipView(std::int32_t i) const { return level->FindSubViewById(i + 1); }

    std::vector<AS_SoundClip> clips;
    bool streamed = false;
    SE_SoundLevelDlgData data;
    MaskRecorder recorder;
    // This list and the player counter are declared before the window, because a ScrubRecorder
    // refers to both and still lowers the counter in its destructor.
    std::vector<std::int32_t> scrubbed;
    std::int32_t players = 0;
    QWidget window;  // destroyed first: its views stop their players
    SE_ScrollerQt* scroller = nullptr;
    QScrollBar* scrollBar = nullptr;
    SE_SoundLevelView* level = nullptr;
};

TEST_F(LevelStrip, ClipsSitBelowTheRulerAtTheirFramesAndTheRangeCoversThem) {
    ASSERT_EQ(scroller->width(), 600);
    EXPECT_EQ(level->GetId(), SE_SoundLevelView::kLevelViewId);
    // The last stop frame plus 100 spare frames: 114 * 40 = 4560 pixels.
    EXPECT_EQ(level->GetImageWidth(), (14 + 100) * kPpf);
    SE_Ruler* ruler = level->GetRuler();
    EXPECT_EQ(ruler->GetLocation(), (UT_Point{0, 0}));
    EXPECT_EQ(ruler->GetFrameWidth(), level->GetImageWidth());
    EXPECT_EQ(ruler->GetFrameHeight(), SE_Ruler::kHeight);
    EXPECT_TRUE(ruler->IsRangeShown());
    float start = 0.0f;
    float end = 0.0f;
    data.GetPlayRange(start, end);
    // The range counts frames from 1, as the cursor does: A's start 2 becomes 3 and B's stop 14
    // becomes 15.
    EXPECT_EQ(start, 3.0f);
    EXPECT_EQ(end, 15.0f);
    for (const auto& [i, s, e] : {std::tuple{0, 2, 6}, std::tuple{1, 10, 14}}) {
        SE_View* clip = ClipView(i);
        ASSERT_NE(clip, nullptr);
        // A starts at 3 * 40 = 120 and B at 11 * 40 = 440; with four frames each they are 160
        // pixels wide. Later tests press at these places.
        EXPECT_EQ(clip->GetLocation(), (UT_Point{(s + 1) * kPpf, 23}));
        EXPECT_EQ(clip->GetFrameWidth(), (e - s) * kPpf);
        EXPECT_EQ(clip->GetFrameHeight(), 106);
    }
    EXPECT_EQ(level->GetCurrentFrame(), 1);
    EXPECT_EQ(level->FrameCursorX(1), 60);  // (n + 0.5) frame widths
}

TEST_F(LevelStrip, ChangedFramesLayTheStripOutAndTheRangeWidensToTheClips) {
    data.SetClipStopFrame(1, 20);  // change mask 8: the strip lays itself out
    EXPECT_EQ(ClipView(1)->GetFrameWidth(), 10 * kPpf);
    EXPECT_EQ(level->GetImageWidth(), (20 + 100) * kPpf);
    EXPECT_EQ(level->GetRuler()->GetFrameWidth(), level->GetImageWidth());
    EXPECT_EQ(level->GetRuler()->GetMaximum(), 120.0f);

    // Lies inside the clips' span, so both ends have to move outwards: to 2 + 1 = 3 and 20 + 1 =
    // 21.
    data.SetPlayRange(5.0f, 8.0f);
    level->ExtendRangeToClips();
    float start = 0.0f;
    float end = 0.0f;
    data.GetPlayRange(start, end);
    EXPECT_EQ(start, 3.0f);
    EXPECT_EQ(end, 21.0f);

    data.DeleteClip(0);
    // After the deletion B is clip 0, so the views are made anew to match the indices. B's place
    // stays at 11 * 40, as its frames did not change.
    level->RebuildClipViews();
    EXPECT_EQ(ClipView(1), nullptr);
    ASSERT_NE(ClipView(0), nullptr);
    EXPECT_EQ(ClipView(0)->GetLocation(), (UT_Point{11 * kPpf, 23}));
    EXPECT_EQ(level->GetSubViews().size(), 2U) << "the ruler and one clip";
}

TEST_F(LevelStrip, TheCurrentFrameStartsAtOneFollowsTheCursorAndRedrawsOnlyTheCursor) {
    // Frame 0 is below the range and becomes 1.
    level->SetCurrentFrame(0, SE_SoundLevelView::kKeepOnScreen);
    EXPECT_EQ(level->GetCurrentFrame(), 1);

    QImage before = Grab();
    EXPECT_EQ(Pixel(before, 60, 60), QColor(255, 0, 0)) << "the cursor line";
    EXPECT_EQ(Pixel(before, 58, 5), QColor(255, 0, 0)) << "the cursor head";
    EXPECT_EQ(Pixel(before, 60, 100), QColor(255, 0, 0));
    // A spot without cursor or clip, in the same row as the cursor pixel checked later; it gives
    // the background to expect once the cursor has left x = 60.
    const QColor under = Pixel(before, 100, 60);

    // The same frame in mode 0: no scroll and no repaint of any kind.
    PaintCounter counter;
    scroller->installEventFilter(&counter);
    QTest::qWait(30);
    // Set to zero after the wait, so that paints still pending from before are not counted.
    counter.paints = 0;
    level->SetCurrentFrame(1, SE_SoundLevelView::kKeepOnScreen);
    QTest::qWait(30);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_FALSE(scroller->GetScrollerInterf().IsCacheDirty());
    EXPECT_EQ(level->GetScrollPosition().x, 0);
    level->SetCurrentFrame(2, SE_SoundLevelView::kFollow);
    QTest::qWait(30);
    EXPECT_GE(counter.paints, 1) << "a new frame repaints";
    scroller->removeEventFilter(&counter);
    level->SetCurrentFrame(1, SE_SoundLevelView::kFollow);
    // Grabbing here brings the kept picture up to date with the cursor on frame 1, the state the
    // partial redraw starts from.
    before = Grab();

    // Inside the frame: only the cursor moves, over the kept picture.
    level->SetCurrentFrame(3, SE_SoundLevelView::kFollow);
    EXPECT_FALSE(scroller->GetScrollerInterf().IsCacheDirty()) << "a partial refresh";
    const QImage after = Grab();
    EXPECT_EQ(Pixel(after, 60, 60), under) << "the old place is restored";
    // Frame 3 stands at 3.5 * 40 = 140, which is over clip A.
    EXPECT_EQ(Pixel(after, 140, 60), QColor(255, 0, 0));
    KeepScreenshot(after, "sound_level_strip_cursor.png");

    // Past the right edge: mode 1 brings the cursor to the right edge, mode 2 to the left.
    level->SetCurrentFrame(40, SE_SoundLevelView::kFollow);
    // The cursor is at 40.5 * 40 = 1620, so the strip scrolls to 1020 and no further than needed.
    // Going back to frame 1 then puts x = 60 at the left edge.
    EXPECT_EQ(level->GetScrollPosition().x, level->FrameCursorX(40) - 600);
    level->SetCurrentFrame(1, SE_SoundLevelView::kFollow);
    EXPECT_EQ(level->GetScrollPosition().x, 60);
    level->SetCurrentFrame(60, SE_SoundLevelView::kFollowToLeft);
    EXPECT_EQ(level->GetScrollPosition().x, level->FrameCursorX(60));
    // Mode 0 keeps the cursor where it stands on screen.
    level->SetCurrentFrame(55, SE_SoundLevelView::kKeepOnScreen);
    // The cursor stood at the left edge for frame 60, so it stays there for frame 55: the scroll
    // position equals its x of 2220.
    EXPECT_EQ(level->GetScrollPosition().x, level->FrameCursorX(55));
}

TEST_F(LevelStrip, APressNearTheCursorOnTheRulerScrubsFrameByFrame) {
    // 12 pixels from the cursor at 60: the cursor moves (to frame 1, where it is), no scrub.
    SendMouse(QEvent::MouseButtonPress, {72, 10});
    EXPECT_FALSE(level->IsScrubbing());
    EXPECT_EQ(players, 0);
    SendMouse(QEvent::MouseButtonRelease, {72, 10});

    level->SetCurrentFrame(2, SE_SoundLevelView::kFollow);  // cursor at 100
    // 11 pixels from the cursor is still a grab, while the 12 pixels of the press before were not.
    SendMouse(QEvent::MouseButtonPress, {111, 10});
    EXPECT_TRUE(level->IsScrubbing());
    EXPECT_EQ(players, 1);
    // The player counts frames from 0 and the cursor from 1, so cursor frame 2 sounds frame 1.
    EXPECT_EQ(scrubbed, (std::vector<std::int32_t>{1}));  // current frame - 1
    DragTo({150, 10});
    DragTo({190, 10});
    // The pointer has left the ruler but the scrub goes on, and since 190 / 40 is still frame 4
    // nothing is sounded twice.
    DragTo({190, 40});  // the same frame: nothing more
    DragTo({230, 10});
    EXPECT_EQ(scrubbed, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(level->GetCurrentFrame(), 5);
    SendMouse(QEvent::MouseButtonRelease, {230, 10});
    EXPECT_FALSE(level->IsScrubbing());
    EXPECT_EQ(players, 0) << "the release deletes the player";
    // The release also takes the strip off the pulse, so later pulses no longer move the cursor.
    EXPECT_TRUE(scroller->GetScrollerInterf().GetPulseSet().empty());

    // Elsewhere on the ruler the cursor jumps; by the range markers the ruler takes the press.
    SendMouse(QEvent::MouseButtonPress, {330, 10});
    SendMouse(QEvent::MouseButtonRelease, {330, 10});
    // 330 / 40 gives frame 8.
    EXPECT_EQ(level->GetCurrentFrame(), 8);
    // Five pixels from the range start at 3 * 40 = 120. The ruler starts a range drag instead, so
    // the cursor stays on frame 8 and does not jump to 3.
    SendMouse(QEvent::MouseButtonPress, {125, 10});
    EXPECT_EQ(level->GetCurrentFrame(), 8);
    EXPECT_EQ(level->GetRuler()->GetRangeDrag(), SE_Ruler::kDragStart);
    SendMouse(QEvent::MouseButtonRelease, {125, 10});
    EXPECT_EQ(level->GetRuler()->GetRangeDrag(), SE_Ruler::kNoDrag);
}

TEST_F(LevelStrip, ScrubbingWithoutTheFlagMovesTheCursorSilently) {
    data.SetScrubbingEnabled(false);
    SendMouse(QEvent::MouseButtonPress, {60, 10});
    // The scrub runs as a cursor drag even though no player is made for it.
    EXPECT_TRUE(level->IsScrubbing());
    EXPECT_EQ(players, 0);
    DragTo({150, 10});
    EXPECT_EQ(level->GetCurrentFrame(), 3);
    SendMouse(QEvent::MouseButtonRelease, {150, 10});
}

TEST_F(LevelStrip, ThePlayerOfTheNullDeviceScrubs) {
    // With an empty factory the strip makes a player of its own.
    level->SetScrubPlayerFactory({});
    SendMouse(QEvent::MouseButtonPress, {60, 10});
    EXPECT_TRUE(level->IsScrubbing());
    EXPECT_NE(level->GetScrubPlayer(), nullptr);
    DragTo({150, 10});
    DragTo({190, 10});
    EXPECT_EQ(level->GetCurrentFrame(), 4);
    SendMouse(QEvent::MouseButtonRelease, {190, 10});
    EXPECT_EQ(level->GetScrubPlayer(), nullptr);
}

TEST_F(LevelStrip, APressOnAClipGrabsItsStartItsStopOrAllOfIt) {
    struct Case {
        std::int32_t x;  // in the clip view
        bool start;
        bool stop;
        bool whole;
    };
    const std::int32_t width = ClipView(0)->GetFrameWidth();
    // Pins both borders of the grab zones in the 160-pixel view of A: x up to 7 takes the start, 8
    // to 152 the whole clip, and from 153 on the stop.
    for (const Case& c : {Case{7, true, false, false}, Case{8, false, false, true}, Case{width - 8, false, false, true},
                          Case{width - 7, false, true, false}}) {
        SCOPED_TRACE(c.x);
        SendMouse(QEvent::MouseButtonPress, {120 + c.x, 60});
        const SE_SoundLevelDragOperation* drag = level->GetDrag();
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(dynamic_cast<const SE_SoundLevelDragStartFrame*>(drag) != nullptr, c.start);
        EXPECT_EQ(dynamic_cast<const SE_SoundLevelDragStopFrame*>(drag) != nullptr, c.stop);
        EXPECT_EQ(dynamic_cast<const SE_SoundLevelDragClip*>(drag) != nullptr, c.whole);
        EXPECT_EQ(SE_View::GetClickTarget(), ClipView(0));
        SendMouse(QEvent::MouseButtonRelease, {120 + c.x, 60});
        EXPECT_EQ(level->GetDrag(), nullptr);
        EXPECT_EQ(data.GetClipStartFrame(0), 2) << "a drag that did not move stores nothing new";
        EXPECT_EQ(data.GetClipStopFrame(0), 6);
    }
    // The press itself selects the clip, and the selection outlasts the release.
    EXPECT_EQ(data.GetSelectedClip(), 0);
}

TEST_F(LevelStrip, TheResizeCursorShowsAtTheEdgesOfTheSelectedClip) {
    // Two pixels inside A, where a press would already grab the start edge; the cursor shape
    // depends on the selection as well.
    SendMouse(QEvent::MouseMove, {122, 60});
    EXPECT_FALSE(scroller->testAttribute(Qt::WA_SetCursor)) << "not selected yet";
    data.SetSelectedClip(0);
    SendMouse(QEvent::MouseMove, {122, 60});
    EXPECT_EQ(scroller->cursor().shape(), Qt::SizeHorCursor);
    SendMouse(QEvent::MouseMove, {200, 60});
    // Over the middle of the clip the shape is taken off the widget again, not replaced by another
    // one.
    EXPECT_FALSE(scroller->testAttribute(Qt::WA_SetCursor));
    SendMouse(QEvent::MouseMove, {278, 60});
    EXPECT_EQ(scroller->cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(LevelStrip, EdgeDragsFollowTheMouseAndStoreOnRelease) {
    SendMouse(QEvent::MouseButtonPress, {275, 60});  // A's stop edge
    // 395 - 275 = 120 pixels, so the stop moves from 6 to 9.
    DragTo({395, 60});                               // three frames on
    std::int32_t s = 0;
    std::int32_t e = 0;
    level->GetClipFrames(0, s, e);
    EXPECT_EQ(e, 9);
    EXPECT_EQ(ClipView(0)->GetFrameWidth(), 7 * kPpf) << "the preview is drawn";
    EXPECT_EQ(data.GetClipStopFrame(0), 6) << "nothing is stored before the release";
    // The pointer asks for about eight frames more, to 14, but the edge stops at B's start, 10.
    DragTo({600, 60});  // not past B's start
    level->GetClipFrames(0, s, e);
    EXPECT_EQ(e, 10);
    SendMouse(QEvent::MouseButtonRelease, {600, 60});
    EXPECT_EQ(data.GetClipStopFrame(0), 10);

    SendMouse(QEvent::MouseButtonPress, {122, 60});  // A's start edge
    // The pointer asks for a start well below zero; the clip stops at frame 0.
    DragTo({-200, 60});
    SendMouse(QEvent::MouseButtonRelease, {-200, 60});
    EXPECT_EQ(data.GetClipStartFrame(0), 0);
}

TEST_F(LevelStrip, AWholeClipDraggedPastItsNeighbourCommitsOneMove) {
    SendMouse(QEvent::MouseButtonPress, {128, 60});
    // Emptied after the press, so that the count below covers the drag and the release alone.
    recorder.masks.clear();
    // The 260 pixels are 6.5 frames and come out as 7, so A takes 9 to 13. B keeps its four frames
    // and moves to 13 to 17.
    DragTo({388, 60});  // A requested at 9, over B at 10: B is pushed right
    std::int32_t s = 0;
    std::int32_t e = 0;
    level->GetClipFrames(1, s, e);
    EXPECT_EQ(s, 13);
    EXPECT_EQ(ClipView(1)->GetLocation().x, 14 * kPpf);
    // Pushing B is part of the preview too; the data has reported no change so far.
    EXPECT_TRUE(recorder.masks.empty());
    KeepScreenshot(Grab(), "sound_level_strip_clip_drag.png");
    SendMouse(QEvent::MouseButtonRelease, {388, 60});
    // Both clips' new frames arrive in a single notification, so an observer does not see a state
    // where A and B overlap.
    EXPECT_EQ(std::count(recorder.masks.begin(), recorder.masks.end(), kSE_ClipFramesChanged), 1)
        << "one move of both clips";
    EXPECT_EQ(data.GetClipStartFrame(0), 9);
    EXPECT_EQ(data.GetClipStopFrame(0), 13);
    EXPECT_EQ(data.GetClipStartFrame(1), 13);
    EXPECT_EQ(data.GetClipStopFrame(1), 17);
}

TEST_F(LevelStrip, LabelsAreGreenAndYellowOnTheSelectedClipAndGreyElsewhere) {
    data.SetSelectedClip(0);
    level->Refresh(true);
    const QImage image = Grab();
    KeepScreenshot(image, "sound_level_strip_labels.png");
    EXPECT_EQ(Pixel(image, 120, 100), QColor(0, 255, 0)) << "A's start bar";
    // A covers 120 up to but not including 280, so its last column is 279. In the same way B ends
    // at 599, the last visible column.
    EXPECT_EQ(Pixel(image, 279, 100), QColor(255, 255, 0)) << "A's stop bar";
    EXPECT_EQ(Pixel(image, 440, 100), QColor(200, 200, 200)) << "B's start bar";
    EXPECT_EQ(Pixel(image, 599, 100), QColor(200, 200, 200)) << "B's stop bar";
    // The colour is stored as 0x00BBGGRR, so 0x336699 shows as red 0x99, green 0x66 and blue 0x33.
    EXPECT_EQ(Pixel(image, 200, 25), QColor(0x99, 0x66, 0x33)) << "the element's colour behind A";
    EXPECT_EQ(Pixel(image, 500, 25), QColor(255, 255, 255)) << "nothing behind B";
    EXPECT_EQ(Pixel(image, 122, 32), QColor(0, 255, 0)) << "A's start label box";
    EXPECT_EQ(Pixel(image, 60, 40), QColor(255, 0, 0)) << "the cursor";
}

}  // namespace sound_level_view_test
