#pragma once
#include <QtCore/QRect>
#include <QtWidgets/QScrollBar>

// The exposure grid's scroll bar. A move of its value repaints only where the slider was and
// where it is now, not the whole bar: over a long scene one column moves the slider a pixel
// or none, while the style's full bar (gradients and all) costs more than the grid's own
// repaint of the uncovered column. Every other change repaints the whole bar, as usual.
class DS_DopeSheetGridScrollBar final : public QScrollBar {
public:
    // Pixels around the slider repainted with it, for styles that draw a little past it.
    static constexpr int kSliderRepaintMargin = 3;

    DS_DopeSheetGridScrollBar(Qt::Orientation orientation, QWidget* parent);

    // The slider's rectangle in the bar for the present value and size.
    [[nodiscard]] QRect SliderRect() const;

protected:
    void sliderChange(SliderChange change) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect m_slider;  // where the slider was last drawn or asked to be
};
