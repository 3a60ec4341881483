/*
 * Drives a hosted drawing view with real mouse events and checks the pixels it shows, once with
 * the OpenGL framework and once with the plain one. Pointer events reach a small tool manager that
 * stores the points. The next repaint calls the manager's feedback method, which turns them into
 * drawing coordinates and paints them, and the grabbed image is then searched for dark pixels. The
 * framework must be chosen before the view is hosted, so the choice is reset at the start of each
 * pass and again at the end.
 */
#include "render/views/CDrawingView.h"

#include "render/views/CScrollDrawView.h"
#include "render/views/CViewRecord.h"
#include "render/views/JyxAppServices.h"
#include "render/views/JyxCanvasBackEnds.h"
#include "render/views/VL_Views.h"
#include "tests/render/views/HostedCanvasGrab.h"
#include "tests/support/HostedDrawingView.h"
#include "render/views/VS_OverlayShapes.h"

#include "drawing/render/GR_GraphicOps.h"
#include "platform/UT_DoubleRect.h"
#include "canvas/VS_Canvas.h"
#include "canvas/VS_Framework.h"
#include "canvas/opengl/VS_FrameworkGL.h"
#include "tests/render/views/ViewTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the pixels a drag passed over and shows them, as the current tool's feedback, as
// small black squares in drawing coordinates.
class SquaresManager : public CToolManagerInterface {
public:
    void OnKeyUp(PL_KeyCode /*key*/) override {}
    void OnKeyDown(PL_KeyCode /*key*/, bool /*autoRepeat*/, const std::u16string& /*text*/) override {}
    // Points are only stored here, in the coordinates they arrive in. Converting them needs a
    // graphics context, which is first at hand when the feedback is drawn.
    bool OnPointerEvent(std::int32_t kind, PL_KeyModifiers /*modifiers*/, const UT_Point* points,
                        const float* /*pressures*/, std::int32_t count, const PL_WindowRef& /*window*/) override {
        if (kind == kPress || kind == kDrag)
            for (std::int32_t i = 0; i < count; ++i) pending.push_back(points[i]);
        buttonDown = kind != kRelease;
        return true;
    }
    void UpdateCursor(UT_Point /*point*/) override {}
    void DrawToolFeedback(GR_GraphicOps& context) override {
        VS_Canvas* canvas = context.GetCanvas();
        if (canvas == nullptr) return;
        // Each point is converted once, at the first repaint after it arrived, and pending is then
        // emptied. The squares list is kept, so later repaints show the same marks again.
        for (const UT_Point& p : pending) squares.push_back(context.ScreenToWorld(GR_Point2d(p.x, p.y)));
        pending.clear();
        for (const GR_Point2d& c : squares)
            VS_DrawRect(context, *canvas, UT_DoubleRect(c.x - 200, c.y - 200, c.x + 200, c.y + 200), true,
                        CM_ColorRGBA(0, 0, 0, 255), false, CM_ColorRGBA(0, 0, 0, 255), 1);
    }
    bool IsButtonDown() const override { return buttonDown; }

    std::vector<UT_Point> pending;
    std::vector<GR_Point2d> squares;
    bool buttonDown = false;
};

// Counts pixels whose gray value is below 64 of 255, so softened edges of a black square count
// only when they are still mostly dark.
int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            if (qGray(image.pixel(column, row)) < 64) ++dark;
    return dark;
}

}  // namespace

TEST(DrawingViewHosted, ADragShowsOnBothBackEndsAndTheStatusBarFollowsThePointer) {
    VS_FrameworkGL::Register();
    FakeCommandServices services;
    ServicesScope scope(&services);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "OpenGL" : "plain");
        // The choice outlives a pass, so without this the second pass would start from the first
        // one's framework.
        VS_Framework::ResetChoice();
        ASSERT_TRUE(pass == 0 ? VS_Framework::SelectOpenGL() : VS_Framework::SelectDirectDraw(false, false));
        SquaresManager manager;
        CDrawingView view(nullptr);
        HostedDrawingView hosted(&manager, &view, {240, 160}, 5000);
        ASSERT_TRUE(hosted.WaitExposed());
        if (!hosted.HasCanvas()) GTEST_SKIP() << "no canvas on this display";
        CScrollDrawView& host = hosted.Host();
        QWidget* canvas = host.GetCanvasWidget();
        ASSERT_EQ(view.GetCanvasObjList()->GetCount(), CDrawingView::kCanvasObjectCount);

        // The picture before the drag holds no dark pixel, so the dark ones counted later come
        // from the drag.
        const QImage empty = GrabHostedCanvas(host);
        EXPECT_EQ(DarkPixels(empty), 0);
        ASSERT_TRUE(view.IsInputEnabled());

        // The drag runs level through the widget's centre: the view is 240 by 160, so the centre
        // is (120, 80), the middle one of the three positions.
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(60, 80));
        QTest::mouseMove(canvas, QPoint(120, 80));
        QTest::mouseMove(canvas, QPoint(180, 80));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(180, 80));
        const QImage drawn = GrabHostedCanvas(host);
        EXPECT_GT(DarkPixels(drawn), 50);
        EXPECT_LT(qGray(drawn.pixel(120, 80)), 64);  // under the drag
        // This pixel lies 60 pixels above the drag, so a picture that turned dark as a whole would
        // fail here.
        EXPECT_GE(qGray(drawn.pixel(120, 20)), 64);  // away from it

        // the pointer's drawing coordinates: the widget's centre is the drawing's origin
        for (const QPoint at : {QPoint(100, 80), QPoint(120, 40)}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(canvas->mapToGlobal(at)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            // No button is held, so this is a plain move: the manager stores no point for it and
            // the squares stay as they were.
            QApplication::sendEvent(canvas, &move);
        }
        // The last two fields belong to the last move, to (120, 40). Its x is the centre's, which
        // gives X = 0. It lies 40 pixels above the centre and must give a positive Y, as the
        // drawing's y axis points up.
        ASSERT_GE(services.fields.size(), 2);
        EXPECT_EQ(services.fields[services.fields.size() - 2], QStringLiteral("X = 0"));
        ASSERT_TRUE(services.fields.back().startsWith(QStringLiteral("Y = ")));
        // Skips the four characters of "Y = " to read the number alone.
        EXPECT_GT(services.fields.back().mid(4).toInt(), 0);

        // the grid, drawn by the first canvas object, changes the picture too
        view.GetGridControl()->SetNormalGrid();
        view.GetGridControl()->ToggleShown();
        const QImage grid = GrabHostedCanvas(host);
        // The squares are painted in this picture too, so the comparison with the earlier grab
        // leaves the grid as the difference.
        int changed = 0;
        for (int row = 0; row < grid.height(); ++row)
            for (int column = 0; column < grid.width(); ++column)
                if (grid.pixel(column, row) != drawn.pixel(column, row)) ++changed;
        EXPECT_GT(changed, 0);
        // The host lets go of the view while both still exist, before the pass ends and its locals
        // are destroyed.
        host.SetView(nullptr);
    }
    // Leaves no framework chosen for tests that run later in the same process.
    VS_Framework::ResetChoice();
}
