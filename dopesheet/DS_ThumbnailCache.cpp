/*
 * Keeps one thumbnail per scene, level and drawing, rendered on demand through one shared canvas
 * and renderer. Each entry carries the version id of the drawing it was made from, and
 * GetThumbnail renders again when that differs from the loaded drawing's. Invalidate works by
 * giving the entry a fresh stamp that matches no drawing.
 */
#include "dopesheet/DS_ThumbnailCache.h"

#include "editing/DS_CellThumbnails.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"

#include "drawing/GR_DrawingObj.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_Config.h"

#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

#include <climits>

namespace {

constexpr std::int32_t kCacheThumbnailSizeFlag = 23;     // set: the configured thumbnail size
constexpr std::int32_t kCacheThumbnailWidthNumber = 18;
constexpr std::int32_t kCacheThumbnailHeightNumber = 19;
constexpr std::int32_t kCachePlainThumbnailSide = 50;    // the size without the configured one

// 0xBBGGRR, as the off-screen renderer takes its background.
std::uint32_t ThumbnailBackground(const QWidget* widget) {
    // White stands in until a widget is set.
    const QColor base = widget != nullptr ? widget->palette().color(QPalette::Base) : QColor(Qt::white);
    return static_cast<std::uint32_t>(base.red()) | (static_cast<std::uint32_t>(base.green()) << 8) |
           (static_cast<std::uint32_t>(base.blue()) << 16);
}

}  // namespace

DS_ThumbnailCache::DS_ThumbnailCache()
    : m_canvas(std::make_unique<SR_BitMapCanvasQImage>()),
      m_renderer(std::make_unique<SR_BitMapRenderer>(false, false, false, false, true, true, false)) {}

DS_ThumbnailCache::~DS_ThumbnailCache() = default;

// RemoveLevel relies on this order: with the drawing id last, a level's entries lie together.
DS_ThumbnailCache::Key DS_ThumbnailCache::MakeKey(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                                  const AS_DopeSheetDrawingObj& drawing) {
    return {scene.GetNumber(), level.GetCommonId(), drawing.GetId()};
}

void DS_ThumbnailCache::Render(Entry& entry, const CDopeSheetObj& scene, AS_DopeSheetDrawingObj& drawing) {
    // The flag counts as set when absent, giving 90 x 52 unless other numbers are configured;
    // cleared, it gives 50 x 50.
    const bool configured = UT_Config::FlagOr(kCacheThumbnailSizeFlag, true);
    const std::int32_t width = configured ? UT_Config::IntOr(kCacheThumbnailWidthNumber, 90) : kCachePlainThumbnailSide;
    const std::int32_t height = configured ? UT_Config::IntOr(kCacheThumbnailHeightNumber, 52) : kCachePlainThumbnailSide;
    DS_RenderDrawingThumbnail(entry.picture, *m_canvas, *m_renderer, drawing.GetDrawing(), ThumbnailBackground(m_widget),
                              width, height, &scene);
}

// The first request for a drawing not in memory only creates the entry and returns null; the
// second loads and renders it. The result points into the entry, so it must not be used after
// RemoveLevel.
const QPixmap* DS_ThumbnailCache::GetThumbnail(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                               AS_DopeSheetDrawingObj& drawing) {
    const auto [found, created] = m_entries.try_emplace(MakeKey(scene, level, drawing));
    Entry& entry = found->second;
    const GR_DrawingObj* loaded = drawing.GetLoadedDrawing();
    if (created) {
        entry.stamp = GR_VersionId::New();
        if (loaded == nullptr) return nullptr;
    } else if (loaded == nullptr) {
        Render(entry, scene, drawing);  // loads it; the stamp stays, so it is never served as is
        return entry.picture.isNull() ? nullptr : &entry.picture;
    } else if (entry.stamp == loaded->GetVersionId()) {
        return entry.picture.isNull() ? nullptr : &entry.picture;
    }
    // Reached with a loaded drawing that is either new here or changed since its picture was made.
    Render(entry, scene, drawing);
    entry.stamp = loaded->GetVersionId();
    return entry.picture.isNull() ? nullptr : &entry.picture;
}

bool DS_ThumbnailCache::IsUpToDate(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                   const AS_DopeSheetDrawingObj& drawing) const {
    const auto found = m_entries.find(MakeKey(scene, level, drawing));
    // No entry means no picture that could be out of date. An entry whose drawing is not in memory
    // counts as outdated.
    if (found == m_entries.end()) return true;
    const GR_DrawingObj* loaded = drawing.GetLoadedDrawing();
    return loaded != nullptr && found->second.stamp == loaded->GetVersionId();
}

void DS_ThumbnailCache::Invalidate(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                   const AS_DopeSheetDrawingObj& drawing) {
    const auto found = m_entries.find(MakeKey(scene, level, drawing));
    // The old picture stays until the next GetThumbnail replaces it.
    if (found != m_entries.end()) found->second.stamp = GR_VersionId::New();
}

void DS_ThumbnailCache::RemoveLevel(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level) {
    // The lowest and highest possible drawing ids bracket the level, so one range erase takes all
    // its entries and no neighbour's.
    const Key first{scene.GetNumber(), level.GetCommonId(), INT32_MIN};
    const Key last{scene.GetNumber(), level.GetCommonId(), INT32_MAX};
    m_entries.erase(m_entries.lower_bound(first), m_entries.upper_bound(last));
}
