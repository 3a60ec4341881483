#include "panels/CUI_ColorPreview.h"

#include "panels/CUI_ColorSampling.h"

#include <QtGui/QPainter>

CUI_ColorPreview::CUI_ColorPreview(QWidget* parent, const QString& name) : QWidget(parent) { setObjectName(name); }

void CUI_ColorPreview::SetColor(const QColor& color) {
    m_color = color;
    update();
}

void CUI_ColorPreview::SetBackground(const QPixmap& background) {
    m_background = background;
    if (!background.isNull()) {
        resize(background.size());
        setMinimumSize(background.size());
    }
    update();
}

void CUI_ColorPreview::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (m_color.isValid()) painter.fillRect(rect(), m_color);
    if (!m_background.isNull()) painter.drawPixmap(0, 0, m_background);
}

QWidget* CUI_ColorPreviewBuilder::CreateWidget(const QDomNode& /*node*/, const QDomElement& element,
                                               QWidget* /*owner*/, QWidget* container, const QString& name,
                                               ZUL_Style* style) {
    if (ZUL_Attribute(element, "image").isNull() || ZUL_Attribute(element, "colorMask").isNull()) return nullptr;
    auto* widget = new CUI_ColorPreview(container, name);
    ApplyCommonAttributes(widget, element);
    ApplyStyle(widget, style);
    widget->SetBackground(QPixmap::fromImage(CUI_LoadLayoutImage(element, "image")));
    return widget;
}
