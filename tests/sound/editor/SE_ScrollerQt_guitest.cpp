/*
 * Runs the scroller widget in a real window and observes it through a recording content view that
 * counts pulses, drawing passes, clicks and releases. The fixture connects a scroll bar to the
 * scroller, so a changed bar value scrolls the content and queues a repaint. Paints and pulses
 * need the event loop, which is why short waits come before those checks, while mouse events are
 * sent directly and take effect at once. The last test creates the widget by its class name, as a
 * form would.
 */
#include "sound/editor/SE_ScrollerQt.h"
#include "sound/editor/SE_View.h"

#include "editing/RM_CursorManager.h"

#include "gui/UI_WidgetFactory.h"

#include "platform/PL_DeviceContext.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The scroller widget on a real display: its fixed height, the kept picture and the scroll
// bar, the pulse timer, mouse presses and releases, and the cursor the views ask for.

namespace sound_scroller_test {

constexpr std::uint32_t kClipColour = 0x00336699;  // 0x00BBGGRR

// A strip of clips 100 pixels wide every 200 pixels, over an image 2000 pixels wide; it
// records its pulses, clicks and releases and asks for the resize cursor over a clip.
class StripView : public SE_View {
public:
    // The image is wider than the window, which gives the scroll bar a range to work with.
    StripView() {
        SetFrameBinding(true, true, true, true);
        ResizeImageTo(2000, SE_ScrollerQt::kHeight);
    }

    void OnPulse() override {
        ++pulses;
        // Leaves the pulse set from inside a pulse, the case where the set changes while its views
        // are being served.
        if (stopAfterPulse) StopRepeating();
    }

    void Draw(PL_DeviceContext& context, bool partial) override {
        // Notes the kind of the pass and passes it on unchanged, so the recording does not alter
        // what is drawn.
        passes.push_back(partial);
        SE_View::Draw(context, partial);
    }

    int pulses = 0;
    int draws = 0;
    std::vector<bool> passes;  // the partial flag of each drawing pass
    bool stopAfterPulse = false;
    std::vector<UT_Point> clicks;
    std::vector<UT_Point> releases;

protected:
    void DrawSelf(PL_DeviceContext& context) override {
        ++draws;
        context.SetBrushColor(kClipColour);
        // The clips cover columns 20 to 119, 220 to 319 and so on, the same columns that
        // AdjustCursorSelf accepts.
        for (int x = 0; x < GetImageWidth(); x += 200) context.FillRect(x + 20, 20, x + 119, 107);
    }
    void ClickSelf(std::int32_t x, std::int32_t y) override { clicks.push_back({x, y}); }
    void ClickReleaseSelf(std::int32_t x, std::int32_t y) override { releases.push_back({x, y}); }
    bool AdjustCursorSelf(std::int32_t x, std::int32_t y) override {
        static_cast<void>(y);
        // Returning false says that this view chose no cursor: column 10 lies before the first
        // clip, column 50 on it.
        if (x % 200 < 20 || x % 200 >= 120) return false;
        SetCursorId(7);
        return true;
    }
};

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the widget; true would swallow the paint that is being
        // counted.
        return false;
    }
};

// A window with a scroller over its scroll bar, the way the sound level editor pairs them.
class ScrollerWindow : public ::testing::Test {
protected:
    ScrollerWindow() {
        auto* layout = new QVBoxLayout(&window);  // owned by the window
        scroller = new SE_ScrollerQt(&window, QStringLiteral("levelScroller"));  // owned by the window
        scrollBar = new QScrollBar(Qt::Horizontal, &window);  // owned by the window
        layout->addWidget(scroller);
        layout->addWidget(scrollBar);
        window.resize(600, 200);
        // The bar is attached and connected before the content goes in, so that installing the
        // content can set its range and page step.
        scroller->SetScrollBar(scrollBar);
        QObject::connect(scrollBar, &QScrollBar::valueChanged, scroller, &SE_ScrollerQt::OnHScroll);
        auto content = std::make_unique<StripView>();
        // Taken before the move below, which leaves the unique pointer empty. The scroller owns
        // the view from then on.
        strip = content.get();
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        scroller->InstallContentView(std::move(content));
        // Lets the first paint happen here, so that the tests start from a drawn picture.
        QTest::qWait(20);
    }

    // The button is a parameter so that a test can press one other than the left.
    void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(at), QPointF(scroller->mapToGlobal(at)), button,
                          type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(scroller, &event);
    }

    QWidget window;
    SE_ScrollerQt* scroller = nullptr;
    QScrollBar* scrollBar = nullptr;
    StripView* strip = nullptr;
};

TEST_F(ScrollerWindow, IsFixedAt128PixelsAndPaintsTheTreeOnWhite) {
    EXPECT_EQ(scroller->height(), SE_ScrollerQt::kHeight);
    EXPECT_EQ(scroller->minimumHeight(), SE_ScrollerQt::kHeight);
    EXPECT_EQ(scroller->maximumHeight(), SE_ScrollerQt::kHeight);
    EXPECT_EQ(strip->GetFrameWidth(), scroller->width()) << "the content follows the root's frame";
    // The bar ends where the last image column reaches the right edge: a scroller 580 pixels wide
    // gives 2000 - 580 = 1420.
    EXPECT_EQ(scrollBar->maximum(), 2000 - scroller->width());
    EXPECT_EQ(scrollBar->pageStep(), scroller->width());

    QTest::qWait(50);
    // Reads the pixels from the screen. Grabbing the widget would render it anew and not show what
    // reached the display.
    const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
    const QString kept = QDir::current().absoluteFilePath(QStringLiteral("sound_scroller.png"));
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen.save(kept));
    ::testing::Test::RecordProperty("sound_scroller.png", kept.toStdString());
    // The layout's margins move the scroller away from the window's corner, so each probe is
    // offset by its origin.
    const QPoint origin = scroller->mapTo(&window, QPoint(0, 0));
    EXPECT_EQ(screen.pixelColor(origin + QPoint(5, 5)), QColor(255, 255, 255)) << "the background";
    // The colour's low byte is red, so 0x00336699 appears as red 0x99, green 0x66 and blue 0x33.
    EXPECT_EQ(screen.pixelColor(origin + QPoint(50, 60)), QColor(0x99, 0x66, 0x33)) << "a clip";
}

TEST_F(ScrollerWindow, TheScrollBarScrollsTheContentAndItsOwnValueDoesNotRepaint) {
    PaintCounter counter(*scroller);
    // The content is already at 0, so this must not cause a paint.
    scroller->OnHScroll(0);
    QTest::qWait(30);
    EXPECT_EQ(counter.paints, 0);

    const int drawsBefore = strip->draws;
    // The value reaches OnHScroll through the connected signal within this call; only the repaint
    // has to be waited for.
    scrollBar->setValue(150);
    QTest::qWait(30);
    EXPECT_EQ(strip->GetScrollPosition().x, 150);
    EXPECT_GE(counter.paints, 1);
    EXPECT_GT(strip->draws, drawsBefore) << "a scroll redraws everything";

    const int paintsBefore = counter.paints;
    // The bar's current value again: without a change of position no paint may follow.
    scroller->OnHScroll(150);
    QTest::qWait(30);
    EXPECT_EQ(counter.paints, paintsBefore);
}

TEST_F(ScrollerWindow, ACursorOnlyRefreshIsAPartialPassOverTheKeptPicture) {
    QTest::qWait(30);
    ASSERT_FALSE(strip->passes.empty());
    EXPECT_FALSE(strip->passes.front()) << "the first paint draws everything";
    strip->passes.clear();
    strip->Refresh(false);
    QTest::qWait(30);
    ASSERT_FALSE(strip->passes.empty());
    // The last pass is checked, since more than one may run during the wait.
    EXPECT_TRUE(strip->passes.back());
    strip->Refresh(true);
    QTest::qWait(30);
    EXPECT_FALSE(strip->passes.back());
    // No event loop runs between this request for a partial pass and the resize. The kept picture
    // no longer fits the new size, so the final pass must be a full one.
    strip->Refresh(false);
    scroller->resize(scroller->width() - 50, SE_ScrollerQt::kHeight);
    QTest::qWait(30);
    EXPECT_FALSE(strip->passes.back()) << "a resize draws everything";
}

TEST_F(ScrollerWindow, ThePulseTimerLivesWhileAViewPulses) {
    SE_ScrollerInterf& root = scroller->GetScrollerInterf();
    EXPECT_EQ(root.GetPulseTimer(), nullptr);
    // Stands outside the view tree, so it is registered with the root directly below. It must
    // leave the pulse before it goes out of scope.
    StripView other;
    strip->StartRepeating();
    strip->StartRepeating();
    EXPECT_EQ(root.GetPulseSet().size(), 1u) << "a view registered twice is held once";
    QTimer* first = root.GetPulseTimer();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isActive());
    EXPECT_EQ(first->interval(), SE_ScrollerInterf::kPulseMilliseconds);
    QTest::qWait(60);
    EXPECT_GT(strip->pulses, 0);

    root.StartPulse(&other);
    // The set still holds the other view, so the timer must survive. It goes when that view leaves
    // too and the set is empty.
    strip->StopRepeating();
    EXPECT_EQ(root.GetPulseTimer(), first) << "another view still pulses";
    root.StopPulse(&other);
    EXPECT_EQ(root.GetPulseTimer(), nullptr);

    strip->stopAfterPulse = true;
    strip->StartRepeating();
    ASSERT_NE(root.GetPulseTimer(), nullptr) << "the next pulsing view brings a timer back";
    // No event loop has run since StartRepeating, so this count is from before the new timer's
    // first pulse.
    const int pulsesBefore = strip->pulses;
    QTest::qWait(60);
    // Exactly one more: the view stopped in its first pulse, and the timer must not call it again.
    EXPECT_EQ(strip->pulses, pulsesBefore + 1) << "a view may leave from its own pulse";
    EXPECT_EQ(root.GetPulseTimer(), nullptr);
}

TEST_F(ScrollerWindow, ADestroyedPulsingViewLeavesThePulse) {
    SE_ScrollerInterf& root = scroller->GetScrollerInterf();
    auto* marker = strip->Adopt(std::make_unique<StripView>());
    marker->StartRepeating();
    ASSERT_NE(root.GetPulseTimer(), nullptr);
    // The destructor has to take the view out of both its parent and the pulse set. Otherwise the
    // strip would delete it a second time, or the next pulse would call a destroyed object.
    delete marker;  // owned by the strip until now
    EXPECT_TRUE(root.GetPulseSet().empty());
    EXPECT_EQ(root.GetPulseTimer(), nullptr);
    // Gives a leftover timer the time to fire, which would reach the deleted view.
    QTest::qWait(30);
}

TEST_F(ScrollerWindow, AReleaseWithoutAPressDoesNothingAndAPressGoesToTheViewUnderIt) {
    SendMouse(QEvent::MouseButtonRelease, {40, 40}, Qt::LeftButton);
    EXPECT_TRUE(strip->releases.empty());

    // With the content scrolled by 100, widget column 40 is image column 140, and the release at
    // 60 arrives as 160.
    scrollBar->setValue(100);
    SendMouse(QEvent::MouseButtonPress, {40, 50}, Qt::RightButton);
    EXPECT_TRUE(strip->clicks.empty()) << "only the left button presses";
    SendMouse(QEvent::MouseButtonPress, {40, 50}, Qt::LeftButton);
    ASSERT_EQ(strip->clicks.size(), 1u);
    EXPECT_EQ(strip->clicks.front(), (UT_Point{140, 50})) << "in the scrolled image";
    EXPECT_EQ(SE_View::GetClickKind(), SE_View::kClickPress);
    EXPECT_EQ(SE_View::GetClickTarget(), strip);
    SendMouse(QEvent::MouseButtonRelease, {60, 50}, Qt::LeftButton);
    ASSERT_EQ(strip->releases.size(), 1u);
    EXPECT_EQ(strip->releases.front(), (UT_Point{160, 50}));
    // The press made the strip the click target and the release cleared it, so the second release
    // below finds no view to go to.
    EXPECT_EQ(SE_View::GetClickTarget(), nullptr);
    SendMouse(QEvent::MouseButtonRelease, {60, 50}, Qt::LeftButton);
    EXPECT_EQ(strip->releases.size(), 1u);
}

TEST_F(ScrollerWindow, TheResizeCursorReachesTheWidget) {
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "through the installed manager" : "through the table of its own");
        // Creating the manager is enough to install it, and nothing else here uses the pointer. It
        // lives for one round of the loop.
        std::unique_ptr<RM_CursorManager> manager = installed ? std::make_unique<RM_CursorManager>() : nullptr;
        scroller->unsetCursor();
        SendMouse(QEvent::MouseMove, {50, 60}, Qt::NoButton);
        // Qt sets this attribute when a widget is given a cursor of its own and clears it on
        // unsetCursor, so it tells a chosen cursor from an inherited one.
        EXPECT_TRUE(scroller->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(scroller->cursor().shape(), Qt::SizeHorCursor);
        SendMouse(QEvent::MouseMove, {10, 60}, Qt::NoButton);
        EXPECT_FALSE(scroller->testAttribute(Qt::WA_SetCursor)) << "no view chose a cursor";
    }
}

TEST_F(ScrollerWindow, DisablingAndHidingTheWidgetReachTheViews) {
    EXPECT_TRUE(strip->IsEnabled());
    // Nothing is called on the strip itself; the change has to travel from the widget through the
    // root to the content.
    scroller->setEnabled(false);
    EXPECT_FALSE(strip->IsEnabled());
    scroller->setEnabled(true);
    EXPECT_TRUE(strip->IsEnabled());
    scroller->hide();
    EXPECT_FALSE(strip->IsVisible());
    scroller->show();
    EXPECT_TRUE(strip->IsVisible());
}

TEST(SE_ScrollerQtForm, AFormNamingTheClassGetsAScroller) {
    // Must come before createWidget, which can make the class by name only once it is registered.
    SE_ScrollerQt::RegisterFormClass();
    QWidget dialog;
    UI_WidgetFactory factory;
    QWidget* made = factory.createWidget(QStringLiteral("SE_ScrollerQt"), &dialog, QStringLiteral("bufferScroller"));
    // The cast gives null if the factory made some other kind of widget, and the assertion then
    // stops the test before the pointer is used.
    auto* scroller = qobject_cast<SE_ScrollerQt*>(made);
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->objectName(), QStringLiteral("bufferScroller"));
    EXPECT_EQ(scroller->parentWidget(), &dialog);
    EXPECT_STREQ(scroller->metaObject()->className(), "SE_ScrollerQt");
    // The lookup is by signature text and gives -1 for an unknown slot, so a renamed slot or
    // changed parameter fails here.
    EXPECT_GE(scroller->metaObject()->indexOfSlot("OnHScroll(int)"), 0);
    EXPECT_GE(scroller->metaObject()->indexOfSlot("Pulse()"), 0);
    EXPECT_EQ(scroller->GetScrollerInterf().GetId(), SE_ScrollerInterf::kRootViewId);
    EXPECT_EQ(scroller->GetScrollerInterf().GetVisibleState(), SE_View::kOff) << "until a content view is installed";
}

}  // namespace sound_scroller_test
