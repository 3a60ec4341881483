#pragma once
#include "drawing/GR_DrawingObj.h"

#include <cstdint>
#include <memory>

class BM_KwyBitmap;

// The drawing of one cell of a bitmap level: one raster image (owned, may be absent) laid
// 5000 model units wide, centred on the origin, its height following the image's aspect
// ratio. Persistent type 203, "BitmapDrawingObj".
class GR_BitmapDrawingObj : public GR_DrawingObj {
public:
    static constexpr std::uint16_t kTypeId = 203;
    // Model units across the image.
    static constexpr double kModelWidth = 5000.0;
    // Files before this version begin the record with an unused int32.
    static constexpr std::int32_t kNoLeadingWordVersion = 32;

    GR_BitmapDrawingObj();
    // Takes the bitmap over.
    static std::unique_ptr<GR_BitmapDrawingObj> GR_BitmapDrawingObjFromBitmap(std::unique_ptr<BM_KwyBitmap> bitmap);
    ~GR_BitmapDrawingObj() override;

    // A presence flag, then the bitmap's own record. Loading takes a new version id and
    // leaves the drawing unmodified; a bitmap that fails to read throws and is not kept.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    // x -2500..2500, y +-2500 * h / w (w taken as 1 when 0), every edge closed; empty without
    // a bitmap.
    [[nodiscard]] GR_BoundingBox GetBoundingBox() const override;
    // The model box mapped through the context's world-to-screen matrix (its model matrix is
    // not applied).
    [[nodiscard]] GR_BoundingBox GetScreenBoundingBox(const GR_GraphicOps& context) const override;
    // Whether the closed path lies in the image's rectangle, encloses it or crosses its outline.
    [[nodiscard]] bool IntersectsPath(const GR_BezierPath2d& path) const override;

    // Both hand the bitmap to the rendering context's renderer adaptor: the image, or the
    // outline of its rectangle in the colour. A drawing without bitmap draws nothing.
    void Render(GR_GraphicOps& context) const override;
    void RenderDirect(GR_GraphicOps& context, std::uint32_t rgba) const override;

    [[nodiscard]] BM_KwyBitmap* GetBitmap() const noexcept { return m_bitmap.get(); }
    // Replaces (and deletes) the current bitmap; the version id is renewed.
    void SetBitmap(std::unique_ptr<BM_KwyBitmap> bitmap);

private:
    std::unique_ptr<BM_KwyBitmap> m_bitmap;
};
