#pragma once
#include "render/views/JyxAppServices.h"

class JyxApplication;

// The application's answers to what the canvas views ask through g_AppRenderInterface: the
// onion skin's counts, the automatic light table and playback come from the application
// object's current state. A member of the application, installed while it lives; the object
// it replaced comes back when it goes.
class JyxAppRenderImplement final : public JyxAppRenderInterface {
public:
    explicit JyxAppRenderImplement(JyxApplication& application);
    ~JyxAppRenderImplement() override;

    void OnWindowFocus(QWidget* widget, bool gained) override;
    [[nodiscard]] bool IsPlaying() override;
    [[nodiscard]] int GetOnionSkinPrevious() override;
    [[nodiscard]] int GetOnionSkinNext() override;
    [[nodiscard]] bool IsAutoLightTableOn() override;

private:
    JyxApplication& m_application;
    JyxAppRenderInterface* m_replaced = nullptr;
};
