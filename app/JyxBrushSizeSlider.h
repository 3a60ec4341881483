#pragma once
#include "drawing/GR_PenStyleManager.h"

#include <QtCore/QPointer>

class QAbstractSlider;

// The toolbox's brush size slider kept on the current pen's size: a pen size set anywhere (the
// slider itself, the Pen Style panel, another pen made current) moves the slider to the pen's
// maximum size, within the slider's range, without the move setting the pen again. Setting
// the pen from the slider is the panel wiring's slot. The slider belongs to its layout; this
// binding belongs to the panel wiring and observes the pens while it lives.
class JyxBrushSizeSlider : public GR_PenStyleObserverInterface {
public:
    JyxBrushSizeSlider();
    ~JyxBrushSizeSlider() override;
    JyxBrushSizeSlider(const JyxBrushSizeSlider&) = delete;
    JyxBrushSizeSlider& operator=(const JyxBrushSizeSlider&) = delete;

    // The slider of the layout just built (null: none); it shows the current pen at once.
    void Bind(QAbstractSlider* slider);
    [[nodiscard]] QAbstractSlider* GetSlider() const { return m_slider; }

    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override;

private:
    void Follow();

    QPointer<QAbstractSlider> m_slider;
};
