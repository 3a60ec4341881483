#pragma once
#include "platform/UT_String.h"

#include <map>
#include <utility>

class CCanvasViewInterface;
class DT_ToolManager;
class GUT_PopupMenu;
class QString;
class QWidget;

// The menu map of the menu loader (a top-level menu's title key to its id and menu); the same
// type the user interface's menu loader fills.
using UI_MenuMap = std::map<UT_String, std::pair<int, GUT_PopupMenu*>>;

// What tools, commands and acquisition code ask the application (focused canvas, active
// windows, current tool manager, delayed refresh, art library, the canvas hosts around a modal
// acquisition) without naming the application class. Declared here, below every user, so
// that the lowest of them reach it; the application implements it. One implementation object
// serves the run, reached through g_AppCommandInterface.
class JyxAppCommandInterface {
public:
    JyxAppCommandInterface() = default;
    JyxAppCommandInterface(const JyxAppCommandInterface&) = delete;
    JyxAppCommandInterface& operator=(const JyxAppCommandInterface&) = delete;
    virtual ~JyxAppCommandInterface() = default;

    // The view shown by the canvas widget that has the keyboard focus, or null.
    [[nodiscard]] virtual CCanvasViewInterface* GetFocusedCanvasView() = 0;
    [[nodiscard]] virtual bool IsDopeSheetActive() = 0;
    [[nodiscard]] virtual bool IsDrawingViewActive() = 0;
    // False before a modal acquisition shows its dialog, true after it closed: every canvas
    // host stays inert in between.
    virtual void NotifyCanvasHosts(bool active) = 0;
    virtual void RefreshAllEditorsLater(CCanvasViewInterface* view) = 0;
    [[nodiscard]] virtual DT_ToolManager* GetCurrentToolManager() = 0;
    [[nodiscard]] virtual bool IsPlaying() = 0;
    [[nodiscard]] virtual bool IsArtLibraryVisible() = 0;
    virtual void OnToolChanged(bool textTool) = 0;
    // Loads a menu definition file with the application's action table, the menus owned by
    // the parent, into the map; nothing is loaded without an application.
    virtual void LoadMenus(const UT_String& /*file*/, QWidget* /*parent*/, UI_MenuMap& map) { map.clear(); }
    // Puts the texts into the status bar's coordinate fields X and Y; nowhere without an
    // application.
    virtual void SetCoordinateFields(const QString& /*x*/, const QString& /*y*/) {}
    // Whether the current tool manager takes the keyboard (the text tool is typing); no
    // without an application.
    [[nodiscard]] virtual bool IsToolTextEditing() { return false; }
    // Whether the application blocks keyboard shortcuts for now; no without an application.
    [[nodiscard]] virtual bool AreShortcutsBlocked() { return false; }

    // The answers for a process without an application, which g_AppCommandInterface points at
    // until an application installs its own: no, none or zero to every question, and requests
    // do nothing. A layer that knows more (the canvas views know the focused canvas) replaces
    // them; while the pointer still points at the old answers it follows.
    [[nodiscard]] static JyxAppCommandInterface* GetProcessDefault() noexcept;
    static void SetProcessDefault(JyxAppCommandInterface* defaults) noexcept;
};

// Never null.
extern JyxAppCommandInterface* g_AppCommandInterface;
