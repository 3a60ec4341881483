#pragma once
#include "panels/CUI_ColorPreviewBase.h"

#include "gui/styled/ZUL_WidgetBuilder.h"

#include <QtGui/QTransform>
#include <QtWidgets/QWidget>

// A swatch in a layout that shows one colour under its frame picture (the colour dialog's
// preview, the magnifier of a sampling image). Every preview paints through one process-wide
// transform and opacity, which only the magnifier's animation changes. A child of its
// layout's widget.
class CUI_ColorPreview : public QWidget, public CUI_ColorPreviewBase {
    Q_OBJECT

public:
    CUI_ColorPreview(QWidget* parent, const QString& name);

    void Refresh() override;
    [[nodiscard]] QSize GetSize() const override { return size(); }
    [[nodiscard]] QSize sizeHint() const override;

    // The transform and opacity every preview paints with (identity and 1 at rest).
    [[nodiscard]] static QTransform& PreviewTransform();
    [[nodiscard]] static double& PreviewOpacity();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Builds the layout element "colorPreview": nothing without its "image" and "colorMask"
// attributes.
class CUI_ColorPreviewBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};
