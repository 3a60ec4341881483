#pragma once
#include <QtWidgets/QWidget>

class CM_Palette;
class QCheckBox;
class QLabel;

// One row of the export list: a check box and the palette's name. A press anywhere on the row
// toggles the box; hovering outlines the row. The palette is not owned.
class PaletteListBoxItem : public QWidget {
    Q_OBJECT

public:
    // Starts checked.
    PaletteListBoxItem(QWidget* parent, CM_Palette* palette);

    void SetupLayout();
    [[nodiscard]] CM_Palette* GetPalette() const noexcept { return m_palette; }
    [[nodiscard]] bool IsChecked() const noexcept { return m_checked; }
    void SetChecked(bool checked);
    [[nodiscard]] bool IsHovered() const noexcept { return m_hover; }
    [[nodiscard]] QCheckBox* GetCheckBox() const noexcept { return m_checkBox; }

public slots:
    void OnPressCheckBox(int state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CM_Palette* m_palette = nullptr;
    QCheckBox* m_checkBox = nullptr;  // children
    QLabel* m_label = nullptr;
    bool m_checked = true;
    bool m_hover = false;
};
