#pragma once
#include "gui/GUT_LineEdit.h"

#include "platform/UT_String.h"

#include <QtCore/QPointer>

#include <cstdint>

// The in-place rename field that the dope sheet and the timeline place over an element's
// name. StartEdit opens it for the level at the application's current cell; Return, the
// focus leaving it or editingFinished end the edit: a valid new name renames that level as
// one undo step, an invalid one is reported and the edit goes on with the old name; Escape
// closes it without renaming. The level is the one the edit was opened for, even when the
// current cell moves before the edit ends. Created once by its owner, hidden between edits.
class GUT_RenameLineEdit : public GUT_LineEdit {
    Q_OBJECT

public:
    // Names are file names of at most this many characters.
    static constexpr int kMaxNameLength = 20;

    GUT_RenameLineEdit(QWidget* parent, const QString& name);

    // Opens the edit with the name, all selected, for the level at the current cell.
    void StartEdit(const UT_String& name);
    [[nodiscard]] bool IsEditing() const noexcept { return m_editing; }
    [[nodiscard]] std::int32_t GetEditedLevelId() const noexcept { return m_levelId; }

public slots:
    void OnLineEditLostFocus();
    // Checks the typed name and renames, or reports and lets the user edit on.
    void OnFinishedEdition();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The key of the message (table "DS_Strings") that refuses the name; null when it passes.
    [[nodiscard]] const char* CheckName(const UT_String& name) const;
    void FinishOnce();
    void GiveFocusBack();
    // Renames the level the edit was opened for through the project's history, as one undo
    // step "IDS_RENAME_ELEMENT".
    void RenameLevel(const UT_String& name) const;

    bool m_editing = false;
    UT_String m_oldName;
    bool m_finishing = false;
    QPointer<QWidget> m_previousFocus;  // not owned
    std::int32_t m_sceneNumber = -1;    // the level the edit was opened for
    std::int32_t m_levelId = -1;
};
