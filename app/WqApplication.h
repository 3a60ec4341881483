#pragma once
#include "gui/UI_ActionTable.h"
#include "gui/UI_MenuDefinition.h"

#include <QtWidgets/QApplication>

#include <memory>

class Jyx_RecentFileList;
class QMainWindow;

// The application object of this edition. Start-up: the interface language (preference
// "lang", or a "-l<name>" argument), the preferences with their GUI and onion-skin
// companions, the recent-file list, the main window, the actions of "actions.xml" with the
// user's shortcuts, then the menu bar. Shut-down writes them all back. Lives in main's scope,
// around the event loop.
class WqApplication : public QApplication {
    Q_OBJECT

public:
    static constexpr int kRecentFileCount = 10;

    // A definition file that cannot be loaded is shown as a critical message and ends the
    // start-up with its std::runtime_error.
    WqApplication(int& argc, char** argv);
    ~WqApplication() override;

    [[nodiscard]] Jyx_RecentFileList* GetRecentFileList() const { return m_recentFiles; }
    [[nodiscard]] UI_ActionTable& GetActionTable() { return m_actionTable; }
    [[nodiscard]] const UI_MenuMap& GetMenuMap() const { return m_menuMap; }
    [[nodiscard]] QMainWindow* GetMainWindow() const { return m_mainWindow.get(); }

    // Fills the menu bar from the menu definition file of the current state: the top-level
    // menus of the nine standard titles, in their fixed order, with the recent files attached.
    void BuildMenuBar();
    // The menu definition file of the menu bar: the welcome screen's without a project,
    // otherwise the one of the user level (levels other than 1 and 2 use the third).
    [[nodiscard]] static const char16_t* MenuBarFile(bool projectOpen, int userLevel);
    [[nodiscard]] int GetUserLevel() const { return m_userLevel; }

public slots:
    // The quit command: ends the event loop, unless a modal dialog or a popup is open.
    void OnQuit();

private:
    void BuildMainWindow();
    void LoadActions();

    Jyx_RecentFileList* m_recentFiles = nullptr;  // a child of this object
    UI_ActionTable m_actionTable;
    UI_MenuMap m_menuMap;
    int m_userLevel = 2;  // this edition starts at the second level
    std::unique_ptr<QMainWindow> m_mainWindow;
};
