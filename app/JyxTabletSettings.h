#pragma once
#include <QObject>

#include <functional>

class QDialog;
class QWidget;
struct GUT_CmdUI;

// The pen tablet's settings, from the status bar's "Tablet" button and Help › Tablet
// Settings...: a small modal dialog whose one switch is whether the pen's pressure sets the
// width of the line (the current pen style's switch, as the drawing tools' own command turns
// it). Named "TabletSettings" and registered as command target under that name; owned by the
// application.
class JyxTabletSettings : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "TabletSettings";

    // togglePressure turns the pen's pressure switch and tells the pen's observers; parent
    // gives the window the dialog opens over (may give null).
    JyxTabletSettings(std::function<void()> togglePressure, std::function<QWidget*()> parent);
    ~JyxTabletSettings() override;

    // Runs the dialog and answers its result code; QDialog::exec unless a test sets another.
    void SetDialogRunner(std::function<int(QDialog&)> run) { m_run = std::move(run); }

public slots:
    void OnTabletButtonClicked();
    void OnUpdateTabletButtonClicked(GUT_CmdUI* ui);

private:
    std::function<void()> m_togglePressure;
    std::function<QWidget*()> m_parent;
    std::function<int(QDialog&)> m_run;
};
