#pragma once
#include "platform/CM_ColorRGBA.h"

#include <QtCore/QByteArray>
#include <QtWidgets/QFrame>

#include <optional>

// One colour-memory cell: takes the colour dropped on it and offers it back when clicked.
class CUI_ColorShadeRect : public QFrame {
    Q_OBJECT

public:
    static constexpr const char* kMimeFormat = "CM_Rgba";

    explicit CUI_ColorShadeRect(QWidget* parent = nullptr);

    // The colour of dropped "CM_Rgba" data: its first four bytes (red, green, blue, alpha);
    // nothing for 3 bytes or fewer.
    [[nodiscard]] static std::optional<CM_ColorRGBA> ReadDroppedColor(const QByteArray& data) noexcept;
    // The four bytes a "CM_Rgba" drag carries.
    [[nodiscard]] static QByteArray EncodeColor(CM_ColorRGBA color);

    [[nodiscard]] CM_ColorRGBA GetColor() const noexcept { return m_color; }
    [[nodiscard]] bool IsFilled() const noexcept { return m_filled; }

signals:
    void clicked();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CM_ColorRGBA m_color;
    bool m_filled = false;
};
