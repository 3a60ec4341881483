/*
 * Small modal dialogs of the exposure sheet, each a thin layer over a form: the constructor loads
 * the form, looks up its widgets, sets their limits and connects OK and Cancel last. A caller
 * fills in values through the setters, runs the dialog, and reads the getters afterwards; the
 * widgets themselves hold the values. Number fields share the spin box helpers, so range limiting,
 * text selection and the answer for an absent widget are the same throughout. Two dialogs add
 * rules of their own: creating cells ties two check boxes together, and extending an exposure
 * refuses an early frame on OK.
 */
#include "editing/CCreateCellDialog.h"
#include "editing/CExposureDialog.h"
#include "editing/DS_AnnotationDlg.h"
#include "editing/DS_CreateCycleDlg.h"
#include "editing/DS_ExtendExposureDlg.h"
#include "editing/DS_DialogMessages.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <algorithm>

namespace ds_dialogs {

void showError(const UT_String& text) {
    UT_ShowMessage(UT_MessageKind::Warning, UT_GetLocalizedString("IDS_DS_ERROR", kStringTable), text);
}

// The looked-up text is shown as it stands, with no formatting, so a message with a placeholder
// has to be formatted first and passed to showError.
void showErrorKey(const char* key) { showError(UT_GetLocalizedString(key, kStringTable)); }

// Trims a copy, so the caller's string is untouched. Blanks inside the name stay, and a name made
// only of blanks comes back empty.
UT_String trimmedName(const UT_String& text) {
    UT_String name = text;
    UT_TrimLeft(name);
    UT_TrimRight(name);
    return name;
}

}  // namespace ds_dialogs

namespace {

// A spin box's range, its value held to it, and its text selected for typing over.
void prepareDialogCountBox(QSpinBox* box, int minimum, int maximum) {
    if (box == nullptr) return;
    box->setRange(minimum, maximum);
    box->selectAll();
}

void setDialogCount(QSpinBox* box, int value) {
    if (box == nullptr) return;
    // QSpinBox holds the value to its current range, so the range has to be set first: with Qt's
    // default range of 0 to 99, a value of 150 would become 99 and stay there after the range was
    // widened.
    box->setValue(value);
    box->selectAll();
}

// Gives 0 when the form has no such box, so a caller can get 0 even where the range starts higher.
int dialogCountOf(const QSpinBox* box) { return box != nullptr ? box->value() : 0; }

}  // namespace

// ---- Create cells ----

CCreateCellDialog::CCreateCellDialog(bool namedAllowed, QWidget* parent)
    : UI_DialogController(parent, "Create Cell Dialog"), m_namedAllowed(namedAllowed) {
    // When the form cannot be loaded, the rest is skipped and no widget is looked up; this is why
    // the accessors below test their pointers.
    if (!LoadForm(kFormPath, parent, true)) return;
    m_numberEdit = FindWidget<QSpinBox>("m_numberEdit");
    m_namedCheckBox = FindWidget<QCheckBox>("m_namedCheckBox");
    m_inAllElementsCheckBox = FindWidget<QCheckBox>("m_inAllElementsCheckBox");
    m_beforeButton = FindWidget<QRadioButton>("m_beforeButton");
    m_afterButton = FindWidget<QRadioButton>("m_afterButton");
    if (auto* box = FindWidget<QGroupBox>("m_buttonGroup1")) {
        m_placeGroup = new QButtonGroup(box);  // the group box's child
        if (m_beforeButton != nullptr) m_placeGroup->addButton(m_beforeButton, 0);
        if (m_afterButton != nullptr) m_placeGroup->addButton(m_afterButton, 1);
    }
    prepareDialogCountBox(m_numberEdit, kMinimumCount, kMaximumCount);
    setDialogCount(m_numberEdit, kMinimumCount);
    if (m_namedCheckBox != nullptr) {
        m_namedCheckBox->setChecked(m_namedAllowed);
        m_namedCheckBox->setEnabled(m_namedAllowed);
    }
    // Has to match the state just given to the check box, as it is what the slot restores later.
    m_namedRemembered = m_namedAllowed;
    if (m_inAllElementsCheckBox != nullptr) {
        m_inAllElementsCheckBox->setChecked(false);
        // Connected after the box is cleared, so the slot first runs for a later change, whether
        // by the user or through SetInAllElements.
        connect(m_inAllElementsCheckBox, &QCheckBox::toggled, this, &CCreateCellDialog::OnInAllElementsToggled);
    }
    if (m_beforeButton != nullptr) m_beforeButton->setChecked(true);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

// Cells created in all elements cannot be named, so ticking that box clears and disables the named
// box, and unticking it brings the earlier choice back. For example, with named ticked, ticking
// stores true in m_namedRemembered and shows the box cleared; unticking shows it ticked again.
void CCreateCellDialog::OnInAllElementsToggled() {
    if (m_namedCheckBox == nullptr || m_inAllElementsCheckBox == nullptr) return;
    if (!m_namedAllowed) {
        m_namedCheckBox->setChecked(false);
        return;
    }
    if (m_inAllElementsCheckBox->isChecked()) {
        // Stored only on entering the forced state. A second run while forced would read the
        // cleared box and lose the user's choice.
        if (!m_forced) m_namedRemembered = m_namedCheckBox->isChecked();
        m_forced = true;
        m_namedCheckBox->setChecked(false);
        m_namedCheckBox->setEnabled(false);
    } else {
        m_forced = false;
        m_namedCheckBox->setChecked(m_namedRemembered);
        m_namedCheckBox->setEnabled(true);
    }
}

void CCreateCellDialog::Accept() { UI_DialogController::Accept(); }

int CCreateCellDialog::GetNumber() const { return dialogCountOf(m_numberEdit); }
void CCreateCellDialog::SetNumber(int number) { setDialogCount(m_numberEdit, number); }
bool CCreateCellDialog::IsNamed() const { return m_namedCheckBox != nullptr && m_namedCheckBox->isChecked(); }
// A request for named cells is dropped where they are not allowed. Call this before
// SetInAllElements(true), so that the tick is the one remembered.
void CCreateCellDialog::SetNamed(bool named) {
    if (m_namedCheckBox != nullptr) m_namedCheckBox->setChecked(named && m_namedAllowed);
}
bool CCreateCellDialog::IsInAllElements() const {
    return m_inAllElementsCheckBox != nullptr && m_inAllElementsCheckBox->isChecked();
}
void CCreateCellDialog::SetInAllElements(bool all) {
    // A real change emits toggled, so the slot adjusts the named box here just as for a click.
    if (m_inAllElementsCheckBox != nullptr) m_inAllElementsCheckBox->setChecked(all);
}
bool CCreateCellDialog::IsBefore() const { return m_beforeButton != nullptr && m_beforeButton->isChecked(); }
void CCreateCellDialog::SetBefore(bool before) {
    if (m_beforeButton != nullptr) m_beforeButton->setChecked(before);
    // Qt ignores clearing the checked button of an exclusive group, so for false it is checking
    // this button that releases the other one.
    if (m_afterButton != nullptr) m_afterButton->setChecked(!before);
}

// ---- Set exposure ----

CExposureDialog::CExposureDialog(QWidget* parent) : UI_DialogController(parent, "Set Exposure Dialog") {
    if (!LoadForm(kFormPath, parent, true)) return;
    m_framesEdit = FindWidget<QSpinBox>("m_framesEdit");
    prepareDialogCountBox(m_framesEdit, kMinimumFrames, kMaximumFrames);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

int CExposureDialog::GetFrames() const { return dialogCountOf(m_framesEdit); }
void CExposureDialog::SetFrames(int frames) { setDialogCount(m_framesEdit, frames); }

// ---- Extend exposure ----

DS_ExtendExposureDlg::DS_ExtendExposureDlg(std::int32_t frame, QWidget* parent)
    : UI_DialogController(parent, "Extend Exposure Dialog"), m_firstAcceptable(frame + 1) {
    if (!LoadForm(kFormPath, parent, true)) return;
    m_frameEdit = FindWidget<QSpinBox>("m_frameEdit");
    prepareDialogCountBox(m_frameEdit, 1, kMaximumFrame);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

// The start frame itself is not acceptable: from frame 12, the first frame OK takes is 13.
void DS_ExtendExposureDlg::SetStartFrame(std::int32_t frame) { m_firstAcceptable = frame + 1; }

void DS_ExtendExposureDlg::SetMaximum(std::int32_t maximum) {
    // The lower bound of 1 keeps the maximum from falling under the box's minimum. Lowering the
    // maximum also pulls down a larger value already in the box, so set it before SetFrame.
    if (m_frameEdit != nullptr) m_frameEdit->setMaximum(std::clamp<std::int32_t>(maximum, 1, kMaximumFrame));
}

void DS_ExtendExposureDlg::SetFrame(std::int32_t frame) { setDialogCount(m_frameEdit, frame); }

std::int32_t DS_ExtendExposureDlg::GetFrame() const { return dialogCountOf(m_frameEdit); }

// The box accepts frames from 1, so a frame that is too early can be entered and is caught here.
// With m_firstAcceptable at 13, entering 12 shows the message with 13 and leaves the dialog open;
// 13 goes through.
void DS_ExtendExposureDlg::Accept() {
    if (GetFrame() < m_firstAcceptable) {
        const UT_String format = UT_GetLocalizedString("IDS_EXTEND_EXPOSURE", ds_dialogs::kStringTable);
        ds_dialogs::showError(UT_FormatWString(format, m_firstAcceptable));
        return;
    }
    UI_DialogController::Accept();
}

// On false, GetFrame still returns what was entered, so use it only after true.
bool DS_ExtendExposureDlg::Show() { return Exec() == kResultAccepted; }

// ---- Create cycle ----

DS_CreateCycleDlg::DS_CreateCycleDlg(QWidget* parent) : UI_DialogController(parent, "Create Cycle Dialog") {
    if (!LoadForm(kFormPath, parent, true)) return;
    m_cycleEdit = FindWidget<QSpinBox>("m_cycleEdit");
    prepareDialogCountBox(m_cycleEdit, kMinimumCycles, kMaximumCycles);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

int DS_CreateCycleDlg::GetCycles() const { return dialogCountOf(m_cycleEdit); }
void DS_CreateCycleDlg::SetCycles(int cycles) { setDialogCount(m_cycleEdit, cycles); }

// ---- Annotation ----

DS_AnnotationDlg::DS_AnnotationDlg(QWidget* parent) : UI_DialogController(parent, "Annotation Dialog") {
    if (!LoadForm(kFormPath, parent, true)) return;
    m_annotationEdit = FindWidget<QPlainTextEdit>("m_annotationEdit");
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

void DS_AnnotationDlg::SetText(const UT_String& text) {
    // setPlainText also clears the undo history, so the user cannot undo back past the loaded
    // note.
    if (m_annotationEdit != nullptr) m_annotationEdit->setPlainText(UT_QStringFromWString(text));
}

// An absent widget and an emptied note both give an empty string.
UT_String DS_AnnotationDlg::GetText() const {
    return m_annotationEdit != nullptr ? UT_WStringFromQString(m_annotationEdit->toPlainText()) : UT_String();
}
