#pragma once
#include <QtWidgets/QDialog>

// The introduction dialog offered when the program starts. Its content is a layout file that
// the caller loads into it before ConnectButtons; the buttons open the sample project, start a
// new project, open the user guide or show the quick-start video. Run modally by its owner.
class SU_IntroductionDlg : public QDialog {
    Q_OBJECT

public:
    // The results of exec besides a plain close (0).
    static constexpr int kOpenSampleProject = 21;
    static constexpr int kStartNewProject = 22;

    explicit SU_IntroductionDlg(QWidget* parent);

    // Connects each of the four buttons of the layout, found by name among the dialog's
    // descendants, to the slot of that name; a missing button is left out.
    void ConnectButtons();

public slots:
    void OnBtnQuickStartVideo();
    void OnBtnUserGuide();
    void OnBtnOpenSampleProject();
    void OnBtnStartNew();
};
