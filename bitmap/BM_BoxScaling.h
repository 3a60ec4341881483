#pragma once
#include "bitmap/BM_Bitmap.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <cstdint>
#include <type_traits>

// Fast reduction of 32- and 24-bit colour pixel maps by box averaging: each destination
// pixel is the truncated mean of a rectangular block of source pixels (red, green, blue and,
// for sources with alpha, alpha; 255 for 24-bit sources). Block borders come from the
// reduction factors kept in fixed point with 1/512 resolution, so a whole factor f averages
// f x f blocks. Enlargements and other formats are resampled by BM_ResizeBitmap instead.
// The row accumulators are kept per thread from one call to the next.

// The pixel bytes BM_ReduceBitmap keeps at least (the reduced image is not made smaller).
inline constexpr std::int64_t kBM_MinReducedBytes = 204'800;

template <class P>
inline constexpr bool kBM_IsBoxSource = std::is_same_v<P, BM_PixelRgba32> || std::is_same_v<P, BM_PixelBgra32> ||
                                        std::is_same_v<P, BM_PixelRgb24> || std::is_same_v<P, BM_PixelBgr24>;
// The pairs the reduction handles: RGBA 32 or BGRA 32 destinations from the four box sources,
// and BGRA 32 from ARGB 32.
template <class D, class S>
inline constexpr bool kBM_IsBoxReducePair =
    (std::is_same_v<D, BM_PixelRgba32> && kBM_IsBoxSource<S>) ||
    (std::is_same_v<D, BM_PixelBgra32> && (kBM_IsBoxSource<S> || std::is_same_v<S, BM_PixelArgb32>));

// Reduces src into dst, which ends as width x height pixels (resized when its size differs).
// fx and fy (at least 1; source size / destination size) place the block borders; when they
// do not give exactly width x height blocks the borders are held back so that every block
// keeps at least one column and row and the last block takes what remains. Blocks too large
// for 32-bit channel sums are resampled by BM_ResizeBitmap instead. False, dst unchanged, for
// a width or height outside 1 ... the source's, or a map whose pixels cannot be had or whose
// rows do not fit its memory.
template <class D, class S>
    requires kBM_IsBoxReducePair<D, S>
[[nodiscard]] bool BM_BoxReduce(const BM_PixelMap<S>& src, double fx, double fy, BM_PixelMap<D>& dst,
                                std::int32_t width, std::int32_t height);

// Writes src into dst at width x height: a format conversion at the source's size, a box
// reduction (through a temporary BGRA 32 map for destinations other than RGBA 32 and BGRA 32)
// when both sides shrink and the source is RGBA 32, BGRA 32, RGB 24 or BGR 24, and
// BM_ResizeBitmap otherwise. False when the conversion or the resampling refuses.
[[nodiscard]] bool BM_ShrinkBitmap(const BM_Bitmap& src, std::int32_t width, std::int32_t height, BM_Bitmap& dst);

// Reduces src by a whole factor into dst, keeping at least kBM_MinReducedBytes of pixels: a
// factor that would give fewer (or is 0.00001 or less) becomes the source's pixel bytes over
// kBM_MinReducedBytes; the factor is then rounded half up, and a factor of 1 or less converts
// at the source's size.
[[nodiscard]] bool BM_ReduceBitmap(const BM_Bitmap& src, float factor, BM_Bitmap& dst);

// With r above 1: dst becomes the source size divided by r, rounded up, box-reduced from
// RGBA 32, BGRA 32, RGB 24, BGR 24 or ARGB 32 sources and resampled from others. With r of 1
// or less: resampled to the source size times r, each truncated. False for r of 0 or less.
[[nodiscard]] bool BM_ScaleBitmapByFactor(const BM_Bitmap& src, double r, BM_Bitmap& dst);
