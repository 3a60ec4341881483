/*
 * Rebuilds the masked colour layer whenever the colour or the mask changes, then has the widget
 * refresh itself.
 */
#include "panels/CUI_ColorPreviewBase.h"

void CUI_ColorPreviewBase::SetColor(const QColor& color) {
    m_color = color;
    const QSize size = GetSize();
    if (!color.isValid() || size.isEmpty()) {
        m_colorLayer = QPixmap();
    } else {
        // A mask of another size is stretched to the widget's size, proportions ignored, before it
        // cuts the layer.
        m_colorLayer = QPixmap(size);
        m_colorLayer.fill(color);
        // A mask of another size would cut nothing sensible: the layer then shows whole.
        if (!m_colorMask.isNull() && m_colorMask.size() == size) m_colorLayer.setMask(m_colorMask);
        else if (!m_colorMask.isNull()) m_colorLayer.setMask(QBitmap::fromPixmap(m_colorMask.scaled(size)));
    }
    Refresh();
}

void CUI_ColorPreviewBase::SetBackground(const QPixmap& background) {
    // The layer is not rebuilt here; it follows a new widget size at the next SetColor or
    // SetColorMask.
    m_background = background;
    Refresh();
}

void CUI_ColorPreviewBase::SetColorMask(const QBitmap& mask) {
    m_colorMask = mask;
    SetColor(m_color);
}
