#include "render/views/JyxAppServices.h"

#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/JyxCanvasImplementation.h"

#include <QApplication>
#include <QWidget>

namespace {

bool AnyPlaybackPlaying() { return CInteractivePlaybackControl::IsAnyPlaying(); }

class DefaultRenderServices final : public JyxAppRenderInterface {
public:
    void OnWindowFocus(QWidget* /*widget*/, bool /*gained*/) override {}
    bool IsPlaying() override { return AnyPlaybackPlaying(); }
    int GetOnionSkinPrevious() override { return 0; }
    int GetOnionSkinNext() override { return 0; }
    bool IsAutoLightTableOn() override { return false; }
};

class DefaultCommandServices final : public JyxAppCommandInterface {
public:
    CCanvasViewInterface* GetFocusedCanvasView() override {
        auto* backEnd = dynamic_cast<JyxCanvasImplementation*>(QApplication::focusWidget());
        return backEnd != nullptr ? backEnd->GetDelegateView() : nullptr;
    }
    bool IsDopeSheetActive() override { return false; }
    bool IsDrawingViewActive() override { return false; }
    void NotifyCanvasHosts(bool /*active*/) override {}
    void RefreshAllEditorsLater(CCanvasViewInterface* /*view*/) override {}
    DT_ToolManager* GetCurrentToolManager() override { return nullptr; }
    bool IsPlaying() override { return AnyPlaybackPlaying(); }
    bool IsArtLibraryVisible() override { return false; }
    void OnToolChanged(bool /*textTool*/) override {}
};

DefaultRenderServices g_defaultRender;
DefaultCommandServices g_defaultCommand;

}  // namespace

JyxAppRenderInterface* g_AppRenderInterface = &g_defaultRender;

void JyxInstallViewServiceDefaults() {
    if (JyxAppCommandInterface::GetProcessDefault() != &g_defaultCommand)
        JyxAppCommandInterface::SetProcessDefault(&g_defaultCommand);
}

namespace {

// Also at start-up, for a process that links the views.
const bool g_viewDefaultsInstalled = (JyxInstallViewServiceDefaults(), true);

}  // namespace
