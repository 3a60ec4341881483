#pragma once
#include "bitmap/scanner/UT_ScanHostInterface.h"
#include "gui/UI_MenuDefinition.h"
#include "platform/UT_String.h"

class CCanvasViewInterface;
class CToolManagerInterface;
class QString;
class QWidget;

// What canvas views and tools ask the application (focused canvas, active windows, current
// tool manager, delayed refresh, art library, menus, status fields) without naming the
// application class; with the scan host's notification, so one object answers the
// acquisition too. Declared beside the canvas views, its lowest users; the application
// implements it. One implementation object serves the run, reached through
// g_AppCommandInterface.
class JyxAppCommandInterface : public UT_ScanHostInterface {
public:
    JyxAppCommandInterface() = default;

    // The view shown by the canvas widget that has the keyboard focus, or null.
    [[nodiscard]] virtual CCanvasViewInterface* GetFocusedCanvasView() = 0;
    [[nodiscard]] virtual bool IsDopeSheetActive() = 0;
    [[nodiscard]] virtual bool IsDrawingViewActive() = 0;
    virtual void RefreshAllEditorsLater(CCanvasViewInterface* view) = 0;
    [[nodiscard]] virtual CToolManagerInterface* GetCurrentToolManager() = 0;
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

// Never null. Until the application installs its own object it points at the canvas views'
// answers for a process without an application: the focused canvas view is found through the
// canvas back-ends, playback runs while a playback control plays, every other question
// answers no or none, and requests do nothing.
extern JyxAppCommandInterface* g_AppCommandInterface;
