/*
 * A newly bound slider and a pen notification both end in the same refresh step, which reads the
 * current pen and does nothing while either side is missing.
 */
#include "app/JyxBrushSizeSlider.h"

#include "drawing/CPenStyle.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QAbstractSlider>

#include <algorithm>

JyxBrushSizeSlider::JyxBrushSizeSlider() { GR_PenStyleObservable::Instance().AddObserver(this); }

JyxBrushSizeSlider::~JyxBrushSizeSlider() { GR_PenStyleObservable::Instance().RemoveObserver(this); }

void JyxBrushSizeSlider::Bind(QAbstractSlider* slider) {
    m_slider = slider;
    Follow();
}

void JyxBrushSizeSlider::OnPenStyleChanged(const OB_PenStyleUpdateData& /*data*/) { Follow(); }

void JyxBrushSizeSlider::Follow() {
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    if (m_slider == nullptr || pen == nullptr) return;
    // With a slider range of 1 to 100, a pen size of 250 shows as 100.
    const int shown = std::clamp(static_cast<int>(pen->GetMaximumSize()), m_slider->minimum(), m_slider->maximum());
    if (shown == m_slider->value()) return;
    // Unblocked, setValue would emit valueChanged, and a clamped value could then be written back
    // to the pen.
    const QSignalBlocker blocker(m_slider.data());
    m_slider->setValue(shown);
}
