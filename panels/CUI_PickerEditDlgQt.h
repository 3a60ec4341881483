#pragma once
#include "panels/CUI_ColorPickerQt.h"

#include "platform/CM_ColorRGBA.h"

#include <QtWidgets/QWidget>

#include <array>

class GUT_LineEdit;
class QButtonGroup;
class QSlider;

// The colour picker's numeric part: fields for red, green, blue (0 to 255), hue (0 to 360),
// saturation and value (per cent) and alpha, an alpha slider, and six buttons choosing the
// channel on the wheel's strip. Typing changes the colour at once; the picker writes changes
// made elsewhere back through SetValues, which blocks the fields' signals so that nothing
// loops. A child of the picker.
class CUI_PickerEditDlgQt : public QWidget {
    Q_OBJECT

public:
    enum class Field : int { Red = 0, Green, Blue, Hue, Saturation, Value, Alpha };
    static constexpr int kFieldCount = 7;

    explicit CUI_PickerEditDlgQt(CUI_ColorPickerQt* picker, QWidget* parent = nullptr);

    void SetValues(CM_ColorRGBA rgba, const CUI_ColorPickerQt::Hsv& hsv);

    [[nodiscard]] GUT_LineEdit* GetField(Field field) const noexcept { return m_fields[static_cast<int>(field)]; }
    [[nodiscard]] QSlider* GetAlphaSlider() const noexcept { return m_alphaSlider; }
    [[nodiscard]] QButtonGroup* GetChannelButtons() const noexcept { return m_channels; }
    [[nodiscard]] CM_ColorRGBA GetCurrentColor() const noexcept { return m_current; }

private slots:
    void OnModelChange(int id);
    void OnAlphaChanged(int value);
    void OnRedValueChange(const QString& text);
    void OnGreenValueChange(const QString& text);
    void OnBlueValueChange(const QString& text);
    void OnHueValueChange(const QString& text);
    void OnSaturationValueChange(const QString& text);
    void OnValueValueChange(const QString& text);
    void OnAlphaValueChange(const QString& text);

private:
    void BuildLayout();
    void ConnectFields();
    // The field's text as a number; a text that is not one counts as 0.
    [[nodiscard]] int FieldNumber(Field field) const;
    void OnRgbChange();
    // Red, green and blue from the hue, saturation and value given.
    void OnHsvChange(int hue, int saturationPercent, int valuePercent);
    void NotifyPicker();

    std::array<GUT_LineEdit*, kFieldCount> m_fields{};
    QSlider* m_alphaSlider = nullptr;
    QButtonGroup* m_channels = nullptr;
    CM_ColorRGBA m_current;
    CUI_ColorPickerQt* m_picker = nullptr;
};
