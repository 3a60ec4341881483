#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>

// Double-ended queue of vertex indices in one contiguous block, for the boundary of a
// triangulator piece: pushes at both ends, indexed reads, and cutting to a prefix or a range.
// Keeps its storage when cleared, so pooled pieces stop allocating after a few fills. The end
// entries are kept in the object as well: the sweep's lookups by boundary end read them from
// the piece without going to the block. front() and back() of an empty queue are not defined.
class triDeque {
public:
    [[nodiscard]] int size() const noexcept { return m_end - m_begin; }
    [[nodiscard]] bool empty() const noexcept { return m_end == m_begin; }
    [[nodiscard]] std::int32_t front() const noexcept { return m_front; }
    [[nodiscard]] std::int32_t back() const noexcept { return m_back; }
    [[nodiscard]] std::int32_t operator[](int i) const noexcept { return m_data[m_begin + i]; }

    void clear() noexcept { m_begin = m_end = m_capacity / 2; }
    void push_front(std::int32_t v) {
        if (m_begin == 0)
            grow();
        m_data[--m_begin] = v;
        m_front = v;
        if (m_end - m_begin == 1)
            m_back = v;
    }
    void push_back(std::int32_t v) {
        if (m_end == m_capacity)
            grow();
        m_data[m_end++] = v;
        m_back = v;
        if (m_end - m_begin == 1)
            m_front = v;
    }
    // Keeps the first count entries.
    void truncate(int count) noexcept {
        m_end = m_begin + count;
        if (count > 0)
            m_back = m_data[m_end - 1];
    }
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
        auto data = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(capacity));
        const int begin = (capacity - count) / 2;
        std::copy(m_data.get() + m_begin, m_data.get() + m_end, data.get() + begin);
        m_data = std::move(data);
        m_capacity = capacity;
        m_begin = begin;
        m_end = begin + count;
    }

    std::unique_ptr<std::int32_t[]> m_data;
    int m_capacity = 0;
    int m_begin = 0;
    int m_end = 0;
    std::int32_t m_front = -1;
    std::int32_t m_back = -1;
};
static_assert(sizeof(triDeque) == 32, "half a cache line of its piece");
