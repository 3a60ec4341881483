#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

// Double-ended queue of vertex indices in one contiguous block, for the boundary of a
// triangulator piece: pushes at both ends, indexed reads, and cutting to a prefix or a range.
// Keeps its storage when cleared, so pooled pieces stop allocating after a few fills.
class triDeque {
public:
    [[nodiscard]] int size() const noexcept { return m_end - m_begin; }
    [[nodiscard]] bool empty() const noexcept { return m_end == m_begin; }
    [[nodiscard]] std::int32_t front() const noexcept { return m_data[m_begin]; }
    [[nodiscard]] std::int32_t back() const noexcept { return m_data[m_end - 1]; }
    [[nodiscard]] std::int32_t operator[](int i) const noexcept { return m_data[m_begin + i]; }

    void clear() noexcept { m_begin = m_end = static_cast<int>(m_data.size() / 2); }
    void push_front(std::int32_t v) {
        if (m_begin == 0)
            grow();
        m_data[--m_begin] = v;
    }
    void push_back(std::int32_t v) {
        if (m_end == static_cast<int>(m_data.size()))
            grow();
        m_data[m_end++] = v;
    }
    // Keeps the first count entries.
    void truncate(int count) noexcept { m_end = m_begin + count; }
    // Becomes a copy of source's entries from index first to its back.
    void assignTail(const triDeque& source, int first) {
        clear();
        for (int i = first; i < source.size(); ++i)
            push_back(source[i]);
    }

private:
    // Smallest block: a piece of a few edges never grows.
    static constexpr int kMinimumCapacity = 16;

    // Moves the entries to the middle of a block at least twice as large.
    void grow() {
        const int count = size();
        const int capacity = std::max(kMinimumCapacity, 4 * count);
        std::vector<std::int32_t> data(static_cast<std::size_t>(capacity));
        const int begin = (capacity - count) / 2;
        std::copy(m_data.begin() + m_begin, m_data.begin() + m_end, data.begin() + begin);
        m_data.swap(data);
        m_begin = begin;
        m_end = begin + count;
    }

    std::vector<std::int32_t> m_data;
    int m_begin = 0;
    int m_end = 0;
};
