#pragma once
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_IndexColorSource.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <cstdint>
#include <vector>

// Inclusive pixel bounds of the part of an image to vectorise.
struct GR_PixelArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const GR_PixelArea&) const = default;
};

// Turns a raster image into polylines along the cracks between pixels of different value,
// each carrying the colours of the two regions it separates (side 0 on the right of the
// path's direction, side 1 on its left, with y downwards). Compiled for 1-bit images, whose
// boundaries are closed rings, and for 24-bit images, each distinct value a region, whose
// boundaries are cut into chains where a third value meets them. Value 0 is background.
// The source is not owned and is written: Vectorize clears a two-pixel frame round the work
// area. The work map (two bits per pixel: which cracks were traced) is the caller's or, made
// here, owned. GUI thread only; one call at a time.
template <class T>
class GR_Bitmap2Vector {
public:
    GR_Bitmap2Vector(BM_PixelMap<T>* source, BM_PixelMap<BM_Pixel2>* workMap, const GR_PixelArea& area);
    GR_Bitmap2Vector(BM_PixelMap<T>* source, BM_PixelMap<BM_Pixel2>* workMap);
    GR_Bitmap2Vector(BM_PixelMap<T>* source, const GR_PixelArea& area);
    explicit GR_Bitmap2Vector(BM_PixelMap<T>* source);
    GR_Bitmap2Vector(const GR_Bitmap2Vector&) = delete;
    GR_Bitmap2Vector& operator=(const GR_Bitmap2Vector&) = delete;
    virtual ~GR_Bitmap2Vector();

    // Appends one new path per boundary to paths (the caller owns them) with the side
    // colours colorList gives for the pixel values. Points lie on crack midpoints (x + 0.5, y)
    // or (x, y + 0.5), pixel (x, y) standing for the point (x, y); a 24-bit chain ends at a
    // pixel corner. A boundary longer than one path holds continues in further paths that join
    // it end to end. May be called again; every call starts with clear marks.
    void Vectorize(std::vector<GR_ColoredBezierPath2d*>& paths, const GR_IndexColorSource& colorList);

    // The area with its negative bounds stored back as 0 (after Vectorize).
    [[nodiscard]] const GR_PixelArea& GetArea() const noexcept { return m_area; }
    [[nodiscard]] BM_PixelMap<BM_Pixel2>* GetWorkMap() const noexcept { return m_workMap; }

private:
    BM_PixelMap<T>* m_source = nullptr;
    bool m_ownsWorkMap = false;
    BM_PixelMap<BM_Pixel2>* m_workMap = nullptr;
    bool m_hasArea = false;
    GR_PixelArea m_area;
};

extern template class GR_Bitmap2Vector<BM_Pixel1>;
extern template class GR_Bitmap2Vector<BM_PixelBgr24>;
