#pragma once
// Open-addressing hash map from object address to int32 index, for the archive's table of
// shared objects already written. Linear probing over a power-of-two slot array that is
// never more than half full; addresses are mixed by Fibonacci hashing. Entries are only
// ever added (the table is reset as a whole), so no tombstones are needed. The empty slot is
// marked by kEmptyKey, an address no object can have; the null pointer is an ordinary key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class pointerIndexMap {
public:
    pointerIndexMap() { clear(); }

    [[nodiscard]] std::size_t size() const noexcept { return m_count; }

    [[nodiscard]] std::optional<std::int32_t> find(const void* key) const noexcept {
        const Slot& slot = m_slots[probe(key)];
        if (slot.key == kEmptyKey) return std::nullopt;
        return slot.index;
    }

    // Inserts key -> index unless the key is present; true when it was inserted.
    bool insert(const void* key, std::int32_t index) {
        std::size_t at = probe(key);
        if (m_slots[at].key != kEmptyKey) return false;
        if (2 * (m_count + 1) > m_slots.size()) {
            grow();
            at = probe(key);
        }
        m_slots[at] = Slot{key, index};
        ++m_count;
        return true;
    }

    void clear() {
        m_slots.assign(kFirstSlots, Slot{});
        m_shift = 64 - kFirstSlotsLog2;
        m_count = 0;
    }

private:
    static constexpr int kFirstSlotsLog2 = 4;
    static constexpr std::size_t kFirstSlots = std::size_t{1} << kFirstSlotsLog2;
    static inline const void* const kEmptyKey = reinterpret_cast<const void*>(~std::uintptr_t{0});

    struct Slot {
        const void* key = kEmptyKey;
        std::int32_t index = 0;
    };

    // The slot holding key, or the empty slot where it would go.
    [[nodiscard]] std::size_t probe(const void* key) const noexcept {
        const std::size_t mask = m_slots.size() - 1;
        // Fibonacci hashing: the top bits of the address times 2^64 / golden ratio. Addresses
        // of objects allocated together differ by small, regular steps, which plain low bits
        // would pile into a few runs of the probe sequence.
        const std::uint64_t mixed = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        std::size_t at = static_cast<std::size_t>(mixed >> m_shift);
        while (m_slots[at].key != kEmptyKey && m_slots[at].key != key) at = (at + 1) & mask;
        return at;
    }

    void grow() {
        std::vector<Slot> old(2 * m_slots.size());
        old.swap(m_slots);
        --m_shift;
        for (const Slot& slot : old)
            if (slot.key != kEmptyKey) m_slots[probe(slot.key)] = slot;
    }

    std::vector<Slot> m_slots;
    int m_shift = 64 - kFirstSlotsLog2;  // 64 - log2(slot count): the hash's top bits index
    std::size_t m_count = 0;
};
