#pragma once
#include <QtWidgets/QWidget>

class CUI_ColorPickerQt;
class QButtonGroup;

// The picker's switch between a solid colour and a gradient.
class CUI_ColorTypeQt : public QWidget {
    Q_OBJECT

public:
    enum class Type { Solid = 0, Gradient = 1 };

    CUI_ColorTypeQt(CUI_ColorPickerQt* picker, QWidget* parent = nullptr);

    // Checks the button without telling the picker.
    virtual void SetGradient(bool gradient);
    [[nodiscard]] bool IsGradient() const;
    [[nodiscard]] QButtonGroup* GetButtons() const noexcept { return m_buttons; }

private:
    void OnTypeChange(int id);

    CUI_ColorPickerQt* m_picker;
    QButtonGroup* m_buttons;
};
