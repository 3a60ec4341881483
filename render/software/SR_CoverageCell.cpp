// Coverage cells of the software rasteriser and the screen-door dither tables.
//
// The dither pattern table has 257 levels of sixteen 16-bit rows; level L sets exactly L of
// the 256 bits, chosen by a fixed pseudo-random ranking of the samples, so the levels are not
// nested in an ordered grid and thinning several layers does not pick the same samples.
// The permutation table shuffles which pattern row a cell's sub-row receives; the row of the
// permutation table is a process-wide counter advanced on every thinned cell.
#include "render/software/SR_CoverageCell.h"

#include <array>
#include <atomic>

namespace {

constexpr int kLevels = SR_CoverageCell::kSamples + 1;

struct DitherTables {
    std::array<std::array<std::uint16_t, 16>, kLevels> patterns{};
    std::array<std::array<std::uint8_t, 16>, 256> permutations{};
};

std::uint32_t NextRandom(std::uint32_t& state) {
    // xorshift32: fixed seed, so the tables are identical in every process
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

DitherTables BuildTables() {
    DitherTables tables;
    std::uint32_t seed = 0x9E3779B9u;
    // Levels grow by adding the samples of a random order one at a time, then each level's
    // rows are rotated by its level so that no two levels are subsets of each other in place.
    std::array<int, 256> order{};
    for (int i = 0; i < 256; ++i) order[i] = i;
    for (int i = 255; i > 0; --i) {
        const int j = static_cast<int>(NextRandom(seed) % static_cast<std::uint32_t>(i + 1));
        std::swap(order[i], order[j]);
    }
    for (int level = 0; level < kLevels; ++level) {
        std::array<std::uint16_t, 16> rows{};
        for (int s = 0; s < level; ++s) {
            const int sample = order[s];
            rows[sample / 16] = static_cast<std::uint16_t>(rows[sample / 16] | (1u << (sample % 16)));
        }
        const int shift = level % 16;
        for (int k = 0; k < 16; ++k) tables.patterns[level][(k + shift) % 16] = rows[k];
    }
    for (auto& row : tables.permutations) {
        for (int i = 0; i < 16; ++i) row[i] = static_cast<std::uint8_t>(i);
        for (int i = 15; i > 0; --i) {
            const int j = static_cast<int>(NextRandom(seed) % static_cast<std::uint32_t>(i + 1));
            std::swap(row[i], row[j]);
        }
    }
    return tables;
}

const DitherTables& Tables() {
    static const DitherTables tables = BuildTables();
    return tables;
}

std::atomic<std::uint32_t> g_ditherIndex{0};

constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;


}  // namespace

std::uint32_t SR_CoverageCell::LeftOfWord(int k) noexcept {
    const std::uint32_t half = k >= 16 ? 0xFFFFu : ((1u << k) - 1u);
    return half | (half << 16);
}

void SR_CoverageCell::Expand() noexcept {
    if (state == kFull) {
        for (auto& w : words) w = kAllBits;
    } else if (state == kEmpty) {
        for (auto& w : words) w = 0;
    }
    state = kPartial;
}

void SR_CoverageCell::SetRightOf(int k) noexcept {
    if (k <= 0) {
        state = kFull;
    } else if (k >= 16) {
        state = kEmpty;
    } else {
        const std::uint32_t m = ~LeftOfWord(k);
        for (auto& w : words) w = m;
        state = kPartial;
    }
}

void SR_CoverageCell::SetLeftOf(int k) noexcept {
    if (k <= 0) {
        state = kEmpty;
    } else if (k >= 16) {
        state = kFull;
    } else {
        const std::uint32_t m = LeftOfWord(k);
        for (auto& w : words) w = m;
        state = kPartial;
    }
}

void SR_CoverageCell::AddRightOf(int k) noexcept {
    if (state == kEmpty) {
        SetRightOf(k);
    } else if (state == kPartial) {
        if (k <= 0) {
            state = kFull;
        } else if (k < 16) {
            const std::uint32_t m = ~LeftOfWord(k);
            for (auto& w : words) w |= m;
        }
    }
}

void SR_CoverageCell::KeepLeftOf(int k) noexcept {
    if (k >= 16 || state == kEmpty) return;
    if (k <= 0) {
        state = kEmpty;
        return;
    }
    Expand();
    const std::uint32_t m = LeftOfWord(k);
    for (auto& w : words) w &= m;
}

void SR_CoverageCell::Union(const SR_CoverageCell& other) noexcept {
    if (state == kEmpty) {
        *this = other;
    } else if (state == kPartial) {
        if (other.state == kFull) {
            state = kFull;
        } else if (other.state == kPartial) {
            for (int i = 0; i < 8; ++i) words[i] |= other.words[i];
        }
    }
}

void SR_CoverageCell::Intersect(const SR_CoverageCell& other) noexcept {
    if (state == kFull) {
        *this = other;
    } else if (state == kPartial) {
        if (other.state == kEmpty) {
            state = kEmpty;
        } else if (other.state == kPartial) {
            for (int i = 0; i < 8; ++i) words[i] &= other.words[i];
        }
    }
}

void SR_CoverageCell::Subtract(const SR_CoverageCell& other) noexcept {
    if (state == kEmpty || other.state == kEmpty) return;
    if (other.state == kFull) {
        state = kEmpty;
        return;
    }
    Expand();
    for (int i = 0; i < 8; ++i) words[i] &= ~other.words[i];
}

void SR_CoverageCell::Invert() noexcept {
    if (state == kFull) {
        state = kEmpty;
    } else if (state == kEmpty) {
        state = kFull;
    } else {
        for (auto& w : words) w = ~w;
    }
}

void SR_CoverageCell::Threshold(float t) noexcept {
    state = Coverage() < t ? kEmpty : kFull;
}

void SR_CoverageCell::Thin(float alpha) noexcept {
    if (alpha <= 0.0f) {
        state = kEmpty;
        return;
    }
    if (alpha >= 1.0f) return;
    Expand();
    const auto& tables = Tables();
    const int level = static_cast<int>(alpha * 256.0f);
    const std::uint32_t index = g_ditherIndex.fetch_add(1, std::memory_order_relaxed) % 256u;
    const auto& perm = tables.permutations[index];
    for (int k = 0; k < 16; ++k) {
        SetSubRow(k, static_cast<std::uint16_t>(GetSubRow(k) & tables.patterns[level][perm[k]]));
    }
}

bool SR_CoverageCell::GetSample(int subColumn, int subRow) const noexcept {
    if (state == kFull) return true;
    if (state == kEmpty) return false;
    return ((GetSubRow(subRow) >> subColumn) & 1u) != 0;
}

void SR_CoverageCell::ResetDitherIndex() noexcept {
    g_ditherIndex.store(0, std::memory_order_relaxed);
}
