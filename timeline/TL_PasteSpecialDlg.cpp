/*
 * Runs the check boxes of the dialog and translates between them and DS_PasteOptions. The
 * constructor loads the form, finds the boxes by name and connects the driver boxes to
 * EnabledCheckboxes, which settles the boxes that depend on them. SetOptions and GetOptions walk
 * one shared table of boxes and flags and treat the drawing box apart. The helpers at the end
 * accept a missing box: it reads as unchecked and ignores changes.
 */
#include "timeline/TL_PasteSpecialDlg.h"

#include "render/views/CCanvasView.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QCheckBox>

#include <memory>

namespace {

// The boxes whose changes others follow.
constexpr std::array kPasteSpecialDriverBoxes{
    TL_PasteSpecialDlg::Box::DrawingTiming, TL_PasteSpecialDlg::Box::AutoExtendExposure,
    TL_PasteSpecialDlg::Box::Motion, TL_PasteSpecialDlg::Box::Rotation, TL_PasteSpecialDlg::Box::Scaling};

// The option flag of each box but the drawing box, which stands for drawingMode.
struct PasteSpecialFlagBox {
    TL_PasteSpecialDlg::Box box;
    bool DS_PasteOptions::*flag;
};
// The order matters to SetOptions: drawing timing must come before auto-extension, and that before
// keyframe mode. Checking auto-extension while timing is still off would fire EnabledCheckboxes,
// which clears it again at once.
constexpr std::array<PasteSpecialFlagBox, 11> kPasteSpecialFlagBoxes{{
    {TL_PasteSpecialDlg::Box::Motion, &DS_PasteOptions::motion},
    {TL_PasteSpecialDlg::Box::Rotation, &DS_PasteOptions::rotation},
    {TL_PasteSpecialDlg::Box::Scaling, &DS_PasteOptions::scaling},
    {TL_PasteSpecialDlg::Box::PivotPath, &DS_PasteOptions::pivotPath},
    {TL_PasteSpecialDlg::Box::Velocity, &DS_PasteOptions::velocity},
    {TL_PasteSpecialDlg::Box::Skew, &DS_PasteOptions::skew},
    {TL_PasteSpecialDlg::Box::CreateKeyframe, &DS_PasteOptions::createKeyframe},
    {TL_PasteSpecialDlg::Box::DrawingTiming, &DS_PasteOptions::drawingTiming},
    {TL_PasteSpecialDlg::Box::AutoExtendExposure, &DS_PasteOptions::autoExtendExposure},
    {TL_PasteSpecialDlg::Box::KeyFrameMode, &DS_PasteOptions::keyframeMode},
    {TL_PasteSpecialDlg::Box::UpdateColors, &DS_PasteOptions::updateColors},
}};

constexpr std::int32_t kPasteDrawings = 1;
constexpr std::int32_t kKeepDrawings = 2;

}  // namespace

TL_PasteSpecialDlg::TL_PasteSpecialDlg(TL_PasteSpecialKind kind, QWidget* parent)
    : UI_DialogController(parent, "TL_PasteSpecialDlg"), m_kind(kind) {
    if (!LoadForm(kFormPath, parent, true)) return;
    GetDialog()->setWindowTitle(UT_QStringFromWString(UT_GetLocalizedString(GetTitleKey(kind), kStringTable)));
    // The index is both the Box value and the position in kBoxNames, so the two lists must keep
    // the same order.
    for (std::size_t i = 0; i < kBoxCount; ++i) m_boxes[i] = FindWidget<QCheckBox>(kBoxNames[i]);
    for (const Box box : kPasteSpecialDriverBoxes) {
        if (QCheckBox* check = GetBox(box))
            connect(check, &QCheckBox::toggled, this, &TL_PasteSpecialDlg::EnabledCheckboxes);
    }
    // No box has toggled yet, so the form's initial states are brought in line here.
    EnabledCheckboxes();
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

TL_PasteSpecialDlg::~TL_PasteSpecialDlg() = default;

const char* TL_PasteSpecialDlg::GetTitleKey(TL_PasteSpecialKind kind) {
    switch (kind) {
    case TL_PasteSpecialKind::CutSpecial: return "IDS_TL_CUTSPECIAL_TITLE";
    case TL_PasteSpecialKind::DragDrop: return "IDS_TL_DRAGDROP_TITLE";
    case TL_PasteSpecialKind::PasteSpecial: break;
    }
    // Also reached by a number outside the enum, which the maker's cast from int can produce.
    return "IDS_TL_PASTESPECIAL_TITLE";
}

void TL_PasteSpecialDlg::SetOptions(const DS_PasteOptions& options) {
    for (const PasteSpecialFlagBox& entry : kPasteSpecialFlagBoxes) SetChecked(entry.box, options.*entry.flag);
    // Any mode other than 1 leaves the box unchecked, so GetOptions answers 2 for it.
    SetChecked(Box::Drawing, options.drawingMode == kPasteDrawings);
    // Setting a box to the state it already has emits no toggled signal, so the rules are applied
    // once more at the end.
    EnabledCheckboxes();
}

DS_PasteOptions TL_PasteSpecialDlg::GetOptions() const {
    DS_PasteOptions options;
    for (const PasteSpecialFlagBox& entry : kPasteSpecialFlagBoxes) options.*entry.flag = IsChecked(entry.box);
    options.drawingMode = IsChecked(Box::Drawing) ? kPasteDrawings : kKeepDrawings;
    return options;
}

// Clearing auto-extension emits toggled and enters this slot again. The nested call finds the box
// already clear and changes it no further, so the recursion ends there.
void TL_PasteSpecialDlg::EnabledCheckboxes() {
    const bool timing = IsChecked(Box::DrawingTiming);
    // Only the enabling follows timing here. The check stays, and GetOptions reads it even while
    // the box is disabled.
    SetEnabled(Box::Drawing, timing);
    SetEnabled(Box::AutoExtendExposure, timing);
    if (!timing) SetChecked(Box::AutoExtendExposure, false);
    const bool extend = timing && IsChecked(Box::AutoExtendExposure);
    SetEnabled(Box::KeyFrameMode, extend);
    if (!extend) SetChecked(Box::KeyFrameMode, false);
    SetEnabled(Box::UpdateColors, timing);
    if (m_kind == TL_PasteSpecialKind::PasteSpecial) return;
    // For a cut or a drop, all three checked force pivot path and velocity on and disable them;
    // otherwise both are cleared and enabled.
    const bool whole = IsChecked(Box::Motion) && IsChecked(Box::Rotation) && IsChecked(Box::Scaling);
    for (const Box locked : {Box::PivotPath, Box::Velocity}) {
        SetChecked(locked, whole);
        SetEnabled(locked, !whole);
    }
}

QCheckBox* TL_PasteSpecialDlg::GetBox(Box box) const { return m_boxes[static_cast<std::size_t>(box)].data(); }

bool TL_PasteSpecialDlg::IsChecked(Box box) const {
    const QCheckBox* check = GetBox(box);
    return check != nullptr && check->isChecked();
}

void TL_PasteSpecialDlg::SetChecked(Box box, bool checked) {
    if (QCheckBox* check = GetBox(box)) check->setChecked(checked);
}

void TL_PasteSpecialDlg::SetEnabled(Box box, bool enabled) {
    if (QCheckBox* check = GetBox(box)) check->setEnabled(enabled);
}

void TL_InstallPasteSpecialDialogMaker() {
    CCanvasView_SetPasteSpecialDialogMaker([](bool splinePoints, int mode, QWidget* parent) -> std::unique_ptr<UT_Dialog> {
        if (splinePoints) return nullptr;
        // The mode is the stored number of the kind, 0 to 2, and the caller receives ownership.
        return std::make_unique<TL_PasteSpecialDlg>(static_cast<TL_PasteSpecialKind>(mode), parent);
    });
}
