#pragma once
#include "gui/UI_DialogController.h"

#include "platform/UT_String.h"

class CDopeSheetObj;
class QLineEdit;

// Asks for an element's new name. Accept trims the name and refuses, in this order, another
// element's name (letter case aside; the element's own name in other letters passes), a name
// that is no file name, and an empty name.
class CRenameDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_RenameDlg.ui";

    CRenameDlg(const UT_String& title, QWidget* parent);

    void SetScene(const CDopeSheetObj* scene) noexcept { m_scene = scene; }
    // The element's present name: put into the edit, all selected.
    void SetName(const UT_String& name);
    [[nodiscard]] UT_String GetName() const;
    [[nodiscard]] bool IsNameUsed(const UT_String& name) const;

public slots:
    void Accept() override;

private:
    QLineEdit* m_nameEdit = nullptr;         // the form's
    const CDopeSheetObj* m_scene = nullptr;  // not owned; may be null
    UT_String m_presentName;
};
