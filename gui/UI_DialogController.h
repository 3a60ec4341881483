#pragma once
#include "platform/UT_String.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class UI_OKCancelButtons;

// Drives a dialog drawn in a form file: loads the form as its dialog widget, finds widgets
// by object name, wires the OK/Cancel pair to Accept() and Reject(), and runs the dialog
// modally or shows it modelessly. Result code: 0 when made, -1 while Exec runs, 1 after
// Accept(), 0 after Reject(). A subclass's Accept() that finds the input unacceptable returns
// without calling the base one and the dialog stays open. The controller owns its dialog
// widget and deletes it with itself; its creator owns the controller.
class UI_DialogController : public QObject {
    Q_OBJECT

public:
    static constexpr int kResultRunning = -1;
    static constexpr int kResultAccepted = 1;
    static constexpr int kResultRejected = 0;

    UI_DialogController(QObject* parent, const char* name);
    ~UI_DialogController() override;
    UI_DialogController(const UI_DialogController&) = delete;
    UI_DialogController& operator=(const UI_DialogController&) = delete;

    // path: a resource path such as "forms/DS_AddLevelDlg.ui". The new widget replaces the
    // dialog widget; the old one is deleted once control is back in the event loop. A form
    // that is missing or cannot be read is reported (critical message naming it), the dialog
    // widget is left as it was, and false is returned.
    bool LoadForm(const char* path, QWidget* parent, bool applyHelp);
    // The same for a window built from a layout file of the styled widgets (under "Styles/").
    bool LoadView(const char* path, QWidget* parent, bool applyHelp);
    // The button pair of that object name, wired to Accept() and Reject(); null when the
    // name is empty or the form has no such pair.
    UI_OKCancelButtons* ConnectOKCancel(const UT_String& name);

    // Runs the dialog modally; 0 without a dialog widget.
    int Exec();
    void Show();
    void Hide();
    [[nodiscard]] bool IsVisible() const;
    [[nodiscard]] int GetResultCode() const noexcept { return m_resultCode; }
    [[nodiscard]] QWidget* GetDialog() const noexcept { return m_dialog.data(); }

    // The widget of that object name and class anywhere in the dialog; null when absent.
    template <class Widget>
    [[nodiscard]] Widget* FindWidget(const char* name) const {
        return m_dialog ? m_dialog->findChild<Widget*>(QString::fromUtf8(name)) : nullptr;
    }

    // Takes the keyboard focus from a line edit of this dialog, so that it hands its text on.
    void CommitFocusedLineEdit();
    // Tooltips and "What's This?" texts of the root and every widget under it are help keys
    // of "UI_HelpStringsPC"; each is replaced by its text (a text that is no key stays).
    static void ApplyHelpTooltips(QWidget* root);

public slots:
    virtual void Accept();
    virtual void Reject();

protected:
    void SetResultCode(int code) noexcept { m_resultCode = code; }

private:
    void ReplaceDialog(QWidget* dialog, bool applyHelp);
    static void ReportMissingForm(const UT_String& path);

    QPointer<QWidget> m_dialog;  // ours; guarded in case its parent widget deletes it first
    int m_resultCode = kResultRejected;
};
