#pragma once
#include "gui/UI_DialogController.h"

#include "platform/UT_String.h"

class QLabel;
class QLineEdit;

// Asks for a drawing's or an image's new name. Accept trims the name and refuses a name that
// is no file name, then an empty one.
class CRenameCellDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_RenameCellDlg.ui";

    // drawing false: an image cell, titled and labelled as one.
    CRenameCellDlg(bool drawing, QWidget* parent);

    void SetName(const UT_String& name);  // all selected
    [[nodiscard]] UT_String GetName() const;

public slots:
    void Accept() override;

private:
    QLabel* m_nameLabel = nullptr;  // the form's
    QLineEdit* m_nameEdit = nullptr;
};
