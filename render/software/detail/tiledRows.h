#pragma once
#include "render/software/SR_Color.h"
#include "render/software/detail/pixelReaders.h"

#include <cstdint>
#include <vector>

namespace srDetail {

// The pinned pixels of a texture as the row samplers read them. bgra: the pixels are 32-bit
// blue, green, red, alpha bytes, read without the reader.
struct TexelRows {
    const std::uint8_t* data = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bytesPerRow = 0;
    std::int32_t pixelBytes = 0;
    SR_PixelReader reader = nullptr;
    bool bgra = false;
};

// Picture coordinates along a device row: sample i lies at (u0 + i du, v0 + i dv), u and v on
// the picture's 0..1 (v = 0 its top row), the picture repeating beyond it. The row starts at
// device column x; sameColumns: u at a device column is the same on every row.
struct TexelStep {
    double u0 = 0.0;
    double v0 = 0.0;
    double du = 0.0;
    double dv = 0.0;
    std::int32_t x = 0;
    bool sameColumns = false;
};

// What the row samplers keep between the rows of one shader: the picture row prepared for the
// last span, and where device columns firstX .. firstX + columns.size() fell on the picture
// (each an index pair into row, and the fraction between the two), walked for a picture width
// wide (0: nothing kept). The columns are reused while the spans stay inside them.
struct TexelColumn {
    std::int32_t pair = 0;
    float fraction = 0.0f;
};

struct TexelScratch {
    std::vector<SR_Color> row;
    std::vector<std::uint32_t> words;  // the picture row of an 8-bit nearest span
    std::vector<TexelColumn> columns;
    std::int32_t firstX = 0;
    std::int32_t width = 0;
    // the last span of stored pixels came from an opaque row: every alpha byte is 255
    bool storedOpaque = false;
};

// Samples count points of a repeating picture into out, each as the nearest texel
// (sampleTiledNearest) or the bilinear blend of the four around it (sampleTiledBilinear), the
// same colours the textures' single samples give at the wrapped coordinates. Colours are
// unpremultiplied, or premultiplied when premultiply is set. False, with out untouched, when a
// coordinate is too large or not a number for the stepped walk: the caller samples those
// points one by one.
[[nodiscard]] bool sampleTiledNearest(const TexelRows& rows, const TexelStep& step, std::int32_t count,
                                      bool premultiply, SR_Color* out, TexelScratch& scratch);
[[nodiscard]] bool sampleTiledBilinear(const TexelRows& rows, const TexelStep& step, std::int32_t count,
                                       bool premultiply, SR_Color* out, TexelScratch& scratch);
// The same premultiplied samples as the row writers store them (toStoredWord: truncated, the
// alpha byte telling whether the sample was opaque), from the very colours the float
// samplers give.
[[nodiscard]] bool sampleTiledNearestStored(const TexelRows& rows, const TexelStep& step, std::int32_t count,
                                            std::uint32_t* out, TexelScratch& scratch);
[[nodiscard]] bool sampleTiledBilinearStored(const TexelRows& rows, const TexelStep& step, std::int32_t count,
                                             std::uint32_t* out, TexelScratch& scratch);

}  // namespace srDetail
