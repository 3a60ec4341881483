#pragma once
#include "panels/palette/CUI_TintParameters.h"

#include "gui/UI_DialogController.h"

#include "platform/CM_ColorRGBA.h"

#include <array>
#include <memory>

class CM_Palette;
class CUI_TintBlendDlgInterface;
class CUI_TintOffsetDlgInterface;
class QAbstractButton;
class QLineEdit;
class QSlider;
class QStackedWidget;

// The tint dialog of the colour panel, in its offset form or its blend form (the listener
// given decides). It works on a private copy of the palette taken at construction and hands
// every change of a control to its listener as a preview, the confirmed values with the final
// flag, and neutral values on cancel (which bring the palette back to the copy). The
// listener outlives the dialog.
class CUI_TintOffsetDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr const char* kFormPath = "forms/CUI_OffsetTintDlg.ui";

    CUI_TintOffsetDlg(QWidget* parent, CUI_TintOffsetDlgInterface* listener, CM_Palette& palette);
    CUI_TintOffsetDlg(QWidget* parent, CUI_TintBlendDlgInterface* listener, CM_Palette& palette);
    ~CUI_TintOffsetDlg() override;

    [[nodiscard]] bool IsBlend() const noexcept { return m_blendListener != nullptr; }
    [[nodiscard]] bool IsRgbMode() const noexcept { return m_rgbMode; }
    // The values the controls show now (final flag clear).
    [[nodiscard]] CUI_TintParameters ReadParameters() const;
    [[nodiscard]] CM_ColorRGBA GetBlendColor() const noexcept { return m_blendColor; }
    [[nodiscard]] const CM_Palette* GetPaletteCopy() const noexcept { return m_copy.get(); }

public slots:
    void Accept() override;
    void Reject() override;
    void OnRGBRedSlider(int value);
    void OnRGBGreenSlider(int value);
    void OnRGBBlueSlider(int value);
    void OnRGBRedLineEdit(const QString& text);
    void OnRGBGreenLineEdit(const QString& text);
    void OnRGBBlueLineEdit(const QString& text);
    void OnHSVHSlider(int value);
    void OnHSVSSlider(int value);
    void OnHSVVSlider(int value);
    void OnHSVHLineEdit(const QString& text);
    void OnHSVSLineEdit(const QString& text);
    void OnHSVVLineEdit(const QString& text);
    void OnAlphaSlider(int value);
    void OnAlphaLineEdit(const QString& text);
    void OnBlendingSlider(int value);
    void OnBlendingLineEdit(const QString& text);
    void OnRGBHSVSwitch(int id);

private:
    // Slider and edit pairs, in this order.
    enum Control { kRed, kGreen, kBlue, kHue, kSaturation, kValue, kAlpha, kBlending, kControlCount };

    void Build(CM_Palette& palette);
    void ConfigureRange(Control control, int minimum, int maximum);
    void SetControlValue(Control control, int value);
    void SliderMoved(Control control, int value);
    void EditChanged(Control control, const QString& text);
    void ResetAlphaAndBlending();
    void Send(const CUI_TintParameters& parameters, bool final);
    [[nodiscard]] int ValueOf(Control control) const;

    std::unique_ptr<CM_Palette> m_copy;
    CUI_TintOffsetDlgInterface* m_offsetListener = nullptr;
    CUI_TintBlendDlgInterface* m_blendListener = nullptr;
    CM_ColorRGBA m_blendColor{0, 0, 0, 255};
    bool m_rgbMode = true;
    std::array<QSlider*, kControlCount> m_sliders{};
    std::array<QLineEdit*, kControlCount> m_edits{};
    QWidget* m_colorBox = nullptr;
    QStackedWidget* m_stack = nullptr;
};
