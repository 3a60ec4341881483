#pragma once
#include "platform/CM_ColorRGBA.h"

#include <QtWidgets/QWidget>

#include <vector>

class CUI_ColorButton;
class CUI_ColorPickerQt;
class QFrame;

// The current colour in a bar over a row of shade buttons: n darker, greyer shades on the
// left and n brighter, more saturated ones on the right, all at the colour's hue. A click on a
// shade hands it over with the current colour's alpha.
class CUI_ShadePickerQt : public QWidget {
    Q_OBJECT

public:
    static constexpr float kShadeStep = 0.05f;

    CUI_ShadePickerQt(CUI_ColorPickerQt* picker, int shadeCount, QWidget* parent = nullptr);

    void SetBaseColor(CM_ColorRGBA rgba, bool repaintNow);
    [[nodiscard]] const std::vector<CUI_ColorButton*>& GetButtons() const noexcept { return m_buttons; }
    [[nodiscard]] QFrame* GetBaseBar() const noexcept { return m_bar; }

signals:
    void ColorChanged(CM_ColorRGBA rgba);

private:
    void OnButtonClicked();

    QFrame* m_bar;
    std::vector<CUI_ColorButton*> m_buttons;
    std::uint8_t m_baseAlpha = 255;
};
