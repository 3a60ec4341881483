#pragma once
#include "bitmap/BM_Bitmap.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <type_traits>

// Conversion of a pixel map into a pixel map of another format, pixel by pixel, after the
// destination has been given the source's width and height. Twelve formats can be written
// and fifteen read: Rgba64 takes no part, and Pixel4, Pixel2 and Pixel1 are read only.
// The per-pixel rules are those of BM_PixelConversion.h; a grey level written into Pixel8 is
// the byte itself, and a Pixel8 byte read into Gray8 is copied unchanged.

template <class P>
inline constexpr bool kBM_IsWritablePixel =
    std::is_same_v<P, BM_PixelBgra32> || std::is_same_v<P, BM_PixelRgba32> || std::is_same_v<P, BM_PixelArgb32> ||
    std::is_same_v<P, BM_PixelGbar32> || std::is_same_v<P, BM_PixelHsva32> || std::is_same_v<P, BM_PixelBgr24> ||
    std::is_same_v<P, BM_PixelRgb24> || std::is_same_v<P, BM_PixelHsv24> || std::is_same_v<P, BM_PixelBgra16> ||
    std::is_same_v<P, BM_PixelArgb16> || std::is_same_v<P, BM_Pixel8> || std::is_same_v<P, BM_PixelGray8>;

template <class P>
inline constexpr bool kBM_IsReadablePixel = kBM_IsWritablePixel<P> || std::is_same_v<P, BM_Pixel4> ||
                                            std::is_same_v<P, BM_Pixel2> || std::is_same_v<P, BM_Pixel1>;

// Converts src into dst's format at src's size; true when done. False, with dst unchanged,
// when dst is not a pixel map of a writable format, src is not a pixel map of a readable
// one (an Rgba64 map, a run-length bitmap), or src's pixels cannot be had in memory.
[[nodiscard]] bool BM_ConvertBitmap(BM_Bitmap& dst, const BM_Bitmap& src);

// As BM_ConvertBitmap for a destination whose format the caller knows. A source of dst's own
// format is copied whole (CopyFrom: row length, pixels and every byte of its buffer).
template <class D>
    requires kBM_IsWritablePixel<D>
[[nodiscard]] bool BM_ConvertInto(BM_PixelMap<D>& dst, const BM_Bitmap& src);

// Converts src into dst for one format pair. dst is first resized to src's size when the
// sizes differ (new zero-filled rows by the row rule); a dst of the same size keeps its memory,
// its row length and the bytes of its rows beyond the pixels. Rows are walked by each map's
// own bytesPerRow. A source 0 pixels wide or high leaves dst resized and empty (true).
// False, with dst unchanged, when src's pixels cannot be had in memory or a map's rows do not
// fit in its memory (a wrapped map whose bytesPerRow is shorter than its pixels).
template <class D, class S>
    requires(kBM_IsWritablePixel<D> && kBM_IsReadablePixel<S> && !std::is_same_v<D, S>)
[[nodiscard]] bool BM_ConvertPixels(BM_PixelMap<D>& dst, const BM_PixelMap<S>& src);
