#pragma once
#include "gui/styled/ZUL_WidgetBuilder.h"

#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

// A colour pot of the main window: a button that holds one colour. Selecting pots and their
// tie to the pen colour come with the colour manager. A child of its layout's widget.
class CUI_FavoriteColor : public QAbstractButton {
    Q_OBJECT

public:
    CUI_FavoriteColor(QWidget* parent, const QString& name);

    void SetColor(const QColor& color);
    [[nodiscard]] const QColor& GetColor() const noexcept { return m_color; }

signals:
    void doubleclicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

// Builds the layout element "favoriteColor".
class CUI_FavoriteColorBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};
