#include "render/views/CCanvasView.h"

#include "render/views/VL_Views.h"
#include "tests/support/RecordingCanvas.h"

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PointerCall {
    std::int32_t kind;
    std::uint32_t bits;
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    std::vector<float> pressures;
};

class RecordingManager : public CToolManagerInterface {
public:
    void OnKeyUp(PL_KeyCode key) override { log.push_back("up " + std::to_string(key.GetCode())); }
    void OnKeyDown(PL_KeyCode key, bool autoRepeat, const std::u16string& /*text*/) override {
        log.push_back("down " + std::to_string(key.GetCode()) + (autoRepeat ? " repeat" : ""));
    }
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
        log.push_back(std::string("tablet ") + (isPen ? "pen" : "") + (isEraser ? "eraser" : ""));
    }
    void OnHover(UT_Point p, const PL_WindowRef& /*window*/) override {
        log.push_back("hover " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void UpdateCursor(UT_Point /*point*/) override { log.push_back("cursor"); }
    void SetCanvasView(CCanvasViewInterface* view) override { focused = view; }

    bool handles = true;
    std::vector<PointerCall> pointers;
    std::vector<std::string> log;
    CCanvasViewInterface* focused = nullptr;
};

class TestView : public CCanvasView {
public:
    TestView() : CCanvasView(QStringLiteral("DrawingView"), false) {}
    CToolManagerInterface* GetToolManager() override { return &manager; }
    void DrawScene(GR_GraphicOps& context) override {
        ++draws;
        boundCanvas = context.GetCanvas();
    }
    RecordingManager manager;
    int draws = 0;
    VS_Canvas* boundCanvas = nullptr;
};

class Counter : public CCanvasListener {
public:
    void OnCanvasViewChanged() override { ++count; }
    int count = 0;
};

// Records the size the view gives it.
class SizedCanvas : public RecordingCanvas {
public:
    bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override {
        sizes.push_back({width, height, bitsPerPixel});
        return true;
    }
    std::vector<std::vector<std::int32_t>> sizes;
};

struct ViewFixture : ::testing::Test {
    ViewFixture() {
        widget.resize(400, 200);
        widget.show();
        view.SetViewProjection(&projection);
        view.SetCanvasWidget(&widget, &canvas, &picking);
        view.AddListener(&listener);
    }
    ~ViewFixture() override { view.SetCanvasWidget(nullptr, nullptr, nullptr); }

    void SendTablet(QEvent::Type type, QPointF local, double pressure,
                    QPointingDevice::PointerType pointer = QPointingDevice::PointerType::Pen,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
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

    QWidget widget;
    RecordingCanvas canvas;
    SizedCanvas picking;
    VL_DrawingView projection;
    TestView view;
    Counter listener;
};

}  // namespace

TEST_F(ViewFixture, InputIsIgnoredUntilTheFirstActivation) {
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::keyClick(&widget, Qt::Key_A);
    EXPECT_TRUE(view.manager.log.empty());
    EXPECT_TRUE(view.manager.pointers.empty());
    EXPECT_FALSE(view.IsInputEnabled());
    view.Activate();
    EXPECT_TRUE(view.IsInputEnabled());
    EXPECT_EQ(view.draws, 1);
    EXPECT_EQ(view.boundCanvas, &canvas);
    EXPECT_EQ(view.GetGraphicOps()->GetCanvas(), nullptr);  // bound only while drawing
    EXPECT_DOUBLE_EQ(projection.GetAspectRatio(), 2.0);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    canvas.GetViewport(x, y, w, h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 200);
}

TEST_F(ViewFixture, MouseButtonsModifiersAndPressures) {
    view.Activate();
    QTest::mousePress(&widget, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(10, 20));
    QTest::mouseMove(&widget, QPoint(15, 25));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::AltModifier, QPoint(15, 25));
    const auto& p = view.manager.pointers;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].kind, 0);
    EXPECT_EQ(p[0].bits, 0x40u | 1u | 2u);
    EXPECT_EQ(p[0].points, (std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 20}}));
    EXPECT_EQ(p[0].pressures, std::vector<float>{1.0f});
    EXPECT_EQ(p[1].kind, 2);
    EXPECT_EQ(p[1].pressures, std::vector<float>{1.0f});
    EXPECT_EQ(p[2].kind, 1);
    EXPECT_EQ(p[2].bits, 0x40u | 4u);
    EXPECT_EQ(p[2].pressures, std::vector<float>{0.0f});
    EXPECT_EQ(view.manager.focused, static_cast<CCanvasViewInterface*>(&view));

    // the middle button's bit; a right-button press and its release send nothing
    view.manager.pointers.clear();
    QTest::mousePress(&widget, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&widget, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(view.manager.pointers.size(), 2u);
    EXPECT_EQ(view.manager.pointers[0].bits, 0x20u);
    view.manager.pointers.clear();
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&widget, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(view.manager.pointers.empty());
}

TEST_F(ViewFixture, DoubleClickThenDragOrHover) {
    view.Activate();
    QTest::mouseMove(&widget, QPoint(30, 40));
    view.manager.log.clear();
    QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    // the double click, then the same event as a move: no button is down, so a hover
    ASSERT_GE(view.manager.log.size(), 2u);
    const auto dclick = std::find(view.manager.log.begin(), view.manager.log.end(), "pointer 3");
    ASSERT_NE(dclick, view.manager.log.end());
    EXPECT_NE(std::find(dclick, view.manager.log.end(), "hover 30,40"), view.manager.log.end());
    const PointerCall& call = view.manager.pointers.back();
    EXPECT_EQ(call.kind, 3);
    EXPECT_EQ(call.pressures, std::vector<float>{1.0f});
    EXPECT_GT(listener.count, 0);
}

TEST_F(ViewFixture, TabletSamplesAreBatchedUntilTheMousePress) {
    view.Activate();
    SendTablet(QEvent::TabletPress, QPointF(10, 10), 0.5);
    SendTablet(QEvent::TabletMove, QPointF(11, 10), 0.6);
    SendTablet(QEvent::TabletMove, QPointF(11, 10), 0.6);  // duplicate: dropped
    SendTablet(QEvent::TabletMove, QPointF(11, 10), 0.7);  // another pressure: kept
    SendTablet(QEvent::TabletMove, QPointF(13, 10), 0.0);  // no pressure: dropped
    SendTablet(QEvent::TabletMove, QPointF(12, 11), 0.8);
    EXPECT_TRUE(view.manager.pointers.empty());
    EXPECT_EQ(view.manager.log.front(), "tablet pen");
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    const auto& p = view.manager.pointers;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, 0);
    EXPECT_EQ(p[0].points, (std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 10}}));
    EXPECT_EQ(p[0].pressures, std::vector<float>{0.5f});
    EXPECT_EQ(p[1].kind, 2);
    EXPECT_EQ(p[1].points, (std::vector<std::pair<std::int32_t, std::int32_t>>{{11, 10}, {11, 10}, {12, 11}}));
    EXPECT_EQ(p[1].pressures, (std::vector<float>{0.6f, 0.7f, 0.8f}));

    // more samples, delivered by the next move as one drag
    SendTablet(QEvent::TabletMove, QPointF(20, 20), 0.9);
    SendTablet(QEvent::TabletMove, QPointF(21, 20), 0.9);
    QTest::mouseMove(&widget, QPoint(21, 20));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[2].kind, 2);
    EXPECT_EQ(p[2].points.size(), 2u);

    // the release: kind 1, pressure 0 and no bits even with Shift held
    SendTablet(QEvent::TabletRelease, QPointF(21, 20), 0.0, QPointingDevice::PointerType::Pen, Qt::ShiftModifier);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[3].kind, 1);
    EXPECT_EQ(p[3].bits, 0u);
    EXPECT_EQ(p[3].pressures, std::vector<float>{0.0f});
    // the synthesised mouse release finds nothing in progress
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(21, 20));
    EXPECT_EQ(p.size(), 4u);

    view.manager.log.clear();
    SendTablet(QEvent::TabletPress, QPointF(10, 10), 0.5, QPointingDevice::PointerType::Eraser);
    EXPECT_EQ(view.manager.log.front(), "tablet eraser");
}

TEST_F(ViewFixture, KeysAndAutoRepeat) {
    view.Activate();
    QTest::keyPress(&widget, Qt::Key_B);
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&widget, &repeated);
    QTest::keyRelease(&widget, Qt::Key_B);
    const std::vector<std::string> expected{"down " + std::to_string(Qt::Key_B), "cursor",
                                            "up " + std::to_string(Qt::Key_B), "cursor"};
    EXPECT_EQ(view.manager.log, expected);
}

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
    EXPECT_EQ(picking.sizes.back(), (std::vector<std::int32_t>{300, 150, 32}));
    widget.resize(300, 0);
    QApplication::processEvents();
    canvas.GetViewport(x, y, w, h);
    EXPECT_EQ(h, 150);
    EXPECT_DOUBLE_EQ(projection.GetAspectRatio(), 2.0);
}

TEST(CCanvasView, OverlayWindowIsHeldForTheDragOrUntilClosed) {
    struct Overlay : CCanvasOverlay {
        explicit Overlay(int* alive) : count(alive) { ++*count; }
        ~Overlay() override { --*count; }
        void Hide() override {}
        int* count;
    };
    int alive = 0;
    CCanvasView_SetOverlayMaker([&alive](QWidget*) { return std::make_unique<Overlay>(&alive); });
    QWidget widget;
    RecordingCanvas canvas;
    TestView view;
    view.SetCanvasWidget(&widget, &canvas, nullptr);
    EXPECT_EQ(view.GetCurrentOverlayWindow(), nullptr);
    EXPECT_NE(view.GetKeptOverlayWindow(), nullptr);
    view.Activate();
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(alive, 1);  // kept
    view.GetDragOverlayWindow();
    view.CloseOverlayWindow();
    EXPECT_EQ(alive, 1);  // still held for the drag
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(alive, 0);
    view.SetCanvasWidget(nullptr, nullptr, nullptr);
    CCanvasView_SetOverlayMaker(nullptr);
}
