/*
 * Puts the picked colour into the button's palette before clicking it, so that slots run by the
 * click can already read the new colour.
 */
#include "app/JyxColorPotListener.h"

#include "color/CM_Color.h"
#include "color/CM_SingleVersionColor.h"

#include <QtGui/QPalette>

void JyxColorPotListener::OnColorPicked(const CM_SingleVersionColor& color) {
    if (m_button == nullptr) return;
    const CM_ColorRGBA value = color.GetColor().GetColorValue(color.GetVersion());
    QPalette palette = m_button->palette();
    palette.setColor(QPalette::Button, QColor(value.r, value.g, value.b));
    m_button->setPalette(palette);
    m_button->click();
}
