#pragma once
#include <QtGui/QBitmap>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtCore/QSize>

// The swatch shared by the colour widgets of the panels: a colour layer cut out by a mask and a
// frame picture drawn over it. A second base beside a Qt widget class, which implements Refresh
// (take the frame's size and repaint) and GetSize (the widget's size).
class CUI_ColorPreviewBase {
public:
    CUI_ColorPreviewBase() = default;
    CUI_ColorPreviewBase(const CUI_ColorPreviewBase&) = delete;
    CUI_ColorPreviewBase& operator=(const CUI_ColorPreviewBase&) = delete;
    virtual ~CUI_ColorPreviewBase() = default;

    // Stores the colour and repaints the layer (widget-sized, masked) with it; an invalid colour
    // leaves the layer empty.
    void SetColor(const QColor& color);
    // The frame picture; the widget takes its size.
    void SetBackground(const QPixmap& background);
    // The shape in which the colour shows; the layer is cut again.
    void SetColorMask(const QBitmap& mask);

    [[nodiscard]] const QColor& GetColor() const noexcept { return m_color; }
    [[nodiscard]] const QPixmap& GetBackground() const noexcept { return m_background; }
    [[nodiscard]] const QBitmap& GetColorMask() const noexcept { return m_colorMask; }
    [[nodiscard]] const QPixmap& GetColorLayer() const noexcept { return m_colorLayer; }

    virtual void Refresh() = 0;
    [[nodiscard]] virtual QSize GetSize() const = 0;

private:
    QColor m_color;
    QPixmap m_background;
    QBitmap m_colorMask;
    QPixmap m_colorLayer;
};
