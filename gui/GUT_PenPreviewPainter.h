#pragma once
#include <QtCore/QRect>

#include <cstdint>
#include <utility>

class CPenStyle;
class QPainter;

// Draws the thickness preview of a pen style (the pen-style editor and its list): a disc of
// the largest size in the outer colour, outlined in black, and inside it a disc of the size in
// use in the inner colour. Sizes are percentages of the rectangle. The pen is not owned.
class GUT_PenPreviewPainter {
public:
    static constexpr std::int32_t kLargestSize = 100;  // a disc filling the rectangle
    static constexpr std::int32_t kLeastOuterSize = 8;  // so thin pens still show a ring

    explicit GUT_PenPreviewPainter(const CPenStyle* pen) noexcept : m_pen(pen) {}

    // Colours packed with red in the low byte, green in the next and blue in the third.
    void Draw(QPainter& painter, const QRect& rect, std::uint32_t outerColor, std::uint32_t innerColor) const;

    // The two disc sizes drawn for the pen: {inner, outer}.
    [[nodiscard]] static std::pair<std::int32_t, std::int32_t> DiscSizes(const CPenStyle& pen);
    // The ellipse's box of a disc of the size in the rectangle.
    [[nodiscard]] static QRect DiscRect(const QRect& rect, std::int32_t size);

private:
    const CPenStyle* m_pen = nullptr;
};
