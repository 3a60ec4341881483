#pragma once
#include "panels/CUI_ColorPickerQt.h"

#include "color/CM_GradientData.h"

#include <QtCore/QRect>
#include <QtWidgets/QWidget>

class QButtonGroup;
class QLabel;

// The colour picker's gradient stop editor: a bar showing the gradient being edited, a row of
// stop markers under it, a square preview drawn as linear or radial, and the choice of kind.
// Presses select or add stops (8 at most), drags move the selected stop, and a drag below the
// markers holds it out of the gradient (while more than 2 stops remain) until it comes back or
// the button is released. Every change is committed through the picker. A child of the picker.
class CUI_GradientPickerQt : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxStops = 8;
    static constexpr QSize kWidgetSize{132, 118};
    static constexpr QRect kBarRect{8, 31, 115, 14};      // x 8 to 122, y 31 to 44
    static constexpr QRect kPreviewRect{8, 66, 50, 50};   // x 8 to 57, y 66 to 115
    static constexpr int kStopTop = 45;                   // markers are drawn from here
    static constexpr int kStopHitBottom = 60;             // presses on markers reach this far down
    static constexpr int kStopZoneBottom = 63;            // a drag below this holds the stop out
    static constexpr int kBarLeft = 8;
    static constexpr int kBarRight = 122;

    explicit CUI_GradientPickerQt(CUI_ColorPickerQt* picker, QWidget* parent = nullptr);

    // Enables or disables the editor; a disabled one draws only its frames.
    virtual void SetGradientEnabled(bool enabled);
    // Checks the radial button for a radial gradient, else the linear one.
    virtual void RefreshType();

    // The centre column of a stop's marker, and the position a pointer column gives.
    [[nodiscard]] static int MarkerColumn(double position) noexcept;
    [[nodiscard]] static double PositionAt(int column) noexcept;

    [[nodiscard]] bool IsStopHeldOut() const noexcept { return m_heldOut; }
    [[nodiscard]] QButtonGroup* GetKindButtons() const noexcept { return m_kinds; }

private slots:
    void OnGradientChange(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void AddStopAt(int column);
    void HoldOutSelectedStop();
    void DrawMarker(QPainter& painter, const CM_GradientData& stop, bool selected) const;

    CM_GradientData m_held;
    bool m_heldOut = false;
    QLabel* m_label = nullptr;
    QButtonGroup* m_kinds = nullptr;
    CUI_ColorPickerQt* m_picker = nullptr;
};
