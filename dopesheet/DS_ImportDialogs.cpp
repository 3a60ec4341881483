/*
 * Two option dialogs for imported images are run here, one for cleaning and thresholding before
 * vectorising, the other for scaling. Each constructor loads a form, looks its widgets up by name
 * and ties radio buttons to numeric ids; a widget that is not found stays null, and the getters
 * then fall back to a default. The scaling dialog turns its choice into two factors in
 * ComputeScales, and CreateScalingCommand applies them to the bitmap level at the iterator's cell.
 * That method changes the level at once and hands back the collected inverse commands as one undo
 * step.
 */
#include "dopesheet/DS_ImportDialogs.h"
#include "editing/DS_DialogMessages.h"

#include "commands/DC_ElementChange.h"
#include "commands/DC_UpdateElementCommand.h"
#include "drawing/GR_BitmapDrawingObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "bitmap/BM_KwyBitmap.h"

#include "platform/UT_ComplexCommand.h"

#include <QtGui/QDoubleValidator>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <array>

DS_ImportImageOps::~DS_ImportImageOps() = default;

std::unique_ptr<UT_Command> DS_ImportImageOps::CreateScalingCommand(const AS_CellIterator& /*cells*/) {
    return nullptr;
}

// ---- Vectorise options.

namespace {

// A button's position here is its id and also the index into kVectorizeFilterCodes, so both arrays
// must keep the same order and length.
constexpr std::array<const char*, 5> kVectorizeFilterButtons{"m_noFilterButton", "m_mean5Button", "m_mean9Button",
                                                              "m_highpassButton", "m_sharpeningButton"};
constexpr std::array<std::int32_t, 5> kVectorizeFilterCodes{
    DS_ImportVectorizeDlg::kFilterNone, DS_ImportVectorizeDlg::kFilterMean5, DS_ImportVectorizeDlg::kFilterMean9,
    DS_ImportVectorizeDlg::kFilterHighPass, DS_ImportVectorizeDlg::kFilterSharpening};
constexpr int kVectorizeThresholdStart = 70;

// The index is the scaling id that ComputeScales switches on: "radioButton1" is id 0 and
// "radioButton5" is id 4.
constexpr std::array<const char*, 5> kImageScalingButtons{"radioButton1", "radioButton2", "radioButton3",
                                                           "radioButton4", "radioButton5"};
// Divisor that turns field units into a factor: 24 units give 1.0, 12 give 0.5.
constexpr double kImageFieldUnits = 24.0;

void setupImportNumberEdit(QLineEdit* edit, const char* text) {
    if (edit == nullptr) return;
    auto* validator = new QDoubleValidator(0.0, 2147483647.0, 3, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    edit->setValidator(validator);
    edit->setText(QString::fromLatin1(text));
    edit->setEnabled(false);
}

// Zero stands for "no usable number": a missing edit, an empty field and unparsable text all give
// it. ComputeScales therefore tests for values above zero before using them.
double importNumberOf(const QLineEdit* edit) {
    if (edit == nullptr) return 0.0;
    bool ok = false;
    const double value = edit->text().trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

}  // namespace

DS_ImportVectorizeDlg::DS_ImportVectorizeDlg(QWidget* parent)
    : UI_DialogController(parent, "Import and Vectorize Dialog") {
    // Without the form the member pointers stay null, and the getters answer with kFilterNone and
    // the byte for 70 %.
    if (!LoadForm(kFormPath, parent, true)) return;
    if (auto* box = FindWidget<QGroupBox>("m_filtersGroup")) {
        m_filters = new QButtonGroup(box);
        // The ids are given explicitly because addButton would otherwise assign negative ones,
        // which GetFilter takes for "nothing checked".
        for (std::size_t i = 0; i < kVectorizeFilterButtons.size(); ++i)
            if (auto* button = FindWidget<QRadioButton>(kVectorizeFilterButtons[i]))
                m_filters->addButton(button, static_cast<int>(i));
        if (QAbstractButton* none = m_filters->button(0)) none->setChecked(true);
    }
    m_thresholdEdit = FindWidget<QSpinBox>("m_thresholdEdit");
    if (m_thresholdEdit != nullptr) {
        // A spin box ends at 99 by default, so 100 can be entered only with this wider range.
        m_thresholdEdit->setRange(0, 100);
        m_thresholdEdit->setValue(kVectorizeThresholdStart);
    }
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

// Translates the checked button's id into the vectoriser's code, for example id 3 into 32.
// checkedId is -1 when nothing is checked, so the range test has to precede the array access.
std::int32_t DS_ImportVectorizeDlg::GetFilter() const {
    const int id = m_filters != nullptr ? m_filters->checkedId() : -1;
    if (id < 0 || id >= static_cast<int>(kVectorizeFilterCodes.size())) return kFilterNone;
    return kVectorizeFilterCodes[static_cast<std::size_t>(id)];
}

std::uint8_t DS_ImportVectorizeDlg::ThresholdByte(std::int32_t percent) {
    // 2.55 as the nearest double lies just below it, so that 100 % gives 254.
    const long double scaled = static_cast<long double>(percent) * static_cast<long double>(2.55);
    // Clamping must come before the narrowing: 101 gives about 257.55, which as a byte would wrap
    // to 1 instead of stopping at 255. The cast then drops the fraction, so 70 gives 178.
    const long double capped = std::clamp(scaled, 0.0L, 255.0L);
    return static_cast<std::uint8_t>(static_cast<int>(capped));
}

std::uint8_t DS_ImportVectorizeDlg::GetThreshold() const {
    return ThresholdByte(m_thresholdEdit != nullptr ? m_thresholdEdit->value() : kVectorizeThresholdStart);
}

void DS_ImportVectorizeDlg::Accept() {
    const int threshold = m_thresholdEdit != nullptr ? m_thresholdEdit->value() : kVectorizeThresholdStart;
    if (threshold < 0 || threshold > 100) {
        ds_dialogs::showErrorKey("IDS_INVALID_THRESHOLD");
        return;
    }
    UI_DialogController::Accept();
}

// ---- Image scaling.

DS_ImportImageDlg::DS_ImportImageDlg(CAnimationSetObj* project, QWidget* parent)
    : UI_DialogController(parent, "Import Image Dialog"), m_project(project) {
    if (!LoadForm(kFormPath, parent, true)) return;
    if (auto* box = FindWidget<QGroupBox>("m_scalingButtonGroup")) {
        m_scalings = new QButtonGroup(box);
        for (std::size_t i = 0; i < kImageScalingButtons.size(); ++i)
            if (auto* button = FindWidget<QRadioButton>(kImageScalingButtons[i]))
                m_scalings->addButton(button, static_cast<int>(i));
        if (QAbstractButton* none = m_scalings->button(0)) none->setChecked(true);
        connect(m_scalings, &QButtonGroup::idClicked, this, &DS_ImportImageDlg::OnScalingClicked);
    }
    m_dpiEdit = FindWidget<QLineEdit>("m_dpiEdit");
    m_hScaleEdit = FindWidget<QLineEdit>("m_hScaleEdit");
    m_vScaleEdit = FindWidget<QLineEdit>("m_vScaleEdit");
    setupImportNumberEdit(m_dpiEdit, "150.0");
    setupImportNumberEdit(m_hScaleEdit, "24.0");
    setupImportNumberEdit(m_vScaleEdit, "24.0");
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

// Gives -1 when no button is checked; CreateScalingCommand treats that like id 0.
std::int32_t DS_ImportImageDlg::GetScaling() const { return m_scalings != nullptr ? m_scalings->checkedId() : 0; }

double DS_ImportImageDlg::GetDpi() const { return importNumberOf(m_dpiEdit); }

double DS_ImportImageDlg::GetHScale() const { return importNumberOf(m_hScaleEdit); }

double DS_ImportImageDlg::GetVScale() const { return importNumberOf(m_vScaleEdit); }

void DS_ImportImageDlg::SetScaling(std::int32_t id) {
    if (m_scalings == nullptr) return;
    // setChecked from code does not emit idClicked, so the slot is called directly to enable the
    // matching number fields.
    if (QAbstractButton* button = m_scalings->button(id)) button->setChecked(true);
    OnScalingClicked(id);
}

void DS_ImportImageDlg::OnScalingClicked(int id) {
    if (m_dpiEdit != nullptr) m_dpiEdit->setEnabled(id == 3);
    if (m_hScaleEdit != nullptr) m_hScaleEdit->setEnabled(id == 4);
    if (m_vScaleEdit != nullptr) m_vScaleEdit->setEnabled(id == 4);
}

// The ratio compares the image's height with that of a 4:3 frame of equal width: 1.0 for 1600 x
// 1200, 0.75 for 1600 x 900. A size that is not positive returns early, which also rules out a
// division by zero.
void DS_ImportImageDlg::ComputeScales(std::int32_t width, std::int32_t height, double& x, double& y) const {
    if (width <= 0 || height <= 0) return;
    const double ratio = (static_cast<double>(height) * 4.0) / (static_cast<double>(width) * 3.0);
    switch (GetScaling()) {
    case 1: x = y = 1.0; break;
    // 1600 x 900 gives 1 / 0.75, about 1.333, on both axes.
    case 2: x = y = 1.0 / ratio; break;
    case 3:
        // 3600 pixels at 150 dpi give 3600 / (150 * 24) = 1.0.
        if (const double dpi = GetDpi(); dpi > 0.0) x = y = static_cast<double>(width) / (dpi * kImageFieldUnits);
        break;
    case 4: {
        const double h = GetHScale();
        const double v = GetVScale();
        // With both fields filled the axes are independent: 12 and 12 for 1600 x 900 give x = 0.5
        // and y = 0.5 / 0.75, about 0.667. A single filled field sets both axes, 0.667 from V
        // alone or 0.5 from H alone.
        if (h > 0.0 && v > 0.0) {
            x = h / kImageFieldUnits;
            y = v / kImageFieldUnits / ratio;
        } else if (v > 0.0) {
            x = y = v / kImageFieldUnits / ratio;
        } else if (h > 0.0) {
            x = y = h / kImageFieldUnits;
        }
        break;
    }
    default: break;
    }
}

std::unique_ptr<UT_Command> DS_ImportImageDlg::CreateScalingCommand(const AS_CellIterator& cells) {
    if (GetScaling() <= 0) return nullptr;
    AS_DrawingLevelObj* level = cells.GetCurrentDrawingLevel();
    if (level == nullptr || level->GetKind() != AS_DopeSheetLevelObj::kBitmapDrawing) return nullptr;
    AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(cells.GetCurrentFrame());
    const auto* bitmapDrawing =
        drawing != nullptr ? dynamic_cast<GR_BitmapDrawingObj*>(drawing->GetDrawing()) : nullptr;
    const BM_KwyBitmap* bitmap = bitmapDrawing != nullptr ? bitmapDrawing->GetBitmap() : nullptr;
    // The size is checked here as well, so a bitmap without pixels ends without any update to the
    // level.
    if (bitmap == nullptr || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return nullptr;
    const double present = level->GetScaleFactorX();
    double x = present;
    double y = present;
    ComputeScales(bitmap->GetWidth(), bitmap->GetHeight(), x, y);

    const std::int32_t sceneNumber = cells.GetScene() != nullptr ? cells.GetScene()->GetNumber() : -1;
    auto undo = std::make_unique<UT_ComplexCommand>();
    // Runs one change immediately and keeps its inverse; when Execute returns null, nothing is
    // added to the undo step.
    const auto update = [&](DC_ElementChange kind, double value) {
        ElementUpdateData data;
        data.value = value;
        DC_UpdateElementCommand command(m_project, level->GetId(), kind, data, UT_String(), sceneNumber);
        if (std::unique_ptr<UT_Command> inverse = command.Execute()) undo->Add(std::move(inverse));
    };
    // Scaling is made free first, so that each factor keeps its own value.
    update(DC_ElementChange::kKeepProportions, present);
    update(DC_ElementChange::kScaleEW, x);
    update(DC_ElementChange::kScaleNS, y);
    return undo;
}
