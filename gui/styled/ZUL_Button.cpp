/*
 * Swaps a push button's icon between stored pictures as the mouse enters or leaves and as the
 * check state changes.
 */
#include "gui/styled/ZUL_Button.h"

#include <QtGui/QIcon>

ZUL_Button::ZUL_Button(QWidget* parent, const QString& name) : QPushButton(parent) { setObjectName(name); }

void ZUL_Button::toggled(bool on) {
    // Without an on picture, a checked button falls through to the over or normal picture.
    if (on && !m_onPicture.isNull())
        ShowPicture(m_onPicture);
    else if (m_mouseOver && !m_overPicture.isNull())
        ShowPicture(m_overPicture);
    else
        ShowPicture(m_normalPicture);
}

void ZUL_Button::mouseDoubleClickEvent(QMouseEvent* event) {
    emit DoubleClicked();
    QPushButton::mouseDoubleClickEvent(event);
}

void ZUL_Button::enterEvent(QEnterEvent* event) {
    // Recorded even while the button is checked, so that unchecking it under the mouse can bring
    // up the over picture.
    m_mouseOver = true;
    if (!m_overPicture.isNull() && !isChecked()) ShowPicture(m_overPicture);
    QPushButton::enterEvent(event);
}

void ZUL_Button::leaveEvent(QEvent* event) {
    m_mouseOver = false;
    if (!m_overPicture.isNull() && !isChecked()) ShowPicture(m_normalPicture);
    QPushButton::leaveEvent(event);
}

void ZUL_Button::ShowPicture(const QPixmap& picture) { setIcon(QIcon(picture)); }
