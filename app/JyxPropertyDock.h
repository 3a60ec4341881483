#pragma once
#include <QtWidgets/QDockWidget>

#include <optional>

struct GUT_CmdUI;
class QMainWindow;
class QTabWidget;

// Where a layout file places the dock of the property panels: a <dock> element beside the
// window's <layout>, with its "name", its side ("left" or "right") and whether it starts shown.
struct JyxDockPlacement {
    Qt::DockWidgetArea area = Qt::RightDockWidgetArea;
    bool visible = true;
    int minWidth = 0;
};

// The main window's dock that holds the docked panels as tabs. Registered as a command target
// under its object name, so that an action naming it shows or hides it (checked while it is
// shown). Owned by the main window.
class JyxPropertyDock : public QDockWidget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "propertyPanels";

    JyxPropertyDock(QMainWindow* mainWindow, const JyxDockPlacement& placement);
    ~JyxPropertyDock() override;
    JyxPropertyDock(const JyxPropertyDock&) = delete;
    JyxPropertyDock& operator=(const JyxPropertyDock&) = delete;

    // The placement of the dock of that name in the layout file; none when the file names no
    // such dock or cannot be read.
    [[nodiscard]] static std::optional<JyxDockPlacement> ReadPlacement(const QString& layoutPath, const QString& name);

    // Adds the panel as the dock's last tab; the dock owns it.
    void AddPanel(QWidget* panel, const QString& title);
    [[nodiscard]] QTabWidget* GetTabs() const noexcept { return m_tabs; }

public slots:
    // Hidden: shown and raised; else hidden.
    void OnShowPropertyPanels();
    void OnUpdateShowPropertyPanels(GUT_CmdUI* ui);

private:
    QTabWidget* m_tabs = nullptr;
};
