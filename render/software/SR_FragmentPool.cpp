/*
 * Serves fragments from equally sized blocks that stay allocated across resets, so later rows
 * reuse them. Growing m_blocks moves only the owning pointers, so fragments already handed out
 * stay where they are.
 */
#include "render/software/SR_FragmentPool.h"

#include <algorithm>

// At least 1, so that a new block has room for the fragment Alloc takes from it.
SR_FragmentPool::SR_FragmentPool(std::int32_t capacity) : m_capacity(std::max<std::int32_t>(capacity, 1)) {}

SR_Fragment* SR_FragmentPool::Alloc() {
    while (m_current < m_blocks.size() && m_blocks[m_current].count >= m_capacity) ++m_current;
    if (m_current == m_blocks.size()) {
        m_blocks.push_back({std::make_unique<SR_Fragment[]>(static_cast<std::size_t>(m_capacity)), 0});
    }
    Block& block = m_blocks[m_current];
    SR_Fragment* fragment = &block.fragments[static_cast<std::size_t>(block.count++)];
    *fragment = SR_Fragment{};
    return fragment;
}

void SR_FragmentPool::FreeLast() noexcept {
    if (m_current < m_blocks.size() && m_blocks[m_current].count > 0) --m_blocks[m_current].count;
}

// Only the counts are cleared; chains built earlier must be dropped, since Alloc overwrites their
// fragments.
void SR_FragmentPool::ResetAll() noexcept {
    for (auto& block : m_blocks) block.count = 0;
    m_current = 0;
}
