/*
 * Explicitly instantiates the pixel map for the sixteen pixel types that the header declares as
 * extern templates, so other translation units can link to the code emitted here; the two lists
 * must name the same types.
 */
#include "bitmap/BM_PixelMap.h"

template class BM_PixelMap<BM_PixelBgra32>;
template class BM_PixelMap<BM_PixelRgba32>;
template class BM_PixelMap<BM_PixelRgba64>;
template class BM_PixelMap<BM_PixelArgb32>;
template class BM_PixelMap<BM_PixelGbar32>;
template class BM_PixelMap<BM_PixelHsva32>;
template class BM_PixelMap<BM_PixelBgr24>;
template class BM_PixelMap<BM_PixelRgb24>;
template class BM_PixelMap<BM_PixelHsv24>;
template class BM_PixelMap<BM_PixelBgra16>;
template class BM_PixelMap<BM_PixelArgb16>;
template class BM_PixelMap<BM_Pixel8>;
template class BM_PixelMap<BM_PixelGray8>;
template class BM_PixelMap<BM_Pixel4>;
template class BM_PixelMap<BM_Pixel2>;
template class BM_PixelMap<BM_Pixel1>;
