/*
 * Maps two exclusive radio buttons to the picker's solid or gradient mode, with the values of Type
 * serving as button ids. A click runs through OnTypeChange to the picker's SetGradientMode. In the
 * other direction SetGradient just checks a button, so the two sides do not call each other in a
 * loop.
 */
#include "panels/CUI_ColorTypeQt.h"

#include "panels/CUI_ColorPickerQt.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>

namespace color_type {

constexpr int kSpacing = 5;

QString localizedType(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key, "CUI_Strings")); }

}  // namespace color_type

CUI_ColorTypeQt::CUI_ColorTypeQt(CUI_ColorPickerQt* picker, QWidget* parent)
    : QWidget(parent), m_picker(picker), m_buttons(new QButtonGroup(this)) {
    using color_type::localizedType;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(color_type::kSpacing);
    auto* solid = new QRadioButton(localizedType("IDS_CUI_COLOR_PICKER_TYPE_SOLID"), this);
    auto* gradient = new QRadioButton(localizedType("IDS_CUI_COLOR_PICKER_TYPE_GRADIENT"), this);
    row->addWidget(solid);
    row->addWidget(gradient);
    m_buttons->setExclusive(true);
    m_buttons->addButton(solid, static_cast<int>(Type::Solid));
    m_buttons->addButton(gradient, static_cast<int>(Type::Gradient));
    solid->setChecked(true);
    // idClicked is emitted for the user's clicks and not for setChecked, which is what keeps
    // SetGradient silent.
    connect(m_buttons, &QButtonGroup::idClicked, this, &CUI_ColorTypeQt::OnTypeChange);
}

void CUI_ColorTypeQt::SetGradient(bool gradient) {
    m_buttons->button(static_cast<int>(gradient ? Type::Gradient : Type::Solid))->setChecked(true);
}

bool CUI_ColorTypeQt::IsGradient() const { return m_buttons->checkedId() == static_cast<int>(Type::Gradient); }

void CUI_ColorTypeQt::OnTypeChange(int /*id*/) {
    // The group has already moved its check to the clicked button, so IsGradient gives the new
    // state and the id is not needed.
    if (m_picker != nullptr) m_picker->SetGradientMode(IsGradient());
}
