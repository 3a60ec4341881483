#pragma once
#include "render/software/SR_Fragment.h"

#include <cstdint>
#include <memory>
#include <vector>

// Fragments of one render, handed out block by block and taken back all at once per row.
// A block holds a row's width of fragments; its count is as wide as any row can be.
class SR_FragmentPool {
public:
    explicit SR_FragmentPool(std::int32_t capacity);

    [[nodiscard]] SR_Fragment* Alloc();
    // Gives back the fragment that the last Alloc handed out.
    void FreeLast() noexcept;
    void ResetAll() noexcept;

    [[nodiscard]] std::int32_t GetCapacity() const noexcept { return m_capacity; }
    [[nodiscard]] std::size_t GetBlockCount() const noexcept { return m_blocks.size(); }

private:
    struct Block {
        std::unique_ptr<SR_Fragment[]> fragments;
        std::int64_t count = 0;
    };

    std::int32_t m_capacity = 1;
    std::vector<Block> m_blocks;
    std::size_t m_current = 0;
};
