#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>
#include <vector>

namespace drawing_detail {

// Memory for the nodes of a drawing access's bookkeeping containers. A request of up to
// kLargestSlot bytes takes a slot of its size class (a multiple of kSlotStep), carved from
// blocks of kBlockBytes that hold one class each; a freed slot goes on its class's list, which
// the next request of the class takes it from. Making and dropping a node costs a few
// instructions, and the nodes of one kind lie densely together, in the order they were made.
// Larger requests (hash buckets) go to the heap. Release gives every block back; only its
// owner may call it, and only once no slot is in use. Not for use across threads.
class nodePool : public std::pmr::memory_resource {
public:
    static constexpr std::size_t kSlotStep = alignof(std::max_align_t);
    // The nodes of a map or hash set of pointers fit: three links and a colour, a key and a
    // small value.
    static constexpr std::size_t kLargestSlot = 64;
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    nodePool() = default;
    nodePool(const nodePool&) = delete;
    nodePool& operator=(const nodePool&) = delete;
    ~nodePool() override = default;

    void release() noexcept {
        m_blocks.clear();
        m_classes = {};
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct SizeClass {
        FreeSlot* free = nullptr;
        std::byte* next = nullptr;  // the next slot to carve in the class's last block
        std::byte* end = nullptr;
    };
    struct alignas(std::max_align_t) Block {
        std::byte bytes[kBlockBytes];
    };
    static constexpr std::size_t kClassCount = kLargestSlot / kSlotStep;

    [[nodiscard]] static bool IsSmall(std::size_t bytes, std::size_t alignment) noexcept {
        return bytes != 0 && bytes <= kLargestSlot && alignment <= kSlotStep;
    }
    [[nodiscard]] static std::size_t ClassOf(std::size_t bytes) noexcept { return (bytes - 1) / kSlotStep; }

    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (!IsSmall(bytes, alignment)) return ::operator new(bytes, std::align_val_t(alignment));
        SizeClass& sizeClass = m_classes[ClassOf(bytes)];
        if (FreeSlot* slot = sizeClass.free; slot != nullptr) {
            sizeClass.free = slot->next;
            return slot;
        }
        const std::size_t slotBytes = (ClassOf(bytes) + 1) * kSlotStep;
        if (sizeClass.next == sizeClass.end) {
            m_blocks.push_back(std::make_unique_for_overwrite<Block>());
            sizeClass.next = m_blocks.back()->bytes;
            sizeClass.end = sizeClass.next + kBlockBytes / slotBytes * slotBytes;
        }
        void* slot = sizeClass.next;
        sizeClass.next += slotBytes;
        return slot;
    }

    void do_deallocate(void* pointer, std::size_t bytes, std::size_t alignment) override {
        if (!IsSmall(bytes, alignment)) {
            ::operator delete(pointer, std::align_val_t(alignment));
            return;
        }
        SizeClass& sizeClass = m_classes[ClassOf(bytes)];
        sizeClass.free = ::new (pointer) FreeSlot{sizeClass.free};
    }

    [[nodiscard]] bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    std::vector<std::unique_ptr<Block>> m_blocks;
    std::array<SizeClass, kClassCount> m_classes{};
};

}  // namespace drawing_detail
