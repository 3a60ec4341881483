#pragma once
#include <QtGui/QImage>

#include <cstdint>
#include <utility>
#include <vector>

// A picture already in device pixels that a software render paints as one layer: straight
// alpha 32-bit pixels (QImage::Format_ARGB32), its row r being the render's row top + r and
// its column c the render's column left + c. Each row keeps the span of its pixels that are
// not wholly transparent, found once when the picture is made. A plain value (the image is
// shared implicitly).
class SR_ScreenImage {
public:
    SR_ScreenImage() = default;
    // Any other format is converted to Format_ARGB32 first.
    explicit SR_ScreenImage(QImage image, std::int32_t left = 0, std::int32_t top = 0);

    [[nodiscard]] const QImage& GetImage() const noexcept { return m_image; }
    [[nodiscard]] std::int32_t GetLeft() const noexcept { return m_left; }
    [[nodiscard]] std::int32_t GetTop() const noexcept { return m_top; }
    // The first and last column (image columns) of the row that show anything; first > last
    // when the row is wholly transparent or outside the image.
    [[nodiscard]] std::pair<std::int32_t, std::int32_t> GetRowSpan(std::int32_t imageRow) const noexcept;
    // True when no pixel shows.
    [[nodiscard]] bool IsBlank() const noexcept { return m_blank; }

private:
    QImage m_image;
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_spans;
    bool m_blank = true;
};
