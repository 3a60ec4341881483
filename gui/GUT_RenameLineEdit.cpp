/*
 * Runs one edit at a time through the flag m_editing: StartEdit sets it, and Escape or an accepted
 * name clears it. Losing the focus and editingFinished both lead through FinishOnce to
 * OnFinishedEdition, which checks the text with CheckName and then either keeps the edit open or
 * closes the field and calls RenameLevel. Hiding the field or showing a message moves the focus
 * and can set off these events again; m_editing and m_finishing keep that from ending an edit
 * twice.
 */
#include "gui/GUT_RenameLineEdit.h"

#include "commands/DC_RenameLevelCommand.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QApplication>

namespace {

constexpr char kStringTable[] = "DS_Strings";
// A character a name may hold: none of . * / \ < > : ? " |.
constexpr char kNameCharacter[] = R"([^.*/\\<>:?"|])";

}  // namespace

GUT_RenameLineEdit::GUT_RenameLineEdit(QWidget* parent, const QString& name) : GUT_LineEdit(parent, name) {
    hide();
    // The count is written {0,n}: PCRE2 does not read {,n} as a quantifier.
    const QString pattern =
        QStringLiteral("^%1{0,%2}$").arg(QString::fromLatin1(kNameCharacter)).arg(kMaxNameLength);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));  // owned by the edit
}

void GUT_RenameLineEdit::StartEdit(const UT_String& name) {
    // Read before setFocus below, after which it would be this field.
    m_previousFocus = QApplication::focusWidget();
    m_oldName = name;
    m_sceneNumber = -1;
    m_levelId = -1;
    if (const AS_CellIteratorObservable* current = AS_CellIteratorObservable::FindGlobal()) {
        m_levelId = current->GetCurrentLevelId();
        if (const CDopeSheetObj* scene = current->GetScene()) m_sceneNumber = scene->GetNumber();
    }
    // Changing the window flags can hide a widget, so show has to come later.
    setWindowFlags(Qt::Widget);
    setText(UT_QStringFromWString(name));
    selectAll();
    // Escape leaves the connection in place, so the next StartEdit would double it without
    // UniqueConnection.
    connect(this, &QLineEdit::editingFinished, this, &GUT_RenameLineEdit::OnLineEditLostFocus, Qt::UniqueConnection);
    show();
    setFocus();
    m_editing = true;
}

void GUT_RenameLineEdit::OnLineEditLostFocus() { FinishOnce(); }

void GUT_RenameLineEdit::focusOutEvent(QFocusEvent*) { FinishOnce(); }

void GUT_RenameLineEdit::FinishOnce() {
    if (m_finishing) return;
    m_finishing = true;
    OnFinishedEdition();
    m_finishing = false;
}

void GUT_RenameLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        GUT_LineEdit::keyPressEvent(event);
        return;
    }
    if (!m_editing) return;
    // Cleared before hide: hiding takes the focus away, and focusOutEvent would otherwise go on to
    // rename the level.
    m_editing = false;
    hide();
    GiveFocusBack();
    event->accept();
}

void GUT_RenameLineEdit::GiveFocusBack() {
    // The QPointer is null when that widget was destroyed during the edit.
    if (m_previousFocus != nullptr) m_previousFocus->setFocus();
}

const char* GUT_RenameLineEdit::CheckName(const UT_String& name) const {
    // A change of case alone, such as "walk" to "Walk", skips the search, which could otherwise
    // find the level's own name.
    if (UT_CompareNoCaseLocale(name, m_oldName) != 0) {
        const CAnimationSetObj* project = GetCurrentAnimationSet();
        const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
        if (scene != nullptr && scene->IsLevelNameUsed(name)) return "IDS_RENAME_ELEMENT_ERROR";
    }
    if (!IsValidFileName(name)) return "IDS_INVALID_CHAR";
    if (name.empty()) return "IDS_CELL_NAME_0";
    return nullptr;
}

void GUT_RenameLineEdit::OnFinishedEdition() {
    if (!m_editing) return;
    UT_String name = UT_WStringFromQString(text());
    UT_TrimLeft(name);
    UT_TrimRight(name);
    // The message below moves the focus: it must not end the edit a second time.
    disconnect(this, &QLineEdit::editingFinished, this, &GUT_RenameLineEdit::OnLineEditLostFocus);

    if (const char* refusal = CheckName(name)) {
        UT_ShowMessage(UT_MessageKind::Warning, UT_GetLocalizedString("IDS_DS_ERROR", kStringTable),
                       UT_GetLocalizedString(refusal, kStringTable));
        setText(UT_QStringFromWString(m_oldName));
        // m_editing stays true here, so the next end of the edit is checked again.
        setFocus();
        selectAll();
        connect(this, &QLineEdit::editingFinished, this, &GUT_RenameLineEdit::OnLineEditLostFocus,
                Qt::UniqueConnection);
        return;
    }

    m_editing = false;
    hide();
    GiveFocusBack();
    // Compared exactly, unlike in CheckName: "Walk" for "walk" is a rename, while " walk " is
    // trimmed to the old name and leaves no undo step.
    if (name != m_oldName) RenameLevel(name);
}

void GUT_RenameLineEdit::RenameLevel(const UT_String& name) const {
    CAnimationSetObj* project = GetCurrentAnimationSet();
    UT_CommandHistory* history = project != nullptr ? project->GetCommandHistory() : nullptr;
    // Without a project, a history or a level at the time of opening, the name is dropped without
    // a message.
    if (history == nullptr || m_levelId < 0) return;
    // A level or scene gone meanwhile makes the command fail, changing nothing.
    DC_RenameLevelCommand command(project, true, m_levelId, name, m_sceneNumber);
    (void)history->Execute(command, UT_GetLocalizedString("IDS_RENAME_ELEMENT", kStringTable));
}
