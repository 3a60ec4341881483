#pragma once
#include "panels/CUI_ColorPreviewBase.h"

#include "color/CM_FavoriteColorBase.h"
#include "gui/styled/ZUL_WidgetBuilder.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>

// A colour pot of the main window: a button holding one RGB colour, drawn as its colour layer
// under its frame (the selected frame while selected), shrunk a little while hovered or
// pressed. The colour manager (CUI_MainColorPickerMgr) selects pots and ties them to the pen.
// A child of its layout's widget.
class CUI_FavoriteColor : public QAbstractButton, public CUI_ColorPreviewBase, public CM_FavoriteColorBase {
    Q_OBJECT

public:
    static constexpr double kHoveredScale = 0.95;
    static constexpr double kPressedShrink = 0.05;

    CUI_FavoriteColor(QWidget* parent, const QString& name);

    void SetSelected(bool selected);
    [[nodiscard]] bool IsSelected() const noexcept { return m_selected; }
    void SetSelectedImage(const QPixmap& image) { m_selectedImage = image; }
    [[nodiscard]] bool IsPressed() const noexcept { return m_pressed; }
    [[nodiscard]] bool IsHovered() const noexcept { return m_hovered; }
    // The factor the pot is painted at: 1, 0.95 hovered, 0.05 less while pressed.
    [[nodiscard]] double GetPaintScale() const noexcept;

    void Refresh() override;
    [[nodiscard]] QSize GetSize() const override { return size(); }

    // The pot as the favourite-colour edit sees it: the colour's RGB, alpha always 255.
    void SetValue(const CM_ColorRGBA& value) override;
    [[nodiscard]] CM_ColorRGBA GetValue() const override;
    // Clicks the pot, which selects it and applies its colour.
    void ValueChanged() override;

signals:
    void doubleclicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    bool m_pressed = false;
    bool m_hovered = false;
    QPixmap m_selectedImage;
};

// Builds the layout element "favoriteColor": the pictures "image", "imageSelected" and
// "colorMask" are required (without one no pot is built); "r", "g", "b" give a first colour
// when none of them is missing.
class CUI_FavoriteColorBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};
