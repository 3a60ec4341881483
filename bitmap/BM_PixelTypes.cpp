/*
 * Stores canonical colours as hue, saturation and value bytes, in that order, through BM_RgbToHsv;
 * the 32-bit format adds the alpha unchanged as its fourth byte.
 */
#include "bitmap/BM_PixelTypes.h"

#include "bitmap/BM_PixelConversion.h"

void BM_PixelHsva32::FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
    const BM_Hsv hsv = BM_RgbToHsv(c.r, c.g, c.b);
    out[0] = hsv.h;
    out[1] = hsv.s;
    out[2] = hsv.v;
    out[3] = c.a;
}

void BM_PixelHsv24::FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
    const BM_Hsv hsv = BM_RgbToHsv(c.r, c.g, c.b);
    out[0] = hsv.h;
    out[1] = hsv.s;
    out[2] = hsv.v;
}
