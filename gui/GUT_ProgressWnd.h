#pragma once
#include "platform/UT_Progress.h"

#include <QtWidgets/QProgressDialog>

// The progress report of long operations as a modal progress window. The caller makes one on
// the stack, starts it and hands its UT_Progress side to the worker, which runs on the GUI
// thread and keeps the window alive through ProcessEvents. Values are shown relative to the
// start of the range. Minimising it minimises the main window too, and restoring it gives the
// main window its earlier state back. Constructed hidden with the value -1 (not started).
class GUT_ProgressWnd : public QProgressDialog, public UT_Progress {
    Q_OBJECT

public:
    explicit GUT_ProgressWnd(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                             Qt::WindowFlags flags = {});
    GUT_ProgressWnd(const QString& labelText, const QString& cancelButtonText, int maximum, QWidget* parent = nullptr,
                    const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

    // The maximum shown becomes last - first; step is what Step adds.
    void SetRange(int first, int last, int step) override;
    void Step() override;
    [[nodiscard]] bool WasCanceled() override;
    void SetValue(int value) override;
    // Runs the pending events of the whole application once.
    void ProcessEvents() override;
    void SetText(const UT_String& text) override;
    void SetTitle(const UT_String& text) override;
    // Shows the window; a window that was not started begins at 0.
    void Start() override;
    // Back to "not started" (value -1, not cancelled) and hidden.
    void Finish();
    // From now on neither Escape nor the close button cancels.
    void RemoveCancelButton();

    [[nodiscard]] virtual int GetRangeStart() const { return m_rangeStart; }
    [[nodiscard]] virtual int GetRangeEnd() const { return maximum() + m_rangeStart; }
    [[nodiscard]] virtual int GetStep() const { return m_step; }

    [[nodiscard]] QSize sizeHint() const override;

public slots:
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Setup(const char* name, bool modal);

    int m_rangeStart = 0;
    int m_step = 1;
    bool m_cancellable = true;
    Qt::WindowStates m_savedMainWindowState;  // the main window's state when this one was minimised
};
