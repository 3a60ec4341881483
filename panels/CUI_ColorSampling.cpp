#include "panels/CUI_ColorSampling.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_Localizer.h"

#include <QtGui/QPixmap>

QImage CUI_LoadLayoutImage(const QDomElement& element, const char* attribute) {
    const QString file = ZUL_Attribute(element, attribute);
    if (file.isEmpty()) return {};
    return QImage(ZUL_ResolveFileName(ZUL_Localizer::Instance()->LocalizeFileName(file)));
}

CUI_ColorSampling::CUI_ColorSampling(QWidget* parent, const QString& name) : QLabel(parent) { setObjectName(name); }

void CUI_ColorSampling::SetImage(const QImage& image) {
    m_samplingImage = image;
    setPixmap(QPixmap::fromImage(image));
}

QWidget* CUI_ColorSamplingBuilder::CreateWidget(const QDomNode& /*node*/, const QDomElement& element,
                                                QWidget* /*owner*/, QWidget* container, const QString& name,
                                                ZUL_Style* style) {
    if (ZUL_Attribute(element, "image").isNull()) return nullptr;
    auto* widget = new CUI_ColorSampling(container, name);
    ApplyCommonAttributes(widget, element);
    ApplyStyle(widget, style);
    widget->SetImage(CUI_LoadLayoutImage(element, "image"));
    widget->SetIndicatorImage(CUI_LoadLayoutImage(element, "colorIndicator"));
    return widget;
}
