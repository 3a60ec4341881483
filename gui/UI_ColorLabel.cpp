/*
 * Shows a colour as a filled button and lets a click change it. The colour has no field of its
 * own: SetColor writes it to the widget's palette, and GetColor and painting read it from there.
 * One chooser function serves all labels.
 */
#include "gui/UI_ColorLabel.h"

#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QColorDialog>

#include <utility>

namespace {

UI_ColorLabel::ColorChooser& chooser() {
    static UI_ColorLabel::ColorChooser chosen;
    return chosen;
}

}  // namespace

UI_ColorLabel::UI_ColorLabel(QWidget* parent, const QString& name) : QToolButton(parent) {
    setObjectName(name);
    connect(this, &QToolButton::clicked, this, &UI_ColorLabel::ChangeColor);
}

QColor UI_ColorLabel::GetColor() const { return palette().brush(QPalette::Current, QPalette::Window).color(); }

void UI_ColorLabel::SetColor(const QColor& color) {
    QPalette colors = palette();
    // Written for all colour groups, so GetColor reads the same colour whether the widget is
    // active, inactive or disabled.
    colors.setBrush(QPalette::All, QPalette::Window, color);
    setPalette(colors);
    setBackgroundRole(QPalette::Window);
    update();
}

void UI_ColorLabel::SetColorChooser(ColorChooser chooser) { ::chooser() = std::move(chooser); }

void UI_ColorLabel::ChangeColor() {
    const QColor current = GetColor();
    const QColor picked = chooser() ? chooser()(current, this) : QColorDialog::getColor(current, this);
    // A cancelled choice or the same colour again sends no signal.
    if (!picked.isValid() || picked == current) return;
    SetColor(picked);
    emit ColorChanged(picked);
}

void UI_ColorLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setBrush(GetColor());
    // The outline adds a pixel to the right and bottom, so the rectangle is one smaller each way
    // to fit.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
