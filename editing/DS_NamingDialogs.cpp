/*
 * Runs the three name dialogs of the dope sheet: adding an element, renaming one and renaming a
 * cell. Each constructor loads its form, looks up the widgets and gives the name edit the shared
 * typing rule; setters and getters then pass values between the caller and the widgets and
 * tolerate a widget that was not found. Accept is the gate: it trims the name, picks the first
 * refusal that applies, and either warns and returns or hands over to UI_DialogController::Accept.
 * The two element dialogs also ask m_scene whether the name is taken, a check that refuses nothing
 * while there is no scene.
 */
#include "editing/CAddLevelDlg.h"
#include "editing/CRenameCellDlg.h"
#include "editing/CRenameDlg.h"
#include "editing/DS_NameValidator.h"
#include "editing/DS_DialogMessages.h"

#include "scene/CDopeSheetObj.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

namespace {

// Trims the edit's text, writes it back and answers it.
UT_String takeTrimmedName(QLineEdit* edit) {
    if (edit == nullptr) return {};
    const UT_String name = ds_dialogs::trimmedName(UT_WStringFromQString(edit->text()));
    // Writing the trimmed text back makes a later GetName, which reads the edit, return the very
    // name that Accept checked.
    edit->setText(UT_QStringFromWString(name));
    return name;
}

// An empty name names no element, not even an unnamed one.
bool sceneUsesName(const CDopeSheetObj* scene, const UT_String& name) {
    // Without a scene or a name the answer is false, which leaves an empty name to the callers'
    // own check and its own message.
    return scene != nullptr && !name.empty() && scene->IsLevelNameUsed(name);
}

}  // namespace

// One character, up to 18 more and a last one make the 2 to 20. The outer two classes also exclude
// \s and the middle one does not, so "a b" matches while " ab" and "ab " do not.
QString DS_NameValidator::Pattern() {
    // The middle count is written {0,18}: PCRE2 reads {,18} as plain text.
    return QStringLiteral(R"(^[^\s.*/\\<>:?"|][^.*/\\<>:?"|]{0,18}[^\s.*/\\<>:?"|]$)");
}

void DS_NameValidator::Install(QLineEdit* edit) {
    if (edit == nullptr) return;
    // The edit is the validator's parent and deletes it. QLineEdit does not apply a validator to
    // setText, so Accept has to check names that came in through SetName.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(Pattern()), edit));
}

// ---- Add element ----

CAddLevelDlg::CAddLevelDlg(QWidget* parent) : UI_DialogController(parent, "Add Level Dialog") {
    // The lookups below need the loaded form. When loading fails they are skipped, and the methods
    // test each widget pointer before using it.
    if (!LoadForm(kFormPath, parent, true)) return;
    m_typeComboBox = FindWidget<QComboBox>("m_typeComboBox");
    m_nameEdit = FindWidget<QLineEdit>("m_nameEdit");
    m_numberEdit = FindWidget<QSpinBox>("m_numberEdit");
    // The kinds by their index: vector drawing, image, sound, peg, camera, media link, colour
    // effect, clip effect. Without them no kind could be chosen and OK would add nothing.
    if (m_typeComboBox != nullptr && m_typeComboBox->count() == 0) {
        // GetType answers the bare index, so the order of these keys matters to callers: image is
        // 1, camera is 4. A new kind belongs at the end, or the later ones shift.
        for (const char* key : {"IDS_DRAWING_BASE_NAME", "IDS_BASE_IMAGE_NAME", "IDS_BASE_SOUND_NAME",
                                "IDS_BASE_PEG_NAME", "IDS_BASE_CAMERA_NAME", "IDS_BASE_MEDIA_NAME",
                                "IDS_DS_KIND_COLOR_EFFECT", "IDS_DS_KIND_CLIP_EFFECT"})
            m_typeComboBox->addItem(UT_QStringFromWString(UT_GetLocalizedString(key, "DS_Strings")));
        m_typeComboBox->setCurrentIndex(0);
    }
    DS_NameValidator::Install(m_nameEdit);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

void CAddLevelDlg::SetType(int type) {
    if (m_typeComboBox != nullptr) m_typeComboBox->setCurrentIndex(type);
}
// -1 means no kind: it is the answer without a combo box, and also Qt's when nothing is selected.
int CAddLevelDlg::GetType() const { return m_typeComboBox != nullptr ? m_typeComboBox->currentIndex() : -1; }
void CAddLevelDlg::SetName(const UT_String& name) {
    if (m_nameEdit != nullptr) m_nameEdit->setText(UT_QStringFromWString(name));
}
UT_String CAddLevelDlg::GetName() const {
    return m_nameEdit != nullptr ? UT_WStringFromQString(m_nameEdit->text()) : UT_String();
}
void CAddLevelDlg::SetNumber(int number) {
    // QSpinBox holds the value to its own range, so GetNumber can answer another number than the
    // one set.
    if (m_numberEdit != nullptr) m_numberEdit->setValue(number);
}
int CAddLevelDlg::GetNumber() const { return m_numberEdit != nullptr ? m_numberEdit->value() : 0; }
bool CAddLevelDlg::IsNameUsed(const UT_String& name) const { return sceneUsesName(m_scene, name); }

void CAddLevelDlg::Accept() {
    const UT_String name = takeTrimmedName(m_nameEdit);
    const char* refusal = nullptr;
    // The number is tested before the name, so its message wins when both are bad. kNumberLimit
    // itself is refused; the highest number accepted is one less.
    if (GetNumber() >= kNumberLimit)
        refusal = "IDS_ELEMENT_FIELD_LIMIT";
    else if (name.empty())
        refusal = "IDS_ELEMENT_NAME_0";
    else if (!IsValidFileName(name))
        refusal = "IDS_INVALID_CHAR";
    else if (IsNameUsed(name))
        refusal = "IDS_RENAME_ELEMENT_ERROR";
    if (refusal != nullptr) {
        ds_dialogs::showErrorKey(refusal);
        return;
    }
    UI_DialogController::Accept();
}

// ---- Rename element ----

CRenameDlg::CRenameDlg(const UT_String& title, QWidget* parent) : UI_DialogController(parent, "Rename Dialog") {
    if (!LoadForm(kFormPath, parent, true)) return;
    GetDialog()->setWindowTitle(UT_QStringFromWString(title));
    m_nameEdit = FindWidget<QLineEdit>("m_nameEdit");
    DS_NameValidator::Install(m_nameEdit);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

void CRenameDlg::SetName(const UT_String& name) {
    // Kept even without an edit, because Accept compares the typed name with it.
    m_presentName = name;
    if (m_nameEdit == nullptr) return;
    m_nameEdit->setText(UT_QStringFromWString(name));
    m_nameEdit->selectAll();
}
UT_String CRenameDlg::GetName() const {
    return m_nameEdit != nullptr ? UT_WStringFromQString(m_nameEdit->text()) : UT_String();
}
bool CRenameDlg::IsNameUsed(const UT_String& name) const { return sceneUsesName(m_scene, name); }

void CRenameDlg::Accept() {
    const UT_String name = takeTrimmedName(m_nameEdit);
    const char* refusal = nullptr;
    // The comparison ignores case, so an element's present name is not refused as taken by the
    // element itself: "Body" may stay or become "BODY". Another name must be free in the scene.
    if (UT_CompareNoCaseLocale(name, m_presentName) != 0 && IsNameUsed(name))
        refusal = "IDS_RENAME_ELEMENT_ERROR";
    else if (!IsValidFileName(name))
        refusal = "IDS_INVALID_CHAR";
    else if (name.empty())
        refusal = "IDS_CELL_NAME_0";
    if (refusal != nullptr) {
        ds_dialogs::showErrorKey(refusal);
        return;
    }
    UI_DialogController::Accept();
}

// ---- Rename cell ----

CRenameCellDlg::CRenameCellDlg(bool drawing, QWidget* parent) : UI_DialogController(parent, "Rename Cell Dialog") {
    if (!LoadForm(kFormPath, parent, true)) return;
    m_nameLabel = FindWidget<QLabel>("m_nameLabel");
    m_nameEdit = FindWidget<QLineEdit>("m_nameEdit");
    DS_NameValidator::Install(m_nameEdit);
    // The form's own title and label serve drawings; for other cells both are replaced by the
    // image wording.
    if (!drawing) {
        GetDialog()->setWindowTitle(UT_QStringFromWString(
            UT_GetLocalizedString("IDS_DS_RENAME_IMAGE_NO_DOT", ds_dialogs::kStringTable)));
        if (m_nameLabel != nullptr)
            m_nameLabel->setText(
                UT_QStringFromWString(UT_GetLocalizedString("IDS_DS_IMAGE_NAME", ds_dialogs::kStringTable)));
    }
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

void CRenameCellDlg::SetName(const UT_String& name) {
    if (m_nameEdit == nullptr) return;
    m_nameEdit->setText(UT_QStringFromWString(name));
    m_nameEdit->selectAll();
}
UT_String CRenameCellDlg::GetName() const {
    return m_nameEdit != nullptr ? UT_WStringFromQString(m_nameEdit->text()) : UT_String();
}

void CRenameCellDlg::Accept() {
    const UT_String name = takeTrimmedName(m_nameEdit);
    const char* refusal = nullptr;
    // Unlike the element dialogs, this one does not look for duplicates, so a caller that needs
    // unique cell names has to check them.
    if (!IsValidFileName(name))
        refusal = "IDS_INVALID_CHAR";
    else if (name.empty())
        refusal = "IDS_CELL_NAME_0";
    if (refusal != nullptr) {
        ds_dialogs::showErrorKey(refusal);
        return;
    }
    UI_DialogController::Accept();
}
