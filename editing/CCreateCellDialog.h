#pragma once
#include "gui/UI_DialogController.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QSpinBox;

// Asks how many cells to create (1 to 999), whether they are named, whether in every element,
// and whether before or after the current cell. "In all elements" forces the named box off
// while it is checked and gives back its state afterwards; without named cells the named box
// stays off and disabled. Read through the getters once Exec answered 1.
class CCreateCellDialog : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_CreateCellDlg.ui";
    static constexpr int kMinimumCount = 1;
    static constexpr int kMaximumCount = 999;

    CCreateCellDialog(bool namedAllowed, QWidget* parent);

    [[nodiscard]] int GetNumber() const;
    void SetNumber(int number);  // also selects the text
    [[nodiscard]] bool IsNamed() const;
    void SetNamed(bool named);
    [[nodiscard]] bool IsInAllElements() const;
    void SetInAllElements(bool all);
    [[nodiscard]] bool IsBefore() const;
    void SetBefore(bool before);  // after becomes the opposite

public slots:
    void OnInAllElementsToggled();
    void Accept() override;

private:
    QSpinBox* m_numberEdit = nullptr;  // the form's
    QCheckBox* m_namedCheckBox = nullptr;
    QCheckBox* m_inAllElementsCheckBox = nullptr;
    QRadioButton* m_beforeButton = nullptr;
    QRadioButton* m_afterButton = nullptr;
    QButtonGroup* m_placeGroup = nullptr;  // ids 0 before, 1 after
    bool m_namedAllowed = false;
    bool m_namedRemembered = false;  // the named box before "in all elements" forced it off
    bool m_forced = false;
};
