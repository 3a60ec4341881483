#pragma once
#include "gui/UI_DialogController.h"

#include "platform/UT_String.h"

class CDopeSheetObj;
class QComboBox;
class QLineEdit;
class QSpinBox;

// Asks for the kind, name and number of a new element. Accept trims the name and refuses, in
// this order, a number of 100 or more, an empty name, a name that is no file name, and a name
// the scene already uses (only when a scene is set).
class CAddLevelDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_AddLevelDlg.ui";
    static constexpr int kNumberLimit = 100;

    explicit CAddLevelDlg(QWidget* parent);

    void SetScene(const CDopeSheetObj* scene) noexcept { m_scene = scene; }
    void SetType(int type);  // the combo box index; the caller fills the kinds
    [[nodiscard]] int GetType() const;
    void SetName(const UT_String& name);
    [[nodiscard]] UT_String GetName() const;
    void SetNumber(int number);
    [[nodiscard]] int GetNumber() const;
    [[nodiscard]] bool IsNameUsed(const UT_String& name) const;

public slots:
    void Accept() override;

private:
    QComboBox* m_typeComboBox = nullptr;  // the form's
    QLineEdit* m_nameEdit = nullptr;
    QSpinBox* m_numberEdit = nullptr;
    const CDopeSheetObj* m_scene = nullptr;  // not owned; may be null
};
