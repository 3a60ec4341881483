#pragma once
#include "render/software/SR_CoverageCell.h"

#include <cstdint>
#include <utility>
#include <vector>

// One object's coverage of a pixel row, left to right: runs of pixels it covers wholly and
// single pixels with their coverage cells. Pixels in neither are not covered.
class SR_CoverageSpans {
public:
    // Pixels lo .. hi wholly covered when cell < 0, else pixel lo (== hi) with Cell(cell).
    struct Piece {
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        std::int32_t cell = -1;
    };

    void Clear() noexcept {
        m_pieces.clear();
        m_cells.clear();
    }
    // Joins a run that follows the previous one.
    void AddRun(std::int32_t lo, std::int32_t hi) {
        if (!m_pieces.empty() && m_pieces.back().cell < 0 && m_pieces.back().hi + 1 == lo) {
            m_pieces.back().hi = hi;
            return;
        }
        m_pieces.push_back({lo, hi, -1});
    }
    SR_CoverageCell& AddCell(std::int32_t i) {
        m_pieces.push_back({i, i, static_cast<std::int32_t>(m_cells.size())});
        return m_cells.emplace_back();
    }

    [[nodiscard]] const std::vector<Piece>& GetPieces() const noexcept { return m_pieces; }
    [[nodiscard]] SR_CoverageCell& Cell(std::int32_t k) noexcept { return m_cells[static_cast<std::size_t>(k)]; }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_pieces.empty(); }

    // Scratch of the row builder: sample-line intervals and edge pixel ranges.
    std::vector<std::pair<std::int32_t, std::int32_t>> intervals;
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;

private:
    std::vector<Piece> m_pieces;
    std::vector<SR_CoverageCell> m_cells;
};
