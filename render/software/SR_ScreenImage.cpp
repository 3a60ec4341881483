/*
 * Converts the picture to straight-alpha 32-bit pixels once, then scans each row inward from both
 * ends, so that later span queries are plain table lookups.
 */
#include "render/software/SR_ScreenImage.h"

#include <cstring>

SR_ScreenImage::SR_ScreenImage(QImage image, std::int32_t left, std::int32_t top)
    : m_image(image.format() == QImage::Format_ARGB32 ? std::move(image)
                                                      : image.convertToFormat(QImage::Format_ARGB32)),
      m_left(left),
      m_top(top) {
    const std::int32_t width = m_image.width();
    // Rows start as {0, -1}, so a first..last loop over a row that shows nothing runs zero times.
    m_spans.assign(static_cast<std::size_t>(std::max(m_image.height(), 0)), {0, -1});
    for (std::int32_t y = 0; y < m_image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(y));
        std::int32_t first = 0;
        while (first < width && (row[first] >> 24) == 0) ++first;
        if (first == width) continue;
        // The forward scan stopped on a visible pixel, so this one ends there at the latest:
        // alphas 0, 9, 0, 255, 0 give {1, 3}.
        std::int32_t last = width - 1;
        while ((row[last] >> 24) == 0) --last;
        m_spans[static_cast<std::size_t>(y)] = {first, last};
        m_blank = false;
    }
}

std::pair<std::int32_t, std::int32_t> SR_ScreenImage::GetRowSpan(std::int32_t imageRow) const noexcept {
    if (imageRow < 0 || imageRow >= static_cast<std::int32_t>(m_spans.size())) return {0, -1};
    return m_spans[static_cast<std::size_t>(imageRow)];
}
