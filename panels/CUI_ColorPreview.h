#pragma once
#include "gui/styled/ZUL_WidgetBuilder.h"

#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

// A swatch in a layout that shows one colour under its frame picture. A child of its
// layout's widget.
class CUI_ColorPreview : public QWidget {
    Q_OBJECT

public:
    CUI_ColorPreview(QWidget* parent, const QString& name);

    void SetColor(const QColor& color);
    [[nodiscard]] const QColor& GetColor() const noexcept { return m_color; }
    // The frame picture; the widget takes its size.
    void SetBackground(const QPixmap& background);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QPixmap m_background;
};

// Builds the layout element "colorPreview": nothing without its "image" and "colorMask"
// attributes.
class CUI_ColorPreviewBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};
