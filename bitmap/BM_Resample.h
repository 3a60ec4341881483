#pragma once
#include "bitmap/BM_Bitmap.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <cstdint>

// Writes src (a pixel map of any readable format) into dst (a pixel map of any writable
// format) at width x height pixels. The same size is a plain format conversion; any other
// size is resampled by BM_ResampleRgba32, through temporary RGBA 32 maps when src or dst has
// another format. False when a conversion is refused (see BM_ConvertBitmap) or the
// resampler refuses (see below); dst is then unchanged, except that a source with no pixels
// leaves dst as width x height transparent black. Throws std::bad_alloc when memory runs out.
[[nodiscard]] bool BM_ResizeBitmap(const BM_Bitmap& src, std::int32_t width, std::int32_t height, BM_Bitmap& dst);

// Resizes dst to width x height (when it differs) and fills it with src averaged over the
// exact area that each destination pixel covers, first along rows, then along columns.
// Both maps are addressed by their own bytesPerRow. Negative sizes, a src whose pixels cannot
// be had in memory or whose rows do not fit its memory: false, dst unchanged. A src 0 pixels
// wide or high: dst becomes width x height transparent black and the result is false (true
// when dst is itself empty). Throws std::bad_alloc when memory runs out (nothing leaks; dst
// may then have been resized). src and dst may be one map.
[[nodiscard]] bool BM_ResampleRgba32(const BM_PixelMap<BM_PixelRgba32>& src, std::int32_t width,
                                     std::int32_t height, BM_PixelMap<BM_PixelRgba32>& dst);
