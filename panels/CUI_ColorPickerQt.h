#pragma once
#include "color/CM_GradientData.h"
#include "color/CM_SingleVersionColor.h"

#include "platform/CM_ColorRGBA.h"

#include <QtWidgets/QWidget>

#include <array>
#include <cstdint>

class CUI_ColorWheelQt;

// The colour picker window as its sub-widgets see it: the operations through which the
// wheel, the value editor and the gradient stop editor hand changes over, and the gradient
// being edited with its selected stop. This holds the gradient itself and records the last
// colour handed over; the owner wires the wheel for the mode switches.
class CUI_ColorPickerQt : public QWidget {
    Q_OBJECT

public:
    using Hsv = std::array<float, 3>;  // hue in degrees (0 to 360), saturation and value 0 to 1

    explicit CUI_ColorPickerQt(QWidget* parent = nullptr);

    // Ids 1 to 5 are passed on to the wheel, anything else becomes 0.
    virtual void SetWheelMode(int id);
    virtual void SetColorFromEditor(const Hsv& hsv, CM_ColorRGBA rgba);
    virtual void SetColorFromWheel(const Hsv& hsv, const std::array<std::uint8_t, 3>& rgb);
    virtual void CommitColor();

    [[nodiscard]] CM_SingleVersionColor& GetGradientData() noexcept { return m_gradient; }
    // 1 linear, 2 radial.
    [[nodiscard]] std::int32_t GetEditedKind() const noexcept;
    [[nodiscard]] std::int32_t GetSelectedKey() const noexcept { return m_selectedKey; }
    void SelectStop(std::int32_t key) noexcept { m_selectedKey = key; }
    // A copy of the selected stop; the default stop when the key names none.
    [[nodiscard]] CM_GradientData GetSelectedStop() const { return m_gradient.GetStopByKey(m_selectedKey); }

    void SetWheel(CUI_ColorWheelQt* wheel) noexcept { m_wheel = wheel; }
    [[nodiscard]] CM_ColorRGBA GetCurrentColor() const noexcept { return m_current; }
    [[nodiscard]] const Hsv& GetCurrentHsv() const noexcept { return m_hsv; }

private:
    CM_SingleVersionColor m_gradient;
    CUI_ColorWheelQt* m_wheel = nullptr;
    CM_ColorRGBA m_current;
    Hsv m_hsv{};
    std::int32_t m_selectedKey = 0;
};
