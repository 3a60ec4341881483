#pragma once
#include "bitmap/BM_UncompressedBitmap.h"

#include <memory>

// What an acquisition (UT_TWAIN::Acquire) reports to: the source enabled, each image, the
// source closed. Images are 1-bit, 8-bit grey or 24-bit RGB pixel maps (BM_PixelMap of
// BM_Pixel1, BM_PixelGray8 or BM_PixelRgb24), or always grey when WantsGrey says so.
// The listener belongs to the caller of Acquire.
class UT_TWAINListener {
public:
    virtual ~UT_TWAINListener() = default;

    virtual void OnAcquireStart() = 0;
    // One image; the listener owns it from here on.
    virtual void OnImage(std::unique_ptr<BM_UncompressedBitmap> image) = 0;
    virtual void OnAcquireEnd() = 0;
    // True makes every image an 8-bit grey map.
    [[nodiscard]] virtual bool WantsGrey() const { return false; }

protected:
    UT_TWAINListener() = default;
    UT_TWAINListener(const UT_TWAINListener&) = default;
    UT_TWAINListener& operator=(const UT_TWAINListener&) = default;
};
