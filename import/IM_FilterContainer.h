#pragma once
#include <cstdint>
#include <span>
#include <vector>

// One convolution kernel of the bitmap import's filter table: width x height coefficients,
// row after row, and the kind by which the table finds it. A kernel that cannot be held (the
// allocation fails, or width x height is kMaxCoefficients or more) is empty: no values,
// width and height 0, kind 1.
class IM_FilterContainer {
public:
    static constexpr std::uint64_t kMaxCoefficients = std::uint64_t{1} << 30;
    static constexpr std::int32_t kEmptyKind = 1;

    IM_FilterContainer() = default;
    // The coefficients start at 0.
    IM_FilterContainer(std::int32_t kind, std::uint32_t width, std::uint32_t height);

    // Copies width x height coefficients from values; a shorter span leaves the rest as they
    // were, a longer one is read only that far.
    void SetValues(std::span<const float> values);

    [[nodiscard]] const std::vector<float>& GetValues() const noexcept { return m_values; }
    [[nodiscard]] std::uint32_t GetWidth() const noexcept { return m_width; }
    [[nodiscard]] std::uint32_t GetHeight() const noexcept { return m_height; }
    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_values.empty(); }

    bool operator==(const IM_FilterContainer&) const = default;

private:
    std::vector<float> m_values;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::int32_t m_kind = kEmptyKind;
};
