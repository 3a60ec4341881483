#include "panels/CUI_FavoriteColor.h"

#include "panels/CUI_ColorSampling.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

CUI_FavoriteColor::CUI_FavoriteColor(QWidget* parent, const QString& name) : QAbstractButton(parent) {
    setObjectName(name);
    setCheckable(true);
}

void CUI_FavoriteColor::SetColor(const QColor& color) {
    m_color = color;
    update();
}

void CUI_FavoriteColor::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (m_color.isValid()) painter.fillRect(rect(), m_color);
    if (!icon().isNull()) icon().paint(&painter, rect());
}

QWidget* CUI_FavoriteColorBuilder::CreateWidget(const QDomNode& /*node*/, const QDomElement& element,
                                                QWidget* /*owner*/, QWidget* container, const QString& name,
                                                ZUL_Style* style) {
    auto* widget = new CUI_FavoriteColor(container, name);
    ApplyCommonAttributes(widget, element);
    ApplyStyle(widget, style);
    const QImage frame = CUI_LoadLayoutImage(element, "image");
    if (!frame.isNull()) {
        widget->setIcon(QIcon(QPixmap::fromImage(frame)));
        widget->setMinimumSize(frame.size());
    }
    return widget;
}
