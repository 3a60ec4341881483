#pragma once
#include "gui/styled/ZUL_WidgetBuilder.h"

#include <QtGui/QImage>
#include <QtWidgets/QLabel>

// A picture of colours in a layout, from which the user picks a colour. Shows its sampling
// image; picking is not offered yet. A child of its layout's widget.
class CUI_ColorSampling : public QLabel {
    Q_OBJECT

public:
    CUI_ColorSampling(QWidget* parent, const QString& name);

    void SetImage(const QImage& image);
    void SetIndicatorImage(const QImage& image) { m_indicatorImage = image; }
    [[nodiscard]] const QImage& GetImage() const noexcept { return m_samplingImage; }

signals:
    void ColorSelected();

private:
    QImage m_samplingImage;
    QImage m_indicatorImage;
};

// Builds the layout element "colorSampling": nothing without its "image" attribute.
class CUI_ColorSamplingBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// A picture named by a layout attribute, through the skin's and the layout's folders; a null
// image when the attribute is absent or the file cannot be read.
[[nodiscard]] QImage CUI_LoadLayoutImage(const QDomElement& element, const char* attribute);
