#pragma once
#include <cstdint>

class CAnimationSetObj;
class QWidget;

// What the colour pots need of the application: the project, the window that parents the
// colour dialog, the user level that chooses its layout, and the one way the pen takes a
// colour (found in the palettes, or added as "Auto" and the project marked modified). The
// application implements it and outlives every manager that uses it.
class CUI_MainColorPickerHost {
public:
    CUI_MainColorPickerHost() = default;
    CUI_MainColorPickerHost(const CUI_MainColorPickerHost&) = delete;
    CUI_MainColorPickerHost& operator=(const CUI_MainColorPickerHost&) = delete;
    virtual ~CUI_MainColorPickerHost() = default;

    // rgb: red in the low byte, then green, then blue.
    virtual void SetPenColorFromRgb(std::uint32_t rgb) = 0;
    [[nodiscard]] virtual CAnimationSetObj* GetProject() const = 0;
    [[nodiscard]] virtual QWidget* GetMainWidget() const = 0;
    [[nodiscard]] virtual int GetUserLevel() const = 0;
};
