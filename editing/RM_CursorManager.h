#pragma once
#include "editing/RM_CursorManagerInterface.h"

#include <QCursor>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class GUT_WaitCursor;

// Turns the cursor ids the tools answer into cursors on the view widgets: a Qt cursor shape,
// or a picture of "cursors/win32/" with its hot spot, loaded on first use and kept (a picture
// that cannot be loaded gives the arrow, its name logged once). The table is filled on first
// use. Wait cursors made here nest: the application shows one wait cursor while any lives.
// Constructing one installs it as the process's cursor manager; destroying it uninstalls it.
class RM_CursorManager : public RM_CursorManagerInterface {
public:
    // Ids the tool framework names.
    static constexpr std::int32_t kNoCursor = 0;
    static constexpr std::int32_t kArrow = 1;
    static constexpr std::int32_t kCross = 15;
    static constexpr std::int32_t kPointingHand = 68;

    RM_CursorManager();
    ~RM_CursorManager() override;

    void SetCursor(std::int32_t id, QWidget* widget) override;
    // Sets the cursor of the id on the widget through the installed manager, or through a
    // table of its own while none is installed; nothing for id 0 or an unknown id.
    static void SetWidgetCursor(std::int32_t id, QWidget* widget);
    void SetCursorForView(std::int32_t id, CCanvasViewInterface* view) override;
    void CreateWaitCursor(std::unique_ptr<GUT_WaitCursorInterface>& holder) override;

    // The cursor of the id, made when needed; none for an id without one.
    [[nodiscard]] std::optional<QCursor> FindCursor(std::int32_t id);
    [[nodiscard]] bool IsTableFilled() const noexcept { return m_filled; }
    // How many pictures were loaded so far.
    [[nodiscard]] int GetPictureLoadCount() const noexcept { return m_pictureLoads; }

    // The depth of the nested wait cursors and the one wait cursor they share.
    struct WaitState {
        int depth = 0;
        std::unique_ptr<GUT_WaitCursor> cursor;
    };

private:
    struct Entry {
        const char16_t* picture = nullptr;  // null for a Qt shape
        std::int32_t hotX = -1;
        std::int32_t hotY = -1;
        Qt::CursorShape shape = Qt::ArrowCursor;
        std::optional<QCursor> cursor;  // a shape's at once, a picture's at first use
    };

    void FillTable();

    bool m_filled = false;
    std::map<std::int32_t, Entry> m_entries;
    int m_pictureLoads = 0;
    std::shared_ptr<WaitState> m_wait;
};

// The resize cursor (51 to 62) for a handle at the angle in degrees: the angle to the nearest
// 15 degrees, taken modulo 180.
[[nodiscard]] std::int32_t RM_ResizeCursorForAngle(double degrees);
