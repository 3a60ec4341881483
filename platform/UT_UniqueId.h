#pragma once
#include "platform/UT_String.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

// 64-bit identifier of colours, palettes, drawings, cache entries and instance markers.
// Kept as two 32-bit words, low word first (the order files use too). Ids compare as signed
// 64-bit integers. The zero id (the default) means "none".
class UT_UniqueId {
public:
    UT_UniqueId() = default;
    // The integer sign-extended to 64 bits: 0 gives the zero id, -1 all bits set.
    explicit UT_UniqueId(std::int32_t value) noexcept;
    UT_UniqueId(std::uint32_t high, std::uint32_t low) noexcept : m_low(low), m_high(high) {}

    // A new value, from the UTC time and a process-wide counter (GUI thread only). Bits from
    // the top: 56-63 zero, 52-55 month (1-12), 47-51 day (1-31), 42-46 hour, 36-41 minute,
    // 30-35 second, 20-29 millisecond, 0-19 the low 20 bits of the counter, which is
    // incremented before each id is made (the 2^20-th id of a run has counter bits 0).
    void Generate();
    // A freshly generated id.
    [[nodiscard]] static UT_UniqueId New();

    // 16 lower-case hexadecimal digits, high word first.
    [[nodiscard]] UT_String ToString() const;

    [[nodiscard]] std::uint32_t GetLowWord() const noexcept { return m_low; }
    [[nodiscard]] std::uint32_t GetHighWord() const noexcept { return m_high; }
    void SetWords(std::uint32_t high, std::uint32_t low) noexcept { m_high = high; m_low = low; }
    [[nodiscard]] std::int64_t GetValue() const noexcept;
    [[nodiscard]] bool IsZero() const noexcept { return m_low == 0 && m_high == 0; }

    bool operator==(const UT_UniqueId&) const = default;
    std::strong_ordering operator<=>(const UT_UniqueId& other) const noexcept {
        return GetValue() <=> other.GetValue();
    }

private:
    std::uint32_t m_low = 0;
    std::uint32_t m_high = 0;
};

template <>
struct std::hash<UT_UniqueId> {
    std::size_t operator()(const UT_UniqueId& id) const noexcept {
        return std::hash<std::int64_t>{}(id.GetValue());
    }
};
