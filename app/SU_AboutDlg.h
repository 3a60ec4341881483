#pragma once
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

class SU_CreditsPopup;

// The about box: the product's picture, full name and build text, with Credits and Close.
// Made on the stack of the about command and run modally.
class SU_AboutDlg : public QDialog {
    Q_OBJECT

public:
    SU_AboutDlg(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);

    // The build text shown: the version text, ".", the build number.
    [[nodiscard]] static QString BuildText();

public slots:
    // Shows the scrolling credits, made on the first press and restarted on every further one.
    void credits();

public:
    // The credits popup once Credits has been pressed, else null.
    [[nodiscard]] SU_CreditsPopup* GetCreditsPopup() const;

private:
    QPointer<SU_CreditsPopup> m_creditsPopup;  // a child of this box
};
