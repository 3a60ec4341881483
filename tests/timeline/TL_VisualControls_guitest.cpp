// The timeline's controls in a real window: invalidation through parents and viewports, native
// implementations, the capture of a press, the buttons of a row, the viewport's auto-scroll and
// the scroll control's bars.
#include "tests/timeline/TimelineControlSupport.h"

#include "timeline/TL_Buttons.h"
#include "timeline/TL_DDDragObject.h"
#include "timeline/TL_Listener.h"
#include "timeline/TL_NativeControls.h"
#include "timeline/TL_ScrollControls.h"

#include "gui/GUT_ElidedText.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CountingListener : public TL_Listener {
public:
    std::vector<const TL_Notifier*> senders;
    void OnChanged(TL_Notifier& sender) override { senders.push_back(&sender); }
};

// An implementation that tells the test when it is deleted.
class WatchedImplementation : public TL_VisualControlImplementation {
public:
    explicit WatchedImplementation(int& deletions) : m_deletions(deletions) {}
    ~WatchedImplementation() override { ++m_deletions; }
    void SetSize(std::int32_t /*width*/, std::int32_t /*height*/) override {}
    void SetPosition(std::int32_t /*x*/, std::int32_t /*y*/) override {}
    [[nodiscard]] const char* GetTypeName() const override { return "Watched"; }

private:
    int& m_deletions;
};

// A composite at (10, 20) holding a child at (3, 4) of 5 by 6 pixels.
class BoxControl : public TL_GenericVisualControl {
public:
    RecordingControl child{this};
    BoxControl() {
        SetPosition(10, 20);
        SetSize(100, 50);
        child.SetPosition(3, 4);
        child.SetSize(5, 6);
    }
    void SetWindow(TL_Window* window) override {
        TL_GenericVisualControl::SetWindow(window);
        child.SetWindow(window);
    }
    void Paint(TL_PaintContext& /*context*/, std::int32_t /*originX*/, std::int32_t /*originY*/, std::int32_t /*clipX*/,
               std::int32_t /*clipY*/, std::int32_t /*clipWidth*/, std::int32_t /*clipHeight*/) override {}
};

}  // namespace

class TimelineControlsTest : public ::testing::Test {
protected:
    TimelineControlsTest() { host.Create(300, 200); }
    TL_QTWindowWidget* Widget() { return host.window.Widget(); }

    ControlHost host;
};

TEST_F(TimelineControlsTest, InvalidationFollowsTheParentsOrNeedsAWindow) {
    // The window is not shown, so nothing is pending until a control asks.
    const TL_Rect nothing = Widget()->GetPendingRect();
    ASSERT_EQ(nothing.left, nothing.right);
    BoxControl box;
    EXPECT_EQ(box.child.GetParent(), &box);
    box.child.Invalidate();  // no window: nothing to ask
    EXPECT_EQ(Widget()->GetPendingRect(), nothing);
    host.window.Attach(box);
    box.child.Invalidate();
    EXPECT_EQ(Widget()->GetPendingRect(), (TL_Rect{13, 24, 18, 30}));

    ControlHost other;
    other.Create(300, 200);
    RecordingControl loose;
    loose.SetPosition(40, 40);
    loose.SetSize(7, 8);
    other.window.Attach(loose);
    loose.Invalidate();  // without a parent its position plays no part
    EXPECT_EQ(other.window.Widget()->GetPendingRect(), (TL_Rect{0, 0, 7, 8}));
}

TEST_F(TimelineControlsTest, TheParentChainAndANewControl) {
    BoxControl box;
    RecordingControl fresh;
    EXPECT_EQ(fresh.GetX(), 0);
    EXPECT_EQ(fresh.GetY(), 0);
    EXPECT_EQ(fresh.GetWidth(), 0);
    EXPECT_EQ(fresh.GetHeight(), 0);
    EXPECT_EQ(fresh.GetWindow(), nullptr);
    EXPECT_EQ(fresh.GetRoot(), &fresh);
    EXPECT_EQ(box.child.GetRoot(), &box);
    EXPECT_TRUE(box.IsAncestorOf(&box.child));
    EXPECT_FALSE(box.child.IsAncestorOf(&box));
    EXPECT_FALSE(box.IsAncestorOf(&box));
    EXPECT_FALSE(box.IsAncestorOf(nullptr));

    TL_Rect out;
    box.child.ToWindowRect(out, TL_Rect{1, 1, 2, 2});
    EXPECT_EQ(out, (TL_Rect{14, 25, 15, 26}));

    // A copy hears the same listeners under the same parent.
    CountingListener listener;
    box.child.AddListener(&listener);
    box.child.AddListener(&listener);
    RecordingControl copy(box.child);
    EXPECT_EQ(copy.GetParent(), &box);
    EXPECT_EQ(copy.GetX(), 3);
    copy.Notify(TL_NotifyCode::Changed);
    ASSERT_EQ(listener.senders.size(), 1U);
    EXPECT_EQ(listener.senders[0], &copy);
}

TEST_F(TimelineControlsTest, ANativeControlOwnsOneImplementationAtATime) {
    int deletions = 0;
    auto* first = new WatchedImplementation(deletions);
    {
        TL_NativeVisualControl control(nullptr, first);
        EXPECT_EQ(first->GetOwner(), &control);
        control.SetImplementation(first);  // the same one: kept as it is
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(control.GetImplementation(), first);
        auto* second = new WatchedImplementation(deletions);
        control.SetImplementation(second);
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(second->GetOwner(), &control);
        control.SetSize(30, 40);
        EXPECT_EQ(control.GetWidth(), 0);  // the implementation keeps the geometry
        control.SetImplementation(nullptr);
        EXPECT_EQ(deletions, 2);
        EXPECT_EQ(control.GetImplementation(), nullptr);
        control.SetImplementation(new WatchedImplementation(deletions));
    }
    EXPECT_EQ(deletions, 3);  // deleted with the control
}

TEST_F(TimelineControlsTest, ThePressedControlHoldsTheMouseWhereverThePointerGoes) {
    TL_ScrollVisualControl scroll;
    RecordingControl content;
    RecordingControl other;
    content.SetSize(400, 100);
    other.SetPosition(0, 150);
    other.SetSize(50, 50);
    scroll.SetContent(&content);
    scroll.SetPosition(20, 10);
    scroll.SetSize(200, 100);
    host.window.Attach(scroll);
    host.window.Attach(other);
    scroll.SetScrollX(0);

    SendTimelineMouse(Widget(), QEvent::MouseButtonPress, {25, 15}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Widget()->GetCapture(), &content);
    SendTimelineMouse(Widget(), QEvent::MouseMove, {30, 170}, Qt::NoButton, Qt::LeftButton);  // over the other
    ASSERT_TRUE(QTest::qWaitFor([&] { return !content.events.empty() && content.events.back().starts_with("timer"); },
                                3000));
    SendTimelineMouse(Widget(), QEvent::MouseButtonRelease, {30, 170}, Qt::LeftButton, Qt::NoButton);
    ASSERT_GE(content.events.size(), 4U);
    EXPECT_EQ(content.events[0], "press 5,5");
    EXPECT_EQ(content.events[1], "move 10,160 captured");
    EXPECT_EQ(content.events.back(), "release 10,160 captured");
    for (std::size_t i = 2; i + 1 < content.events.size(); ++i)
        EXPECT_TRUE(content.events[i].ends_with(" captured")) << content.events[i];
    // The other control heard the gesture but never as the one holding the mouse.
    for (const std::string& event : other.events) EXPECT_FALSE(event.ends_with(" captured")) << event;
    EXPECT_FALSE(Widget()->IsRepeatTimerRunning());
}

TEST_F(TimelineControlsTest, TheRowButtons) {
    // The check box is as large as the toolkit's own and toggles on every press.
    TL_RadioButton box;
    const QSize hint = QCheckBox().sizeHint();
    EXPECT_EQ(box.GetWidth(), hint.width());
    EXPECT_EQ(box.GetHeight(), hint.height());
    EXPECT_EQ(CheckBoxSizeHint(), hint);
    CountingListener listener;
    box.AddListener(&listener);
    EXPECT_EQ(box.OnLeftPress(1, 1, PL_KeyModifiers()), nullptr);
    EXPECT_TRUE(box.IsOn());
    EXPECT_EQ(box.OnLeftPress(1, 1, PL_KeyModifiers()), nullptr);
    EXPECT_FALSE(box.IsOn());
    EXPECT_EQ(listener.senders.size(), 2U);

    // The collapse triangle: nothing drawn or hit without children.
    TL_CollapseExpandControl triangle;
    triangle.SetPosition(20, 3);
    EXPECT_EQ(triangle.GetWidth(), 13);
    EXPECT_EQ(triangle.GetHeight(), 13);
    QImage image(60, 20, QImage::Format_RGB32);
    const auto paintTriangle = [&] {
        image.fill(Qt::gray);
        QPainter painter(&image);
        TL_PaintContext context(&painter, nullptr);
        triangle.Paint(context, 0, 0, 0, 0, 60, 20);
    };
    paintTriangle();
    EXPECT_EQ(image, [] {
        QImage gray(60, 20, QImage::Format_RGB32);
        gray.fill(Qt::gray);
        return gray;
    }());
    EXPECT_FALSE(triangle.HitTest(25, 8));
    triangle.SetState(TL_CollapseExpandControl::kCollapsed);
    paintTriangle();
    EXPECT_EQ(image.pixel(23, 3 + 6), qRgb(0, 0, 0));  // the left edge, in the line colour
    EXPECT_EQ(image.pixel(26, 3 + 6), qRgb(255, 255, 255));  // inside, in the fill colour
    EXPECT_TRUE(triangle.HitTest(20, 3));
    EXPECT_TRUE(triangle.HitTest(32, 15));
    EXPECT_FALSE(triangle.HitTest(33, 15));
    EXPECT_FALSE(triangle.HitTest(19, 3));

    // The picture button toggles only when pressed inside.
    TL_ImageButton button;
    button.SetSize(20, 10);
    CountingListener buttonListener;
    button.AddListener(&buttonListener);
    button.OnLeftPress(20, 5, PL_KeyModifiers());
    button.OnLeftPress(-1, 5, PL_KeyModifiers());
    EXPECT_FALSE(button.IsToggled());
    EXPECT_TRUE(buttonListener.senders.empty());
    button.OnLeftPress(19, 9, PL_KeyModifiers());
    EXPECT_TRUE(button.IsToggled());
    EXPECT_EQ(buttonListener.senders.size(), 1U);
}

TEST_F(TimelineControlsTest, AQtButtonIsOneLargerThanAskedAndNotifiesItsControl) {
    auto* native = dynamic_cast<TL_ButtonQT*>(host.window.Native()->CreateButton().release());
    ASSERT_NE(native, nullptr);
    TL_NativeVisualControl control(nullptr, native);
    ASSERT_NE(native->GetButton(), nullptr);  // the window's widget exists: made at once
    control.SetSize(20, 20);
    control.SetPosition(5, 6);
    EXPECT_EQ(native->GetButton()->size(), QSize(21, 21));
    EXPECT_EQ(native->GetButton()->pos(), QPoint(5, 6));
    CountingListener listener;
    control.AddListener(&listener);
    native->GetButton()->click();
    EXPECT_EQ(listener.senders.size(), 1U);
}

TEST_F(TimelineControlsTest, QtScrollBarsChangeQuietlyAndKeepTheirMaximumAboveZero) {
    TL_ScrollBar bar(false);
    bar.SetImplementation(host.window.Native()->CreateScrollBar().release());
    auto* native = dynamic_cast<TL_ScrollBarQT*>(bar.GetImplementation());
    ASSERT_NE(native, nullptr);
    EXPECT_FALSE(native->IsVertical());
    QScrollBar* widget = native->GetScrollBar();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isHidden());
    CountingListener listener;
    bar.AddListener(&listener);
    bar.SetPageStep(200);
    bar.SetRange(150);  // less than a page
    EXPECT_EQ(widget->maximum(), 0);
    bar.SetRange(1000);
    EXPECT_EQ(widget->maximum(), 800);
    bar.SetValue(300);
    EXPECT_EQ(bar.GetValue(), 300);
    EXPECT_EQ(bar.GetExtent(), 0);
    EXPECT_TRUE(listener.senders.empty());  // set by the program, not by the user
    widget->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.GetValue(), 500);
    EXPECT_EQ(listener.senders.size(), 1U);

    TL_ScrollBar vertical(true);
    vertical.SetImplementation(host.window.Native()->CreateScrollBar().release());
    EXPECT_TRUE(dynamic_cast<TL_ScrollBarQT*>(vertical.GetImplementation())->IsVertical());
}

TEST_F(TimelineControlsTest, TheViewportAutoScrollsInStepsUntilItsLimits) {
    TL_ScrollVisualControl scroll;
    RecordingControl content;
    content.SetSize(400, 300);
    scroll.SetContent(&content);
    host.window.Attach(scroll);
    scroll.SetSize(200, 100);
    scroll.UpdateRanges();
    TL_PortionVisualControl& viewport = scroll.GetViewport();
    CountingListener listener;
    scroll.AddListener(&listener);

    std::vector<std::int32_t> offsets;
    for (int tick = 0; tick < 10; ++tick) {
        viewport.OnTimer(195, 50, PL_KeyModifiers(), &content);  // in the right band
        offsets.push_back(viewport.GetOffsetX());
    }
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{30, 60, 90, 120, 150, 180, 200, 200, 200, 200}));
    EXPECT_EQ(listener.senders.size(), 7U);  // one per step that moved
    EXPECT_EQ(scroll.GetScrollX(), 200);  // the bar follows
    for (int tick = 0; tick < 3; ++tick) viewport.OnTimer(5, 95, PL_KeyModifiers(), &content);  // bottom left corner
    EXPECT_EQ(viewport.GetOffsetX(), 110);
    EXPECT_EQ(viewport.GetOffsetY(), 90);
    for (int tick = 0; tick < 10; ++tick) viewport.OnTimer(5, 5, PL_KeyModifiers(), &content);
    EXPECT_EQ(viewport.GetOffsetX(), 0);
    EXPECT_EQ(viewport.GetOffsetY(), 0);
    const std::size_t notified = listener.senders.size();
    viewport.OnTimer(5, 5, PL_KeyModifiers(), &content);
    EXPECT_EQ(listener.senders.size(), notified);  // at the limit: nothing moves, nothing told

    // Another control holding the mouse, and no drag: no scrolling.
    RecordingControl stranger;
    viewport.OnTimer(195, 50, PL_KeyModifiers(), &stranger);
    viewport.OnTimer(195, 50, PL_KeyModifiers(), nullptr);
    EXPECT_EQ(viewport.GetOffsetX(), 0);

    // A drag from elsewhere over the edge band runs the window's timer until it leaves.
    Widget()->SetDragObject(std::make_unique<TL_DDDragObject>(nullptr));
    viewport.OnDragEnter(100, 50, PL_KeyModifiers(), nullptr);
    EXPECT_FALSE(Widget()->IsRepeatTimerRunning());
    viewport.OnDragEnter(195, 50, PL_KeyModifiers(), nullptr);
    EXPECT_TRUE(Widget()->IsRepeatTimerRunning());
    viewport.OnTimer(195, 50, PL_KeyModifiers(), nullptr);
    EXPECT_EQ(viewport.GetOffsetX(), 30);
    viewport.OnDragLeave(nullptr);
    EXPECT_FALSE(Widget()->IsRepeatTimerRunning());
    Widget()->SetDragObject(nullptr);
    scroll.SetScrollX(0);

    // A content narrower than the viewport never scrolls.
    content.SetSize(150, 80);
    viewport.OnTimer(195, 95, PL_KeyModifiers(), &content);
    EXPECT_EQ(viewport.GetOffsetX(), 0);
    EXPECT_EQ(viewport.GetOffsetY(), 0);
}

TEST_F(TimelineControlsTest, TheScrollControlKeepsBarsAndViewportTogether) {
    TL_ScrollVisualControl scroll;
    RecordingControl content;
    content.SetSize(1000, 50);
    scroll.SetContent(&content);
    scroll.SetPosition(10, 0);
    host.window.Attach(scroll);
    scroll.SetSize(250, 80);
    scroll.UpdateRanges();
    EXPECT_EQ(scroll.GetViewport().GetWidth(), 250);  // Qt bars take no room
    EXPECT_EQ(scroll.GetViewport().GetHeight(), 80);
    CountingListener listener;
    scroll.AddListener(&listener);

    scroll.SetScrollX(5000);
    EXPECT_EQ(scroll.GetScrollX(), 750);  // the bar's maximum
    EXPECT_EQ(scroll.GetViewport().GetOffsetX(), 750);
    EXPECT_EQ(scroll.GetVisibleRight(), 1000);
    EXPECT_TRUE(listener.senders.empty());  // set by the program: no notification

    auto* bar = dynamic_cast<TL_ScrollBarQT*>(scroll.GetHorizontalBar().GetImplementation());
    ASSERT_NE(bar, nullptr);
    bar->GetScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(scroll.GetViewport().GetOffsetX(), 500);
    EXPECT_EQ(listener.senders.size(), 1U);
    EXPECT_FALSE(scroll.IsUpdating());

    // A press below the viewport without a corner is nobody's; a right press anywhere reaches
    // the content.
    scroll.SetSize(250, 80);
    EXPECT_EQ(scroll.OnLeftPress(5, 85, PL_KeyModifiers()), nullptr);
    scroll.GetViewport().OnRightPress(400, 300, PL_KeyModifiers());
    EXPECT_EQ(scroll.GetViewport().OnLeftPress(400, 300, PL_KeyModifiers()), nullptr);
    EXPECT_EQ(content.events, (std::vector<std::string>{"right 900,300"}));
}
