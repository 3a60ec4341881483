/*
 * Paints the ordinary header and then, on top, a 2-pixel line or a crossed red box at the marked
 * section; MarkLine stores the mark and requests the repaint, skipping it when nothing changed.
 */
#include "dopesheet/DS_TableHeaderHack.h"

#include <QtGui/QPainter>
#include <QtGui/QPen>

namespace {

constexpr int kCrossInset = 2;  // the crossed box keeps clear of the header's top and bottom

}  // namespace

void DS_TableHeaderHack::MarkLine(int section, bool allowed) {
    if (section == m_markedLine && allowed == m_allowed) return;
    m_markedLine = section;
    m_allowed = allowed;
    viewport()->update();
}

void DS_TableHeaderHack::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    if (m_markedLine < 0 || count() == 0) return;
    // With 5 sections, marks 0 to 4 sit at a section's left edge and 5 at the last one's right
    // edge.
    const int x = m_markedLine < count() ? sectionViewportPosition(m_markedLine)
                                         : sectionViewportPosition(count() - 1) + sectionSize(count() - 1);
    QPainter painter(viewport());
    if (m_allowed) {
        painter.fillRect(QRect(x - 1, 0, 2, viewport()->height()), palette().color(QPalette::Text));
        return;
    }
    const int side = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this);
    const QRect box(x - side / 2, kCrossInset, side, viewport()->height() - 2 * kCrossInset);
    painter.setPen(QPen(Qt::red, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // A 1-pixel outline extends one pixel beyond the rectangle's size, hence the shrinking.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}
