#pragma once
#include "render/software/SR_BitMapCanvasBitmap.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <QtGui/QImage>

#include <memory>

// The software canvas of thumbnails, previews and dope-sheet pictures: it owns a 32-bit
// QImage and the BGRA pixel map over the image's bits that the rows are written into. The
// image lives until the next SetSize or the canvas's end; read it with GetImage after each
// render.
class SR_BitMapCanvasQImage : public SR_BitMapCanvasBitmap {
public:
    SR_BitMapCanvasQImage() = default;
    ~SR_BitMapCanvasQImage() override;

    // An image of width x height; a request for 24 bits is told on the debug output and
    // served with 32. Other depths than 24 and 32 are refused (the rows are written as 32-bit
    // pixels). False without an image. The previous image is kept, its pixels as they were,
    // when it has the size asked for and no copy of it is shared; otherwise it is let go.
    bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;

    // A null image before the first successful SetSize.
    [[nodiscard]] const QImage& GetImage() const noexcept;

protected:
    // The image is this canvas's; only its rows are written into it.
    [[nodiscard]] bool HoldsOwnPixels() const noexcept override { return true; }

private:
    std::unique_ptr<QImage> m_image;
    std::unique_ptr<BM_PixelMap<BM_PixelBgra32>> m_pixelMap;
};
