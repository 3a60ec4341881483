/*
 * Answers queries about the bound widget through the function table m_access, which is set
 * together with m_widget, so the null test on the widget covers both.
 */
#include "platform/PL_WindowRef.h"

#include <QtGui/QCursor>

void PL_WindowRef::GetClientRect(UT_IntRect& rect) const {
    if (m_widget == nullptr) return;
    const QRect area = m_access->rect(m_widget);
    // QRect::right() is left() + width() - 1: a 200 x 100 widget gives (199, 99).
    rect = UT_IntRect{{area.left(), area.top()}, {area.right(), area.bottom()}};
}

UT_Point PL_WindowRef::GetCursorPosition() const {
    if (m_widget == nullptr) return {};
    const QPoint position = m_access->mapFromGlobal(m_widget, QCursor::pos());
    return {position.x(), position.y()};
}

std::uintptr_t PL_WindowRef::GetWindowHandle() const {
    return m_widget ? m_access->windowHandle(m_widget) : 0;
}

QPaintDevice* PL_WindowRef::GetPaintDevice() const { return m_widget ? m_access->paintDevice(m_widget) : nullptr; }
