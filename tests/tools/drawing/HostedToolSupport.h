#pragma once
#include "tests/support/HostedDrawingView.h"

#include "render/views/CDrawingView.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasBackEnds.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "platform/CM_ColorRGBA.h"
#include "platform/UT_UniqueId.h"
#include "canvas/VS_Framework.h"
#include "canvas/opengl/VS_FrameworkGL.h"
#include "scene/CAnimationSetObj.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// The darkest opaque colour of the project's first palette as the view draws it, so that
// strokes drawn with it show on the view's background.
inline UT_UniqueId DarkestOpaqueColor(const CAnimationSetObj& project, CDrawingView& view) {
    const CM_Palette* palette = project.GetPaletteList()->GetPalette(0);
    UT_UniqueId dark;
    int darkness = 4 * 255;
    for (std::size_t i = 0; i < palette->GetColorCount(); ++i) {
        const UT_UniqueId id = palette->GetColor(i)->GetId();
        const CM_ColorRGBA rgba = view.GetGraphicOps()->GetDrawColor(id);
        if (rgba.a == 255 && rgba.r + rgba.g + rgba.b < darkness) {
            darkness = rgba.r + rgba.g + rgba.b;
            dark = id;
        }
    }
    return dark;
}

// The pointer hovers over the canvas widget with no button down.
inline void HoverOver(QWidget* canvas, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(canvas->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
}

// The pointer pressed at from, moved to `to` in that many equal steps and released there.
inline void DragMouse(QWidget* canvas, QPoint from, QPoint to, int steps) {
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= steps; ++step) QTest::mouseMove(canvas, from + (to - from) * step / steps);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
}

// The fill of the topmost filled region of the drawing holding the model point; the empty id
// for none.
inline UT_UniqueId TopFillAt(const GR_VectorDrawingObj& drawing, GR_Point2d point) {
    for (int i = drawing.GetLayerCount() - 1; i >= 0; --i)
        if (GR_Contour* contour = drawing.GetLayerAt(i)->FindContourAt(point))
            if (const UT_SharePtr<GR_Color> fill = contour->GetFillColor(); fill != nullptr) return fill->GetColorId();
    return UT_UniqueId(-1);
}

// A fixture of the drawing tools (one whose Make() gives a keyboard-held manager) with the
// project's drawing view hosted in a window under the test display, as the application hosts
// it, on the OpenGL canvas. The view and its window live from HostDrawingView to EndHosting
// (or the end of the test body).
template <class Fixture>
class HostedToolTest : public Fixture {
protected:
    // The view and its window go before the fixture's own parts, as locals of the test would.
    void TearDown() override {
        ReleaseHostedView();
        Fixture::TearDown();
    }

    // Chooses the OpenGL canvas, makes the manager (active when asked), hosts the project's
    // drawing view in a window of the size (with the field size when one is given), paints it
    // once and makes it the manager's canvas view. False when the display gives the window no
    // canvas, which the test skips; a canvas that cannot be chosen or a window that never
    // shows also fails the test.
    [[nodiscard]] bool HostDrawingView(QSize size, std::int32_t fieldSize, bool activate = true) {
        VS_FrameworkGL::Register();
        VS_Framework::ResetChoice();
        if (!VS_Framework::SelectDirectDraw(false, false)) {
            ADD_FAILURE() << "the OpenGL canvas cannot be chosen";
            return false;
        }
        auto& manager = this->Make();
        m_activated = activate;
        if (activate) manager.SetActive(true);
        m_view = std::make_unique<CDrawingView>(this->project.get());
        m_hosted = std::make_unique<HostedDrawingView>(&manager, m_view.get(), size, fieldSize);
        if (!m_hosted->WaitExposed()) {
            ADD_FAILURE() << "the view's window never showed";
            return false;
        }
        if (!m_hosted->HasCanvas()) return false;
        Host().GetBackEnd()->Repaint();
        QApplication::processEvents();
        manager.SetCanvasView(m_view.get());
        return true;
    }

    // The vector context's pen in the darkest opaque colour of the view, with the sizes when
    // they are given; the pen as set.
    CPenStyle UseDarkPen(std::int32_t minimum = -1, std::int32_t maximum = -1) {
        CPenStyle pen = this->VectorContext().GetPenStyle();
        pen.SetLineColorId(DarkestOpaqueColor(*this->project, View()));
        if (minimum >= 0) pen.SetSizes(minimum, maximum);
        this->VectorContext().SetPenStyle(pen);
        return pen;
    }
    // The tool becomes current and takes the vector context's pen.
    void ChooseTool(std::int32_t tool) {
        this->manager->SetCurrentTool(tool);
        this->manager->GetCurrentTool()->ReloadPenStyle();
    }

    [[nodiscard]] CDrawingView& View() const { return *m_view; }
    [[nodiscard]] CScrollDrawView& Host() const { return m_hosted->Host(); }
    [[nodiscard]] QWidget* Canvas() const { return Host().GetCanvasWidget(); }

    // Two repaints, then the view's picture; kept under the name when screenshots are asked for
    // (PV_SCREENSHOT_DIR).
    QImage Shot(const char* name) const {
        for (int paint = 0; paint < 2; ++paint) {
            Host().GetBackEnd()->Repaint();
            QTest::qWait(50);
        }
        const QImage shot = Canvas()->grab().toImage();
        if (const char* folder = std::getenv("PV_SCREENSHOT_DIR"))
            (void)shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
        return shot;
    }
    // The fill of the topmost filled region of the first drawing under the widget point.
    [[nodiscard]] UT_UniqueId FillAt(QPoint at) const {
        return TopFillAt(*this->DrawingAt(0), this->Model({at.x(), at.y()}));
    }

    // The view leaves its window and the manager, which goes inactive when HostDrawingView
    // made it active; then both are gone.
    void EndHosting() {
        if (m_hosted == nullptr) return;
        Host().SetView(nullptr);
        this->manager->SetCanvasView(nullptr);
        if (m_activated) this->manager->SetActive(false);
        ReleaseHostedView();
    }
    // The window and the view are gone, and the canvas choice with them.
    void ReleaseHostedView() {
        m_hosted.reset();
        m_view.reset();
        VS_Framework::ResetChoice();
    }

private:
    std::unique_ptr<CDrawingView> m_view;
    std::unique_ptr<HostedDrawingView> m_hosted;
    bool m_activated = false;
};
