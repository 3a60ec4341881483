/*
 * Turns one base colour into a row of clickable shades under a bar that shows the base itself. The
 * constructor builds twice shadeCount buttons from left to right, and SetBaseColor recolours the
 * bar and then the buttons from the middle outward. A click emits the button's colour with the
 * alpha remembered from the last SetBaseColor; the row itself keeps its base until SetBaseColor is
 * called again.
 */
#include "panels/CUI_ShadePickerQt.h"

#include "panels/CUI_ColorButton.h"

#include "platform/UT_ColorConversion.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace shade_picker {

constexpr int kBarHeight = 10;
constexpr int kButtonHeight = 16;

QColor PackedToQColor(std::uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFFu), static_cast<int>((rgb >> 8) & 0xFFu),
                  static_cast<int>((rgb >> 16) & 0xFFu));
}

}  // namespace shade_picker

CUI_ShadePickerQt::CUI_ShadePickerQt(CUI_ColorPickerQt* /*picker*/, int shadeCount, QWidget* parent)
    : QWidget(parent), m_bar(new QFrame(this)) {
    m_bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_bar->setFixedHeight(shade_picker::kBarHeight);
    // Without auto fill the Window colour that SetBaseColor puts in the palette would not be
    // painted.
    m_bar->setAutoFillBackground(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_bar);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    box->addLayout(row);
    for (int i = 0; i < 2 * shadeCount; ++i) {
        auto* button = new CUI_ColorButton(this);
        button->setFixedHeight(shade_picker::kButtonHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(button);
        m_buttons.push_back(button);
        connect(button, &QAbstractButton::clicked, this, &CUI_ShadePickerQt::OnButtonClicked);
    }
    SetBaseColor(CM_ColorRGBA{}, false);
}

void CUI_ShadePickerQt::SetBaseColor(CM_ColorRGBA rgba, bool repaintNow) {
    using shade_picker::PackedToQColor;
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Window, QColor(rgba.r, rgba.g, rgba.b));
    m_bar->setPalette(palette);
    m_baseAlpha = rgba.a;
    const std::uint32_t packed = static_cast<std::uint32_t>(rgba.r) | (static_cast<std::uint32_t>(rgba.g) << 8) |
                                 (static_cast<std::uint32_t>(rgba.b) << 16);
    const std::size_t half = m_buttons.size() / 2;
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    UT_RGBToHSV(packed, h, s, v);
    // Each step builds on the one before. With s and v at 0.5 and six buttons, buttons 3, 4 and 5
    // get 0.55, 0.60 and 0.65; both values stop at 1.
    for (std::size_t i = half; i < m_buttons.size(); ++i) {
        s = std::min(s + kShadeStep, 1.0f);
        v = std::min(v + kShadeStep, 1.0f);
        m_buttons[i]->SetColor(PackedToQColor(UT_HSVToRGB(h, s, v)));
    }
    // The loop above moved s and v, so the darker side starts afresh from the base. It runs down
    // from the middle, giving buttons 2, 1 and 0 of that example 0.45, 0.40 and 0.35.
    UT_RGBToHSV(packed, h, s, v);
    for (std::size_t i = half; i-- > 0;) {
        s = std::max(s - kShadeStep, 0.0f);
        v = std::max(v - kShadeStep, 0.0f);
        m_buttons[i]->SetColor(PackedToQColor(UT_HSVToRGB(h, s, v)));
    }
    if (repaintNow) {
        repaint();
    } else {
        update();
    }
}

void CUI_ShadePickerQt::OnButtonClicked() {
    const auto* button = qobject_cast<const CUI_ColorButton*>(sender());
    if (button == nullptr) return;
    const QColor& color = button->GetColor();
    emit ColorChanged(CM_ColorRGBA(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                                   static_cast<std::uint8_t>(color.blue()), m_baseAlpha));
}
