#pragma once
#include <QtWidgets/QToolBar>

class QMainWindow;
struct GUT_CmdUI;

// A toolbar of the main window, registered as a named command target under its object name,
// so that an action naming it can show, raise or hide it (OnShowToolBar), checked while it is
// visible. Owned by the main window.
class GUT_ToolBar : public QToolBar {
    Q_OBJECT

public:
    GUT_ToolBar(QMainWindow* mainWindow, const QString& name);
    GUT_ToolBar(const QString& title, QMainWindow* mainWindow, const QString& name);

    // Enables the command and checks it (toolbar and menu check) while the toolbar is visible.
    virtual void UpdateShowToolBar(GUT_CmdUI* ui);

public slots:
    void LoadPosition();
    void SavePosition();
    // Hidden: shown and raised; minimised: shown normally and raised; else hidden.
    void OnShowToolBar();
    void OnUpdateShowToolBar(GUT_CmdUI* ui);
    // The definition loader connects orientationChanged here.
    void TrackOrientation(Qt::Orientation orientation);

private:
    void Register(QMainWindow* mainWindow, const QString& name);
};
