#pragma once
#include "drawing/GR_VersionId.h"

#include <QtCore/QPointer>
#include <QtGui/QPixmap>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

class AS_DopeSheetDrawingObj;
class AS_DopeSheetLevelObj;
class CDopeSheetObj;
class QWidget;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;

// The drawing thumbnails the exposure grid shows, one per (scene number, level content id,
// drawing id), rendered off-screen on request and served from the map while the drawing's
// version id equals the one stored with the picture. A drawing whose content is not in memory
// gets no picture on its first request and is rendered anew (loaded) at every later one.
// Owned by the dope sheet; GUI thread only; the map has no size limit.
class DS_ThumbnailCache {
public:
    DS_ThumbnailCache();
    DS_ThumbnailCache(const DS_ThumbnailCache&) = delete;
    DS_ThumbnailCache& operator=(const DS_ThumbnailCache&) = delete;
    ~DS_ThumbnailCache();

    // The widget whose palette's Base colour is the thumbnails' background; not owned.
    void SetWidget(QWidget* widget) { m_widget = widget; }
    // The thumbnail of the drawing, rendered when it is missing or out of date; null when the
    // drawing has no content (or none in memory on its first request). Valid until the cache
    // changes.
    [[nodiscard]] const QPixmap* GetThumbnail(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                              AS_DopeSheetDrawingObj& drawing);
    // True when there is no entry for the drawing or its entry needs no rendering.
    [[nodiscard]] bool IsUpToDate(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                  const AS_DopeSheetDrawingObj& drawing) const;
    // Gives the entry a fresh stamp, so the next request renders again; nothing without an entry.
    void Invalidate(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                    const AS_DopeSheetDrawingObj& drawing);
    void RemoveLevel(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level);
    void Clear() { m_entries.clear(); }
    [[nodiscard]] std::size_t GetCount() const noexcept { return m_entries.size(); }

private:
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    struct Entry {
        GR_VersionId stamp;  // the drawing's version id when the picture was rendered
        QPixmap picture;
    };

    [[nodiscard]] static Key MakeKey(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                     const AS_DopeSheetDrawingObj& drawing);
    void Render(Entry& entry, const CDopeSheetObj& scene, AS_DopeSheetDrawingObj& drawing);

    std::map<Key, Entry> m_entries;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
    QPointer<QWidget> m_widget;
};
