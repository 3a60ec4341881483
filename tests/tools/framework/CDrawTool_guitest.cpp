#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_ToolManager.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A line tool in miniature: a press draws a stroke on the current drawing's top layer, after
// making sure the canvas is there.
class StrokeOnPressTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    void OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) override {
        (void)GetCanvas();
        auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(GetToolContext()->GetCurrentDrawing());
        GR_ColoredBezierPath2d path;
        path.AppendLine({0, 0}, {static_cast<double>(point.x), static_cast<double>(point.y)});
        (void)drawing->GetTopLayer()->CreateStroke(path);
    }
};

// Hands presses to its one tool, as the drawing tool manager hands them to the current tool.
class OneToolManager : public DT_ToolManager {
public:
    explicit OneToolManager(CDrawTool* tool) : DT_ToolManager(QStringLiteral("DrawingToolManager")), m_tool(tool) {}
    void OnKeyUp(PL_KeyCode /*key*/) override {}
    void OnKeyDown(PL_KeyCode /*key*/, bool /*autoRepeat*/, const std::u16string& /*text*/) override {}
    bool OnPointerEvent(std::int32_t kind, PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                        std::int32_t /*count*/, const PL_WindowRef& /*window*/) override {
        ++events;
        if (kind != kPress) return false;
        return CallTool([&] { m_tool->OnPointerPress(modifiers, points[0], pressures[0]); });
    }
    void UpdateCursor(UT_Point /*point*/) override {}
    void Reset() override {}
    void Suspend() override {}
    void Resume() override {}

    int events = 0;

private:
    CDrawTool* m_tool = nullptr;
};

// A canvas widget in miniature: its presses go to the manager.
class PressWidget : public QWidget {
public:
    explicit PressWidget(OneToolManager* manager) : m_manager(manager) {}
    bool handled = true;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const UT_Point point{event->position().toPoint().x(), event->position().toPoint().y()};
        const float pressure = 1.0F;
        handled = m_manager->OnPointerEvent(CToolManagerInterface::kPress, PL_KeyModifiers(event->modifiers(), event->buttons()),
                                            &point, &pressure, 1, PL_WindowRef());
    }

private:
    OneToolManager* m_manager = nullptr;
};

TEST(DrawToolEventLoop, APressWithoutACanvasIsAbandonedAndTheProgramGoesOn) {
    GR_VectorDrawingObj drawing;
    auto layer = std::make_unique<GR_Layer>(&drawing);
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    ASSERT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, 0}, node));

    DT_VectorToolContext context(nullptr, nullptr, nullptr);
    context.SetCurrentDrawing(&drawing, {0, 1, 2});
    StrokeOnPressTool tool(&context);
    OneToolManager manager(&tool);
    PressWidget widget(&manager);
    widget.resize(100, 100);

    const QPointF at(20, 30);
    QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonPress, at, widget.mapToGlobal(at),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(manager.events, 1);
    EXPECT_FALSE(widget.handled);
    EXPECT_EQ(drawing.GetTopLayer()->GetStrokeCount(), 0);

    // the program goes on: the next event is delivered as usual
    QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at),
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(manager.events, 1);  // a release reaches the widget, not mousePressEvent
    QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonPress, at, widget.mapToGlobal(at),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(manager.events, 2);
}

}  // namespace
