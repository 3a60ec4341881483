#pragma once
#include "render/software/SR_Color.h"
#include "render/software/SR_Layer.h"
#include "render/software/SR_PolyLine.h"
#include "render/software/SR_Polygon.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

// One drawing layer or bitmap of a software render: its filled polygons (the first in front)
// and its lines grouped by colour. Lines are always in front of the fills; of two line groups
// the one with the smaller colour key is in front, and the lines of one group never cover
// each other, so a translucent line shows one even tone where it crosses itself.
class SR_DrawingLayer : public SR_Layer {
public:
    // The rows of one prepared object of the layer and its place in its list.
    struct ObjectRows {
        std::int32_t minRow;
        std::int32_t maxRow;
        std::size_t index;
    };

    // The lines of one colour: their premultiplied colour and the rows they touch.
    struct LineGroup {
        std::vector<std::unique_ptr<SR_PolyLine>> lines;
        // The prepared lines' rows side by side, in the order of lines (Prepare): every row asks
        // each line whether it reaches the row, and most do not.
        std::vector<ObjectRows> lineRows;
        SR_Color color;
        std::int32_t minRow = std::numeric_limits<std::int32_t>::max();
        std::int32_t maxRow = std::numeric_limits<std::int32_t>::min();
    };

    // The key of a colour given as bytes red, green, blue, alpha: those bytes read as one
    // little-endian number (alpha highest, red lowest).
    [[nodiscard]] static std::uint32_t ColorKey(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                                std::uint8_t alpha) noexcept;

    void AddFill(std::unique_ptr<SR_Polygon> fill);
    // The group of the key, made empty when missing.
    [[nodiscard]] LineGroup& FindOrAddLineGroup(std::uint32_t key);

    void AddCoverage(SR_RowMask& mask, SR_ScanlineContext& context) override;
    void PaintRow(SR_ScanlineContext& context) override;
    // Through the row above the first that a line or fill reaches, from the row above on; a
    // line reaching row - 1 or row ends it there, a fill asks its polygon
    // (SR_Polygon::GetLastRowSameAsAbove).
    [[nodiscard]] std::int32_t GetLastRowSameAsAbove(std::int32_t row) override;
    void Prepare(const SR_BitMapCanvas& canvas, const SR_RenderOptions& options) override;

    [[nodiscard]] const std::vector<std::unique_ptr<SR_Polygon>>& GetFills() const noexcept { return m_fills; }
    [[nodiscard]] const std::map<std::uint32_t, LineGroup>& GetLineGroups() const noexcept { return m_lineGroups; }
    [[nodiscard]] std::int32_t GetMinFillRow() const noexcept { return m_minRow; }
    [[nodiscard]] std::int32_t GetMaxFillRow() const noexcept { return m_maxRow; }

private:
    std::vector<std::unique_ptr<SR_Polygon>> m_fills;
    // The prepared fills' rows, in the order of m_fills (Prepare).
    std::vector<ObjectRows> m_fillRows;
    std::int32_t m_minRow = std::numeric_limits<std::int32_t>::max();
    std::int32_t m_maxRow = std::numeric_limits<std::int32_t>::min();
    std::map<std::uint32_t, LineGroup> m_lineGroups;
};
