#pragma once
#include <cstdint>
#include <memory>

class CCanvasViewInterface;
class GUT_WaitCursorInterface;
class QWidget;

// What the tool managers, the timeline and the long commands ask of the process's cursor
// manager: a cursor id shown on a widget or a view, and a wait cursor. One instance is
// installed for the process (Get is null before and after).
class RM_CursorManagerInterface {
public:
    RM_CursorManagerInterface() = default;
    RM_CursorManagerInterface(const RM_CursorManagerInterface&) = delete;
    RM_CursorManagerInterface& operator=(const RM_CursorManagerInterface&) = delete;
    virtual ~RM_CursorManagerInterface() = default;

    // Sets the cursor of the id on the widget; an id without a cursor (0 among them) leaves
    // the widget as it is. A null widget only readies the cursor.
    virtual void SetCursor(std::int32_t id, QWidget* widget) = 0;
    // The same on the view's widget.
    virtual void SetCursorForView(std::int32_t id, CCanvasViewInterface* view) = 0;
    // Puts a new wait cursor into the holder, deleting the one it held. The application shows
    // the wait cursor while any wait cursor made here lives.
    virtual void CreateWaitCursor(std::unique_ptr<GUT_WaitCursorInterface>& holder) = 0;

    // The installed manager; null when none is.
    [[nodiscard]] static RM_CursorManagerInterface* Get() noexcept;
    static void Install(RM_CursorManagerInterface* manager) noexcept;
};
