/*
 * Drives the canvas view base class with Qt events and checks what reaches a recording tool
 * manager, a recording canvas and the observer registries. The derived test view stubs out
 * scrolling and scene drawing, so the results come from the base class's own handling of mouse,
 * tablet, key and resize events. Tests attach a widget and a canvas first, then call Activate,
 * because input is dropped before that. Tests with a project build their own views, since
 * observers and background colour depend on the constructor arguments. Preferences and the overlay
 * maker are process-wide, so the code that changes them also puts them back.
 */
#include "render/views/CCanvasView.h"

#include "render/views/VL_Views.h"
#include "tests/support/RecordingCanvas.h"

#include "color/CM_ColorEditorObservable.h"
#include "gui/command/GUT_PasteStrategyManager.h"
#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds copies of the samples rather than the raw pointers the manager is called with, so a test
// can compare them after the call has returned. Points and pressures have equal length: entry i of
// one belongs to entry i of the other.
struct PointerCall {
    std::int32_t kind;
    std::uint32_t bits;
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    std::vector<float> pressures;
};

// Keeps two records. The text log shows the order of calls of different kinds, while the pointer
// list holds the full data of each pointer call. A pointer event lands in both, so a test may
// clear one and go on reading the other.
class RecordingManager : public CToolManagerInterface {
public:
    void OnKeyUp(PL_KeyCode key) override { log.push_back("up " + std::to_string(key.GetCode())); }
    void OnKeyDown(PL_KeyCode key, bool autoRepeat, const std::u16string& /*text*/) override {
        // A repeated press gets its own text, so a test that expects a plain "down" entry fails if
        // the auto-repeat flag slips through.
        log.push_back("down " + std::to_string(key.GetCode()) + (autoRepeat ? " repeat" : ""));
    }
    // One call may carry several samples, as happens with batched tablet input. The kinds seen in
    // these tests are 0 for a press, 1 for a release, 2 for a drag and 3 for a double click.
    bool OnPointerEvent(std::int32_t kind, PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                        std::int32_t count, const PL_WindowRef& /*window*/) override {
        PointerCall call{kind, modifiers.GetBits(), {}, {}};
        for (std::int32_t i = 0; i < count; ++i) {
            call.points.emplace_back(points[i].x, points[i].y);
            call.pressures.push_back(pressures[i]);
        }
        pointers.push_back(call);
        log.push_back("pointer " + std::to_string(kind));
        return handles;
    }
    void OnTabletPointer(bool isPen, bool isEraser) override {
        // The flags are joined without a separator: a pen gives "tablet pen", an eraser "tablet
        // eraser", and neither flag leaves "tablet " with its trailing blank.
        log.push_back(std::string("tablet ") + (isPen ? "pen" : "") + (isEraser ? "eraser" : ""));
    }
    void OnHover(UT_Point p, const PL_WindowRef& /*window*/) override {
        log.push_back("hover " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void UpdateCursor(UT_Point /*point*/) override { log.push_back("cursor"); }
    // Remembers the view that last announced itself, which lets a test check that pointer input
    // also makes the view current for its tools.
    void SetCanvasView(CCanvasViewInterface* view) override { focused = view; }

    bool handles = true;
    std::vector<PointerCall> pointers;
    std::vector<std::string> log;
    CCanvasViewInterface* focused = nullptr;
};

// The smallest concrete view: it fills in the overrides with fixed answers and hands out its own
// recording manager. By default it has no project and does not use the scene background.
class TestView : public CCanvasView {
public:
    explicit TestView(CAnimationSetObj* project = nullptr, bool sceneBackground = false)
        : CCanvasView(project, sceneBackground, QStringLiteral("DrawingView")) {}
    CToolManagerInterface* GetToolManager() override { return &manager; }
    // Equal ends make an empty range, so scrolling plays no part in the results.
    void GetHScrollRange(std::int32_t& min, std::int32_t& max) override { min = max = 0; }
    void GetVScrollRange(std::int32_t& min, std::int32_t& max) override { min = max = 0; }
    void GetPageSizes(std::int32_t& h, std::int32_t& v) override { h = v = 0; }
    void GetScrollPosition(std::int32_t& x, std::int32_t& y) override { x = y = 0; }
    void SetScrollPosition(std::int32_t /*x*/, std::int32_t /*y*/) override {}
    void SetVScrollPosition(std::int32_t /*y*/) override {}
    void SetHScrollPosition(std::int32_t /*x*/) override {}
    std::int32_t GetHScrollStep() override { return 1; }
    std::int32_t GetVScrollStep() override { return 1; }
    void DrawScene(GR_GraphicOps& context) override {
        ++draws;
        // The canvas has to be noted during the draw, because the context no longer has one once
        // the redraw is over.
        boundCanvas = context.GetCanvas();
    }
    RecordingManager manager;
    int draws = 0;
    VS_Canvas* boundCanvas = nullptr;
};

// Counts notifications only; tests ask whether the view reported a change, not what changed.
class Counter : public CCanvasListener {
public:
    void OnCanvasViewChanged() override { ++count; }
    int count = 0;
};

// Records the size the view gives it.
class SizedCanvas : public RecordingCanvas {
public:
    // Reports success without passing the size to the base class, so the recorded list is the only
    // trace of a resize. The last entry is the size now in force.
    bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override {
        sizes.push_back({width, height, bitsPerPixel});
        return true;
    }
    std::vector<std::vector<std::int32_t>> sizes;
};

// One shown widget with a view attached but not yet activated. Tests that want input delivered
// must call Activate themselves.
struct ViewFixture : ::testing::Test {
    ViewFixture() {
        // Twice as wide as high, which is where the aspect ratio of 2.0 in the tests comes from.
        widget.resize(400, 200);
        widget.show();
        // The projection is set before the canvas is attached, so it is there for whatever the
        // attach does with it.
        view.SetViewProjection(&projection);
        view.SetCanvasWidget(&widget, &canvas, &picking);
        view.AddListener(&listener);
    }
    // Detaches in the destructor body, which runs before any member is destroyed, so the widget
    // and both canvases are still alive when the view lets go of them.
    ~ViewFixture() override { view.SetCanvasWidget(nullptr, nullptr, nullptr); }

    // Sends the event straight to the widget and returns when it has been handled. No mouse event
    // comes with it, so tests send the accompanying mouse press, move or release themselves and
    // control the order of the two.
    void SendTablet(QEvent::Type type, QPointF local, double pressure,
                    QPointingDevice::PointerType pointer = QPointingDevice::PointerType::Pen,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Static because an event refers to its device by pointer: the device must outlive each
        // event, and one pair serves the whole run. The two ids differ so that pen and eraser
        // count as separate devices.
        static const QPointingDevice device(QStringLiteral("stylus"), 77, QInputDevice::DeviceType::Stylus,
                                            QPointingDevice::PointerType::Pen, QInputDevice::Capability::Pressure, 1,
                                            3);
        static const QPointingDevice eraser(QStringLiteral("eraser"), 78, QInputDevice::DeviceType::Stylus,
                                            QPointingDevice::PointerType::Eraser, QInputDevice::Capability::Pressure,
                                            1, 3);
        const QPointingDevice* dev = pointer == QPointingDevice::PointerType::Eraser ? &eraser : &device;
        QTabletEvent event(type, dev, local, widget.mapToGlobal(local), pressure, 0, 0, 0, 0, 0, modifiers,
                           type == QEvent::TabletRelease ? Qt::LeftButton : Qt::LeftButton, Qt::LeftButton);
        QApplication::sendEvent(&widget, &event);
    }

    // The widget, canvases and projection are declared ahead of the view that points to them, so
    // they are destroyed after it.
    QWidget widget;
    RecordingCanvas canvas;
    SizedCanvas picking;
    VL_DrawingView projection;
    TestView view;
    Counter listener;
};

// Sends a click and a key before activation and expects neither to leave a trace, then checks what
// the first activation sets up.
TEST_F(ViewFixture, InputIsIgnoredUntilTheFirstActivation) {
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::keyClick(&widget, Qt::Key_A);
    EXPECT_TRUE(view.manager.log.empty());
    EXPECT_TRUE(view.manager.pointers.empty());
    EXPECT_FALSE(view.IsInputEnabled());
    view.Activate();
    EXPECT_TRUE(view.IsInputEnabled());
    // Activation draws at once and exactly once; showing the widget and sending it input caused no
    // drawing before.
    EXPECT_EQ(view.draws, 1);
    EXPECT_EQ(view.boundCanvas, &canvas);
    EXPECT_EQ(view.GetGraphicOps()->GetCanvas(), nullptr);  // bound only while drawing
    // 400 / 200 gives 2.0; the viewport below must match the same widget size.
    EXPECT_DOUBLE_EQ(projection.GetAspectRatio(), 2.0);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    canvas.GetViewport(x, y, w, h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 200);
}

// Follows a full press, drag and release. A mouse has no pressure of its own, so the view supplies
// 1.0 while the button is down and 0.0 for the release.
TEST_F(ViewFixture, MouseButtonsModifiersAndPressures) {
    view.Activate();
    QTest::mousePress(&widget, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(10, 20));
    QTest::mouseMove(&widget, QPoint(15, 25));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::AltModifier, QPoint(15, 25));
    const auto& p = view.manager.pointers;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].kind, 0);
    // 0x40 marks the left button; Shift and Control together add 1 and 2, giving 0x43.
    EXPECT_EQ(p[0].bits, 0x40u | 1u | 2u);
    EXPECT_EQ(p[0].points, (std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 20}}));
    EXPECT_EQ(p[0].pressures, std::vector<float>{1.0f});
    EXPECT_EQ(p[1].kind, 2);
    EXPECT_EQ(p[1].pressures, std::vector<float>{1.0f});
    EXPECT_EQ(p[2].kind, 1);
    // The release still carries the bit of the button that went up, so a tool can tell which
    // gesture ended: 0x40 with 4 for Alt gives 0x44.
    EXPECT_EQ(p[2].bits, 0x40u | 4u);
    EXPECT_EQ(p[2].pressures, std::vector<float>{0.0f});
    EXPECT_EQ(view.manager.focused, static_cast<CCanvasViewInterface*>(&view));

    // the middle button's bit; a right-button press and its release send nothing
    view.manager.pointers.clear();
    QTest::mousePress(&widget, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&widget, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(view.manager.pointers.size(), 2u);
    // 0x20 stands alone here, as no modifier is held.
    EXPECT_EQ(view.manager.pointers[0].bits, 0x20u);
    view.manager.pointers.clear();
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&widget, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(view.manager.pointers.empty());
}

// A release the canvas never saw (it went to a menu or a message box) leaves the next press
// its own: the tool first gets the lost release, then the press.
TEST_F(ViewFixture, APressAfterAReleaseThatWentElsewhereStartsAGesture) {
    view.Activate();
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QTest::mouseMove(&widget, QPoint(12, 22));
    view.manager.pointers.clear();
    // Built by hand so that the held buttons are exact: only the left one, the button being
    // pressed. That tells the view its earlier drag cannot still be running.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 40), widget.mapToGlobal(QPointF(30, 40)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    const auto& p = view.manager.pointers;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, 1);
    // The made-up release uses the last position of the old drag, 12,22, and not the new press at
    // 30,40. Otherwise the old stroke would gain a segment towards the new one.
    EXPECT_EQ(p[0].points, (std::vector<std::pair<std::int32_t, std::int32_t>>{{12, 22}}));
    EXPECT_EQ(p[1].kind, 0);
    EXPECT_EQ(p[1].points, (std::vector<std::pair<std::int32_t, std::int32_t>>{{30, 40}}));

    // with another button held the press is no gesture of its own
    view.manager.pointers.clear();
    // The held buttons now include the left one, so the gesture begun at 30,40 is still running
    // and the middle press must not cut into it.
    QMouseEvent second(QEvent::MouseButtonPress, QPointF(50, 60), widget.mapToGlobal(QPointF(50, 60)),
                       Qt::MiddleButton, Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &second);
    EXPECT_TRUE(view.manager.pointers.empty());
    // Ends the gesture that the press at 30,40 began, so the test does not finish in the middle of
    // a drag.
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
}

// One Qt double click reaches the manager twice: as a pointer call of kind 3, and again as a move.
TEST_F(ViewFixture, DoubleClickThenDragOrHover) {
    view.Activate();
    QTest::mouseMove(&widget, QPoint(30, 40));
    view.manager.log.clear();
    QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    // the double click, then the same event as a move: no button is down, so a hover
    ASSERT_GE(view.manager.log.size(), 2u);
    const auto dclick = std::find(view.manager.log.begin(), view.manager.log.end(), "pointer 3");
    ASSERT_NE(dclick, view.manager.log.end());
    // The search starts at the double click, so a hover logged before it cannot satisfy the check.
    EXPECT_NE(std::find(dclick, view.manager.log.end(), "hover 30,40"), view.manager.log.end());
    // The last pointer call is the double click itself, which shows that the move that followed
    // was not sent as a drag.
    const PointerCall& call = view.manager.pointers.back();
    EXPECT_EQ(call.kind, 3);
    EXPECT_EQ(call.pressures, std::vector<float>{1.0f});
    EXPECT_GT(listener.count, 0);
}

// Tablet samples collect in the view until a mouse event delivers them. Of the six sent before the
// press four survive: the first becomes the press and the other three arrive together as one drag.
TEST_F(ViewFixture, TabletSamplesAreBatchedUntilTheMousePress) {
    view.Activate();
    SendTablet(QEvent::TabletPress, QPointF(10, 10), 0.5);
    SendTablet(QEvent::TabletMove, QPointF(11, 10), 0.6);
    SendTablet(QEvent::TabletMove, QPointF(11, 10), 0.6);  // duplicate: dropped
    SendTablet(QEvent::TabletMove, QPointF(11, 10), 0.7);  // another pressure: kept
    SendTablet(QEvent::TabletMove, QPointF(13, 10), 0.0);  // no pressure: dropped
    SendTablet(QEvent::TabletMove, QPointF(12, 11), 0.8);
    EXPECT_TRUE(view.manager.pointers.empty());
    // The kind of pointing device is reported at once, ahead of the samples, so a tool can switch
    // to pen or eraser before the stroke begins.
    EXPECT_EQ(view.manager.log.front(), "tablet pen");
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // A reference to the live list, so the size checks further down also count the calls made
    // later.
    const auto& p = view.manager.pointers;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, 0);
    EXPECT_EQ(p[0].points, (std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 10}}));
    // The pressure is the tablet's 0.5, not the 1.0 of a plain mouse press: the stored sample
    // replaces the mouse data.
    EXPECT_EQ(p[0].pressures, std::vector<float>{0.5f});
    EXPECT_EQ(p[1].kind, 2);
    // 11,10 appears twice because its pressure changed from 0.6 to 0.7; a sample is dropped as a
    // duplicate only if position and pressure both match.
    EXPECT_EQ(p[1].points, (std::vector<std::pair<std::int32_t, std::int32_t>>{{11, 10}, {11, 10}, {12, 11}}));
    EXPECT_EQ(p[1].pressures, (std::vector<float>{0.6f, 0.7f, 0.8f}));

    // more samples, delivered by the next move as one drag
    SendTablet(QEvent::TabletMove, QPointF(20, 20), 0.9);
    SendTablet(QEvent::TabletMove, QPointF(21, 20), 0.9);
    QTest::mouseMove(&widget, QPoint(21, 20));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[2].kind, 2);
    // Two samples went in and two come out; the mouse move triggers delivery but adds no point of
    // its own.
    EXPECT_EQ(p[2].points.size(), 2u);

    // the release: kind 1, pressure 0 and no bits even with Shift held
    SendTablet(QEvent::TabletRelease, QPointF(21, 20), 0.0, QPointingDevice::PointerType::Pen, Qt::ShiftModifier);
    // Unlike the moves, the tablet release goes through without waiting for a mouse event.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[3].kind, 1);
    EXPECT_EQ(p[3].bits, 0u);
    EXPECT_EQ(p[3].pressures, std::vector<float>{0.0f});
    // the synthesised mouse release finds nothing in progress
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(21, 20));
    EXPECT_EQ(p.size(), 4u);

    // Clearing the log lets the front entry show what the new press reports first.
    view.manager.log.clear();
    SendTablet(QEvent::TabletPress, QPointF(10, 10), 0.5, QPointingDevice::PointerType::Eraser);
    EXPECT_EQ(view.manager.log.front(), "tablet eraser");
}

TEST_F(ViewFixture, KeysAndAutoRepeat) {
    view.Activate();
    QTest::keyPress(&widget, Qt::Key_B);
    // Made by hand to set the auto-repeat flag, the last argument. Systems that repeat a held key
    // send such releases between the presses, and the tool must not take them for the key going
    // up.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&widget, &repeated);
    QTest::keyRelease(&widget, Qt::Key_B);
    // Four entries for three events: each key change is followed by a cursor update, since a key
    // may alter the tool's cursor, and the repeated release adds neither.
    const std::vector<std::string> expected{"down " + std::to_string(Qt::Key_B), "cursor",
                                            "up " + std::to_string(Qt::Key_B), "cursor"};
    EXPECT_EQ(view.manager.log, expected);
}

// A resize must reach the main canvas, the picking canvas and the projection alike, or picking
// would no longer match what is drawn.
TEST_F(ViewFixture, ResizeFollowsThePickingCanvasAndKeepsTheViewportAtZeroHeight) {
    view.Activate();
    widget.resize(300, 150);
    QApplication::processEvents();
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    canvas.GetViewport(x, y, w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 150);
    EXPECT_DOUBLE_EQ(projection.GetAspectRatio(), 2.0);
    ASSERT_FALSE(picking.sizes.empty());
    // Width, height and bits per pixel, in the order the recording canvas stores them.
    EXPECT_EQ(picking.sizes.back(), (std::vector<std::int32_t>{300, 150, 32}));
    // With no height the aspect ratio would be a division by zero, so the view keeps the last good
    // values: height 150 and ratio 2.0.
    widget.resize(300, 0);
    QApplication::processEvents();
    canvas.GetViewport(x, y, w, h);
    EXPECT_EQ(h, 150);
    EXPECT_DOUBLE_EQ(projection.GetAspectRatio(), 2.0);
}

// The overlay window can be held for two reasons, a lasting request and a running drag, and is
// destroyed only when neither is left. The live count goes 0, 1 on the kept request, still 1 after
// the close, and 0 after the release.
TEST(CCanvasView, OverlayWindowIsHeldForTheDragOrUntilClosed) {
    // Counts constructions less destructions through a pointer, so the test can still read the
    // number once the overlay is gone.
    struct Overlay : CCanvasOverlay {
        explicit Overlay(int* alive) : count(alive) { ++*count; }
        ~Overlay() override { --*count; }
        void Hide() override {}
        int* count;
    };
    int alive = 0;
    // The maker is global and captures a local by reference, so it has to be removed before this
    // test returns.
    CCanvasView_SetOverlayMaker([&alive](QWidget*) { return std::make_unique<Overlay>(&alive); });
    QWidget widget;
    RecordingCanvas canvas;
    TestView view;
    view.SetCanvasWidget(&widget, &canvas, nullptr);
    // Asking for the current window creates nothing; asking for the kept one does.
    EXPECT_EQ(view.GetCurrentOverlayWindow(), nullptr);
    EXPECT_NE(view.GetKeptOverlayWindow(), nullptr);
    view.Activate();
    // This release ends no drag hold, so the kept window must survive it.
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(alive, 1);  // kept
    view.GetDragOverlayWindow();
    // Closing gives up the lasting request only; the release below then ends the drag hold, and
    // the window goes with it.
    view.CloseOverlayWindow();
    EXPECT_EQ(alive, 1);  // still held for the drag
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(alive, 0);
    view.SetCanvasWidget(nullptr, nullptr, nullptr);
    CCanvasView_SetOverlayMaker(nullptr);
}

// A tool manager with the edit slots the paste strategy reaches by name.
class PastingManager : public QObject, public RecordingManager {
    Q_OBJECT
public slots:
    // Finding a slot by name needs the meta-object code that Qt's moc generates. As this class
    // lives in a source file, that code comes in through the .moc include at the end.
    void paste() { ++pastes; }
    void updatePaste(GUT_CmdUI* ui) { ui->Enable(canPaste); }

public:
    bool canPaste = true;
    int pastes = 0;
};

// Hands out the pasting manager in place of the inherited recording one, or null once the flag is
// cleared, so one view can show both cases.
class PastingView : public TestView {
public:
    using TestView::TestView;
    CToolManagerInterface* GetToolManager() override { return withManager ? &pasting : nullptr; }
    PastingManager pasting;
    bool withManager = true;
};

// Supplies a project whose current scene has a known background, and leaves the building of views
// to the tests.
struct ProjectFixture : ::testing::Test {
    ProjectFixture() {
        project.CreateDefaultPalette();
        project.CreateBaseScene(u"Scene 1");
        // The lowest byte is red: 0x80402010 reads as red 0x10, green 0x20, blue 0x40 and alpha
        // 0x80.
        project.GetCurrentScene()->SetBackgroundColor(0x80402010u);
        // Saved before a test changes them, and written back in the destructor, because the
        // preferences outlive the fixture and would affect later tests.
        saved = {PR_Preferences::Instance().GetUseSceneBGColor(), PR_Preferences::Instance().GetUseSceneBGColorInSV()};
    }
    ~ProjectFixture() override {
        PR_Preferences::Instance().SetUseSceneBGColor(saved.first);
        PR_Preferences::Instance().SetUseSceneBGColorInSV(saved.second);
    }
    // The view gives the canvas its background when attached, so the colour is read between attach
    // and detach. The projection must be set first, as the choice of colour depends on it.
    CM_ColorRGBA AttachedBackground(TestView& view, VL_View& projection) {
        view.SetViewProjection(&projection);
        view.SetCanvasWidget(&widget, &canvas, nullptr);
        CM_ColorRGBA color;
        canvas.GetBackgroundColor(color);
        view.SetCanvasWidget(nullptr, nullptr, nullptr);
        return color;
    }
    CAnimationSetObj project;
    std::pair<bool, bool> saved;
    QWidget widget;
    RecordingCanvas canvas;
};

TEST_F(ProjectFixture, TheViewListensToSceneChangesAndTheCurrentCellForItsLife) {
    // Counts are compared before and after instead of with fixed numbers, since the project and
    // the global cell may have other observers.
    const std::size_t sceneObservers = project.GetNotifProxy()->GetObserverCount();
    const std::size_t cellObservers = AS_CellIteratorObservable::GetGlobal().GetObserverCount();
    {
        TestView view(&project);
        EXPECT_TRUE(project.GetNotifProxy()->HasObserver(&view));
        EXPECT_TRUE(AS_CellIteratorObservable::GetGlobal().HasObserver(&view));
    }
    EXPECT_EQ(project.GetNotifProxy()->GetObserverCount(), sceneObservers);
    EXPECT_EQ(AS_CellIteratorObservable::GetGlobal().GetObserverCount(), cellObservers);
    TestView alone;  // no project: nothing to observe but the current cell
    EXPECT_EQ(alone.GetProject(), nullptr);
}

// Neither a canvas nor an activation is needed: asking for the context is enough to give it the
// palette list. Without a project the list stays null.
TEST_F(ProjectFixture, TheContextGetsTheScenePaletteListOnFirstUse) {
    TestView view(&project);
    EXPECT_EQ(view.GetGraphicOps()->GetPaletteList(), project.GetCurrentScene()->GetPaletteList());
    TestView alone;
    EXPECT_EQ(alone.GetGraphicOps()->GetPaletteList(), nullptr);
}

TEST_F(ProjectFixture, ColourEditsRedrawOnlyWhileAttached) {
    // Counts Qt's update requests, the events that a call to update() leads to, and then lets the
    // widget handle them as usual.
    struct Repaints : QWidget {
        using QWidget::QWidget;
        bool event(QEvent* e) override {
            if (e->type() == QEvent::UpdateRequest) ++updates;
            return QWidget::event(e);
        }
        int updates = 0;
    } target;
    target.resize(20, 20);
    target.show();
    TestView view(&project);
    CM_ColorEditorObservable& colors = CM_ColorEditorObservable::Instance();
    EXPECT_FALSE(colors.HasObserver(&view));
    view.SetCanvasWidget(&target, &canvas, nullptr);
    EXPECT_TRUE(colors.HasObserver(&view));
    view.SetCanvasWidget(&target, &canvas, nullptr);  // attached again: still one registration
    colors.NotifyObservers(nullptr, CM_ColorUpdateData{});
    EXPECT_EQ(std::count(colors.GetObservers().begin(), colors.GetObservers().end(), &view), 1);
    // Repaints are posted, not carried out on the spot, so the event loop has to run before the
    // counter can move.
    QApplication::processEvents();
    EXPECT_GE(target.updates, 1);
    view.SetCanvasWidget(nullptr, nullptr, nullptr);
    EXPECT_FALSE(colors.HasObserver(&view));
}

// Runs the same project through several view kinds and preference settings. The scene's colour
// keeps its own alpha, while a projection's own colour is made opaque.
TEST_F(ProjectFixture, BackgroundColourFollowsTheViewKindAndPreferences) {
    VL_DrawingView drawing;
    VL_CameraView camera;
    VL_TopView top;
    const CM_ColorRGBA sceneColor(0x10, 0x20, 0x40, 0x80);
    const std::uint32_t own = drawing.GetBackgroundColor();
    // Unpacks the projection's colour by the same byte order as the scene's, red lowest, and sets
    // alpha to 255 whatever the top byte holds.
    const CM_ColorRGBA drawingColor(static_cast<std::uint8_t>(own), static_cast<std::uint8_t>(own >> 8),
                                    static_cast<std::uint8_t>(own >> 16), 255);
    const std::uint32_t topOwn = top.GetBackgroundColor();
    const CM_ColorRGBA topColor(static_cast<std::uint8_t>(topOwn), static_cast<std::uint8_t>(topOwn >> 8),
                                static_cast<std::uint8_t>(topOwn >> 16), 255);
    PR_Preferences& preferences = PR_Preferences::Instance();
    // One row of the table: how the view is built, the two preferences, and the colour the canvas
    // should end up with.
    struct Case {
        bool usesScene;
        VL_View* projection;
        bool useSceneBG;
        bool useSceneBGInSV;
        CM_ColorRGBA expected;
    };
    const Case cases[] = {
        {true, &drawing, false, true, sceneColor},   // drawing view, "useSceneBGColor" off
        {true, &drawing, true, false, drawingColor}, // drawing view, "useSceneBGColor" on
        {false, &drawing, false, false, drawingColor},
        {true, &top, false, false, topColor},        // the top view keeps its own colour
    };
    // Each row sets the preferences before its view is built and attached, because the colour is
    // taken at the attach. The first two rows set the two preferences to opposite values, which
    // shows that the drawing view follows the first of them.
    for (const Case& c : cases) {
        preferences.SetUseSceneBGColor(c.useSceneBG);
        preferences.SetUseSceneBGColorInSV(c.useSceneBGInSV);
        TestView view(&project, c.usesScene);
        EXPECT_EQ(AttachedBackground(view, *c.projection), c.expected);
    }
    // The camera view follows the other preference, in the same inverted sense: off gives the
    // scene's colour, on gives the projection's own.
    preferences.SetUseSceneBGColorInSV(false);
    TestView cameraView(&project, true);
    EXPECT_EQ(AttachedBackground(cameraView, camera), sceneColor);
    preferences.SetUseSceneBGColorInSV(true);
    TestView cameraOwn(&project, true);
    const std::uint32_t camOwn = camera.GetBackgroundColor();
    EXPECT_EQ(AttachedBackground(cameraOwn, camera),
              CM_ColorRGBA(static_cast<std::uint8_t>(camOwn), static_cast<std::uint8_t>(camOwn >> 8),
                           static_cast<std::uint8_t>(camOwn >> 16), 255));
}

TEST(CCanvasView, PastesThroughTheRegistryWithItsToolManager) {
    GUT_PasteStrategyManager& registry = *GUT_PasteStrategyManager::Instance();
    {
        PastingView view;
        GUT_CmdUI ui;
        // The registry finds the view without being told of it here, since the view registers
        // itself for as long as it lives.
        registry.SelectForPaste(&ui);
        EXPECT_TRUE(ui.enabled);
        EXPECT_EQ(registry.GetCurrent(), static_cast<GUT_PasteStrategyInterface*>(&view));
        registry.PasteCurrent();
        EXPECT_EQ(view.pasting.pastes, 1);

        view.pasting.canPaste = false;
        GUT_CmdUI refused;
        // Preset to true, so that false afterwards proves the view wrote the refusal and did not
        // just leave the field alone.
        refused.enabled = true;
        EXPECT_FALSE(view.UpdatePaste(&refused));
        EXPECT_FALSE(refused.enabled);
        // With no manager to ask, the answer must be a refusal and not a leftover state; pasting
        // then has to do nothing.
        view.withManager = false;
        GUT_CmdUI none;
        none.enabled = true;
        EXPECT_FALSE(view.UpdatePaste(&none));
        EXPECT_FALSE(none.enabled);
        view.Paste();  // nothing without a manager
        EXPECT_EQ(view.pasting.pastes, 1);
    }
    EXPECT_EQ(registry.GetCurrent(), nullptr);  // unregistered with the view
}

}  // namespace

#include "CCanvasView_guitest.moc"
