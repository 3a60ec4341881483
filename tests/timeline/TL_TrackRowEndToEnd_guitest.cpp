// A row of 16000 frame cells in a scroll control beside a visibility box, in a shown window:
// the user drags and pages the scroll bar and clicks the box, and the picture follows. The
// last picture is kept in test-artifacts/timeline.
#include "tests/timeline/TimelineControlSupport.h"

#include "timeline/TL_Buttons.h"
#include "timeline/TL_FrameSymbols.h"
#include "timeline/TL_Listener.h"
#include "timeline/TL_NativeControls.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_ScrollControls.h"
#include "timeline/TL_Track.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kFrames = 16000;
constexpr std::int32_t kCellWidth = 30;
constexpr std::int32_t kTrackRowHeight = 19;
constexpr std::int32_t kScrollLeft = 40;
constexpr std::int32_t kViewWidth = 560;

// The background of a frame's cell: a shade that names the frame modulo 8; the last frame red.
QRgb CellColour(std::int32_t frame) {
    if (frame == kFrames - 1) return qRgb(220, 0, 0);
    const int shade = 40 + 20 * (frame % 8);
    return qRgb(shade, shade, 255);
}

// A test row: one track of every frame with a background per cell and a mark of a new drawing
// every fifth frame, painting only the cells the clip shows.
class TestTrackRow : public TL_GenericVisualControl {
public:
    TL_Track track{0, kFrames, 0, false, 0};

    TestTrackRow() {
        SetSize(kFrames * kCellWidth, kTrackRowHeight);
        for (std::int32_t frame = 0; frame < kFrames; ++frame)
            track.SetSymbol(frame, GetDrawingSymbol(frame % 5 == 0 ? 1 : 2));
    }

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t /*clipY*/, std::int32_t clipWidth, std::int32_t /*clipHeight*/) override {
        const std::int32_t x = originX + GetX();
        const std::int32_t y = originY + GetY();
        const std::int32_t first = std::max(clipX / kCellWidth, 0);
        const std::int32_t last = std::min((clipX + clipWidth) / kCellWidth, kFrames - 1);
        for (std::int32_t frame = first; frame <= last; ++frame) {
            const QRgb colour = CellColour(frame);
            const std::int32_t left = x + frame * kCellWidth;
            context.FillRect(left, y, kCellWidth, kTrackRowHeight,
                             TL_MakeColour(static_cast<std::uint32_t>(qRed(colour)), static_cast<std::uint32_t>(qGreen(colour)),
                                           static_cast<std::uint32_t>(qBlue(colour))));
            TL_FrameSymbol* symbol = track.GetSymbol(frame);
            symbol->SetWindow(GetWindow());
            symbol->SetParent(this);
            symbol->SetPosition(frame * kCellWidth, 0);
            symbol->SetSize(kCellWidth, kTrackRowHeight);
            symbol->Paint(context, x, y, 0, 0, kCellWidth, kTrackRowHeight);
        }
    }
};

class CountingRowListener : public TL_Listener {
public:
    int changes = 0;
    void OnChanged(TL_Notifier& /*sender*/) override { ++changes; }
};

QRect SliderHandle(QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = false;
    option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}

}  // namespace

TEST(TL_TrackRowEndToEnd, TheScrollBarMovesTheRowAndTheBoxFlips) {
    ControlHost host;
    host.Create(kScrollLeft + kViewWidth + 100, 80);
    ControlHostWindow& window = host.window;

    TL_RadioButton box;
    box.SetPosition(10, 2);
    TL_ScrollVisualControl scroll;
    TestTrackRow row;
    scroll.SetContent(&row);
    scroll.SetPosition(kScrollLeft, 0);
    window.Attach(box);
    window.Attach(scroll);
    scroll.SetSize(kViewWidth, kTrackRowHeight);
    scroll.UpdateRanges();
    CountingRowListener scrolled;
    scroll.AddListener(&scrolled);
    CountingRowListener flipped;
    box.AddListener(&flipped);

    // The timeline keeps its bars hidden; this row shows its horizontal one under the cells.
    auto* native = dynamic_cast<TL_ScrollBarQT*>(scroll.GetHorizontalBar().GetImplementation());
    ASSERT_NE(native, nullptr);
    QScrollBar* bar = native->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    host.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.host));
    bar->setGeometry(kScrollLeft, 40, kViewWidth, bar->height());
    bar->show();
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), kFrames * kCellWidth - kViewWidth);
    EXPECT_EQ(bar->pageStep(), kViewWidth);

    TL_QTWindowWidget* widget = window.Widget();
    const auto picture = [&] { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const int sampleY = 2;  // above the marks
    QImage shown = picture();
    EXPECT_EQ(shown.pixel(kScrollLeft + 5, sampleY), CellColour(0));
    EXPECT_EQ(shown.pixel(kScrollLeft + 35, sampleY), CellColour(1));

    // A click in the groove right of the handle pages once.
    const QRect handle = SliderHandle(bar);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(handle.right() + 20, handle.center().y()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll.GetScrollX() == kViewWidth; }, 2000)) << scroll.GetScrollX();
    EXPECT_EQ(scroll.GetViewport().GetOffsetX(), kViewWidth);
    EXPECT_GE(scrolled.changes, 1);
    QApplication::processEvents();
    shown = picture();
    // Content x 560 + 5 lies in frame 18, which now starts 20 pixels before the viewport.
    EXPECT_EQ(shown.pixel(kScrollLeft + 5, sampleY), CellColour((kViewWidth + 5) / kCellWidth));
    EXPECT_EQ(shown.pixel(kScrollLeft + 15, sampleY), CellColour((kViewWidth + 15) / kCellWidth));
    EXPECT_NE(shown.pixel(kScrollLeft - 2, sampleY), CellColour(kViewWidth / kCellWidth)) << "painted left of the viewport";

    // Dragging the handle to the far end shows the last frame at the right edge, far beyond
    // what the toolkit's coordinates reach.
    const QRect from = SliderHandle(bar);
    const int handleY = from.center().y();
    SendTimelineMouse(bar, QEvent::MouseButtonPress, from.center(), Qt::LeftButton, Qt::LeftButton);
    for (int x = from.center().x(); x <= bar->width() + 40; x += 40)
        SendTimelineMouse(bar, QEvent::MouseMove, QPoint(x, handleY), Qt::NoButton, Qt::LeftButton);
    SendTimelineMouse(bar, QEvent::MouseButtonRelease, QPoint(bar->width() + 40, handleY), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll.GetScrollX() == bar->maximum(); }, 2000)) << scroll.GetScrollX();
    EXPECT_EQ(scroll.GetVisibleRight(), kFrames * kCellWidth);
    QApplication::processEvents();
    shown = picture();
    const int lastLeft = kScrollLeft + kViewWidth - kCellWidth;
    EXPECT_EQ(shown.pixel(lastLeft + 2, sampleY), CellColour(kFrames - 1));
    EXPECT_EQ(shown.pixel(lastLeft + kCellWidth - 1, sampleY), CellColour(kFrames - 1));
    EXPECT_EQ(shown.pixel(lastLeft - 2, sampleY), CellColour(kFrames - 2));

    // A click on the visibility box flips it and repaints it.
    const QImage before = shown.copy(box.GetX(), box.GetY(), box.GetWidth(), box.GetHeight());
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      QPoint(box.GetX() + box.GetWidth() / 2, box.GetY() + box.GetHeight() / 2));
    EXPECT_TRUE(box.IsOn());
    EXPECT_EQ(flipped.changes, 1);
    QApplication::processEvents();
    shown = picture();
    EXPECT_NE(shown.copy(box.GetX(), box.GetY(), box.GetWidth(), box.GetHeight()), before);

    const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(host.host.grab().save(folder.filePath(QStringLiteral("track_row.png"))));
}
