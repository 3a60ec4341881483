/*
 * Edits a set of paste options that outlives each dialog: the boxes are preset from one
 * process-wide array and written back to it on closing. The constructor fills only the motion
 * boxes; Init must follow, because the rest depend on the peg and on whether the point is a key
 * frame. Accept also copies the array to the caller, while Reject only stores it. OK follows the
 * boxes through onChClicked.
 */
#include "render/views/CPasteSpecialDialogs.h"

#include "gui/UI_OKCancelButtons.h"
#include "scene/AS_PegLevelBase.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QCheckBox>

#include <algorithm>

namespace cpaste_special {

// The configuration string naming the table of the what's-this texts.
constexpr std::int32_t kWhatsThisTableConfig = 18;
// That table when no configuration is loaded.
constexpr char16_t kDefaultWhatsThisTable[] = u"UI_HelpStringsPC";

// Created on the first call and shared by every dialog, so a change made through the reference
// shows in the next preset.
CPasteSpecialDlgIntr::Flags& remembered() {
    static CPasteSpecialDlgIntr::Flags choices = CPasteSpecialDlg::kInitialChoices;
    return choices;
}

using Box = CPasteSpecialDlg::Box;
constexpr std::array kMotionBoxes{Box::MotionEW, Box::MotionNS, Box::MotionFB, Box::Tension, Box::Continuity, Box::Bias};
// Init turns these off for a point that is not a key frame; the motion boxes stay available for
// both kinds of point.
constexpr std::array kKeyFrameBoxes{Box::Angle, Box::RotationPivot, Box::ScaleNS, Box::ScaleEW, Box::ScalePivot};

// Both pivot boxes map to flag 6, which is how eleven boxes fit ten flags.
std::size_t flagOf(Box box) { return CPasteSpecialDlg::kBoxFlags[static_cast<std::size_t>(box)]; }

}  // namespace cpaste_special

namespace pasteSpecial = cpaste_special;

CPasteSpecialDlg::CPasteSpecialDlg(QWidget* parent) : UI_DialogController(parent, "CPasteSpecialDlg") {
    // On failure the box and button pointers stay null. The other methods test for that, and
    // AnyChecked then returns false.
    if (!LoadForm(kFormPath, parent, true)) return;
    const UT_Config* config = UT_Config::Instance();
    UT_String table = config != nullptr ? config->GetString(pasteSpecial::kWhatsThisTableConfig) : UT_String();
    if (table.empty()) table = pasteSpecial::kDefaultWhatsThisTable;
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        m_boxes[i] = FindWidget<QCheckBox>(kBoxNames[i]);
        if (m_boxes[i]) m_boxes[i]->setWhatsThis(UT_QStringFromWString(UT_GetLocalizedString(UT_WStringFromQString(QString::fromLatin1(kWhatsThisKeys[i])), table)));
    }
    for (const Box box : pasteSpecial::kMotionBoxes) {
        if (QCheckBox* check = GetBox(box)) check->setChecked(pasteSpecial::remembered()[pasteSpecial::flagOf(box)]);
        ConnectBox(box);
    }
    m_buttons = ConnectOKCancel(u"m_OKCancelButtons");
    onChClicked();
}

CPasteSpecialDlg::~CPasteSpecialDlg() = default;

const CPasteSpecialDlgIntr::Flags& CPasteSpecialDlg::GetRememberedChoices() noexcept { return pasteSpecial::remembered(); }

void CPasteSpecialDlg::ResetRememberedChoices() noexcept { pasteSpecial::remembered() = kInitialChoices; }

QCheckBox* CPasteSpecialDlg::GetBox(Box box) const { return m_boxes[static_cast<std::size_t>(box)].data(); }

// The clicked signal comes from the user and not from setChecked, so code that presets boxes must
// call onChClicked itself.
void CPasteSpecialDlg::ConnectBox(Box box) {
    if (QCheckBox* check = GetBox(box)) connect(check, &QCheckBox::clicked, this, &CPasteSpecialDlg::onChClicked);
}

// A null peg counts as one whose pivot does not apply to scaling.
CPasteSpecialDlg::Box CPasteSpecialDlg::GetPivotBox() const {
    return m_peg != nullptr && m_peg->GetPivotAppliesToScaling() ? Box::ScalePivot : Box::RotationPivot;
}

void CPasteSpecialDlg::Init(Flags* flags, const AS_PegLevelBase* peg, bool keyFrame) {
    m_flags = flags;
    m_peg = peg;
    m_keyFrame = keyFrame;
    Flags& choices = pasteSpecial::remembered();
    if (!keyFrame) {
        for (const Box box : pasteSpecial::kKeyFrameBoxes) {
            // The remembered choice is cleared too, so angle, pivot and scales start unchecked at
            // a later key-frame opening as well.
            choices[pasteSpecial::flagOf(box)] = false;
            if (QCheckBox* check = GetBox(box)) {
                check->setChecked(false);
                check->setEnabled(false);
            }
        }
    } else {
        const Box pivot = GetPivotBox();
        const Box other = pivot == Box::ScalePivot ? Box::RotationPivot : Box::ScalePivot;
        // The pivot box that does not fit the peg is unchecked as well as disabled, otherwise
        // AnyChecked could still count it.
        if (QCheckBox* check = GetBox(other)) {
            check->setChecked(false);
            check->setEnabled(false);
        }
        for (const Box box : {pivot, Box::Angle, Box::ScaleEW, Box::ScaleNS}) {
            if (QCheckBox* check = GetBox(box)) {
                check->setEnabled(true);
                check->setChecked(choices[pasteSpecial::flagOf(box)]);
            }
            ConnectBox(box);
        }
    }
    onChClicked();
}

bool CPasteSpecialDlg::AnyChecked() const {
    return std::any_of(m_boxes.begin(), m_boxes.end(), [](const QPointer<QCheckBox>& b) { return b && b->isChecked(); });
}

void CPasteSpecialDlg::onChClicked() {
    if (m_buttons) m_buttons->EnableBtnOK(AnyChecked());
}

void CPasteSpecialDlg::StoreChoices() {
    Flags& choices = pasteSpecial::remembered();
    const Box pivot = GetPivotBox();
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        const auto box = static_cast<Box>(i);
        // Without this skip the later box would win: a checked RotationPivot sets flag 6 to true,
        // then the unused ScalePivot would set it back to false.
        if ((box == Box::RotationPivot || box == Box::ScalePivot) && box != pivot) continue;
        if (const QCheckBox* check = m_boxes[i].data()) choices[kBoxFlags[i]] = check->isChecked();
    }
}

void CPasteSpecialDlg::Accept() {
    // Accept can be reached without the OK button, so the condition is tested again here.
    if (!AnyChecked()) return;
    StoreChoices();
    if (m_flags != nullptr) *m_flags = pasteSpecial::remembered();
    UI_DialogController::Accept();
}

void CPasteSpecialDlg::Reject() {
    StoreChoices();
    UI_DialogController::Reject();
}
