#include "app/WqTermination.h"

#include <QtCore/QMetaObject>
#include <QtCore/QSocketNotifier>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <array>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 2> kSignals{SIGTERM, SIGINT};

// The write end of the watcher's pipe; the handler may only write to it.
std::atomic<int> g_writeEnd{-1};
struct sigaction g_previous[kSignals.size()];

extern "C" void OnTerminationSignal(int /*signal*/) {
    const int fd = g_writeEnd.load();
    if (fd < 0) return;
    const char byte = 1;
    // A full pipe already holds a request: nothing is lost by dropping this one.
    (void)!::write(fd, &byte, 1);
}

}  // namespace

WqTermination::WqTermination(QObject* application) : m_application(application) {
    if (g_writeEnd.load() >= 0) return;  // another watcher has the signals
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_writeEnd.store(m_pipe[1]);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
    m_installed = true;
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WqTermination::OnSignalled);
}

WqTermination::~WqTermination() {
    if (m_installed) {
        for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
        g_writeEnd.store(-1);
    }
    delete m_notifier;
    for (const int fd : m_pipe)
        if (fd >= 0) ::close(fd);
}

void WqTermination::OnSignalled() {
    char bytes[16];
    while (::read(m_pipe[0], bytes, sizeof bytes) > 0) {
    }
    // A modal dialog holds "OnQuit()" back: cancel them, innermost first, then quit once
    // their loops have returned.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        if (QApplication::activeModalWidget() == modal) break;  // it refused to close
    }
    QMetaObject::invokeMethod(m_application, "OnQuit", Qt::QueuedConnection);
}
