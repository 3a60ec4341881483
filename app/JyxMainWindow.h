#pragma once
#include <QtCore/QRect>
#include <QtWidgets/QMainWindow>

#include <functional>

// The program's main window: a plain main window whose central area the application rebuilds
// from a layout file for each project. Its tool-bar and dock areas offer no context menu.
// Closing it asks the application whether the project may close, and keeps its geometry.
// Owned by the application.
class JyxMainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Asked before the window closes; false keeps it open.
    using CloseQuestion = std::function<bool()>;

    explicit JyxMainWindow(CloseQuestion mayClose = {});

    QMenu* createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CloseQuestion m_mayClose;
};

// The size a first start gives the window: 1015 by 670 plus the menu bar.
inline constexpr int kMainWindowWidth = 1015;
inline constexpr int kMainWindowHeight = 670;

// Restores the geometry saved under "General/" "mainWindowPos"; without one, centres a window
// of the first-start size in the available area when it fits with its decorations, otherwise
// maximises it. The area is the window's screen's available area unless one is given.
void RestoreMainWindowGeometry(QMainWindow& window, const QRect& available = {});
// Writes the window's geometry (Qt's geometry bytes, as hexadecimal text) under
// "General/" "mainWindowPos".
void SaveMainWindowGeometry(const QMainWindow& window);
