#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

// The distinct points of the triangulator's vertex list in sweep order, each with one vertex
// at it: a sorted vector cut into blocks of at most 2 * kBlock entries, with the last point
// of each block in a vector of its own that is searched first. Adding a point moves at most
// one block's entries; searching is two binary searches.
class triPointIndex {
public:
    // A point as two integers that order as the sweep does (y descending, then x
    // ascending), so that searches compare integers; and a vertex at the point.
    struct Entry {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::int32_t vertex = -1;
    };

    void Clear() noexcept {
        // The blocks keep their memory for the next fill.
        for (std::vector<Entry>& block : m_blocks) {
            block.clear();
            m_spare.push_back(std::move(block));
        }
        m_blocks.clear();
        m_lasts.clear();
    }

    // Adds a point after every point in the index (or at the last one, which keeps its
    // vertex): the fast way to fill the index from a list already in sweep order.
    void Append(double x, double y, std::int32_t vertex) {
        const Entry entry = MakeEntry(x, y, vertex);
        if (!m_lasts.empty() && !Before(m_lasts.back(), entry))
            return;
        if (m_blocks.empty() || m_blocks.back().size() >= kBlock) {
            m_blocks.push_back(NewBlock());
            m_lasts.emplace_back();
        }
        m_blocks.back().push_back(entry);
        m_lasts.back() = entry;
    }

    // Adds the point with its vertex; a point already present keeps its vertex.
    void Add(double x, double y, std::int32_t vertex) {
        const Entry entry = MakeEntry(x, y, vertex);
        if (m_blocks.empty()) {
            m_blocks.push_back(NewBlock());
            m_blocks.back().push_back(entry);
            m_lasts.push_back(entry);
            return;
        }
        auto b = static_cast<std::size_t>(std::lower_bound(m_lasts.begin(), m_lasts.end(), entry, Before) - m_lasts.begin());
        if (b == m_blocks.size())
            b = m_blocks.size() - 1;
        std::vector<Entry>& block = m_blocks[b];
        const auto at = std::lower_bound(block.begin(), block.end(), entry, Before);
        if (at != block.end() && !Before(entry, *at))
            return;
        block.insert(at, entry);
        m_lasts[b] = block.back();
        if (block.size() > 2 * kBlock) {
            std::vector<Entry> upper = NewBlock();
            upper.assign(block.begin() + kBlock, block.end());
            block.resize(kBlock);
            m_lasts[b] = block.back();
            m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
            m_lasts.insert(m_lasts.begin() + static_cast<std::ptrdiff_t>(b) + 1, m_blocks[b + 1].back());
        }
    }

    // The vertex at the first point not before (x, y); -1 when there is none.
    [[nodiscard]] std::int32_t FirstNotBefore(double x, double y) const {
        const Entry key = MakeEntry(x, y, -1);
        const auto b = std::lower_bound(m_lasts.begin(), m_lasts.end(), key, Before);
        if (b == m_lasts.end())
            return -1;
        const std::vector<Entry>& block = m_blocks[static_cast<std::size_t>(b - m_lasts.begin())];
        return std::lower_bound(block.begin(), block.end(), key, Before)->vertex;
    }

    // The vertex at the last point not after (x, y); -1 when there is none.
    [[nodiscard]] std::int32_t LastNotAfter(double x, double y) const {
        const Entry key = MakeEntry(x, y, -1);
        const auto b = static_cast<std::size_t>(std::upper_bound(m_lasts.begin(), m_lasts.end(), key, Before) - m_lasts.begin());
        if (b == m_blocks.size())
            return m_lasts.empty() ? -1 : m_lasts.back().vertex;
        const std::vector<Entry>& block = m_blocks[b];
        const auto at = std::upper_bound(block.begin(), block.end(), key, Before);
        if (at != block.begin())
            return std::prev(at)->vertex;
        return b > 0 ? m_lasts[b - 1].vertex : -1;
    }

private:
    static constexpr std::size_t kBlock = 32;

    // The bits of a finite double turned into an integer of the same order (zero of either
    // sign the same).
    [[nodiscard]] static std::uint64_t Ordered(double d) noexcept {
        const auto bits = std::bit_cast<std::uint64_t>(d + 0.0);
        return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
    }
    [[nodiscard]] static Entry MakeEntry(double x, double y, std::int32_t vertex) noexcept {
        return {~Ordered(y), Ordered(x), vertex};
    }
    [[nodiscard]] static bool Before(const Entry& a, const Entry& b) noexcept {
        return a.high < b.high || (a.high == b.high && a.low < b.low);
    }

    [[nodiscard]] std::vector<Entry> NewBlock() {
        std::vector<Entry> block;
        if (!m_spare.empty()) {
            block = std::move(m_spare.back());
            m_spare.pop_back();
        }
        block.reserve(2 * kBlock + 1);
        return block;
    }

    std::vector<std::vector<Entry>> m_blocks;
    std::vector<std::vector<Entry>> m_spare;  // emptied blocks with their memory
    std::vector<Entry> m_lasts;
};
