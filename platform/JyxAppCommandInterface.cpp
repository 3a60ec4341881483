/*
 * Holds two pointers, the interface in use and the process default, which both start at one
 * stateless object that answers no or null and ignores requests.
 */
#include "platform/JyxAppCommandInterface.h"

namespace {

class NoApplicationCommands final : public JyxAppCommandInterface {
public:
    CCanvasViewInterface* GetFocusedCanvasView() override { return nullptr; }
    bool IsDopeSheetActive() override { return false; }
    bool IsDrawingViewActive() override { return false; }
    void NotifyCanvasHosts(bool /*active*/) override {}
    void RefreshAllEditorsLater(CCanvasViewInterface* /*view*/) override {}
    DT_ToolManager* GetCurrentToolManager() override { return nullptr; }
    bool IsPlaying() override { return false; }
    bool IsArtLibraryVisible() override { return false; }
    void OnToolChanged(bool /*textTool*/) override {}
};

NoApplicationCommands g_noApplication;
// Kept apart from g_AppCommandInterface so that SetProcessDefault can tell whether an application
// has installed its own object.
JyxAppCommandInterface* g_processDefault = &g_noApplication;

}  // namespace

// Constant-initialised: valid before any dynamic initialisation runs.
JyxAppCommandInterface* g_AppCommandInterface = &g_noApplication;

JyxAppCommandInterface* JyxAppCommandInterface::GetProcessDefault() noexcept { return g_processDefault; }

void JyxAppCommandInterface::SetProcessDefault(JyxAppCommandInterface* defaults) noexcept {
    if (defaults == nullptr) defaults = &g_noApplication;
    // Must run before g_processDefault changes: compared with the new default, a pointer still at
    // the old one would not match and would stay behind.
    if (g_AppCommandInterface == g_processDefault) g_AppCommandInterface = defaults;
    g_processDefault = defaults;
}
