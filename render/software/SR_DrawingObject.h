#pragma once
#include "render/software/SR_RenderOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// A filled or stroked object of one software render, in device pixels. [minRow, maxRow] are
// the rows it may touch (empty until points are added).
class SR_DrawingObject {
public:
    SR_DrawingObject() = default;
    SR_DrawingObject(const SR_DrawingObject&) = delete;
    SR_DrawingObject& operator=(const SR_DrawingObject&) = delete;
    virtual ~SR_DrawingObject() = default;

    // Builds what the rows need for a target of height x width pixels; false when there is
    // nothing to draw.
    [[nodiscard]] virtual bool Prepare(std::int32_t /*height*/, std::int32_t /*width*/, const SR_RenderOptions& /*options*/) {
        return true;
    }
    virtual void ReleasePrepared() {}

    [[nodiscard]] std::int32_t GetMinRow() const noexcept { return m_minRow; }
    [[nodiscard]] std::int32_t GetMaxRow() const noexcept { return m_maxRow; }

protected:
    void WidenRows(std::int32_t row) noexcept {
        if (row < m_minRow) m_minRow = row;
        if (row > m_maxRow) m_maxRow = row;
    }
    // Widens to the row holding y. A y beyond the int range widens to the range's end: the shape
    // still covers the rows it reaches, where the conversion alone would be undefined.
    void WidenRowsAt(float y) noexcept {
        constexpr float kEnd = 2147483520.0f;  // the largest float below 2^31
        WidenRows(static_cast<std::int32_t>(std::floor(std::clamp(y, -kEnd, kEnd))));
    }

    std::int32_t m_minRow = std::numeric_limits<std::int32_t>::max();
    std::int32_t m_maxRow = std::numeric_limits<std::int32_t>::min();
};
