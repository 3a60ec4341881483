/*
 * Keeps the slider's last rectangle in m_slider, refreshed on value, size and style changes, so
 * that a value change can repaint the union of the old and new places.
 */
#include "dopesheet/DS_DopeSheetGridScrollBar.h"

#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

DS_DopeSheetGridScrollBar::DS_DopeSheetGridScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

QRect DS_DopeSheetGridScrollBar::SliderRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void DS_DopeSheetGridScrollBar::sliderChange(SliderChange change) {
    const QRect previous = m_slider;
    m_slider = SliderRect();
    // An empty rectangle on either side leaves nothing to compare, so the base class repaints
    // everything.
    if (change != SliderValueChange || previous.isEmpty() || m_slider.isEmpty()) {
        QScrollBar::sliderChange(change);  // the whole bar
        return;
    }
    if (previous == m_slider) return;  // the value moved less than a pixel of the slider
    const int margin = kSliderRepaintMargin;
    const QRect dirty = previous.united(m_slider).adjusted(-margin, -margin, margin, margin) & rect();
    update(dirty);
}

void DS_DopeSheetGridScrollBar::resizeEvent(QResizeEvent* event) {
    QScrollBar::resizeEvent(event);
    // A resize moves the slider without a value change; a stale rectangle would spoil the next
    // comparison.
    m_slider = SliderRect();
}

void DS_DopeSheetGridScrollBar::changeEvent(QEvent* event) {
    QScrollBar::changeEvent(event);
    m_slider = SliderRect();
}
