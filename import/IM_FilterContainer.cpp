/*
 * Holds a kernel's coefficients, falling back to the empty state when the size is refused.
 */
#include "import/IM_FilterContainer.h"

#include <algorithm>
#include <new>

IM_FilterContainer::IM_FilterContainer(std::int32_t kind, std::uint32_t width, std::uint32_t height) {
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    const std::uint64_t count = std::uint64_t{width} * height;
    if (count >= kMaxCoefficients) return;
    try {
        m_values.assign(static_cast<std::size_t>(count), 0.0F);
    } catch (const std::bad_alloc&) {
        m_values.clear();
        return;
    }
    // Set last, so a failed kernel keeps its defaults.
    m_width = width;
    m_height = height;
    m_kind = kind;
}

void IM_FilterContainer::SetValues(std::span<const float> values) {
    std::copy_n(values.begin(), std::min(values.size(), m_values.size()), m_values.begin());
}
