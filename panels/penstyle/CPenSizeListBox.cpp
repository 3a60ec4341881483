/*
 * Lists the pens of a CPenStyleList as text rows and renames one in place through a single line
 * edit laid over the row. StartRename opens the edit and OnNewName closes it, whether Return, a
 * lost focus or a new selection leads there. m_editRow ties the two together: it holds the row
 * being renamed, and at -1 OnNewName does nothing. A rename travels as a PenStyleCommand built on
 * a changed copy of the pen, after which the rows are rewritten from the list.
 */
#include "panels/penstyle/CPenSizeListBox.h"

#include "panels/penstyle/PenListBoxItem.h"
#include "panels/penstyle/PenStyleCommand.h"

#include "drawing/CPenStyle.h"
#include "gui/GUT_LineEdit.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

namespace {

// Gives 0 when there is no global cell iterator or it has no scene.
std::int32_t CurrentSceneNumberOfList() {
    const AS_CellIteratorObservable* current = AS_CellIteratorObservable::FindGlobal();
    const CDopeSheetObj* scene = current != nullptr ? current->GetScene() : nullptr;
    return scene != nullptr ? scene->GetNumber() : 0;
}

}  // namespace

CPenSizeListBox::CPenSizeListBox(QWidget* parent, const QString& name) : QListWidget(parent) {
    setObjectName(name);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setItemDelegate(new PenListBoxItem(this));
    connect(this, &QListWidget::itemSelectionChanged, this, &CPenSizeListBox::OnNewName);
    connect(this, &QListWidget::itemDoubleClicked, this, &CPenSizeListBox::OnDoubleClickItem);
}

// The name goes in last because each arg() call fills the lowest place marker left: a pen named
// "%1" put in earlier would have its own text replaced.
QString CPenSizeListBox::RowText(int minimum, int maximum, int smoothing, const QString& name) {
    return QStringLiteral("%1\t%2\t%3\t%4").arg(minimum).arg(maximum).arg(smoothing).arg(name);
}

void CPenSizeListBox::SetPenList(CPenStyleList* list, UT_CommandHistory* history) {
    m_penList = list;
    m_history = history;
    // Cleared before the edit is hidden: hiding can take the focus and end the editing, and
    // OnNewName would then apply the old row number to the new list.
    m_editRow = -1;
    if (m_nameEdit != nullptr) m_nameEdit->hide();
    Reload();
}

void CPenSizeListBox::Reload() {
    // clear() and setCurrentRow() change the selection, which would otherwise call OnNewName in
    // the middle of the rewrite.
    const QSignalBlocker blocker(this);
    const int current = currentRow();
    clear();
    if (m_penList == nullptr) return;
    for (const CPenStyle* pen : *m_penList) {
        auto* item = new QListWidgetItem(RowText(pen->GetSizeInUse(), pen->GetMaximumSize(), pen->GetSmoothing(),
                                                 UT_QStringFromWString(pen->GetName())),
                                         this);
        item->setSizeHint(QSize(0, PenListBoxItem::kRowHeight));
    }
    // The row comes back by position, not by pen: row 4 is not restored when only three rows
    // remain.
    if (current >= 0 && current < count()) setCurrentRow(current);
}

const CPenStyle* CPenSizeListBox::GetPen(int row) const {
    if (m_penList == nullptr || row < 0 || row >= m_penList->GetCount()) return nullptr;
    return m_penList->GetAt(row);
}

void CPenSizeListBox::OnDoubleClickItem(QListWidgetItem* item) {
    // StartRename works on the current row, so the clicked item has to become current first.
    if (item != nullptr) setCurrentItem(item);
    StartRename();
}

void CPenSizeListBox::StartRename() {
    const int row = currentRow();
    if (m_penList == nullptr || row < 0 || row >= m_penList->GetCount()) return;
    m_editRow = row;
    // Made once and reused; as a child of the viewport it shares the coordinates of
    // visualItemRect.
    if (m_nameEdit == nullptr) {
        auto* edit = new GUT_LineEdit(viewport(), QStringLiteral("penNameEdit"));
        connect(edit, &QLineEdit::editingFinished, this, &CPenSizeListBox::OnNewName);
        m_nameEdit = edit;
    }
    // Over the name column of the row, 2 pixels inside its top left and 1 outside its bottom right.
    const QRect rowRect = visualItemRect(item(row));
    const QRect name = PenListBoxItem::ComputeLayout(QRect(rowRect.left(), rowRect.top(), viewport()->width(),
                                                           rowRect.height()))
                           .name;
    m_nameEdit->setGeometry(name.adjusted(2, 2, 1, 1));
    m_nameEdit->setText(UT_QStringFromWString(m_penList->GetAt(row)->GetName()));
    m_nameEdit->show();
    m_nameEdit->setFocus();
    m_nameEdit->selectAll();
}

void CPenSizeListBox::OnNewName() {
    // The warning takes the focus from the edit, which would commit again.
    if (m_editRow == -1 || m_committing || m_nameEdit == nullptr || m_penList == nullptr) return;
    // The list may have become shorter while the edit was open; the rename is then dropped.
    if (m_editRow >= m_penList->GetCount()) {
        m_editRow = -1;
        m_nameEdit->hide();
        return;
    }
    const UT_String name = UT_WStringFromQString(m_nameEdit->text());
    m_committing = true;
    for (int index = 0; index < m_penList->GetCount(); ++index) {
        if (index == m_editRow || m_penList->GetAt(index)->GetName() != name) continue;
        (void)UT_ShowWarning(UT_GetLocalizedString("IDS_NAME_ALREADY_EXIST"));
        // Cleared before the edit reopens, or the guard at the top would turn away the next
        // commit.
        m_committing = false;
        StartRename();
        return;
    }
    CPenStyle renamed(*m_penList->GetAt(m_editRow));
    renamed.SetName(name);
    PenStyleCommand command(renamed, m_penList, PenStyleCommand::kRename, m_editRow, CurrentSceneNumberOfList(), 0);
    // Without a history the rename still happens, but leaves no undo step.
    if (m_history != nullptr) (void)m_history->Execute(command, UT_GetLocalizedString("IDS_KWY_RENAME_PEN_COMMAND"));
    else (void)command.Execute();
    const int row = m_editRow;
    m_editRow = -1;
    m_nameEdit->hide();
    m_committing = false;
    // The editor panel does not reload the rows while m_editRow is set, so the list does it here
    // once the rename is over.
    Reload();
    setCurrentRow(row);
}
