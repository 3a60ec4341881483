/*
 * Builds four 3 x 3 kernels once in the constructor and looks them up by kind in a linear search.
 */
#include "import/IM_Filter.h"

#include <array>

namespace {

constexpr float kNinth = 1.0F / 9.0F;
constexpr float kEightNinths = -8.0F / 9.0F;
// The centre brings the sum to 1: four corners of 1/9, four sides of -8/9 and 37/9 give (4 - 32 +
// 37) / 9 = 1.
constexpr float kCentre128 = 37.0F / 9.0F;

std::unique_ptr<IM_FilterContainer> makeKernel(std::int32_t kind, const std::array<float, 9>& values) {
    auto kernel = std::make_unique<IM_FilterContainer>(kind, 3, 3);
    kernel->SetValues(values);
    return kernel;
}

}  // namespace

IM_Filter::IM_Filter() { BuildKernels(); }

IM_Filter::~IM_Filter() = default;

void IM_Filter::BuildKernels() {
    m_kernels.push_back(makeKernel(kKindMean9, {kNinth, kNinth, kNinth, kNinth, kNinth, kNinth, kNinth, kNinth, kNinth}));
    m_kernels.push_back(makeKernel(kKindMean5, {0.0F, 0.2F, 0.0F, 0.2F, 0.2F, 0.2F, 0.0F, 0.2F, 0.0F}));
    m_kernels.push_back(makeKernel(kKindHighPass, {0.0F, -1.0F, 0.0F, -1.0F, 5.0F, -1.0F, 0.0F, -1.0F, 0.0F}));
    m_kernels.push_back(makeKernel(kKindSharpen, {kNinth, kEightNinths, kNinth, kEightNinths, kCentre128, kEightNinths,
                                                  kNinth, kEightNinths, kNinth}));
}

// The kernel still belongs to the table, so the pointer is good only as long as this object lives.
const IM_FilterContainer* IM_Filter::FindKernel(std::int32_t kind) const {
    for (const auto& kernel : m_kernels)
        if (kernel->GetKind() == kind) return kernel.get();
    return nullptr;
}
