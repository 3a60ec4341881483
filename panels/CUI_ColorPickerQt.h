#pragma once
#include "panels/CUI_ColorPickerInterf.h"

#include "color/CM_GradientData.h"
#include "color/CM_SingleVersionColor.h"

#include "platform/CM_ColorRGBA.h"
#include "platform/UT_String.h"

#include <QtWidgets/QWidget>

#include <array>
#include <cstdint>

class CUI_CaptureRGBWidget;
class CUI_ColorMemory;
class CUI_ColorPickerCtrl;
class CUI_ColorTypeQt;
class CUI_ColorWheelQt;
class CUI_GradientPickerQt;
class CUI_PickerEditDlgQt;
class CUI_PickerPickModeQt;
class CUI_ShadePickerQt;

// The floating colour picker: a tool window editing one colour, solid or the selected stop of
// a gradient, and its name. It keeps one current colour, copies every change into the
// sub-widgets that did not make it, and commits the colour to its controller. Built without a
// controller it holds no sub-widgets and a gradient of its own, for hosting single editors.
class CUI_ColorPickerQt : public QWidget, public CUI_ColorPickerInterf {
    Q_OBJECT

public:
    using Hsv = std::array<float, 3>;  // hue in degrees (0 to 360), saturation and value 0 to 1
    static constexpr int kShadeCount = 3;
    static constexpr int kMemoryCells = 15;

    explicit CUI_ColorPickerQt(QWidget* parent = nullptr);
    // The full window, a tool window over the parent.
    CUI_ColorPickerQt(CUI_ColorPickerCtrl* controller, QWidget* parent);
    ~CUI_ColorPickerQt() override;

    // Ids 1 to 5 are passed on to the wheel, anything else becomes 0.
    virtual void SetWheelMode(int id);
    virtual void SetColorAndName(CM_ColorRGBA rgba, const UT_String& name);
    virtual void SetColorFromEditor(const Hsv& hsv, CM_ColorRGBA rgba);
    virtual void SetColorFromWheel(const Hsv& hsv, const std::array<std::uint8_t, 3>& rgb);
    // Hands a solid colour of the current value and name, under a fresh version, to the controller.
    virtual void CommitColor();
    // From the shade buttons and the colour memory (alpha included) and the capture (alpha kept).
    void OnColorChange(CM_ColorRGBA rgba);

    void DetachController() override { m_controller = nullptr; }
    void SetColor(const CM_SingleVersionColor& color, bool gradient) override;
    void SetPickerEnabled(bool enabled) override { setEnabled(enabled); }
    void SetGradientEnabled(bool enabled) override;
    void ShowPicker() override;
    void HidePicker() override { hide(); }
    void RefreshGradient() override;

    [[nodiscard]] CM_SingleVersionColor& GetGradientData() noexcept;
    // 1 linear, 2 radial.
    [[nodiscard]] std::int32_t GetEditedKind() const noexcept;
    [[nodiscard]] std::int32_t GetSelectedKey() const noexcept;
    void SelectStop(std::int32_t key);
    // A copy of the selected stop; the default stop when the key names none.
    [[nodiscard]] CM_GradientData GetSelectedStop() const;
    void SetGradientMode(bool gradient);

    void SetWheel(CUI_ColorWheelQt* wheel) noexcept { m_wheel = wheel; }
    [[nodiscard]] CUI_ColorPickerCtrl* GetController() const noexcept { return m_controller; }
    [[nodiscard]] CM_ColorRGBA GetCurrentColor() const noexcept { return m_current; }
    [[nodiscard]] CM_ColorRGBA GetStartingColor() const noexcept { return m_starting; }
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    [[nodiscard]] const Hsv& GetCurrentHsv() const noexcept { return m_hsv; }

    [[nodiscard]] CUI_ColorWheelQt* GetWheel() const noexcept { return m_wheel; }
    [[nodiscard]] CUI_PickerEditDlgQt* GetEditor() const noexcept { return m_editor; }
    [[nodiscard]] CUI_PickerPickModeQt* GetNameRow() const noexcept { return m_nameRow; }
    [[nodiscard]] CUI_GradientPickerQt* GetGradientEditor() const noexcept { return m_gradientEditor; }
    [[nodiscard]] CUI_ColorTypeQt* GetTypeSwitch() const noexcept { return m_type; }
    [[nodiscard]] CUI_ShadePickerQt* GetShades() const noexcept { return m_shades; }
    [[nodiscard]] CUI_ColorMemory* GetMemory() const noexcept { return m_memory; }
    [[nodiscard]] CUI_CaptureRGBWidget* GetCapture() const noexcept { return m_capture; }

private:
    void BuildWindow();
    // Hsv of the current red, green and blue.
    void ComputeHsv();
    void ShowInWheel();
    void ShowInEditor();
    void ShowInNameRow();
    void ShowInShades(bool repaintNow);

    CUI_ColorPickerCtrl* m_controller = nullptr;
    CUI_ColorWheelQt* m_wheel = nullptr;
    CUI_PickerEditDlgQt* m_editor = nullptr;
    CUI_PickerPickModeQt* m_nameRow = nullptr;
    CUI_GradientPickerQt* m_gradientEditor = nullptr;
    CUI_ColorTypeQt* m_type = nullptr;
    CUI_ShadePickerQt* m_shades = nullptr;
    CUI_ColorMemory* m_memory = nullptr;
    CUI_CaptureRGBWidget* m_capture = nullptr;
    CM_ColorRGBA m_current;
    CM_ColorRGBA m_starting;
    UT_String m_name;
    Hsv m_hsv{};
    CM_SingleVersionColor m_ownGradient;  // the gradient edited without a controller
    std::int32_t m_ownSelectedKey = 0;
};
