/*
 * Supplies the answers given before an application installs its own object. Only two questions
 * look at real state: the focused view comes from Qt's focus widget, and playback from the
 * playback controls.
 */
#include "render/views/JyxAppCommandInterface.h"

#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/JyxCanvasImplementation.h"

#include <QApplication>
#include <QWidget>

namespace {

class DefaultCommandServices final : public JyxAppCommandInterface {
public:
    CCanvasViewInterface* GetFocusedCanvasView() override {
        // The cast goes sideways from QWidget to an unrelated base, so it works only on widgets
        // that are also back-ends; with no focus widget it yields null, and a back-end without a
        // delegate gives null too.
        auto* backEnd = dynamic_cast<JyxCanvasImplementation*>(QApplication::focusWidget());
        return backEnd != nullptr ? backEnd->GetDelegateView() : nullptr;
    }
    bool IsDopeSheetActive() override { return false; }
    bool IsDrawingViewActive() override { return false; }
    void NotifyCanvasHosts(bool /*active*/) override {}
    void RefreshAllEditorsLater(CCanvasViewInterface* /*view*/) override {}
    CToolManagerInterface* GetCurrentToolManager() override { return nullptr; }
    bool IsPlaying() override { return CInteractivePlaybackControl::IsAnyPlaying(); }
    bool IsArtLibraryVisible() override { return false; }
    void OnToolChanged(bool /*textTool*/) override {}
};

DefaultCommandServices g_defaultCommand;

}  // namespace

// Constant-initialised: valid before any dynamic initialisation runs.
JyxAppCommandInterface* g_AppCommandInterface = &g_defaultCommand;
