// The polyline tool in the hosted drawing view: chosen through its action, four clicks with
// one dragged handle draw a chain of three strokes that the view shows.
#include "tests/tools/drawing/ShapeToolTestSupport.h"
#include "tests/tools/drawing/HostedToolSupport.h"

#include "tools/drawing/DT_PolylineTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"

#include "render/views/CDrawingView.h"
#include "render/views/CViewRecord.h"
#include "render/views/VL_Views.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTarget.h"
#include "tests/support/TestFolder.h"

#include "platform/UT_Registry.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Drives the polyline tool through a live canvas widget. The fixture points the user's settings at
// a folder of its own, the test picks the tool by triggering an action, and simulated mouse events
// then reach the tool by way of the widget. The outcome is read back from the tool's paths, the
// undo history, the drawing's top layer and a grabbed picture.
class PolylineHostedTest : public HostedToolTest<ShapeToolTest> {
protected:
    PolylineHostedTest() { UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "settings"); }
    ~PolylineHostedTest() override {
        // The manager goes while the settings still point at the test folder, so whatever it reads
        // or writes on its way out stays there. m_folder is a member and outlives this body.
        manager.reset();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    TestFolder m_folder;
};

TEST_F(PolylineHostedTest, FourClicksWithOneDraggedHandleDrawTheChainInTheView) {
    if (!HostDrawingView({320, 240}, 5000)) GTEST_SKIP() << "no canvas on this display";
    KeyboardManager& m = *manager;
    // With snapping off, the strokes end where the clicks fall.
    m.GetOptions()->SetSnapToContour(false);
    // About four pixels wide on screen, so that the strokes show beside the tool's thin feedback.
    const auto width = static_cast<std::int32_t>(View().GetGraphicOps()->ScreenLengthToModel(4.0) + 1.0);
    (void)UseDarkPen(width, width);
    QWidget* canvas = Canvas();

    GUT_Action action(QStringLiteral("Tool"), {}, nullptr, QStringLiteral("ID_TOOL"));
    // The leading 1 is the mark that Qt's SLOT macro puts before a slot signature.
    action.SetCommand(GUT_ActionTarget(QByteArrayLiteral("DrawingToolManager")), "1OnPolylineTool()");
    action.GetAction()->trigger();
    ASSERT_EQ(m.GetCurrentToolId(), ToInt(DT_ToolId::kPolyline));
    m.GetCurrentTool()->ReloadPenStyle();
    // Clearing here makes the undo count below cover the clicks alone.
    History().Clear();
    const QImage before = canvas->grab().toImage();

    const QPoint centre = canvas->rect().center();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(-90, 40));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(-40, -50));
    // The third anchor is smooth: its handles follow a drag.
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(20, 30));
    // Six moves of (+6, -3) run from (26, 27) to (56, 12), the very point of the release, which
    // therefore adds no further movement.
    for (int step = 1; step <= 6; ++step) QTest::mouseMove(canvas, centre + QPoint(20 + 6 * step, 30 - 3 * step));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(56, 12));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(90, -40));
    QApplication::processEvents();

    auto& tool = dynamic_cast<DT_PolylineTool&>(*m.GetCurrentTool());
    ASSERT_EQ(tool.GetPaths().size(), 3U);
    // Path 1 ends at the dragged third anchor; the handle entering there makes it a cubic.
    EXPECT_EQ(tool.GetPaths()[1].path.GetSegmentDegree(0), 3U);
    EXPECT_EQ(History().GetUndoCount(), 3U);
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    ASSERT_GE(drawing.GetLayerCount(), 1);
    EXPECT_EQ(drawing.GetLayerAt(drawing.GetLayerCount() - 1)->GetStrokeCount(), 3);
    EXPECT_NE(Shot("polyline-tool.png"), before);
    EndHosting();
}

}  // namespace
