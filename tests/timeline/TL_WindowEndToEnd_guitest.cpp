// A basic timeline window on the display hosting a recording control: real presses, moves,
// releases and wheel steps arrive translated, the window paints through the paint context, and
// the resize cursor shows over a handle. The screenshot is kept.
#include "tests/timeline/TimelineWindowSupport.h"

#include "timeline/TL_Bitmap.h"
#include "timeline/TL_NativeControls.h"

#include "editing/RM_CursorManager.h"

#include "tests/platform/ResourceTestRoot.h"
#include "tests/timeline/TimelineTestResources.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What a control of the window hears, one line per event.
struct RecordingControl {
    std::vector<std::string> heard;
    // The modifier bits go in as a decimal sum. A shifted left press at 60,15 is kept as "press
    // 60,15 65": 64 while the left button is held, plus 1 for Shift.
    void Hear(const std::string& what, std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
        heard.push_back(what + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(modifiers.GetBits()));
    }
};

// A window with one control: an exposure bar whose right end (x 200 .. 204) is a handle.
class HostingWindow : public TL_BasicWindow {
public:
    RecordingControl control;
    TL_Bitmap picture;

    // The rectangle's right and bottom are exclusive, so their differences from left and top are
    // the width and height FillRect takes. The background goes first, because everything after it
    // is painted on top.
    void Paint(TL_PaintContext& context, const TL_Rect& rect) override {
        context.FillRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, context.FillColor());
        // The bar starts at 20,10 and is 182 by 19, so it covers y 10 to 28 and ends at x 202, in
        // the middle of the handle that OnMouseMove tests for.
        context.DrawBar(20, 10, 182, 19, Lighten(context.ExposureColor()), context.ExposureColor(),
                        Darken(context.ExposureColor()), true, true, true, true, 20);
        // The line runs on to y 60, well below the bar's end at y 29, which gives the test a spot
        // at 100,50 where nothing but the marker is drawn over the background.
        context.DrawLine(100, 0, 100, 60, context.MarkerColor());
        // The picture's implementation comes from the native window, so it is made at the first
        // paint, when that window is surely set; later paints reuse it.
        if (picture.GetImplementation() == nullptr) picture.SetImplementation(GetBasicImplementation()->CreateBitmap(TL_PictureId::kPegElement));
        context.DrawBitmap(2, 11, picture);
        context.DrawText(24, 34, 12, u"Drawing 1", context.TextColor(), TL_PaintContext::kBold);
    }
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override {
        control.Hear("press", x, y, modifiers);
        return reinterpret_cast<TL_VisualControl*>(&control);
    }
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* capture) override {
        // A non-null capture is what OnLeftPress returned, handed back by the window layer. The
        // different wording lets the test see that the capture lasted until the release.
        control.Hear(capture != nullptr ? "release captured" : "release", x, y, modifiers);
    }
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers, TL_VisualControl* capture) override {
        control.Hear(capture != nullptr ? "drag" : "move", x, y, modifiers);
        // The x range includes both ends and the y range stops before 29, where the bar ends.
        // Nothing here puts the arrow back outside the handle; the test expects the window layer
        // to do that.
        if (x >= 200 && x <= 204 && y >= 10 && y < 29) SetCursor(0);
    }
    void OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override {
        control.Hear("right press", x, y, modifiers);
    }
    void OnDragFinished(std::int32_t /*actions*/) override {}
};

// The narrow first pane of the splitter, beside the hosting window.
class LeftPaneWindow : public TL_BasicWindow {
public:
    void Paint(TL_PaintContext& context, const TL_Rect& rect) override {
        // A flat fill in one colour, so a single pixel is enough to tell this pane from its
        // neighbour.
        context.FillRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, context.SelectedColor());
    }
    void OnDragFinished(std::int32_t /*actions*/) override {}
};

// Takes the window from the screen, not from a repaint of the widget, so the image shows what
// really reached the display. It is saved in the current folder under the given name; a failed
// save fails the test but the image is still returned.
QImage KeepTimelineScreenshot(QWidget& window, const char* name) {
    // Events keep running during the wait, so paints still pending can reach the screen before it
    // is grabbed.
    QTest::qWait(50);
    const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
    const QString kept = QDir::current().absoluteFilePath(QString::fromLatin1(name));
    EXPECT_TRUE(screen.save(kept));
    ::testing::Test::RecordProperty(name, kept.toStdString());
    return screen;
}

TEST(TL_WindowEndToEnd, RealInputReachesTheHostedControlTranslated) {
    ResourceTestRoot root;
    CopyTimelineResources(root, {"icons/element/peg_element.png", "cursors/win32/tl_left_right.png"});
    // Emptied here and again at the end, so that pictures loaded from one test's resource folder
    // do not serve another test.
    TL_BitmapQT::ResetCache();
    // Declared before the windows, and so destroyed after them.
    RM_CursorManager cursors;

    QWidget host;
    TL_SplitterWindowQT splitter(nullptr);
    LeftPaneWindow left;
    // Panes are added from left to right: the first one is the narrow one, and the hosting window
    // takes the second.
    left.SetImplementation(splitter.AddPane());
    HostingWindow window;
    window.SetImplementation(splitter.AddPane());
    auto* native = static_cast<TL_BasicWindowQT*>(window.GetBasicImplementation());
    std::unique_ptr<TL_ScrollBarImplementation> bar = native->CreateScrollBar();
    bar->SetVertical(true);
    splitter.SetParentWidget(&host);
    splitter.Create();
    host.resize(400, 80);
    // The host has no layout, so resizing it does not resize the splitter; both need the same
    // size.
    splitter.GetWidget()->resize(400, 80);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    bar->SetRange(500);
    // One wheel notch down is expected to move the bar by one page step, from 0 to 50, well inside
    // the range of 500.
    bar->SetPageStep(50);
    QWidget* widget = native->GetWidget();
    ASSERT_NE(widget, nullptr);

    QTest::mouseMove(widget, QPoint(50, 15));
    // The move may reach the window through the display, later than the events sent below.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::vector<std::string>& heard = window.control.heard;
        return !heard.empty() && heard.back() == "move 50,15 0";
    }));
    QTest::mousePress(widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(60, 15));
    QTest::mouseMove(widget, QPoint(70, 16));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::ControlModifier, QPoint(72, 16));
    QTest::mousePress(widget, Qt::RightButton, Qt::AltModifier, QPoint(30, 20));
    // The release opens the window's (empty) context menu; it is closed once it shows.
    QTimer::singleShot(50, [] {
        // The timer is started before the release, so that the close is already pending when the
        // menu comes up. Without a popup there is nothing to close.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QTest::mouseRelease(widget, Qt::RightButton, Qt::AltModifier, QPoint(30, 20));
    // The angle delta of -120 is one notch of an ordinary wheel, turned towards the user. The
    // event is sent straight to the widget, so its effect can be checked on the next lines.
    QWheelEvent wheel(QPointF(40, 20), widget->mapToGlobal(QPointF(40, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(bar->GetValue(), 50);

    const std::vector<std::string>& heard = window.control.heard;
    ASSERT_GE(heard.size(), 5u);
    // The left button adds 64 while it is down: 65 with Shift at the press, 64 for the drag
    // without keys, and 2 at the release, where only Control is left.
    const std::vector<std::string> expected{"move 50,15 0", "press 60,15 65", "drag 70,16 64",
                                            "release captured 72,16 2", "right press 30,20 20"};
    // Comparing just the last five lines tolerates extra moves that the display delivered before
    // the first press.
    EXPECT_EQ(std::vector<std::string>(heard.end() - 5, heard.end()), expected);
    EXPECT_EQ(window.GetCapture(), nullptr);

    // All positions so far had x at 72 or less, so the handle's cursor cannot have been set yet.
    EXPECT_NE(widget->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseMove(widget, QPoint(202, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->cursor().shape() == Qt::BitmapCursor; }, 3000));  // the left-right arrows over the handle
    EXPECT_EQ(widget->cursor().hotSpot(), QPoint(15, 14));
    QTest::mouseMove(widget, QPoint(150, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->cursor().shape() == Qt::ArrowCursor; }, 3000));

    const QImage screen = KeepTimelineScreenshot(host, "timeline_window_hosting_control.png");
    const qreal scale = screen.devicePixelRatio();
    // Turns a point of the hosting window into a pixel of the screenshot: first to the host's
    // coordinates, which adds the left pane's width, then to device pixels. At a scale of 2, a
    // host x of 150 is read at pixel 300.
    const auto at = [&](int x, int y) {
        const QPoint inHost = widget->mapTo(&host, QPoint(x, y));
        return screen.pixelColor(int(inHost.x() * scale), int(inHost.y() * scale));
    };
    ASSERT_GE(widget->width(), 250);
    // The left pane starts at the host's own left edge, so its point needs the scale but no
    // mapping.
    EXPECT_EQ(screen.pixelColor(int(10 * scale), int(40 * scale)), QColor(100, 100, 100));  // the left pane
    EXPECT_EQ(at(100, 50), QColor(255, 0, 0));  // the marker line below the bar
    // The point lies inside the bar, clear of its lighter and darker edges and of the marker at x
    // 100.
    EXPECT_EQ(at(60, 20), QColor(0, 128, 0));   // the exposure bar
    EXPECT_EQ(at(3, 12), QColor(40, 40, 40));   // the picture's edge
    TL_BitmapQT::ResetCache();
}

}  // namespace
