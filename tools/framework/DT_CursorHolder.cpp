/*
 * Moves a cursor over a view by erasing the shown one at its last drawn point before drawing the
 * current one at the new point.
 */
#include "tools/framework/DT_CursorHolder.h"

void DT_CursorHolder::ShowAt(PL_PixmapRef* view, UT_Point point) {
    if (!m_current) return;
    m_current->Draw(view, point);
    m_shown = m_current;
    m_lastPoint = point;
}

void DT_CursorHolder::EraseShown(PL_PixmapRef* view) {
    if (!m_shown) return;
    m_shown->Erase(view, m_lastPoint);
    m_shown.Reset();
}

void DT_CursorHolder::MoveTo(PL_PixmapRef* view, UT_Point point) {
    if (!m_current) return;
    EraseShown(view);
    ShowAt(view, point);
}
