#include "panels/palette/CUI_TintOffsetDlg.h"

#include "panels/palette/CUI_TintDlgInterfaces.h"

#include "color/CM_Palette.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_ColorConversion.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtGui/QIntValidator>
#include <QtGui/QPalette>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStackedWidget>

#include <cmath>

namespace {

constexpr const char* kTintStrings = "CUI_Strings";
constexpr const char* kTintSliderNames[] = {"rSlider", "gSlider", "bSlider", "hSlider",
                                            "sSlider", "vSlider", "alphaSlider", "blendingSlider"};
constexpr const char* kTintEditNames[] = {"rLineEdit", "gLineEdit", "bLineEdit", "hLineEdit",
                                          "sLineEdit", "vLineEdit", "alphaLineEdit", "blendingLineEdit"};
constexpr float kTintPercentScale = 100.0f;  // saturation, value and blending sliders run in hundredths
constexpr int kTintRgbPage = 0;
constexpr int kTintHsvId = 1;

}  // namespace

CUI_TintOffsetDlg::CUI_TintOffsetDlg(QWidget* parent, CUI_TintOffsetDlgInterface* listener, CM_Palette& palette)
    : UI_DialogController(parent, "CUI_TintOffsetDlg"), m_offsetListener(listener) {
    Build(palette);
}

CUI_TintOffsetDlg::CUI_TintOffsetDlg(QWidget* parent, CUI_TintBlendDlgInterface* listener, CM_Palette& palette)
    : UI_DialogController(parent, "CUI_TintOffsetDlg"), m_blendListener(listener) {
    Build(palette);
}

CUI_TintOffsetDlg::~CUI_TintOffsetDlg() = default;

void CUI_TintOffsetDlg::Build(CM_Palette& palette) {
    {
        // The copy goes through the archive, so it keeps every id and version of the palette.
        DB_MemFile file;
        DB_Archive writer(&file, true);
        (void)writer.WriteObject(palette);
        file.Rewind();
        DB_Archive reader(&file, true);
        m_copy = reader.ReadNewObjectOf<CM_Palette>();
    }
    if (!LoadForm(kFormPath, qobject_cast<QWidget*>(parent()), true)) return;
    for (int i = 0; i < kControlCount; ++i) {
        m_sliders[static_cast<std::size_t>(i)] = FindWidget<QSlider>(kTintSliderNames[i]);
        m_edits[static_cast<std::size_t>(i)] = FindWidget<QLineEdit>(kTintEditNames[i]);
    }
    m_colorBox = FindWidget<QWidget>("colorBox");
    m_stack = FindWidget<QStackedWidget>("widgetStack");
    if (QLineEdit* edit = m_edits[kBlending]) edit->setValidator(new QIntValidator(0, 100, edit));

    const bool blend = IsBlend();
    GetDialog()->setWindowTitle(UT_QStringFromWString(
        UT_GetLocalizedString(blend ? "IDS_CUI_TINT_BLEND" : "IDS_CUI_TINT_OFFSET", kTintStrings)));
    if (m_colorBox != nullptr) m_colorBox->setVisible(blend);
    if (blend) {
        for (const Control control : {kRed, kGreen, kBlue}) ConfigureRange(control, 0, 255);
        ConfigureRange(kHue, 0, 360);
        ConfigureRange(kSaturation, 0, 100);
        ConfigureRange(kValue, 0, 100);
        SetControlValue(kSaturation, 100);
        SetControlValue(kValue, 100);
        ConfigureRange(kAlpha, 0, 255);
    } else {
        for (const Control control : {kRed, kGreen, kBlue}) ConfigureRange(control, -255, 255);
        ConfigureRange(kHue, -360, 360);
        ConfigureRange(kSaturation, -100, 100);
        ConfigureRange(kValue, -100, 100);
        SetControlValue(kSaturation, 0);
        SetControlValue(kValue, 0);
        ConfigureRange(kAlpha, -255, 255);
    }
    if (QSlider* slider = m_sliders[kBlending])
        if (QLineEdit* edit = m_edits[kBlending]) edit->setValidator(new QIntValidator(slider->minimum(), slider->maximum(), edit));

    (void)ConnectOKCancel(u"m_OKCancelButtons");
    m_rgbMode = true;
    ResetAlphaAndBlending();
    Send(ReadParameters(), false);

    // The two radio buttons of "buttonGroup": RGB is id 0, HSV id 1.
    if (auto* rgb = FindWidget<QAbstractButton>("rgbRadioButton")) {
        rgb->setChecked(true);
        connect(rgb, &QAbstractButton::toggled, this, [this](bool on) {
            if (on) OnRGBHSVSwitch(0);
        });
    }
    if (auto* hsv = FindWidget<QAbstractButton>("hsvRadioButton"))
        connect(hsv, &QAbstractButton::toggled, this, [this](bool on) {
            if (on) OnRGBHSVSwitch(kTintHsvId);
        });
    if (m_stack != nullptr) m_stack->setCurrentIndex(kTintRgbPage);

    using SliderSlot = void (CUI_TintOffsetDlg::*)(int);
    using EditSlot = void (CUI_TintOffsetDlg::*)(const QString&);
    constexpr SliderSlot kSliderSlots[] = {
        &CUI_TintOffsetDlg::OnRGBRedSlider,   &CUI_TintOffsetDlg::OnRGBGreenSlider, &CUI_TintOffsetDlg::OnRGBBlueSlider,
        &CUI_TintOffsetDlg::OnHSVHSlider,     &CUI_TintOffsetDlg::OnHSVSSlider,     &CUI_TintOffsetDlg::OnHSVVSlider,
        &CUI_TintOffsetDlg::OnAlphaSlider,    &CUI_TintOffsetDlg::OnBlendingSlider};
    constexpr EditSlot kEditSlots[] = {
        &CUI_TintOffsetDlg::OnRGBRedLineEdit, &CUI_TintOffsetDlg::OnRGBGreenLineEdit, &CUI_TintOffsetDlg::OnRGBBlueLineEdit,
        &CUI_TintOffsetDlg::OnHSVHLineEdit,   &CUI_TintOffsetDlg::OnHSVSLineEdit,     &CUI_TintOffsetDlg::OnHSVVLineEdit,
        &CUI_TintOffsetDlg::OnAlphaLineEdit,  &CUI_TintOffsetDlg::OnBlendingLineEdit};
    for (int i = 0; i < kControlCount; ++i) {
        if (QSlider* slider = m_sliders[static_cast<std::size_t>(i)])
            connect(slider, &QSlider::valueChanged, this, kSliderSlots[i]);
        if (QLineEdit* edit = m_edits[static_cast<std::size_t>(i)])
            connect(edit, &QLineEdit::textChanged, this, kEditSlots[i]);
    }
}

void CUI_TintOffsetDlg::ConfigureRange(Control control, int minimum, int maximum) {
    if (QSlider* slider = m_sliders[control]) slider->setRange(minimum, maximum);
    if (QLineEdit* edit = m_edits[control]) edit->setValidator(new QIntValidator(minimum, maximum, edit));
}

void CUI_TintOffsetDlg::SetControlValue(Control control, int value) {
    if (QSlider* slider = m_sliders[control]) {
        const QSignalBlocker blocker(slider);
        slider->setValue(value);
    }
    if (QLineEdit* edit = m_edits[control]) {
        const QSignalBlocker blocker(edit);
        edit->setText(QString::number(value));
    }
}

int CUI_TintOffsetDlg::ValueOf(Control control) const {
    const QSlider* slider = m_sliders[control];
    return slider != nullptr ? slider->value() : 0;
}

CUI_TintParameters CUI_TintOffsetDlg::ReadParameters() const {
    CUI_TintParameters parameters;
    parameters.alphaOffset = ValueOf(kAlpha);
    parameters.amount = static_cast<float>(ValueOf(kBlending)) / kTintPercentScale;
    parameters.mode = m_rgbMode ? CUI_TintParameters::Mode::kRgb : CUI_TintParameters::Mode::kHsv;
    if (m_rgbMode) {
        parameters.redOffset = ValueOf(kRed);
        parameters.greenOffset = ValueOf(kGreen);
        parameters.blueOffset = ValueOf(kBlue);
    } else {
        parameters.hueOffset = static_cast<float>(ValueOf(kHue));
        parameters.saturationOffset = static_cast<float>(ValueOf(kSaturation)) / kTintPercentScale;
        parameters.valueOffset = static_cast<float>(ValueOf(kValue)) / kTintPercentScale;
    }
    return parameters;
}

void CUI_TintOffsetDlg::ResetAlphaAndBlending() {
    const bool blend = IsBlend();
    SetControlValue(kAlpha, blend ? 255 : 0);
    SetControlValue(kBlending, blend ? 50 : 100);
}

void CUI_TintOffsetDlg::Send(const CUI_TintParameters& parameters, bool final) {
    if (m_copy == nullptr) return;
    if (m_offsetListener != nullptr) {
        m_offsetListener->OnTintOffset(*m_copy, parameters, final);
        return;
    }
    if (m_blendListener == nullptr) return;
    std::uint32_t rgb = 0;
    if (parameters.mode == CUI_TintParameters::Mode::kRgb) {
        rgb = (static_cast<std::uint32_t>(parameters.redOffset) & 0xFFu) |
              ((static_cast<std::uint32_t>(parameters.greenOffset) & 0xFFu) << 8) |
              ((static_cast<std::uint32_t>(parameters.blueOffset) & 0xFFu) << 16);
    } else {
        rgb = UT_HSVToRGB(parameters.hueOffset, parameters.saturationOffset, parameters.valueOffset);
    }
    m_blendColor = CM_ColorRGBA(static_cast<std::uint8_t>(rgb & 0xFFu), static_cast<std::uint8_t>((rgb >> 8) & 0xFFu),
                                static_cast<std::uint8_t>((rgb >> 16) & 0xFFu),
                                static_cast<std::uint8_t>(parameters.alphaOffset & 0xFF));
    if (m_colorBox != nullptr) {
        QPalette palette = m_colorBox->palette();
        palette.setColor(QPalette::Window, QColor(m_blendColor.r, m_blendColor.g, m_blendColor.b));
        m_colorBox->setPalette(palette);
        m_colorBox->setAutoFillBackground(true);
    }
    // Rounded: a float hundredth times 100 can fall just below the whole number it stands for.
    const auto percentage = static_cast<std::int32_t>(std::lround(parameters.amount * kTintPercentScale));
    m_blendListener->OnTintBlend(*m_copy, m_blendColor, percentage, final);
}

void CUI_TintOffsetDlg::SliderMoved(Control control, int value) {
    if (QLineEdit* edit = m_edits[control]) {
        const QSignalBlocker blocker(edit);
        edit->setText(QString::number(value));
    }
    Send(ReadParameters(), false);
}

void CUI_TintOffsetDlg::EditChanged(Control control, const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (QSlider* slider = m_sliders[control]) {
        const QSignalBlocker blocker(slider);
        slider->setValue(ok ? value : 0);
    }
    Send(ReadParameters(), false);
}

void CUI_TintOffsetDlg::OnRGBRedSlider(int value) { SliderMoved(kRed, value); }
void CUI_TintOffsetDlg::OnRGBGreenSlider(int value) { SliderMoved(kGreen, value); }
void CUI_TintOffsetDlg::OnRGBBlueSlider(int value) { SliderMoved(kBlue, value); }
void CUI_TintOffsetDlg::OnRGBRedLineEdit(const QString& text) { EditChanged(kRed, text); }
void CUI_TintOffsetDlg::OnRGBGreenLineEdit(const QString& text) { EditChanged(kGreen, text); }
void CUI_TintOffsetDlg::OnRGBBlueLineEdit(const QString& text) { EditChanged(kBlue, text); }
void CUI_TintOffsetDlg::OnHSVHSlider(int value) { SliderMoved(kHue, value); }
void CUI_TintOffsetDlg::OnHSVSSlider(int value) { SliderMoved(kSaturation, value); }
void CUI_TintOffsetDlg::OnHSVVSlider(int value) { SliderMoved(kValue, value); }
void CUI_TintOffsetDlg::OnHSVHLineEdit(const QString& text) { EditChanged(kHue, text); }
void CUI_TintOffsetDlg::OnHSVSLineEdit(const QString& text) { EditChanged(kSaturation, text); }
void CUI_TintOffsetDlg::OnHSVVLineEdit(const QString& text) { EditChanged(kValue, text); }
void CUI_TintOffsetDlg::OnAlphaSlider(int value) { SliderMoved(kAlpha, value); }
void CUI_TintOffsetDlg::OnAlphaLineEdit(const QString& text) { EditChanged(kAlpha, text); }
void CUI_TintOffsetDlg::OnBlendingSlider(int value) { SliderMoved(kBlending, value); }
void CUI_TintOffsetDlg::OnBlendingLineEdit(const QString& text) { EditChanged(kBlending, text); }

void CUI_TintOffsetDlg::OnRGBHSVSwitch(int id) {
    m_rgbMode = id == 0;
    if (m_stack != nullptr) m_stack->setCurrentIndex(m_rgbMode ? kTintRgbPage : kTintHsvId);
    ResetAlphaAndBlending();
    Send(ReadParameters(), false);
}

void CUI_TintOffsetDlg::Accept() {
    Send(ReadParameters(), true);
    UI_DialogController::Accept();
}

void CUI_TintOffsetDlg::Reject() {
    CUI_TintParameters neutral;
    neutral.amount = IsBlend() ? 0.0f : 1.0f;
    Send(neutral, false);
    UI_DialogController::Reject();
}
