#pragma once
#include <cstdint>

// Version id of a drawing's content: the low (serial) and high (epoch) words of one value of
// the process-wide 64-bit version counter. A drawing takes a new one whenever it changes, so
// two equal ids mean the same content. GUI thread only.
struct GR_VersionId {
    std::uint32_t serial = 0;
    std::uint32_t epoch = 0;

    // Increments the process-wide counter and returns its new value.
    [[nodiscard]] static GR_VersionId New() noexcept;

    bool operator==(const GR_VersionId&) const = default;
};
