/*
 * Draws and drives a colour pot: the mouse handlers and SetSelected keep three flags, and
 * paintEvent turns them into a scale and a choice of frame over the inherited colour layer. Code
 * outside reads and writes the colour through GetValue and SetValue, and ValueChanged acts as a
 * click on the pot. The builder at the end makes pots from layout elements.
 */
#include "panels/CUI_FavoriteColor.h"

#include "panels/CUI_ColorSampling.h"

#include <QtGui/QEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cmath>

CUI_FavoriteColor::CUI_FavoriteColor(QWidget* parent, const QString& name) : QAbstractButton(parent) {
    setObjectName(name);
}

void CUI_FavoriteColor::SetSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    Refresh();
}

double CUI_FavoriteColor::GetPaintScale() const noexcept {
    double scale = m_hovered ? kHoveredScale : 1.0;
    if (m_pressed) scale -= kPressedShrink;
    return scale;
}

// Sizes the pot to its background picture; without one the size stays as it is and only a repaint
// is requested.
void CUI_FavoriteColor::Refresh() {
    if (!GetBackground().isNull()) {
        resize(GetBackground().size());
        setMinimumSize(GetBackground().size());
    }
    update();
}

void CUI_FavoriteColor::SetValue(const CM_ColorRGBA& value) { SetColor(QColor(value.r, value.g, value.b, 255)); }

CM_ColorRGBA CUI_FavoriteColor::GetValue() const {
    const QColor& color = GetColor();
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue()), 255};
}

// click() bypasses the mouse handlers, so m_pressed is untouched, and it does nothing while the
// button is disabled.
void CUI_FavoriteColor::ValueChanged() { click(); }

void CUI_FavoriteColor::mousePressEvent(QMouseEvent* event) {
    // Set before the base class handles the press, because that repaints the button and the paint
    // reads this flag.
    m_pressed = true;
    QAbstractButton::mousePressEvent(event);
}

void CUI_FavoriteColor::mouseReleaseEvent(QMouseEvent* event) {
    m_pressed = false;
    QAbstractButton::mouseReleaseEvent(event);
}

void CUI_FavoriteColor::mouseDoubleClickEvent(QMouseEvent* event) {
    // The default handling of a double click calls mousePressEvent, so m_pressed is already true
    // when the signal goes out.
    QAbstractButton::mouseDoubleClickEvent(event);
    emit doubleclicked();
}

void CUI_FavoriteColor::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    QAbstractButton::enterEvent(event);
    update();
}

void CUI_FavoriteColor::leaveEvent(QEvent* event) {
    m_hovered = false;
    QAbstractButton::leaveEvent(event);
    update();
}

void CUI_FavoriteColor::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double scale = GetPaintScale();
    painter.scale(scale, scale);
    // Roughly centres the shrunk pot, dropping fractions: at width 50 and scale 0.95 this is (50 -
    // 47.5) / 2 = 1.25, so 1. The painter is already scaled, so that 1 covers 0.95 pixels.
    const QPoint offset(static_cast<int>((width() - scale * width()) / 2),
                        static_cast<int>((height() - scale * height()) / 2));
    if (!GetColorLayer().isNull()) painter.drawPixmap(offset, GetColorLayer());
    const QPixmap& frame = m_selected ? m_selectedImage : GetBackground();
    if (!frame.isNull()) painter.drawPixmap(offset, frame);
}

QWidget* CUI_FavoriteColorBuilder::CreateWidget(const QDomNode& /*node*/, const QDomElement& element,
                                                QWidget* /*owner*/, QWidget* container, const QString& name,
                                                ZUL_Style* style) {
    // Checked before the pot is created, so a refusal leaves no half-built widget in the
    // container.
    for (const char* required : {"image", "imageSelected", "colorMask"})
        if (ZUL_Attribute(element, required).isNull()) return nullptr;
    auto* pot = new CUI_FavoriteColor(container, name);
    ApplyCommonAttributes(pot, element);
    ApplyStyle(pot, style);
    pot->SetBackground(QPixmap::fromImage(CUI_LoadLayoutImage(element, "image")));
    pot->SetSelectedImage(QPixmap::fromImage(CUI_LoadLayoutImage(element, "imageSelected")));
    pot->SetColorMask(CUI_MaskOf(CUI_LoadLayoutImage(element, "colorMask")));
    const int red = ZUL_IntAttribute(element, "r", -1);
    const int green = ZUL_IntAttribute(element, "g", -1);
    const int blue = ZUL_IntAttribute(element, "b", -1);
    // -1 stands for a missing channel, so a written -1 also leaves the colour unset. Other values
    // are clamped: 300 becomes 255 and -5 becomes 0.
    if (red != -1 && green != -1 && blue != -1)
        pot->SetColor(QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255), 255));
    return pot;
}
