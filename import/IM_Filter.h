#pragma once
#include "import/IM_FilterContainer.h"

#include <cstdint>
#include <memory>
#include <vector>

// The fixed table of 3 x 3 kernels with which the bitmap import smooths or sharpens a grey
// image before tracing it, found by kind: 4 the mean of nine pixels, 2 the mean of a pixel
// and its four direct neighbours, 32 and 128 two sharpenings. Every kernel's coefficients add
// up to 1, so a uniform grey stays as it is.
class IM_Filter {
public:
    static constexpr std::int32_t kKindNone = 1;
    static constexpr std::int32_t kKindMean5 = 2;
    static constexpr std::int32_t kKindMean9 = 4;
    static constexpr std::int32_t kKindHighPass = 32;
    static constexpr std::int32_t kKindSharpen = 128;

    IM_Filter();
    IM_Filter(const IM_Filter&) = delete;
    IM_Filter& operator=(const IM_Filter&) = delete;
    virtual ~IM_Filter();

    // The first kernel of the kind; null when the table has none (kind 1 among them).
    [[nodiscard]] const IM_FilterContainer* FindKernel(std::int32_t kind) const;
    [[nodiscard]] const std::vector<std::unique_ptr<IM_FilterContainer>>& GetKernels() const noexcept {
        return m_kernels;
    }

private:
    void BuildKernels();

    std::vector<std::unique_ptr<IM_FilterContainer>> m_kernels;
};
