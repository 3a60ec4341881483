#pragma once
// Open-addressing hash map from object address to int32 index, for the archive's table of
// shared objects already written. Linear probing over a power-of-two slot array that is
// never more than three quarters full. Within a window of 512 bytes of memory a home slot keeps the
// addresses' order (one slot per 8 bytes, the least distance between two objects with a
// vtable); the windows are spread over the array by Fibonacci hashing. Objects allocated one
// after another, as a document's usually are, are thus looked up in neighbouring slots
// rather than at a cache miss each, while regular strides of any size still spread. Entries
// are only ever added (the table is reset as a whole), so no tombstones are needed. The empty slot is
// marked by kEmptyKey, an address no object can have; the null pointer is an ordinary key.
//
// Growing re-probes every entry and fills a new array. Archives of one thread mostly repeat
// the size of the one before (the snapshots and saves of one document), so a table grows
// towards the size the last table of its thread reached in steps of up to kMaxGrowthLog2
// doublings rather than one: it re-probes each entry about once in all instead of about once
// per doubling, while a small table after a large one still ends small.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

class pointerIndexMap {
public:
    pointerIndexMap() { clear(); }
    ~pointerIndexMap() { noteFinalSize(); }
    pointerIndexMap(const pointerIndexMap&) = delete;
    pointerIndexMap& operator=(const pointerIndexMap&) = delete;

    [[nodiscard]] std::size_t size() const noexcept { return m_count; }

    // A miss remembers the empty slot where the key would go, so that inserting that key
    // next, before any other insert, takes no second probe (a writer's usual find, then add).
    [[nodiscard]] std::optional<std::int32_t> find(const void* key) const noexcept {
        const std::size_t at = probe(key);
        const Slot& slot = m_slots[at];
        if (slot.key == kEmptyKey) {
            m_missKey = key;
            m_missAt = at;
            return std::nullopt;
        }
        return slot.index;
    }

    // Inserts key -> index unless the key is present; true when it was inserted.
    bool insert(const void* key, std::int32_t index) {
        std::size_t at = 0;
        if (key == m_missKey && key != kEmptyKey) {
            at = m_missAt;  // no insert since that miss: the slot is still the key's
        } else {
            at = probe(key);
            if (m_slots[at].key != kEmptyKey) return false;
        }
        m_missKey = kEmptyKey;
        if (kMaxLoadDenominator * (m_count + 1) > kMaxLoadNumerator * m_slotCount) {
            grow();
            at = probe(key);
        }
        m_slots[at] = Slot{key, index};
        ++m_count;
        return true;
    }

    void clear() {
        noteFinalSize();
        m_slots = emptySlots(kFirstSlots);
        m_slotCount = kFirstSlots;
        m_shift = 64 - kFirstSlotsLog2;
        m_count = 0;
        m_missKey = kEmptyKey;
    }

private:
    static constexpr int kFirstSlotsLog2 = 4;
    static constexpr int kMaxGrowthLog2 = 3;
    // At most three quarters full: the array is filled anew at every doubling, and a document's
    // objects mostly come in runs whose probes stay within a cache line or two.
    static constexpr std::size_t kMaxLoadNumerator = 3;
    static constexpr std::size_t kMaxLoadDenominator = 4;
    static constexpr int kWindowBytesLog2 = 9;  // 512 bytes: 64 slots, 1 KiB of the array
    static constexpr int kSlotBytesLog2 = 3;
    static constexpr std::uintptr_t kWindowSlotMask = (std::uintptr_t{1} << (kWindowBytesLog2 - kSlotBytesLog2)) - 1;
    static constexpr std::size_t kFirstSlots = std::size_t{1} << kFirstSlotsLog2;
    static inline const void* const kEmptyKey = reinterpret_cast<const void*>(~std::uintptr_t{0});

    // Left uninitialised on allocation: emptySlots fills whole arrays at memset speed.
    struct Slot {
        const void* key;
        std::int32_t index;
    };

    // Every byte 0xFF, which makes each key kEmptyKey.
    static std::unique_ptr<Slot[]> emptySlots(std::size_t count) {
        std::unique_ptr<Slot[]> fresh(new Slot[count]);
        std::memset(fresh.get(), 0xFF, count * sizeof(Slot));
        return fresh;
    }

    // The slot holding key, or the empty slot where it would go.
    [[nodiscard]] std::size_t probe(const void* key) const noexcept {
        const std::size_t mask = m_slotCount - 1;
        // The window's start: the top bits of its number times 2^64 / golden ratio. Plain low
        // bits would pile windows of regular addresses (page-aligned blocks, say) into a few
        // runs of the probe sequence.
        const auto address = reinterpret_cast<std::uintptr_t>(key);
        const std::uint64_t mixed = static_cast<std::uint64_t>(address >> kWindowBytesLog2) * 0x9E3779B97F4A7C15ull;
        const std::size_t inWindow = (address >> kSlotBytesLog2) & kWindowSlotMask;
        std::size_t at = (static_cast<std::size_t>(mixed >> m_shift) + inWindow) & mask;
        while (m_slots[at].key != kEmptyKey && m_slots[at].key != key) at = (at + 1) & mask;
        return at;
    }

    void grow() {
        int steps = 1;
        while (steps < kMaxGrowthLog2 && (m_slotCount << steps) < s_lastSlotCount)
            ++steps;
        std::unique_ptr<Slot[]> old = std::exchange(m_slots, emptySlots(m_slotCount << steps));
        const std::size_t oldCount = std::exchange(m_slotCount, m_slotCount << steps);
        m_shift -= steps;
        for (std::size_t i = 0; i < oldCount; ++i)
            if (old[i].key != kEmptyKey) m_slots[probe(old[i].key)] = old[i];
    }

    // A table that held more than the null entry sets the size the next one grows towards.
    void noteFinalSize() const noexcept {
        if (m_slots && m_count > 1)
            s_lastSlotCount = m_slotCount;
    }

    // The slot count the calling thread's last table ended with.
    static inline thread_local std::size_t s_lastSlotCount = 0;

    std::unique_ptr<Slot[]> m_slots;
    std::size_t m_slotCount = 0;  // a power of two
    int m_shift = 64 - kFirstSlotsLog2;  // 64 - log2(slot count): the hash's top bits index
    std::size_t m_count = 0;
    // The key of the last miss and its empty slot; kEmptyKey once an insert or clear has
    // made the slot stale.
    mutable const void* m_missKey = kEmptyKey;
    mutable std::size_t m_missAt = 0;
};
