#pragma once
#include <cstdint>
#include <type_traits>
#include <utility>

// Counted handle on an object of a class with a virtual destructor. Handles share one control
// block holding the handle count, the owner count and the object. Owning handles keep the
// object alive: the last one deletes it. Non-owning handles keep only the block and read a
// null object once the owners are gone; the last handle of either kind frees the block.
// Not thread-safe: handles are copied and released on one thread.
template <class T>
class SharedHandle {
    static_assert(std::has_virtual_destructor_v<T>, "SharedHandle deletes its object through a virtual destructor");

public:
    SharedHandle() = default;  // empty: no block, non-owning
    // Takes ownership of a newly created object; null gives an empty handle.
    explicit SharedHandle(T* object) {
        if (!object) return;
        try {
            m_block = new Block{1, 1, object};
        } catch (...) {
            delete object;  // the handle owned it from the call on
            throw;
        }
        m_owning = true;
        ++s_liveBlocks;
    }
    SharedHandle(const SharedHandle& other) noexcept : SharedHandle(other.m_block, other.m_owning) {}
    SharedHandle(SharedHandle&& other) noexcept
        : m_block(std::exchange(other.m_block, nullptr)), m_owning(std::exchange(other.m_owning, false)) {}
    ~SharedHandle() { Reset(); }

    // A handle on the same block changes nothing here, whatever its owning flag.
    SharedHandle& operator=(const SharedHandle& other) noexcept {
        if (other.m_block == m_block) return *this;
        Reset();
        Attach(other.m_block, other.m_owning);
        return *this;
    }
    SharedHandle& operator=(SharedHandle&& other) noexcept {
        if (other.m_block == m_block) return *this;
        Reset();
        m_block = std::exchange(other.m_block, nullptr);
        m_owning = std::exchange(other.m_owning, false);
        return *this;
    }

    // A handle on the same block that does not keep the object.
    [[nodiscard]] SharedHandle MakeNonOwning() const noexcept { return SharedHandle(m_block, false); }
    // An owning handle on the same block while the object is alive; empty once it is gone.
    [[nodiscard]] SharedHandle MakeOwning() const noexcept {
        return Get() ? SharedHandle(m_block, true) : SharedHandle();
    }

    // Releases this handle: the last owner deletes the object, the last handle frees the block.
    void Reset() noexcept {
        Block* block = std::exchange(m_block, nullptr);
        const bool owning = std::exchange(m_owning, false);
        if (!block) return;
        if (owning && --block->ownerCount == 0) {
            T* object = std::exchange(block->object, nullptr);
            delete object;
        }
        if (--block->handleCount == 0) {
            delete block;
            --s_liveBlocks;
        }
    }

    [[nodiscard]] T* Get() const noexcept { return m_block ? m_block->object : nullptr; }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    [[nodiscard]] bool IsOwning() const noexcept { return m_owning; }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_block == nullptr; }
    [[nodiscard]] std::int32_t GetHandleCount() const noexcept { return m_block ? m_block->handleCount : 0; }
    [[nodiscard]] std::int32_t GetOwnerCount() const noexcept { return m_block ? m_block->ownerCount : 0; }
    // Control blocks of this handle type not yet freed: a diagnostic for leak checks.
    [[nodiscard]] static int GetLiveBlockCount() noexcept { return s_liveBlocks; }

private:
    struct Block {
        std::int32_t handleCount;
        std::int32_t ownerCount;
        T* object;  // null once the owners reached 0
    };

    SharedHandle(Block* block, bool owning) noexcept { Attach(block, owning); }

    void Attach(Block* block, bool owning) noexcept {
        m_block = block;
        m_owning = block && owning;
        if (!m_block) return;
        ++m_block->handleCount;
        if (m_owning) ++m_block->ownerCount;
    }

    Block* m_block = nullptr;
    bool m_owning = false;
    static inline int s_liveBlocks = 0;
};
