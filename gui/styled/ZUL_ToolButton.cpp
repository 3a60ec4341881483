/*
 * Swaps the shown icon as the mouse enters and leaves; only SetIcon changes the stored one, so a
 * plain setIcon lasts until leaving.
 */
#include "gui/styled/ZUL_ToolButton.h"

ZUL_ToolButton::ZUL_ToolButton(QWidget* parent, const QString& name) : QToolButton(parent) {
    setObjectName(name);
}

void ZUL_ToolButton::SetIcon(const QIcon& icon) {
    m_normalIcon = icon;
    setIcon(icon);
}

void ZUL_ToolButton::enterEvent(QEnterEvent*) {
    if (isChecked()) return;
    setIcon(QIcon(icon().pixmap(size(), QIcon::Active, QIcon::Off)));
}

void ZUL_ToolButton::leaveEvent(QEvent*) { setIcon(m_normalIcon); }
