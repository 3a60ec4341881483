/*
 * Edits a working copy of the current pen, m_pen, and sends its changes out as PenStyleCommands.
 * The slider and text handlers change m_pen and call ApplyEdit, which decides whether the command
 * goes through the project's history. Changes made elsewhere arrive in OnPenStyleChanged, which
 * copies the current pen back into m_pen, looks up its row and refills the controls. Choosing a
 * row or receiving a new list goes through ApplyToCurrentPen instead, which writes m_pen straight
 * into the current pen and records nothing. InitPanel has to run after the form is loaded, since
 * it finds the widgets and registers the observer.
 */
#include "panels/penstyle/CPenStyleEditorDlg.h"

#include "panels/penstyle/CPenSizeListBox.h"
#include "panels/penstyle/CPenStyleEditorView.h"
#include "panels/penstyle/EditPenListCommand.h"
#include "panels/penstyle/PenStyleCommand.h"

#include "gui/UI_WidgetFactory.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QFile>
#include <QtGui/QValidator>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <cstdlib>

namespace {

// Gives 0 when there is no global cell iterator or it has no scene.
std::int32_t CurrentSceneNumberOfEditor() {
    const AS_CellIteratorObservable* current = AS_CellIteratorObservable::FindGlobal();
    const CDopeSheetObj* scene = current != nullptr ? current->GetScene() : nullptr;
    return scene != nullptr ? scene->GetNumber() : 0;
}

// The text as a decimal number the way atoi reads it (0 when it starts with none).
int PenEditorAtoi(const UT_String& text) { return std::atoi(UT_CStringFromWString(text).c_str()); }

}  // namespace

CPenStyleEditorDlg::CPenStyleEditorDlg(QWidget* parent, const char* name) : GUT_PropertyPanel(parent, name) {}

// A panel that never went through InitPanel is not registered; one that did must leave the shared
// observable, which would otherwise go on calling a destroyed object.
CPenStyleEditorDlg::~CPenStyleEditorDlg() {
    if (m_observing) GR_PenStyleObservable::Instance().RemoveObserver(this);
}

void CPenStyleEditorDlg::RegisterWidgetClasses() {
    UI_WidgetFactory::RegisterCreator(QStringLiteral("CPenStyleEditorDlg"), [](QWidget* parent, const QString& name) {
        return new CPenStyleEditorDlg(parent, name.toUtf8().constData());
    });
    UI_WidgetFactory::RegisterCreator(QStringLiteral("CPenSizeListBox"), [](QWidget* parent, const QString& name) {
        return new CPenSizeListBox(parent, name);
    });
    UI_WidgetFactory::RegisterCreator(QStringLiteral("CPenStyleEditorView"), [](QWidget* parent, const QString& name) {
        return new CPenStyleEditorView(parent, name);
    });
}

CPenStyleEditorDlg* CPenStyleEditorDlg::Create(QWidget* parent) {
    // The form names these classes, so their creators have to be known to the factory before it is
    // loaded.
    RegisterWidgetClasses();
    auto* panel = UI_WidgetFactory::LoadResourceFormAs<CPenStyleEditorDlg>(kFormPath, parent);
    // The factory constructs the panel before its child widgets exist, so looking them up has to
    // wait until the load has returned. A form that cannot be loaded gives null.
    if (panel != nullptr) panel->InitPanel();
    return panel;
}

void CPenStyleEditorDlg::InitPanel() {
    // Widgets are found by object name. One that the form lacks stays null, which is why the
    // handlers test their pointers before use.
    m_preview = findChild<QWidget*>(QStringLiteral("penStylePreview"));
    m_maxSlider = findChild<QSlider*>(QStringLiteral("m_maxSlider"));
    m_smoothSlider = findChild<QSlider*>(QStringLiteral("m_smoothSlider"));
    m_maxEdit = findChild<QLineEdit*>(QStringLiteral("m_maxLineEdit"));
    m_smoothEdit = findChild<QLineEdit*>(QStringLiteral("m_smoothLineEdit"));
    m_list = findChild<CPenSizeListBox*>(QStringLiteral("m_penList"));
    // With no current pen, m_pen keeps its default values.
    if (const CPenStyle* current = GR_PenStyleManager::GetCurrentPenStyle()) m_pen = *current;
    // The minimum is the user's; only a maximum below the least one is raised.
    if (m_pen.GetMaximumSize() < kLeastMaximum) m_pen.SetSizes(m_pen.GetMinimumSize(), kLeastMaximum);
    if (m_maxEdit != nullptr) {
        // Any number is typed freely; below the least maximum it becomes the least at commit.
        m_maxEdit->setValidator(new QIntValidator(0, kLargestMaximum, m_maxEdit));
        // With a validator set, QLineEdit sends editingFinished only for acceptable text, so an
        // emptied field commits nothing.
        connect(m_maxEdit, &QLineEdit::editingFinished, this, &CPenStyleEditorDlg::CommitMaxEdit);
    }
    if (m_smoothEdit != nullptr) {
        m_smoothEdit->setValidator(new QIntValidator(0, kLargestSmoothing, m_smoothEdit));
        connect(m_smoothEdit, &QLineEdit::editingFinished, this, &CPenStyleEditorDlg::CommitSmoothEdit);
    }
    if (m_maxSlider != nullptr) {
        // During a drag valueChanged reports the moves and sliderReleased the end; ApplyEdit needs
        // both to make one undo step of them.
        connect(m_maxSlider, &QSlider::sliderReleased, this, &CPenStyleEditorDlg::EndMaxSliderEdit);
        connect(m_maxSlider, &QSlider::valueChanged, this, &CPenStyleEditorDlg::OnMaxSliderEdit);
    }
    if (m_smoothSlider != nullptr) {
        connect(m_smoothSlider, &QSlider::sliderReleased, this, &CPenStyleEditorDlg::EndSmoothSliderEdit);
        connect(m_smoothSlider, &QSlider::valueChanged, this, &CPenStyleEditorDlg::OnSmoothSliderEdit);
    }
    // Only a click takes over a row's pen. Row changes made by code, such as the list restoring
    // its current row after a reload, leave the panel's pen alone.
    if (m_list != nullptr)
        connect(m_list, &QListWidget::itemClicked, this, &CPenStyleEditorDlg::OnSelChange);
    // Adding and deleting pens from the panel is not offered.
    for (const char* name : {"m_newPenButton", "m_deletePenButton"})
        if (auto* button = findChild<QAbstractButton*>(QString::fromLatin1(name))) button->setEnabled(false);
    if (!m_observing) {
        GR_PenStyleObservable::Instance().AddObserver(this);
        // Tells the destructor to unregister, and keeps a second call from registering the panel
        // twice.
        m_observing = true;
    }
    UpdateControls();
}

void CPenStyleEditorDlg::UpdatePanel() { UpdateControls(); }

void CPenStyleEditorDlg::OnDocumentChanged(JyxDocument* document) {
    // With no document or no project, list and history are both passed on as null: the rows are
    // emptied and later edits run outside any history.
    CAnimationSetObj* project = document != nullptr ? document->GetAnimationSet() : nullptr;
    SetPenList(project != nullptr ? project->GetPenStyles() : nullptr,
               project != nullptr ? project->GetCommandHistory() : nullptr);
}

void CPenStyleEditorDlg::SetPenList(CPenStyleList* list, UT_CommandHistory* history) {
    m_history = history;
    m_penList = list;
    if (m_list != nullptr) m_list->SetPenList(list, history);
    if (list != nullptr) {
        // A new list does not change the pen in use: the current pen is only looked up in it,
        // giving -1 if it is not there, and then receives the panel's values again.
        m_listIndex = FindCurrentInList();
        ApplyToCurrentPen();
    }
    update();
}

void CPenStyleEditorDlg::OnPenAdded(const CPenStyle& /*pen*/, int index) {
    m_listIndex = index;
    ApplyToCurrentPen();
}

void CPenStyleEditorDlg::OnPenRemoved(int index) {
    const int count = m_penList != nullptr ? m_penList->GetCount() : 0;
    // Holds the index to the rows the list has now: with four pens, 4 becomes 3 and 1 stays 1. The
    // count is tested first because std::clamp needs an upper bound that is not below the lower
    // one. An empty or null list gives 0.
    m_listIndex = count > 0 ? std::clamp(index, 0, count - 1) : 0;
    ApplyToCurrentPen();
}

void CPenStyleEditorDlg::ApplyToCurrentPen() {
    CPenStyle* current = GR_PenStyleManager::GetCurrentPenStyle();
    if (current == nullptr) return;
    // The assignment replaces the whole pen, so the line colour is saved before it and put back
    // after it. Without this, picking a row would also change the colour being drawn with.
    const UT_UniqueId color = current->GetLineColorId();
    *current = m_pen;
    current->SetLineColorId(color);
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {ToInt(GR_PenStyleChange::kEdited), true, true, 0, 1});
}

int CPenStyleEditorDlg::FindCurrentInList() const {
    const CPenStyle* current = GR_PenStyleManager::GetCurrentPenStyle();
    // -1 stands for a pen that belongs to no row. While the panel is detached that is the answer
    // even if an equal pen is in the list.
    if (m_penList == nullptr || m_detached || current == nullptr) return -1;
    const auto found = m_penList->Find(*current);
    return found == m_penList->end() ? -1 : static_cast<int>(found - m_penList->begin());
}

void CPenStyleEditorDlg::OnPenStyleChanged(const OB_PenStyleUpdateData& data) {
    const auto code = static_cast<GR_PenStyleChange>(data.code);
    // Set before the switch because FindCurrentInList reads it. Detached, the panel disables the
    // smoothing controls and keeps its edits out of the history.
    if (code == GR_PenStyleChange::kPressureToggled) m_detached = data.one == 0;
    switch (code) {
    case GR_PenStyleChange::kEdited:
    case GR_PenStyleChange::kEditedToo:
    case GR_PenStyleChange::kCurrentPen:
    case GR_PenStyleChange::kPressureToggled:
    case GR_PenStyleChange::kRenamed:
        // m_pen is overwritten by the current pen, so values held only in the panel do not outlast
        // these notifications.
        if (const CPenStyle* current = GR_PenStyleManager::GetCurrentPenStyle()) m_pen = *current;
        m_listIndex = FindCurrentInList();
        break;
    default:
        break;
    }
    UpdateControls();
    // The rows show sizes, smoothing and name, so a line colour change cannot alter them. While a
    // row is being renamed the reload is left out, as it would replace the rows under the open
    // edit.
    if (m_list != nullptr && code != GR_PenStyleChange::kLineColor && m_list->GetEditRow() == -1) m_list->Reload();
}

void CPenStyleEditorDlg::UpdateControls() {
    if (m_maxSlider != nullptr) {
        // Without the blocker setValue would emit valueChanged, and merely showing a value would
        // run OnMaxSliderEdit and count as a new edit. The other blockers here likewise keep a
        // refresh from looking like user input.
        const QSignalBlocker blocker(m_maxSlider);
        m_maxSlider->setValue(m_pen.GetMaximumSize());
    }
    if (m_maxEdit != nullptr) {
        const QSignalBlocker blocker(m_maxEdit);
        m_maxEdit->setText(QString::number(m_pen.GetMaximumSize()));
    }
    for (QWidget* control : {static_cast<QWidget*>(m_smoothSlider), static_cast<QWidget*>(m_smoothEdit)})
        if (control != nullptr) control->setEnabled(!m_detached);
    // While detached, the disabled smoothing controls keep the last value they showed.
    if (!m_detached) {
        if (m_smoothSlider != nullptr) {
            const QSignalBlocker blocker(m_smoothSlider);
            m_smoothSlider->setValue(m_pen.GetSmoothing());
        }
        if (m_smoothEdit != nullptr) {
            const QSignalBlocker blocker(m_smoothEdit);
            m_smoothEdit->setText(QString::number(m_pen.GetSmoothing()));
        }
    }
    if (m_preview != nullptr) m_preview->update();
}

// Turns a whole drag into one undo step. From kIdle, a drag of three moves and a release passes
// through kFirstDragStep, kLaterDragStep, kLaterDragStep and kDragEnded, then returns to kIdle;
// only the first of these commands goes through the history. A typed value or a key step passes
// isSlider as false, stays in kIdle and is recorded on its own.
void CPenStyleEditorDlg::ApplyEdit(bool isSlider, bool isEnd) {
    if (isEnd && (m_sliderState == kFirstDragStep || m_sliderState == kLaterDragStep)) {
        m_sliderState = kDragEnded;
    } else if (isSlider) {
        if (m_sliderState == kIdle) m_sliderState = kFirstDragStep;
        else if (m_sliderState == kFirstDragStep) m_sliderState = kLaterDragStep;
    }
    // Built after the state has moved on, since the command is given the state of this very step.
    PenStyleCommand command(m_pen, m_penList, PenStyleCommand::kEdit, m_listIndex, CurrentSceneNumberOfEditor(),
                            m_sliderState);
    if (m_history != nullptr && !m_detached && (m_sliderState == kIdle || m_sliderState == kFirstDragStep))
        (void)m_history->Execute(command, UT_GetLocalizedString("IDS_KWY_EDIT_PEN_COMMAND"));
    else
        (void)command.Execute();
    // Reset only after the command has run, so that the next drag starts a new undo step.
    if (m_sliderState == kDragEnded) m_sliderState = kIdle;
}

// Where pressure applies, the minimum may not exceed the maximum and follows it down: sizes 5 and
// 10 with a new maximum of 3 become 3 and 3. Where it does not apply, the minimum is passed on
// unchanged, here 5 and 3.
void CPenStyleEditorDlg::SetMaximum(std::int32_t maximum) {
    std::int32_t minimum = m_pen.GetMinimumSize();
    if (m_pen.GetPressureApplies() && minimum > maximum) minimum = maximum;
    m_pen.SetSizes(minimum, maximum);
}

void CPenStyleEditorDlg::EndMinSliderEdit() { ApplyEdit(true, true); }

void CPenStyleEditorDlg::EndMaxSliderEdit() {
    if (m_maxSlider == nullptr) return;
    // The moves of a drag pass on the slider's value as it is; the least maximum is enforced here,
    // on release.
    SetMaximum(std::max(m_maxSlider->value(), kLeastMaximum));
    ApplyEdit(true, true);
}

void CPenStyleEditorDlg::EndSmoothSliderEdit() {
    if (m_smoothSlider == nullptr) return;
    m_pen.SetSmoothing(m_smoothSlider->value());
    ApplyEdit(true, true);
}

void CPenStyleEditorDlg::OnMinSliderEdit(int /*value*/) { ApplyEdit(true, false); }

void CPenStyleEditorDlg::OnMaxSliderEdit(int /*value*/) {
    if (m_maxSlider == nullptr) return;
    SetMaximum(m_maxSlider->value());
    // A change without the handle held (a page step, a key) is a plain edit of its own.
    ApplyEdit(m_maxSlider->isSliderDown(), false);
}

void CPenStyleEditorDlg::OnSmoothSliderEdit(int /*value*/) {
    if (m_smoothSlider == nullptr) return;
    m_pen.SetSmoothing(m_smoothSlider->value());
    ApplyEdit(m_smoothSlider->isSliderDown(), false);
}

// Here the minimum wins: 8 typed against a maximum of 5 gives 8 and 8, whereas SetMaximum moves
// the minimum instead.
void CPenStyleEditorDlg::OnMinEdit(const QString& text) {
    const std::int32_t minimum = PenEditorAtoi(UT_WStringFromQString(text));
    m_pen.SetSizes(minimum, std::max(m_pen.GetMaximumSize(), minimum));
    ApplyEdit(false, false);
}

void CPenStyleEditorDlg::OnMaxEdit(const QString& text) {
    std::int32_t value = PenEditorAtoi(UT_WStringFromQString(text));
    // Text that does not start with a number reads as 0 and so also ends up here. The field is
    // corrected along with the value, so that both show the same maximum.
    if (value < kLeastMaximum) {
        value = kLeastMaximum;
        if (m_maxEdit != nullptr) {
            const QSignalBlocker blocker(m_maxEdit);
            m_maxEdit->setText(QString::number(kLeastMaximum));
        }
    }
    SetMaximum(value);
    ApplyEdit(false, false);
}

// The number is not limited here; the range comes from the validator that InitPanel puts on the
// edit.
void CPenStyleEditorDlg::OnSmoothEdit(const QString& text) {
    m_pen.SetSmoothing(PenEditorAtoi(UT_WStringFromQString(text)));
    ApplyEdit(false, false);
}

void CPenStyleEditorDlg::CommitMaxEdit() {
    if (m_maxEdit == nullptr) return;
    // Raised before the comparison, so that typing 0 while the pen is already at the least maximum
    // counts as no change. Return and the later loss of focus can both end the same edit, and the
    // comparison keeps the second from adding another undo step.
    const std::int32_t typed = std::max(PenEditorAtoi(UT_WStringFromQString(m_maxEdit->text())), kLeastMaximum);
    // An unchanged value only gets its text back.
    if (typed == m_pen.GetMaximumSize()) {
        // Rewrites the field in plain form, so "007" becomes "7".
        m_maxEdit->setText(QString::number(typed));
        return;
    }
    OnMaxEdit(m_maxEdit->text());
}

void CPenStyleEditorDlg::CommitSmoothEdit() {
    // Disabling the edit while it has the focus can itself end the editing, and that must not
    // change the smoothing of a detached pen.
    if (m_smoothEdit == nullptr || m_detached) return;
    const std::int32_t typed = PenEditorAtoi(UT_WStringFromQString(m_smoothEdit->text()));
    if (typed == m_pen.GetSmoothing()) {
        m_smoothEdit->setText(QString::number(typed));
        return;
    }
    OnSmoothEdit(m_smoothEdit->text());
}

void CPenStyleEditorDlg::OnSelChange() {
    const int row = m_list != nullptr ? m_list->currentRow() : -1;
    if (m_penList != nullptr && row >= 0 && row < m_penList->GetCount()) {
        // The row's pen becomes the panel's; whether pressure applies stays the user's.
        const bool pressure = m_pen.GetPressureApplies();
        m_pen = *m_penList->GetAt(row);
        m_pen.SetPressureApplies(pressure);
        // Later edits are sent with this index, so they go to the chosen row. It is set together
        // with m_pen, because an index left on the old row would pair that row with the new pen's
        // values.
        m_listIndex = row;
    }
    // Choosing a pen is not an edit of the list, so it makes no command and no undo step.
    ApplyToCurrentPen();
}

void CPenStyleEditorDlg::OnNewPen() {
    const CPenStyle* current = GR_PenStyleManager::GetCurrentPenStyle();
    if (current == nullptr || m_penList == nullptr) return;
    CPenStyle pen;
    // The new pen's minimum is the current pen's size in use, the same figure the list shows in
    // its rows, and not its stored minimum.
    pen.SetSizes(current->GetSizeInUse(), current->GetMaximumSize());
    pen.SetSmoothing(current->GetSmoothing());
    pen.SetName(MakeUniquePenName(UT_GetLocalizedString("IDS_JYX_DEFAULT_PEN_NAME")));
    // Prepared only: the panel does not add pens.
    const EditPenListCommand insert(pen, m_penList, this, EditPenListCommand::kInsert, -1, CurrentSceneNumberOfEditor());
    (void)insert;
}

void CPenStyleEditorDlg::OnDeletePen() {}

bool CPenStyleEditorDlg::IsPenNameTaken(const UT_String& name) const {
    // Without a list no name is taken, so MakeUniquePenName returns its base unchanged.
    if (m_penList == nullptr) return false;
    for (const CPenStyle* pen : *m_penList)
        if (pen->GetName() == name) return true;
    return false;
}

// Takes the first free number from first upwards: with "Pen 2" and "Pen 3" in the list, "Pen" and
// 2 give "Pen 4". The search ends because a list holds only so many names.
UT_String CPenStyleEditorDlg::MakeNumberedPenName(const UT_String& prefix, int first) const {
    for (int number = first;; ++number) {
        UT_String name = UT_FormatWString(u"%S %d", prefix, number);
        if (!IsPenNameTaken(name)) return name;
    }
}

// A free name is returned as it is. A taken "Pen" becomes "Pen 2", and a taken "Pen 4" goes on
// counting to "Pen 5" rather than "Pen 4 2".
UT_String CPenStyleEditorDlg::MakeUniquePenName(const UT_String& base) const {
    if (!IsPenNameTaken(base)) return base;
    const std::size_t blank = base.rfind(u' ');
    if (blank != UT_String::npos) {
        const int number = PenEditorAtoi(base.substr(blank + 1));
        // atoi gives 0 for a last word that is no number, so a taken "My Pen" falls through to "My
        // Pen 2". A trailing 0 is treated the same way: "Pen 0" leads to "Pen 0 2".
        if (number != 0) return MakeNumberedPenName(base.substr(0, blank), number + 1);
    }
    return MakeNumberedPenName(base, 2);
}
