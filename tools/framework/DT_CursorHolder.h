#pragma once
#include "tools/framework/DT_Cursor.h"

#include "platform/UT_Point.h"
#include "platform/UT_SharePtr.h"

#include <cstdint>

class PL_PixmapRef;

// The drawing tool manager's cursor: the cursor the current tool last gave, and the one shown
// on the view with the point it was shown at. Each holds a counted reference; a cursor is
// released when the holder lets go of it. Owned by the manager.
class DT_CursorHolder {
public:
    // Takes the cursor (may be null) as the current one, releasing the previous one.
    void SetCursor(UT_SharePtr<DT_Cursor> cursor) noexcept { m_current = std::move(cursor); }
    // Draws the current cursor at the point and makes it the shown one; nothing without one.
    void ShowAt(PL_PixmapRef* view, UT_Point point);
    // Erases the shown cursor at the point it was shown at and lets go of it.
    void EraseShown(PL_PixmapRef* view);
    // Erase, then show at the point; nothing without a current cursor.
    void MoveTo(PL_PixmapRef* view, UT_Point point);
    // Lets go of the shown cursor without erasing it.
    void ForgetShown() noexcept { m_shown.Reset(); }
    // The id of the current cursor; 0 without one.
    [[nodiscard]] std::int32_t GetCursorId() const noexcept { return m_current ? m_current->GetId() : 0; }
    [[nodiscard]] const UT_SharePtr<DT_Cursor>& GetCursor() const noexcept { return m_current; }
    [[nodiscard]] const UT_SharePtr<DT_Cursor>& GetShown() const noexcept { return m_shown; }
    [[nodiscard]] UT_Point GetLastPoint() const noexcept { return m_lastPoint; }

private:
    UT_SharePtr<DT_Cursor> m_current;
    UT_Point m_lastPoint;
    UT_SharePtr<DT_Cursor> m_shown;
};
