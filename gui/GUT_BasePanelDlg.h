#pragma once
#include <QtWidgets/QWidget>

class QLineEdit;

// Base of the docked property panels: its creator loads the panel's form, then calls InitPanel
// once; UpdatePanel rewrites every widget from the model; edits typed into the panel's line
// edits are applied (ApplyEdits) when one loses the focus or Return is pressed. Owned by its
// parent widget. GUI thread only.
class GUT_BasePanelDlg : public QWidget {
    Q_OBJECT

public:
    GUT_BasePanelDlg(QWidget* parent, const char* name);

    // Setup after the form is loaded: find the form's widgets, connect them. Nothing here.
    virtual void InitPanel();
    // Rewrites every widget of the panel from the model.
    virtual void UpdatePanel() = 0;
    // The current frame changed. Nothing here.
    virtual void UpdateFrame();
    // Reads the edited values and applies them (panels build undoable commands here). Nothing here.
    virtual void ApplyEdits();

    // Applies the panel's edits when the line edit finishes an edit: Return, or the focus
    // leaving it. Qt's editingFinished covers both, so it is the one signal connected.
    void WatchLineEdit(QLineEdit* edit);
    [[nodiscard]] bool IsApplying() const noexcept { return m_applying; }

public slots:
    // Runs ApplyEdits unless an apply is running already (an apply that moves the focus
    // makes the line edit lose it: that must not apply a second time).
    void OnLineEditLostFocus();

private:
    bool m_applying = false;
};
