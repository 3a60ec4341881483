/*
 * Routes the end of an edit in any watched line edit to the panel's own ApplyEdits and blocks
 * re-entry while that runs; the other hooks do nothing by default.
 */
#include "gui/GUT_BasePanelDlg.h"

#include <QtWidgets/QLineEdit>

GUT_BasePanelDlg::GUT_BasePanelDlg(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromUtf8(name));
}

void GUT_BasePanelDlg::InitPanel() {}

void GUT_BasePanelDlg::UpdateFrame() {}

void GUT_BasePanelDlg::ApplyEdits() {}

void GUT_BasePanelDlg::WatchLineEdit(QLineEdit* edit) {
    if (edit == nullptr) return;
    // The unique connection keeps an edit watched twice from calling the slot twice.
    connect(edit, &QLineEdit::editingFinished, this, &GUT_BasePanelDlg::OnLineEditLostFocus, Qt::UniqueConnection);
}

void GUT_BasePanelDlg::OnLineEditLostFocus() {
    if (m_applying) return;
    m_applying = true;
    // Cleared also when ApplyEdits throws, so later edits still apply.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_applying};
    ApplyEdits();
}
