/*
 * Supplies the rendering answers used until an application installs its own object; only playback
 * is looked up, the rest are constants.
 */
#include "render/views/JyxAppServices.h"

#include "render/views/CInteractivePlaybackControl.h"

namespace {

class DefaultRenderServices final : public JyxAppRenderInterface {
public:
    void OnWindowFocus(QWidget* /*widget*/, bool /*gained*/) override {}
    bool IsPlaying() override { return CInteractivePlaybackControl::IsAnyPlaying(); }
    int GetOnionSkinPrevious() override { return 0; }
    int GetOnionSkinNext() override { return 0; }
    bool IsAutoLightTableOn() override { return false; }
};

DefaultRenderServices g_defaultRender;

}  // namespace

// A static object's address is a constant, so this is set before any dynamic initialisation.
JyxAppRenderInterface* g_AppRenderInterface = &g_defaultRender;
