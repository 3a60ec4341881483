/*
 * Shows one colour as seven number fields and an alpha slider, with a radio button beside each of
 * six channels that sets the picker's wheel mode. m_current holds the colour as bytes. A typed RGB
 * value goes through OnRgbChange, which works out the HSV, and a typed HSV value through
 * OnHsvChange, which works out the RGB. Both refill the fields through SetValues with signals
 * blocked and then call NotifyPicker. SetValues itself tells the picker nothing.
 */
#include "panels/CUI_PickerEditDlgQt.h"

#include "gui/GUT_LineEdit.h"

#include "platform/UT_ColorConversion.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QIntValidator>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <optional>

namespace picker_edit {

constexpr const char* kStringTable = "CUI_Strings";
constexpr int kFieldWidth = 32;
constexpr int kGap = 3;             // pixels between the groups
constexpr int kGridSpacing = 2;
constexpr int kAlphaPageStep = 51;  // a fifth of the range
constexpr int kMaxByte = 255;
constexpr int kMaxHue = 360;
constexpr int kMaxPercent = 100;
constexpr float kPercent = 100.0f;

struct FieldSpec {
    const char* label;
    int maximum;
};

// The position is the channel number throughout: it gives the field's index in m_fields, its radio
// button's id and its handler in ConnectFields, so the order must match those.
constexpr std::array<FieldSpec, CUI_PickerEditDlgQt::kFieldCount> kFields{{
    {"IDS_CUI_COLOR_PICKER_COLOR_R", kMaxByte},
    {"IDS_CUI_COLOR_PICKER_COLOR_G", kMaxByte},
    {"IDS_CUI_COLOR_PICKER_COLOR_B", kMaxByte},
    {"IDS_CUI_COLOR_PICKER_COLOR_H", kMaxHue},
    {"IDS_CUI_COLOR_PICKER_COLOR_S", kMaxPercent},
    {"IDS_CUI_COLOR_PICKER_COLOR_V", kMaxPercent},
    {"IDS_CUI_COLOR_PICKER_COLOR_ALPHA", kMaxByte},
}};

QString localized(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key, kStringTable)); }

int rounded(float value) noexcept { return static_cast<int>(std::floor(value + 0.5f)); }

// QIntValidator lets 300 stand in a 0 to 255 field as unfinished input, and textChanged still
// fires, so the number is limited here before it becomes a byte; a plain cast would turn 300 into
// 44.
std::uint8_t toByte(int value) noexcept { return static_cast<std::uint8_t>(std::clamp(value, 0, kMaxByte)); }

}  // namespace picker_edit

// The order matters: BuildLayout places the fields, slider and button group made before it,
// button(0) exists only after it, and the signals are connected after the slider's first value is
// set, so that no handler runs during construction.
CUI_PickerEditDlgQt::CUI_PickerEditDlgQt(CUI_ColorPickerQt* picker, QWidget* parent)
    : QWidget(parent), m_picker(picker) {
    using namespace picker_edit;
    for (int i = 0; i < kFieldCount; ++i) {
        auto* field = new GUT_LineEdit(this, QString::fromLatin1(kFields[static_cast<std::size_t>(i)].label));
        field->setFixedWidth(kFieldWidth);
        // setValidator does not take ownership; the field is made the parent so that the validator
        // goes with it.
        field->setValidator(new QIntValidator(0, kFields[static_cast<std::size_t>(i)].maximum, field));
        m_fields[static_cast<std::size_t>(i)] = field;
    }
    m_alphaSlider = new QSlider(Qt::Horizontal, this);
    m_alphaSlider->setRange(0, kMaxByte);
    m_alphaSlider->setPageStep(kAlphaPageStep);
    m_alphaSlider->setValue(kMaxByte);
    m_channels = new QButtonGroup(this);
    BuildLayout();
    m_channels->button(0)->setChecked(true);
    ConnectFields();
    SetValues(m_current, CUI_ColorPickerQt::Hsv{});
}

void CUI_PickerEditDlgQt::BuildLayout() {
    using namespace picker_edit;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addSpacing(kGap);
    auto* grid = new QGridLayout;
    grid->setSpacing(kGridSpacing);
    // Alpha has no radio button and gets its own row below. Channel 4 lands in row 1, columns 3 to
    // 5.
    for (int channel = 0; channel < 6; ++channel) {
        const int row = channel % 3;
        const int column = channel < 3 ? 0 : 3;  // RGB on the left, HSV on the right
        auto* button = new QRadioButton(this);
        m_channels->addButton(button, channel);
        auto* label = new QLabel(localized(kFields[static_cast<std::size_t>(channel)].label), this);
        label->setBuddy(m_fields[static_cast<std::size_t>(channel)]);  // names the field for assistive tools
        grid->addWidget(label, row, column);
        grid->addWidget(button, row, column + 1);
        grid->addWidget(m_fields[static_cast<std::size_t>(channel)], row, column + 2);
    }
    box->addLayout(grid);
    box->addSpacing(kGap);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    box->addWidget(line);
    box->addSpacing(kGap);
    auto* alphaRow = new QHBoxLayout;
    auto* alphaLabel = new QLabel(localized(kFields.back().label), this);
    alphaLabel->setBuddy(GetField(Field::Alpha));
    alphaRow->addWidget(alphaLabel);
    alphaRow->addWidget(GetField(Field::Alpha));
    alphaRow->addWidget(m_alphaSlider);
    box->addLayout(alphaRow);
    box->addSpacing(kGap);
}

void CUI_PickerEditDlgQt::ConnectFields() {
    connect(m_channels, &QButtonGroup::idClicked, this, &CUI_PickerEditDlgQt::OnModelChange);
    connect(m_alphaSlider, &QSlider::valueChanged, this, &CUI_PickerEditDlgQt::OnAlphaChanged);
    using Handler = void (CUI_PickerEditDlgQt::*)(const QString&);
    const std::array<Handler, kFieldCount> handlers{
        &CUI_PickerEditDlgQt::OnRedValueChange,        &CUI_PickerEditDlgQt::OnGreenValueChange,
        &CUI_PickerEditDlgQt::OnBlueValueChange,       &CUI_PickerEditDlgQt::OnHueValueChange,
        &CUI_PickerEditDlgQt::OnSaturationValueChange, &CUI_PickerEditDlgQt::OnValueValueChange,
        &CUI_PickerEditDlgQt::OnAlphaValueChange};
    for (std::size_t i = 0; i < handlers.size(); ++i)
        connect(m_fields[i], &QLineEdit::textChanged, this, handlers[i]);
}

void CUI_PickerEditDlgQt::SetValues(CM_ColorRGBA rgba, const CUI_ColorPickerQt::Hsv& hsv) {
    using picker_edit::kPercent;
    using picker_edit::rounded;
    m_current = rgba;
    // Without the blockers a setText would run a change handler, which would work the colour out
    // anew and notify the picker halfway through. They are released when the function returns.
    std::array<std::optional<QSignalBlocker>, kFieldCount> blockers;
    for (std::size_t i = 0; i < m_fields.size(); ++i) blockers[i].emplace(m_fields[i]);
    const QSignalBlocker sliderBlocker(m_alphaSlider);
    GetField(Field::Red)->setText(QString::number(rgba.r));
    GetField(Field::Green)->setText(QString::number(rgba.g));
    GetField(Field::Blue)->setText(QString::number(rgba.b));
    GetField(Field::Alpha)->setText(QString::number(rgba.a));
    GetField(Field::Hue)->setText(QString::number(rounded(hsv[0])));
    GetField(Field::Saturation)->setText(QString::number(rounded(hsv[1] * kPercent)));
    GetField(Field::Value)->setText(QString::number(rounded(hsv[2] * kPercent)));
    m_alphaSlider->setValue(rgba.a);
}

// Empty or unreadable text counts as 0, so clearing the red field sets red to 0 and SetValues then
// writes the 0 back into it.
int CUI_PickerEditDlgQt::FieldNumber(Field field) const {
    bool ok = false;
    const int number = GetField(field)->text().toInt(&ok);
    return ok ? number : 0;
}

// Takes hue, saturation and value from the fields, not from a stored copy, so SetValues must have
// filled them first. The picker thus gets rounded numbers: a saturation of 0.498 shows as 50 and
// is sent as 0.5, while the RGB bytes are exact.
void CUI_PickerEditDlgQt::NotifyPicker() {
    using picker_edit::kPercent;
    const CUI_ColorPickerQt::Hsv hsv{static_cast<float>(FieldNumber(Field::Hue)),
                                     static_cast<float>(FieldNumber(Field::Saturation)) / kPercent,
                                     static_cast<float>(FieldNumber(Field::Value)) / kPercent};
    if (m_picker != nullptr) m_picker->SetColorFromEditor(hsv, m_current);
}

void CUI_PickerEditDlgQt::OnRgbChange() {
    CUI_ColorPickerQt::Hsv hsv{};
    const std::uint32_t packed = static_cast<std::uint32_t>(m_current.r) |
                                 (static_cast<std::uint32_t>(m_current.g) << 8) |
                                 (static_cast<std::uint32_t>(m_current.b) << 16);
    UT_RGBToHSV(packed, hsv[0], hsv[1], hsv[2]);
    SetValues(m_current, hsv);
    NotifyPicker();
}

void CUI_PickerEditDlgQt::OnHsvChange(int hue, int saturationPercent, int valuePercent) {
    using picker_edit::kPercent;
    const CUI_ColorPickerQt::Hsv hsv{static_cast<float>(hue), static_cast<float>(saturationPercent) / kPercent,
                                     static_cast<float>(valuePercent) / kPercent};
    const std::uint32_t rgb = UT_HSVToRGB(hsv[0], hsv[1], hsv[2]);
    m_current = CM_ColorRGBA(static_cast<std::uint8_t>(rgb & 0xFFu), static_cast<std::uint8_t>((rgb >> 8) & 0xFFu),
                             static_cast<std::uint8_t>((rgb >> 16) & 0xFFu), m_current.a);
    // The entered HSV is passed on rather than worked out again from the RGB: with saturation 0
    // the RGB is a grey that carries no hue, and the hue field would lose its number.
    SetValues(m_current, hsv);
    NotifyPicker();
}

void CUI_PickerEditDlgQt::OnRedValueChange(const QString& /*text*/) {
    m_current.r = picker_edit::toByte(FieldNumber(Field::Red));
    OnRgbChange();
}

void CUI_PickerEditDlgQt::OnGreenValueChange(const QString& /*text*/) {
    m_current.g = picker_edit::toByte(FieldNumber(Field::Green));
    OnRgbChange();
}

void CUI_PickerEditDlgQt::OnBlueValueChange(const QString& /*text*/) {
    m_current.b = picker_edit::toByte(FieldNumber(Field::Blue));
    OnRgbChange();
}

void CUI_PickerEditDlgQt::OnHueValueChange(const QString& /*text*/) {
    OnHsvChange(FieldNumber(Field::Hue), FieldNumber(Field::Saturation), FieldNumber(Field::Value));
}

void CUI_PickerEditDlgQt::OnSaturationValueChange(const QString& /*text*/) {
    OnHsvChange(FieldNumber(Field::Hue), FieldNumber(Field::Saturation), FieldNumber(Field::Value));
}

void CUI_PickerEditDlgQt::OnValueValueChange(const QString& /*text*/) {
    OnHsvChange(FieldNumber(Field::Hue), FieldNumber(Field::Saturation), FieldNumber(Field::Value));
}

void CUI_PickerEditDlgQt::OnAlphaValueChange(const QString& /*text*/) {
    // Read before the slider is moved, since the slider's handler rewrites the field. Typing 100
    // moves the slider, OnAlphaChanged stores 100 and notifies the picker, and then OnRgbChange
    // notifies it again; when the slider already stands at 100 only the second happens.
    const int alpha = FieldNumber(Field::Alpha);
    m_alphaSlider->setValue(alpha);  // not blocked: the slider may notify first
    m_current.a = picker_edit::toByte(alpha);
    OnRgbChange();
}

void CUI_PickerEditDlgQt::OnAlphaChanged(int value) {
    {
        // Blocked so that moving the slider does not run OnAlphaValueChange, which would set the
        // slider again. RGB and HSV do not depend on alpha, so the picker is told without working
        // them out.
        const QSignalBlocker blocker(GetField(Field::Alpha));
        GetField(Field::Alpha)->setText(QString::number(value));
    }
    m_current.a = picker_edit::toByte(value);
    NotifyPicker();
}

void CUI_PickerEditDlgQt::OnModelChange(int id) {
    // The button ids run from 0 to 5, and the id is handed on unchanged as the wheel mode.
    if (id >= 0 && id <= static_cast<int>(Field::Value) && m_picker != nullptr) m_picker->SetWheelMode(id);
}
