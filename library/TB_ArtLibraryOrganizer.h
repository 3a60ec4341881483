#pragma once
#include <QtWidgets/QDialog>

// The modal dialog in which the user picks the favourite projects of the art library. Built
// with its parent, prepared by Initialize and run with exec; it applies its own changes. For
// now it offers only a Close button.
class TB_ArtLibraryOrganizer : public QDialog {
    Q_OBJECT
public:
    explicit TB_ArtLibraryOrganizer(QWidget* parent);
    ~TB_ArtLibraryOrganizer() override;

    // Builds the dialog's content; once.
    void Initialize();

private:
    bool m_initialized = false;
};
