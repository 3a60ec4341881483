/*
 * Holds the current colour as RGBA and as HSV and keeps the picker's parts showing the same value.
 * Each input method stores both forms, refreshes the other parts through the ShowIn methods and
 * ends in CommitColor, which hands the colour to the controller. SetColor is the opposite
 * direction: the controller sets what is shown and nothing is committed, so the two do not call
 * each other in a circle. Gradient data and the selected stop belong to the controller when there
 * is one, and to the picker's own members otherwise.
 */
#include "panels/CUI_ColorPickerQt.h"

#include "panels/CUI_CaptureRGBWidget.h"
#include "panels/CUI_ColorMemory.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_ColorTypeQt.h"
#include "panels/CUI_ColorWheelQt.h"
#include "panels/CUI_GradientPickerQt.h"
#include "panels/CUI_PickerEditDlgQt.h"
#include "panels/CUI_PickerPickModeQt.h"
#include "panels/CUI_ShadePickerQt.h"

#include "gui/GUT_LineEdit.h"

#include "color/CM_Color.h"

#include "platform/UT_ColorConversion.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_UniqueId.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace color_picker {

constexpr int kLastWheelMode = 5;
constexpr int kMargin = 3;
constexpr int kRowSpacing = 6;

QString localizedPicker(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key, "CUI_Strings")); }

QFrame* MakeSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace color_picker

// Without a controller no window is built here, which is why the other methods test the controller
// and the parts for null.
CUI_ColorPickerQt::CUI_ColorPickerQt(QWidget* parent)
    : QWidget(parent), m_ownGradient(u"Gradient editor data", CM_Color::kLinear, UT_UniqueId::New(), false) {}

CUI_ColorPickerQt::CUI_ColorPickerQt(CUI_ColorPickerCtrl* controller, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_controller(controller),
      m_ownGradient(u"Gradient editor data", CM_Color::kLinear, UT_UniqueId::New(), false) {
    BuildWindow();
}

CUI_ColorPickerQt::~CUI_ColorPickerQt() {
    // The parent may delete the window before the control goes; the control must then drop its
    // pointer, or its destructor would delete the window again.
    if (m_controller != nullptr) m_controller->DetachPicker();
}

void CUI_ColorPickerQt::BuildWindow() {
    using namespace color_picker;
    setWindowTitle(localizedPicker("IDS_CUI_COLOR_PICKER_DLG"));
    m_wheel = new CUI_ColorWheelQt(this, this);
    m_editor = new CUI_PickerEditDlgQt(this, this);
    m_nameRow = new CUI_PickerPickModeQt(this, this);
    m_gradientEditor = new CUI_GradientPickerQt(this, this);
    m_type = new CUI_ColorTypeQt(this, this);
    m_shades = new CUI_ShadePickerQt(this, kShadeCount, this);
    m_memory = new CUI_ColorMemory(this, kMemoryCells, 1, this);
    m_capture = new CUI_CaptureRGBWidget(this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->addWidget(new QLabel(localizedPicker("IDS_CUI_COLOR_PICKER_COLOR"), this), 0, 0, Qt::AlignLeft);
    grid->addWidget(m_wheel, 1, 0);
    grid->addWidget(m_memory, 2, 0);
    auto* nameLabel = new QLabel(localizedPicker("IDS_CUI_COLOR_PICKER_NAME"), this);
    // The label sits outside the name row, where no buddy reaches: it names the field itself.
    m_nameRow->GetNameEdit()->setAccessibleName(nameLabel->text());
    grid->addWidget(nameLabel, 0, 1, Qt::AlignRight);
    auto* side = new QVBoxLayout;
    side->addSpacing(kRowSpacing);
    side->addWidget(m_nameRow);
    side->addSpacing(kRowSpacing);
    auto* shadeRow = new QHBoxLayout;
    shadeRow->addWidget(m_shades);
    shadeRow->addWidget(m_capture);
    side->addLayout(shadeRow);
    side->addWidget(MakeSeparator(this));
    side->addWidget(m_editor);
    side->addWidget(MakeSeparator(this));
    side->addWidget(m_type);
    side->addWidget(MakeSeparator(this));
    side->addWidget(m_gradientEditor);
    side->addStretch();
    // The side column spans grid rows 1 and 2, beside both the wheel and the memory cells.
    grid->addLayout(side, 1, 1, 2, 1);

    // The three sources share one slot, which has to be reached by signal because it uses sender()
    // to tell the capture widget from the others.
    connect(m_shades, &CUI_ShadePickerQt::ColorChanged, this, &CUI_ColorPickerQt::OnColorChange);
    connect(m_memory, &CUI_ColorMemory::ColorChanged, this, &CUI_ColorPickerQt::OnColorChange);
    connect(m_capture, &CUI_CaptureRGBWidget::ColorChanged, this, &CUI_ColorPickerQt::OnColorChange);
}

void CUI_ColorPickerQt::SetWheelMode(int id) {
    // Ids 1 to 5 are taken as they are; anything else, such as 6 or -1, becomes mode 0.
    const int mode = id >= 1 && id <= color_picker::kLastWheelMode ? id : 0;
    if (m_wheel != nullptr) m_wheel->SetMode(mode);
}

void CUI_ColorPickerQt::SetColorAndName(CM_ColorRGBA rgba, const UT_String& name) {
    m_current = rgba;
    m_name = name;
    // Must follow the change of m_current and come before the ShowIn calls, which pass m_hsv on to
    // the wheel and the editor.
    ComputeHsv();
    ShowInWheel();
    ShowInEditor();
    ShowInShades(false);
    CommitColor();
}

void CUI_ColorPickerQt::SetColorFromEditor(const Hsv& hsv, CM_ColorRGBA rgba) {
    m_current = rgba;
    // The editor's HSV is stored as given, not computed from the RGB. A grey such as (128, 128,
    // 128) has no hue, so a hue of 200 entered at saturation 0 would be lost on the way back. The
    // editor itself is not refreshed.
    m_hsv = hsv;
    ShowInWheel();
    ShowInNameRow();
    ShowInShades(false);
    CommitColor();
}

void CUI_ColorPickerQt::SetColorFromWheel(const Hsv& hsv, const std::array<std::uint8_t, 3>& rgb) {
    // The wheel supplies no alpha, so the current one stays: (255, 0, 0) picked while alpha is 128
    // gives (255, 0, 0, 128).
    m_current = CM_ColorRGBA(rgb[0], rgb[1], rgb[2], m_current.a);
    m_hsv = hsv;
    ShowInEditor();
    ShowInNameRow();
    ShowInShades(true);
    CommitColor();
}

void CUI_ColorPickerQt::OnColorChange(CM_ColorRGBA rgba) {
    const bool keepAlpha = m_capture != nullptr && sender() == m_capture;
    // A captured colour keeps the current alpha, while shades and memory cells bring their own.
    // With a current alpha of 128, a captured colour stays at 128, but a memory cell with alpha 64
    // sets 64.
    m_current = CM_ColorRGBA(rgba.r, rgba.g, rgba.b, keepAlpha ? m_current.a : rgba.a);
    ComputeHsv();
    ShowInWheel();
    ShowInEditor();
    ShowInNameRow();
    ShowInShades(false);
    CommitColor();
}

void CUI_ColorPickerQt::CommitColor() {
    if (m_controller == nullptr) return;
    // Each commit builds a new solid colour with one stop at 0.0 and a fresh id. The controller
    // decides whether it replaces the edited colour or only the selected gradient stop.
    CM_SingleVersionColor picked(m_name, CM_Color::kSolid, UT_UniqueId::New(), false);
    picked.AddGradientStop(CM_GradientData(0.0, m_current));
    m_controller->OnColorPicked(picked);
}

void CUI_ColorPickerQt::SetColor(const CM_SingleVersionColor& color, bool gradient) {
    m_name = color.GetColor().GetName();
    m_current = color.GetColor().GetColorValue(color.GetVersion());
    // Only SetColor moves the starting colour, so the name row can go on showing it beside the
    // current one through later picks. It must be set before ShowInNameRow reads it.
    m_starting = m_current;
    ComputeHsv();
    ShowInEditor();
    ShowInNameRow();
    if (m_type != nullptr) m_type->SetGradient(gradient);
    if (m_gradientEditor != nullptr) m_gradientEditor->SetGradientEnabled(gradient);
    ShowInWheel();
    ShowInShades(false);
}

void CUI_ColorPickerQt::SetGradientEnabled(bool enabled) {
    // The switch goes back to solid before it is disabled, because the user could not change it
    // afterwards.
    if (!enabled && m_type != nullptr) m_type->SetGradient(false);
    if (m_type != nullptr) m_type->setEnabled(enabled);
    if (m_gradientEditor != nullptr) m_gradientEditor->setEnabled(enabled);
    if (m_nameRow != nullptr) m_nameRow->GetNameEdit()->setEnabled(enabled);
}

void CUI_ColorPickerQt::ShowPicker() {
    show();
    // show() does nothing for a window that is already visible; raise() brings it in front of the
    // others.
    raise();
}

void CUI_ColorPickerQt::RefreshGradient() {
    if (m_gradientEditor == nullptr) return;
    m_gradientEditor->RefreshType();
    // repaint() draws at once, whereas update() would wait for the event loop.
    m_gradientEditor->repaint();
}

CM_SingleVersionColor& CUI_ColorPickerQt::GetGradientData() noexcept {
    // The result is a reference to the live working copy, so changes made through it take effect
    // directly; it must not be kept beyond the life of its owner.
    return m_controller != nullptr ? m_controller->GetGradientData() : m_ownGradient;
}

std::int32_t CUI_ColorPickerQt::GetEditedKind() const noexcept {
    const std::int32_t kind = m_controller != nullptr ? m_controller->GetGradientData().GetGradientType()
                                                      : m_ownGradient.GetGradientType();
    // A solid kind is reported as linear, so the caller gets one of the two gradient kinds.
    return kind == CM_Color::kRadial ? CM_Color::kRadial : CM_Color::kLinear;
}

std::int32_t CUI_ColorPickerQt::GetSelectedKey() const noexcept {
    return m_controller != nullptr ? m_controller->GetSelectedKey() : m_ownSelectedKey;
}

void CUI_ColorPickerQt::SelectStop(std::int32_t key) {
    if (m_controller != nullptr) {
        // The controller answers by calling SetColor on this window, so the parts change to the
        // stop's colour. Without a controller only the key is remembered.
        m_controller->SelectStop(key);
    } else {
        m_ownSelectedKey = key;
    }
}

CM_GradientData CUI_ColorPickerQt::GetSelectedStop() const {
    return m_controller != nullptr ? m_controller->GetSelectedStop() : m_ownGradient.GetStopByKey(m_ownSelectedKey);
}

void CUI_ColorPickerQt::SetGradientMode(bool gradient) {
    if (m_controller != nullptr) m_controller->SetGradientMode(gradient);
    if (m_gradientEditor != nullptr) m_gradientEditor->SetGradientEnabled(gradient);
}

void CUI_ColorPickerQt::ComputeHsv() {
    // Red goes into the lowest byte, unlike in a QRgb, and alpha is left out: (255, 128, 0) packs
    // to 0x0080FF.
    const std::uint32_t packed = static_cast<std::uint32_t>(m_current.r) |
                                 (static_cast<std::uint32_t>(m_current.g) << 8) |
                                 (static_cast<std::uint32_t>(m_current.b) << 16);
    UT_RGBToHSV(packed, m_hsv[0], m_hsv[1], m_hsv[2]);
}

void CUI_ColorPickerQt::ShowInWheel() {
    // Passes both forms, so the wheel receives the stored hue even for a grey whose RGB no longer
    // holds one.
    if (m_wheel != nullptr) m_wheel->SetColor(m_hsv, {m_current.r, m_current.g, m_current.b});
}

void CUI_ColorPickerQt::ShowInEditor() {
    if (m_editor != nullptr) m_editor->SetValues(m_current, m_hsv);
}

void CUI_ColorPickerQt::ShowInNameRow() {
    if (m_nameRow != nullptr) m_nameRow->SetValues(m_current, m_starting, m_name);
}

void CUI_ColorPickerQt::ShowInShades(bool repaintNow) {
    if (m_shades != nullptr) m_shades->SetBaseColor(m_current, repaintNow);
}
