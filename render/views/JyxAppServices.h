#pragma once
#include "gui/UI_MenuDefinition.h"
#include "platform/JyxAppCommandInterface.h"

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
// question answers no or zero. The command services (platform/JyxAppCommandInterface.h) get
// the canvas views' answers for such a process in the same way: the focused canvas view is
// found through the canvas back-ends and playback runs while a playback control plays.
extern JyxAppRenderInterface* g_AppRenderInterface;

// Makes the canvas views' answers the command services' answers for a process without an
// application; the canvas back-ends call it, so it has run before anyone asks for a canvas.
void JyxInstallViewServiceDefaults();
