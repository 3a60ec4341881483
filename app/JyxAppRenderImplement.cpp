#include "app/JyxAppRenderImplement.h"

#include "app/JyxApplication.h"

JyxAppRenderImplement::JyxAppRenderImplement(JyxApplication& application)
    : m_application(application), m_replaced(g_AppRenderInterface) {
    g_AppRenderInterface = this;
}

JyxAppRenderImplement::~JyxAppRenderImplement() {
    if (g_AppRenderInterface == this) g_AppRenderInterface = m_replaced;
}

void JyxAppRenderImplement::OnWindowFocus(QWidget* /*widget*/, bool /*gained*/) {}

bool JyxAppRenderImplement::IsPlaying() { return m_application.IsPlaying(); }

int JyxAppRenderImplement::GetOnionSkinPrevious() { return m_application.GetOnionSkinPrevious(); }

int JyxAppRenderImplement::GetOnionSkinNext() { return m_application.GetOnionSkinNext(); }

bool JyxAppRenderImplement::IsAutoLightTableOn() { return m_application.IsAutoLightTableOn(); }
