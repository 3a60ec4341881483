#pragma once
#include <QtWidgets/QApplication>

#include <memory>

class Jyx_RecentFileList;
class QMainWindow;

// The application object of this edition. Start-up: the interface language (preference
// "lang", or a "-l<name>" argument), the preferences with their GUI and onion-skin
// companions, the recent-file list, then the main window. Shut-down writes them all back.
// Lives in main's scope, around the event loop.
class WqApplication : public QApplication {
    Q_OBJECT

public:
    static constexpr int kRecentFileCount = 10;

    WqApplication(int& argc, char** argv);
    ~WqApplication() override;

    [[nodiscard]] Jyx_RecentFileList* GetRecentFileList() const { return m_recentFiles; }

private:
    void BuildMainWindow();

    Jyx_RecentFileList* m_recentFiles = nullptr;  // a child of this object
    std::unique_ptr<QMainWindow> m_mainWindow;
};
