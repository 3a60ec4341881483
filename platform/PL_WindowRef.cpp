#include "platform/PL_WindowRef.h"

#include <QtGui/QCursor>
#include <QtWidgets/QWidget>

void PL_WindowRef::GetClientRect(UT_IntRect& rect) const {
    if (m_widget == nullptr) return;
    const QRect area = m_widget->rect();
    rect = UT_IntRect{{area.left(), area.top()}, {area.right(), area.bottom()}};
}

UT_Point PL_WindowRef::GetCursorPosition() const {
    if (m_widget == nullptr) return {};
    const QPoint position = m_widget->mapFromGlobal(QCursor::pos());
    return {position.x(), position.y()};
}

std::uintptr_t PL_WindowRef::GetWindowHandle() const {
    return m_widget ? static_cast<std::uintptr_t>(m_widget->winId()) : 0;
}
