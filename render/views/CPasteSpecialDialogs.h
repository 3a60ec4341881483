#pragma once
#include "platform/UT_Dialog.h"

#include <QDialog>

// The motion-parameter paste-special dialog (spline points on the clipboard), in its least
// form until the motion-path editor brings its own: no controls, accepted as it is.
class CPasteSpecialDlg : public QDialog, public UT_Dialog {
    Q_OBJECT
public:
    explicit CPasteSpecialDlg(QWidget* parent = nullptr);

    int DoModal() override;
    [[nodiscard]] int GetResult() const override { return result(); }
    void Show() override { show(); }
    void Hide() override { hide(); }
    [[nodiscard]] bool IsVisible() const override { return isVisible(); }
};
