/*
 * Works as a two-state widget on m_capturing, which decides how presses, moves, keys and painting
 * are handled. The first press sets the flag and grabs both input devices, so later events reach
 * this widget wherever the pointer is. Moves then store the pixel in m_captured and repaint it as
 * a swatch. Both ways out go through EndCapture, but only the second press emits ColorChanged.
 */
#include "panels/CUI_CaptureRGBWidget.h"

#include "gui/GUT_IconLoaders.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

namespace capture_rgb {

constexpr int kHotX = 7;
constexpr int kHotY = 23;

QCursor CaptureCursor() { return GUT_LoadCursor(u"pick_col.png", kHotX, kHotY); }

}  // namespace capture_rgb

CUI_CaptureRGBWidget::CUI_CaptureRGBWidget(QWidget* parent) : QLabel(parent) {
    // The first press is released before the pointer travels, and without tracking Qt sends moves
    // only while a button is held.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setPixmap(capture_rgb::CaptureCursor().pixmap());
    setEnabled(CanReadScreen());
}

bool CUI_CaptureRGBWidget::CanReadScreen() {
    const QString platform = QGuiApplication::platformName();
    return !platform.startsWith(QLatin1String("wayland")) && platform != QLatin1String("offscreen") &&
           platform != QLatin1String("minimal");
}

QColor CUI_CaptureRGBWidget::ScreenPixel(QPoint global) {
    QScreen* screen = QGuiApplication::screenAt(global);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    // grabWindow counts from the screen's own corner: on a screen starting at x 1920, global x
    // 2000 becomes 80.
    const QPoint local = global - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (pixel.isNull()) return {};
    QColor color = pixel.pixelColor(0, 0);
    color.setAlpha(255);
    return color;
}

void CUI_CaptureRGBWidget::mousePressEvent(QMouseEvent* event) {
    if (!m_capturing) {
        m_capturing = true;
        grabKeyboard();
        grabMouse(capture_rgb::CaptureCursor());
        repaint();
        return;
    }
    // The pixel under the click itself, so that a click without a move takes what it points at.
    const QColor under = ScreenPixel(event->globalPosition().toPoint());
    // An unreadable pixel keeps the colour from the last move; black is used if that is invalid
    // too.
    if (under.isValid()) m_captured = under;
    // Ends first, so slots of ColorChanged run with the grabs released and IsCapturing() false.
    EndCapture();
    const QColor taken = m_captured.isValid() ? m_captured : QColor(Qt::black);
    emit ColorChanged(CM_ColorRGBA(static_cast<std::uint8_t>(taken.red()), static_cast<std::uint8_t>(taken.green()),
                                   static_cast<std::uint8_t>(taken.blue()), 255));
}

void CUI_CaptureRGBWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!m_capturing) return;
    m_captured = ScreenPixel(event->globalPosition().toPoint());
    repaint();
}

void CUI_CaptureRGBWidget::keyPressEvent(QKeyEvent* /*event*/) {
    if (m_capturing) EndCapture();
}

void CUI_CaptureRGBWidget::EndCapture() {
    m_capturing = false;
    releaseMouse();
    releaseKeyboard();
    update();
}

void CUI_CaptureRGBWidget::paintEvent(QPaintEvent* event) {
    if (!m_capturing) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width() - 1, height() - 1), m_captured.isValid() ? m_captured : QColor(Qt::black));
}
