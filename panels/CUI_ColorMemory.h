#pragma once
#include "platform/CM_ColorRGBA.h"

#include <QtWidgets/QWidget>

#include <vector>

class CUI_ColorPickerQt;
class CUI_ColorShadeRect;

// Colour wells into which colours are dropped and from which they are picked again, alpha
// included. They start empty with every picker and are kept nowhere else.
class CUI_ColorMemory : public QWidget {
    Q_OBJECT

public:
    CUI_ColorMemory(CUI_ColorPickerQt* picker, int columns, int rows, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<CUI_ColorShadeRect*>& GetCells() const noexcept { return m_cells; }

signals:
    void ColorChanged(CM_ColorRGBA rgba);

private:
    void OnColorClicked();

    std::vector<CUI_ColorShadeRect*> m_cells;
};
