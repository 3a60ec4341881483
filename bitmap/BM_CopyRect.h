#pragma once
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <cstdint>

// Block operations between pixel maps that keep the pixel format: rectangle copy, alpha
// transfer between 32-bit and 8-bit maps, and one row of 32-bit pixels from channel sums.
//
// The rectangle operations copy the width x height rectangle whose top-left pixel is
// (srcX, srcY) in the source to (dstX, dstY) in the destination, clipped to both maps: the
// copied width is the smallest of width, source width - srcX and destination width - dstX
// (likewise the height); a start outside its map copies nothing. Source and destination are
// pinned for the call; a map whose pixels cannot be reloaded makes the call do nothing.
// Source and destination may be one map (an overlapping rectangle is copied as it stood).

void BM_CopyRect(BM_PixelMap<BM_PixelRgba32>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                 const BM_PixelMap<BM_PixelRgba32>& src, unsigned srcX, unsigned srcY);
void BM_CopyRect(BM_PixelMap<BM_PixelBgra32>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                 const BM_PixelMap<BM_PixelBgra32>& src, unsigned srcX, unsigned srcY);
void BM_CopyRect(BM_PixelMap<BM_PixelRgb24>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                 const BM_PixelMap<BM_PixelRgb24>& src, unsigned srcX, unsigned srcY);
void BM_CopyRect(BM_PixelMap<BM_PixelBgr24>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                 const BM_PixelMap<BM_PixelBgr24>& src, unsigned srcX, unsigned srcY);
void BM_CopyRect(BM_PixelMap<BM_PixelGray8>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                 const BM_PixelMap<BM_PixelGray8>& src, unsigned srcX, unsigned srcY);

// Each destination byte of the rectangle becomes the alpha (byte 3) of the matching source pixel.
void BM_ExtractAlpha(BM_PixelMap<BM_Pixel8>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                     const BM_PixelMap<BM_PixelBgra32>& src, unsigned srcX, unsigned srcY);
void BM_ExtractAlpha(BM_PixelMap<BM_Pixel8>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                     const BM_PixelMap<BM_PixelRgba32>& src, unsigned srcX, unsigned srcY);

// The alpha (byte 3) of each destination pixel of the rectangle becomes the matching source
// byte; the other three bytes stay.
void BM_InsertAlpha(BM_PixelMap<BM_PixelBgra32>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                    const BM_PixelMap<BM_Pixel8>& src, unsigned srcX, unsigned srcY);
void BM_InsertAlpha(BM_PixelMap<BM_PixelRgba32>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                    const BM_PixelMap<BM_Pixel8>& src, unsigned srcX, unsigned srcY);

// Writes pixels 0 to count - 1 of one row from channel sums: sums holds red, green, blue
// (and alpha unless opaque) per pixel, pixel after pixel; each channel is its sum divided by
// the pixel's weight (rounded down), alpha 255 when opaque. Every weight and sum used is set
// to 0. The caller keeps row < height, count <= width and every weight used at least 1.
void BM_WriteAveragedRow(BM_PixelMap<BM_PixelRgba32>& dst, unsigned row, unsigned count, std::uint32_t* weights,
                         std::uint32_t* sums, bool opaque);
void BM_WriteAveragedRow(BM_PixelMap<BM_PixelBgra32>& dst, unsigned row, unsigned count, std::uint32_t* weights,
                         std::uint32_t* sums, bool opaque);
