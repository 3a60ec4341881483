// Block layout: a header (the next older block and the payload size) aligned like any
// scalar, then the payload that callers see. The newest block is the head of the list, so
// freeing what was just taken is constant time; freeing an older block walks the younger ones.
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/LipsyncModuleResets.h"
#include <cstdlib>
#include <cstring>
#include <limits>

// The alignment makes sizeof(BlockHeader) a multiple of the strictest scalar alignment, so the
// payload at block + 1 is aligned for any scalar whenever the heap's own block is.
struct alignas(std::max_align_t) LipsyncMemoryManager::BlockHeader {
    BlockHeader* next = nullptr;
    std::size_t size = 0;
};

namespace lipsync_memory_manager {

// A single slot, not a stack: a newer manager overwrites it, and the older one is not put back
// when the newer goes.
LipsyncMemoryManager* g_current = nullptr;
// Not owned; the vector must outlive every manager destroyed while it is set.
std::vector<std::string>* g_resetTrace = nullptr;

class CHeapImpl final : public LipsyncHeap {
public:
    void* Allocate(std::size_t bytes) override { return std::malloc(bytes); }
    void Release(void* block) noexcept override { std::free(block); }
};

// The module resets, in the order that leaves no module pointing into another's state.
struct ModuleReset {
    const char* name;
    void (*reset)();
};
constexpr ModuleReset kModuleResets[] = {
    {"ResetDecoder", ResetDecoder},     {"ResetFrontEndSettings", ResetFrontEndSettings},
    {"ResetLabelModule", ResetLabelModule}, {"ResetModelReader", ResetModelReader},
    {"InitNetwork", InitNetwork},       {"ResetShell", ResetShell},
    {"ResetSigProc", ResetSigProc},     {"ResetSpeechIO", ResetSpeechIO},
};

}  // namespace lipsync_memory_manager

LipsyncHeap& LipsyncHeap::CHeap() noexcept {
    static lipsync_memory_manager::CHeapImpl heap;
    return heap;
}

LipsyncMemoryManager::LipsyncMemoryManager(LipsyncHeap& heap) : m_heap(heap) {
    lipsync_memory_manager::g_current = this;
}

LipsyncMemoryManager::~LipsyncMemoryManager() {
    // The resets run while this manager is still current and its blocks still exist, so a reset
    // may read or free module memory; sweeping first would leave it dangling pointers.
    for (const auto& module : lipsync_memory_manager::kModuleResets) {
        if (lipsync_memory_manager::g_resetTrace) lipsync_memory_manager::g_resetTrace->push_back(module.name);
        module.reset();
    }
    while (m_head) {
        BlockHeader* block = m_head;
        // Read before Release, since the header goes with the block.
        m_head = block->next;
        m_heap.Release(block);
    }
    // A manager made later may hold the slot, which then stays as it is.
    if (lipsync_memory_manager::g_current == this) lipsync_memory_manager::g_current = nullptr;
}

void* LipsyncMemoryManager::Allocate(std::size_t size) {
    // Without this check a size near the maximum would wrap when the header is added, and a huge
    // request would get a tiny block.
    if (size > std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader)) return nullptr;
    // A size of 0 still takes a header, so its payload is non-null and null means only refusal.
    void* raw = m_heap.Allocate(sizeof(BlockHeader) + size);
    if (!raw) return nullptr;
    auto* block = new (raw) BlockHeader{m_head, size};
    m_head = block;
    return block + 1;
}

void LipsyncMemoryManager::Free(void* payload) noexcept {
    if (!payload) return;
    BlockHeader* block = static_cast<BlockHeader*>(payload) - 1;
    // `link` is the pointer that leads to a block, m_head or some `next`, so head and inner blocks
    // unlink alike. Addresses are compared before the header is read, which is why a foreign
    // payload does no harm here.
    for (BlockHeader** link = &m_head; *link; link = &(*link)->next) {
        if (*link == block) {
            *link = block->next;
            m_heap.Release(block);
            return;
        }
    }
}

int LipsyncMemoryManager::GetBlockCount() const noexcept {
    int count = 0;
    for (const BlockHeader* block = m_head; block; block = block->next) ++count;
    return count;
}

LipsyncMemoryManager* LipsyncMemoryManager::Current() noexcept {
    return lipsync_memory_manager::g_current;
}

void LipsyncMemoryManager::SetResetTrace(std::vector<std::string>* trace) noexcept {
    lipsync_memory_manager::g_resetTrace = trace;
}

void* LipsyncAlloc(std::size_t size) {
    LipsyncMemoryManager* manager = LipsyncMemoryManager::Current();
    return manager ? manager->Allocate(size) : nullptr;
}

void LipsyncFree(void* payload) noexcept {
    if (LipsyncMemoryManager* manager = LipsyncMemoryManager::Current()) manager->Free(payload);
}

void* LipsyncAllocZeroed(std::size_t count, std::size_t elementSize) {
    // The zero test also keeps the division defined.
    if (elementSize != 0 && count > std::numeric_limits<std::size_t>::max() / elementSize) return nullptr;
    void* payload = LipsyncAlloc(count * elementSize);
    if (payload) std::memset(payload, 0, count * elementSize);
    return payload;
}

void* LipsyncRealloc(void* payload, std::size_t newSize) {
    // Taken before the old block goes, so both exist for a moment, even when shrinking: from 40
    // bytes to 16, a new block receives the first 16.
    void* fresh = LipsyncAlloc(newSize);
    if (!fresh || !payload) return fresh;
    const std::size_t oldSize = LipsyncSizeOf(payload);
    std::memcpy(fresh, payload, oldSize < newSize ? oldSize : newSize);
    LipsyncFree(payload);
    return fresh;
}

std::size_t LipsyncSizeOf(const void* payload) noexcept {
    if (!payload) return 0;
    // Reads the header without searching the list, so the payload must be exactly what Allocate
    // returned and not yet freed.
    return (static_cast<const LipsyncMemoryManager::BlockHeader*>(payload) - 1)->size;
}
