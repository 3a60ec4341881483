#include "timeline/TL_NativeControls.h"

#include "timeline/TL_Notifier.h"

#include "platform/UT_QtString.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace {

// Applies a change to the widget without letting it signal; the earlier blocking is restored.
template <typename Change>
void QuietTimelineChange(QObject* widget, Change change) {
    if (widget == nullptr) return;
    const bool blocked = widget->blockSignals(true);
    change();
    widget->blockSignals(blocked);
}

}  // namespace

TL_ScrollBarQT::TL_ScrollBarQT() = default;

TL_ScrollBarQT::~TL_ScrollBarQT() { delete m_bar.data(); }

void TL_ScrollBarQT::Create(QWidget* parent) {
    m_bar = new QScrollBar(IsVertical() ? Qt::Vertical : Qt::Horizontal, parent);
    if (IsVertical()) {
        m_bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_bar->setFixedWidth(m_bar->sizeHint().width());
    } else {
        m_bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_bar->setFixedHeight(m_bar->sizeHint().height());
    }
    Place();
    m_bar->setTracking(true);
    QuietTimelineChange(m_bar, [this] {
        m_bar->setSingleStep(m_singleStep);
        if (m_page > 0) m_bar->setPageStep(m_page);  // a page given before the widget existed
    });
    SetRange(m_total);
    connect(m_bar, &QScrollBar::valueChanged, this, &TL_ScrollBarQT::onValueChanged);
    if (IsVertical()) {
        m_bar->setAccessibleName(QStringLiteral("Timeline Rows"));
        // The program's own look, with its handle and arrows: the timeline's skin draws a bar
        // without them, which a click cannot move.
        m_bar->setStyle(QApplication::style());
        m_bar->show();
        m_bar->raise();  // above the window's other children: the presses on it are its own
    } else {
        m_bar->hide();
    }
}

// A vertical bar is given no room (extent 0, at the scrolled area's right edge): it is laid
// over the rows' right end, its own width to the left of the edge.
void TL_ScrollBarQT::Place() {
    if (m_bar == nullptr) return;
    if (!IsVertical()) {
        m_bar->move(m_x, m_y);
        if (m_width > 0 && m_height > 0) m_bar->resize(m_width, m_height);
        return;
    }
    const int width = m_bar->sizeHint().width();
    m_bar->move(m_x - width, m_y);
    if (m_height > 0) m_bar->resize(width, m_height);
}

void TL_ScrollBarQT::SetSize(std::int32_t width, std::int32_t height) {
    m_width = width;
    m_height = height;
    Place();
}

void TL_ScrollBarQT::SetPosition(std::int32_t x, std::int32_t y) {
    m_x = x;
    m_y = y;
    Place();
}

void TL_ScrollBarQT::SetRange(std::int32_t total) {
    m_total = total;
    QuietTimelineChange(m_bar, [this] { m_bar->setRange(0, std::max(m_total - m_bar->pageStep(), 0)); });
}

std::int32_t TL_ScrollBarQT::GetValue() const { return m_bar != nullptr ? m_bar->value() : 0; }

void TL_ScrollBarQT::SetPageStep(std::int32_t page) {
    m_page = page;
    QuietTimelineChange(m_bar, [this, page] {
        m_bar->setPageStep(page);
        m_bar->setMaximum(std::max(m_total - page, 0));
    });
}

void TL_ScrollBarQT::SetValue(std::int32_t value) {
    QuietTimelineChange(m_bar, [this, value] { m_bar->setValue(value); });
}

void TL_ScrollBarQT::SetSingleStep(std::int32_t step) {
    m_singleStep = step;
    QuietTimelineChange(m_bar, [this, step] { m_bar->setSingleStep(step); });
}

void TL_ScrollBarQT::Step(std::int32_t count, bool single) {
    if (m_bar == nullptr) return;
    const QAbstractSlider::SliderAction action =
        count > 0 ? (single ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderPageStepAdd)
                  : (single ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderPageStepSub);
    for (std::int32_t i = 0; i < std::abs(count); ++i) m_bar->triggerAction(action);
}

void TL_ScrollBarQT::onValueChanged(int /*value*/) {
    if (TL_Notifier* owner = GetOwner()) owner->Notify(TL_NotifyCode::Changed);
}

TL_ButtonQT::TL_ButtonQT() = default;

TL_ButtonQT::~TL_ButtonQT() { delete m_button.data(); }

void TL_ButtonQT::Create(QWidget* parent) {
    m_button = new QPushButton(parent);
    m_button->setObjectName(m_text);
    m_button->move(m_x, m_y);
    m_button->resize(m_width, m_height);
    m_button->setWindowTitle(m_text);
    m_button->setFlat(true);
    m_button->setEnabled(m_enabled);
    connect(m_button, &QPushButton::clicked, this, &TL_ButtonQT::onClicked);
}

void TL_ButtonQT::SetSize(std::int32_t width, std::int32_t height) {
    m_width = width + 1;
    m_height = height + 1;
    if (m_button != nullptr) m_button->resize(m_width, m_height);
}

void TL_ButtonQT::SetPosition(std::int32_t x, std::int32_t y) {
    m_x = x;
    m_y = y;
    if (m_button != nullptr) m_button->move(x, y);
}

void TL_ButtonQT::SetText(const UT_String& text) {
    m_text = UT_QStringFromWString(text);
    if (m_button != nullptr) m_button->setWindowTitle(m_text);
}

bool TL_ButtonQT::IsDown() const { return m_button != nullptr && m_button->isDown(); }

void TL_ButtonQT::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (m_button != nullptr) m_button->setEnabled(enabled);
}

void TL_ButtonQT::onClicked() {
    if (TL_Notifier* owner = GetOwner()) owner->Notify(TL_NotifyCode::Changed);
}

QScrollBar* TL_ScrollBarQT::GetScrollBar() const { return m_bar.data(); }

QPushButton* TL_ButtonQT::GetButton() const { return m_button.data(); }
