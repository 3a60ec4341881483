/*
 * Maps the caller's range onto a progress bar that starts at 0 and lets the worker poll for
 * cancelling. The bar's own value doubles as state: -1 means not started, which Start turns into
 * 0. SetRange has to come before SetValue, which subtracts the start of the range, and Start
 * before Step, which adds to the bar's present value.
 */
#include "gui/GUT_ProgressWnd.h"

#include "gui/GUT_MainWindow.h"

#include "platform/UT_QtString.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>

namespace {

constexpr int kExtraWidth = 64;  // room for longer labels than the dialog's own hint allows
constexpr int kNotStarted = -1;

Qt::WindowFlags WindowFlagsWith(Qt::WindowFlags extra) {
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
           Qt::WindowCloseButtonHint | extra;
}

}  // namespace

GUT_ProgressWnd::GUT_ProgressWnd(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QProgressDialog(parent, WindowFlagsWith(flags)) {
    Setup(name, modal);
}

GUT_ProgressWnd::GUT_ProgressWnd(const QString& labelText, const QString& cancelButtonText, int maximum,
                                 QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QProgressDialog(labelText, cancelButtonText, 0, maximum, parent, WindowFlagsWith(flags)) {
    Setup(name, modal);
}

void GUT_ProgressWnd::Setup(const char* name, bool modal) {
    if (name != nullptr) setObjectName(QString::fromUtf8(name));
    // The dialog would otherwise show itself after its own delay even when never started.
    reset();
    if (modal) {
        setWindowModality(Qt::ApplicationModal);
        setModal(true);
        // At its maximum the dialog resets itself; with auto-close on it would also hide, before
        // the caller calls Finish.
        setAutoClose(false);
    }
    setMinimumDuration(0);
}

void GUT_ProgressWnd::SetRange(int first, int last, int step) {
    m_step = step;
    m_rangeStart = first;
    // A range of 10 to 60 gives a maximum of 50, and SetValue(35) then shows 25.
    setMaximum(last - first);
}

// On a modal dialog setValue also processes pending events, so other slots may run before it
// returns.
void GUT_ProgressWnd::Step() { setValue(value() + m_step); }

bool GUT_ProgressWnd::WasCanceled() { return wasCanceled(); }

void GUT_ProgressWnd::SetValue(int value) { setValue(value - m_rangeStart); }

void GUT_ProgressWnd::ProcessEvents() { QCoreApplication::processEvents(); }

void GUT_ProgressWnd::SetText(const UT_String& text) { setLabelText(UT_QStringFromWString(text)); }

void GUT_ProgressWnd::SetTitle(const UT_String& text) { setWindowTitle(UT_QStringFromWString(text)); }

void GUT_ProgressWnd::Start() {
    show();
    if (value() == kNotStarted) setValue(0);
}

void GUT_ProgressWnd::Finish() {
    reset();  // the bar's value below its minimum: -1, not started
    // Needed for modal windows, as reset hides only with auto-close on.
    hide();
}

void GUT_ProgressWnd::RemoveCancelButton() {
    m_cancellable = false;
    setCancelButton(nullptr);
}

QSize GUT_ProgressWnd::sizeHint() const {
    const QSize hint = QProgressDialog::sizeHint();
    return {hint.width() + kExtraWidth, hint.height()};
}

void GUT_ProgressWnd::reject() {
    if (!m_cancellable) return;
    QDialog::reject();
    // QDialog::reject only closes the dialog; cancel sets the flag that WasCanceled reports to the
    // worker.
    cancel();
}

void GUT_ProgressWnd::closeEvent(QCloseEvent* event) {
    if (!m_cancellable) {
        event->ignore();
        return;
    }
    QProgressDialog::closeEvent(event);
    cancel();
}

void GUT_ProgressWnd::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        QWidget* mainWindow = GUT_GetMainWindow();
        if (mainWindow != nullptr && mainWindow != this) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if (windowState() == Qt::WindowMinimized) {
                // Saved before the next line changes it, or the main window would come back
                // minimised.
                m_savedMainWindowState = mainWindow->windowState();
                mainWindow->setWindowState(Qt::WindowMinimized);
            } else if ((change->oldState() & Qt::WindowMinimized) != 0) {
                mainWindow->setWindowState(m_savedMainWindowState);
            }
        }
    }
    QProgressDialog::changeEvent(event);
}
