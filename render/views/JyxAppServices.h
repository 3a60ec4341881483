#pragma once
#include "render/views/JyxAppCommandInterface.h"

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

// Never null. Until the application installs its own object it points at answers for a
// process without an application: playback runs while a playback control plays, every other
// question answers no or zero.
extern JyxAppRenderInterface* g_AppRenderInterface;
