#pragma once
#include <QDialog>

// The dialogs that paste special runs with, in their least form until the motion-path and
// timeline editors bring their own: no controls, accepted as they are.

// The motion-parameter paste-special dialog (spline points on the clipboard).
class CPasteSpecialDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPasteSpecialDlg(QWidget* parent = nullptr);
};

// The timeline's paste-special dialog; mode 2 is the one of the canvas views.
class TL_PasteSpecialDlg : public QDialog {
    Q_OBJECT
public:
    TL_PasteSpecialDlg(QWidget* parent, int mode);
    [[nodiscard]] int GetMode() const noexcept { return m_mode; }

private:
    int m_mode = 0;
};
