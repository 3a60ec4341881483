#pragma once
#include "gui/CUI_ColorPickerListener.h"

#include <QtCore/QPointer>
#include <QtWidgets/QPushButton>

// Hands the colours picked for a colour pot to its button: the button takes the colour and is
// clicked, so that its own connections apply it. Forgets a button that goes away.
class JyxColorPotListener : public CUI_ColorPickerListener {
public:
    void SetButton(QPushButton* button) { m_button = button; }
    [[nodiscard]] QPushButton* GetButton() const { return m_button; }

    void OnColorPicked(const CM_SingleVersionColor& color) override;
    void OnGradientModeChanged(bool /*gradient*/) override {}

private:
    QPointer<QPushButton> m_button;
};
