/*
 * Finds the pixel formats of two bitmaps at run time and hands them to the converter compiled for
 * that pair. The destination's format is settled first, then the source's, each by walking a fixed
 * type list until one matches. A bitmap that matches no entry gives false before any pixel is
 * touched.
 */
#include "bitmap/BM_PixelFormatConversion.h"

#include "bitmap/detail/isMapOf.h"

#include <typeinfo>

namespace {

// Holds no data: an empty object passed by value lets the compiler deduce the formats as a pack.
template <class... P>
struct PixelList {};

// Sources and destinations in the order in which their run-time types are tested.
using WritablePixels = PixelList<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelHsva32,
                                 BM_PixelBgr24, BM_PixelRgb24, BM_PixelHsv24, BM_PixelBgra16, BM_PixelArgb16,
                                 BM_Pixel8, BM_PixelGray8>;
using ReadablePixels = PixelList<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelHsva32,
                                 BM_PixelBgr24, BM_PixelRgb24, BM_PixelHsv24, BM_PixelBgra16, BM_PixelArgb16,
                                 BM_Pixel8, BM_PixelGray8, BM_Pixel4, BM_Pixel2, BM_Pixel1>;

using bitmap_detail::isMapOf;

template <class D, class S>
[[nodiscard]] bool convertFrom(BM_PixelMap<D>& dst, const BM_Bitmap& src) {
    // The cast is unchecked, so callers must have tested src with isMapOf<S> first.
    const auto& from = static_cast<const BM_PixelMap<S>&>(src);
    // BM_ConvertPixels is constrained to differing formats, so the equal pair must be discarded at
    // compile time.
    if constexpr (std::is_same_v<D, S>) return dst.CopyFrom(from);
    else return BM_ConvertPixels(dst, from);
}

// Runs the converter of the first source type that src is; false when it is none of them.
template <class D, class... S>
[[nodiscard]] bool convertFromFirstMatch(BM_PixelMap<D>& dst, const BM_Bitmap& src, PixelList<S...>) {
    // The comma makes a match yield true whatever the conversion returned, so the fold stops there
    // and a failed conversion is not retried as another format.
    bool result = false;
    (void)((isMapOf<S>(src) ? (result = convertFrom<D, S>(dst, src), true) : false) || ...);
    return result;
}

template <class... D>
[[nodiscard]] bool convertIntoFirstMatch(BM_Bitmap& dst, const BM_Bitmap& src, PixelList<D...>) {
    bool result = false;
    (void)((isMapOf<D>(dst) ? (result = BM_ConvertInto(static_cast<BM_PixelMap<D>&>(dst), src), true) : false) ||
           ...);
    return result;
}

}  // namespace

template <class D>
    requires kBM_IsWritablePixel<D>
bool BM_ConvertInto(BM_PixelMap<D>& dst, const BM_Bitmap& src) {
    if (isMapOf<D>(src)) return convertFrom<D, D>(dst, src);
    return convertFromFirstMatch(dst, src, ReadablePixels{});
}

bool BM_ConvertBitmap(BM_Bitmap& dst, const BM_Bitmap& src) {
    // For a Gray8 dst and a Pixel1 src, the twelfth destination test matches, then the fifteenth
    // source test.
    return convertIntoFirstMatch(dst, src, WritablePixels{});
}

// The template body is defined in this source file, so other files link against these
// instantiations; a new writable format needs a line here as well as entries in
// kBM_IsWritablePixel and WritablePixels.
template bool BM_ConvertInto(BM_PixelMap<BM_PixelBgra32>&, const BM_Bitmap&);
template bool BM_ConvertInto(BM_PixelMap<BM_PixelRgba32>&, const BM_Bitmap&);
template bool BM_ConvertInto(BM_PixelMap<BM_PixelArgb32>&, const BM_Bitmap&);
template bool BM_ConvertInto(BM_PixelMap<BM_PixelGbar32>&, const BM_Bitmap&);
template bool BM_ConvertInto(BM_PixelMap<BM_PixelHsva32>&, const BM_Bitmap&);
template bool BM_ConvertInto(BM_PixelMap<BM_PixelBgr24>&, const BM_Bitmap&);
template bool BM_ConvertInto(BM_PixelMap<BM_PixelRgb24>&, const BM_Bitmap&);
template bool BM_ConvertInto(BM_PixelMap<BM_PixelHsv24>&, const BM_Bitmap&);
template bool BM_ConvertInto(BM_PixelMap<BM_PixelBgra16>&, const BM_Bitmap&);
template bool BM_ConvertInto(BM_PixelMap<BM_PixelArgb16>&, const BM_Bitmap&);
template bool BM_ConvertInto(BM_PixelMap<BM_Pixel8>&, const BM_Bitmap&);
template bool BM_ConvertInto(BM_PixelMap<BM_PixelGray8>&, const BM_Bitmap&);
