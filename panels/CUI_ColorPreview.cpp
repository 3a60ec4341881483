/*
 * Paints a swatch at the size of its frame picture and builds it from a layout element. A new
 * frame, mask or colour reaches the widget through Refresh, which the base class calls, and the
 * paint event then stacks the colour layer and the frame. The transform and opacity are function
 * statics handed out by reference, so code that changes them must also repaint the preview it
 * wants updated.
 */
#include "panels/CUI_ColorPreview.h"

#include "panels/CUI_ColorSampling.h"

#include <QtGui/QPainter>

CUI_ColorPreview::CUI_ColorPreview(QWidget* parent, const QString& name) : QWidget(parent) { setObjectName(name); }

QTransform& CUI_ColorPreview::PreviewTransform() {
    static QTransform transform;
    return transform;
}

double& CUI_ColorPreview::PreviewOpacity() {
    static double opacity = 1.0;
    return opacity;
}

void CUI_ColorPreview::Refresh() {
    // Without a frame the widget keeps its size; a null pixmap's size would shrink it to 0 by 0.
    if (!GetBackground().isNull()) {
        resize(GetBackground().size());
        setMinimumSize(GetBackground().size());
    }
    update();
}

QSize CUI_ColorPreview::sizeHint() const {
    const QSize background = GetBackground().size();
    const QSize layer = GetColorLayer().size();
    return {std::max(background.width(), layer.width()), std::max(background.height(), layer.height())};
}

void CUI_ColorPreview::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setTransform(PreviewTransform(), true);
    painter.setOpacity(PreviewOpacity());
    // The frame goes over the colour: its transparent parts let the colour show.
    if (!GetColorLayer().isNull()) painter.drawPixmap(0, 0, GetColorLayer());
    if (!GetBackground().isNull()) painter.drawPixmap(0, 0, GetBackground());
}

QWidget* CUI_ColorPreviewBuilder::CreateWidget(const QDomNode& /*node*/, const QDomElement& element,
                                               QWidget* /*owner*/, QWidget* container, const QString& name,
                                               ZUL_Style* style) {
    if (ZUL_Attribute(element, "image").isNull() || ZUL_Attribute(element, "colorMask").isNull()) return nullptr;
    auto* widget = new CUI_ColorPreview(container, name);
    ApplyCommonAttributes(widget, element);
    ApplyStyle(widget, style);
    // The frame goes first because it sizes the widget, and the colour layer is cut at the
    // widget's size.
    widget->SetBackground(QPixmap::fromImage(CUI_LoadLayoutImage(element, "image")));
    widget->SetColorMask(CUI_MaskOf(CUI_LoadLayoutImage(element, "colorMask")));
    return widget;
}
