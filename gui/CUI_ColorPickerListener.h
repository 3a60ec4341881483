#pragma once

class CM_SingleVersionColor;

// Told about the colours the floating colour picker hands out. The picker serves the listener
// attached last; a class that only needs to be attachable implements both as doing nothing.
class CUI_ColorPickerListener {
public:
    CUI_ColorPickerListener() = default;
    CUI_ColorPickerListener(const CUI_ColorPickerListener&) = delete;
    CUI_ColorPickerListener& operator=(const CUI_ColorPickerListener&) = delete;
    virtual ~CUI_ColorPickerListener() = default;

    virtual void OnColorPicked(const CM_SingleVersionColor& color) = 0;
    virtual void OnGradientModeChanged(bool gradient) = 0;
};
