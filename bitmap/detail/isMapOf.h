#pragma once
#include "bitmap/BM_PixelMap.h"

#include <typeinfo>

namespace bitmap_detail {

// Exact run-time type test: no class derives from a BM_PixelMap<P>.
template <class P>
[[nodiscard]] bool isMapOf(const BM_Bitmap& bitmap) {
    return typeid(bitmap) == typeid(BM_PixelMap<P>);
}

}  // namespace bitmap_detail
