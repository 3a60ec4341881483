#pragma once
#include "gui/UI_MenuDefinition.h"

class CCanvasViewInterface;
class DT_ToolManager;
class QString;
class QWidget;

// What rendering code asks the application (onion skin, light table, playback, window
// focus) without naming the application class. One implementation object serves the run,
// reached through g_AppRenderInterface.
class JyxAppRenderInterface {
public:
    JyxAppRenderInterface() = default;
    JyxAppRenderInterface(const JyxAppRenderInterface&) = delete;
    JyxAppRenderInterface& operator=(const JyxAppRenderInterface&) = delete;
    virtual ~JyxAppRenderInterface() = default;

    virtual void OnWindowFocus(QWidget* widget, bool gained) = 0;
    [[nodiscard]] virtual bool IsPlaying() = 0;
    // 0 to 3 while the onion skin is on, else 0.
    [[nodiscard]] virtual int GetOnionSkinPrevious() = 0;
    [[nodiscard]] virtual int GetOnionSkinNext() = 0;
    [[nodiscard]] virtual bool IsAutoLightTableOn() = 0;
};

// What tools and commands ask the application (focused canvas, active windows, current tool
// manager, delayed refresh, art library). One implementation object serves the run, reached
// through g_AppCommandInterface.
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
};

// Never null. Until the application installs its own objects they point at answers for a
// process without an application: the focused canvas view is found through the canvas
// back-ends, playback runs while a playback control plays, every other question answers no,
// none or zero and requests do nothing.
extern JyxAppRenderInterface* g_AppRenderInterface;
extern JyxAppCommandInterface* g_AppCommandInterface;
