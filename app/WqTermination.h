#pragma once
#include <QtCore/QObject>

class QSocketNotifier;

// Ends the program as a Quit would when the system asks it to stop (SIGTERM at log-out or
// shut-down, SIGINT from a terminal): open dialogs are cancelled and the application's
// "OnQuit()" runs on the event loop, so the settings are written as on any other exit.
// One exists while the event loop runs; it puts the previous handlers back when it goes.
class WqTermination : public QObject {
    Q_OBJECT

public:
    explicit WqTermination(QObject* application);
    ~WqTermination() override;
    WqTermination(const WqTermination&) = delete;
    WqTermination& operator=(const WqTermination&) = delete;

private:
    void OnSignalled();

    QObject* m_application;
    QSocketNotifier* m_notifier = nullptr;
    int m_pipe[2] = {-1, -1};
    bool m_installed = false;
};
