#pragma once
#include <cstddef>

// Where the recogniser's memory manager takes its blocks from: the C heap in the program, a
// heap that refuses on request in the tests of the recogniser's shortage paths.
class LipsyncHeap {
public:
    virtual ~LipsyncHeap() = default;

    [[nodiscard]] virtual void* Allocate(std::size_t bytes) = 0;  // null when refused
    virtual void Release(void* block) noexcept = 0;

    [[nodiscard]] static LipsyncHeap& CHeap() noexcept;  // std::malloc and std::free
};
