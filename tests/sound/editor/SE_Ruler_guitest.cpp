/*
 * Tests the time ruler in two ways: tick spacing and value-to-pixel conversion on bare rulers,
 * then drawing and mouse handling on rulers shown in a real window. For the second part the ruler
 * sits in a host view inside a scroller. The fixture's scale of 10 pixels a unit puts its play
 * range of 5 to 20 at columns 50 and 200. Mouse events enter through the scroller, a marker drag
 * advances with the scroller's pulse, and the result is read back from the play range in the
 * shared data.
 */
#include "sound/editor/SE_Ruler.h"
#include "sound/editor/SE_ScrollerQt.h"
#include "sound/editor/SE_SoundLevelDlgData.h"

#include <QtCore/QDir>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The sound editor's time ruler: its tick spacing by zoom, what it draws (pixel probes on a
// rendered ruler), and the play-range markers it lets the user drag.

namespace sound_ruler_test {

TEST(SE_Ruler, TickSpacingFollowsTheStepsThatFitInFortyPixels) {
    // The multiplier is the number of steps from tick to tick and the period the number of ticks
    // from label to label. With 0.5 pixels a step, ticks are 25 steps (12.5 pixels) apart and
    // labels 25 * 4 = 100 steps (50 pixels) apart.
    struct Case {
        float pixelsPerStep;
        std::int32_t multiplier;
        std::int32_t period;
    };
    // n is 40 divided by the pixels per step, rounded up: 40 / 13.4 = 2.99 gives 3, and 40 /
    // 0.32484 = 123.1 gives 124.
    const std::vector<Case> cases{
        {0.5f, 25, 4},                // n = 80: a tick every 25 steps, a label every 100
        {324.84f / 1000.0f, 50, 10},  // the buffer ruler, n = 124: every 50 ms, labels every 0.5 s
        {324.84f / 12.0f, 1, 2},      // the level ruler at 12 fps, n = 2: every frame, labels every 2nd
        {0.03f, 2500, 4},             // n = 1334
        {0.05f, 250, 4},              // n = 800
        {0.1f, 50, 10},               // n = 400
        {1.0f, 10, 5},                // n = 40
        {2.5f, 5, 4},                 // n = 16
        {5.0f, 1, 10},                // n = 8
        {13.4f, 1, 4},                // n = 3
        {10.0f, 1, 4},                // n = 4
        {8.0f, 1, 5},                 // n = 5
        {40.0f, 1, 1},                // n = 1
    };
    for (const Case& c : cases) {
        SE_Ruler ruler(nullptr);
        ruler.SetScale(0.0f, 100.0f, c.pixelsPerStep, 1.0f, 0);
        const SE_Ruler::TickSpacing spacing = ruler.GetTickSpacing();
        EXPECT_EQ(spacing.multiplier, c.multiplier) << c.pixelsPerStep;
        EXPECT_EQ(spacing.period, c.period) << c.pixelsPerStep;
    }
    // The upper bound of a spacing belongs to it: 100 steps still take 25, and 101 is the first
    // count to take 50.
    for (const auto& [n, multiplier] : {std::pair{1001, 2500}, std::pair{1000, 250}, std::pair{501, 250},
                                        std::pair{500, 50}, std::pair{101, 50}, std::pair{100, 25}}) {
        EXPECT_EQ(SE_Ruler::SpacingForSteps(n).multiplier, multiplier) << n;
    }
    SE_Ruler buffer(nullptr);
    buffer.SetScale(0.0f, 0.0f, 324.84f / 1000.0f, 0.001f, 3);
    // 0.5 / 0.001 = 500 steps of 0.32484 pixels are 162.42 pixels, kept as 162. Going back from
    // 162 therefore gives 162 / 324.84 = 0.4987 and not 0.5.
    EXPECT_EQ(buffer.ValueToPixel(0.5f), 162);
    EXPECT_NEAR(buffer.PixelToValue(162.0f), 0.4987f, 0.0001f);
}

// An image as wide as the scroller holding one ruler at its top.
class Host : public SE_View {
public:
    Host() {
        SetFrameBinding(true, true, true, true);
        ResizeImageTo(400, SE_ScrollerQt::kHeight);
    }
};

// A shown window whose ruler edits the fixture's play range. The tests keep plain pointers to the
// scroller and the ruler, which the widget and view trees own.
class RulerWindow : public ::testing::Test {
protected:
    RulerWindow() {
        data.SetPlayRange(5.0f, 20.0f);
        auto* layout = new QVBoxLayout(&window);  // owned by the window
        layout->setContentsMargins(0, 0, 0, 0);
        scroller = new SE_ScrollerQt(&window, QStringLiteral("levelScroller"));  // owned by the window
        layout->addWidget(scroller);
        window.resize(400, 128);
        window.show();
        // An EXPECT, because the ASSERT macros return from the function, which a constructor does
        // not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto host = std::make_unique<Host>();
        // Adopt hands back a plain pointer that stays good when the host itself is moved into the
        // scroller below.
        ruler = host->Adopt(std::make_unique<SE_Ruler>(&data));
        ruler->FinishCreate();
        ruler->SetScale(0.0f, 30.0f, 10.0f, 1.0f, 0);
        ruler->ShowRange(true);
        scroller->InstallContentView(std::move(host));
        QTest::qWait(20);
    }

    void SendMouse(QEvent::Type type, QPoint at) {
        // Qt reports a move with no changed button, and a release with its button no longer among
        // those held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(scroller->mapToGlobal(at)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(scroller, &event);
    }
    // Runs one step of a marker drag. The real pointer is moved, and Pulse is called by hand so
    // that the check need not wait for the timer.
    void DragTo(QPoint at) {
        QCursor::setPos(scroller->mapToGlobal(at));
        QApplication::processEvents();
        scroller->Pulse();
    }
    [[nodiscard]] std::pair<float, float> Range() const {
        std::pair<float, float> range;
        data.GetPlayRange(range.first, range.second);
        return range;
    }
    // Whether any pixel of the rows 4..13 between the columns is darker than the background.
    static bool HasInk(const QImage& image, int left, int right) {
        // The background has a red value of 212 and the tick colour one of 64, so 150 separates
        // them. The right column is excluded.
        for (int x = left; x < right; ++x)
            for (int y = 4; y < 14; ++y)
                if (image.pixelColor(x, y).red() < 150) return true;
        return false;
    }

    // Declared before the window so that it is destroyed after it: the ruler in the window's tree
    // was given its address.
    SE_SoundLevelDlgData data;
    QWidget window;
    SE_ScrollerQt* scroller = nullptr;
    SE_Ruler* ruler = nullptr;
};

TEST_F(RulerWindow, DrawsItsBackgroundTheRangeBandTheMarkersAndTheLines) {
    EXPECT_EQ(ruler->GetId(), SE_Ruler::kRulerId);
    EXPECT_EQ(ruler->GetFrameWidth(), 400);
    EXPECT_EQ(ruler->GetFrameHeight(), SE_Ruler::kHeight);
    const QImage image = scroller->grab().toImage();
    image.save(QDir::current().absoluteFilePath(QStringLiteral("sound_ruler.png")));
    // At 10 pixels a step ticks stand every 10 pixels and major ones every 40. Columns such as 5,
    // 25, 35 and 105 fall between ticks and show the plain surface.
    EXPECT_EQ(image.pixelColor(25, 2), QColor(212, 208, 200));
    EXPECT_EQ(image.pixelColor(105, 6), QColor(242, 237, 230)) << "the play range band";
    EXPECT_EQ(image.pixelColor(105, 16), QColor(212, 208, 200)) << "below the band";
    EXPECT_EQ(image.pixelColor(35, 6), QColor(212, 208, 200)) << "before the range";
    EXPECT_EQ(image.pixelColor(50, 8), QColor(0, 0, 0)) << "the start marker";
    EXPECT_EQ(image.pixelColor(200, 8), QColor(0, 0, 0)) << "the end marker";
    EXPECT_EQ(image.pixelColor(5, 21), QColor(64, 64, 64));
    EXPECT_EQ(image.pixelColor(5, 20), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(10, 18), QColor(64, 64, 64)) << "a minor tick";
    EXPECT_EQ(image.pixelColor(10, 8), QColor(212, 208, 200)) << "minor ticks are short";
    EXPECT_EQ(image.pixelColor(40, 2), QColor(64, 64, 64)) << "a major tick";
    EXPECT_EQ(image.pixelColor(5, 30), QColor(255, 255, 255)) << "below the ruler";
}

TEST_F(RulerWindow, ALabelWithinFivePixelsOfTheRightEndIsNotDrawn) {
    ruler->ShowRange(false);
    // 40 / 39.5 rounds up to 2 steps, so each second tick has a label. The fifth label after zero
    // is at 5 * 79 = 395, exactly 5 pixels from the end of the 400-pixel ruler.
    ruler->SetScale(0.0f, 30.0f, 39.5f, 1.0f, 0);  // labels every 79 pixels: the last at 395
    ruler->Refresh(true);
    QImage image = scroller->grab().toImage();
    // The probe starts two columns right of the tick, so that the tick's own line does not count
    // as ink of the label.
    EXPECT_TRUE(HasInk(image, 318, 330)) << "the label at 316";
    EXPECT_FALSE(HasInk(image, 397, 400)) << "the label at 395";
    // Now the fifth label is at 5 * 78.8 = 394, 6 pixels from the end, and is drawn.
    ruler->SetScale(0.0f, 30.0f, 39.4f, 1.0f, 0);  // the last at 394
    ruler->Refresh(true);
    image = scroller->grab().toImage();
    EXPECT_TRUE(HasInk(image, 396, 400));
}

TEST_F(RulerWindow, OnlyASinglePressOnAMarkerBetweenRowsFourAndFourteenStartsADrag) {
    for (const int y : {3, 15}) {
        SendMouse(QEvent::MouseButtonPress, {50, y});
        EXPECT_EQ(ruler->GetRangeDrag(), SE_Ruler::kNoDrag) << y;
        SendMouse(QEvent::MouseButtonRelease, {50, y});
    }
    SendMouse(QEvent::MouseButtonDblClick, {50, 8});
    EXPECT_EQ(ruler->GetRangeDrag(), SE_Ruler::kNoDrag) << "a double click";
    SendMouse(QEvent::MouseButtonRelease, {50, 8});
    SendMouse(QEvent::MouseButtonPress, {62, 8});
    EXPECT_EQ(ruler->GetRangeDrag(), SE_Ruler::kNoDrag) << "12 pixels away";
    SendMouse(QEvent::MouseButtonRelease, {62, 8});
    // Both rows belong to the grab area, and 61 is 11 pixels from the marker at 50, the farthest
    // distance that still takes hold.
    for (const int y : {4, 14}) {
        SendMouse(QEvent::MouseButtonPress, {61, y});
        EXPECT_EQ(ruler->GetRangeDrag(), SE_Ruler::kDragStart) << y;
        SendMouse(QEvent::MouseButtonRelease, {61, y});
        EXPECT_EQ(ruler->GetRangeDrag(), SE_Ruler::kNoDrag);
    }
    SendMouse(QEvent::MouseButtonPress, {205, 8});
    EXPECT_EQ(ruler->GetRangeDrag(), SE_Ruler::kDragEnd);
    SendMouse(QEvent::MouseButtonRelease, {205, 8});
    // The ruler pulses for the length of a drag; once released it must have left the pulse set.
    EXPECT_TRUE(scroller->GetScrollerInterf().GetPulseSet().empty());
}

TEST_F(RulerWindow, MarkersStopAFrameShortOfEachOtherAndOfTheMaximum) {
    SendMouse(QEvent::MouseButtonPress, {50, 8});
    // Column 105 is 10.5 units, which becomes the whole frame 11. Row 40 is below the ruler, so a
    // drag goes on after the pointer has left it.
    DragTo({105, 40});
    EXPECT_EQ(Range(), std::make_pair(11.0f, 20.0f));
    // Column 250 would be 25, but the start is held at 20 - 1 = 19.
    DragTo({250, 40});  // onto and past the end
    EXPECT_EQ(Range(), std::make_pair(19.0f, 20.0f));
    // The left end is kept clear by one frame as well, so the start stops at 1.
    DragTo({0, 40});
    EXPECT_EQ(Range(), std::make_pair(1.0f, 20.0f));
    SendMouse(QEvent::MouseButtonRelease, {0, 40});

    SendMouse(QEvent::MouseButtonPress, {200, 8});
    ASSERT_EQ(ruler->GetRangeDrag(), SE_Ruler::kDragEnd);
    DragTo({3, 40});  // below the start
    EXPECT_EQ(Range(), std::make_pair(1.0f, 2.0f));
    // Column 395 would be about 39, and the end is held at 30 - 1 = 29.
    DragTo({395, 40});  // the maximum is 30
    EXPECT_EQ(Range(), std::make_pair(1.0f, 29.0f));
    SendMouse(QEvent::MouseButtonRelease, {395, 40});
    QTest::qWait(30);
    EXPECT_EQ(Range(), std::make_pair(1.0f, 29.0f)) << "the release ends the drag";
}

TEST(SE_Ruler, TheBufferRulerIgnoresPresses) {
    QWidget window;
    auto* scroller = new SE_ScrollerQt(&window);  // owned by the window
    scroller->resize(400, SE_ScrollerQt::kHeight);
    window.resize(400, 128);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto host = std::make_unique<Host>();
    // A ruler made without data has no play range, so it has nothing to drag and must not begin to
    // pulse.
    SE_Ruler* ruler = host->Adopt(std::make_unique<SE_Ruler>(nullptr));
    ruler->FinishCreate();
    ruler->SetScale(0.0f, 30.0f, 0.32484f, 0.001f, 3);
    scroller->InstallContentView(std::move(host));
    ruler->ShowRange(true);  // even asked to: it has no range to show
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 8), QPointF(scroller->mapToGlobal(QPoint(0, 8))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(scroller, &press);
    EXPECT_EQ(ruler->GetRangeDrag(), SE_Ruler::kNoDrag);
    EXPECT_TRUE(scroller->GetScrollerInterf().GetPulseSet().empty());
    const QImage image = scroller->grab().toImage();
    // Ticks come every 50 * 0.32484 = 16.2 pixels, here at 97 and 113, so column 100 shows the
    // background unless something of a range was drawn.
    EXPECT_EQ(image.pixelColor(100, 2), QColor(212, 208, 200));
}

}  // namespace sound_ruler_test
