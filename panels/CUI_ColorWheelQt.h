#pragma once
#include "panels/CUI_ColorPickerQt.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <array>
#include <cstdint>

// The colour picker's large colour field: a 256 x 256 square under a 256 x 21 strip. The
// mode puts one channel of RGB or HSV on the strip and the two others of the same model on
// the square's axes (y grows downward, its top is the channel's maximum). Dragging in the
// square or on the strip picks a colour and hands it to the picker; colours from elsewhere
// only move the markers. A child of the picker, GUI thread only.
class CUI_ColorWheelQt : public QWidget {
    Q_OBJECT

public:
    using Hsv = CUI_ColorPickerQt::Hsv;
    using Rgb = std::array<std::uint8_t, 3>;

    // Stored values 0 to 5: the channel on the strip.
    enum class Mode : int { Red = 0, Green = 1, Blue = 2, Hue = 3, Saturation = 4, Value = 5 };
    enum class DragMode : int { Square = 0, Strip = 1, None = 2 };

    static constexpr int kSide = 256;         // positions 0 to 255
    static constexpr int kStripHeight = 21;
    static constexpr QRect kSquareRect{6, 38, kSide, kSide};
    static constexpr QRect kStripRect{6, 6, kSide, kStripHeight};
    static constexpr int kStripHitTop = 0;     // presses this far above and below the strip still hit it
    static constexpr int kStripHitBottom = 32;
    static constexpr QSize kWidgetSize{268, 301};

    explicit CUI_ColorWheelQt(CUI_ColorPickerQt* picker, QWidget* parent = nullptr);

    // Places the markers on the colour and keeps it; never calls the picker back.
    void SetColor(const Hsv& hsv, const Rgb& rgb);
    // Switches the channel on the strip keeping the colour; the picker is not told.
    void SetMode(int mode);
    [[nodiscard]] int GetMode() const noexcept { return m_mode; }

    // Clamps the positions into 0 to 255, computes their colour and hands it to the picker.
    void PickFromPositions();
    // The colour of the positions as they stand, unclamped; the picker is not told.
    void UpdateColorFromPositions();
    // The colour of a strip position and square point under a mode (red for an unknown mode).
    static void ColorFromPositions(int mode, int strip, QPoint square, Hsv& hsv, Rgb& rgb) noexcept;

    // Black over light colours (luminance above 0.5), white otherwise.
    [[nodiscard]] static QColor ContrastColor(const Rgb& rgb) noexcept;

    void SetSquarePoint(QPoint point) noexcept { m_squarePoint = point; }
    void SetStripPosition(int position) noexcept { m_stripPosition = position; }
    [[nodiscard]] QPoint GetSquarePoint() const noexcept { return m_squarePoint; }
    [[nodiscard]] int GetStripPosition() const noexcept { return m_stripPosition; }
    [[nodiscard]] DragMode GetDragMode() const noexcept { return m_dragMode; }
    [[nodiscard]] bool IsSquareDirty() const noexcept { return m_squareDirty; }
    [[nodiscard]] const Hsv& GetHsv() const noexcept { return m_hsv; }
    [[nodiscard]] const Rgb& GetRgb() const noexcept { return m_rgb; }

    // Refills the square when it is dirty and always the strip, as a paint does first.
    void FillImages();
    // Refills the square whether or not it is dirty.
    void FillSquare();
    void FillStrip();
    [[nodiscard]] const QImage& GetSquareImage() const noexcept { return m_square; }
    [[nodiscard]] const QImage& GetStripImage() const noexcept { return m_strip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PlaceMarkers(const Hsv& hsv, const Rgb& rgb) noexcept;
    void DrawSquareMarker(QPainter& painter) const;
    void DrawStripMarker(QPainter& painter) const;

    QImage m_square;
    QImage m_strip;
    QPoint m_squarePoint;
    int m_stripPosition = 0;
    DragMode m_dragMode = DragMode::None;
    bool m_squareDirty = true;
    int m_mode = 0;
    Hsv m_hsv{};
    Rgb m_rgb{};
    CUI_ColorPickerQt* m_picker = nullptr;
};
