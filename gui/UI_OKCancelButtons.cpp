#include "gui/UI_OKCancelButtons.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtGui/QPalette>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace {

constexpr int kGap = 5;  // pixels between the two buttons
constexpr char kStrings[] = "UI_Strings";

QString Label(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key, kStrings)); }

}  // namespace

UI_OKCancelButtons::UI_OKCancelButtons(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    m_ok = new QPushButton(Label("IDS_BTNOK_TEXT"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel = new QPushButton(Label("IDS_BTNCANCEL_TEXT"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    const QSize okHint = m_ok->sizeHint();
    const QSize cancelHint = m_cancel->sizeHint();
    const int w = std::max(okHint.width(), cancelHint.width());
    const int h = std::max(okHint.height(), cancelHint.height());
    m_size = QSize(2 * w + kGap, h);
    setFixedSize(m_size);
    m_ok->setGeometry(0, 0, w, h);
    m_cancel->setGeometry(w + kGap, 0, w, h);

    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(false);
    setTabOrder(m_ok, m_cancel);

    connect(m_ok, &QPushButton::clicked, this, &UI_OKCancelButtons::clickedOK);
    connect(m_cancel, &QPushButton::clicked, this, &UI_OKCancelButtons::clickedCancel);
}

void UI_OKCancelButtons::SetBackgroundColor(const QColor& color) {
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_cancel)}) {
        QPalette palette = widget->palette();
        palette.setColor(widget->backgroundRole(), color);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
}

void UI_OKCancelButtons::SetOKDefault(bool isDefault) {
    m_ok->setDefault(isDefault);
    m_ok->setAutoDefault(isDefault);
}

void UI_OKCancelButtons::EnableBtnOK(bool enable) { m_ok->setEnabled(enable); }

void UI_OKCancelButtons::EnableBtnCancel(bool enable) { m_cancel->setEnabled(enable); }
