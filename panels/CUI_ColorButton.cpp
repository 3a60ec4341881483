/*
 * Paints its whole area in m_color, which SetColor replaces before scheduling a repaint.
 */
#include "panels/CUI_ColorButton.h"

#include <QtGui/QPainter>

CUI_ColorButton::CUI_ColorButton(QWidget* parent) : QAbstractButton(parent) {
    // Qt skips erasing the background, so paintEvent must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CUI_ColorButton::SetColor(const QColor& color) {
    m_color = color;
    update();
}

void CUI_ColorButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    if (isDown()) painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
