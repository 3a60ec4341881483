#include "dopesheet/DS_ThumbnailCache.h"

#include "dopesheet/DS_CellThumbnails.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"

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
    const QColor base = widget != nullptr ? widget->palette().color(QPalette::Base) : QColor(Qt::white);
    return static_cast<std::uint32_t>(base.red()) | (static_cast<std::uint32_t>(base.green()) << 8) |
           (static_cast<std::uint32_t>(base.blue()) << 16);
}

}  // namespace

DS_ThumbnailCache::DS_ThumbnailCache()
    : m_canvas(std::make_unique<SR_BitMapCanvasQImage>()),
      m_renderer(std::make_unique<SR_BitMapRenderer>(false, false, false, false, true, true, false)) {}

DS_ThumbnailCache::~DS_ThumbnailCache() = default;

DS_ThumbnailCache::Key DS_ThumbnailCache::MakeKey(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                                  const AS_DopeSheetDrawingObj& drawing) {
    return {scene.GetNumber(), level.GetCommonId(), drawing.GetId()};
}

const QPixmap* DS_ThumbnailCache::GetThumbnail(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                               AS_DopeSheetDrawingObj& drawing) {
    Entry& entry = m_entries[MakeKey(scene, level, drawing)];
    if (entry.upToDate) return entry.picture.isNull() ? nullptr : &entry.picture;
    const GR_DrawingObj* content = drawing.GetDrawing();
    if (content == nullptr) return nullptr;
    const bool configured = UT_Config::FlagOr(kCacheThumbnailSizeFlag, true);
    const std::int32_t width = configured ? UT_Config::IntOr(kCacheThumbnailWidthNumber, 90) : kCachePlainThumbnailSide;
    const std::int32_t height = configured ? UT_Config::IntOr(kCacheThumbnailHeightNumber, 52) : kCachePlainThumbnailSide;
    DS_RenderDrawingThumbnail(entry.picture, *m_canvas, *m_renderer, content, ThumbnailBackground(m_widget),
                              width, height, &scene);
    entry.upToDate = true;
    return entry.picture.isNull() ? nullptr : &entry.picture;
}

bool DS_ThumbnailCache::IsUpToDate(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                   const AS_DopeSheetDrawingObj& drawing) const {
    const auto found = m_entries.find(MakeKey(scene, level, drawing));
    return found == m_entries.end() || found->second.upToDate;
}

void DS_ThumbnailCache::Invalidate(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                   const AS_DopeSheetDrawingObj& drawing) {
    const auto found = m_entries.find(MakeKey(scene, level, drawing));
    if (found != m_entries.end()) found->second.upToDate = false;
}

void DS_ThumbnailCache::RemoveLevel(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level) {
    const Key first{scene.GetNumber(), level.GetCommonId(), INT32_MIN};
    const Key last{scene.GetNumber(), level.GetCommonId(), INT32_MAX};
    m_entries.erase(m_entries.lower_bound(first), m_entries.upper_bound(last));
}
