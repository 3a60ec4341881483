#include "panels/CUI_ColorPickerQt.h"

#include "panels/CUI_ColorWheelQt.h"

#include "color/CM_Color.h"

#include "platform/UT_UniqueId.h"

namespace {

constexpr std::int32_t kLastWheelMode = 5;

}  // namespace

CUI_ColorPickerQt::CUI_ColorPickerQt(QWidget* parent)
    : QWidget(parent), m_gradient(u"Gradient editor data", CM_Color::kLinear, UT_UniqueId::New(), false) {}

void CUI_ColorPickerQt::SetWheelMode(int id) {
    const int mode = id >= 1 && id <= kLastWheelMode ? id : 0;
    if (m_wheel != nullptr) m_wheel->SetMode(mode);
}

void CUI_ColorPickerQt::SetColorFromEditor(const Hsv& hsv, CM_ColorRGBA rgba) {
    m_current = rgba;
    m_hsv = hsv;
}

void CUI_ColorPickerQt::SetColorFromWheel(const Hsv& hsv, const std::array<std::uint8_t, 3>& rgb) {
    m_current = CM_ColorRGBA(rgb[0], rgb[1], rgb[2], m_current.a);
    m_hsv = hsv;
}

void CUI_ColorPickerQt::CommitColor() {}

std::int32_t CUI_ColorPickerQt::GetEditedKind() const noexcept {
    return m_gradient.GetGradientType() == CM_Color::kRadial ? CM_Color::kRadial : CM_Color::kLinear;
}
