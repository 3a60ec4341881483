/*
 * Puts one object behind two global interface pointers and passes the calls on to the application.
 * Focus questions are worked out from Qt's focus widget at the moment of the call, and no answer
 * is cached. Where the object asked for does not exist, the query answers null or false, so
 * callers need not know how far the layout is built.
 */
#include "app/JyxAppCommandImplement.h"

#include "app/JyxApplication.h"
#include "app/JyxArtLibraryCommands.h"
#include "app/JyxPanelBuilder.h"
#include "dopesheet/CDopeSheetView.h"
#include "render/views/CCanvasView.h"
#include "tools/framework/DT_ToolManager.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/JyxCanvasImplementation.h"

#include <QtWidgets/QApplication>

// The initializers read both globals before the body overwrites them; assigning first would save
// this object as its own predecessor.
JyxAppCommandImplement::JyxAppCommandImplement(JyxApplication& application)
    : m_application(application), m_replaced(g_AppCommandInterface), m_replacedScanHost(g_ScanHostInterface) {
    g_AppCommandInterface = this;
    g_ScanHostInterface = this;
}

JyxAppCommandImplement::~JyxAppCommandImplement() {
    // Each global is put back only while it still points here, so an object installed later stays
    // in place. The two are checked separately because either may have been replaced alone.
    if (g_AppCommandInterface == this) g_AppCommandInterface = m_replaced;
    if (g_ScanHostInterface == this) g_ScanHostInterface = m_replacedScanHost;
}

CCanvasViewInterface* JyxAppCommandImplement::GetFocusedCanvasView() {
    // The cast gives null both when no widget has the focus and when the focused one is not a
    // canvas.
    auto* backEnd = dynamic_cast<JyxCanvasImplementation*>(QApplication::focusWidget());
    return backEnd != nullptr ? backEnd->GetDelegateView() : nullptr;
}

// The dope sheet sits inside the main window: it is the active one while it holds the focus
// of the active window.
bool JyxAppCommandImplement::IsDopeSheetActive() {
    const CDopeSheetView* sheet = m_application.GetPanelBuilder().GetExposureSheet();
    if (sheet == nullptr || !sheet->isActiveWindow()) return false;
    const QWidget* focus = QApplication::focusWidget();
    // A field inside the sheet counts like the sheet itself, but a separate window opened from it
    // does not: isAncestorOf stays within one window.
    return focus != nullptr && (focus == sheet || sheet->isAncestorOf(focus));
}

bool JyxAppCommandImplement::IsDrawingViewActive() { return m_application.IsDrawingViewActive(); }

void JyxAppCommandImplement::NotifyCanvasHosts(bool active) { m_application.NotifyCanvasHosts(active); }

void JyxAppCommandImplement::RefreshAllEditorsLater(CCanvasViewInterface* view) {
    // A null view, or one that is not a CCanvasView, reaches the application as null.
    m_application.RefreshAllEditorsLater(dynamic_cast<CCanvasView*>(view));
}

CToolManagerInterface* JyxAppCommandImplement::GetCurrentToolManager() { return m_application.GetCurrentToolManager(); }

bool JyxAppCommandImplement::IsToolTextEditing() {
    const DT_ToolManager* tools = m_application.GetCurrentToolManager();
    return tools != nullptr && tools->IsTextEditing();
}

bool JyxAppCommandImplement::IsPlaying() {
    const CInteractivePlaybackControl* playback = m_application.GetPlaybackControl();
    return playback != nullptr && playback->IsPlaying();
}

bool JyxAppCommandImplement::IsArtLibraryVisible() { return m_application.GetArtLibraryCommands().IsArtLibraryVisible(); }

// Key presses belong to a text field, a dialog, a popup or a typing tool.
bool JyxAppCommandImplement::AreShortcutsBlocked() { return m_application.IsKeyboardBusy(); }

void JyxAppCommandImplement::OnToolChanged(bool /*textTool*/) {}

// The application empties the map first and again if loading throws a standard exception, so a
// failed file leaves no menus from an earlier load.
void JyxAppCommandImplement::LoadMenus(const UT_String& file, QWidget* parent, UI_MenuMap& map) {
    m_application.LoadMenus(file, parent, map);
}

void JyxAppCommandImplement::SetCoordinateFields(const QString& x, const QString& y) {
    m_application.SetCoordinateFields(x, y);
}
