#pragma once
#include "persistence/CPersistentObjBase.h"

#include <cstddef>
#include <limits>
#include <new>

// A standard allocator over the small-block pool of persistent objects, for what a drawing
// makes and drops by the thousand (the nodes of the lists a change keeps, the entries of the
// segment index, stored paths): a block is taken from and given back to the calling thread's
// free list, and may be given back on any thread. Blocks larger than the pool's come from the
// global heap. Stateless: every instance is equal to every other.
template <class T>
class GR_PooledAllocator {
public:
    using value_type = T;

    GR_PooledAllocator() noexcept = default;
    template <class U>
    GR_PooledAllocator(const GR_PooledAllocator<U>& /*other*/) noexcept {}  // rebinding, as the containers do

    [[nodiscard]] T* allocate(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "the pool's blocks have the fundamental alignment");
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(CPersistentObjBase::operator new(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { CPersistentObjBase::operator delete(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const GR_PooledAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};
