#pragma once
#include "app/JyxCommandTarget.h"
#include "platform/UT_String.h"

#include <QtCore/QPointer>

#include <functional>

class CameraListWidgetWin;
class JyxWindowHost;
class QEvent;
class QObject;
class QWidget;
struct GUT_CmdUI;

// The window commands of the application: the main window's title, the status bar, minimising,
// context help, the animation settings and the camera chooser of the scene views, with the commands
// this program takes without an effect. Owned by the application; the command target
// "windowCommands".
class JyxWindowCommands : public JyxCommandTarget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "windowCommands";

    // Replaces the animation settings dialog (frame rate, camera width and height) of the
    // animation-properties command: true when accepted, with the three values.
    using AnimPropertiesDialog = std::function<bool(QWidget* parent, int& frameRate, int& width, int& height)>;

    explicit JyxWindowCommands(JyxWindowHost& host);
    ~JyxWindowCommands() override;
    JyxWindowCommands(const JyxWindowCommands&) = delete;
    JyxWindowCommands& operator=(const JyxWindowCommands&) = delete;

    // The application name, and " - " with the project's name when it has one.
    void UpdateWindowTitle();
    // The main window's title while no project is open: the application's name alone.
    void ShowApplicationTitle();
    [[nodiscard]] UT_String GetApplicationName() const;
    // Shows and raises a hidden or minimised widget, else hides it; nothing for null.
    static void ToggleWindowVisibility(QWidget* widget);
    // The camera chooser of the scene views: made once the main window has children, then
    // kept until the document's views go; null before.
    [[nodiscard]] CameraListWidgetWin* GetCameraListWidget();
    // The next document's views get a camera chooser of their own.
    void ReleaseCameraListWidget();
    void SetAnimPropertiesDialog(AnimPropertiesDialog dialog) { m_animPropertiesDialog = std::move(dialog); }
    // The application's event filter: true when the event is taken. The What's This bubble
    // closing gives the focus back; the main window restored from a minimised state brings a
    // modal dialog back with it.
    bool FilterEvent(QObject* object, QEvent* event);

public slots:
    void OnShowAnimProperties();
    void OnUpdateShowAnimProperties(GUT_CmdUI* ui) const;
    void OnMinimizeWindow();
    void OnUpdateMinimizeWindow(GUT_CmdUI* ui) const;
    void OnBringAllToFront();
    void OnContextHelp();
    void OnShowStatusBar();
    void OnUpdateShowStatusBar(GUT_CmdUI* ui) const;
    // Commands without an effect in this program.
    void OnTracing();
    void OnUpdateTracing(GUT_CmdUI* ui) const;
    void OnSwitchFileFormat();
    void OnSaveGlobalTemplates();
    void OnUpdateSaveGlobalTemplates(GUT_CmdUI* ui) const;

private:
    JyxWindowHost& m_host;
    AnimPropertiesDialog m_animPropertiesDialog;
    QPointer<QWidget> m_whatsThisFocus;          // the focus widget when What's This mode began
    QPointer<CameraListWidgetWin> m_cameraList;  // a child of the application
};
