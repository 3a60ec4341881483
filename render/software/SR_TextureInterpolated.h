/*
 * Replaces only the sampling of the unfiltered texture and inherits the rest, constructors
 * included, so pixel access and memory handling stay in the base class. Being an
 * SR_TextureUnfiltered, it can also serve as the base of a reduced copy.
 */
#pragma once
#include "render/software/SR_TextureUnfiltered.h"

// Bilinear texture over the full-size pixel map, for pixels no larger than a texel.
class SR_TextureInterpolated : public SR_TextureUnfiltered {
public:
    using SR_TextureUnfiltered::SR_TextureUnfiltered;

    void Sample(float u, float v, SR_Color& out) override;
    void SampleSpan(const float* u, const float* v, std::int32_t count, SR_Color* out) override;
    [[nodiscard]] bool SampleTiledRow(const srDetail::TexelStep& step, std::int32_t count, bool premultiply, SR_Color* out,
                                      srDetail::TexelScratch& scratch) override;
    [[nodiscard]] bool SampleTiledRowStored(const srDetail::TexelStep& step, std::int32_t count, std::uint32_t* out,
                                            srDetail::TexelScratch& scratch) override;
};
