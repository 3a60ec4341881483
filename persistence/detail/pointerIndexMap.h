#pragma once
// Open-addressing hash map from object address to int32 index, for the archive's table of
// shared objects already written. Linear probing over a power-of-two slot array that is
// never more than three quarters full. Within a window of 512 bytes of memory a home slot keeps the
// addresses' order (one slot per 8 bytes, the least distance between two objects with a
// vtable); the windows are spread over the array by Fibonacci hashing. Objects allocated one
// after another, as a document's usually are, are thus looked up in neighbouring slots
// rather than at a cache miss each, while regular strides of any size still spread. Entries
// are only ever added (the table is emptied as a whole), so no tombstones are needed; the
// null pointer is an ordinary key.
//
// A slot belongs to the current contents only when its stamp is the map's stamp: emptying
// the map moves the stamp on instead of clearing the array, and the array of a map that dies
// is kept for the next map of its thread (up to kMaxKeptSlots), so that the archives of one
// thread, which mostly repeat the size of the one before (the snapshots and saves of one
// document), neither clear nor grow an array of their own. Only a stamp that would wrap
// round clears the array. A map without a kept array starts small and grows towards the size
// the last map of its thread reached, in steps of up to kMaxGrowthLog2 doublings rather than
// one: it re-probes each entry about once in all instead of about once per doubling.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

class pointerIndexMap {
public:
    pointerIndexMap() { clear(); }
    ~pointerIndexMap() { keepSlots(); }
    pointerIndexMap(const pointerIndexMap&) = delete;
    pointerIndexMap& operator=(const pointerIndexMap&) = delete;

    [[nodiscard]] std::size_t size() const noexcept { return m_count; }

    // A miss remembers the empty slot where the key would go, so that inserting that key
    // next, before any other insert, takes no second probe (a writer's usual find, then add).
    [[nodiscard]] std::optional<std::int32_t> find(const void* key) const noexcept {
        std::int32_t index = 0;
        if (!tryFind(key, index)) return std::nullopt;
        return index;
    }
    // find as a flag and the index beside it (untouched on a miss).
    // (probe's walk with the answer taken where the walk ends, so that the slot's stamp is
    // tested once.)
    [[nodiscard]] bool tryFind(const void* key, std::int32_t& index) const noexcept {
        const std::size_t mask = m_slotCount - 1;
        for (std::size_t at = homeSlot(key);; at = (at + 1) & mask) {
            const Slot& slot = m_slots[at];
            if (slot.stamp != m_stamp) {
                m_missKey = key;
                m_missAt = at;
                m_missValid = true;
                return false;
            }
            if (slot.key == key) {
                index = slot.index;
                return true;
            }
        }
    }

    // Inserts key -> index unless the key is present; true when it was inserted.
    bool insert(const void* key, std::int32_t index) {
        std::size_t at = 0;
        if (m_missValid && key == m_missKey) {
            at = m_missAt;  // no insert since that miss: the slot is still the key's
        } else {
            at = probe(key);
            if (m_slots[at].stamp == m_stamp) return false;
        }
        m_missValid = false;
        if (kMaxLoadDenominator * (m_count + 1) > kMaxLoadNumerator * m_slotCount) {
            grow();
            at = probe(key);
        }
        m_slots[at] = Slot{key, index, m_stamp};
        ++m_count;
        return true;
    }

    void clear() {
        if (m_count > 1) s_lastSlotCount = m_slotCount;
        if (!m_slots) takeKeptSlots();
        else nextStamp();
        m_count = 0;
        m_missValid = false;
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
    // The largest array a thread keeps for its next map: 16 MiB, enough for a million objects.
    static constexpr std::size_t kMaxKeptSlots = std::size_t{1} << 20;

    struct Slot {
        const void* key;
        std::int32_t index;
        std::uint32_t stamp;  // the slot is in use when this is the map's stamp
    };

    // An array whose every stamp is 0, so that no slot is in use for a stamp from 1 on.
    static std::unique_ptr<Slot[]> freshSlots(std::size_t count) {
        std::unique_ptr<Slot[]> fresh(new Slot[count]);
        std::memset(fresh.get(), 0, count * sizeof(Slot));
        return fresh;
    }

    // Where the key's probe starts.
    [[nodiscard]] std::size_t homeSlot(const void* key) const noexcept {
        // The window's start: the top bits of its number times 2^64 / golden ratio. Plain low
        // bits would pile windows of regular addresses (page-aligned blocks, say) into a few
        // runs of the probe sequence.
        const auto address = reinterpret_cast<std::uintptr_t>(key);
        const std::uint64_t mixed = static_cast<std::uint64_t>(address >> kWindowBytesLog2) * 0x9E3779B97F4A7C15ull;
        const std::size_t inWindow = (address >> kSlotBytesLog2) & kWindowSlotMask;
        return (static_cast<std::size_t>(mixed >> m_shift) + inWindow) & (m_slotCount - 1);
    }
    // The slot holding key, or the free slot where it would go.
    [[nodiscard]] std::size_t probe(const void* key) const noexcept {
        const std::size_t mask = m_slotCount - 1;
        std::size_t at = homeSlot(key);
        while (m_slots[at].stamp == m_stamp && m_slots[at].key != key) at = (at + 1) & mask;
        return at;
    }

    // Out of line: the inline insert after a writer's missed find then keeps few registers.
    [[gnu::noinline]] void grow() {
        int steps = 1;
        while (steps < kMaxGrowthLog2 && (m_slotCount << steps) < s_lastSlotCount)
            ++steps;
        std::unique_ptr<Slot[]> old = std::exchange(m_slots, freshSlots(m_slotCount << steps));
        const std::size_t oldCount = std::exchange(m_slotCount, m_slotCount << steps);
        const std::uint32_t oldStamp = std::exchange(m_stamp, 1);
        m_shift -= steps;
        for (std::size_t i = 0; i < oldCount; ++i)
            if (old[i].stamp == oldStamp) m_slots[probe(old[i].key)] = Slot{old[i].key, old[i].index, m_stamp};
    }

    // Empties every slot by moving the stamp on; clears the array only when the stamp wraps.
    void nextStamp() noexcept {
        if (++m_stamp == 0) {
            std::memset(m_slots.get(), 0, m_slotCount * sizeof(Slot));
            m_stamp = 1;
        }
    }

    // Starts on the array the thread's last map left, or on a small fresh one.
    void takeKeptSlots() {
        Kept& kept = s_kept;
        if (!s_keptGone && kept.array) {
            m_slots = std::move(kept.array);
            m_slotCount = kept.slotCount;
            m_stamp = kept.stamp;
            nextStamp();
        } else {
            m_slots = freshSlots(kFirstSlots);
            m_slotCount = kFirstSlots;
            m_stamp = 1;
        }
        m_shift = 64 - std::countr_zero(m_slotCount);
    }

    // Leaves the array to the thread's next map, unless it is too large or the thread keeps
    // a larger one already.
    void keepSlots() noexcept {
        if (m_count > 1) s_lastSlotCount = m_slotCount;
        if (s_keptGone || !m_slots || m_slotCount > kMaxKeptSlots) return;
        Kept& kept = s_kept;
        if (kept.array && kept.slotCount >= m_slotCount) return;
        kept.array = std::move(m_slots);
        kept.slotCount = m_slotCount;
        kept.stamp = m_stamp;
    }

    struct Kept {
        ~Kept() { s_keptGone = true; }
        std::unique_ptr<Slot[]> array;
        std::size_t slotCount;
        std::uint32_t stamp;  // the last stamp used in the array
    };
    // Zero-initialised as a thread-local object: no array yet.
    static inline thread_local Kept s_kept;
    // Set once the thread's kept array has been destroyed (maps that die later at the
    // thread's end, in static or thread-local objects, keep nothing).
    static inline thread_local bool s_keptGone = false;
    // The slot count the calling thread's last map that held more than the null entry ended with.
    static inline thread_local std::size_t s_lastSlotCount = 0;

    std::unique_ptr<Slot[]> m_slots;
    std::size_t m_slotCount = 0;  // a power of two
    int m_shift = 64 - kFirstSlotsLog2;  // 64 - log2(slot count): the hash's top bits index
    std::uint32_t m_stamp = 0;
    std::size_t m_count = 0;
    // The key of the last miss and its free slot, valid until an insert or clear makes the
    // slot stale.
    mutable const void* m_missKey = nullptr;
    mutable std::size_t m_missAt = 0;
    mutable bool m_missValid = false;
};
