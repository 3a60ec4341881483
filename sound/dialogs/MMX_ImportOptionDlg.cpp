/*
 * Shows the import options that apply to the files at hand and carries the user's choices between
 * the check boxes and the preferences. The constructor loads the saved flags into m_flags, and
 * Setup shows the groups of the option mask and sets their boxes from those flags. Clicks change
 * only the boxes; m_flags and the preferences follow in Accept. Until then GetFlags gives the
 * saved choice, while the Preserve and Scale queries and GetAlphaScale read the widgets directly.
 */
#include "sound/dialogs/MMX_ImportOptionDlg.h"

#include "platform/PR_Preferences.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

constexpr int kMinAlphaText = 1;  // the line edit takes 1..100

struct OptionGroup {
    std::int32_t bit;
    const char* name;
};

// The group box of each option bit.
constexpr OptionGroup kGroups[] = {
    {UT_ImportOptionDlg::kAlphaOverride, "movieOptions"},
    {UT_ImportOptionDlg::kIllustratorLayers, "groupBox"},
    {UT_ImportOptionDlg::kPsdLayers, "gbPSDOptions"},
    {UT_ImportOptionDlg::kScaleToProjectResolution, "gbImageOptions"},
};

// A box that is missing or disabled, because its option is outside the mask, counts as off.
[[nodiscard]] bool isOn(const QCheckBox* box) { return box != nullptr && box->isEnabled() && box->isChecked(); }

}  // namespace

MMX_ImportOptionDlg::MMX_ImportOptionDlg(std::int32_t optionMask, QWidget* parent)
    : UI_DialogController(parent, "Import Options") {
    if (LoadForm(kFormPath, parent, true)) GetDialog()->setWindowTitle(QStringLiteral("Import Options"));
    m_alphaBox = FindWidget<QCheckBox>("m_enableAlphaOverrideCheckBox");
    m_alphaEdit = FindWidget<QLineEdit>("m_alphaLineEdit");
    m_illustratorBox = FindWidget<QCheckBox>("preserveIllustratorLayers");
    m_psdBox = FindWidget<QCheckBox>("preservePSDLayers");
    m_scaleBox = FindWidget<QCheckBox>("scaleImageToPrgRes");
    // The edit is the validator's parent and deletes it.
    if (m_alphaEdit != nullptr) m_alphaEdit->setValidator(new QIntValidator(kMinAlphaText, kMaxAlphaScale, m_alphaEdit));
    if (m_alphaBox != nullptr) {
        if (m_alphaEdit != nullptr) connect(m_alphaBox, &QCheckBox::toggled, m_alphaEdit, &QLineEdit::setEnabled);
        connect(m_alphaBox, &QCheckBox::toggled, this, &MMX_ImportOptionDlg::setAlphaEnabled);
    }
    if (m_illustratorBox != nullptr)
        connect(m_illustratorBox, &QCheckBox::toggled, this, &MMX_ImportOptionDlg::setIllustrLayersEnabled);
    if (m_psdBox != nullptr) connect(m_psdBox, &QCheckBox::toggled, this, &MMX_ImportOptionDlg::setPsdLayersEnabled);
    if (m_scaleBox != nullptr)
        connect(m_scaleBox, &QCheckBox::toggled, this, &MMX_ImportOptionDlg::setScaleImageToPrgResEnabled);

    // Must precede Setup, which checks the boxes from m_flags.
    m_flags = PR_Preferences::ReadInt(kGroup, kCheckedItemsKey, kDefaultFlags);
    const std::int32_t alphaScale = PR_Preferences::ReadInt(kGroup, kAlphaScaleKey, kDefaultAlphaScale);
    if (m_alphaEdit != nullptr) m_alphaEdit->setText(QString::number(alphaScale));
    if (m_alphaBox != nullptr) {
        m_alphaBox->setEnabled((optionMask & kAlphaOverride) != 0);
        m_alphaBox->setChecked(m_alphaBox->isEnabled() && (m_flags & kAlphaOverride) != 0);
        // Set directly because toggled is not emitted when setChecked leaves the state as it was;
        // an unchecked box would otherwise leave the edit as the form has it.
        if (m_alphaEdit != nullptr) m_alphaEdit->setEnabled(m_alphaBox->isChecked());
    }
    Setup(optionMask);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

// May be called again with another mask. The boxes handled here then return to the saved flags,
// and clicks not yet accepted are lost.
void MMX_ImportOptionDlg::Setup(std::int32_t optionMask) {
    m_optionMask = optionMask;
    for (const OptionGroup& group : kGroups)
        if (auto* box = FindWidget<QGroupBox>(group.name)) box->setVisible((optionMask & group.bit) != 0);
    const std::pair<QCheckBox*, std::int32_t> boxes[] = {
        {m_illustratorBox, kIllustratorLayers}, {m_psdBox, kPsdLayers}, {m_scaleBox, kScaleToProjectResolution}};
    for (const auto& [box, bit] : boxes) {
        if (box == nullptr) continue;
        box->setEnabled((optionMask & bit) != 0);
        // A saved option outside the mask shows unchecked, but its bit stays in m_flags for Accept
        // to keep.
        box->setChecked(box->isEnabled() && (m_flags & bit) != 0);
    }
    if (QWidget* dialog = GetDialog()) {
        dialog->adjustSize();
        // Shrinks the window to what the visible groups need, though not below its own minimum
        // size. It has to follow the visibility changes above.
        dialog->resize(dialog->minimumSizeHint().expandedTo(dialog->minimumSize()));
    }
}

void MMX_ImportOptionDlg::Recheck(QCheckBox* box, std::int32_t bit, bool on) {
    if (!on || box == nullptr) return;
    if ((m_flags & bit) != 0 && !box->isChecked()) box->setChecked(true);
}

void MMX_ImportOptionDlg::setAlphaEnabled(bool on) { Recheck(m_alphaBox, kAlphaOverride, on); }

void MMX_ImportOptionDlg::setIllustrLayersEnabled(bool on) { Recheck(m_illustratorBox, kIllustratorLayers, on); }

void MMX_ImportOptionDlg::setPsdLayersEnabled(bool on) { Recheck(m_psdBox, kPsdLayers, on); }

void MMX_ImportOptionDlg::setScaleImageToPrgResEnabled(bool on) {
    Recheck(m_scaleBox, kScaleToProjectResolution, on);
}

bool MMX_ImportOptionDlg::PreserveIllustratorLayers() const { return isOn(m_illustratorBox); }

bool MMX_ImportOptionDlg::PreservePSDLayers() const { return isOn(m_psdBox); }

bool MMX_ImportOptionDlg::ScaleImageToProjectResolution() const { return isOn(m_scaleBox); }

std::int32_t MMX_ImportOptionDlg::GetAlphaScale() const {
    // Without the override the result is full alpha, 100, whatever the edit holds.
    if (m_alphaBox == nullptr || !m_alphaBox->isChecked()) return kMaxAlphaScale;
    const std::int32_t value = m_alphaEdit != nullptr ? m_alphaEdit->text().toInt() : 0;
    // The validator restrains typing but not setText, so a saved value outside the range can stand
    // in the edit: 150 gives 100. Text that is no number gives 0.
    return std::clamp(value, 0, kMaxAlphaScale);
}

void MMX_ImportOptionDlg::Accept() {
    std::int32_t flags = 0;
    const std::pair<QCheckBox*, std::int32_t> boxes[] = {{m_alphaBox, kAlphaOverride},
                                                         {m_illustratorBox, kIllustratorLayers},
                                                         {m_psdBox, kPsdLayers},
                                                         {m_scaleBox, kScaleToProjectResolution}};
    for (const auto& [box, bit] : boxes) {
        // Only an enabled box decides its bit; otherwise the earlier choice is carried over. If
        // the dialog was shown for Photoshop files alone, a saved Illustrator bit is written back
        // unchanged.
        const bool chosen = box != nullptr && box->isEnabled() ? box->isChecked() : (m_flags & bit) != 0;
        if (chosen) flags |= bit;
    }
    m_flags = flags;
    (void)PR_Preferences::WriteInt(kGroup, kCheckedItemsKey, flags);
    (void)PR_Preferences::WriteInt(kGroup, kAlphaScaleKey, m_alphaEdit != nullptr ? m_alphaEdit->text().toInt() : 0);
    // Called last, once the choices are stored in m_flags and the preferences.
    UI_DialogController::Accept();
}
