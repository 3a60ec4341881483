#pragma once
#include "render/software/SR_Layer.h"
#include "render/software/SR_ScreenImage.h"

#include <memory>

// A layer that paints a picture already in device pixels, pixel for pixel: an opaque pixel
// covers its whole cell, a translucent one covers it with its alpha, as a translucent fill
// does. Masks of the render apply to it; it defines none itself. Shares the picture.
class SR_ImageLayer : public SR_Layer {
public:
    explicit SR_ImageLayer(std::shared_ptr<const SR_ScreenImage> image) : m_image(std::move(image)) {}

    // A picture adds nothing to a mask definition.
    void AddCoverage(SR_RowMask& /*mask*/, SR_ScanlineContext& /*context*/) override {}
    void PaintRow(SR_ScanlineContext& context) override;
    void Prepare(const SR_BitMapCanvas& /*canvas*/, const SR_RenderOptions& /*options*/) override {}

private:
    std::shared_ptr<const SR_ScreenImage> m_image;
};
