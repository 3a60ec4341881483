#pragma once
#include "platform/CM_ColorRGBA.h"

#include <QtGui/QColor>
#include <QtWidgets/QLabel>

// Takes a colour from anywhere on the screen: a click starts a capture that holds the mouse and
// the keyboard and shows the pixel under the pointer; a second click takes the pixel under the
// pointer with alpha 255, a key press cancels. Disabled where the platform refuses screen reads.
class CUI_CaptureRGBWidget : public QLabel {
    Q_OBJECT

public:
    explicit CUI_CaptureRGBWidget(QWidget* parent = nullptr);

    // The screen pixel at the global position; an invalid colour when it cannot be read.
    [[nodiscard]] static QColor ScreenPixel(QPoint global);
    // False on platforms without screen reads (Wayland, offscreen).
    [[nodiscard]] static bool CanReadScreen();

    [[nodiscard]] bool IsCapturing() const noexcept { return m_capturing; }
    [[nodiscard]] const QColor& GetCapturedColor() const noexcept { return m_captured; }

signals:
    void ColorChanged(CM_ColorRGBA rgba);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void EndCapture();

    bool m_capturing = false;
    QColor m_captured;
};
