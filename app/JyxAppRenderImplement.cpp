#include "app/JyxAppRenderImplement.h"

#include "app/JyxApplication.h"
#include "app/JyxDisplayToggles.h"
#include "app/JyxOnionCounts.h"

#include <QtWidgets/QWidget>

JyxAppRenderImplement::JyxAppRenderImplement(JyxApplication& application)
    : m_application(application), m_replaced(g_AppRenderInterface) {
    g_AppRenderInterface = this;
}

JyxAppRenderImplement::~JyxAppRenderImplement() {
    if (g_AppRenderInterface == this) g_AppRenderInterface = m_replaced;
}

// The window system's part of a focus change: a widget about to take the keyboard gets its
// window activated first, as a click into it would have done.
void JyxAppRenderImplement::OnWindowFocus(QWidget* widget, bool gained) {
    if (widget == nullptr || !gained) return;
    QWidget* window = widget->window();
    if (window != nullptr && window->isVisible() && !window->isActiveWindow()) window->activateWindow();
}

bool JyxAppRenderImplement::IsPlaying() { return m_application.IsPlaying(); }

int JyxAppRenderImplement::GetOnionSkinPrevious() { return m_application.GetOnionCounts().GetOnionSkinPrevious(); }

int JyxAppRenderImplement::GetOnionSkinNext() { return m_application.GetOnionCounts().GetOnionSkinNext(); }

bool JyxAppRenderImplement::IsAutoLightTableOn() { return m_application.GetDisplayToggles().IsAutoLightTableOn(); }
