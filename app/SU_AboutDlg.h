#pragma once
#include <QtWidgets/QDialog>

// The about box: the product's picture, full name and build text, with Credits and Close.
// Made on the stack of the about command and run modally.
class SU_AboutDlg : public QDialog {
    Q_OBJECT

public:
    SU_AboutDlg(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);

    // The build text shown: the version text, ".", the build number.
    [[nodiscard]] static QString BuildText();

public slots:
    // Shows the scrolling credits; nothing until the credits window exists.
    void credits() {}
};
