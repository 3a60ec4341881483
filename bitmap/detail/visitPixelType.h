/*
 * Both functions switch on the kFormat constants of the pixel types in BM_PixelTypes.h, turning a
 * format code known at run time into something fixed at compile time. The first hands the matching
 * type to a generic callable, and the second answers a yes or no question about the code. They
 * share no state, but both lists name the same types, so a new pixel type with alpha needs a case
 * in each.
 */
#pragma once
#include "bitmap/BM_PixelTypes.h"

#include <cstdint>
#include <type_traits>

namespace bitmap_detail {

// Calls f(std::type_identity<P>{}) for the pixel type P of a format code and returns its
// result; false for a code that names no pixel type.
template <class F>
bool visitPixelType(std::uint16_t format, F&& f) {
    // Each case instantiates f, so f must compile for every type listed and return something
    // convertible to bool, even if the caller expects one format.
    switch (format) {
    case BM_PixelBgra32::kFormat: return f(std::type_identity<BM_PixelBgra32>{});
    case BM_PixelRgba32::kFormat: return f(std::type_identity<BM_PixelRgba32>{});
    case BM_PixelRgba64::kFormat: return f(std::type_identity<BM_PixelRgba64>{});
    case BM_PixelArgb32::kFormat: return f(std::type_identity<BM_PixelArgb32>{});
    case BM_PixelGbar32::kFormat: return f(std::type_identity<BM_PixelGbar32>{});
    case BM_PixelHsva32::kFormat: return f(std::type_identity<BM_PixelHsva32>{});
    case BM_PixelBgr24::kFormat: return f(std::type_identity<BM_PixelBgr24>{});
    case BM_PixelRgb24::kFormat: return f(std::type_identity<BM_PixelRgb24>{});
    case BM_PixelHsv24::kFormat: return f(std::type_identity<BM_PixelHsv24>{});
    case BM_PixelBgra16::kFormat: return f(std::type_identity<BM_PixelBgra16>{});
    case BM_PixelArgb16::kFormat: return f(std::type_identity<BM_PixelArgb16>{});
    case BM_Pixel8::kFormat: return f(std::type_identity<BM_Pixel8>{});
    case BM_PixelGray8::kFormat: return f(std::type_identity<BM_PixelGray8>{});
    case BM_Pixel4::kFormat: return f(std::type_identity<BM_Pixel4>{});
    case BM_Pixel2::kFormat: return f(std::type_identity<BM_Pixel2>{});
    case BM_Pixel1::kFormat: return f(std::type_identity<BM_Pixel1>{});
    // A false result can also come from f itself, so the caller cannot tell an unknown code from a
    // failed call by the result alone.
    default: return false;
    }
}

// Whether the format keeps an alpha channel (or alpha flag).
[[nodiscard]] constexpr bool formatHasAlpha(std::uint16_t format) noexcept {
    switch (format) {
    case BM_PixelBgra32::kFormat:
    case BM_PixelRgba32::kFormat:
    case BM_PixelRgba64::kFormat:
    case BM_PixelArgb32::kFormat:
    case BM_PixelGbar32::kFormat:
    case BM_PixelHsva32::kFormat:
    case BM_PixelBgra16::kFormat:
    case BM_PixelArgb16::kFormat: return true;
    default: return false;
    }
}

}  // namespace bitmap_detail
