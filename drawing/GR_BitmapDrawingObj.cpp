/*
 * Holds a single raster image and answers for its extent, hit tests, storage and drawing. The box
 * from GetBoundingBox is the base of the geometry: the screen box maps it and IntersectsPath tests
 * against it, so a change of proportions reaches both. Drawing goes through the bridge fetched on
 * each call, and without a bridge or a bitmap nothing is drawn. Load and SetBitmap both renew the
 * version id.
 */
#include "drawing/GR_BitmapDrawingObj.h"

#include "drawing/GR_DrawingRenderBridge.h"

#include "bitmap/BM_KwyBitmap.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BezierPathIntersection.h"

#include "persistence/DB_Archive.h"

#include <utility>

GR_BitmapDrawingObj::GR_BitmapDrawingObj() = default;

std::unique_ptr<GR_BitmapDrawingObj> GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(
    std::unique_ptr<BM_KwyBitmap> bitmap) {
    auto drawing = std::make_unique<GR_BitmapDrawingObj>();
    drawing->m_bitmap = std::move(bitmap);
    return drawing;
}

GR_BitmapDrawingObj::~GR_BitmapDrawingObj() = default;

void GR_BitmapDrawingObj::Load(DB_Archive& archive) {
    if (archive.GetVersion() < kNoLeadingWordVersion) (void)archive.ReadInt32();
    // The flag is read before the renewal and put back after it, so taking a new id does not
    // change it.
    const bool modified = IsModified();
    RenewVersionId();
    SetModified(modified);
    if (!archive.ReadBool()) return;
    auto bitmap = std::make_unique<BM_KwyBitmap>();
    bitmap->Load(archive);
    m_bitmap = std::move(bitmap);
}

void GR_BitmapDrawingObj::Store(DB_Archive& archive) {
    archive.WriteBool(m_bitmap != nullptr);
    if (m_bitmap) m_bitmap->Store(archive);
}

GR_BoundingBox GR_BitmapDrawingObj::GetBoundingBox() const {
    GR_BoundingBox box;
    if (!m_bitmap) return box;
    const std::int32_t width = m_bitmap->GetWidth() == 0 ? 1 : m_bitmap->GetWidth();
    // The float divisor keeps the fraction: an image 400 wide and 100 high gives 0.25, so y runs
    // from -625 to 625.
    const double ratio = m_bitmap->GetHeight() / static_cast<float>(width);
    const double half = kModelWidth / 2;
    box.AddPoint({-half, half * ratio});
    box.AddPoint({half, -half * ratio});
    return box;
}

GR_BoundingBox GR_BitmapDrawingObj::GetScreenBoundingBox(const GR_GraphicOps& context) const {
    const GR_DrawingRenderBridge* bridge = GR_DrawingRenderBridge::Get();
    if (bridge == nullptr) return {};
    return bridge->WorldBoxToScreenBox(context, GetBoundingBox());
}

bool GR_BitmapDrawingObj::IntersectsPath(const GR_BezierPath2d& path) const {
    if (path.GetPointCount() == 0) return false;
    const GR_BoundingBox box = GetBoundingBox();
    if (box.IsEmpty()) return false;
    // One point of each shape is enough here: if the outlines do not cross, that point settles
    // whether one shape lies inside the other. Crossings are left to the outline test below.
    if (box.Contains(path.GetPoint(0)) || GR_ContainsPoint(path, box.GetMin(), false)) return true;
    const GR_Point2d low = box.GetMin();
    const GR_Point2d high = box.GetMax();
    GR_BezierPath2d outline;
    for (const GR_Point2d corner : {low, GR_Point2d{low.x, high.y}, high, GR_Point2d{high.x, low.y}, low})
        (void)outline.AddPoint(corner, true);
    return GR_IntersectsPath(path, outline, false);
}

void GR_BitmapDrawingObj::Render(GR_GraphicOps& context) const {
    const GR_DrawingRenderBridge* bridge = GR_DrawingRenderBridge::Get();
    if (m_bitmap && bridge != nullptr) bridge->RenderBitmap(context, m_bitmap.get());
}

void GR_BitmapDrawingObj::RenderDirect(GR_GraphicOps& context, std::uint32_t rgba) const {
    const GR_DrawingRenderBridge* bridge = GR_DrawingRenderBridge::Get();
    if (m_bitmap && bridge != nullptr) bridge->RenderBitmapFrame(context, m_bitmap.get(), GR_UnpackRgba(rgba));
}

void GR_BitmapDrawingObj::SetBitmap(std::unique_ptr<BM_KwyBitmap> bitmap) {
    m_bitmap = std::move(bitmap);
    RenewVersionId();
}
