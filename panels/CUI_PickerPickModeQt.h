#pragma once
#include "platform/CM_ColorRGBA.h"
#include "platform/UT_String.h"

#include <QtWidgets/QWidget>

#include <memory>

class CUI_ColorPickerQt;
class GUT_LineEdit;
class QMimeData;

// The picker's name row: a swatch of the current colour beside the starting colour, and the
// colour's name, committed with every keystroke.
class CUI_PickerPickModeQt : public QWidget {
    Q_OBJECT

public:
    // The current colour on the left half, which drags as "CM_Rgba" data; the starting colour
    // on the right half, which a double click restores.
    class CUI_ColorRect : public QWidget {
    public:
        static constexpr QSize kSize{42, 21};

        explicit CUI_ColorRect(CUI_PickerPickModeQt* row);

        void SetColors(CM_ColorRGBA current, CM_ColorRGBA starting) noexcept;
        [[nodiscard]] CM_ColorRGBA GetCurrent() const noexcept { return m_current; }
        [[nodiscard]] CM_ColorRGBA GetStarting() const noexcept { return m_starting; }
        // What a drag from the last press carries: the current colour after a press on the left
        // half, nothing otherwise.
        [[nodiscard]] std::unique_ptr<QMimeData> MakeDragData() const;

    protected:
        void paintEvent(QPaintEvent* event) override;
        void mousePressEvent(QMouseEvent* event) override;
        void mouseMoveEvent(QMouseEvent* event) override;
        void mouseDoubleClickEvent(QMouseEvent* event) override;

    private:
        CM_ColorRGBA m_current;
        CM_ColorRGBA m_starting;
        bool m_pressedLeft = false;
        CUI_PickerPickModeQt* m_row;
    };

    CUI_PickerPickModeQt(CUI_ColorPickerQt* picker, QWidget* parent = nullptr);

    // Writes the values without committing anything.
    void SetValues(CM_ColorRGBA current, CM_ColorRGBA starting, const UT_String& name);
    // Hands the swatch's current colour and the edit's text to the picker.
    void CommitName();

    [[nodiscard]] CUI_ColorRect* GetColorRect() const noexcept { return m_rect; }
    [[nodiscard]] GUT_LineEdit* GetNameEdit() const noexcept { return m_name; }

private:
    void OnChangeEditColorName(const QString& text);

    CUI_ColorPickerQt* m_picker;
    CUI_ColorRect* m_rect;
    GUT_LineEdit* m_name;
};
