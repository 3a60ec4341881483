#pragma once

class CM_SingleVersionColor;

// The colour picker window as its controller drives it.
class CUI_ColorPickerInterf {
public:
    CUI_ColorPickerInterf() = default;
    CUI_ColorPickerInterf(const CUI_ColorPickerInterf&) = delete;
    CUI_ColorPickerInterf& operator=(const CUI_ColorPickerInterf&) = delete;
    virtual ~CUI_ColorPickerInterf() = default;

    virtual void DetachController() = 0;
    // Shows the colour's value and name as the starting colour; commits nothing.
    virtual void SetColor(const CM_SingleVersionColor& color, bool gradient) = 0;
    virtual void SetPickerEnabled(bool enabled) = 0;
    // Disabling also sets the solid/gradient switch to solid.
    virtual void SetGradientEnabled(bool enabled) = 0;
    virtual void ShowPicker() = 0;
    virtual void HidePicker() = 0;
    // Redraws the gradient strip.
    virtual void RefreshGradient() = 0;
};
