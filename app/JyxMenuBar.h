#pragma once
#include "gui/GUT_MenuHandlers.h"
#include "gui/UI_MenuDefinition.h"

#include <memory>

class JyxApplication;

// The main window's menu bar: filled from the menu definition file of the current state, with
// the recent files and the tutorials, language and skin submenus attached. Owned by the
// application; the menus belong to the bar.
class JyxMenuBar {
public:
    explicit JyxMenuBar(JyxApplication& application);
    ~JyxMenuBar();
    JyxMenuBar(const JyxMenuBar&) = delete;
    JyxMenuBar& operator=(const JyxMenuBar&) = delete;

    // Fills the menu bar from the menu definition file of the current state: the top-level
    // menus of the nine standard titles, in their fixed order, with the recent files attached.
    void BuildMenuBar();
    // The menu definition file of the menu bar: the welcome screen's without a project,
    // otherwise the one of the user level (levels other than 1 and 2 use the third).
    [[nodiscard]] static const char16_t* MenuBarFile(bool projectOpen, int userLevel);
    [[nodiscard]] const UI_MenuMap& GetMenuMap() const { return m_menuMap; }
    // Forgets the menus of the last build (before their window goes).
    void ClearMenuMap() { m_menuMap.clear(); }

private:
    // Finds the tutorials, language and skin submenus of the menu bar and attaches their handlers.
    void AttachInstalledMenus();

    JyxApplication& m_application;
    UI_MenuMap m_menuMap;
    // The handlers that fill the tutorials, language and skin submenus; children of the
    // application, made anew with every menu bar.
    std::unique_ptr<GUT_TutorialsMenuHandler> m_tutorialsHandler;
    std::unique_ptr<GUT_LanguageMenuHandler> m_languageHandler;
    std::unique_ptr<GUT_SkinMenuHandler> m_skinHandler;
};
